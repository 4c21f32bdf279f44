#pragma once

#include <QList>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>
#include <memory>

#include "browserapp.h"
#include "browserclient.h"
#include "browserpageextension.h"
#include "browsersettings.h"

class BrowserWindow;
class QWidget;

// Registers the layer's page scripts (":/browser/..."), which live in a static library's .qrc.
// The layer calls it itself before it needs them; calling it again does nothing.
void initBrowserResources();

// Start, shutdown and the process-wide state of the browser layer (over QtWebEngine).
// Everything runs on the GUI thread.
class BrowserLibrary
{
public:
    // Before the QApplication exists: shared GL contexts for the engine and, on the offscreen
    // platform, software rendering.
    static void enableHighDpiSupport();

    // The engine starts its helper processes from its own program, so this process is always
    // the browser process: returns -1.
    static int executeProcess(int argc, char *argv[], const std::shared_ptr<BrowserApp> &app);

    // After the QApplication exists and before the first browser. The sandbox stays on unless
    // settings.noSandbox is set or the program runs as root.
    static bool initialize(const BrowserSettings &settings, const std::shared_ptr<BrowserApp> &app);
    // Takes effect once no browser is left; the engine itself ends with the application.
    static void shutdown();
    static bool isInitialized();

    // The switches the engine was started with (after the application's additions).
    static QStringList engineArguments();

    // Creates a browser as a child of parent, loads url, and from the event loop shows it
    // filling parent and calls the client's onAfterCreated. Without initialize nothing is created.
    static void createBrowser(QWidget *parent, const std::shared_ptr<BrowserClient> &client, const QUrl &url);

    static std::shared_ptr<BrowserApp> app();
    static const BrowserPageExtension &pageExtension();
    static QList<BrowserWindow *> browsers();

    // The values behind the page extension's object: every page reads the new value after
    // this (an invalid value makes the property read undefined).
    static void setObjectProperty(const QString &name, const QVariant &value);
    static QVariant objectProperty(const QString &name);
    static QVariantMap objectSnapshot();

    static void registerBrowser(BrowserWindow *browser);
    static void unregisterBrowser(BrowserWindow *browser);
};
