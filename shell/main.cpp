#include "application.h"
#include "audiosession.h"
#include "programfiles.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QResource>
#include <QTranslator>

namespace {
// The updater cannot replace itself while it runs: it leaves "vemoUpdateNew" for us.
void swapInNewUpdater()
{
    const QString newUpdater = ProgramFiles::programPath(QStringLiteral("vemoUpdateNew.exe"));
    if (!QFile::exists(newUpdater))
        return;
    const QString updater = ProgramFiles::programPath(QStringLiteral("vemoUpdate.exe"));
    QFile::remove(updater);
    QFile::rename(newUpdater, updater);
}
} // namespace

int main(int argc, char *argv[])
{
    startAudioSessionThread(nullptr);

    // Browser library: high-DPI support and the sub-process entry go here.

    Application app(argc, argv);

    // Resource packages beside the current folder; a missing one is skipped silently.
    const char *const packages[] = {"rcc/vemo_platform_res.rcc", "rcc/education_res.rcc", "rcc/renwu_res.rcc",
                                    "rcc/shengzi_res.rcc", "rcc/yidong_res.rcc"};
    for (const char *package : packages)
        QResource::registerResource(QString::fromLatin1(package));

    auto *qtTranslator = new QTranslator(&app);
    qtTranslator->load(QStringLiteral(":/resources/translations/qt_zh_CN.qm"));
    auto *vemoTranslator = new QTranslator(&app);
    vemoTranslator->load(QStringLiteral(":/resources/translations/vemo_zh_CN.qm"));
    QCoreApplication::installTranslator(qtTranslator);
    QCoreApplication::installTranslator(vemoTranslator);

    QFile styleSheet(QStringLiteral(":/qss/defaultStyle.qss"));
    if (styleSheet.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(styleSheet.readAll()));

    if (!app.isFirstInstance())
        return 1;

    // Browser library start goes here ("init cef error" on failure).

    swapInNewUpdater();

    // MAIN WINDOW: create VEMOMainWindow here (no parent), let it size and show itself
    // (showUnderManyConditions), and destroy it after exec() returns, before the application.
    // Until it exists the program serves the single-instance channel without a window.

    return app.exec();
}
