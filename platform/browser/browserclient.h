#pragma once

#include <QString>
#include <QUrl>

#include "browserprocessmessage.h"

class BrowserWindow;
class QMenu;

// Callbacks of one browser to the program (life span, loading, context menu, page messages).
// All run on the GUI thread.
class BrowserClient
{
public:
    enum ContextMenuTypeFlag {
        MenuTypePage = 1,
        MenuTypeFrame = 2,
        MenuTypeLink = 4,
        MenuTypeMedia = 8,
        MenuTypeSelection = 16,
        MenuTypeEditable = 32
    };

    virtual ~BrowserClient() = default;

    virtual void onAfterCreated(BrowserWindow *browser) { Q_UNUSED(browser) }
    virtual bool doClose(BrowserWindow *browser) { Q_UNUSED(browser) return false; }
    // The browser is going away; the pointer is only good for comparing.
    virtual void onBeforeClose(BrowserWindow *browser) { Q_UNUSED(browser) }
    // Return true to cancel the new window; the layer never opens popup windows itself.
    virtual bool onBeforePopup(BrowserWindow *browser, const QUrl &targetUrl)
    {
        Q_UNUSED(browser)
        Q_UNUSED(targetUrl)
        return false;
    }
    // errorCode and errorText are the engine's network error ("ERR_NAME_NOT_RESOLVED", -105).
    virtual void onLoadError(BrowserWindow *browser, int errorCode, const QString &errorText, const QUrl &failedUrl)
    {
        Q_UNUSED(browser)
        Q_UNUSED(errorCode)
        Q_UNUSED(errorText)
        Q_UNUSED(failedUrl)
    }
    // typeFlags: ContextMenuTypeFlag bits; an empty model after the call shows no menu.
    virtual void onBeforeContextMenu(BrowserWindow *browser, int typeFlags, QMenu *model)
    {
        Q_UNUSED(browser)
        Q_UNUSED(typeFlags)
        Q_UNUSED(model)
    }
    // A message sent by the page side (a page extension's function call).
    virtual bool onProcessMessageReceived(BrowserWindow *browser, const BrowserProcessMessage &message)
    {
        Q_UNUSED(browser)
        Q_UNUSED(message)
        return false;
    }
};
