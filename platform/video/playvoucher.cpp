/*
 * Reads a play voucher and decides whether it opens a given video at a given time. Parsing comes
 * first, then the video id, then the expiry, so an expired voucher of another video counts as
 * OtherVideo.
 */
#include "playvoucher.h"

#include <QJsonDocument>
#include <QJsonObject>

bool PlayVoucher::parse(const QByteArray &text, PlayVoucher *voucher)
{
    const int dot = text.indexOf('.');
    // Both sides of the first dot need at least one character: ".abc" and "abc." are refused, as
    // is text above 64 KiB.
    if (dot <= 0 || dot == text.size() - 1 || text.size() > 64 * 1024)
        return false;
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        text.mid(dot + 1), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*decoded, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    const QJsonObject object = document.object();
    const QString vid = object.value(QStringLiteral("vid")).toString();
    const QUrl url(object.value(QStringLiteral("url")).toString(), QUrl::StrictMode);
    // Must be a JSON number; the same digits in quotes are refused.
    const QJsonValue exp = object.value(QStringLiteral("exp"));
    // Only network addresses: a voucher never makes the player open a local file.
    const bool web = url.isValid() && !url.host().isEmpty()
                     && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
    if (vid.isEmpty() || !web || !exp.isDouble())
        return false;
    // Written only once everything has passed, so a failed parse leaves the caller's voucher
    // untouched.
    voucher->vid = vid;
    voucher->url = url;
    voucher->expires = qint64(exp.toDouble());
    return true;
}

PlayVoucher::Result PlayVoucher::check(const QByteArray &text, const QString &vid, qint64 now, PlayVoucher *voucher)
{
    PlayVoucher parsed;
    if (!parse(text, &parsed))
        return Unreadable;
    if (parsed.vid != vid)
        return OtherVideo;
    // The last second still counts: with an expiry of 1000, a check at 1000 passes and one at 1001
    // fails.
    if (parsed.expires < now)
        return Expired;
    if (voucher)
        *voucher = parsed;
    return Ok;
}
