/*
 * Builds the voucher address from the settings and the stored parameters, sends a GET and copies
 * the JSON reply into the fields behind the getters. send() resets the error state, and
 * onReplyFinished() settles it before requestFinished() goes out, so a handler can read both. A
 * failed send leaves the fields of an earlier reply in place, so errorState() has to be read
 * first.
 */
#include "getplayauthrequest.h"

#include "servicesettings.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

GetPlayAuthRequest::GetPlayAuthRequest(QObject *parent) : BasicRequest(parent)
{
}

QString GetPlayAuthRequest::voucherBase()
{
    ServiceSettings &settings = ServiceSettings::instance();
    QString base = settings.value(QStringLiteral("platform"), QStringLiteral("voucher_base"));
    if (base.isEmpty())
        base = settings.apiBase();
    // requestUrl() appends a path that starts with a slash, so "host//" is cut to "host" here.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QUrl GetPlayAuthRequest::requestUrl() const
{
    // Encoded here, not inserted as it stands: an id holding "&", "=", "#" or "+" would
    // otherwise change the query.
    const QString query = QStringLiteral("VideoId=") + QString::fromLatin1(QUrl::toPercentEncoding(m_videoId))
                          + QStringLiteral("&AuthInfoTimeout=") + QString::number(m_authInfoTimeout);
    QUrl url(voucherBase() + QStringLiteral("/api/Platform/GetVoucher"));
    // The query is already encoded (an id "a&b" is "a%26b" by now), and strict mode takes it as
    // written.
    url.setQuery(query, QUrl::StrictMode);
    return url;
}

void GetPlayAuthRequest::send()
{
    m_errorState = NoError;
    QNetworkAccessManager *manager = ensureNetworkAccessManager();
    QNetworkReply *reply = manager->get(QNetworkRequest(requestUrl()));
    // Connecting after get() loses nothing, as the reply finishes from the event loop.
    connect(reply, &QNetworkReply::finished, this, &GetPlayAuthRequest::onReplyFinished);
}

void GetPlayAuthRequest::onReplyFinished()
{
    auto *reply = qobject_cast<QNetworkReply *>(sender());
    if (!reply)
        return;
    if (reply->error() != QNetworkReply::NoError) {
        m_errorState = NetworkError;
    } else {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(reply->readAll(), &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            m_errorState = NotJson;
        } else {
            const QJsonObject top = document.object();
            const QJsonValue code = top.value(QStringLiteral("Code"));
            // A code that is missing, a string or a fraction such as 1.5 becomes -1.
            m_code = code.isDouble() ? code.toInt(-1) : -1;
            // A missing level reads as an empty object, so the fields below turn empty and the
            // duration 0 without an error state.
            const QJsonObject info = top.value(QStringLiteral("Info")).toObject();
            const QJsonObject body = info.value(QStringLiteral("Body")).toObject();
            m_playAuth = body.value(QStringLiteral("PlayAuth")).toString();
            m_requestId = body.value(QStringLiteral("RequestId")).toString();
            const QJsonObject meta = body.value(QStringLiteral("VideoMeta")).toObject();
            m_status = meta.value(QStringLiteral("Status")).toString();
            m_metaVideoId = meta.value(QStringLiteral("VideoId")).toString();
            m_coverUrl = meta.value(QStringLiteral("CoverURL")).toString();
            m_duration = meta.value(QStringLiteral("Duration")).toDouble(0);
            m_title = meta.value(QStringLiteral("Title")).toString();
        }
    }
    // The reply is still emitting its signal here, so it may only be deleted later.
    reply->deleteLater();
    emit requestFinished();
}
