/*
 * Answers the player page's requests by the path of their address. requestStarted turns down a
 * foreign host or method, then picks a branch by prefix, which replies with a file, with bytes,
 * with a remote fetch or with the outcome of a call into the window. The current movie and the
 * allowed bases are asked of the window at each request, so no copy here can go stale. Remote
 * reads and host calls finish later and hold the job through a QPointer, because the engine may
 * destroy it meanwhile.
 */
#include "flashschemehandler.h"

#include "flashcontrol.h"
#include "flashnotification.h"
#include "flashwindow.h"
#include "insidefolder.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QMimeDatabase>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>
#include <QWebEngineUrlRequestJob>

#include <unistd.h>

namespace {

// The whole list of names served below /player/. A name is compared in full before it is joined to
// the resource folder, so a new page file must be added here as well as to the resources.
const QString playerFiles[] = {QStringLiteral("flashhost.html"), QStringLiteral("flashhost.js")};

// Brings an address into the form that allowsRemote expects. The path is decoded first, so an
// encoded step counts too: "/a/%2e%2e/b" becomes "/b". The fragment goes because it is no part of
// what a server is asked for.
QUrl cleaned(QUrl url)
{
    url.setPath(QDir::cleanPath(url.path(QUrl::FullyDecoded)), QUrl::DecodedMode);
    url.setFragment(QString());
    return url;
}

// Reads the JSON object in the "data" query item. A missing item or broken JSON gives an empty
// object, so callers see default values (code 0, empty name, no arguments) instead of an error.
QJsonObject payloadOf(const QUrl &requestUrl)
{
    const QString data = QUrlQuery(requestUrl).queryItemValue(QStringLiteral("data"), QUrl::FullyDecoded);
    return QJsonDocument::fromJson(data.toUtf8()).object();
}

} // namespace

FlashSchemeHandler::FlashSchemeHandler(FlashWindow *window) : QWebEngineUrlSchemeHandler(window), m_window(window)
{
}

QByteArray FlashSchemeHandler::contentType(const QString &fileName)
{
    static const QHash<QString, QByteArray> known = {
        {QStringLiteral("swf"), "application/x-shockwave-flash"},
        {QStringLiteral("wasm"), "application/wasm"},
        {QStringLiteral("js"), "text/javascript"},
        {QStringLiteral("html"), "text/html"},
        {QStringLiteral("json"), "application/json"},
        {QStringLiteral("xml"), "text/xml"},
        {QStringLiteral("txt"), "text/plain"},
    };
    // Lower case first, so "Movie.SWF" finds the "swf" entry.
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    const auto it = known.constFind(suffix);
    if (it != known.constEnd())
        return it.value();
    // MatchExtension looks at the name alone and opens nothing, so this also works for remote
    // names and resource paths.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    return type.isDefault() ? QByteArray("application/octet-stream") : type.name().toLatin1();
}

void FlashSchemeHandler::replyData(QWebEngineUrlRequestJob *job, const QByteArray &data, const QByteArray &type)
{
    // The engine reads the device after this method has returned, so the buffer belongs to the job
    // and lives as long as it does.
    auto *buffer = new QBuffer(job);
    buffer->setData(data);
    buffer->open(QIODevice::ReadOnly);
    job->reply(type, buffer);
}

void FlashSchemeHandler::replyFile(QWebEngineUrlRequestJob *job, const QString &path, const QByteArray &type)
{
    auto *file = new QFile(path, job);
    if (!file->open(QIODevice::ReadOnly)) {
        delete file;
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    job->reply(type.isEmpty() ? contentType(path) : type, file);
}

void FlashSchemeHandler::replyCourseFile(QWebEngineUrlRequestJob *job, const QString &path)
{
    const QFileInfo info(path);
    QString error;
    // Opened by folder and name, and the QFile below takes over this very descriptor instead of
    // opening the path a second time.
    const int fd = InsideFolder(info.absolutePath()).openToRead(info.fileName(), -1, nullptr, &error);
    auto *file = new QFile(job);
    if (fd < 0 || !file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        qDebug().noquote() << "FlashWindow: a course file not served:" << (fd < 0 ? error : file->errorString());
        if (fd >= 0)
            ::close(fd);
        delete file;
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    job->reply(contentType(path), file);
}

void FlashSchemeHandler::requestStarted(QWebEngineUrlRequestJob *job)
{
    const QUrl url = job->requestUrl();
    const QByteArray method = job->requestMethod();
    // Only reading methods are served; data for the host travels in the query of a GET, not in a
    // body.
    if (url.host() != QLatin1String("local") || (method != "GET" && method != "HEAD")) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    // Decoded once here, so the branches below compare and cut plain text: "/course/a%20b.xml"
    // reaches serveCourse as "a b.xml".
    const QString path = url.path(QUrl::FullyDecoded);
    FlashControl *control = m_window->control();

    if (path.startsWith(QLatin1String("/player/"))) {
        const QString name = path.mid(8);
        for (const QString &file : playerFiles) {
            if (name == file) {
                replyFile(job, QStringLiteral(":/flash/") + name, contentType(name));
                return;
            }
        }
    } else if (path.startsWith(QLatin1String("/ruffle/")) && control) {
        // 8 is the length of "/ruffle/", as of the other two prefixes cut this way; "/host/" takes
        // 6. Once the control is gone this branch is skipped and the request ends as not found.
        const QString name = path.mid(8);
        if (name == QLatin1String("ruffle.js")) {
            replyData(job, control->code(), "text/javascript");
            return;
        }
        const QString file = control->emulatorFile(name);
        if (!file.isEmpty()) {
            replyFile(job, file);
            return;
        }
    } else if (path.startsWith(QLatin1String("/course/"))) {
        serveCourse(job, path.mid(8));
        return;
    } else if (path == QLatin1String("/memory/movie.swf")) {
        if (m_window->movieSource().kind() == FlashMovieSource::Memory) {
            replyData(job, m_window->memoryMovie(), "application/x-shockwave-flash");
            return;
        }
    } else if (path == QLatin1String("/net")) {
        serveNet(job, url);
        return;
    } else if (path.startsWith(QLatin1String("/host/"))) {
        serveHost(job, path.mid(6), url);
        return;
    }
    // Reached by an unknown path and by a branch that found nothing to serve; the branches that
    // answered have returned, since a job must not be answered twice.
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
}

void FlashSchemeHandler::serveCourse(QWebEngineUrlRequestJob *job, const QString &relativePath)
{
    // A copy, so a host that loads another movie from the notification below does not change the
    // source in the middle of this request.
    const FlashMovieSource source = m_window->movieSource();
    const bool isMovie = relativePath == source.fileName();
    if (source.kind() == FlashMovieSource::LocalFile) {
        const QString file = source.localFileFor(relativePath);
        if (file.isEmpty()) {
            qDebug() << "FlashWindow: no such file in the course folder:" << relativePath;
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        // The movie itself is not announced, only what it reads beside it. The notification comes
        // before the file is opened, so it does not prove that the read succeeded.
        if (!isMovie)
            emit m_window->notify(FlashNotification::LoadExternalResource, file);
        replyCourseFile(job, file);
        return;
    }
    if (source.kind() == FlashMovieSource::Remote) {
        const QUrl remote = source.remoteUrlFor(relativePath);
        if (!remote.isValid()) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        if (!isMovie)
            emit m_window->notify(FlashNotification::LoadExternalResource, remote.toString());
        fetchRemote(job, remote);
        return;
    }
    job->fail(QWebEngineUrlRequestJob::UrlNotFound);
}

void FlashSchemeHandler::serveNet(QWebEngineUrlRequestJob *job, const QUrl &requestUrl)
{
    // The page must percent-encode the whole address, or an "&" in the target's own query would
    // end the "url" item early. The cleaned address is both the one checked and the one fetched.
    const QUrl target = cleaned(QUrl(QUrlQuery(requestUrl).queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded),
                                     QUrl::StrictMode));
    if (!target.isValid() || !m_window->movieSource().allowsRemote(target, m_window->allowedBases())) {
        qDebug() << "FlashWindow: the movie may not read" << target.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery);
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    emit m_window->notify(FlashNotification::LoadExternalResourceEx, target.toString());
    fetchRemote(job, target);
}

void FlashSchemeHandler::fetchRemote(QWebEngineUrlRequestJob *job, const QUrl &url)
{
    // Made at the first remote read, so a movie that stays in its local folder never needs it.
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    // With this policy the reply stops at each redirect until redirectAllowed is emitted, which
    // gives the check below its chance; otherwise only the first address would be checked.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    QNetworkReply *reply = job->requestMethod() == "HEAD" ? m_network->head(request) : m_network->get(request);
    QPointer<QWebEngineUrlRequestJob> guard(job);
    QPointer<FlashWindow> window(m_window);
    connect(reply, &QNetworkReply::redirected, reply, [reply, window](const QUrl &to) {
        // A redirect must stay where the movie may read.
        const QUrl next = cleaned(to);
        if (window && next == to && window->movieSource().allowsRemote(next, window->allowedBases()))
            emit reply->redirectAllowed();
        else
            reply->abort();
    });
    // Stops the download when the engine drops the job. The abort still ends in the finished
    // handler, which finds the guard empty and only disposes of the reply.
    connect(job, &QObject::destroyed, reply, &QNetworkReply::abort);
    connect(reply, &QNetworkReply::finished, this, [this, reply, guard, url]() {
        reply->deleteLater();
        if (!guard)
            return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError || status >= 400) {
            qDebug() << "FlashWindow: reading" << url.toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery)
                     << "failed:" << status << reply->errorString();
            guard->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        QByteArray type = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        const QByteArray byName = contentType(url.fileName());
        // The name decides when the server sends no type or just the generic one: "a.swf" sent as
        // application/octet-stream becomes application/x-shockwave-flash. A specific type from the
        // server is kept.
        if (type.isEmpty() || (byName != "application/octet-stream" && type.startsWith("application/octet-stream")))
            type = byName;
        // The body is passed on whole once the download has ended. Parameters are cut from the
        // type: "text/xml; charset=utf-8" becomes "text/xml".
        replyData(guard, reply->readAll(), type.split(';').first().trimmed());
    });
}

void FlashSchemeHandler::serveHost(QWebEngineUrlRequestJob *job, const QString &path, const QUrl &requestUrl)
{
    const QJsonObject payload = payloadOf(requestUrl);
    if (path == QLatin1String("notify")) {
        // Answered before the window is told, so the job is not touched after the host's slots
        // have run.
        replyData(job, "{}", "application/json");
        m_window->handlePageNotification(payload.value(QStringLiteral("code")).toInt(),
                                         payload.value(QStringLiteral("data")));
        return;
    }
    if (path == QLatin1String("failed")) {
        replyData(job, "{}", "application/json");
        m_window->handleMovieFailure(payload.value(QStringLiteral("reason")).toString());
        return;
    }
    if (path != QLatin1String("call")) {
        job->fail(QWebEngineUrlRequestJob::UrlNotFound);
        return;
    }
    // Handled from the event loop, not from inside the engine's request dispatch: the host may
    // close windows or wait in a local event loop while it handles a call. The page waits.
    QPointer<QWebEngineUrlRequestJob> guard(job);
    // With this object as context, the timer's call is dropped if the handler is destroyed first.
    QTimer::singleShot(0, this, [this, guard, payload]() {
        const QJsonObject reply = m_window->handleCall(payload.value(QStringLiteral("name")).toString(),
                                                       payload.value(QStringLiteral("args")).toArray());
        if (guard)
            replyData(guard, QJsonDocument(reply).toJson(QJsonDocument::Compact), "application/json");
    });
}
