/*
 * Sends one GET to the platform's web API and waits for its answer in a local event loop. unZip
 * and deleteH5File build their address on the configured host and hand it to get, which limits the
 * wait, reports a missing answer to RequestDeadline and has readBody pick the two reply fields out
 * of the body. A default Reply, with ok false, stands for a request that was not sent or failed.
 */
#include "platformfileapi.h"

#include "cdatainterface.h"
#include "endingwait.h"
#include "requestdeadline.h"
#include "scriptdatareader.h"
#include "servicesettings.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>
#include <QtDebug>

#include <optional>

namespace {

QString encoded(const QString &value)
{
    // “a&b” becomes “a%26b”; QUrlQuery would leave a bare “&” as the start of another item.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

} // namespace

QUrl PlatformFileApi::unZipUrl(const QString &apiBase, const QString &zipFile, const QString &folder)
{
    QUrl url(apiBase + QStringLiteral("/api/Platform/UnZipFn"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("fileToUnZip"), encoded(zipFile));
    query.addQueryItem(QStringLiteral("zipedFolder"), encoded(folder));
    url.setQuery(query);
    return url;
}

QUrl PlatformFileApi::deleteH5FileUrl(const QString &apiBase, const QString &fileUrl, int type)
{
    QUrl url(apiBase + QStringLiteral("/api/Platform/deleteH5File"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("FileUrl"), encoded(fileUrl));
    query.addQueryItem(QStringLiteral("Type"), QString::number(type));
    url.setQuery(query);
    return url;
}

void PlatformFileApi::readBody(Reply &reply)
{
    // Cleared first, so a body that cannot be read leaves both empty instead of holding values of
    // an earlier reading.
    reply.code.clear();
    reply.message.clear();
    ScriptDataReader reader;
    if (!reader.loadText(QString::fromUtf8(reply.body)))
        return;
    reply.code = ScriptDataReader::str(reader.value(), QStringLiteral("Code"));
    reply.message = ScriptDataReader::str(reader.value(), QStringLiteral("Message"));
}

PlatformFileApi::Reply PlatformFileApi::get(const QUrl &url)
{
    // Under a deadline (an opening) no longer than it allows, and not at all once it has passed.
    const int limitMs = RequestDeadline::requestLimitMs(CDataInterface::requestTimeoutMs());
    if (limitMs <= 0) {
        qDebug().noquote() << "PlatformFileApi:" << url.path() << "not sent: the platform's time is up";
        return Reply();
    }
    // The deadline's clock runs from the sending to the end of the wait.
    std::optional<RequestDeadline::Waiting> waiting;
    // Held in an optional so that it can end right after the wait, before the reply is read.
    waiting.emplace();
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    QNetworkReply *network = manager.get(request);

    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(network, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // abort makes the reply emit finished, which in turn ends the loop, so time running out needs
    // no second way out.
    QObject::connect(&limit, &QTimer::timeout, network, &QNetworkReply::abort);
    limit.start(limitMs);
    // A reply already finished would not emit the signal again, and the loop would have nothing
    // left to end it but the limit.
    if (!network->isFinished())
        EndingWait::run(loop, QEventLoop::ExcludeUserInputEvents);
    waiting.reset();
    // A reply not finished has no answer, whatever left the wait (its time, the program's ending).
    const bool unfinished = !network->isFinished();
    if (unfinished)
        network->abort();
    // The timer is single-shot, so an inactive one has fired: the time ran out, even though abort
    // has made the reply count as finished.
    if (!limit.isActive() || unfinished)
        RequestDeadline::noteUnanswered();
    limit.stop();

    Reply reply;
    if (network->error() != QNetworkReply::NoError) {
        qDebug().noquote() << "PlatformFileApi:" << url.path() << "failed:" << network->errorString();
        // Deleted here, while the manager that owns it still exists, and only after its error text
        // has been used.
        delete network;
        return reply;
    }
    // Says only that the request went through; what the platform made of it stands in code and
    // message.
    reply.ok = true;
    reply.body = network->readAll();
    delete network;
    readBody(reply);
    return reply;
}

PlatformFileApi::Reply PlatformFileApi::unZip(const QString &zipFile, const QString &folder)
{
    return get(unZipUrl(ServiceSettings::instance().apiBase(), zipFile, folder));
}

PlatformFileApi::Reply PlatformFileApi::deleteH5File(const QString &fileUrl, int type)
{
    return get(deleteH5FileUrl(ServiceSettings::instance().apiBase(), fileUrl, type));
}
