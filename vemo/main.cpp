#include "application.h"
#include "browserlibrary.h"
#include "endsignals.h"
#include "filelock.h"
#include "filereplace.h"
#include "vemocefapp.h"
#include "vemocefviewa.h"
#include "programfiles.h"
#include "tamberlin_res.h"
#include "updateplacing.h"
#include "vemomainwindow.h"

#include <QDebug>
#include <memory>
#include <QDir>
#include <QFile>
#include <QResource>
#include <QTranslator>

namespace {
// The updater cannot replace itself while it runs: it leaves "vemoUpdateNew" for us. One rename,
// so that a failed one leaves the old updater; a new one without a predecessor takes the name.
void swapInNewUpdater()
{
    const FileReplace::Result swap =
        FileReplace::swapIn(ProgramFiles::programPath(QStringLiteral("vemoUpdateNew.exe")),
                            ProgramFiles::programPath(QStringLiteral("vemoUpdate.exe")), FileReplace::WithoutOld::TakeName);
    if (swap.newExists)
        qDebug() << "updater swap:" << swap.replaced << swap.error;
}

// What an update does in our folder happens under the updater's lock: a placing an updater left
// cut off is finished or taken back first, then the new updater takes its name. While an updater
// works in the folder (the one that started us may still be ending), nothing here changes.
void mendProgramFolder()
{
    const QString folder = QCoreApplication::applicationDirPath();
    const std::unique_ptr<FileLock> lock = UpdatePlacing::lockFolder(folder);
    if (!lock->isLocked() && !lock->tryLock(3000)) {
        qDebug() << "an updater works in the program folder:" << lock->errorString();
        return;
    }
    QString error;
    const UpdatePlacing::Outcome outcome = UpdatePlacing(folder).recover(&error);
    if (outcome != UpdatePlacing::Outcome::Nothing)
        qDebug() << "an update cut off earlier was mended:" << int(outcome) << error;
    swapInNewUpdater();
}
} // namespace

int main(int argc, char *argv[])
{
    // The audio watcher comes later, from the shown main window: loading the sound library now
    // would hold up the loading of the platform's plugins.
    BrowserLibrary::enableHighDpiSupport();
    // A helper process of the browser returns here with the library's exit code.
    auto cefApp = std::make_shared<VEMOCefApp>();
    const int processResult = BrowserLibrary::executeProcess(argc, argv, cefApp);
    if (processResult >= 0)
        return processResult;

    Application app(argc, argv);
    // Ctrl+C, kill, a closed terminal or a logout end the program as its window's × does.
    EndSignals ending;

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

    // The resource library's trees (the style sheet, the dialogs' close mark, the progress
    // pictures) are there once it is loaded; calling its export keeps it a needed library.
    qDebug() << "resource library:" << Tamberlin_res::getResPath_HomePageLabel();
    QFile styleSheet(QStringLiteral(":/qss/defaultStyle.qss"));
    if (styleSheet.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(styleSheet.readAll()));

    if (!app.isFirstInstance())
        return 1;

    // The window's relative paths (the offline page "offline_edition/index.html") are those
    // of the installed program: work from the program's folder whatever folder started us.
    // This comes before the browser start, which decides from it which local page gets the bridge.
    QDir::setCurrent(QCoreApplication::applicationDirPath());

    if (!initCef())
        qDebug() << "init cef error";

    mendProgramFolder();

    int result = 0;
    {
        VEMOMainWindow mainWindow;
        ending.setWindow(&mainWindow);
        mainWindow.showUnderManyConditions();
        result = app.exec();
    }
    return result;
}
