#pragma once

// The platform stand-in's test entries over its web API: statements run straight on its
// libraries, its fault switches and its request log, for tests that check what the editor wrote
// or sent.

#include "servicesettings.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

namespace StandinWeb {

inline QByteArray httpGet(const QUrl &url)
{
    QNetworkAccessManager manager;
    QNetworkReply *reply = manager.get(QNetworkRequest(url));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
}

// Through the stand-in's test entry "/_sql": its web API runs only the request codes' statements.
inline QByteArray runSql(const QString &sql, const QString &type = QString())
{
    QUrl url(ServiceSettings::instance().apiBase() + "/_sql");
    QUrlQuery q;
    q.addQueryItem("Sql", QString::fromLatin1(QUrl::toPercentEncoding(sql)));
    q.addQueryItem("Library", "1");
    if (!type.isEmpty())
        q.addQueryItem("Type", type);
    url.setQuery(q);
    return httpGet(url);
}

// Rows of a statement run straight on the stand-in's platform library.
inline QJsonArray queryRows(const QString &sql)
{
    const QJsonArray wrapped = QJsonDocument::fromJson("[" + runSql(sql) + "]").array();
    return QJsonDocument::fromJson(wrapped.at(0).toString().toUtf8()).object().value("Info").toArray();
}

inline QJsonArray requestLog()
{
    return QJsonDocument::fromJson(httpGet(QUrl(ServiceSettings::instance().apiBase() + "/_log"))).array();
}

// The highest sequence number logged so far.
inline int lastSeq()
{
    int last = 0;
    for (const QJsonValue &v : requestLog())
        last = qMax(last, v.toObject().value("seq").toInt());
    return last;
}

// Sets a fault switch of the stand-in (fault "none" takes it away): for requests to path whose
// text holds match, the next times of them (0: all), an answer delayed by delayMs where it is slow.
inline void setFault(const QString &path, const QString &fault, const QString &match, int times = 0, int delayMs = 0)
{
    QUrl control(ServiceSettings::instance().apiBase() + "/_control");
    QUrlQuery q;
    q.addQueryItem("path", path);
    q.addQueryItem("fault", fault);
    if (!match.isEmpty())
        q.addQueryItem("match", QString::fromLatin1(QUrl::toPercentEncoding(match)));
    if (times > 0)
        q.addQueryItem("times", QString::number(times));
    if (delayMs > 0)
        q.addQueryItem("delay_ms", QString::number(delayMs));
    control.setQuery(q);
    QVERIFY(httpGet(control).contains("\"Code\": 0"));
}

} // namespace StandinWeb
