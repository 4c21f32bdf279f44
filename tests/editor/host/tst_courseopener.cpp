// Opening a course: the two files checked before and after loading, and what the window shows
// of the course.

#include <QtTest>

#include "courseopener.h"
#include "editorglobals.h"
#include "hostfixture.h"
#include "pagetemplates.h"

using namespace HostFixture;

class TstCourseOpener : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    BoxAnswers m_boxes;

private slots:
    void initTestCase() { m_boxes.install(); }
    void cleanupTestCase() { DialogRunner::setRunner({}); }
    void init() { m_boxes.messages.clear(); }

    void missingFiles_data()
    {
        QTest::addColumn<bool>("tree");
        QTest::addColumn<bool>("frame");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("message");
        QTest::newRow("no tree file") << false << true << false << "打开课程错误，请确认该文件是否完整。或将文件%1删除重新下载";
        QTest::newRow("no frame file") << true << false << true << "打开文件错误frameJsPath,请确认。";
        QTest::newRow("both") << true << true << true << "";
    }
    void missingFiles()
    {
        QFETCH(bool, tree);
        QFETCH(bool, frame);
        QFETCH(bool, loaded);
        QFETCH(QString, message);
        const QString project = m_dir.path() + "/" + QTest::currentDataTag();
        if (tree)
            QVERIFY(writeFile(project + "/vemoyw/js/json.js", "mlData = {}"));
        if (frame)
            QVERIFY(writeFile(project + "/vemoyw/frame/js/json.js", "frameHref={}"));
        strCurProjectPath = project;
        bool initCalled = false;
        const bool opened = CourseOpener::openCurrentOpenFileInfo([&] { initCalled = true; });
        QCOMPARE(opened, message.isEmpty());
        QCOMPARE(initCalled, loaded);
        QCOMPARE(m_boxes.messages, message.isEmpty() ? QStringList() : QStringList{message.arg(project)});
    }

    void whatTheWindowShows()
    {
        QCOMPARE(CourseOpener::projectName("/home/t/课程一"), QStringLiteral("课程一"));
        QCOMPARE(CourseOpener::projectName("/home/t/课程一/"), QString());
        strCurProjectPath = "/p";
        strBackgroundImg.clear();
        QCOMPARE(CourseOpener::backgroundStyleSheet(), QStringLiteral("#label_ce_tupian{image: url(/p/vemoyw/images/bg.png)}"));
        strBackgroundImg = "sky.jpg";
        QCOMPARE(CourseOpener::backgroundStyleSheet(), QStringLiteral("#label_ce_tupian{image: url(/p/vemoyw/images/sky.jpg)}"));
        strCurUserId = "7";
        projectCourse.leader_user_id = 7;
        QVERIFY(CourseOpener::signedInUserLeadsCourse());
        QVERIFY(!CourseOpener::managerUploadStyleSheet(true).contains("204"));
        QVERIFY(CourseOpener::managerUploadStyleSheet(false).contains("rgb(204, 204, 204)"));
    }

    void templateTypesOfTheOpenedCourse()
    {
        struKeWenNeiRongInfo zici;
        zici.strObjName = "label_tupian_zici1_5";
        zici.strHtmlDir = "fight5";
        zici.strHtmlSubDir = "/fight/fight3/";
        struKeWenNeiRongInfo target = zici;
        target.strObjName = "label_tupian_mubiao2_6";
        target.strHtmlDir = "mb26";
        target.strHtmlSubDir = "/keWen/";
        struKeWenLanMu column;
        column.iLanMuId = 20;
        column.neiRongList = {zici, target};
        struKeWenNeiRong lesson;
        lesson.iKeWenId = 10;
        lesson.lanMuList = {column};
        PageTemplates::setMuBanType("lianxi", 2);
        CourseOpener::recordMuBanTypes({lesson});
        QCOMPARE(PageTemplates::getMuBanType("zici1"), 3);
        QCOMPARE(PageTemplates::getMuBanType("mubiao2"), 2);
        QCOMPARE(PageTemplates::getMuBanType("lianxi"), 1);
    }
};

QTEST_MAIN(TstCourseOpener)
#include "tst_courseopener.moc"
