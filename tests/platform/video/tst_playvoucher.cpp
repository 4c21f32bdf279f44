// Reading the platform's play voucher: which video, where, until when; anything else is
// refused.
#include "playvoucher.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

// Joins issuer and encoded token with a dot. The default issuer and the dot take eight characters,
// which the "no issuer" row relies on.
QByteArray voucher(const QJsonObject &token, const QByteArray &issuer = "standin")
{
    return issuer + '.' + QJsonDocument(token).toJson(QJsonDocument::Compact).toBase64(QByteArray::Base64UrlEncoding);
}

// exp goes in as a double since JSON numbers are doubles; seconds since the epoch fit without
// loss.
QJsonObject token(const QString &vid, const QString &url, qint64 exp)
{
    return {{"vid", vid}, {"url", url}, {"exp", double(exp)}};
}

} // namespace

class TestPlayVoucher : public QObject
{
    Q_OBJECT
private slots:
    void check_data();
    void check();
};

void TestPlayVoucher::check_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("result");
    // Must equal the time passed in check(), or the rows around the expiry would test another
    // moment. A fixed time keeps them exact.
    const qint64 now = 1700000000;
    const QString url = QStringLiteral("http://127.0.0.1:8080/files/video/v0001.mp4");
    QTest::newRow("good") << voucher(token("v0001", url, now + 60)) << int(PlayVoucher::Ok);
    // The token in the row above is 84 bytes of JSON, a multiple of three, and encodes without
    // padding. Four more characters make 88, so this one ends in two equals signs.
    QTest::newRow("good, padded") << voucher(token("v0001", url + "?a=1", now + 60)) << int(PlayVoucher::Ok);
    // exp equal to now is still good; one second less, as in the "expired" row, is not.
    QTest::newRow("https") << voucher(token("v0001", "https://cdn.example/v.mp4", now)) << int(PlayVoucher::Ok);
    QTest::newRow("another video") << voucher(token("v0002", url, now + 60)) << int(PlayVoucher::OtherVideo);
    QTest::newRow("expired") << voucher(token("v0001", url, now - 1)) << int(PlayVoucher::Expired);
    QTest::newRow("empty") << QByteArray() << int(PlayVoucher::Unreadable);
    // mid(8) cuts off "standin." and leaves the bare token, in which no dot remains.
    QTest::newRow("no issuer") << voucher(token("v0001", url, now + 60)).mid(8) << int(PlayVoucher::Unreadable);
    QTest::newRow("not base64") << QByteArray("standin.$$$") << int(PlayVoucher::Unreadable);
    // The base64 decodes properly here, so the refusal has to come from the JSON step.
    QTest::newRow("not json") << QByteArray("standin.") + QByteArray("hello").toBase64() << int(PlayVoucher::Unreadable);
    QTest::newRow("local file") << voucher(token("v0001", "file:///etc/passwd", now + 60)) << int(PlayVoucher::Unreadable);
    QTest::newRow("no host") << voucher(token("v0001", "http:///v.mp4", now + 60)) << int(PlayVoucher::Unreadable);
    // The time is far in the future but written as a string, so its type alone makes the voucher
    // unreadable.
    QTest::newRow("exp as text") << voucher({{"vid", "v0001"}, {"url", url}, {"exp", "999999999999"}})
                                 << int(PlayVoucher::Unreadable);
}

void TestPlayVoucher::check()
{
    QFETCH(QByteArray, text);
    QFETCH(int, result);
    PlayVoucher parsed;
    QCOMPARE(int(PlayVoucher::check(text, QStringLiteral("v0001"), 1700000000, &parsed)), result);
    // The parsed fields are looked at only for an accepted voucher; the refused rows check the
    // result alone.
    if (result == PlayVoucher::Ok) {
        QVERIFY(parsed.url.isValid());
        QCOMPARE(parsed.vid, QStringLiteral("v0001"));
    }
}

QTEST_GUILESS_MAIN(TestPlayVoucher)
#include "tst_playvoucher.moc"
