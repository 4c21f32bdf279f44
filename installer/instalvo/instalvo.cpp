#include "instalvo.h"

#include "fontsubstitution.h"
#include "setupwindowa.h"
#include "tasklist.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QTranslator>
#include <QWidget>
#include <QWindow>

#include <dlfcn.h>
#include <string>

namespace {

// The one window of the library; null until SetupInit and again once its window is gone.
QPointer<SetupWindowA> g_window;
// The text SetupGetInstallLocation hands out.
std::wstring g_locationBuffer;

// Set when the application made here found no display: no window can be made.
bool g_noDisplay = false;

// The platforms Qt would try for a program of its own, by name: QT_QPA_PLATFORM, else its
// default (Wayland in a Wayland session outside GNOME, else X11).
QStringList requestedPlatforms()
{
    QString names = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (names.isEmpty()) {
        names = QStringLiteral("xcb");
        const QString desktops = (qEnvironmentVariable("XDG_CURRENT_DESKTOP") + QLatin1Char(' ')
                                  + qEnvironmentVariable("XDG_SESSION_DESKTOP")).toLower();
        if (qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland")
            && !desktops.contains(QLatin1String("gnome")))
            names = QStringLiteral("wayland;xcb");
    }
    return names.split(QLatin1Char(';'), Qt::SkipEmptyParts);
}

// Widgets need a QApplication on the caller's thread: made here when the program has none.
// False when the call cannot be served (another thread, a program with a core application
// only, or no display).
bool ensureApplication()
{
    if (!QCoreApplication::instance()) {
        // Without a display Qt ends the process; the installer must go on without a window.
        // The platforms asked for are tried in order, then one that needs no display; landing
        // on that one means there is no display.
        const QStringList requested = requestedPlatforms();
        static QByteArray platforms = (requested.join(QLatin1Char(';')) + QStringLiteral(";offscreen")).toLocal8Bit();
        static int argc = 3;
        static char name[] = "Instalvo";
        static char option[] = "-platform";
        static char *argv[] = {name, option, platforms.data(), nullptr};
        new QApplication(argc, argv);
        const QString chosen = QGuiApplication::platformName();
        bool asked = false;
        for (const QString &platform : requested)
            asked = asked || platform.section(QLatin1Char(':'), 0, 0).compare(chosen, Qt::CaseInsensitive) == 0;
        if (!asked) {
            g_noDisplay = true;
            qWarning("Instalvo: no display can be opened; no installer window is made");
        }
    }
    if (g_noDisplay || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    if (QThread::currentThread() != QCoreApplication::instance()->thread())
        return false;
    static bool translated = false;
    if (!translated) {
        translated = true;
        FontSubstitution::install();
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(QStringLiteral(":/resources/translations/Instalvo_zh_CN.qm")))
            QCoreApplication::installTranslator(translator);
        else
            delete translator;
    }
    return true;
}

// The window, when there is one and the caller may use it.
SetupWindowA *window()
{
    if (!g_window || !QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread())
        return nullptr;
    return g_window;
}

QString text(const wchar_t *value)
{
    return value ? QString::fromWCharArray(value) : QString();
}

// The folder of the module that holds the address; this library's own for null.
QString moduleFolder(const void *address)
{
    if (!address)
        address = reinterpret_cast<const void *>(&moduleFolder);
    Dl_info info{};
    if (!dladdr(address, &info) || !info.dli_fname || !*info.dli_fname)
        return QString();
    return QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
}

void setCallback(SetupWindowA::Callback which, SetupCallback callback)
{
    if (SetupWindowA *w = window())
        w->setCallback(which, callback);
}

// The top-level windows of the calling thread (only the program's main thread has any).
QList<QWidget *> threadWindows()
{
    QList<QWidget *> windows;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())
        || QThread::currentThread() != QCoreApplication::instance()->thread())
        return windows;
    const QList<QWidget *> all = QApplication::topLevelWidgets();
    for (QWidget *w : all) {
        if (w->isWindow() && w->windowType() != Qt::Desktop)
            windows.append(w);
    }
    return windows;
}

} // namespace

extern "C" {

int INSTALVO_CALL SetupTest(void)
{
    if (!ensureApplication())
        return 0;
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::translate("Instalvo", "Message"),
                    QCoreApplication::translate("Instalvo", "This is a test message from Instalvo.dll!"),
                    QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QCoreApplication::translate("Instalvo", "确定"));
    box.exec();
    return 1;
}

SetupWindowHandle INSTALVO_CALL SetupInit(SetupModule instance, SetupWindowHandle parent)
{
    if (!ensureApplication())
        return 0;
    auto *created = new SetupWindowA(moduleFolder(instance));
    g_window = created;
    if (parent) {
        if (QWidget *owner = QWidget::find(WId(parent))) {
            created->setParent(owner->window(), created->windowFlags());
        } else if (QWindow *foreign = QWindow::fromWinId(WId(parent))) {
            created->winId();
            created->windowHandle()->setTransientParent(foreign);
        }
    }
    created->setWindowTitle(QStringLiteral("Title"));
    return SetupWindowHandle(created->winId());
}

void INSTALVO_CALL SetupShowMainWindow(void)
{
    if (SetupWindowA *w = window())
        w->showCentred();
}

void INSTALVO_CALL SetupCloseMainWindow(void)
{
    // Asked as the window system asks: the close rules run from the event loop.
    if (SetupWindowA *w = window())
        QMetaObject::invokeMethod(w, &QWidget::close, Qt::QueuedConnection);
}

void INSTALVO_CALL SetupSetDoInstallCallBack(SetupCallback callback)
{
    setCallback(SetupWindowA::DoInstall, callback);
}

void INSTALVO_CALL SetupSetQuitInstallCallBack(SetupCallback callback)
{
    setCallback(SetupWindowA::QuitInstall, callback);
}

void INSTALVO_CALL SetupSetFinishInstallCallBack(SetupCallback callback)
{
    setCallback(SetupWindowA::FinishInstall, callback);
}

void INSTALVO_CALL SetupSetInstallLocationChangedCallBack(SetupCallback callback)
{
    setCallback(SetupWindowA::BrowseInstallLocation, callback);
}

void INSTALVO_CALL SetupSetOpenLicenseLinkCallBack(SetupCallback callback)
{
    setCallback(SetupWindowA::OpenLicenseLink, callback);
}

void INSTALVO_CALL SetupSetNextStepButtonClickedCallBack(SetupCallback)
{
}

void INSTALVO_CALL SetupSetCurrentPage(int page)
{
    if (SetupWindowA *w = window())
        w->setCurrentPage(page);
}

int INSTALVO_CALL SetupGetCurrentPage(void)
{
    SetupWindowA *w = window();
    return w ? w->currentPage() : 0;
}

void INSTALVO_CALL SetupSetMainWindowTitle(const wchar_t *title)
{
    if (SetupWindowA *w = window())
        w->setTitle(text(title));
}

SetupWindowHandle INSTALVO_CALL SetupGetMainWindowHandle(void)
{
    SetupWindowA *w = window();
    return w ? SetupWindowHandle(w->winId()) : 0;
}

void INSTALVO_CALL SetupSetInstallProgress(int done, int total)
{
    if (SetupWindowA *w = window())
        w->setInstallProgress(done, total);
}

int INSTALVO_CALL SetupGetSelectedComponent(void)
{
    SetupWindowA *w = window();
    return w ? w->selectedComponent() : 0;
}

void INSTALVO_CALL SetupSetSelectedComponent(int component)
{
    if (SetupWindowA *w = window())
        w->setSelectedComponent(component);
}

void INSTALVO_CALL SetupSetInstallLocation(const wchar_t *location)
{
    if (SetupWindowA *w = window())
        w->setInstallLocation(text(location));
}

const wchar_t *INSTALVO_CALL SetupGetInstallLocation(void)
{
    SetupWindowA *w = window();
    if (!w)
        return nullptr;
    g_locationBuffer = w->installLocation().toStdWString();
    return g_locationBuffer.c_str();
}

void INSTALVO_CALL SetupSetMainWindowBackgroundImage(const wchar_t *image)
{
    if (SetupWindowA *w = window())
        w->setBackgroundImage(text(image));
}

void INSTALVO_CALL SetupSetMainWindowTitleTextColor(SetupColor color)
{
    if (SetupWindowA *w = window())
        w->setTitleTextColor(color);
}

void INSTALVO_CALL SetupSetMainWindowCloseButtonBackgroundImage(const wchar_t *image)
{
    if (SetupWindowA *w = window())
        w->setCloseButtonImage(text(image));
}

void INSTALVO_CALL SetupSetMainWindowIcon(const wchar_t *image)
{
    if (SetupWindowA *w = window())
        w->setIconImage(text(image));
}

void INSTALVO_CALL SetupSetMainWindowIconOnTaskBar(const wchar_t *iconFile)
{
    if (SetupWindowA *w = window())
        w->setTaskBarIcon(text(iconFile));
}

void INSTALVO_CALL SetupSetEditionButtonsVisible(SetupBool visible)
{
    if (SetupWindowA *w = window())
        w->setEditionButtonsVisible(visible != 0);
}

int INSTALVO_CALL SetupSystemHasProcess(const wchar_t *exeName)
{
    return exeName && TaskList::isTaskRunning(QString::fromWCharArray(exeName)) ? 1 : 0;
}

SetupBool INSTALVO_CALL SetupHideAllWindowsOfCurrentThread(void)
{
    const QList<QWidget *> windows = threadWindows();
    for (QWidget *w : windows)
        w->hide();
    return windows.isEmpty() ? 0 : 1;
}

SetupBool INSTALVO_CALL SetupHideAllWindowsOfCurrentThreadA(void)
{
    const QList<QWidget *> windows = threadWindows();
    SetupWindowA *installer = window();
    for (QWidget *w : windows) {
        if (installer && installer->owns(w))
            continue;
        w->hide();
        // Off the task bar: a tool window.
        w->setWindowFlags((w->windowFlags() & ~Qt::WindowType_Mask) | Qt::Tool);
    }
    return windows.isEmpty() ? 0 : 1;
}

void INSTALVO_CALL SetupSetInnoSetupWizardFormHandle(SetupWindowHandle wizardForm)
{
    if (SetupWindowA *w = window())
        w->setWizardFormHandle(wizardForm);
}

// The four functions with a second name.
#if defined(_WIN32)
void INSTALVO_CALL SetupSetDoInstallButtonClickedCallBack(SetupCallback callback)
{
    SetupSetDoInstallCallBack(callback);
}
void INSTALVO_CALL SetupSetFinishInstallButtonClickedCallBack(SetupCallback callback)
{
    SetupSetFinishInstallCallBack(callback);
}
void INSTALVO_CALL SetupSetBrowseInstallLocationButtonClickedCallBack(SetupCallback callback)
{
    SetupSetInstallLocationChangedCallBack(callback);
}
void INSTALVO_CALL SetupSetLicenseLinkButtonClickedCallBack(SetupCallback callback)
{
    SetupSetOpenLicenseLinkCallBack(callback);
}
#else
void SetupSetDoInstallButtonClickedCallBack(SetupCallback) __attribute__((alias("SetupSetDoInstallCallBack")));
void SetupSetFinishInstallButtonClickedCallBack(SetupCallback) __attribute__((alias("SetupSetFinishInstallCallBack")));
void SetupSetBrowseInstallLocationButtonClickedCallBack(SetupCallback)
    __attribute__((alias("SetupSetInstallLocationChangedCallBack")));
void SetupSetLicenseLinkButtonClickedCallBack(SetupCallback) __attribute__((alias("SetupSetOpenLicenseLinkCallBack")));
#endif

} // extern "C"
