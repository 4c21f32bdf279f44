// The request table: every request code has its row, nothing else has one, and each row fills
// every placeholder it carries. The statement texts themselves are checked in
// tst_cdatainterface_statements.

#include <QtTest>
#include <QRegularExpression>

#include <iterator>

#include "requesttable.h"

// The data-driven tests carry a struSqlParam in a test column, and addColumn and QFETCH find the
// type through Qt's metatype system. The macro has to stand at global scope, ahead of the first
// use of the type in a column.
Q_DECLARE_METATYPE(struSqlParam)

namespace {

// Every code of requestcode.h.
const int kCodes[] = {
    KEY_SQL_QUERYSHENGZI,
    KEY_SQL_QUERYBUSHOU,
    KEY_SQL_QUERYMUBAN,
    KEY_SQL_QUERYMUBANBYPIC,
    KEY_SQL_QUERYYINBIAO,
    KEY_SQL_QUERYSHENGCI,
    KEY_SQL_QUERYKEWENTXT,
    KEY_SQL_QUERYKEWENZILIAO,
    KEY_SQL_QUERYIMPORTDATA,
    KEY_SQL_QUERYMEDIATYPE,
    KEY_SQL_QUERYMEDIADISTINCT,
    KEY_SQL_QUERYMEDIARESOURCE,
    KEY_SQL_QUERYUPLOADRESOURCE,
    KEY_SQL_QUERYPINYINZIMU,
    KEY_SQL_QUERYFABUCOURSE,
    KEY_SQL_QUERYNIANJI,
    KEY_SQL_QUERYKEMU,
    KEY_SQL_QUERYXUEQI,
    KEY_SQL_QUERYCHUBANSHE,
    KEY_SQL_QUERYKEWEN,
    KEY_SQL_QUERYPROJECTCOURSE,
    KEY_SQL_INSERTPROJECTCOURSE,
    KEY_SQL_UPDATEPROJECTCOURSE,
    KEY_SQL_UPDATEPROJECTPATH,
    KEY_SQL_QUERYUSERLIMIT,
    KEY_SQL_INSERTPROJECTUSER,
    KEY_SQL_QUERYPROJECTUSER,
    KEY_SQL_QUERYUSER,
    KEY_SQL_UPDATEPROJECTLEADER,
    KEY_SQL_DELETEPROJECTUSER,
    KEY_SQL_INSERTPROJECTDANYUAN,
    KEY_SQL_UPDATEPROJECTDANYUAN,
    KEY_SQL_INSERTPROJECTPAGE,
    KEY_SQL_UPDATEPROJECTPAGE,
    KEY_SQL_QUERYPROJECTPAGE,
    KEY_SQL_INSERTTASKUSER,
    KEY_SQL_UPDATETASKUSER,
    KEY_SQL_QUERYTASKUSER,
    KEY_SQL_QUERYTASKSTAGE,
    KEY_SQL_INSERTTASKSTAGE,
    KEY_SQL_INSERTTASKDETAIL,
    KEY_SQL_QUERYTASKDETAIL,
    KEY_SQL_DELETETASKDETAIL,
    KEY_SQL_INSERTPROJECTPATH,
    KEY_SQL_QUERYPROJECTPATH,
    KEY_SQL_UPDATECOURSETIME,
    KEY_SQL_QUERYMUBANCOURSE,
    KEY_SQL_UPDATECOURSESTATUS,
    KEY_SQL_QUERYUPLOADCOUNT,
    KEY_SQL_QUERYCOURSEROW,
};

// The distinct placeholder numbers of a statement text (%1..%99; "%Y" and "%%" are none).
QSet<int> placeholders(const QString &text)
{
    // A set, because a number used twice takes one value: "a=%1 or b=%1 and c=%2" gives {1, 2}, so
    // its size is 2, not 3.
    QSet<int> out;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("%([0-9]{1,2})")).globalMatch(text);
    while (it.hasNext()) {
        const int number = it.next().captured(1).toInt();
        // "%0" matches the pattern too but lies outside the range that arg() fills, so it is not
        // counted.
        if (number > 0)
            out.insert(number);
    }
    return out;
}

} // namespace

class TestRequestTable : public QObject
{
    Q_OBJECT

private slots:
    void everyCodeHasItsRow_data();
    void everyCodeHasItsRow();
    void noOtherCodeHasARow();
    void everyPlaceholderHasAValue_data();
    void everyPlaceholderHasAValue();
};

void TestRequestTable::everyCodeHasItsRow_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<struSqlParam>("param");
    // The other codes are looked up with a default-constructed param, so each must find a row
    // without any field being set.
    for (const int code : kCodes) {
        struSqlParam p;
        if (code == KEY_SQL_QUERYMEDIADISTINCT)
            p.strParam1 = QStringLiteral("kw_name");   // its rows are chosen by the column name
        QTest::newRow(QByteArray::number(code).constData()) << code << p;
    }
}

void TestRequestTable::everyCodeHasItsRow()
{
    QFETCH(int, code);
    QFETCH(struSqlParam, param);

    const RequestTable::Row *row = RequestTable::find(code, param);
    // A failed QVERIFY leaves the function, so the null row is not dereferenced on the next line.
    QVERIFY(row);
    // find() chooses by the param as well as the code, so the row it gives is checked to belong to
    // the code asked for.
    QCOMPARE(row->code, code);
    QVERIFY(!RequestTable::statement(code, param).sql.isEmpty());
}

void TestRequestTable::noOtherCodeHasARow()
{
    const QSet<int> expected(std::begin(kCodes), std::end(kCodes));
    const QList<int> codes = RequestTable::codes();
    // The sizes are compared before the sets because a set hides repeats: a code listed twice by
    // codes() would still give an equal set, but one entry too many here.
    QCOMPARE(codes.size(), int(std::size(kCodes)));
    QCOMPARE(QSet<int>(codes.begin(), codes.end()), expected);
}

void TestRequestTable::everyPlaceholderHasAValue_data()
{
    QTest::addColumn<int>("index");
    const QVector<RequestTable::Row> &rows = RequestTable::rows();
    // Goes by index rather than by code, since several rows may share one code. The index also
    // keeps the test row names distinct.
    for (int i = 0; i < rows.size(); ++i)
        QTest::addRow("%d row %d", rows.at(i).code, i) << i;
}

void TestRequestTable::everyPlaceholderHasAValue()
{
    QFETCH(int, index);
    const RequestTable::Row &row = RequestTable::rows().at(index);

    // Filled in number order, so the statement needs one value per distinct placeholder.
    QCOMPARE(placeholders(row.pattern).size(), row.values.size());
    // The count above would also accept a slot that names no field, which would leave its
    // placeholder without a source.
    for (const RequestTable::Slot &slot : row.values)
        QVERIFY(slot.field != RequestTable::None);

    // A fragment carries one placeholder exactly when it has a value to put there.
    for (const RequestTable::Fragment &fragment : row.fragments) {
        const int expected = fragment.slot.field == RequestTable::None ? 0 : 1;
        QVERIFY2(placeholders(QString::fromLatin1(fragment.text)).size() == expected, fragment.text);
        // A fragment added only under a condition must name the field which that condition looks
        // at.
        if (fragment.when != RequestTable::When::Always)
            QVERIFY2(fragment.test != RequestTable::None, fragment.text);
    }
}

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestRequestTable)
#include "tst_requesttable.moc"
