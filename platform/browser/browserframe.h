#pragma once

#include <QPointer>
#include <QUrl>

#include "browserprocessmessage.h"

class BrowserWindow;

// The frame a page call came from; messages sent from it reach the browser's client.
class BrowserFrame
{
public:
    BrowserFrame(BrowserWindow *browser, const QUrl &url);

    QUrl url() const { return m_url; }
    BrowserWindow *browser() const;

    // Hands the message to the client of the browser (nothing when the browser is gone).
    void sendProcessMessage(const BrowserProcessMessage &message);

private:
    QPointer<BrowserWindow> m_browser;
    QUrl m_url;
};
