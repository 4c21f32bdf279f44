// The frame file reader against the local platform stand-in: every column of the file asks
// the platform for its status (request 6039), one request after the other in file order.

#include <QtTest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "../standinweb.h"
#include "ctreewidget.h"
#include "editorglobals.h"
#include "navigationfiles.h"
#include "servicesettings.h"

using namespace StandinWeb;

namespace {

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
    void twoColumnsTwoRequestsInOrder_data();
    void twoColumnsTwoRequestsInOrder();
};

void TestCTreeWidgetStandin::initTestCase()
{
    ServiceSettings::instance().reload();
    QVERIFY2(!ServiceSettings::instance().apiBase().isEmpty(),
             qPrintable("no platform address in " + ServiceSettings::instance().filePath()));
}

void TestCTreeWidgetStandin::twoColumnsTwoRequestsInOrder_data()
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

void TestCTreeWidgetStandin::twoColumnsTwoRequestsInOrder()
{
    QFETCH(int, muBanType);
    QFETCH(QByteArray, frame);
    QTemporaryDir dir;
    strCurProjectPath = dir.path();
    iMuBanType = muBanType;
    QVERIFY(writeAll(NavigationFiles::frameFilePath(dir.path()), frame));
    QVERIFY(writeAll(NavigationFiles::treeFilePath(dir.path()),
                     "mlData = {option:\"天地人\",bg:\"bg.png\",aboutUs:\"\",xx_data:[{title:'第一单元',"
                     "content:['天地人/1903010902']},],fd_data:[],}"));
    httpGet(QUrl(ServiceSettings::instance().apiBase() + "/_log?clear=1"));

    CTreeWidget tree;
    tree.loadCourseJson(true);

    const QStringList statements = loggedPageQueries();
    QCOMPARE(statements.size(), 2);
    QVERIFY2(statements[0].contains("'1903010904'"), qPrintable(statements[0]));
    QVERIFY2(statements[1].contains("'1903010903'"), qPrintable(statements[1]));
    QCOMPARE(keWenNeiRongList.size(), 1);
    QCOMPARE(keWenNeiRongList[0].lanMuList.size(), 2);
    QCOMPARE(keWenNeiRongList[0].lanMuList[0].iStatus, 2);
    QCOMPARE(keWenNeiRongList[0].lanMuList[1].iStatus, 1);
}

QTEST_MAIN(TestCTreeWidgetStandin)
#include "tst_ctreewidget_standin.moc"
