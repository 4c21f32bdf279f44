// The request table: every request code has its row with the parser of its reply, nothing
// else has one, and each row fills every placeholder it carries. The statement texts
// themselves are checked in tst_cdatainterface_statements.

#include <QtTest>
#include <QRegularExpression>

#include <iterator>

#include "requesttable.h"

Q_DECLARE_METATYPE(struSqlParam)

namespace {

struct Expected
{
    int code;
    const char *parser;   // null for a write
};

// Every code of requestcode.h with the parser that reads its reply.
const Expected kCodes[] = {
    {KEY_SQL_QUERYSHENGZI, "QueryShengZiList"},
    {KEY_SQL_QUERYBUSHOU, "QueryBuShouList"},
    {KEY_SQL_QUERYMUBAN, "QueryMuBanList"},
    {KEY_SQL_QUERYMUBANBYPIC, "QueryMuBanByPicList"},
    {KEY_SQL_QUERYYINBIAO, "QueryYinBiaoList"},
    {KEY_SQL_QUERYSHENGCI, "QueryShengCiList"},
    {KEY_SQL_QUERYKEWENTXT, "QueryKeWenTxtList"},
    {KEY_SQL_QUERYKEWENZILIAO, "QueryKeWenZiLiaoList"},
    {KEY_SQL_QUERYIMPORTDATA, "QueryImportDataList"},
    {KEY_SQL_QUERYMEDIATYPE, "QueryMediaTypeList"},
    {KEY_SQL_QUERYMEDIADISTINCT, "QueryIdList"},
    {KEY_SQL_QUERYMEDIARESOURCE, "QueryMediaResourceList"},
    {KEY_SQL_QUERYUPLOADRESOURCE, "QueryUploadResourceList"},
    {KEY_SQL_QUERYPINYINZIMU, "QueryPinYinZiMuList"},
    {KEY_SQL_QUERYFABUCOURSE, "QueryFaBuCourseList"},
    {KEY_SQL_QUERYNIANJI, "QueryIdNameList"},
    {KEY_SQL_QUERYKEMU, "QueryIdNameList"},
    {KEY_SQL_QUERYXUEQI, "QueryIdNameList"},
    {KEY_SQL_QUERYCHUBANSHE, "QueryIdNameList"},
    {KEY_SQL_QUERYKEWEN, "QueryIdNameList"},
    {KEY_SQL_QUERYPROJECTCOURSE, "QueryCourseList"},
    {KEY_SQL_INSERTPROJECTCOURSE, nullptr},
    {KEY_SQL_UPDATEPROJECTCOURSE, nullptr},
    {KEY_SQL_UPDATEPROJECTPATH, nullptr},
    {KEY_SQL_QUERYUSERLIMIT, "QueryUserLimit"},
    {KEY_SQL_INSERTPROJECTUSER, nullptr},
    {KEY_SQL_QUERYPROJECTUSER, "QueryProjectUserList"},
    {KEY_SQL_QUERYUSER, "QueryUserList"},
    {KEY_SQL_UPDATEPROJECTLEADER, nullptr},
    {KEY_SQL_DELETEPROJECTUSER, nullptr},
    {KEY_SQL_INSERTPROJECTDANYUAN, nullptr},
    {KEY_SQL_UPDATEPROJECTDANYUAN, nullptr},
    {KEY_SQL_INSERTPROJECTPAGE, nullptr},
    {KEY_SQL_UPDATEPROJECTPAGE, nullptr},
    {KEY_SQL_QUERYPROJECTPAGE, "QueryPageList"},
    {KEY_SQL_INSERTTASKUSER, nullptr},
    {KEY_SQL_UPDATETASKUSER, nullptr},
    {KEY_SQL_QUERYTASKUSER, "QueryTaskUserList"},
    {KEY_SQL_QUERYTASKSTAGE, "QueryTaskStageList"},
    {KEY_SQL_INSERTTASKSTAGE, nullptr},
    {KEY_SQL_INSERTTASKDETAIL, nullptr},
    {KEY_SQL_QUERYTASKDETAIL, "QueryTaskDetailList"},
    {KEY_SQL_DELETETASKDETAIL, nullptr},
    {KEY_SQL_INSERTPROJECTPATH, nullptr},
    {KEY_SQL_QUERYPROJECTPATH, "QueryProjectPathList"},
    {KEY_SQL_UPDATECOURSETIME, nullptr},
    {KEY_SQL_QUERYMUBANCOURSE, "QueryCourseList"},
    {KEY_SQL_UPDATECOURSESTATUS, nullptr},
    {KEY_SQL_QUERYUPLOADCOUNT, "QueryUploadCount"},
};

// The distinct placeholder numbers of a statement text (%1..%99; "%Y" and "%%" are none).
QSet<int> placeholders(const QString &text)
{
    QSet<int> out;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("%([0-9]{1,2})")).globalMatch(text);
    while (it.hasNext()) {
        const int number = it.next().captured(1).toInt();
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
    void readsNameAParserWritesNone();
    void everyPlaceholderHasAValue_data();
    void everyPlaceholderHasAValue();
};

void TestRequestTable::everyCodeHasItsRow_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<struSqlParam>("param");
    QTest::addColumn<QString>("parser");
    for (const Expected &e : kCodes) {
        struSqlParam p;
        if (e.code == KEY_SQL_QUERYMEDIADISTINCT)
            p.strParam1 = QStringLiteral("kw_name");   // its rows are chosen by the column name
        QTest::newRow(QByteArray::number(e.code).constData()) << e.code << p << QString::fromLatin1(e.parser);
    }
}

void TestRequestTable::everyCodeHasItsRow()
{
    QFETCH(int, code);
    QFETCH(struSqlParam, param);
    QFETCH(QString, parser);

    const RequestTable::Row *row = RequestTable::find(code, param);
    QVERIFY(row);
    QCOMPARE(row->code, code);
    QCOMPARE(QString::fromLatin1(row->parser), parser);
    QVERIFY(!RequestTable::statement(code, param).sql.isEmpty());
}

void TestRequestTable::noOtherCodeHasARow()
{
    QSet<int> expected;
    for (const Expected &e : kCodes)
        expected.insert(e.code);
    const QList<int> codes = RequestTable::codes();
    QCOMPARE(codes.size(), int(std::size(kCodes)));
    QCOMPARE(QSet<int>(codes.begin(), codes.end()), expected);
}

void TestRequestTable::readsNameAParserWritesNone()
{
    for (const RequestTable::Row &row : RequestTable::rows()) {
        const bool read = row.kind == RequestTable::Kind::Select;
        QVERIFY2(read == (row.parser != nullptr), QByteArray::number(row.code).constData());
    }
}

void TestRequestTable::everyPlaceholderHasAValue_data()
{
    QTest::addColumn<int>("index");
    const QVector<RequestTable::Row> &rows = RequestTable::rows();
    for (int i = 0; i < rows.size(); ++i)
        QTest::addRow("%d row %d", rows.at(i).code, i) << i;
}

void TestRequestTable::everyPlaceholderHasAValue()
{
    QFETCH(int, index);
    const RequestTable::Row &row = RequestTable::rows().at(index);

    // Filled in number order, so the statement needs one value per distinct placeholder.
    QCOMPARE(placeholders(row.pattern).size(), row.values.size());
    for (const RequestTable::Slot &slot : row.values)
        QVERIFY(slot.field != RequestTable::None);

    // A fragment carries one placeholder exactly when it has a value to put there.
    for (const RequestTable::Fragment &fragment : row.fragments) {
        const int expected = fragment.slot.field == RequestTable::None ? 0 : 1;
        QVERIFY2(placeholders(QString::fromLatin1(fragment.text)).size() == expected, fragment.text);
        if (fragment.when != RequestTable::When::Always)
            QVERIFY2(fragment.test != RequestTable::None, fragment.text);
    }
}

QTEST_GUILESS_MAIN(TestRequestTable)
#include "tst_requesttable.moc"
