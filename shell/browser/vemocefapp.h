#pragma once

#include <QString>
#include <QStringList>

#include "browserapp.h"

// The program's application object for the browser layer: sets the engine's switches and
// declares the JavaScript bridge every platform page gets (the cpp* functions, cppAppVersion
// and VEMOObject). Also takes "WindowStateChanged" for VEMOObject.cppWindowState.
class VEMOCefApp : public BrowserApp
{
public:
    VEMOCefApp();
    ~VEMOCefApp() override;

    void onBeforeCommandLineProcessing(const QString &processType, BrowserCommandLine &commandLine) override;
    void onContextInitialized() override;
    void onWebKitInitialized() override;
    void onContextCreated(BrowserPageExtension &extension) override;
    bool onProcessMessageReceived(BrowserWindow *browser, const BrowserProcessMessage &message) override;

    // The bridge's 40 names in table order: VEMOObject, the functions and properties, the js*
    // page functions.
    static const QStringList &bridgeNameTable();
    // The twenty cpp* functions installed on the page's window object.
    static QStringList bridgeFunctionNames();
    // The eight read-only properties of VEMOObject.
    static QStringList objectPropertyNames();
    static QString appVersion();

    // Last window state the main window reported (1 maximised, 0 otherwise).
    static int renderWindowState();

private:
    static int s_renderWindowState;
};
