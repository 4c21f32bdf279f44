/*
 * Sets the browser engine's switches and describes the JavaScript bridge for a page. The name
 * table is the starting point: bridgeFunctionNames() takes the object properties out of it, and
 * onContextCreated() hands the remaining functions, the fixed values and the allowed origins to
 * the extension. The window state arrives separately as a process message, is held in a static
 * shared by the whole process, and is passed on to VEMOObject.
 */
#include "vemocefapp.h"

#include <QDebug>
#include <QDir>
#include <QUrl>
#include <memory>

#include "browserlibrary.h"
#include "servicesettings.h"
#include "vemocefv8handler.h"

// Stays 0 until the first WindowStateChanged message arrives.
int VEMOCefApp::s_renderWindowState = 0;

VEMOCefApp::VEMOCefApp() = default;

VEMOCefApp::~VEMOCefApp()
{
    qDebug() << "VEMOCefApp::~VEMOCefApp()" << static_cast<const void *>(this);
}

const QStringList &VEMOCefApp::bridgeNameTable()
{
    // Built once, at the first call. VEMOObject must stay first, because bridgeFunctionNames()
    // skips entry 0. A new cpp* name added here becomes a page function unless
    // objectPropertyNames() lists it too.
    static const QStringList names = {
        QStringLiteral("VEMOObject"),
        QStringLiteral("cppShowYdjgWidget"),
        QStringLiteral("cppHideYdjgWidget"),
        QStringLiteral("cppDownloadZip"),
        QStringLiteral("cppStopDownloadZip"),
        QStringLiteral("cppPlayFlash"),
        QStringLiteral("cppShowWebViewMask"),
        QStringLiteral("cppHideWebViewMask"),
        QStringLiteral("cppAppVersion"),
        QStringLiteral("cppPlayVideo"),
        QStringLiteral("cppQuitApp"),
        QStringLiteral("cppCourseList"),
        QStringLiteral("cppPlayCourse"),
        QStringLiteral("cppPlayCourseSimple"),
        QStringLiteral("cppSetUser"),
        QStringLiteral("cppUser"),
        QStringLiteral("cppIsOnline"),
        QStringLiteral("cppOpenUrl"),
        QStringLiteral("cppCachedCourseList"),
        QStringLiteral("cppCurrentEdition"),
        QStringLiteral("cppUploadProfilePhoto"),
        QStringLiteral("cppDownloadFile"),
        QStringLiteral("cppUpgradeApp"),
        QStringLiteral("cppLoadUrlInNewWindow"),
        QStringLiteral("cppWindowState"),
        QStringLiteral("cppSystemScaleFactor"),
        QStringLiteral("cppSetBrowserZoomLevel"),
        QStringLiteral("cppPlayEncryptedVideo"),
        QStringLiteral("cppSetCurrentUser"),
        QStringLiteral("jsSetDownloadZipProgress"),
        QStringLiteral("jsSetDownloadZipFinished"),
        QStringLiteral("jsSetExtractZipProgress"),
        QStringLiteral("jsSetExtractZipFinished"),
        QStringLiteral("jsSetCourseList"),
        QStringLiteral("jsMessageBox"),
        QStringLiteral("jsSetIsOnline"),
        QStringLiteral("jsSetUploadedProfilePhotoUrl"),
        QStringLiteral("jsBuyFlashCourse"),
        QStringLiteral("jsSetWindowState"),
        QStringLiteral("jsOnAliPlayerEndReached"),
    };
    return names;
}

QStringList VEMOCefApp::objectPropertyNames()
{
    // A name listed here is left out of the functions, so moving one in or out changes how pages
    // have to use it.
    return {QStringLiteral("cppCourseList"), QStringLiteral("cppUser"), QStringLiteral("cppAppVersion"),
            QStringLiteral("cppIsOnline"), QStringLiteral("cppCachedCourseList"), QStringLiteral("cppCurrentEdition"),
            QStringLiteral("cppWindowState"), QStringLiteral("cppSystemScaleFactor")};
}

QStringList VEMOCefApp::bridgeFunctionNames()
{
    QStringList names;
    const QStringList properties = objectPropertyNames();
    const QStringList &table = bridgeNameTable();
    // Of the 28 cpp* names, the 8 properties drop out and 20 remain: cppQuitApp is kept, cppUser
    // is a property, and jsMessageBox fails the prefix test.
    for (int i = 1; i < table.size(); ++i) {
        const QString &name = table.at(i);
        if (name.startsWith(QLatin1String("cpp")) && name != QLatin1String("cppAppVersion")
            && !properties.contains(name))
            names.append(name);
    }
    return names;
}

QString VEMOCefApp::appVersion()
{
    return QStringLiteral("2.3.0.2");
}

int VEMOCefApp::renderWindowState()
{
    return s_renderWindowState;
}

void VEMOCefApp::onBeforeCommandLineProcessing(const QString &processType, BrowserCommandLine &commandLine)
{
    // The same switches are set whatever process type is passed.
    Q_UNUSED(processType)
    qDebug() << "VEMOCefApp::OnBeforeCommandLineProcessing()";
    commandLine.appendSwitchWithValue(QStringLiteral("ppapi-flash-path"), QStringLiteral("pepflashplayer_29_0_0_171.dll"));
    commandLine.appendSwitchWithValue(QStringLiteral("ppapi-flash-version"), QStringLiteral("29.0.0.171"));
    commandLine.appendSwitchWithValue(QStringLiteral("plugin-policy"), QStringLiteral("allow"));
    commandLine.appendSwitchWithValue(QStringLiteral("-enable-system-flash"), QStringLiteral("1"));
    // Lets media start playing without a click on the page first.
    commandLine.appendSwitchWithValue(QStringLiteral("--autoplay-policy"), QStringLiteral("no-user-gesture-required"));
    // Turns off the engine's hardware acceleration.
    commandLine.appendSwitch(QStringLiteral("--disable-gpu"));
}

void VEMOCefApp::onContextInitialized()
{
    qDebug() << "VEMOCefApp::OnContextInitialized()";
}

void VEMOCefApp::onWebKitInitialized()
{
    qDebug() << "VEMOCefApp::OnWebKitInitialized()";
}

void VEMOCefApp::onContextCreated(BrowserPageExtension &extension)
{
    qDebug() << "VEMOCefApp::OnContextCreated()";
    // One handler instance is passed for all the functions, so state kept in it would be shared
    // among them.
    const auto handler = std::make_shared<VEMOCefV8Handler>();
    for (const QString &name : bridgeFunctionNames())
        extension.addFunction(name, handler);
    // The version is offered twice, as a global value here and as a property of VEMOObject, whose
    // value is set further down.
    extension.setGlobalValue(QStringLiteral("cppAppVersion"), appVersion());
    extension.setObject(QStringLiteral("VEMOObject"), objectPropertyNames());

    // Only the platform's own pages (the configured origins, by default the home page's)
    // and the local offline page get the bridge.
    const QStringList origins = ServiceSettings::instance().bridgeOrigins();
    // An origin that is not in this list is not allowed here, so a new platform address has to be
    // added to the configured origins.
    for (const QString &origin : origins)
        extension.allowOrigin(QUrl(origin));
    // Resolved against the current folder at the time of this call; a change of working folder
    // before it would allow a different file.
    extension.allowLocalPage(QDir::current().absoluteFilePath(QStringLiteral("offline_edition/index.html")));

    // Values known without the main window; it refreshes the others as they change.
    BrowserLibrary::setObjectProperty(QStringLiteral("cppAppVersion"), appVersion());
    // Passes the last reported state rather than 0, so a context created after the window was
    // maximised starts with 1.
    BrowserLibrary::setObjectProperty(QStringLiteral("cppWindowState"), s_renderWindowState);
}

bool VEMOCefApp::onProcessMessageReceived(BrowserWindow *browser, const BrowserProcessMessage &message)
{
    Q_UNUSED(browser)
    qDebug() << "VEMOCefApp::OnProcessMessageReceived()";
    // The argument check must come before first(), which may not be called on an empty list.
    if (message.name == QLatin1String("WindowStateChanged") && !message.arguments.isEmpty()) {
        // An argument that isn't a number becomes 0, the same as a window that is not maximised.
        s_renderWindowState = message.arguments.first().toInt();
        BrowserLibrary::setObjectProperty(QStringLiteral("cppWindowState"), s_renderWindowState);
    }
    // The result is false for every message, including the one handled above.
    return false;
}
