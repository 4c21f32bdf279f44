#pragma once

#include <QString>
#include <QUrl>

// The platform's play voucher: "<issuer>.<base64url of a JSON object>" whose members say which
// video it is for ("vid"), where that video is ("url", http or https) and until when it may be
// opened ("exp", seconds since 1970 UTC).
struct PlayVoucher
{
    enum Result { Ok, Unreadable, OtherVideo, Expired };

    QString vid;
    QUrl url;
    qint64 expires = 0;

    static bool parse(const QByteArray &text, PlayVoucher *voucher);
    // Whether it opens the video vid at the time now (seconds since 1970 UTC).
    static Result check(const QByteArray &text, const QString &vid, qint64 now, PlayVoucher *voucher);
};
