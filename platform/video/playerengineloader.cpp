/*
 * Searches a list of folders for the engine module and makes engines through the function it
 * exports. The first request does the search and keeps its result, good or bad, for the life of
 * the loader. Reasons for passing over a folder are gathered into one error text, which is set
 * only when no folder has a usable module.
 */
#include "playerengineloader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtDebug>

namespace alivc_player {

namespace {

QStringList &testFolders()
{
    static QStringList folders;
    return folders;
}

// Kept apart from the list so that a test can also set an empty one, which makes loading fail.
bool &testFoldersSet()
{
    static bool set = false;
    return set;
}

} // namespace

PlayerEngineLoader::PlayerEngineLoader(const QStringList &folders) : m_folders(folders)
{
}

PlayerEngineLoader &PlayerEngineLoader::instance()
{
    // The folders are read once, when the first call builds the loader; setting test folders after
    // that changes nothing here.
    static PlayerEngineLoader loader(testFoldersSet() ? testFolders() : defaultFolders());
    return loader;
}

QStringList PlayerEngineLoader::defaultFolders()
{
    QStringList folders;
    if (QCoreApplication::instance())
        folders << QCoreApplication::applicationDirPath();
#ifdef VEMO_VIDEO_ENGINE_BUILD_DIR
    const QString build = QStringLiteral(VEMO_VIDEO_ENGINE_BUILD_DIR);
    // Skipped when the program runs from the build folder itself, so the same file is not tried
    // and reported twice.
    if (folders.isEmpty() || QFileInfo(build) != QFileInfo(folders.first()))
        folders << build;
#endif
    return folders;
}

QString PlayerEngineLoader::fileName()
{
    return QStringLiteral(VEMO_VIDEO_ENGINE_FILE);
}

void PlayerEngineLoader::setFoldersForTest(const QStringList &folders)
{
    testFolders() = folders;
    testFoldersSet() = true;
}

PlayerEngine *PlayerEngineLoader::create(AliPlayer *owner, PlayerEngineFrameSink frames,
                                         const std::atomic<int> *logLevel)
{
    // factory() releases the lock before the engine is made, so the constructor runs outside it.
    const PlayerEngineFactory make = factory();
    return make ? make(owner, std::move(frames), logLevel) : nullptr;
}

QString PlayerEngineLoader::errorString() const
{
    QMutexLocker lock(&m_mutex);
    return m_error;
}

PlayerEngineFactory PlayerEngineLoader::factory()
{
    QMutexLocker lock(&m_mutex);
    if (m_tried)
        return m_factory;
    // Set before the search so that a failure is remembered too: later players get null at once,
    // without another search or warning.
    m_tried = true;
    QStringList failures;
    for (const QString &folder : m_folders) {
        // An absolute path makes QLibrary open this very file rather than look along the system's
        // library path.
        const QString path = QDir(folder).absoluteFilePath(fileName());
        if (!QFileInfo(path).isFile()) {
            failures << QStringLiteral("%1 is not there").arg(path);
            continue;
        }
        auto library = std::make_unique<QLibrary>(path);
        if (!library->load()) {
            failures << library->errorString();
            continue;
        }
        const auto make = reinterpret_cast<PlayerEngineFactory>(library->resolve(PlayerEngineFactoryName));
        if (!make) {
            failures << QStringLiteral("%1 has no %2").arg(path, QLatin1String(PlayerEngineFactoryName));
            library->unload();
            continue;
        }
        // Never unloaded: engines made from it may live until the program ends.
        m_library = std::move(library);
        m_factory = make;
        return m_factory;
    }
    if (m_folders.isEmpty())
        failures << QStringLiteral("no folder to look in");
    m_error = QStringLiteral("the player engine %1 cannot be loaded (%2)").arg(fileName(), failures.join(QLatin1String("; ")));
    qWarning().noquote() << "AliPlayer:" << m_error;
    return nullptr;
}

} // namespace alivc_player
