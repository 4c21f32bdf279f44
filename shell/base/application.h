#pragma once

#include <QApplication>
#include <QByteArray>
#include <QHash>
#include <QString>

#include <thread>

class NetworkStateListener;
class QLocalServer;
class QLocalSocket;
class XmlSettings;

// The shell's application object: version, user data folders, settings, day log, online
// state and the single-instance channel through which a second start of vemo and the
// courseware player reach the running instance.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    ~Application() override;

    // True when this process is (or has now become) the instance that serves the channel
    // (singleInstanceChannelName()). Otherwise the running instance has been told of this
    // start, or the channel could not be used: that is logged and shown to the user.
    bool isFirstInstance();

    // "Install/Type" of "install.ini" in the program folder: 0 school, 1 personal edition.
    static int currentEdition();

    static QString userDataDir();
    static QString zipDownloadDir();
    static QString downloadRecordFilePath();
    static QString localCourseDir();

    // Appends "yyyy-MM-dd hh:mm:ss LEVEL - text" to today's file in logDirPath.
    static void writeLogLine(const QString &logDirPath, const QString &text, int level);
    // An INFO line on the debug stream and, under the program's application object, in its day log.
    static void logInfo(const QString &text);

    // How long a second start waits for the running instance's reply.
    static constexpr int replyTimeoutMs = 5000;

    QString m_logDirPath;
    XmlSettings *m_settings = nullptr;
    QLocalServer *m_singleInstServer = nullptr;
    NetworkStateListener *m_networkStateListener = nullptr;
    bool m_isOnline = false;

signals:
    void singleInstServerHasNewConnection();
    void newAppInstanceRequested();
    void buyFlashCourseRequested();
    void isNetworkOnlineChanged(bool online);

public slots:
    void onAboutToQuit();
    void onSingleInstServerHasNewConnection();
    void onNetworkStateListenerIsOnlineChanged(bool online);

private:
    static QString programDir();
    static QString subDir(const QString &parent, const QString &name);
    static QString dayLogDir();
    static QString settingsDir();

    bool listenAsFirstInstance(const QString &channel);
    void reportChannelFailure(const QString &channel, const QString &detail);
    void handleRequest(QLocalSocket *socket);

    QHash<QLocalSocket *, QByteArray> m_pendingRequests;
    std::thread m_imageFormatLoader;
};
