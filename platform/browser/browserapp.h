#pragma once

#include <QString>

#include "browsercommandline.h"
#include "browserpageextension.h"
#include "browserprocessmessage.h"

class BrowserWindow;

// The program's application object for the browser layer. The engine runs its helper
// processes itself, so every callback here runs in the program's own process, on the GUI thread.
class BrowserApp
{
public:
    virtual ~BrowserApp() = default;

    // Called once at start with the switches the engine will get.
    virtual void onBeforeCommandLineProcessing(const QString &processType, BrowserCommandLine &commandLine)
    {
        Q_UNUSED(processType)
        Q_UNUSED(commandLine)
    }
    virtual void onContextInitialized() {}
    virtual void onWebKitInitialized() {}
    // Called once at start: what is declared here is installed into every new script context
    // (every page and frame) whose address the extension allows.
    virtual void onContextCreated(BrowserPageExtension &extension) { Q_UNUSED(extension) }
    // A message the program sent to the page side of a browser (BrowserWindow::sendProcessMessage).
    virtual bool onProcessMessageReceived(BrowserWindow *browser, const BrowserProcessMessage &message)
    {
        Q_UNUSED(browser)
        Q_UNUSED(message)
        return false;
    }
};
