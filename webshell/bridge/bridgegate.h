#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUrl>

#include <QWebChannel>
#include <QWebEnginePage>

// Gives a page its web channel (and with it the bridge objects) only while the page shows a
// document of the platform's origins or the shell's local page; any other document (a page the
// platform links to, a redirect elsewhere) gets no channel. An allowed document also gets the
// channel's script library, so that it can write new QWebChannel(qt.webChannelTransport, ...).
class BridgeGate : public QObject
{
    Q_OBJECT
public:
    // The gate of a page, made on first use and living as long as the page.
    static BridgeGate *of(QWebEnginePage *page);

    // The channel the page gets while its document is allowed.
    void setChannel(QWebChannel *channel);
    QWebChannel *channel() const { return m_channel; }
    QWebEnginePage *page() const { return m_page; }
    // Whether the page's current document may use the bridge.
    bool pageAllowed() const;

    // The platform's origins ("scheme://host[:port]"): the configured bridge origins and the
    // origin of the shell's start page.
    static QStringList allowedOrigins();
    // A local page file whose documents get the bridge (the back office's page).
    static void allowLocalPage(const QString &filePath);
    static bool isAllowed(const QUrl &url);
    static QString originOf(const QUrl &url);

private:
    explicit BridgeGate(QWebEnginePage *page);
    void apply();
    void installScript();

    QPointer<QWebEnginePage> m_page;
    QPointer<QWebChannel> m_channel;
};
