#pragma once

// main() of a test that runs on a private X server (xvfbdisplay.h), under the window manager
// $VEMO_TEST_WINDOW_MANAGER names (none when unset), with the screen $VEMO_TEST_SCREEN names
// ("1366x768") or the given one.
#include "xtestinput.h"
#include "xvfbdisplay.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtGlobal>
#include <QtTest>

#include <memory>

template <class Test>
int runOnPrivateDisplay(int argc, char *argv[], const QByteArray &defaultScreen = "1600x900")
{
    const QByteArray screen = qEnvironmentVariableIsEmpty("VEMO_TEST_SCREEN") ? defaultScreen
                                                                                : qgetenv("VEMO_TEST_SCREEN");
    XvfbDisplay display((screen + "x24").constData());
    if (!display.ok()) {
        qWarning("Xvfb could not be started");
        return 1;
    }
    QTemporaryDir home;
    std::unique_ptr<WindowManagerProcess> manager;
    const QByteArray wm = qgetenv("VEMO_TEST_WINDOW_MANAGER");
    if (!wm.isEmpty()) {
        manager = std::make_unique<WindowManagerProcess>(wm.constData(), home.path());
        if (!manager->waitUntilRunning(20000)) {
            qWarning("The window manager %s did not start (scripts/install-deps.sh --tests installs openbox)", wm.constData());
            return 1;
        }
    }
    qputenv("TMPDIR", home.path().toLocal8Bit());
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    Test test;
    return QTest::qExec(&test, argc, argv);
}
