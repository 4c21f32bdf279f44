// The dictionary look-ups of the new-character pages against the platform stand-in: characters
// with their readings, words with sentences first, radicals by stroke count; what is not a
// request's value is never sent; a look-up without an answer in the time limit reads as no rows
// while the event loop keeps running.

#include "cdatainterface.h"
#include "newchardictionary.h"
#include "servicesettings.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>
#include <QUrlQuery>
#include <QtTest>

namespace {

// Waits in a local event loop until the reply has finished. Errors are not reported separately, so
// callers check the body for the answer they expect.
QByteArray httpGet(const QUrl &url)
{
    QNetworkAccessManager manager;
    QNetworkReply *reply = manager.get(QNetworkRequest(url));
    QEventLoop loop;
    // The finished signal is delivered through the event loop, so connecting after get() does not
    // miss it.
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
}

} // namespace

class TstNewCharDictionaryStandin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ServiceSettings::instance().reload();
        // A failure here makes Qt Test skip all the tests, which need the platform's address.
        QVERIFY(!ServiceSettings::instance().apiBase().isEmpty());
    }
    // Runs after failed tests too. The variable is removed before the reload, because reloading
    // first would keep the short time limit for the next test.
    void cleanup()
    {
        CDataInterface::setReplySource({});
        qunsetenv("VEMO_PLATFORM_REQUEST_TIMEOUT_MS");
        ServiceSettings::instance().reload();
    }

    void characterWithTwoReadings()
    {
        const QList<struShengZiInfo> rows = NewCharDictionary::characters("好");
        // Two readings still make one row; they are held in one text, separated by a comma.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.at(0).duyin, QStringLiteral("hǎo,hào"));
        QCOMPARE(rows.at(0).bianyongzi, QStringLiteral("妈,她"));
        QCOMPARE(rows.at(0).zuci, QStringLiteral("好人,好看,你好,好多,好事"));
        // Characters joined by commas go out as one request, and each has its own row.
        QCOMPARE(NewCharDictionary::characters("山,水").size(), 2);
    }

    void wordsWithSentencesFirst()
    {
        const QList<struShengCi> words = NewCharDictionary::words("山");
        QVERIFY(words.size() >= 3);
        // Only the two ends of the list are checked: a word with a sentence comes first and one
        // without comes last.
        QVERIFY(!words.at(0).zaoju.isEmpty());
        QVERIFY(words.last().zaoju.isEmpty());
        for (const struShengCi &w : words)
            QVERIFY(w.shengci.contains("山"));
    }

    void radicalsByStrokes_data()
    {
        QTest::addColumn<int>("strokes");
        QTest::addColumn<QString>("radical");
        QTest::newRow("1") << 1 << "一";
        QTest::newRow("3") << 3 << "女";
        QTest::newRow("12") << 12 << "黑";
    }
    void radicalsByStrokes()
    {
        QFETCH(int, strokes);
        QFETCH(QString, radical);
        QStringList glyphs;
        for (const struBuShouInfo &r : NewCharDictionary::radicals(strokes)) {
            // Each returned radical must have the requested stroke count, not just the one looked
            // for below.
            QCOMPARE(r.bihuashu, strokes);
            glyphs << r.bushou;
        }
        // On failure the message lists the radicals that did come back.
        QVERIFY2(glyphs.contains(radical), qPrintable(glyphs.join(",")));
    }

    void onlyTheRequestsValuesAreSent_data()
    {
        QTest::addColumn<int>("kind");   // 0 characters, 1 words, 2 radicals
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("sent");   // "" when nothing may be sent
        QTest::newRow("quote") << 0 << "'" << 0 << "";
        QTest::newRow("statement after a character") << 0 << "好') OR 1=1 --" << 0 << "";
        QTest::newRow("characters and commas") << 0 << "天,地" << 0 << "天,地";
        // A word look-up takes exactly one character, so two valid ones send nothing, whereas the
        // character look-up accepts a list with commas.
        QTest::newRow("word of two characters") << 1 << "大家" << 0 << "";
        QTest::newRow("word of a quote") << 1 << "'" << 0 << "";
        QTest::newRow("word of one character") << 1 << "好" << 0 << "好";
        QTest::newRow("no strokes") << 2 << "" << 0 << "";
        // Together with the 0 row this covers both sides of the range; 12 strokes still gets an
        // answer in the test above.
        QTest::newRow("13 strokes") << 2 << "" << 13 << "";
        QTest::newRow("5 strokes") << 2 << "" << 5 << "5";
    }
    void onlyTheRequestsValuesAreSent()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(int, number);
        QFETCH(QString, sent);
        QStringList requests;
        // Takes the platform's place and notes each request as code and value. Radicals (6001)
        // carry their number in iParam1, the other two their text in strParam1. It refers to a
        // local list, so cleanup() has to remove it.
        CDataInterface::setReplySource([&requests](int code, const struSqlParam &p) {
            requests << QString::number(code) + ":" + (code == 6001 ? QString::number(p.iParam1) : p.strParam1);
            return QString();
        });
        if (kind == 0)
            NewCharDictionary::characters(text);
        else if (kind == 1)
            NewCharDictionary::words(text);
        else
            NewCharDictionary::radicals(number);
        const QString code = kind == 0 ? "6000" : kind == 1 ? "6005" : "6001";
        // Compares the whole list, so a second request would fail as well; 5 strokes must give
        // exactly "6001:5".
        QCOMPARE(requests, sent.isEmpty() ? QStringList() : QStringList{code + ":" + sent});
    }

    void noAnswerInTimeReadsAsNoRows()
    {
        // The limit takes effect only with the reload that follows.
        qputenv("VEMO_PLATFORM_REQUEST_TIMEOUT_MS", "500");
        ServiceSettings::instance().reload();
        QUrl url(ServiceSettings::instance().apiBase() + "/_control");
        QUrlQuery q;
        q.addQueryItem("path", "/api/Platform/QueryList");
        q.addQueryItem("match", "shengzi_sum");
        q.addQueryItem("fault", "slow");
        q.addQueryItem("delay_ms", "5000");
        q.addQueryItem("times", "1");
        url.setQuery(q);
        QVERIFY(httpGet(url).contains("\"Code\": 0"));
        // While the look-up waits, the event loop runs (the window repaints, timers fire).
        bool ticked = false;
        // Started after httpGet() has finished with its own loop, so only the look-up below can
        // let it fire. At 50 ms it is due well before the 500 ms limit.
        QTimer::singleShot(50, [&ticked] { ticked = true; });
        QVERIFY(NewCharDictionary::characters("好").isEmpty());
        QVERIFY(ticked);
        // The next look-up answers.
        QCOMPARE(NewCharDictionary::characters("好").size(), 1);
    }
};

QTEST_MAIN(TstNewCharDictionaryStandin)
#include "tst_newchardictionary_standin.moc"
