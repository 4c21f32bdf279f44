#pragma once

#include "basicrequest.h"

#include <QString>
#include <QUrl>

class QNetworkReply;

// Asks the platform's voucher endpoint for the play voucher and the metadata of one cloud
// video. The caller sets the video id, connects requestFinished(), sends, and reads the
// fields in its handler.
class GetPlayAuthRequest : public BasicRequest
{
    Q_OBJECT
public:
    explicit GetPlayAuthRequest(QObject *parent = nullptr);

    void setAuthInfoTimeout(int timeout) { m_authInfoTimeout = timeout; }
    int authInfoTimeout() const { return m_authInfoTimeout; }
    void setVideoId(const QString &id) { m_videoId = id; }
    QString videoId() const { return m_videoId; }

    QString playAuth() const { return m_playAuth; }
    QString status() const { return m_status; }
    QString metaVideoId() const { return m_metaVideoId; }
    QString coverUrl() const { return m_coverUrl; }
    double duration() const { return m_duration; }
    QString title() const { return m_title; }
    QString requestId() const { return m_requestId; }
    int code() const { return m_code; }

    // The voucher endpoint's address for these parameters; the id stays one query value
    // whatever it holds. The host is the platform's ("voucher_base" in the settings, else
    // its web API).
    QUrl requestUrl() const;
    static QString voucherBase();

    void send();

private slots:
    void onReplyFinished();

private:
    int m_authInfoTimeout = 3000;
    QString m_videoId;
    QString m_playAuth;
    QString m_status;
    QString m_metaVideoId;
    QString m_coverUrl;
    double m_duration = 0;
    QString m_title;
    QString m_requestId;
    int m_code = -1;
};
