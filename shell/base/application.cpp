#include "application.h"

#include "boxtransience.h"
#include "filelock.h"
#include "fontsubstitution.h"
#include "networkstatelistener.h"
#include "servicesettings.h"
#include "shellglobals.h"
#include "singleinstancechannel.h"
#include "singleinstancerequesttype.h"
#include "userdatalocation.h"
#include "xmlsettings.h"

#include <QBuffer>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMessageBox>
#include <QMutexLocker>
#include <QSettings>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

namespace {
// A request larger than this is not a request of ours.
constexpr int maxRequestBytes = 64 * 1024;

// Connections from other users are refused even if the socket file's mode let them in.
bool peerIsSameUser(QLocalSocket *socket)
{
#ifdef SO_PEERCRED
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return false;
    return credentials.uid == ::getuid();
#else
    Q_UNUSED(socket)
    return true;
#endif
}
} // namespace

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationVersion(QStringLiteral("2.3.0.2"));
    if (homePageUrls[1].isEmpty())
        homePageUrls[1] = ServiceSettings::instance().homePage();

    m_logDirPath = dayLogDir();

    m_settings = new XmlSettings;
    m_settings->m_filePath = QDir(settingsDir()).filePath(QStringLiteral("general_settings.xml"));
    m_settings->load();

    m_isOnline = NetworkStateListener::isOnline();

    m_networkStateListener = new NetworkStateListener(this);
    connect(m_networkStateListener, &NetworkStateListener::isOnlineChanged, this,
            &Application::onNetworkStateListenerIsOnlineChanged);
    m_networkStateListener->listen();

    connect(this, &QCoreApplication::aboutToQuit, this, &Application::onAboutToQuit);

    // Before any widget asks for the forms' font.
    FontSubstitution::install();
    // Every modal box stays above the window it blocks.
    BoxTransience::install();
    // Meanwhile the image format plugins are loaded on a thread: the first picture read
    // (the shadow of the main window) would otherwise load every one of them first.
    m_imageFormatLoader = std::thread([]() {
        QByteArray png = QByteArray::fromBase64(
            "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==");
        QBuffer buffer(&png);
        buffer.open(QIODevice::ReadOnly);
        QImageReader(&buffer).canRead();
    });
}

Application::~Application()
{
    if (m_imageFormatLoader.joinable())
        m_imageFormatLoader.join();
    delete m_networkStateListener;
    m_networkStateListener = nullptr;
    // The settings object is meant to outlive everything that may still read it.
}

void Application::reportChannelFailure(const QString &channel, const QString &detail)
{
    const QString line = QStringLiteral("Application: single-instance channel %1: %2").arg(channel, detail);
    qWarning().noquote() << line;
    writeLogLine(m_logDirPath, line, 3);
    // The folder and the system's words go to the log, for whoever looks after the computer.
    QMessageBox::critical(nullptr, tr("Error"),
                          tr("The program cannot start: it cannot make sure that it runs only once.\n"
                             "Restart the computer and try again; if it still happens, ask whoever looks after "
                             "this computer (the details are in today's log)."));
}

bool Application::listenAsFirstInstance(const QString &channel)
{
    auto *server = new QLocalServer(this);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server, &QLocalServer::newConnection, this, &Application::onSingleInstServerHasNewConnection);
    if (!server->listen(channel)) {
        // Without the channel a second start would run beside this one unnoticed.
        const QString detail = server->errorString();
        delete server;
        reportChannelFailure(channel, detail);
        return false;
    }
    m_singleInstServer = server;
    return true;
}

bool Application::isFirstInstance()
{
    if (m_singleInstServer)
        return true;
    const QString channel = singleInstanceChannelName();

    // Two starts at the same moment must not both take a stale socket for their own.
    FileLock lock(channel + QStringLiteral(".lock"));
    lock.setStaleAge(0);
    const bool locked = lock.tryLock(replyTimeoutMs);

    QLocalSocket socket;
    socket.connectToServer(channel, QIODevice::ReadWrite);
    socket.waitForConnected(replyTimeoutMs);

    if (socket.state() != QLocalSocket::ConnectedState) {
        const QLocalSocket::LocalSocketError error = socket.error();
        if (error == QLocalSocket::ServerNotFoundError)
            return listenAsFirstInstance(channel);
        if (error == QLocalSocket::ConnectionRefusedError && locked) {
            // A crashed instance left its socket behind: nobody serves it any more.
            qDebug() << "Application: removing the stale single-instance socket";
            QLocalServer::removeServer(channel);
            return listenAsFirstInstance(channel);
        }
        reportChannelFailure(channel, socket.errorString());
        return false;
    }
    if (locked)
        lock.unlock();

    if (!sendSingleInstanceRequest(socket, NewAppInstance, replyTimeoutMs))
        qDebug() << "Application: the running instance did not answer";
    return false;
}

void Application::onSingleInstServerHasNewConnection()
{
    qDebug() << "Application::onSingleInstServerHasNewConnection()";
    emit singleInstServerHasNewConnection();
    if (!m_singleInstServer)
        return;
    QLocalSocket *socket = m_singleInstServer->nextPendingConnection();
    if (!socket)
        return;
    if (!peerIsSameUser(socket)) {
        qDebug() << "Application: refused a connection of another user";
        socket->abort();
        socket->deleteLater();
        return;
    }
    connect(socket, &QLocalSocket::readyRead, this, [this, socket]() { handleRequest(socket); });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket]() {
        m_pendingRequests.remove(socket);
        socket->deleteLater();
    });
}

void Application::handleRequest(QLocalSocket *socket)
{
    const QByteArray data = socket->readAll();
    qDebug() << "Application::onSingleInstServerHasNewConnection() read data " << data;

    // A request split over several reads is gathered until it parses.
    QByteArray &pending = m_pendingRequests[socket];
    pending += data;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(pending, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (pending.size() > maxRequestBytes)
            pending.clear();
        return;
    }
    pending.clear();

    const int requestType = document.object().value(QStringLiteral("request_type")).toInt(0);
    if (requestType == NewAppInstance)
        emit newAppInstanceRequested();
    else if (requestType == BuyFlashCourse)
        emit buyFlashCourseRequested();

    QJsonObject reply;
    reply.insert(QStringLiteral("result"), 0);
    socket->write(QJsonDocument(reply).toJson(QJsonDocument::Compact));
    socket->flush();
}

void Application::onNetworkStateListenerIsOnlineChanged(bool online)
{
    if (online == m_isOnline)
        return;
    m_isOnline = online;
    emit isNetworkOnlineChanged(online);
}

void Application::onAboutToQuit()
{
    qDebug() << "Application::onAboutToQuit()";
    writeLogLine(m_logDirPath, QStringLiteral("Application::onAboutToQuit()"), 0);
    m_settings->save();
    if (m_singleInstServer)
        m_singleInstServer->close();
}

int Application::currentEdition()
{
    const QString path = QDir(programDir()).filePath(QStringLiteral("install.ini"));
    if (!QFile::exists(path))
        return 0;
    QSettings ini(path, QSettings::IniFormat);
    bool ok = false;
    const int edition = ini.value(QStringLiteral("Install/Type")).toInt(&ok);
    return ok ? edition : 0;
}

QString Application::programDir()
{
    // Without an application object there is no program folder: work from the current one.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString Application::subDir(const QString &parent, const QString &name)
{
    QDir dir(parent);
    if (!dir.cd(name)) {
        dir.mkdir(name);
        if (!dir.cd(name))
            return parent;
    }
    return dir.absolutePath();
}

QString Application::userDataDir()
{
    // The user's records and settings are theirs alone: owner-only folders, and the user's own
    // data folder when the program's folder is shared with others.
    const QString path = UserDataLocation::path();
    if (!UserDataLocation::makePrivateFolder(path))
        return QFileInfo(path).absolutePath();
    return QDir(path).absolutePath();
}

QString Application::zipDownloadDir()
{
    return UserDataLocation::privateSubFolder(userDataDir(), QStringLiteral("zipdownload"));
}

QString Application::downloadRecordFilePath()
{
    return QDir(zipDownloadDir()).filePath(QStringLiteral("record.downloadrecord"));
}

QString Application::localCourseDir()
{
    // Courses installed beside the program. Where the folder cannot be made (a program folder
    // of another user), there are none: the program's own folder is no course folder.
    const QString path = QDir(programDir()).filePath(QStringLiteral("local_course"));
    if (!QFileInfo(path).isDir())
        QDir().mkdir(path);
    return path;
}

QString Application::dayLogDir()
{
    return UserDataLocation::privateSubFolder(userDataDir(), QStringLiteral("logs"));
}

QString Application::settingsDir()
{
    return UserDataLocation::privateSubFolder(userDataDir(), QStringLiteral("settings"));
}

void Application::logInfo(const QString &text)
{
    qInfo().noquote() << text;
    if (auto *app = qobject_cast<Application *>(QCoreApplication::instance()))
        writeLogLine(app->m_logDirPath, text, 1);
}

void Application::writeLogLine(const QString &logDirPath, const QString &text, int level)
{
    const QString filePath =
        QDir(logDirPath).filePath(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".txt"));
    static const char *const words[] = {"DEBUG", "INFO", "WARNING", "CRITICAL"};
    const QString word = (level >= 0 && level < 4) ? QString::fromLatin1(words[level]) : QString();

    QMutexLocker locker(&g_dayLogMutex);
    // A missing folder is not created here: the line is lost, as on any open failure.
    if (!QFileInfo(logDirPath).isDir())
        return;
    QFile file(filePath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    // What the program logs is the user's business: a new file is for its owner only.
    if (file.size() == 0)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString line = QStringLiteral("%1 %2 - %3\n")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")),
                                  word, text);
    file.write(line.toLocal8Bit());
    file.flush();
    file.close();
}
