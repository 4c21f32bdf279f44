#include "webshellstartup.h"

#include "boxtransience.h"
#include "cmainwidgetdialog.h"
#include "cmethodjiexi.h"
#include "flashcontrol.h"
#include "fontsubstitution.h"
#include "namedmutex.h"
#include "processfunctions.h"
#include "tamberlin_res.h"

#include <QApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTranslator>

namespace WebShellStartup {

bool isAlreadyRunning()
{
    static NamedMutex *lock = nullptr;
    if (lock && lock->isHeld())
        return false;
    auto *mutex = new NamedMutex(QStringLiteral("tamberlin_lock_file"));
    if (mutex->create()) {
        lock = mutex;   // held until the process ends
        return false;
    }
    const bool exists = mutex->alreadyExists();
    delete mutex;
    return exists;
}

QStringList instanceNames()
{
    QStringList names;
    names << QFileInfo(QCoreApplication::applicationFilePath()).fileName() << QStringLiteral("vemo.exe");
    return names;
}

quint32 runningInstance()
{
    for (const QString &name : instanceNames()) {
        ProcessFunctions::ProcessId pid = 0;
        if (ProcessFunctions::findProcessByName(name.toLocal8Bit().constData(), &pid))
            return pid;
    }
    return 0;
}

int run(int argc, char **argv)
{
    // The web engine takes its language from the default locale when it starts: pages then show
    // times and dates in the Chinese form ("14:33:02", "2026/1/2"), whatever the machine's locale.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QApplication::setAttribute(Qt::AA_UseSoftwareOpenGL, true);
    FlashControl::initializeBeforeApplication();
    QCoreApplication::addLibraryPath(QStringLiteral("./"));
    QCoreApplication::addLibraryPath(QStringLiteral("./plugins"));
    QApplication app(argc, argv);
    FontSubstitution::install();
    // Every modal box stays above the window it blocks.
    BoxTransience::install();
    // The system log of this program says nothing when it cannot be written.
    CMethodJieXi::setSystemLogReportsFailure(false);

    if (isAlreadyRunning()) {
        // A second start ends the instance that runs and goes on.
        if (const quint32 pid = runningInstance())
            ProcessFunctions::killProcess(pid);
    }

    Tamberlin_res::getResPath_HomePageLabel();

    QFile styleSheet(QStringLiteral(":/qss/defaultStyle.qss"));
    if (styleSheet.open(QIODevice::ReadOnly))
        app.setStyleSheet(QString::fromUtf8(styleSheet.readAll()));

    auto *qtTranslator = new QTranslator(&app);
    if (qtTranslator->load(QStringLiteral(":/resources/translations/qt_zh_CN.qm")))
        QCoreApplication::installTranslator(qtTranslator);
    auto *translator = new QTranslator(&app);
    if (translator->load(QStringLiteral(":/resources/translations/vemo_web_zh_CN.qm")))
        QCoreApplication::installTranslator(translator);

    auto *window = new CMainWidgetDialog;
    window->show();
    const int result = app.exec();
    delete window;
    return result;
}

} // namespace WebShellStartup
