/*
 * Reacts to what happens in the browsers of one view. Browsers are listed from creation to closing
 * under a mutex; the view gets a browser as its window when it has none, and closing the last one
 * asks the browser layer to shut down. Page messages become lists of strings and reach the view
 * later, through the event loop. The plain view pointer is used only after the guarded object
 * pointer beside it has been tested.
 */
#include "vemocefhandler.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMenu>
#include <QMutexLocker>

#include "browserlibrary.h"
#include "browserwindow.h"
#include "vemocefviewsite.h"

VEMOCefHandler::VEMOCefHandler() = default;

VEMOCefHandler::~VEMOCefHandler()
{
    qDebug() << "VEMOCefHandler::~VEMOCefHandler()";
}

void VEMOCefHandler::setView(VEMOCefViewSite *view)
{
    // Both members are set together. m_viewObject turns null by itself when the view's object is
    // destroyed, which the plain pointer can't do, so it is the one to test.
    m_view = view;
    m_viewObject = view ? view->viewObject() : nullptr;
}

BrowserWindow *VEMOCefHandler::firstBrowser() const
{
    QMutexLocker locker(&m_mutex);
    // The lock covers the list, not the browser: the pointer returned may outlive its browser once
    // onBeforeClose() has run.
    return m_browserList.isEmpty() ? nullptr : m_browserList.first();
}

void VEMOCefHandler::onAfterCreated(BrowserWindow *browser)
{
    qDebug() << "VEMOCefHandler::OnAfterCreated()";
    {
        // The lock ends with this block, before the browser and the view are called. QMutex is not
        // recursive, so a call back into firstBrowser() under the lock would hang.
        QMutexLocker locker(&m_mutex);
        m_browserList.append(browser);
    }
    qDebug() << "IsBrowserMute" << browser->isAudioMuted();
    // A view that already has a window keeps it; further browsers are only listed.
    if (m_viewObject && !m_view->cefWindowHandle())
        m_view->setCefWindowHandle(browser);
}

bool VEMOCefHandler::doClose(BrowserWindow *browser)
{
    Q_UNUSED(browser)
    qDebug() << "VEMOCefHandler::DoClose()";
    return false;
}

void VEMOCefHandler::onBeforeClose(BrowserWindow *browser)
{
    qDebug() << "VEMOCefHandler::OnBeforeClose()";
    bool empty = false;
    {
        QMutexLocker locker(&m_mutex);
        m_browserList.removeOne(browser);
        // Read under the same lock as the removal, so just the removal that empties the list sees
        // it empty. The shutdown itself then runs unlocked.
        empty = m_browserList.isEmpty();
    }
    if (empty) {
        qDebug() << "BrowseList is empty";
        // The layer keeps the engine up while other views still have browsers.
        BrowserLibrary::shutdown();
    }
}

bool VEMOCefHandler::onBeforePopup(BrowserWindow *browser, const QUrl &targetUrl)
{
    qDebug() << "VEMOCefHandler::OnBeforePopup()";
    // The popup's address replaces the page in the browser that asked for it.
    browser->loadUrl(targetUrl);
    return true;
}

QString VEMOCefHandler::errorPageHtml(const QString &failedUrl, const QString &errorText, int errorCode)
{
    // arg() with several texts fills all places in one pass, so a "%2" inside the address is not
    // taken for a place to fill.
    const QString text = QCoreApplication::translate("VEMOCefHandler", "Failed to load URL %1 with error %2 (%3).")
                             .arg(failedUrl.toHtmlEscaped(), errorText.toHtmlEscaped(), QString::number(errorCode));
    // The page has no encoding of its own: characters beyond ASCII (the Chinese text, an
    // address with Chinese in it) travel as character references.
    QString ascii;
    // UCS-4 joins surrogate pairs, so each character gives one reference: U+4E2D is written with
    // the number 20013.
    const QVector<uint> codes = text.toUcs4();
    for (const uint code : codes) {
        if (code < 0x80)
            ascii.append(QChar(code));
        else
            ascii.append(QStringLiteral("&#%1;").arg(code));
    }
    return QStringLiteral("<html><body bgcolor=\"white\"><h2>") + ascii + QStringLiteral("</h2></body></html>");
}

QUrl VEMOCefHandler::errorPageUrl(const QString &failedUrl, const QString &errorText, int errorCode)
{
    // Base64 may contain "+", "/" and "=", so it is percent-encoded before going into the address;
    // "+" becomes "%2B".
    const QByteArray base64 = errorPageHtml(failedUrl, errorText, errorCode).toUtf8().toBase64();
    return QUrl(QStringLiteral("data:text/html;base64,") + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(base64))));
}

void VEMOCefHandler::onLoadError(BrowserWindow *browser, int errorCode, const QString &errorText, const QUrl &failedUrl)
{
    qDebug() << "VEMOCefHandler::OnLoadError()";
    // Code -3 leaves the browser as it is, with no error page.
    if (errorCode == -3)
        return;
    browser->loadUrl(errorPageUrl(failedUrl.toString(), errorText, errorCode));
}

void VEMOCefHandler::onBeforeContextMenu(BrowserWindow *browser, int typeFlags, QMenu *model)
{
    // One of the two flags is enough to empty the menu; with neither set its entries stay.
    Q_UNUSED(browser)
    if (typeFlags & (MenuTypePage | MenuTypeFrame))
        model->clear();
}

QStringList VEMOCefHandler::argumentList(const QVariantList &entries)
{
    QStringList list;
    // Entries of other types are skipped without a placeholder, so later ones move up: "a", a null
    // and 5 give "a", "5".
    for (const QVariant &entry : entries) {
        switch (static_cast<int>(entry.type())) {
        case QMetaType::QString:
            list.append(entry.toString());
            break;
        case QMetaType::Int:
            list.append(QString::number(entry.toInt()));
            break;
        case QMetaType::Bool:
            list.append(entry.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
            break;
        case QMetaType::Double:
            // Six digits round larger values: 1234567.0 becomes "1.23457e+06", while 0.5 stays
            // "0.5".
            list.append(QString::number(entry.toDouble(), 'g', 6));
            break;
        default:
            break;
        }
    }
    return list;
}

bool VEMOCefHandler::onProcessMessageReceived(BrowserWindow *browser, const BrowserProcessMessage &message)
{
    Q_UNUSED(browser)
    // Only the name: arguments may carry the user's data.
    qDebug() << "VEMOCefHandler::OnProcessMessageReceived(), MessageName=" << message.name;
    const QStringList arguments = argumentList(message.arguments);
    // Queued like a call from the engine's own thread: the dispatcher may open modal dialogs
    // or quit, which must not happen inside the page channel's delivery.
    if (m_viewObject) {
        // The queued call carries its own copies and doesn't touch this handler, which may be gone
        // by then. It tests alive again when it runs, since the view's object can be destroyed
        // while the call waits.
        QPointer<QObject> alive = m_viewObject;
        VEMOCefViewSite *view = m_view;
        const QString name = message.name;
        QMetaObject::invokeMethod(alive.data(), [alive, view, name, arguments]() {
            if (alive)
                view->deliverPageCall(name, arguments);
        }, Qt::QueuedConnection);
    }
    // True also when there is no view; the message is then dropped.
    return true;
}
