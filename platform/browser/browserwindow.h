#pragma once

#include <QList>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QVariant>
#include <QWebEngineView>
#include <memory>

#include "browserclient.h"
#include "browserprocessmessage.h"

class BrowserBridge;
class QWebChannel;
class QWebEngineScript;

// One browser: the engine's view of a page, created by BrowserLibrary::createBrowser as a
// child of the program's widget, reporting to its BrowserClient.
class BrowserWindow : public QWebEngineView
{
    Q_OBJECT
public:
    BrowserWindow(const std::shared_ptr<BrowserClient> &client, QWidget *parent);
    ~BrowserWindow() override;

    std::shared_ptr<BrowserClient> client() const { return m_client; }

    void loadUrl(const QUrl &url);
    // Runs the script in the main frame; nothing comes back.
    void executeJavaScript(const QString &script);
    // The engine's zoom level: factor 1.2 to the power of the level.
    void setZoomLevel(double level);
    double zoomLevel() const;
    bool isAudioMuted() const;

    // To the page side (the application's onProcessMessageReceived).
    void sendProcessMessage(const BrowserProcessMessage &message);
    // From the page side to the client.
    void deliverToClient(const BrowserProcessMessage &message);

    // Closes the browser: the client's doClose and onBeforeClose run, then it is deleted.
    void closeBrowser();

    // Called by the bridge object with a page's call.
    void handlePageCall(const QString &name, const QVariantList &arguments);
    // The page extension's values changed.
    void refreshExtension(const QString &changedProperty, const QVariant &value);

    static double zoomFactorForLevel(double level);
    static int netErrorCode(const QString &errorName);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    QWebEngineView *createWindow(QWebEnginePage::WebWindowType type) override;

private:
    void onLoadStarted();
    void onUrlChanged(const QUrl &url);
    void onLoadFinished(bool ok);
    void installScript();
    bool pageAllowed() const;

    std::shared_ptr<BrowserClient> m_client;
    QWebChannel *m_channel = nullptr;
    BrowserBridge *m_bridge = nullptr;
    QString m_scriptName;
    bool m_closed = false;
    quint64 m_loadSerial = 0;
    QSet<QString> m_refusedOrigins;   // said once each
    QList<QPointer<QWebEngineView>> m_popupCatchers;   // hidden views still waiting for their popup's address
    bool m_popupRefusalSaid = false;
};
