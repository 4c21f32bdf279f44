/*
 * Passes page calls to the browser, and drops them once the browser is gone.
 */
#include "browserbridge.h"

#include "browserwindow.h"

BrowserBridge::BrowserBridge(BrowserWindow *browser)
    : QObject(browser), m_browser(browser)
{
}

void BrowserBridge::call(const QString &name, const QVariantList &arguments)
{
    if (m_browser)
        m_browser->handlePageCall(name, arguments);
}
