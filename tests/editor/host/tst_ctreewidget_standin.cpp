// The frame file reader against the local platform stand-in: the columns of the file ask the
// platform for their status (request 6039) together, many ids to a request, so a slow platform
// is waited for about once, and every column still gets its own status.

#include <QtTest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QUrlQuery>

#include "../standinweb.h"
#include "columnstatuslookup.h"
#include "ctreewidget.h"
#include "editorglobals.h"
#include "navigationfiles.h"
#include "servicesettings.h"

using namespace StandinWeb;

namespace {

// Fetches the platform's whole log and keeps the statements that read page rows by module id, so
// other logged requests don't disturb the counts. A reply that isn't a JSON array gives an empty
// list, which the callers' size checks then reject.
QStringList loggedPageQueries()
{
    QStringList statements;
    const QJsonArray log =
        QJsonDocument::fromJson(httpGet(QUrl(ServiceSettings::instance().apiBase() + "/_log"))).array();
    for (const QJsonValue &v : log) {
        const QString sql = v.toObject().value("sql").toString();
        if (sql.contains("from js_page_t where module_id in"))
            statements << sql;
    }
    return statements;
}

// Creates missing parent folders first, as open() would fail without them. A short write counts as
// failure, and the file is closed on return, so a reader that opens it next finds all the bytes.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestCTreeWidgetStandin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void columnsAskedInOneRequest_data();
    void columnsAskedInOneRequest();
    void aSlowPlatformStillFillsEveryColumn();
};

void TestCTreeWidgetStandin::initTestCase()
{
    ServiceSettings::instance().reload();
    // A failure here makes Qt Test skip the test functions, which all need the address.
    QVERIFY2(!ServiceSettings::instance().apiBase().isEmpty(),
             qPrintable("no platform address in " + ServiceSettings::instance().filePath()));
}

// Both rows hold the same two ids in the same order, so one set of checks serves both. Only the
// item form differs: plain "name/id" strings for type 1, objects with the text in txt for type 2.
void TestCTreeWidgetStandin::columnsAskedInOneRequest_data()
{
    QTest::addColumn<int>("muBanType");
    QTest::addColumn<QByteArray>("frame");
    QTest::newRow("pc") << 1
                        << QByteArray("frameHref={bg:\"bg.png\",href:[{time:\"1903010902\",item:["
                                      "\"生字学习/1903010904\",\"课文朗读/1903010903\"]},]}");
    QTest::newRow("mobile") << 2
                            << QByteArray("frameHref={bg:\"bg.png\",href:[{time:\"1903010902\",item:["
                                          "{img:\"images/a.png\",txt:\"生字学习/1903010904\"},"
                                          "{img:\"images/b.png\",txt:\"课文朗读/1903010903\"}]},]}");
}

void TestCTreeWidgetStandin::columnsAskedInOneRequest()
{
    QFETCH(int, muBanType);
    QFETCH(QByteArray, frame);
    QTemporaryDir dir;
    // The tree takes neither the folder nor the type as an argument, so these globals must be set
    // before it loads.
    strCurProjectPath = dir.path();
    iMuBanType = muBanType;
    QVERIFY(writeAll(NavigationFiles::frameFilePath(dir.path()), frame));
    QVERIFY(writeAll(NavigationFiles::treeFilePath(dir.path()),
                     "mlData = {option:\"天地人\",bg:\"bg.png\",aboutUs:\"\",xx_data:[{title:'第一单元',"
                     "content:['天地人/1903010902']},],fd_data:[],}"));
    // Cleared just before the load, so that the log holds this row's requests alone.
    httpGet(QUrl(ServiceSettings::instance().apiBase() + "/_log?clear=1"));

    CTreeWidget tree;
    // The results are read straight after this call with no event loop in between, so the statuses
    // must be filled in by the time it returns.
    tree.loadCourseJson(true);

    const QStringList statements = loggedPageQueries();
    // Also guards the index below, since a failed QCOMPARE leaves the function.
    QCOMPARE(statements.size(), 1);
    QVERIFY2(statements[0].contains("( '1903010904','1903010903' )"), qPrintable(statements[0]));
    QCOMPARE(keWenNeiRongList.size(), 1);
    QCOMPARE(keWenNeiRongList[0].lanMuList.size(), 2);
    // The two expected statuses differ, so swapped columns or one status given to both would fail.
    QCOMPARE(keWenNeiRongList[0].lanMuList[0].iStatus, 2);
    QCOMPARE(keWenNeiRongList[0].lanMuList[1].iStatus, 1);
}

// A course of more columns than one request takes, the platform answering each request
// slowly: the requests go out together, and each column gets the status of its own row (the
// two columns the stand-in has rows of are the last ones), the others 0.
void TestCTreeWidgetStandin::aSlowPlatformStillFillsEveryColumn()
{
    // Two full requests and a part of a third: if the limit were 100, this would be 248 columns,
    // sent as 100, 100 and 48.
    const int columns = 2 * ColumnStatusLookup::kIdsPerRequest + 48;
    QByteArray frame = "frameHref={bg:\"bg.png\",href:[{time:\"1903010902\",item:[";
    // Ids run on from 5100000 in step with the index, so the checks below can work out each
    // expected id. Every item ends in a comma, ready for the two appended after the loop.
    for (int i = 0; i < columns - 2; ++i)
        frame += QString("\"栏目%1/%2\",").arg(i).arg(5100000 + i).toUtf8();
    frame += "\"生字学习/1903010904\",\"课文朗读/1903010903\"]},]}";
    QTemporaryDir dir;
    strCurProjectPath = dir.path();
    iMuBanType = 1;
    QVERIFY(writeAll(NavigationFiles::frameFilePath(dir.path()), frame));
    QVERIFY(writeAll(NavigationFiles::treeFilePath(dir.path()),
                     "mlData = {option:\"天地人\",bg:\"bg.png\",aboutUs:\"\",xx_data:[{title:'第一单元',"
                     "content:['天地人/1903010902']},],fd_data:[],}"));
    httpGet(QUrl(ServiceSettings::instance().apiBase() + "/_log?clear=1"));
    QUrl control(ServiceSettings::instance().apiBase() + "/_control");
    QUrlQuery slow;
    slow.addQueryItem("path", "/api/Platform/QueryList");
    // Together with the path, this limits the delay to queries that mention the page table.
    slow.addQueryItem("match", "js_page_t");
    slow.addQueryItem("fault", "slow");
    slow.addQueryItem("delay_ms", "50");
    control.setQuery(slow);
    // Without this check a refused setting would let the test pass against a platform that answers
    // at full speed.
    QVERIFY(httpGet(control).contains("\"Code\": 0"));

    CTreeWidget tree;
    tree.loadCourseJson(true);

    // addQueryItem appends and doesn't replace, so the old fault has to go first. The delay is
    // lifted before the results are checked, because a failing check returns at once and would
    // leave the platform slow for whatever runs next.
    slow.removeAllQueryItems("fault");
    slow.addQueryItem("fault", "none");
    // The URL holds its own copy of the query, so the change to slow must be set again.
    control.setQuery(slow);
    QVERIFY(httpGet(control).contains("\"Code\": 0"));

    QCOMPARE(loggedPageQueries().size(), 3);
    QCOMPARE(keWenNeiRongList.size(), 1);
    const QList<struKeWenLanMu> &read = keWenNeiRongList[0].lanMuList;
    // Must hold before the loop indexes up to columns - 1.
    QCOMPARE(read.size(), columns);
    for (int i = 0; i < columns - 2; ++i) {
        // Checking the id beside the status shows that the columns kept the file's order across
        // the separate requests.
        QCOMPARE(read[i].iLanMuId, 5100000 + i);
        QCOMPARE(read[i].iStatus, 0);
    }
    QCOMPARE(read[columns - 2].iStatus, 2);
    QCOMPARE(read[columns - 1].iStatus, 1);
}

QTEST_MAIN(TestCTreeWidgetStandin)
#include "tst_ctreewidget_standin.moc"
