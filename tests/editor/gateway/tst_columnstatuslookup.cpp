// The column statuses of a course asked for together (replies faked per request): the ids go
// in lists of at most kIdsPerRequest, each id once, each column takes the first row the
// platform gives for it, and a column whose list found no answer has a status nobody read.

#include <QtTest>

#include "cdatainterface.h"
#include "columnstatuslookup.h"

namespace {

QString rowsReply(const QList<QPair<int, int>> &rows)
{
    QString out = QStringLiteral("{\"Code\":0,\"Info\":[");
    for (const auto &row : rows)
        out += QStringLiteral("{\"course_id\":1,\"module_id\":%1,\"name\":\"x\",\"status\":%2,\"stage_id\":0},")
                   .arg(row.first)
                   .arg(row.second);
    if (!rows.isEmpty())
        out.chop(1);
    return out + QStringLiteral("]}");
}

} // namespace

class TestColumnStatusLookup : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { CDataInterface::setReplySource({}); }

    void idsGoInListsOfTheLimit_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("requests");
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one") << 1 << 1;
        QTest::newRow("a full list") << ColumnStatusLookup::kIdsPerRequest << 1;
        QTest::newRow("one more") << ColumnStatusLookup::kIdsPerRequest + 1 << 2;
        QTest::newRow("a big course") << 1000 << 1000 / ColumnStatusLookup::kIdsPerRequest;
    }
    void idsGoInListsOfTheLimit()
    {
        QFETCH(int, columns);
        QFETCH(int, requests);
        QStringList lists;
        CDataInterface::setReplySource([&lists](int code, const struSqlParam &param) {
            if (code == KEY_SQL_QUERYPROJECTPAGE)
                lists << param.strParam1;
            return QString();
        });
        QList<int> ids;
        for (int i = 0; i < columns; ++i)
            ids << 7000 + i;
        const QHash<int, int> statuses = ColumnStatusLookup::fromPlatform(ids);
        // No list found an answer: no column reads as free.
        QCOMPARE(statuses.size(), columns);
        for (const int status : statuses)
            QCOMPARE(status, ColumnStatusLookup::kUnknown);
        QCOMPARE(lists.size(), requests);
        QStringList asked;
        for (const QString &list : qAsConst(lists)) {
            const QStringList part = list.split(QLatin1Char(','));
            QVERIFY(part.size() <= ColumnStatusLookup::kIdsPerRequest);
            asked += part;
        }
        QStringList expected;
        for (const int id : qAsConst(ids))
            expected << QString::number(id);
        QCOMPARE(asked, expected);
    }

    // The first list's answer is lost (no answer, or a statement the platform could not run):
    // its columns are unread, not free. The second list gives two rows for 249, the first wins.
    void eachColumnTakesItsFirstRow_data()
    {
        QTest::addColumn<QString>("firstReply");
        QTest::newRow("no answer") << QString();
        QTest::newRow("statement failed") << QStringLiteral("{\"Code\":1,\"Message\":\"busy\",\"Info\":[]}");
    }
    void eachColumnTakesItsFirstRow()
    {
        QFETCH(QString, firstReply);
        QList<int> ids;
        for (int i = 0; i < 150; ++i)
            ids << 100 + i;
        ids << 100 << 249;   // a column named twice is asked once
        int requests = 0;
        CDataInterface::setReplySource([&](int, const struSqlParam &param) {
            ++requests;
            if (param.strParam1.startsWith(QLatin1String("100,")))
                return firstReply;
            return rowsReply({{249, 2}, {200, 1}, {249, 5}, {999, 3}});
        });
        const QHash<int, int> statuses = ColumnStatusLookup::fromPlatform(ids);
        QCOMPARE(requests, 2);
        QCOMPARE(statuses.value(249), 2);
        QCOMPARE(statuses.value(200), 1);
        QVERIFY(!statuses.contains(999));   // not asked for
        QVERIFY(!statuses.contains(201));   // answered without a row: free
        for (int id = 100; id < 100 + ColumnStatusLookup::kIdsPerRequest; ++id)
            QCOMPARE(statuses.value(id), ColumnStatusLookup::kUnknown);
        QCOMPARE(statuses.size(), ColumnStatusLookup::kIdsPerRequest + 2);
    }
};

QTEST_MAIN(TestColumnStatusLookup)
#include "tst_columnstatuslookup.moc"
