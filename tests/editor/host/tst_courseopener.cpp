// Opening a course: the two files checked before and after loading, what the window shows
// of the course, and how long a silent platform may hold the opening.

#include <QtTest>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include "coursefileset.h"
#include "cdianzishumaindialog.h"
#include "cdzscourselayoutdialog.h"
#include "cdzswebpagedialog.h"
#include "columnstatuslookup.h"
#include "courseopener.h"
#include "ctreewidget.h"
#include "editorglobals.h"
#include "editorwindowfixture.h"
#include "hostfixture.h"
#include "navigationfiles.h"
#include "pagetemplates.h"
#include "renameset.h"
#include "servicesettings.h"

using namespace HostFixture;

namespace {

// The platform's web API on loopback: it takes every request and, when silent, never answers
// (a frozen database), else answers with no rows. Counts the requests it was sent.
class Platform : public QObject
{
public:
    explicit Platform(bool silent)
        : m_silent(silent)
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            }
        });
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    int requests = 0;

private:
    void read(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        int end;
        while ((end = buffer.indexOf("\r\n\r\n")) >= 0) {
            buffer.remove(0, end + 4);
            ++requests;
            if (m_silent)
                continue;
            const QByteArray body = "\"{\\\"Code\\\":0,\\\"Info\\\":[]}\"";
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                          + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        }
    }

    bool m_silent;
    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

} // namespace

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

    // A save of the course files that was cut off once its journal was written is finished
    // before the course is read; where a file it would replace is no longer the one it replaced
    // (here a folder stands there now), nothing of it is put in place and the course is read as
    // it is on disk.
    void interruptedSaveIsFinishedBeforeReading_data()
    {
        QTest::addColumn<bool>("blocked");   // a folder stands where the minFrame file goes
        QTest::newRow("finished") << false;
        QTest::newRow("blocked") << true;
    }
    void interruptedSaveIsFinishedBeforeReading()
    {
        QFETCH(bool, blocked);
        const QString project = m_dir.path() + "/cut-" + QTest::currentDataTag();
        const QString tree = NavigationFiles::treeFilePath(project);
        const QString minFrame = NavigationFiles::minFrameFilePath(project);
        QVERIFY(writeFile(tree, "mlData = {option:\"old\"}"));
        QVERIFY(writeFile(NavigationFiles::frameFilePath(project), "frameHref={}"));
        QVERIFY(writeFile(minFrame, "frameHref={}"));
        QVERIFY(writeFile(CourseFileSet::newFilePath(tree), "mlData = {option:\"new\"}"));
        QVERIFY(writeFile(CourseFileSet::newFilePath(minFrame), "frameHref={href:[]}"));
        RenameSet cutOff(project + "/vemoyw", QFileInfo(CourseFileSet::commitListPath(project)).fileName());
        QList<RenameSet::File> files;
        for (const QString name : {"js/json.js", "minFrame/js/json.js"}) {
            RenameSet::File file;
            file.name = name;
            file.staged = name + ".new";
            file.aside = name + ".old";
            files << file;
        }
        QVERIFY(cutOff.begin(&files));
        if (blocked) {
            QVERIFY(QFile::remove(minFrame));
            QVERIFY(QDir().mkpath(minFrame + "/x"));
        }
        strCurProjectPath = project;

        QByteArray treeRead;
        QVERIFY(CourseOpener::openCurrentOpenFileInfo([&] { treeRead = readFile(tree); }));
        QCOMPARE(treeRead, blocked ? QByteArray("mlData = {option:\"old\"}") : QByteArray("mlData = {option:\"new\"}"));
        if (!blocked)
            QCOMPARE(readFile(minFrame), QByteArray("frameHref={href:[]}"));
        QVERIFY(!QFileInfo::exists(CourseFileSet::commitListPath(project)));
        QVERIFY(!QFileInfo::exists(CourseFileSet::newFilePath(minFrame)));
        QVERIFY(!QFileInfo::exists(CourseFileSet::newFilePath(tree)));
        QVERIFY(!QFileInfo::exists(CourseFileSet::oldFilePath(tree)));
        QVERIFY(!QFileInfo::exists(CourseFileSet::lockPath(project)));
        QCOMPARE(m_boxes.messages, QStringList());
    }

    // Every way into a course that is on disk (a card of the course list; the folder box's 确认
    // on a folder that is there already, as on a second run) finishes an interrupted save before
    // reading and shows the editor. A platform that never answers holds it only for one deadline
    // shared by all its look-ups; the course opens with what is on disk, the teacher is told, and
    // the columns' statuses are unread, not free.
    void everyOpeningRepairsAndHoldsOneDeadline_data()
    {
        QTest::addColumn<bool>("viaFolderBox");
        QTest::addColumn<bool>("silent");
        QTest::newRow("course card, platform answers") << false << false;
        QTest::newRow("course card, platform silent") << false << true;
        QTest::newRow("folder box, platform answers") << true << false;
        QTest::newRow("folder box, platform silent") << true << true;
    }
    void everyOpeningRepairsAndHoldsOneDeadline()
    {
        QFETCH(bool, viaFolderBox);
        QFETCH(bool, silent);
        Platform platform(silent);
        qputenv("VEMO_PLATFORM_API_BASE", platform.base().toUtf8());
        // Each request alone could wait far longer than the opening may.
        qputenv("VEMO_PLATFORM_REQUEST_TIMEOUT_MS", "20000");
        qputenv("VEMO_PLATFORM_OPEN_DEADLINE_MS", "600");
        ServiceSettings::instance().reload();
        auto restore = qScopeGuard([] {
            qunsetenv("VEMO_PLATFORM_API_BASE");
            qunsetenv("VEMO_PLATFORM_REQUEST_TIMEOUT_MS");
            qunsetenv("VEMO_PLATFORM_OPEN_DEADLINE_MS");
            ServiceSettings::instance().reload();
            iMuBanIndex = -1;
        });

        const QString parent = m_dir.path() + "/open " + QTest::currentDataTag();
        const QString project = parent + "/测试课程";
        QVERIFY(EditorWindowFixture::write(project));
        // A save of the course files cut off once its new tree file was written.
        const QString tree = NavigationFiles::treeFilePath(project);
        const QByteArray newTree = readFile(tree).replace("古诗二首", "古诗三首");
        QVERIFY(writeFile(CourseFileSet::newFilePath(tree), newTree));
        QVERIFY(writeFile(CourseFileSet::commitListPath(project), "js/json.js\n"));

        CDzsWebPageDialog::setEditorPageFactory([] { return new CDianZiShuMainDialog(); });
        CDzsWebPageDialog home;
        EditorWindowFixture::chooseCourse(project);
        if (viaFolderBox) {
            // What the box leaves: the course's folder chosen, no template.
            projectCourse.project_path = parent + "/";
            iMuBanIndex = -1;
            bOpenOrAdd = false;
            emit home.courseLayoutDialog()->clickAddKeChengSignal();
        } else {
            emit home.courseLayoutDialog()->showDzsMainSignal();
        }
        CDzsWebPageDialog::setEditorPageFactory({});

        QVERIFY(home.isEditorShown());
        QVERIFY(!home.isDownloadRunning());
        QCOMPARE(QDir::cleanPath(strCurProjectPath), QDir::cleanPath(project));
        QCOMPARE(readFile(tree), newTree);
        QVERIFY(!QFileInfo::exists(CourseFileSet::commitListPath(project)));
        auto *treeWidget = home.dianZiShuMainDialog()->findChild<CTreeWidget *>("treeWidget");
        QVERIFY(treeWidget && treeWidget->topLevelItemCount() > 0);
        QVERIFY(platform.requests >= 1);
        int columns = 0;
        for (const struKeWenNeiRong &lesson : qAsConst(keWenNeiRongList)) {
            for (const struKeWenLanMu &column : lesson.lanMuList) {
                ++columns;
                QCOMPARE(column.iStatus, silent ? ColumnStatusLookup::kUnknown : 0);
            }
        }
        QVERIFY(columns > 0);
        if (!silent) {
            QCOMPARE(m_boxes.messages, QStringList());
            return;
        }
        QCOMPARE(m_boxes.messages.size(), 1);
        QVERIFY2(m_boxes.messages.first().startsWith("平台没有应答"), qPrintable(m_boxes.messages.first()));
        // Once the deadline had passed no look-up was sent: the first one used it up.
        QCOMPARE(platform.requests, 1);

        // 保存 right after: the save's platform requests wait one deadline as well, not a
        // request's time limit each.
        m_boxes.messages.clear();
        auto *save = home.dianZiShuMainDialog()->findChild<QWidget *>("label_baocun");
        QVERIFY(save);
        QElapsedTimer clock;
        clock.start();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(save, &press);
        QVERIFY2(clock.elapsed() < 10000, QByteArray::number(clock.elapsed()));
        QCOMPARE(m_boxes.messages, QStringList{"保存成功"});
        QCOMPARE(platform.requests, 2);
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
