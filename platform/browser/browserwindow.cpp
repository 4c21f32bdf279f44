/*
 * Shows one web page in an engine view and passes what happens there to a client object: page
 * calls, load errors, context menus and popups. The constructor puts a bridge object on a web
 * channel and installs the extension script; a page's call then comes in through handlePageCall,
 * which checks the page's address before a handler runs. Load errors are learned by a later script
 * result, matched to its load by a serial number. closeBrowser and the destructor share m_closed,
 * so that the client hears of the close once, whichever comes first.
 */
#include "browserwindow.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineContextMenuData>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QtMath>

#include "browserapp.h"
#include "browserbridge.h"
#include "browserframe.h"
#include "browserlibrary.h"


namespace {

// A file that cannot be opened gives an empty string, just as an empty file does.
QString readResource(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

BrowserWindow::BrowserWindow(const std::shared_ptr<BrowserClient> &client, QWidget *parent)
    : QWebEngineView(parent), m_client(client)
{
    m_scriptName = QStringLiteral("browser-extension");
    // A local page (a downloaded package's HTML, say) must not read the user's other files.
    page()->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    m_channel = new QWebChannel(this);
    m_bridge = new BrowserBridge(this);
    // The page's side of the channel finds the object under this name, so scripts that use the
    // bridge depend on it.
    m_channel->registerObject(QStringLiteral("browserBridge"), m_bridge);
    page()->setWebChannel(m_channel);
    // The script runs at document creation, so it has to be in place before the first load.
    installScript();

    connect(page(), &QWebEnginePage::loadStarted, this, &BrowserWindow::onLoadStarted);
    connect(page(), &QWebEnginePage::loadFinished, this, &BrowserWindow::onLoadFinished);
    connect(page(), &QWebEnginePage::urlChanged, this, &BrowserWindow::onUrlChanged);
    BrowserLibrary::registerBrowser(this);
}

BrowserWindow::~BrowserWindow()
{
    // Catchers still waiting go now, while the engine is whole.
    for (const QPointer<QWebEngineView> &catcher : qAsConst(m_popupCatchers))
        delete catcher.data();
    BrowserLibrary::unregisterBrowser(this);
    // A view deleted by its parent arrives here without closeBrowser; the client then gets
    // onBeforeClose but no doClose.
    if (!m_closed) {
        m_closed = true;
        if (m_client)
            m_client->onBeforeClose(this);
    }
}

void BrowserWindow::loadUrl(const QUrl &url)
{
    load(url);
}

void BrowserWindow::executeJavaScript(const QString &script)
{
    page()->runJavaScript(script);
}

// Level 0 is factor 1, level 2 is 1.44 and level -1 about 0.83.
double BrowserWindow::zoomFactorForLevel(double level)
{
    return qPow(1.2, level);
}

void BrowserWindow::setZoomLevel(double level)
{
    // The engine takes factors from 0.25 to 5 and ignores others; keep the nearest.
    page()->setZoomFactor(qBound(0.25, zoomFactorForLevel(level), 5.0));
}

// The inverse of zoomFactorForLevel, read back from the engine. After setZoomLevel(10), whose
// factor 6.19 is cut to 5, this gives about 8.83, not 10.
double BrowserWindow::zoomLevel() const
{
    return qLn(page()->zoomFactor()) / qLn(1.2);
}

bool BrowserWindow::isAudioMuted() const
{
    return page()->isAudioMuted();
}

// A direct call, not a queued one: the application's receiver has run when this returns. With no
// application object the message is dropped.
void BrowserWindow::sendProcessMessage(const BrowserProcessMessage &message)
{
    if (auto app = BrowserLibrary::app())
        app->onProcessMessageReceived(this, message);
}

void BrowserWindow::deliverToClient(const BrowserProcessMessage &message)
{
    if (m_client && !m_closed)
        m_client->onProcessMessageReceived(this, message);
}

void BrowserWindow::closeBrowser()
{
    if (m_closed)
        return;
    if (m_client)
        m_client->doClose(this);
    // Set between the two client calls: doClose still sees an open browser, while from here on
    // page calls, messages, load errors and popups no longer reach the client and the destructor
    // stays silent.
    m_closed = true;
    if (m_client)
        m_client->onBeforeClose(this);
    hide();
    // Deletion waits for the event loop, because the close may be asked for from inside a handler
    // that this view is still running.
    deleteLater();
}

// Judged by the address at the moment of the call, so the answer can change with each navigation.
bool BrowserWindow::pageAllowed() const
{
    return BrowserLibrary::pageExtension().isAllowed(page()->url());
}

void BrowserWindow::handlePageCall(const QString &name, const QVariantList &arguments)
{
    // The channel transport exists in every page; only allowed pages may reach the program.
    if (m_closed || !pageAllowed())
        return;
    // The shared pointer held here keeps the handler alive through execute, even if the
    // extension's table changes meanwhile.
    const auto handler = BrowserLibrary::pageExtension().handler(name);
    if (!handler)
        return;
    // The frame lives on the stack for this one call; a handler must not keep the reference.
    BrowserFrame frame(this, page()->url());
    handler->execute(name, arguments, frame);
}

void BrowserWindow::installScript()
{
    initBrowserResources();
    QWebEngineScriptCollection &scripts = page()->scripts();
    // Inserting does not replace a script of the same name. Without this removal each refresh
    // would leave one more copy, with old values, to run in every new document.
    const QList<QWebEngineScript> old = scripts.findScripts(m_scriptName);
    for (const QWebEngineScript &script : old)
        scripts.remove(script);

    const BrowserPageExtension &extension = BrowserLibrary::pageExtension();
    if (extension.functionNames().isEmpty() && extension.objectName().isEmpty())
        return;
    QWebEngineScript script;
    script.setName(m_scriptName);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    // The main world is where the page's own scripts run; functions installed in another world
    // would be invisible to them.
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(true);
    // The values become part of the script's text, which is why a changed value needs a new
    // installation.
    script.setSourceCode(extension.scriptSource(BrowserLibrary::objectSnapshot()));
    scripts.insert(script);
}

// installScript takes its values from the library's snapshot, so the changed value must be stored
// there before this is called.
void BrowserWindow::refreshExtension(const QString &changedProperty, const QVariant &value)
{
    // Documents created from now on start with the new values; the open one is told.
    installScript();
    if (pageAllowed())
        page()->runJavaScript(BrowserLibrary::pageExtension().propertyUpdateScript(changedProperty, value));
}

void BrowserWindow::onUrlChanged(const QUrl &url)
{
    // A page the program does not know gets no bridge. Said once per origin, so that a
    // redirect to another origin (https, www) is not a silent loss of the bridge.
    const QString scheme = url.scheme().toLower();
    // Other schemes, such as about: or data:, pass without a warning.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("file"))
        return;
    if (BrowserLibrary::pageExtension().isAllowed(url))
        return;
    const QString where = url.isLocalFile() ? url.toLocalFile() : BrowserPageExtension::originOf(url);
    if (m_refusedOrigins.contains(where))
        return;
    m_refusedOrigins.insert(where);
    qWarning().noquote() << "BrowserWindow: a page outside the allowed origins gets no bridge:" << where;
}

void BrowserWindow::onLoadStarted()
{
    // A pending error query holds the number of its own load and gives up when this one has moved
    // on.
    ++m_loadSerial;
}

int BrowserWindow::netErrorCode(const QString &errorName)
{
    static const QHash<QString, int> codes = {
        {QStringLiteral("ERR_FAILED"), -2},
        {QStringLiteral("ERR_ABORTED"), -3},
        {QStringLiteral("ERR_FILE_NOT_FOUND"), -6},
        {QStringLiteral("ERR_TIMED_OUT"), -7},
        {QStringLiteral("ERR_ACCESS_DENIED"), -10},
        {QStringLiteral("ERR_BLOCKED_BY_CLIENT"), -20},
        {QStringLiteral("ERR_BLOCKED_BY_RESPONSE"), -27},
        {QStringLiteral("ERR_CONNECTION_CLOSED"), -100},
        {QStringLiteral("ERR_CONNECTION_RESET"), -101},
        {QStringLiteral("ERR_CONNECTION_REFUSED"), -102},
        {QStringLiteral("ERR_CONNECTION_ABORTED"), -103},
        {QStringLiteral("ERR_CONNECTION_FAILED"), -104},
        {QStringLiteral("ERR_NAME_NOT_RESOLVED"), -105},
        {QStringLiteral("ERR_INTERNET_DISCONNECTED"), -106},
        {QStringLiteral("ERR_SSL_PROTOCOL_ERROR"), -107},
        {QStringLiteral("ERR_ADDRESS_INVALID"), -108},
        {QStringLiteral("ERR_ADDRESS_UNREACHABLE"), -109},
        {QStringLiteral("ERR_CONNECTION_TIMED_OUT"), -118},
        {QStringLiteral("ERR_NAME_RESOLUTION_FAILED"), -137},
        {QStringLiteral("ERR_NETWORK_ACCESS_DENIED"), -138},
        {QStringLiteral("ERR_CERT_COMMON_NAME_INVALID"), -200},
        {QStringLiteral("ERR_CERT_DATE_INVALID"), -201},
        {QStringLiteral("ERR_CERT_AUTHORITY_INVALID"), -202},
        {QStringLiteral("ERR_INVALID_URL"), -300},
        {QStringLiteral("ERR_DISALLOWED_URL_SCHEME"), -301},
        {QStringLiteral("ERR_UNKNOWN_URL_SCHEME"), -302},
        {QStringLiteral("ERR_TOO_MANY_REDIRECTS"), -310},
        {QStringLiteral("ERR_UNSAFE_PORT"), -312},
        {QStringLiteral("ERR_INVALID_RESPONSE"), -320},
        {QStringLiteral("ERR_EMPTY_RESPONSE"), -324},
        {QStringLiteral("ERR_INVALID_HTTP_RESPONSE"), -370},
    };
    // A name missing from the table gets the general failure code, the same as ERR_FAILED.
    return codes.value(errorName, -2);
}

void BrowserWindow::onLoadFinished(bool ok)
{
    if (ok) {
        // Values may have changed while the page was loading, after its creation script ran, so
        // the whole snapshot is sent again.
        if (pageAllowed())
            page()->runJavaScript(BrowserLibrary::pageExtension().snapshotUpdateScript(BrowserLibrary::objectSnapshot()));
        return;
    }
    const QUrl failedUrl = page()->requestedUrl();
    if (failedUrl.scheme() == QLatin1String("data") || !m_client)
        return;
    // The engine reports no error code here; its own error page names the error. A load
    // without that page was stopped or replaced (aborted).
    const quint64 serial = m_loadSerial;
    // The script's result arrives later, when the view may already be deleted; the guarded pointer
    // then reads null.
    QPointer<BrowserWindow> self(this);
    page()->runJavaScript(readResource(QStringLiteral(":/browser/errorcode.js")), [self, serial, failedUrl](const QVariant &result) {
        // If load 5 failed and load 6 has begun, the answer for 5 is dropped instead of being
        // reported against the new page.
        if (!self || self->m_closed || self->m_loadSerial != serial)
            return;
        const QString errorName = result.toString();
        // No name gives -3 (aborted), "ERR_TIMED_OUT" gives -7, and a name not in the table gives
        // -2.
        const int code = errorName.isEmpty() ? -3 : netErrorCode(errorName);
        self->m_client->onLoadError(self, code, errorName.isEmpty() ? QStringLiteral("ERR_ABORTED") : errorName, failedUrl);
    });
}

void BrowserWindow::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = page()->createStandardContextMenu();
    const QWebEngineContextMenuData &data = page()->contextMenuData();
    // The flags add up: selected text inside a link sets page, link and selection together.
    int flags = BrowserClient::MenuTypePage;
    if (data.isValid()) {
        if (data.linkUrl().isValid())
            flags |= BrowserClient::MenuTypeLink;
        if (data.mediaType() != QWebEngineContextMenuData::MediaTypeNone)
            flags |= BrowserClient::MenuTypeMedia;
        if (!data.selectedText().isEmpty())
            flags |= BrowserClient::MenuTypeSelection;
        if (data.isContentEditable())
            flags |= BrowserClient::MenuTypeEditable;
    }
    // The client may add or remove entries before the menu is shown; removing them all means no
    // menu.
    if (m_client)
        m_client->onBeforeContextMenu(this, flags, menu);
    // A menu that never opens never closes either, so delete-on-close would not free it.
    if (menu->actions().isEmpty()) {
        delete menu;
        event->accept();
        return;
    }
    menu->setAttribute(Qt::WA_DeleteOnClose, true);
    // popup() returns at once, so the menu has to delete itself when it closes.
    menu->popup(event->globalPos());
}

QWebEngineView *BrowserWindow::createWindow(QWebEnginePage::WebWindowType type)
{
    Q_UNUSED(type)
    // Each catcher is a whole hidden view: a page that opens windows in a loop gets a few,
    // not as many as it asks for.
    constexpr int maxPendingPopups = 8;
    // Deleted catchers leave null pointers behind; they must go before the count, or they would
    // use up the places.
    m_popupCatchers.removeAll(nullptr);
    if (m_popupCatchers.size() >= maxPendingPopups) {
        if (!m_popupRefusalSaid)
            qWarning() << "BrowserWindow: popup refused, too many still waiting for their address";
        m_popupRefusalSaid = true;
        return nullptr;
    }
    // A hidden catcher learns the address of the new window; the client decides what happens,
    // and no popup window is ever shown.
    auto *catcher = new QWebEngineView;
    catcher->setAttribute(Qt::WA_DontShowOnScreen, true);
    QPointer<BrowserWindow> self(this);
    m_popupCatchers.append(catcher);
    // A freed place ends the run of refusals, so the next refusal is logged again.
    connect(catcher, &QObject::destroyed, this, [this]() { m_popupRefusalSaid = false; });
    connect(catcher->page(), &QWebEnginePage::urlChanged, catcher, [self, catcher](const QUrl &url) {
        // A new window can report an empty or blank address first; the catcher goes on waiting for
        // a real one.
        if (url.isEmpty() || url.toString() == QLatin1String("about:blank"))
            return;
        // Deletion is only scheduled below, so a redirect could still change the address;
        // disconnecting keeps it to one onBeforePopup per window.
        QObject::disconnect(catcher->page(), &QWebEnginePage::urlChanged, catcher, nullptr);
        catcher->page()->triggerAction(QWebEnginePage::Stop);
        catcher->deleteLater();
        if (self && self->m_client && !self->m_closed)
            self->m_client->onBeforePopup(self, url);
    });
    // A window that never gets an address would hold its place for good; after 30 seconds it is
    // given up. The timer is tied to the catcher and lapses if that is deleted earlier.
    QTimer::singleShot(30000, catcher, &QObject::deleteLater);
    return catcher;
}
