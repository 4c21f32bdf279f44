// The gateway end to end against the local platform stand-in (real web API over MariaDB):
// reads, writes read back, bad input, and faults switched on for this test's requests only.

#include <QtTest>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

#include <algorithm>

#include "../standinweb.h"
#include "cdatainterface.h"
#include "servicesettings.h"

using StandinWeb::httpGet;

namespace {

// Entries of the stand-in's request log whose statement (or, for a request that a fault
// answered, whose raw query) holds the text.
QList<QJsonObject> loggedStatements(const QString &containing)
{
    QList<QJsonObject> found;
    const QJsonArray log = StandinWeb::requestLog();
    for (const QJsonValue &v : log) {
        const QJsonObject e = v.toObject();
        // An entry that has a statement is judged by it alone; its raw query is tried only when
        // there is no "sql" key. The markers made by unique() from plain prefixes hold letters,
        // digits and hyphens, which URL encoding leaves unchanged, so they are found in a raw
        // query too.
        if (e.value("sql").toString().contains(containing)
            || (!e.contains("sql") && e.value("query").toString().contains(containing)))
            found.append(e);
    }
    return found;
}

// Switches a fault on for the next request to the read endpoint whose text holds the marker.
void switchFault(const QString &fault, const QString &marker, int delayMs = 0)
{
    QUrl url(ServiceSettings::instance().apiBase() + "/_control");
    QUrlQuery q;
    q.addQueryItem("path", "/api/Platform/QueryList");
    q.addQueryItem("match", marker);
    q.addQueryItem("fault", fault);
    // One use only: the first matching request takes the fault and a repeat of the same text is
    // served normally, which faultsGiveEmptyTextAndNoRows relies on for its second request.
    q.addQueryItem("times", "1");
    if (delayMs > 0)
        q.addQueryItem("delay_ms", QString::number(delayMs));
    url.setQuery(q);
    QVERIFY(httpGet(url).contains("\"Code\": 0"));
}

// Makes a text no other run is likely to share, from the prefix, the process id and the clock, for
// example "fault-4711-1700000000000". Two calls with the same prefix within one millisecond give
// the same text, so tests that need two markers use two prefixes.
QString unique(const char *prefix)
{
    return QStringLiteral("%1-%2-%3").arg(prefix).arg(QCoreApplication::applicationPid()).arg(
        QDateTime::currentMSecsSinceEpoch());
}

} // namespace

// QtTest runs the slots in the order they are declared, and runs a test once for each row of its
// _data slot. Most rows that the tests insert stay on the server, so the checks rely on names and
// numbers of the run's own, or on lower bounds such as "at least three", and not on exact totals
// of shared tables.
class TestCDataInterfaceStandin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void coursesOfDemoTeacherNewestFirst();
    void dictionaryLookUp();
    void catalogues();
    void insertedRowsReadBack();
    void searchWordIsOneEscapedLiteral_data();
    void searchWordIsOneEscapedLiteral();
    void likePatternsMatchOnlyLiterally_data();
    void likePatternsMatchOnlyLiterally();
    void faultsGiveEmptyTextAndNoRows_data();
    void faultsGiveEmptyTextAndNoRows();
    void stalledServerEndsWithinTimeLimit();
    void courseRowTextsAsStored_data();
    void courseRowTextsAsStored();
    void requestsPastTheServersBoundAreNotSent();
};

void TestCDataInterfaceStandin::initTestCase()
{
    ServiceSettings::instance().reload();
    // Every address the tests use is built from apiBase(). A failure in initTestCase makes QtTest
    // skip all the tests, so a missing setting is reported once, with the settings file's path,
    // and not as a row of network errors.
    QVERIFY2(!ServiceSettings::instance().apiBase().isEmpty(),
             qPrintable("no platform address in " + ServiceSettings::instance().filePath()));
}

void TestCDataInterfaceStandin::init()
{
    // Undoes the 800 ms limit of stalledServerEndsWithinTimeLimit. It is done before each test and
    // data row because a failed check leaves its test at once, and clean-up at the end of that
    // test would be skipped. The variable has to go before the reload, or the settings would pick
    // it up again.
    qunsetenv("VEMO_PLATFORM_REQUEST_TIMEOUT_MS");
    ServiceSettings::instance().reload();
}

void TestCDataInterfaceStandin::coursesOfDemoTeacherNewestFirst()
{
    struSqlParam p;
    p.iParam1 = 1;
    p.iParam2 = 1001;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYPROJECTCOURSE, p);
    QVERIFY(!reply.isEmpty());
    QList<struProjectCourse> courses;
    CDataInterface::QueryCourseList(reply, courses);

    QList<int> ids;
    for (const struProjectCourse &c : courses) {
        ids.append(c.project_id);
        QCOMPARE(c.leader_user_id, 1001);
        QCOMPARE(c.course_status, 0);
    }
    // Only the first three are compared, so further courses of this teacher do no harm as long as
    // they sort later. mid() on a shorter list returns what there is, so too few courses fail here
    // and at(2) below is not reached.
    QCOMPARE(ids.mid(0, 3), (QList<int>{5002, 5003, 5001}));
    // The times are texts of fixed width, such as "2024-03-05 10:20:30", so comparing them as
    // strings gives their order in time. Equal times are accepted.
    for (int i = 1; i < courses.size(); ++i)
        QVERIFY(courses.at(i - 1).update_time >= courses.at(i).update_time);

    // Index 2 is course 5001, as the comparison of the ids has just established.
    const struProjectCourse &c = courses.at(2);
    QCOMPARE(c.ID, 1);
    QCOMPARE(c.name, QStringLiteral("一年级语文上册第一单元"));
    QCOMPARE(c.leader_userName, QStringLiteral("王芳"));
    QCOMPARE(c.summary, QStringLiteral("识字课件：天地人、金木水火土。"));
    QCOMPARE(c.shangJiaStatus, 1);
    QCOMPARE(c.pic, QString("cover5001.png"));
    QCOMPARE(c.create_time, QString("2024-03-01 09:00:00"));
    QCOMPARE(c.update_time, QString("2024-03-05 10:20:30"));
    QCOMPARE(c.created_user_id, 1001);
    QCOMPARE(c.project_path, QString("/home/teacher/courses/"));
    QCOMPARE(c.nianji_id, 1);
    QCOMPARE(c.xueqi_id, 1);
    QCOMPARE(c.kemu_id, 1);
    QCOMPARE(c.chubanshe_id, 1);
    QCOMPARE(c.nianji_name, QStringLiteral("一年级"));
    QCOMPARE(c.xueqi_name, QStringLiteral("上册"));
    QCOMPARE(c.kemu_name, QStringLiteral("语文"));
    QCOMPARE(c.chubanshe_name, QStringLiteral("人民教育出版社"));
    QCOMPARE(c.ziyuan_leixing, 1);
    QCOMPARE(c.complete_time, QString("2024-03-05 10:20:30"));

    // A Chinese search word reaches the server as typed.
    p.strParam1 = QStringLiteral("小蝌蚪");
    // Emptied so that the count below is that of this search alone. The parameters still name
    // teacher 1001, so the word narrows her own list.
    courses.clear();
    CDataInterface::QueryCourseList(CDataInterface::executePlatformSql(KEY_SQL_QUERYPROJECTCOURSE, p), courses);
    QCOMPARE(courses.size(), 1);
    QCOMPARE(courses.at(0).project_id, 5002);
}

void TestCDataInterfaceStandin::dictionaryLookUp()
{
    struSqlParam p;
    p.strParam1 = QStringLiteral("天,人,");
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYSHENGZI, p);
    QVERIFY(!reply.isEmpty());
    QList<struShengZiInfo> list;
    CDataInterface::QueryShengZiList(reply, list);
    QCOMPARE(list.size(), 2);
    // The order of the two rows is left open. If neither is the wanted character, the second row
    // is taken and the next comparison fails.
    const struShengZiInfo &tian = list.at(0).shengzi == QStringLiteral("天") ? list.at(0) : list.at(1);
    QCOMPARE(tian.shengzi, QStringLiteral("天"));
    QVERIFY(tian.id > 0);
    // The tone mark here, and the full-width punctuation and curly quotes below, have to come
    // through the request and the JSON reply unchanged.
    QCOMPARE(tian.duyin, QStringLiteral("tiān"));
    QCOMPARE(tian.jieshi, QStringLiteral("天空；一昼夜。"));
    QCOMPARE(tian.fanyizi, QStringLiteral("地"));
    QCOMPARE(tian.bianyongzi, QStringLiteral("夭"));
    QCOMPARE(tian.tongyinzi, QStringLiteral("添"));
    QCOMPARE(tian.bihua, QStringLiteral("横、横、撇、捺"));
    QCOMPARE(tian.bushou, QStringLiteral("大"));
    QCOMPARE(tian.jiegou, QStringLiteral("独体字"));
    QCOMPARE(tian.jifa, QStringLiteral("“一”和“大”合成天。"));
    QCOMPARE(tian.shuxietishi, QStringLiteral("两横上短下长。"));
    QCOMPARE(tian.zuci, QStringLiteral("天空,天地,今天"));
    QCOMPARE(tian.zaoju, QStringLiteral("今天天气很好。"));
}

void TestCDataInterfaceStandin::catalogues()
{
    QList<struIdName> grades;
    CDataInterface::QueryIdNameList(CDataInterface::executePlatformSql(KEY_SQL_QUERYNIANJI, struSqlParam()), grades);
    QVERIFY(grades.size() >= 6);
    QCOMPARE(grades.at(0).id, 1);
    QCOMPARE(grades.at(0).name, QStringLiteral("一年级"));

    struSqlParam p;
    p.iParam1 = 2;
    QList<struIdName> lessons;
    CDataInterface::QueryIdNameList(CDataInterface::executePlatformSql(KEY_SQL_QUERYKEWEN, p), lessons);
    // Without this check an empty list would pass, since the loop below would have nothing to
    // test.
    QVERIFY(!lessons.isEmpty());
    for (const struIdName &l : lessons) {
        QVERIFY(l.id > 0);
        QVERIFY(!l.name.isEmpty());
        QVERIFY(l.name != QStringLiteral("二年级"));   // the lesson, not its grade
    }
}

void TestCDataInterfaceStandin::insertedRowsReadBack()
{
    // A stage name that would end the literal or be taken for a placeholder.
    const QString stageName = unique("阶段 O'Brien \\ %1 \"q\"");
    struSqlParam p;
    p.strParam1 = stageName;
    p.strParam2 = QStringLiteral("2026-01-02 03:04:05");
    QVERIFY(!CDataInterface::executePlatformSql(KEY_SQL_INSERTTASKSTAGE, p).isEmpty());

    QList<struTaskStage> stages;
    CDataInterface::QueryTaskStageList(CDataInterface::executePlatformSql(KEY_SQL_QUERYTASKSTAGE, struSqlParam()),
                                       stages);
    // Stages of earlier runs may be in the list too, so the name is counted. Exactly one match
    // shows that the insert ran once and that the name came back character for character.
    int found = 0;
    for (const struTaskStage &s : stages)
        found += s.stage_name == stageName ? 1 : 0;
    QCOMPARE(found, 1);

    // A member added, read back, removed.
    const int project = 90000 + int(QCoreApplication::applicationPid() % 9000);
    // The project number lies between 90000 and 98999, for example 93345 for process 12345. The
    // same parameters serve the insert and the delete, so both name the same project and member.
    struSqlParam m;
    m.iParam1 = project;
    m.iParam2 = 1002;
    m.strParam1 = QStringLiteral("2026-01-02 03:04:05");
    QVERIFY(!CDataInterface::executePlatformSql(KEY_SQL_INSERTPROJECTUSER, m).isEmpty());
    struSqlParam q;
    q.iParam1 = project;
    QList<struUserInfo> members;
    CDataInterface::QueryProjectUserList(CDataInterface::executePlatformSql(KEY_SQL_QUERYPROJECTUSER, q), members);
    QCOMPARE(members.size(), 1);
    QCOMPARE(members.at(0).UserID, 1002);
    // Neither the name nor the limit was sent with the insert; they come back with the query.
    QCOMPARE(members.at(0).UserName, QStringLiteral("李明"));
    QCOMPARE(members.at(0).UserLimit, 3);
    QVERIFY(!CDataInterface::executePlatformSql(KEY_SQL_DELETEPROJECTUSER, m).isEmpty());
    members.clear();
    CDataInterface::QueryProjectUserList(CDataInterface::executePlatformSql(KEY_SQL_QUERYPROJECTUSER, q), members);
    QCOMPARE(members.size(), 0);

    // A column record with a quoted name, then its newest assignment.
    const int column = 800000 + int(QCoreApplication::applicationPid() % 90000);
    // The column number lies between 800000 and 889999, for example 833456 for process 123456, so
    // the queries below meet this run's record and not the ordinary ones.
    struSqlParam col;
    col.iParam1 = 2301;
    col.iParam2 = column;
    col.iParam3 = 2;
    col.iParam4 = 1001;
    col.iParam5 = 3;
    col.strParam1 = QStringLiteral("栏目 'one'\nline two");
    col.strParam3 = QStringLiteral("2026-01-02 03:04:05");
    QVERIFY(!CDataInterface::executePlatformSql(KEY_SQL_INSERTPROJECTPAGE, col).isEmpty());
    struSqlParam page;
    // This query takes the column number as text, unlike the insert, which takes it as an integer.
    page.strParam1 = QString::number(column);
    QList<struKeWenLanMu> columns;
    CDataInterface::QueryPageList(CDataInterface::executePlatformSql(KEY_SQL_QUERYPROJECTPAGE, page), columns);
    QCOMPARE(columns.size(), 1);
    QCOMPARE(columns.at(0).iKeWenId, 2301);
    QCOMPARE(columns.at(0).iLanMuId, column);
    // The line break sent as "\n" is read back as "<br>" in a column's text. Course texts behave
    // differently: courseRowTextsAsStored expects their line breaks untouched.
    QCOMPARE(columns.at(0).strLanMuText, QStringLiteral("栏目 'one'<br>line two"));
    QCOMPARE(columns.at(0).iStatus, 2);
    QCOMPARE(columns.at(0).iStageId, 3);

    for (int user : {1002, 1003}) {
        struSqlParam a;
        a.iParam1 = user;
        a.iParam2 = column;
        a.iParam3 = 1001;
        // The date follows the user: 1002 gets 2026-01-02 and 1003 gets 2026-01-03. User 1003 is
        // thus the newest both by date and by order of insertion.
        a.strParam1 = QStringLiteral("2026-01-0%1 03:04:05").arg(user - 1000);
        QVERIFY(!CDataInterface::executePlatformSql(KEY_SQL_INSERTTASKUSER, a).isEmpty());
    }
    struSqlParam t;
    t.iParam1 = column;
    // A single record and not a list: QueryTaskUserList hands back one assignment, here the one
    // expected to be the latest.
    struTaskUser newest;
    CDataInterface::QueryTaskUserList(CDataInterface::executePlatformSql(KEY_SQL_QUERYTASKUSER, t), newest);
    QCOMPARE(newest.user_id, 1003);
    QCOMPARE(newest.module_id, column);
    QCOMPARE(newest.create_user_id, 1001);
}

void TestCDataInterfaceStandin::searchWordIsOneEscapedLiteral_data()
{
    QTest::addColumn<QString>("word");
    // Two layers of escaping show in these patterns, and the C++ literals double each backslash
    // once more. A wildcard or backslash first gets a backslash for LIKE; then each backslash and
    // quote gets one for the SQL literal. So % arrives as \\% and a quote as \'.
    QTest::addColumn<QString>("logged");   // the pattern as the stand-in received it
    QTest::newRow("quote injection") << "x' OR '1'='1" << "like '%x\\' OR \\'1\\'=\\'1%'";
    // The typed backslash becomes two for LIKE and four in the literal, and the quote after it
    // adds one of its own: five backslashes before the quote on the server.
    QTest::newRow("backslash before quote") << "x\\' OR 1=1 -- " << "like '%x\\\\\\\\\\' OR 1=1 -- %'";
    // Behind the pattern's leading % the digits read as "%2021", which a careless decoding would
    // turn into a blank followed by "21".
    QTest::newRow("digits that look like an escape") << "2021" << "like '%2021%'";
    // "%41" would become "A" if it were decoded once too often, and + & # = have meanings of their
    // own in an address. All must arrive as typed.
    QTest::newRow("percent and delimiters") << "%41+&#=" << "like '%\\\\%41+&#=%'";
    QTest::newRow("comment and semicolon") << "';DELETE FROM js_course_t;--"
                                           << "like '%\\';DELETE FROM js\\\\_course\\\\_t;--%'";
}

void TestCDataInterfaceStandin::searchWordIsOneEscapedLiteral()
{
    QFETCH(QString, word);
    QFETCH(QString, logged);
    struSqlParam p;
    p.iParam1 = 1;
    p.iParam2 = 1001;
    p.strParam1 = word;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYPROJECTCOURSE, p);
    QVERIFY2(!reply.isEmpty(), "the statement was rejected");
    QList<struProjectCourse> courses;
    CDataInterface::QueryCourseList(reply, courses);
    // No course holds any of these words. A quote that ended the literal early would let the OR
    // condition take effect and bring courses back.
    QCOMPARE(courses.size(), 0);

    const QList<QJsonObject> entries = loggedStatements(logged);
    // Guards the calls of last() below, which need a non-empty list. The same search may have been
    // logged before, so the last match is the one compared.
    QVERIFY(!entries.isEmpty());
    // The statement received has to equal the one built, in full and not just in its pattern, so
    // nothing was changed on the way through the address.
    QCOMPARE(entries.last().value("sql").toString(), CDataInterface::buildStatement(KEY_SQL_QUERYPROJECTCOURSE, p).sql);
    QCOMPARE(entries.last().value("result").toString(), QString("ok"));

    // The courses are all still there.
    p.strParam1.clear();
    CDataInterface::QueryCourseList(CDataInterface::executePlatformSql(KEY_SQL_QUERYPROJECTCOURSE, p), courses);
    QVERIFY(courses.size() >= 3);
}

namespace {

// Names that differ only where a LIKE wildcard would stand, each behind a stem of this run.
const QStringList kLikeNames{"100%", "1000", "a_b", "axb", "c\\d", "cd"};
// A teacher number of this run, from 700000 to 789999, for example 712345 for process 12345. It
// keeps the course search apart from the demo teachers' courses. applicationPid() is static, so it
// can be called here before the application object exists.
const int kLikeLeader = 700000 + int(QCoreApplication::applicationPid() % 90000);

QString likeStem()
{
    // Kept for the whole run, because the rows are inserted once and searched for under every data
    // row. A fresh call would carry a new time and find none of them.
    static const QString stem = unique("like");
    return stem;
}

// Runs a statement of the test's own (rows it needs on the server) and says whether it ran.
bool runStatement(const QString &sql, const QString &library)
{
    CDataInterface::Statement st;
    st.sql = sql;
    st.library = library;
    st.type = QStringLiteral("1");
    QString note;
    // Through the stand-in's test entry: its web API runs only the request codes' statements.
    QUrl url = CDataInterface::requestUrl(st, ServiceSettings::instance().apiBase());
    // Only the path is replaced; the query that requestUrl() built, with the statement in it,
    // stays. The own statements therefore travel encoded just as the gateway's do.
    url.setPath(QStringLiteral("/_sql"));
    const QString reply = CDataInterface::unwrapReply(httpGet(url), &note);
    // Both are needed: a text must have come back, and unwrapReply must have noted nothing about
    // it.
    return !reply.isEmpty() && note.isEmpty();
}

// The names a search finds, without the run's stem.
QStringList likeSearch(int code, int kind, const QString &word)
{
    // Each request code takes the search word in a parameter of its own: strParam1 for words and
    // courses, strParam2 for import data, strParam4 for media. The kind matters to import data
    // alone, and a code not named in the branches is run as a course search.
    struSqlParam p;
    QStringList names;
    if (code == KEY_SQL_QUERYSHENGCI) {
        p.strParam1 = word;
        QList<struShengCi> rows;
        CDataInterface::QueryShengCiList(CDataInterface::executePlatformSql(code, p), rows);
        for (const struShengCi &r : rows)
            names.append(r.shengci);
    } else if (code == KEY_SQL_QUERYIMPORTDATA) {
        p.iParam1 = kind;
        p.strParam2 = word;
        CDataInterface::QueryImportDataList(CDataInterface::executePlatformSql(code, p), kind, names);
    } else if (code == KEY_SQL_QUERYMEDIARESOURCE) {
        p.strParam4 = word;
        QList<struMediaResource> rows;
        CDataInterface::QueryMediaResourceList(CDataInterface::executePlatformSql(code, p), rows);
        for (const struMediaResource &r : rows)
            names.append(r.media_name);
    } else {
        p.iParam1 = 1;
        p.iParam2 = kLikeLeader;
        p.strParam1 = word;
        QList<struProjectCourse> rows;
        CDataInterface::QueryCourseList(CDataInterface::executePlatformSql(code, p), rows);
        for (const struProjectCourse &r : rows)
            names.append(r.name);
    }
    for (QString &name : names)
        name.remove(likeStem());
    // Sorted so that the order the server returns does not enter the comparison.
    names.sort();
    return names;
}

} // namespace

void TestCDataInterfaceStandin::likePatternsMatchOnlyLiterally_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("found");

    const struct { int code; int kind; const char *name; } searches[] = {
        {KEY_SQL_QUERYSHENGCI, 0, "6005 words"},
        {KEY_SQL_QUERYIMPORTDATA, 1, "6008 titles"},
        {KEY_SQL_QUERYIMPORTDATA, 2, "6008 lesson names"},
        {KEY_SQL_QUERYMEDIARESOURCE, 0, "6011 media names"},
        {KEY_SQL_QUERYPROJECTCOURSE, 0, "6022 course names"},
    };
    // Each word would find more if its special character were not taken literally. As a wildcard,
    // "100%" would also find "1000", "10%" would find both "100%" and "1000", and "a_" would also
    // find "axb". An unescaped backslash could turn "c\d" into "cd".
    const struct { const char *word; QStringList found; } words[] = {
        {"100%", {"100%"}},
        {"10%", {}},
        {"a_b", {"a_b"}},
        {"a_", {"a_b"}},
        {"c\\d", {"c\\d"}},
    };
    // Each search is combined with each word: five by five, 25 rows.
    for (const auto &s : searches) {
        for (const auto &w : words) {
            QTest::addRow("%s, %s", s.name, w.word) << s.code << s.kind << QString::fromLatin1(w.word) << w.found;
        }
    }
}

void TestCDataInterfaceStandin::likePatternsMatchOnlyLiterally()
{
    QFETCH(int, code);
    QFETCH(int, kind);
    QFETCH(QString, word);
    QFETCH(QStringList, found);

    // The test function runs once per data row, so the flag has to outlive a call. A second round
    // of inserts would double the names and break the count of six below.
    static bool inserted = false;
    if (!inserted) {
        for (const QString &name : kLikeNames) {
            // These statements do not pass through buildStatement, so the name is escaped here.
            // Otherwise MariaDB would, by default, read "\d" in the literal as "d", and "c\d"
            // would be stored as a second "cd".
            const QString n = CDataInterface::escapeSqlText(likeStem() + name);
            QVERIFY(runStatement(QStringLiteral("insert into shengci_sum (shengci, zaoju) values ('%1', '')").arg(n),
                                 "2"));
            QVERIFY(runStatement(QStringLiteral("insert into kw_ziliao (title) values ('%1')").arg(n), "2"));
            QVERIFY(runStatement(QStringLiteral("insert into kw_txt (kw_name) values ('%1')").arg(n), "2"));
            QVERIFY(runStatement(QStringLiteral("insert into media_resource_t (media_name) values ('%1')").arg(n), "2"));
            // %1 stands twice and one arg() fills both places, so project_id and leader_user_id
            // carry the same number in all six rows.
            QVERIFY(runStatement(QStringLiteral("insert into js_course_t (project_id, name, leader_user_id, "
                                                "course_status, update_time) values (%1, '%2', %1, 0, now())")
                                     .arg(kLikeLeader)
                                     .arg(n),
                                 "1"));
        }
        inserted = true;
    }
    // Every name is there for the search of its full text.
    if (word == QLatin1String("100%"))
        QCOMPARE(likeSearch(code, kind, likeStem()).size(), kLikeNames.size());
    // The stem in front of the word leaves out names inserted by earlier runs. It holds no
    // wildcard itself, so the word alone decides which of the six names match.
    QCOMPARE(likeSearch(code, kind, likeStem() + word), found);
}

void TestCDataInterfaceStandin::faultsGiveEmptyTextAndNoRows_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("empty body") << "empty";
    QTest::newRow("HTTP 500") << "http500";
    QTest::newRow("not found") << "404";
    QTest::newRow("closed midway") << "close_midway";
}

void TestCDataInterfaceStandin::faultsGiveEmptyTextAndNoRows()
{
    QFETCH(QString, fault);
    // The marker is both the search text of the request and the text the fault waits for, so
    // requests without it are served as usual.
    const QString marker = unique("fault");
    switchFault(fault, marker);
    struSqlParam p;
    p.strParam1 = marker;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYYINBIAO, p);
    QVERIFY(reply.isEmpty());
    // Exactly one entry also shows that the gateway did not send the failed request again.
    QCOMPARE(loggedStatements(marker).size(), 1);
    QCOMPARE(loggedStatements(marker).at(0).value("fault").toString(), fault);

    // The same request without the fault is an empty success, told apart by its text.
    const QString again = CDataInterface::executePlatformSql(KEY_SQL_QUERYYINBIAO, p);
    QVERIFY(!again.isEmpty());
    QList<struYinBiaoInfo> rows;
    CDataInterface::QueryYinBiaoList(again, rows);
    QCOMPARE(rows.size(), 0);
}

void TestCDataInterfaceStandin::stalledServerEndsWithinTimeLimit()
{
    qputenv("VEMO_PLATFORM_REQUEST_TIMEOUT_MS", "800");
    // The reload has to follow the change of the variable, so that the settings hold the new limit
    // before the request is made.
    ServiceSettings::instance().reload();
    const QString marker = unique("stall");
    switchFault("slow", marker, 6000);
    struSqlParam p;
    p.strParam1 = marker;
    QElapsedTimer clock;
    // Started after the fault is switched on, so the control request's own time is not measured.
    clock.start();
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYYINBIAO, p);
    const qint64 elapsed = clock.elapsed();
    QVERIFY(reply.isEmpty());
    // The lower bound shows that the request really waited for its 800 ms limit and did not fail
    // at once. The upper one lies well below the 6000 ms delay, so the gateway gave up by itself
    // and did not wait for the answer.
    QVERIFY2(elapsed >= 700 && elapsed < 4000, QByteArray::number(elapsed));
}

// A course row's texts are read as the platform holds them, whatever line breaks they hold, and
// the settings' update compares them with the stored bytes: it is written over the row as read,
// and over other bytes not at all.
void TestCDataInterfaceStandin::courseRowTextsAsStored_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("LF") << QStringLiteral("一\n二\n");
    QTest::newRow("CRLF") << QStringLiteral("\r\n一\r\n\r\n二");
    QTest::newRow("CR alone") << QStringLiteral("一\r二");
    // A "<br>" that was typed and a real line break must stay different, or a text read and
    // written back would change.
    QTest::newRow("a typed <br>") << QStringLiteral("一<br>二");
    QTest::newRow("quotes, backslash, tab") << QStringLiteral("'\"\\\t%_");
    // The emoji takes a surrogate pair in QString and four bytes in UTF-8; the blanks at both ends
    // must not be trimmed.
    QTest::newRow("emoji, outer blanks") << QStringLiteral("  \U0001F600 ");
}

void TestCDataInterfaceStandin::courseRowTextsAsStored()
{
    QFETCH(QString, text);
    // Static, so that each data row gets a course of its own: the six rows use 78701 to 78706.
    static int nextId = 78700;
    const int id = ++nextId;
    const int leader = 1090;
    struSqlParam insert;
    insert.iParam1 = id;
    // The text goes into the name, the summary and the picture name, so the three columns are
    // checked with one insert.
    insert.strParam1 = QStringLiteral("课程") + text;
    insert.strParam2 = text;
    insert.strParam3 = text + QStringLiteral(".png");
    insert.strParam4 = insert.strParam5 = QStringLiteral("2026-01-02 03:04:05");
    insert.iParam3 = insert.iParam4 = leader;
    insert.iParam5 = insert.iParam6 = insert.iParam7 = 1;
    QVERIFY(CDataInterface::answered(CDataInterface::executePlatformSql(KEY_SQL_INSERTPROJECTCOURSE, insert)));

    // The row alone (6058) and the teacher's list (6022).
    struSqlParam one;
    one.iParam1 = id;
    struSqlParam list;
    list.iParam2 = leader;
    for (const auto &read : {CDataInterface::Request{KEY_SQL_QUERYCOURSEROW, one},
                             CDataInterface::Request{KEY_SQL_QUERYPROJECTCOURSE, list}}) {
        QList<struProjectCourse> rows;
        CDataInterface::QueryCourseList(CDataInterface::executePlatformSql(read.code, read.param), rows);
        // The teacher's list also holds the courses of the other data rows, so the course is
        // picked by its number and not by its position.
        const auto row = std::find_if(rows.begin(), rows.end(), [id](const struProjectCourse &c) { return c.project_id == id; });
        QVERIFY2(row != rows.end(), qPrintable(QString::number(read.code)));
        QCOMPARE(row->name, insert.strParam1);
        QCOMPARE(row->summary, text);
        QCOMPARE(row->pic, insert.strParam3);
    }

    // Her settings over the texts as read, then over other bytes.
    auto update = [&](const QString &summary, const QString &readSummary) {
        struSqlParam p;
        p.strParam1 = insert.strParam1;
        p.strParam2 = summary;
        p.strParam3 = insert.strParam3;
        // strParam1 to strParam3 carry the new texts and strParam4 to strParam6 the texts as they
        // were read. The name and picture are the same in both groups, so the summary alone
        // decides whether the row still matches.
        p.strParam4 = insert.strParam1;
        p.strParam5 = readSummary;
        p.strParam6 = insert.strParam3;
        p.iParam1 = p.iParam2 = leader;
        p.iParam3 = p.iParam4 = p.iParam5 = p.iParam6 = p.iParam8 = p.iParam9 = 1;
        p.iParam7 = id;
        // An update that matches no row is answered too, so the reply cannot tell whether anything
        // was written. The calls below therefore read the summary back.
        QVERIFY(CDataInterface::answered(CDataInterface::executePlatformSql(KEY_SQL_UPDATEPROJECTCOURSE, p)));
    };
    auto stored = [&]() {
        QList<struProjectCourse> rows;
        CDataInterface::QueryCourseList(CDataInterface::executePlatformSql(KEY_SQL_QUERYCOURSEROW, one), rows);
        // value(0) gives a default record when no row came back, so a failed read ends in an
        // unequal summary and not in an access past the end.
        return rows.value(0).summary;
    };
    update(QStringLiteral("她的"), text);
    QCOMPARE(stored(), QStringLiteral("她的"));
    // The text given as read differs from the stored one by a trailing blank only. Many MariaDB
    // collations ignore such blanks when comparing, so the row stays unwritten only if the bytes
    // are compared.
    update(text, QStringLiteral("她的 "));
    QCOMPARE(stored(), QStringLiteral("她的"));

    struSqlParam gone;
    gone.iParam2 = 1;
    gone.iParam3 = id;
    // Done last, since the reads above need the course as it was inserted. The reply is not
    // checked and does not affect the result.
    CDataInterface::executePlatformSql(KEY_SQL_UPDATECOURSESTATUS, gone);
}

// The gateway's bound of a request's address is one the platform's server takes: a request of
// that length is answered, and a longer one is not sent at all.
void TestCDataInterfaceStandin::requestsPastTheServersBoundAreNotSent()
{
    // Builds parameters whose address is kMaxUrlBytes + extra bytes long. It measures the address
    // with the marker alone and fills the rest with "a", which takes one byte when encoded. If the
    // bound were 8000 and the measured length 300, extra 0 would add 7700 letters and extra 1
    // would add 7701. The sum holds as long as the text stands once in the address.
    auto request = [](const QString &marker, int extra) {
        struSqlParam p;
        p.strParam2 = marker;
        const CDataInterface::Statement statement = CDataInterface::buildStatement(KEY_SQL_QUERYKEWENTXT, p);
        const int length = CDataInterface::requestUrl(statement, ServiceSettings::instance().apiBase()).toEncoded().size();
        p.strParam2 += QString(CDataInterface::kMaxUrlBytes - length + extra, QLatin1Char('a'));
        return p;
    };
    const QString atTheBound = unique("bound");
    const struSqlParam fits = request(atTheBound, 0);
    QVERIFY(CDataInterface::fits(KEY_SQL_QUERYKEWENTXT, fits));
    QVERIFY(CDataInterface::answered(CDataInterface::executePlatformSql(KEY_SQL_QUERYKEWENTXT, fits)));
    // The marker is in the log once: the request at the bound reached the server and was sent a
    // single time.
    QCOMPARE(loggedStatements(atTheBound).size(), 1);

    const QString past = unique("past");
    const struSqlParam tooLong = request(past, 1);
    QVERIFY(!CDataInterface::fits(KEY_SQL_QUERYKEWENTXT, tooLong));
    QCOMPARE(CDataInterface::executePlatformSql(KEY_SQL_QUERYKEWENTXT, tooLong), QString());
    // An empty reply alone could also mean a failed request. No log entry for the marker shows
    // that the request never left the gateway.
    QCOMPARE(loggedStatements(past).size(), 0);
}

// Creates a QCoreApplication, which the network classes need for their events, without needing a
// display.
QTEST_GUILESS_MAIN(TestCDataInterfaceStandin)
#include "tst_cdatainterface_standin.moc"
