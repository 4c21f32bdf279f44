// The player engine module is looked for folder by folder and loaded on the first player; a
// module that is missing, unreadable or of another engine interface is passed over, and a
// player without its engine fails each video through its listener instead of crashing.
#include "aliplayer.h"
#include "playerengine.h"
#include "playerengineloader.h"
#include "quietlistener.h"

#include <QFile>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>
#include <QtTest>

using namespace alivc_player;

namespace {

// Records status changes and errors with the thread they came on.
class Recorder : public QuietListener
{
public:
    QList<qint64> statuses() const
    {
        QMutexLocker lock(&m_mutex);
        return m_statuses;
    }
    int errorCode() const
    {
        QMutexLocker lock(&m_mutex);
        return m_errorCode;
    }
    QString errorText() const
    {
        QMutexLocker lock(&m_mutex);
        return m_errorText;
    }
    bool calledOnGuiThread() const
    {
        QMutexLocker lock(&m_mutex);
        return m_onGuiThread;
    }

    void onPlayerEvent(AliPlayer *, int) override { note(); }
    void onError(AliPlayer *, const AVPErrorRecord &error) override
    {
        note();
        QMutexLocker lock(&m_mutex);
        m_errorCode = error.code;
        m_errorText = QString::fromStdString(error.message);
    }
    void onPlayerStatusChanged(AliPlayer *, int64_t, int64_t status) override
    {
        note();
        QMutexLocker lock(&m_mutex);
        m_statuses.append(status);
    }

private:
    void note()
    {
        QMutexLocker lock(&m_mutex);
        if (QThread::currentThread() == qApp->thread())
            m_onGuiThread = true;
    }
    mutable QMutex m_mutex;
    QList<qint64> m_statuses;
    int m_errorCode = 0;
    QString m_errorText;
    bool m_onGuiThread = false;
};

} // namespace

class TestPlayerEngineLoader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void loads_data();
    void loads();
    void playerWithoutEngine_data();
    void playerWithoutEngine();

private:
    QString folder(const QString &name) const;

    QTemporaryDir m_dir;
    QString m_buildFolder;
};

QString TestPlayerEngineLoader::folder(const QString &name) const
{
    if (name == QLatin1String("build"))
        return m_buildFolder;
    return m_dir.filePath(name);
}

void TestPlayerEngineLoader::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_buildFolder = QFileInfo(QStringLiteral(VIDEO_ENGINE_FILE)).absolutePath();
    QVERIFY(PlayerEngineLoader::defaultFolders().contains(m_buildFolder));
    QCOMPARE(PlayerEngineLoader::fileName(), QFileInfo(QStringLiteral(VIDEO_ENGINE_FILE)).fileName());
    const QString module = PlayerEngineLoader::fileName();
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("empty")));
    // A file by the module's name that is no library (a cut-off copy, say).
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("garbage")));
    QFile garbage(folder(QStringLiteral("garbage")) + QLatin1Char('/') + module);
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    garbage.write("\x7f" "ELF\x02\x01\x01 cut off here");
    garbage.close();
    // A library by the module's name without this engine interface's factory.
    QVERIFY(QDir(m_dir.path()).mkpath(QStringLiteral("foreign")));
    QVERIFY(QFile::copy(QStringLiteral(FOREIGN_LIBRARY_FILE), folder(QStringLiteral("foreign")) + QLatin1Char('/') + module));
    // The players of this program find no engine.
    PlayerEngineLoader::setFoldersForTest({folder(QStringLiteral("empty"))});
}

void TestPlayerEngineLoader::loads_data()
{
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("errorMentions");
    QTest::newRow("in the first folder") << QStringList{"build"} << true << QString();
    QTest::newRow("in a later folder") << QStringList{"empty", "garbage", "foreign", "build"} << true << QString();
    QTest::newRow("nowhere") << QStringList{"empty"} << false << folder("empty");
    QTest::newRow("no folder at all") << QStringList{} << false << QString("no folder");
    QTest::newRow("a file that is no library") << QStringList{"garbage"} << false << folder("garbage");
    QTest::newRow("another engine interface") << QStringList{"foreign"} << false
                                              << QString(PlayerEngineFactoryName);
}

void TestPlayerEngineLoader::loads()
{
    QFETCH(QStringList, folders);
    QFETCH(bool, found);
    QFETCH(QString, errorMentions);
    QStringList paths;
    for (const QString &name : folders)
        paths << folder(name);
    PlayerEngineLoader loader(paths);
    std::atomic<int> logLevel{0};
    std::unique_ptr<PlayerEngine> engine(loader.create(nullptr, [](const QImage &) {}, &logLevel));
    QCOMPARE(bool(engine), found);
    if (found) {
        QVERIFY(loader.errorString().isEmpty());
        engine->setVolume(2.0f);
        QCOMPARE(engine->volume(), 1.0f);
        // The module stays loaded: the next engine comes from it too. (One at a time: the
        // multimedia back end's video sinks must not be made on two threads at once.)
        engine.reset();
        engine.reset(loader.create(nullptr, [](const QImage &) {}, &logLevel));
        QVERIFY(engine);
    } else {
        QVERIFY2(loader.errorString().contains(PlayerEngineLoader::fileName()), qPrintable(loader.errorString()));
        QVERIFY2(loader.errorString().contains(errorMentions), qPrintable(loader.errorString()));
    }
}

void TestPlayerEngineLoader::playerWithoutEngine_data()
{
    QTest::addColumn<bool>("withSource");
    QTest::addColumn<int>("code");
    QTest::newRow("a video") << true << int(AVPErrorMedia);
    QTest::newRow("no video given") << false << int(AVPErrorNoSource);
}

void TestPlayerEngineLoader::playerWithoutEngine()
{
    QFETCH(bool, withSource);
    QFETCH(int, code);
    QWidget window;
    window.resize(160, 120);
    window.show();
    Recorder recorder;
    AliPlayer *player = AliPlayer::CreatePlayer();
    player->setListener(&recorder);
    player->setView(int64_t(window.winId()));
    if (withSource) {
        AVPVidAuthSource source;
        source.initWithVid("v0001", "standin.e30", "cn-shanghai", nullptr);
        player->setSource(&source);
    }
    player->prepare();
    QTRY_COMPARE_WITH_TIMEOUT(recorder.errorCode(), code, 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!recorder.statuses().isEmpty() && recorder.statuses().last() == AVPStatusError, 60000);
    QVERIFY(!recorder.errorText().isEmpty());
    if (code == AVPErrorMedia)
        QVERIFY2(recorder.errorText().contains(PlayerEngineLoader::fileName()), qPrintable(recorder.errorText()));
    QVERIFY(!recorder.calledOnGuiThread());
    // The rest of the calls do nothing harmful.
    player->start();
    player->seekTo(1000, 1);
    player->pause();
    player->stop();
    player->setMute(true);
    player->setVolume(0.25f);
    QVERIFY(player->isMute());
    QCOMPARE(player->getVolume(), 0.25f);
    QCOMPARE(player->getDuration(), int64_t(0));
    player->setView(0);
    AliPlayer::DestroyPlayer(player);
}

QTEST_MAIN(TestPlayerEngineLoader)
#include "tst_playerengineloader.moc"
