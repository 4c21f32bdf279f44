#pragma once

// The local platform stand-in as the updater's tests use it: its switches and its request log.
#include "servicesettings.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrl>

namespace StandIn {

inline QString base()
{
    return ServiceSettings::instance().apiBase();
}

inline QByteArray get(const QString &pathAndQuery)
{
    QNetworkAccessManager nam;
    QNetworkReply *reply = nam.get(QNetworkRequest(QUrl(base() + pathAndQuery)));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
}

// A switch of /_control ("path=/files/x&fault=404", "package_sha=bad", "reset=1").
inline bool control(const QString &query)
{
    const QJsonObject answer = QJsonDocument::fromJson(get(QStringLiteral("/_control?") + query)).object();
    return answer.value(QStringLiteral("Code")).toInt(-1) == 0;
}

// Every switch of this test family off again.
inline void resetUpdateSwitches()
{
    control(QStringLiteral("package_sha=file&package_redirects=0"));
    control(QStringLiteral("edition="));
    control(QStringLiteral("path=/files/update/23/vemoNew&fault=none"));
    control(QStringLiteral("path=/files/update/23/更新说明.txt&fault=none"));
    control(QStringLiteral("path=/files/update/23/&fault=none"));
    control(QStringLiteral("path=/api/PlatformApi/Package&fault=none"));
}

inline QJsonArray requestLog()
{
    return QJsonDocument::fromJson(get(QStringLiteral("/_log"))).array();
}

// The entries of the log after the sequence number given whose path starts with the text.
inline QList<QJsonObject> requestsSince(int seq, const QString &pathPrefix)
{
    QList<QJsonObject> found;
    for (const QJsonValue &value : requestLog()) {
        const QJsonObject entry = value.toObject();
        if (entry.value(QStringLiteral("seq")).toInt() > seq
            && entry.value(QStringLiteral("path")).toString().startsWith(pathPrefix))
            found.append(entry);
    }
    return found;
}

inline int lastSeq()
{
    const QJsonArray log = requestLog();
    return log.isEmpty() ? 0 : log.last().toObject().value(QStringLiteral("seq")).toInt();
}

// The file of the stand-in's file server.
inline QString filePath(const QString &relative)
{
    return qEnvironmentVariable("VEMO_STANDIN_DIR") + QStringLiteral("/files/") + relative;
}

} // namespace StandIn
