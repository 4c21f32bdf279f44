/*
 * Keeps the Flash emulator's entry script, its folder and the list of windows that play with it.
 * initializeBeforeApplication comes first, then loadCode makes the control and createWindow adds
 * windows, which enableSound and canUnloadNow reach through the list. unloadCode deletes without
 * asking canUnloadNow, so the caller has to.
 */
#include "flashcontrol.h"

#include "flashwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QWebEngineUrlScheme>
#include <unistd.h>

void FlashControl::initializeBeforeApplication()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Only when no backend has been chosen in the environment.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    // The engine's sandbox refuses to start as root.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QWebEngineUrlScheme scheme(urlScheme().toLatin1());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalAccessAllowed
                    | QWebEngineUrlScheme::CorsEnabled | QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
    // Qt WebEngine takes custom schemes only before the application object is created.
    QWebEngineUrlScheme::registerScheme(scheme);
}

QString FlashControl::urlScheme()
{
    return QStringLiteral("vemoflash");
}

QString FlashControl::defaultCodePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ruffle/ruffle.js"));
}

FlashControl::FlashControl(const QByteArray &code, const QString &folder) : m_code(code), m_folder(folder)
{
}

FlashControl *FlashControl::loadCode(const QByteArray &code, const QString &codePath)
{
    // A simple search for the emulator's global name; the script is not run here.
    if (!code.contains("RufflePlayer"))
        return nullptr;
    const QString folder = QFileInfo(codePath).absolutePath();
    // One WebAssembly file of any name is enough.
    if (QDir(folder).entryList({QStringLiteral("*.wasm")}, QDir::Files).isEmpty())
        return nullptr;
    return new FlashControl(code, folder);
}

int FlashControl::canUnloadNow() const
{
    for (const QPointer<FlashWindow> &window : m_windows) {
        // A deleted window leaves a null pointer, which does not count.
        if (window)
            return 1;
    }
    return 0;
}

void FlashControl::unloadCode(FlashControl *control)
{
    delete control;
}

FlashWindow *FlashControl::createWindow(QWidget *parent, const QRect &geometry)
{
    auto *window = new FlashWindow(this, parent);
    window->setGeometry(geometry);
    // A window made after enableSound(false) starts silent too.
    window->setSoundEnabled(m_soundEnabled);
    m_windows.append(window);
    window->show();
    return window;
}

void FlashControl::enableSound(bool enable)
{
    m_soundEnabled = enable;
    for (const QPointer<FlashWindow> &window : qAsConst(m_windows)) {
        if (window)
            window->setSoundEnabled(enable);
    }
}

QString FlashControl::emulatorFile(const QString &name) const
{
    // Only plain names pass: "a/b", "..\x" and ".hidden" give "".
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.startsWith(QLatin1Char('.')))
        return QString();
    const QFileInfo info(QDir(m_folder).filePath(name));
    return info.isFile() ? info.absoluteFilePath() : QString();
}

void FlashControl::windowDestroyed(FlashWindow *window)
{
    m_windows.removeAll(window);
}
