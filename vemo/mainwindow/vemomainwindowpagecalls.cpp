/*
 * Runs scripts in the page and answers the calls the page makes. Outgoing calls are put together
 * as script text and meet in executePageScript; incoming ones arrive by name in
 * onCefViewCallFunction, which finds them in a table and turns their text arguments into calls on
 * the window. Modal dialogs opened here run through runModal, because the page can go on calling
 * while one is open. The user record has two homes: setUser stores it in the settings, while
 * cppSetCurrentUser keeps it in memory for the playing calls.
 */
#include "vemomainwindow.h"

#include "application.h"
#include "audiosession.h"
#include "jsliteral.h"
#include "shellglobals.h"
#include "shellutils.h"
#include "vemocefviewa.h"
#include "webviewdialog.h"
#include "xmlsettings.h"
#include "xmltext.h"
#include "zipdownloadcontroller.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QPointer>
#include <QScreen>
#include <QUrl>

// The window's side of the page: the scripts it runs in the page, the values the page reads,
// and the calls the page makes, with the settings and browser dialogs they reach.

namespace {

Application *application()
{
    // Null when there is no application object or it is of another class, so callers test the
    // result.
    return qobject_cast<Application *>(QCoreApplication::instance());
}

} // namespace

// --- page calls -------------------------------------------------------------------------

void VEMOMainWindow::executePageScript(const QString &script)
{
    // Without a view the script is dropped silently.
    if (m_cefView)
        m_cefView->executeJavaScript(script);
}

void VEMOMainWindow::callPageFunction(const QString &function)
{
    executePageScript(QStringLiteral("%1()").arg(function));
}

void VEMOMainWindow::callPageFunction(const QString &function, const QString &text)
{
    // The text is quoted as a script literal and so arrives as one string argument, whatever
    // characters it holds.
    executePageScript(function + QLatin1Char('(') + JsLiteral::quote(text, QLatin1Char('\'')) + QLatin1Char(')'));
}

void VEMOMainWindow::callPageFunctionBare(const QString &function, const QString &bareArgument)
{
    // The argument is inserted as it is and must already be a valid script expression, such as
    // true or a JSON text; plain text belongs in the quoting overload.
    executePageScript(function + QLatin1Char('(') + bareArgument + QLatin1Char(')'));
}

void VEMOMainWindow::callPageFunction(const QString &function, qint64 first, qint64 second)
{
    executePageScript(QStringLiteral("%1(%2, %3)").arg(function).arg(first).arg(second));
}

void VEMOMainWindow::callPageFunctionIfDefined(const QString &function, const QString &bareArgument)
{
    // Both values go into one arg() call, which replaces them in a single pass: a "%2" inside a
    // course title stays as it is, whereas chained calls would replace it. The typeof test keeps a
    // page without the function from raising a script error.
    executePageScript(QStringLiteral("typeof %1 === 'function' && %1(%2)").arg(function, bareArgument));
}

// Runs show unless a box of the same kind is open, and returns whether it ran; callers with a file
// dialog rely on this to know that their result was set. The guard is needed because a modal box
// runs its own event loop, in which further page calls arrive.
bool VEMOMainWindow::runModal(const QString &kind, const std::function<void()> &show)
{
    if (m_openModals.contains(kind)) {
        // One line for the first call dropped; the count follows when the box closes.
        if (++m_droppedModalCalls[kind] == 1)
            qWarning().noquote() << "page call dropped: a" << kind << "is already open";
        return false;
    }
    m_openModals.insert(kind);
    // The window can be destroyed while the box is open; its members must not be touched after
    // that.
    QPointer<VEMOMainWindow> self(this);
    show();
    if (!self)
        return true;
    m_openModals.remove(kind);
    // Taking the count also resets it for the next box. With four dropped calls the first is
    // logged at once and this line reports 4; a single dropped call gets no second line.
    const int dropped = m_droppedModalCalls.take(kind);
    if (dropped > 1)
        qWarning().noquote() << dropped << "page calls dropped while a" << kind << "was open";
    return true;
}

// --- page object properties and online state -----------------------------------------------

void VEMOMainWindow::refreshPageObjectProperties()
{
    // The page reads these through VEMOObject; the course list follows in updateCourseList.
    Application *app = application();
    // Without an application object or settings the page reads false and an empty user.
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppIsOnline"), app ? app->m_isOnline : false);
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppUser"),
                                    app && app->m_settings ? app->m_settings->m_userJsonStr : QString());
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppCurrentEdition"), Application::currentEdition());
    // Passed as a whole percentage: a factor of 1.5 becomes 150.
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppSystemScaleFactor"), int(systemScaleFactor() * 100));
    refreshCachedCourseList();
}

void VEMOMainWindow::onNetworkOnlineChanged(bool online)
{
    qDebug() << "isNetworkOnlineChanged, isOnline= " << online;
    // The property is set before the new address is loaded, so the next page starts with the right
    // state; the script call tells the page still showing.
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppIsOnline"), online);
    callPageFunctionBare(QStringLiteral("jsSetIsOnline"), online ? QStringLiteral("true") : QStringLiteral("false"));
    m_cefView->setUrl(startAddress(online));
}

// --- page calls from the page ------------------------------------------------------------

namespace {

// One row of the call table. The lambdas capture nothing and so convert to plain function
// pointers; the window is handed in with each call.
struct PageCall
{
    const char *name;
    // Must be at least one more than the highest index the row reads, because at() does not
    // tolerate an index past the end.
    int minimumArguments;
    void (*run)(VEMOMainWindow *window, const QStringList &args);
};

int intArgument(const QStringList &args, int index)
{
    return args.at(index).toInt(nullptr, 10);   // no number: 0
}

} // namespace

void VEMOMainWindow::onCefViewCallFunction(QString funName, QStringList argList)
{
    // The user calls carry the user's record (personal data, tokens): their arguments stay out of the trace.
    const bool userCall = funName == QLatin1String("cppSetUser") || funName == QLatin1String("cppSetCurrentUser");
    qDebug() << "VEMOMainWindow::onCefViewCallFunction(), funName=" << funName << ", argList ="
             << (userCall ? QStringLiteral("(...)") : "(" + argList.join(QStringLiteral(", ")) + ")");
    qDebug() << "argList size =" << argList.size();

    using W = VEMOMainWindow;
    using A = const QStringList &;
    // To add a page call, add a row. Names are compared exactly, and a name without a row is
    // ignored.
    static const PageCall calls[] = {
        {"cppShowYdjgWidget", 3, [](W *w, A a) { w->showYdjgWidget(intArgument(a, 0), a.at(1), a.at(2)); }},
        {"cppHideYdjgWidget", 0, [](W *w, A) { w->hideYdjgWidget(); }},
        {"cppShowWebViewMask", 2, [](W *w, A a) { w->showWindowMask(intArgument(a, 0), intArgument(a, 1)); }},
        {"cppHideWebViewMask", 0, [](W *w, A) { w->hideWindowMask(); }},
        {"cppDownloadZip", 1, [](W *w, A a) { w->m_zipDownloads->downloadZipFile(a.at(0)); }},
        {"cppStopDownloadZip", 0, [](W *w, A) { w->m_zipDownloads->stopDownloadZipFile(); }},
        {"cppPlayFlash", 2, [](W *w, A a) { w->playFlash(a.at(0), intArgument(a, 1)); }},
        {"cppPlayVideo", 1, [](W *w, A a) { w->playVideo(a.at(0)); }},
        {"cppQuitApp", 0, [](W *w, A) { w->close(); }},
        {"cppPlayCourse", 1, [](W *w, A a) { w->playCourse(a.at(0)); }},
        {"cppPlayCourseSimple", 1, [](W *w, A a) { w->playCourseSimple(a.at(0)); }},
        {"cppSetUser", 1, [](W *w, A a) { w->setUser(a.at(0)); }},
        {"cppOpenUrl", 1, [](W *w, A a) { w->openUrl(a.at(0)); }},
        {"cppUploadProfilePhoto", 1, [](W *w, A a) { w->uploadProfilePhoto(a.at(0)); }},
        {"cppDownloadFile", 1, [](W *w, A a) { w->downloadFile(a.at(0)); }},
        {"cppUpgradeApp", 2, [](W *w, A a) { w->upgradeApp(intArgument(a, 0), intArgument(a, 1)); }},
        {"cppLoadUrlInNewWindow", 1, [](W *w, A a) { w->loadUrlInNewWindow(a.at(0)); }},
        {"cppSetBrowserZoomLevel", 1, [](W *w, A a) { w->m_cefView->setZoomLevel(a.at(0).toDouble()); }},
        {"cppPlayEncryptedVideo", 1, [](W *w, A a) { w->playEncryptedVideo(a.at(0)); }},
        {"cppSetCurrentUser", 1, [](W *, A a) {
             // A refused record leaves the previous one in place.
             if (a.at(0).size() > maxUserJsonLength) {
                 qWarning() << "cppSetCurrentUser: refused a user record of" << a.at(0).size() << "characters";
                 return;
             }
             // Held in memory only; readCurrentUser parses it when a course is played.
             currentUserJson = XmlText::cleaned(a.at(0));
         }},
    };
    for (const PageCall &call : calls) {
        if (funName != QLatin1String(call.name))
            continue;
        // A call with too few arguments is dropped without a message; surplus arguments are
        // ignored.
        if (argList.size() >= call.minimumArguments)
            call.run(this, argList);
        return;
    }
}

// --- settings, addresses and browser dialogs ------------------------------------------------

void VEMOMainWindow::setUser(const QString &pageText)
{
    Application *app = application();
    if (!app || !app->m_settings)
        return;
    // The record is kept on disk and handed to every later page: bounded, and only text the
    // settings file can hold.
    if (pageText.size() > maxUserJsonLength) {
        qWarning() << "cppSetUser: refused a user record of" << pageText.size() << "characters";
        return;
    }
    const QString userJson = XmlText::cleaned(pageText);
    // The new record counts from here on, even if saving fails: the failure is logged and the page
    // still gets the record.
    app->m_settings->m_userJsonStr = userJson;
    if (!app->m_settings->save())
        qWarning() << "cannot write the settings file" << app->m_settings->m_filePath;
    VEMOCefViewA::setObjectProperty(QStringLiteral("cppUser"), userJson);
}

void VEMOMainWindow::openUrl(const QString &url)
{
    // Page text must not reach the desktop's handlers of files and programs.
    QUrl address;
    if (!isWebAddress(url, &address)) {
        qWarning() << "cppOpenUrl: refused address" << url;
        return;
    }
    // Opens the parsed address that was checked, not the text it came from.
    QDesktopServices::openUrl(address);
}

bool VEMOMainWindow::isWebAddress(const QString &url, QUrl *address)
{
    const QUrl parsed(url, QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || parsed.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    if (address)
        *address = parsed;
    return true;
}

void VEMOMainWindow::loadUrlInNewWindow(const QString &url)
{
    // A local page opened here could read the user's files: web pages only (local courses
    // play through their own calls).
    if (!isWebAddress(url)) {
        qWarning() << "cppLoadUrlInNewWindow: refused address" << url;
        return;
    }
    runModal(QStringLiteral("page dialog"), [this, url]() {
        // The dialog is a child of the window, so if the window goes during exec the dialog goes
        // with it; the pointer is then null and the delete below does nothing.
        QPointer<WebViewDialog> dialog = new WebViewDialog(url, this);
        const QScreen *s = screen();
        // Only a screen larger than 1440 by 960 in both directions gets the full size; others get
        // nine tenths: 1366 by 768 gives 1229 by 691. The fallback is not larger than the limit,
        // so it gives 1296 by 864.
        const QSize screenSize = s ? s->geometry().size() : QSize(1440, 960);
        if (screenSize.width() > 1440 && screenSize.height() > 960)
            dialog->resize(1440, 960);
        else
            dialog->resize(int(screenSize.width() * 0.9), int(screenSize.height() * 0.9));
        dialog->exec();
        delete dialog.data();
    });
}

void VEMOMainWindow::playVideo(const QString &url)
{
    if (!isWebAddress(url)) {
        qWarning() << "cppPlayVideo: refused address" << url;
        return;
    }
    // Has its own kind, so a video may open while a page dialog is showing, but not a second
    // video.
    runModal(QStringLiteral("video dialog"), [this, url]() {
        setOwnAudioSessionsMute(false);
        QPointer<WebViewDialog> dialog = new WebViewDialog(url, this);
        dialog->startAudioUnmuteTimer();
        dialog->exec();
        delete dialog.data();
    });
}

void VEMOMainWindow::showWebViewDialog(QString url, QString title, int w, int h)
{
    // One modeless dialog is kept and given the new address, so a later call replaces what the
    // earlier one showed. The shorter overloads fill in 600 for the height, 800 for the width and
    // an empty title, which selects the default one.
    if (!m_webViewDialog)
        m_webViewDialog = new WebViewDialog(url, this);
    else
        m_webViewDialog->setUrl(url);
    m_webViewDialog->setTitle(title.isEmpty() ? tr("Lan Xi Tang") : title);
    m_webViewDialog->resize(w, h);
    m_webViewDialog->show();
}

void VEMOMainWindow::showWebViewDialog(QString url, QString title, int w)
{
    showWebViewDialog(url, title, w, 600);
}

void VEMOMainWindow::showWebViewDialog(QString url, QString title)
{
    showWebViewDialog(url, title, 800);
}

void VEMOMainWindow::showWebViewDialog(QString url)
{
    showWebViewDialog(url, QString());
}
