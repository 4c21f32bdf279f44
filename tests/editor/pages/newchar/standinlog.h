#pragma once

// The platform stand-in's request log, for tests that must see what was (or was not) sent.

#include "servicesettings.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace StandinLog {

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

// Statements of the log that hold the text, with the sequence number of each above after.
inline QStringList statements(const QString &containing, int after = 0)
{
    QStringList found;
    const QJsonArray log =
        QJsonDocument::fromJson(httpGet(QUrl(ServiceSettings::instance().apiBase() + "/_log"))).array();
    for (const QJsonValue &v : log) {
        const QJsonObject e = v.toObject();
        const QString text = e.contains("sql") ? e.value("sql").toString() : e.value("query").toString();
        if (e.value("seq").toInt() > after && text.contains(containing))
            found << text;
    }
    return found;
}

// The highest sequence number logged so far.
inline int lastSeq()
{
    int last = 0;
    const QJsonArray log =
        QJsonDocument::fromJson(httpGet(QUrl(ServiceSettings::instance().apiBase() + "/_log"))).array();
    for (const QJsonValue &v : log)
        last = qMax(last, v.toObject().value("seq").toInt());
    return last;
}

} // namespace StandinLog
