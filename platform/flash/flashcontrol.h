#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

class FlashWindow;
class QWidget;

// The Flash control: the emulator (Ruffle, run by the web engine) loaded from its folder, and
// the windows that play movies with it. Load it once, create windows from it, unload it when
// no window is left.
class FlashControl : public QObject
{
    Q_OBJECT
public:
    // Before the application object exists: the scheme of the Flash windows' pages, the
    // engine's shared GL contexts and, on the offscreen platform, software rendering.
    static void initializeBeforeApplication();
    static QString urlScheme();

    // The emulator's entry script as the program keeps it: "ruffle/ruffle.js" in its own folder.
    static QString defaultCodePath();

    // Loads the control from its entry script (the bytes read from codePath); the script's
    // folder holds the rest of the emulator. nullptr when the bytes are not the emulator's or
    // the folder lacks its code.
    static FlashControl *loadCode(const QByteArray &code, const QString &codePath);
    // 0 when no window of the control is left, 1 while windows still use it.
    int canUnloadNow() const;
    static void unloadCode(FlashControl *control);

    // A window that plays movies with this control, child of parent at the geometry.
    FlashWindow *createWindow(QWidget *parent, const QRect &geometry);

    void enableSound(bool enable);
    bool isSoundEnabled() const { return m_soundEnabled; }

    QByteArray code() const { return m_code; }
    QString folder() const { return m_folder; }
    // A file of the emulator's folder by its plain name; "" for anything else.
    QString emulatorFile(const QString &name) const;

private:
    FlashControl(const QByteArray &code, const QString &folder);
    friend class FlashWindow;
    void windowDestroyed(FlashWindow *window);

    QByteArray m_code;
    QString m_folder;
    QList<QPointer<FlashWindow>> m_windows;
    bool m_soundEnabled = true;
};
