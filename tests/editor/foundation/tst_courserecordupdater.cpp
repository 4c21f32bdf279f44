// The record updaters write changed column and page records into the open course's globals,
// and only the records that match.

#include <QtTest>

#include "courserecordupdater.h"
#include "editorglobals.h"

namespace {

// Builds a page whose texts follow from its id: 30 gives the label "label_tupian_zici1_30" and the
// folder "fight30". The sub folder and variant start at 1, so a later change to 3 is visible.
struKeWenNeiRongInfo page(int id, const QString &text)
{
    struKeWenNeiRongInfo p;
    p.iNeiRongId = id;
    p.strNeiRongText = text;
    p.strObjName = QStringLiteral("label_tupian_zici1_%1").arg(id);
    p.strHtmlDir = QStringLiteral("fight%1").arg(id);
    p.strHtmlSubDir = QStringLiteral("/fight/fight1/");
    p.iVariant = 1;
    return p;
}

// The status and task user are set apart from the pages so that a test can tell which fields an
// update touched.
struKeWenLanMu column(int id, const QString &name, int status, int taskUser, QList<struKeWenNeiRongInfo> pages)
{
    struKeWenLanMu c;
    c.iLanMuId = id;
    c.strLanMuText = name;
    c.iStatus = status;
    c.iTaskUserId = taskUser;
    c.neiRongList = pages;
    return c;
}

// Two lessons; lesson 10 has columns 20 and 21, lesson 11 also has a column 20.
QList<struKeWenNeiRong> course()
{
    struKeWenNeiRong a;
    a.iKeWenId = 10;
    // Column 20 and page 30 occur again in the other lesson on purpose: an updater that looked at
    // the id alone would change both.
    a.lanMuList = {column(20, "预习", 1, 77, {page(30, "一"), page(31, "二")}), column(21, "练习", 0, 0, {page(32, "三")})};
    struKeWenNeiRong b;
    b.iKeWenId = 11;
    b.lanMuList = {column(20, "别的", 0, 5, {page(30, "别的页")})};
    return {a, b};
}

} // namespace

// The updaters return nothing and work on globals, so these tests select a lesson and column
// through the globals, call an updater and read the globals back.
class TstCourseRecordUpdater : public QObject
{
    Q_OBJECT

private slots:
    // Restores the globals before each test and data row, with lesson 10 and column 20 selected.
    // curNeiRongList becomes a separate copy of that column's pages, so a change to the course
    // does not reach it by itself.
    void init()
    {
        keWenNeiRongList = course();
        iCurKeWenId = 10;
        iCurLanMuId = 20;
        curKeWenLanMu = struKeWenLanMu();
        curNeiRongList = keWenNeiRongList[0].lanMuList[0].neiRongList;
    }

    void curLanMuTakesTheSelectedColumnWithoutTaskUser()
    {
        CourseRecordUpdater::updateCurLanMuInfo();
        QCOMPARE(curKeWenLanMu.strLanMuText, QStringLiteral("预习"));
        QCOMPARE(curKeWenLanMu.neiRongList.size(), 2);
        // The task user is cleared in the copy only; the record in the course keeps 77.
        QCOMPARE(curKeWenLanMu.iTaskUserId, 0);
        QCOMPARE(keWenNeiRongList[0].lanMuList[0].iTaskUserId, 77);

        // The marker text would be overwritten if a column were copied. No column has the id 99,
        // so the current one has to stay as it is.
        curKeWenLanMu.strLanMuText = QStringLiteral("unchanged");
        iCurLanMuId = 99;
        CourseRecordUpdater::updateCurLanMuInfo();
        QCOMPARE(curKeWenLanMu.strLanMuText, QStringLiteral("unchanged"));
    }

    void lanMuUpdate_data()
    {
        QTest::addColumn<int>("lanMuId");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("name20");
        QTest::addColumn<int>("status20");
        // A status of -1 stands for no change, so the record keeps its 1 while the name is
        // replaced.
        QTest::newRow("rename keeps status") << 20 << -1 << "新名" << 1;
        QTest::newRow("rename and status") << 20 << 2 << "新名" << 2;
        // Zero is a real status, so the update may not treat it as a missing value.
        QTest::newRow("status 0 is taken") << 20 << 0 << "新名" << 0;
        QTest::newRow("column not in the lesson") << 99 << 2 << "预习" << 1;
    }
    void lanMuUpdate()
    {
        QFETCH(int, lanMuId);
        QFETCH(int, status);
        struKeWenLanMu change;
        change.strLanMuText = QStringLiteral("新名");
        change.iStatus = status;
        // The change carries a different task user and no pages. Neither may reach the record, or
        // a rename would lose the column's pages.
        change.iTaskUserId = 1234;
        CourseRecordUpdater::updateKeWenLanMuInfo(change, lanMuId);

        const struKeWenLanMu c = keWenNeiRongList[0].lanMuList[0];
        QTEST(c.strLanMuText, "name20");
        QTEST(c.iStatus, "status20");
        QCOMPARE(c.iTaskUserId, 77);
        QCOMPARE(c.neiRongList.size(), 2);
        // The column of the same id in another lesson stays.
        QCOMPARE(keWenNeiRongList[1].lanMuList[0].strLanMuText, QStringLiteral("别的"));
    }

    void pageUpdateReachesBothLists()
    {
        struKeWenNeiRongInfo changed = keWenNeiRongList[0].lanMuList[0].neiRongList[1];
        changed.strHtmlSubDir = QStringLiteral("/fight/fight3/");
        changed.iVariant = 3;
        // The course and the open column hold their own copies of page 31, so both updaters are
        // called to keep them alike.
        CourseRecordUpdater::updateKeWenNeiRongInfo(changed);
        CourseRecordUpdater::updateCurNeiRongInfo(changed);

        const struKeWenNeiRongInfo inCourse = keWenNeiRongList[0].lanMuList[0].neiRongList[1];
        const struKeWenNeiRongInfo inColumn = curNeiRongList[1];
        QCOMPARE(inCourse.strHtmlSubDir, QStringLiteral("/fight/fight3/"));
        QCOMPARE(inCourse.iVariant, 3);
        QCOMPARE(inColumn.strHtmlSubDir, inCourse.strHtmlSubDir);
        QCOMPARE(inColumn.iVariant, inCourse.iVariant);
        // Other pages, and the page of the same id in another lesson, are as they were.
        QCOMPARE(keWenNeiRongList[0].lanMuList[0].neiRongList[0].strHtmlSubDir, QStringLiteral("/fight/fight1/"));
        QCOMPARE(keWenNeiRongList[1].lanMuList[0].neiRongList[0].strNeiRongText, QStringLiteral("别的页"));
        QCOMPARE(curNeiRongList[0].iVariant, 1);
    }

    void pageOfAnotherColumnIsNotFound()
    {
        // Page 32 is in the selected lesson but in column 21, while column 20 is selected. The
        // search stays within the selected column, so the page keeps its text.
        struKeWenNeiRongInfo changed = page(32, "改");
        CourseRecordUpdater::updateKeWenNeiRongInfo(changed);
        QCOMPARE(keWenNeiRongList[0].lanMuList[1].neiRongList[0].strNeiRongText, QStringLiteral("三"));
    }
};

QTEST_GUILESS_MAIN(TstCourseRecordUpdater)
#include "tst_courserecordupdater.moc"
