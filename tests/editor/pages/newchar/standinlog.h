#pragma once

// The platform stand-in's request log, for tests that must see what was (or was not) sent.

#include "../../standinweb.h"
#include "servicesettings.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace StandinLog {

using StandinWeb::httpGet;
using StandinWeb::lastSeq;

// Statements of the log that hold the text, with the sequence number of each above after.
inline QStringList statements(const QString &containing, int after = 0)
{
    QStringList found;
    const QJsonArray log = StandinWeb::requestLog();
    for (const QJsonValue &v : log) {
        const QJsonObject e = v.toObject();
        const QString text = e.contains("sql") ? e.value("sql").toString() : e.value("query").toString();
        if (e.value("seq").toInt() > after && text.contains(containing))
            found << text;
    }
    return found;
}

} // namespace StandinLog
