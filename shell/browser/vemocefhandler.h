#pragma once

#include <QList>
#include <QMutex>
#include <QPointer>
#include <QStringList>

#include "browserclient.h"

class VEMOCefViewSite;

// Client of one browser view: keeps its browsers, hands the view its browser window, keeps
// every page in the one view, shows an error page for failed loads, suppresses the context
// menu and hands page calls to the view.
class VEMOCefHandler : public BrowserClient
{
public:
    VEMOCefHandler();
    ~VEMOCefHandler() override;

    // The view of the browser; null once it is going away.
    void setView(VEMOCefViewSite *view);
    BrowserWindow *firstBrowser() const;

    void onAfterCreated(BrowserWindow *browser) override;
    bool doClose(BrowserWindow *browser) override;
    void onBeforeClose(BrowserWindow *browser) override;
    bool onBeforePopup(BrowserWindow *browser, const QUrl &targetUrl) override;
    void onLoadError(BrowserWindow *browser, int errorCode, const QString &errorText, const QUrl &failedUrl) override;
    void onBeforeContextMenu(BrowserWindow *browser, int typeFlags, QMenu *model) override;
    bool onProcessMessageReceived(BrowserWindow *browser, const BrowserProcessMessage &message) override;

    // Message entries as the dispatcher gets them: texts as they are, ints in decimal,
    // bools "1"/"0", doubles in general form with 6 significant digits; empty entries dropped.
    static QStringList argumentList(const QVariantList &entries);
    // The page shown in place of a failed load (address and error text HTML-escaped).
    static QString errorPageHtml(const QString &failedUrl, const QString &errorText, int errorCode);
    static QUrl errorPageUrl(const QString &failedUrl, const QString &errorText, int errorCode);

private:
    mutable QMutex m_mutex;
    QList<BrowserWindow *> m_browserList;
    VEMOCefViewSite *m_view = nullptr;   // used only while m_viewObject lives
    QPointer<QObject> m_viewObject;
};
