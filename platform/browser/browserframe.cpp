/*
 * Ties a page address to its browser through a guarded pointer, so a frame may outlive the
 * browser.
 */
#include "browserframe.h"

#include "browserwindow.h"

BrowserFrame::BrowserFrame(BrowserWindow *browser, const QUrl &url)
    : m_browser(browser), m_url(url)
{
}

void BrowserFrame::sendProcessMessage(const BrowserProcessMessage &message)
{
    if (m_browser)
        m_browser->deliverToClient(message);
}

BrowserWindow *BrowserFrame::browser() const
{
    return m_browser.data();
}
