/*
 * Keeps the process-wide state of the browser layer in one LibraryState and starts the engine
 * through environment variables and the default profile. initialize collects the switches, lets
 * the application declare its page extension and only then opens the way for createBrowser.
 * Browsers enter and leave the list through registerBrowser and unregisterBrowser, and a requested
 * shutdown waits until that list is empty. Page object values live in a snapshot that
 * setObjectProperty changes and passes on to the listed browsers.
 */
#include "browserlibrary.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWidget>
#include <unistd.h>

#include "browserwindow.h"

// A .qrc in a static library needs an explicit start; the layer calls this itself.
void initBrowserResources()
{
    // Q_INIT_RESOURCE declares a function of the global namespace, so this function must stay
    // outside any namespace.
    static bool done = false;
    if (!done) {
        done = true;
        Q_INIT_RESOURCE(browser);
    }
}

namespace {

struct LibraryState
{
    bool initialized = false;
    bool started = false;          // the engine takes its switches once per process
    bool shutdownRequested = false;
    std::shared_ptr<BrowserApp> app;
    BrowserPageExtension extension;
    QVariantMap snapshot;
    // Not owned: a pointer is valid only until its unregisterBrowser call.
    QList<BrowserWindow *> browsers;
    QStringList engineArguments;
};

LibraryState &state()
{
    static LibraryState s;
    return s;
}

void appendEngineFlags(const QStringList &flags)
{
    // Flags already in the environment stay in front and the new ones follow, separated by single
    // spaces: "--a" plus "--b" and "--c=3" gives "--a --b --c=3".
    QByteArray value = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").trimmed();
    for (const QString &flag : flags) {
        if (!value.isEmpty())
            value += ' ';
        value += flag.toLocal8Bit();
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", value);
}

} // namespace

void BrowserLibrary::enableHighDpiSupport()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // A backend chosen in the environment is left alone; software is only the fallback for the
    // offscreen platform.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
}

int BrowserLibrary::executeProcess(int argc, char *argv[], const std::shared_ptr<BrowserApp> &app)
{
    Q_UNUSED(argc)
    Q_UNUSED(argv)
    Q_UNUSED(app)
    return -1;
}

bool BrowserLibrary::initialize(const BrowserSettings &settings, const std::shared_ptr<BrowserApp> &app)
{
    LibraryState &s = state();
    if (s.initialized)
        return true;
    // A plain QCoreApplication is refused as well. Nothing has been changed yet, so the caller may
    // try again later.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    // Starting again after a shutdown only reopens the layer. The settings and app passed now are
    // ignored, and the first start's application, switches and extension remain in force.
    if (s.started) {
        s.initialized = true;
        s.shutdownRequested = false;
        return true;
    }

    initBrowserResources();
    s.app = app;
    BrowserCommandLine commandLine;
    // The application adds its switches first. With disableLogging, the log-level appended below
    // therefore comes last and wins over one from the application.
    if (app)
        app->onBeforeCommandLineProcessing(QString(), commandLine);
    if (settings.disableLogging) {
        commandLine.appendSwitch(QStringLiteral("disable-logging"));
        commandLine.appendSwitchWithValue(QStringLiteral("log-level"), QStringLiteral("3"));
    }
    s.engineArguments = commandLine.toArguments();
    appendEngineFlags(s.engineArguments);

    // Chromium refuses to start as root with its sandbox on, so root switches it off even without
    // noSandbox.
    if (settings.noSandbox || geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (settings.remoteDebuggingPort > 0)
        qputenv("QTWEBENGINE_REMOTE_DEBUGGING", QByteArray("127.0.0.1:") + QByteArray::number(settings.remoteDebuggingPort));

    // The first use of the default profile can bring up the engine, which reads its environment
    // then. The variables above must be set before this line.
    QWebEngineSettings *engineSettings = QWebEngineProfile::defaultProfile()->settings();
    // No view of the program lets local content read other local files.
    engineSettings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    // The switch is mirrored in the engine setting, which governs playback for views using the
    // default profile. Only switches collected in commandLine are looked at here.
    if (commandLine.switchValue(QStringLiteral("autoplay-policy")) == QLatin1String("no-user-gesture-required"))
        engineSettings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);

    // The extension is filled before initialized is set. As createBrowser refuses to work until
    // then, no browser made through it can see a half-declared extension.
    if (app) {
        app->onWebKitInitialized();
        app->onContextCreated(s.extension);
    }
    s.started = true;
    s.initialized = true;
    s.shutdownRequested = false;
    // Called last, with initialized already true, so the application may create its first browser
    // inside this callback.
    if (app)
        app->onContextInitialized();
    return true;
}

void BrowserLibrary::shutdown()
{
    LibraryState &s = state();
    s.shutdownRequested = true;
    // With browsers still open the layer stays initialized, and the last unregisterBrowser
    // completes the shutdown.
    if (!s.browsers.isEmpty())
        return;
    s.initialized = false;
}

bool BrowserLibrary::isInitialized()
{
    return state().initialized;
}

QStringList BrowserLibrary::engineArguments()
{
    return state().engineArguments;
}

void BrowserLibrary::createBrowser(QWidget *parent, const std::shared_ptr<BrowserClient> &client, const QUrl &url)
{
    if (!state().initialized)
        return;
    auto *browser = new BrowserWindow(client, parent);
    browser->hide();
    browser->loadUrl(url);
    // Like the engine, the browser is announced from the event loop, not during the call.
    QPointer<BrowserWindow> guard(browser);
    // The browser is the timer's context object, so deleting it first cancels the callback. The
    // guard also covers the steps inside.
    QTimer::singleShot(0, browser, [guard]() {
        if (!guard)
            return;
        // Shown at the size it is given next: a resize after the show draws the page twice.
        if (QWidget *host = guard->parentWidget())
            guard->setGeometry(host->rect());
        guard->show();
        // The client is held in a local shared pointer, which keeps it alive for the whole
        // callback.
        if (auto client = guard->client())
            client->onAfterCreated(guard);
    });
}

std::shared_ptr<BrowserApp> BrowserLibrary::app()
{
    return state().app;
}

const BrowserPageExtension &BrowserLibrary::pageExtension()
{
    return state().extension;
}

QList<BrowserWindow *> BrowserLibrary::browsers()
{
    return state().browsers;
}

void BrowserLibrary::setObjectProperty(const QString &name, const QVariant &value)
{
    // The snapshot changes before the browsers are told, so code reading objectSnapshot during a
    // refresh already finds the new value. An invalid value removes the entry rather than storing
    // it.
    LibraryState &s = state();
    if (value.isValid())
        s.snapshot.insert(name, value);
    else
        s.snapshot.remove(name);
    for (BrowserWindow *browser : s.browsers)
        browser->refreshExtension(name, value);
}

QVariant BrowserLibrary::objectProperty(const QString &name)
{
    return state().snapshot.value(name);
}

QVariantMap BrowserLibrary::objectSnapshot()
{
    return state().snapshot;
}

void BrowserLibrary::registerBrowser(BrowserWindow *browser)
{
    // Registering twice leaves one entry.
    if (!state().browsers.contains(browser))
        state().browsers.append(browser);
}

void BrowserLibrary::unregisterBrowser(BrowserWindow *browser)
{
    LibraryState &s = state();
    s.browsers.removeAll(browser);
    if (s.browsers.isEmpty() && s.shutdownRequested)
        s.initialized = false;
}
