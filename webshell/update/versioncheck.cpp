/*
 * Asks the update web API for the newest version number and works out the update flags for the
 * page. A request goes from the address in the settings through a reply, awaited in a local event
 * loop, to a number parsed from the answer. versionObject() sends no request and judges just the
 * records handed to it.
 */
#include "versioncheck.h"

#include "scriptdatareader.h"
#include "servicesettings.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

// The main program's version, as vemo says it: both are installed as the one main program.
const char *const VersionCheck::versionString = "V2.3.0.2";

QString VersionCheck::apiBase()
{
    QString base = ServiceSettings::instance().updateApi();
    if (base.isEmpty())
        base = ServiceSettings::instance().apiBase();
    // The path appended later starts with a slash, so a base ending in "//" loses both.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QUrl VersionCheck::newEditionUrl()
{
    return QUrl(apiBase() + QStringLiteral("/api/PlatformApi/NewEdition"));
}

QNetworkReply *VersionCheck::get(const QUrl &url, QNetworkAccessManager *manager, int timeoutMs)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(timeoutMs);
    QNetworkReply *reply = manager->get(request);
    // The idle timeout restarts with every byte: a server that trickles its answer is cut off
    // by the deadline of the whole answer.
    QTimer::singleShot(timeoutMs, reply, [reply] {
        // The reply is the timer's context, so deleting it earlier drops the timer; a finished
        // reply still alive is left as it is.
        if (reply->isRunning())
            reply->abort();
    });
    return reply;
}

bool VersionCheck::fetch(const QUrl &url, QByteArray *body, QNetworkAccessManager *manager, int timeoutMs,
                         bool *timedOut)
{
    if (timedOut)
        *timedOut = false;
    // With no address set, the URL is a bare path without a host and fails here, before a request
    // is made.
    if (!url.isValid() || url.host().isEmpty())
        return false;
    QNetworkAccessManager own;
    QNetworkAccessManager *nam = manager ? manager : &own;
    QNetworkReply *reply = get(url, nam, timeoutMs);
    // A reply that has already finished would not emit the signal again, and the loop would never
    // quit.
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    const bool ok = reply->error() == QNetworkReply::NoError;
    // Both deadlines abort the reply.
    if (timedOut)
        *timedOut = reply->error() == QNetworkReply::OperationCanceledError
                    || reply->error() == QNetworkReply::TimeoutError;
    if (ok && body)
        *body = reply->readAll();
    reply->deleteLater();
    return ok;
}

int VersionCheck::versionOfAnswer(const QByteArray &body)
{
    ScriptDataReader reader;
    if (!reader.loadText(QString::fromUtf8(body)))
        return 0;
    return ScriptDataReader::str(reader.value(), QStringLiteral("Info")).trimmed().toInt();
}

bool VersionCheck::fetchLatestVersion(int *version, QNetworkAccessManager *manager, bool *timedOut)
{
    QByteArray body;
    if (!fetch(newEditionUrl(), &body, manager, answerDeadline, timedOut))
        return false;
    // An answer without a usable number still counts as success and stores 0.
    if (version)
        *version = versionOfAnswer(body);
    return true;
}

QJsonObject VersionCheck::versionObject(const QList<struSoftwareVersion> &answer, int localVersion, int skipVersion)
{
    int update = 0;
    int notice = 0;
    if (!answer.isEmpty()) {
        const int server = answer.first().version_num;
        update = server > localVersion ? 1 : 0;
        // The parameter hides the class constant of the same name, so the flags can differ: with
        // server 22, parameter 20 and skipVersion 0, update is 1 but notice is 0, as 22 is not
        // above the constant.
        notice = (server == skipVersion || server <= VersionCheck::localVersion) ? 0 : 1;
    }
    QJsonObject object;
    object.insert(QStringLiteral("versionString"), QString::fromLatin1(versionString));
    object.insert(QStringLiteral("iUpdate"), update);
    object.insert(QStringLiteral("iNotice"), notice);
    return object;
}
