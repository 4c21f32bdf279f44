#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

class FlashWindow;
class QNetworkAccessManager;
class QWebEngineUrlRequestJob;

// Serves a Flash window's page at "<scheme>://local/":
//   player/...   the host page and its script
//   ruffle/...   the emulator's files
//   course/...   the movie and the files of its course folder (a local folder, or the remote
//                folder fetched by the window)
//   memory/movie.swf  a movie handed over as bytes
//   net?url=..   an outside address the movie reads, fetched only when the movie may reach it
//   host/call, host/notify   the movie's calls and the page's notifications
//   host/failed  the emulator could not play the movie
class FlashSchemeHandler : public QWebEngineUrlSchemeHandler
{
    Q_OBJECT
public:
    explicit FlashSchemeHandler(FlashWindow *window);
    void requestStarted(QWebEngineUrlRequestJob *job) override;

    // The content type of a file by its name.
    static QByteArray contentType(const QString &fileName);

private:
    void replyFile(QWebEngineUrlRequestJob *job, const QString &path, const QByteArray &type = QByteArray());
    // A file the course brings: opened as a regular file only, without waiting.
    void replyCourseFile(QWebEngineUrlRequestJob *job, const QString &path);
    void replyData(QWebEngineUrlRequestJob *job, const QByteArray &data, const QByteArray &type);
    void fetchRemote(QWebEngineUrlRequestJob *job, const QUrl &url);
    void serveCourse(QWebEngineUrlRequestJob *job, const QString &relativePath);
    void serveNet(QWebEngineUrlRequestJob *job, const QUrl &requestUrl);
    void serveHost(QWebEngineUrlRequestJob *job, const QString &path, const QUrl &requestUrl);

    FlashWindow *m_window;
    QNetworkAccessManager *m_network = nullptr;
};
