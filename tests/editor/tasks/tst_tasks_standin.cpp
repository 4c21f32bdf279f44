// The task dialogs against the local platform stand-in: an assignment writes its rows (and
// nothing without a stage), a taken column is refused on its own assignment, a new stage is
// used with the server's id, a remark with pictures lands in a row and on the FTP server, a
// failed upload stores nothing, and only the author deletes a remark.

#include <QtTest>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QListWidget>
#include <QNetworkReply>
#include <QPainter>
#include <QTextEdit>
#include <QUrlQuery>
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <vector>

#include "../standinweb.h"
#include "ctaskdetaildialog.h"
#include "columnstatuslookup.h"
#include "ctaskzhipaidialog.h"
#include "editorglobals.h"
#include "projectcourserecord.h"
#include "servicesettings.h"
#include "taskassignment.h"
#include "taskdialoghooks.h"
#include "taskfixture.h"
#include "ui_ctaskdetaildialog.h"
#include "ui_ctaskzhipaidialog.h"
#include "picturelabel.h"

using namespace StandinWeb;
using namespace TaskFixture;

namespace {

// Sends one write statement to the platform. Callers here pass "1" with an insert and "2" with a
// delete.
void change(const QString &sql, const QString &type)
{
    runSql(sql, type);
}

// Statements of writes sent after seq.
QStringList writesSince(int seq)
{
    // Take seq from lastSeq() just before the action under test. The result keeps the log's order,
    // so a test can say which write came first.
    QStringList sqls;
    for (const QJsonValue &v : requestLog()) {
        const QJsonObject e = v.toObject();
        // Strictly greater, so the request that already had this number when the caller noted it
        // is left out. Reads go to another path and are not collected.
        if (e.value("seq").toInt() > seq && e.value("path").toString() == "/api/Platform/ChangeData")
            sqls.append(e.value("sql").toString());
    }
    return sqls;
}

// The demo course of the team-work rows: unit 1 with lesson 1301000011 (project 5301's columns),
// unit 2 with lesson 1301000012.
void setUpCourse()
{
    // Both lists are replaced whole rather than amended, so statuses changed or units appended by
    // one test are gone when init() runs for the next. The lists run in parallel: the lesson of
    // unit n sits at index n - 1, which assigningTwoColumnsWritesTheRows relies on.
    danYuanInfoList = {unit(1, QStringLiteral("第一单元"), {QStringLiteral("观潮")}, {QStringLiteral("1301000011")}),
                       unit(2, QStringLiteral("第二单元"), {QStringLiteral("看图写话")}, {QStringLiteral("1301000012")})};
    const int a = 1301000011;
    const int b = 1301000012;
    // The last argument is the status the model starts with: 0 for a free column, 2 for 1301000104
    // and 1301000106, which the taken-column test needs as already claimed.
    keWenNeiRongList = {lesson(a, {column(a, 1301000101, QStringLiteral("课文朗读"), 0),
                                   column(a, 1301000102, QStringLiteral("生字学习"), 0),
                                   column(a, 1301000103, QStringLiteral("课后练习"), 0),
                                   column(a, 1301000104, QStringLiteral("拓展阅读"), 2),
                                   column(a, 1301000106, QStringLiteral("词语积累"), 2),
                                   column(a, 1301000107, QStringLiteral("朗读比赛"), 0)}),
                        lesson(b, {column(b, 1301000105, QStringLiteral("看图说话"), 0),
                                   column(b, 1301000108, QStringLiteral("写话练习"), 0)})};
    iCurDanYuanNo = 1;
    iCurKeWenId = 1301000011;
    iCurLanMuId = 0;
}

// Finds a column's check box by the id at the end of its object name. The underscore belongs to
// the match, so an id that merely ends in the same digits does not fit. The result is null when
// the dialog shows no such column.
QCheckBox *columnBox(CTaskZhiPaiDialog &dialog, int columnId)
{
    for (QCheckBox *box : dialog.findChildren<QCheckBox *>()) {
        if (box->objectName().endsWith(QStringLiteral("_%1").arg(columnId)))
            return box;
    }
    return nullptr;
}

// Relies on the combo box listing the users in the order of userList(), since the list index is
// used as the combo index. An id that is not in the list leaves the selection as it was.
void chooseTeacher(CTaskZhiPaiDialog &dialog, int userId)
{
    for (int i = 0; i < dialog.userList().size(); ++i) {
        if (dialog.userList().at(i).UserID == userId)
            dialog.form()->comboBox_yonghu->setCurrentIndex(i);
    }
}

// sendEvent() hands the press straight to the widget, whether it is shown or not, and returns once
// it is handled. The handler itself is tested this way, not just the hiding of the label.
void pressEvenIfHidden(QWidget *widget)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

// Makes a small plain picture with a white mark, so that the pictures can be told apart by eye in
// a screenshot. Drawing text needs the application object that QTEST_MAIN creates.
QImage picture(const QColor &colour, const QString &mark)
{
    QImage image(108, 104, QImage::Format_RGB32);
    image.fill(colour);
    QPainter p(&image);
    p.setPen(Qt::white);
    QFont f;
    f.setPixelSize(40);
    f.setBold(true);
    p.setFont(f);
    p.drawText(image.rect(), Qt::AlignCenter, mark);
    return image;
}

QString standinDir()
{
    return QString::fromLocal8Bit(qgetenv("VEMO_STANDIN_DIR"));
}

// The platform's web API behind a relay that can stop as a platform stopped with SIGSTOP: what
// is sent meanwhile waits unanswered (the kernel queues it for the stopped process), and once it
// goes on, the waiting requests reach the platform and are run although their senders gave up.
class StoppableRelay : public QObject
{
public:
    // The platform address is fixed here, so it has to be the real one and not the relay's own.
    // Everything runs in the event loop of the thread that made the relay, hence bytes move only
    // while that loop turns, also when a dialog waits for its answer.
    explicit StoppableRelay(const QUrl &platform)
        : m_platform(platform)
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting connections, so all of them
            // are taken.
            while (QTcpSocket *client = m_server.nextPendingConnection()) {
                // A pending socket belongs to the server at first. As a child of the relay it
                // lives until the relay goes.
                client->setParent(this);
                // Each Link is allocated on its own because the lambdas keep its address: the
                // vector may move its elements when it grows, but the Link stays where it is.
                // Links are not removed while the relay lives, so those addresses remain valid.
                m_links.push_back(std::make_unique<Link>());
                Link *link = m_links.back().get();
                link->client = client;
                connect(client, &QTcpSocket::readyRead, this, [this, link] { fromClient(link); });
            }
        });
        // Port 0 lets the system choose a free port, which base() then reports. Test runs side by
        // side therefore do not compete for one number.
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    // Only sets a flag. Connections are still accepted and their bytes still read, so a sender
    // sees an open connection that never answers, not a refused one.
    void stop() { m_stopped = true; }
    // Hands over what piled up on each connection. The held mark stays on the link, as passOn()
    // needs it to count the answers that now arrive. With nothing waiting the call does nothing.
    void resume()
    {
        m_stopped = false;
        for (const auto &link : m_links) {
            if (!link->pending.isEmpty())
                passOn(link.get());
        }
    }
    // The platform goes down instead: what was sent while it was stopped never reaches it.
    void dropHeld()
    {
        // Clearing the flag first means that connections made from now on pass normally. Only
        // links that sent something during the silence are cut; the others have nothing waiting.
        m_stopped = false;
        for (const auto &link : m_links) {
            if (!link->held)
                continue;
            link->pending.clear();
            // Closes the connection at once, so the sender meets a broken connection instead of
            // waiting on.
            if (link->client)
                link->client->abort();
        }
    }
    // Requests sent while it was stopped, and how many of them the platform has answered since.
    int held() const { return m_held; }
    // Tests wait until this equals held() before they look at the database. Otherwise a late write
    // could still arrive after the check.
    int heldAnswered() const { return m_heldAnswered; }

private:
    // One client connection together with its own connection to the platform.
    struct Link
    {
        // Becomes null if the socket is deleted, so an answer that comes late is dropped rather
        // than written to a dead object.
        QPointer<QTcpSocket> client;
        // Made when the first bytes are passed on. Until then a connection that was only ever held
        // has not touched the platform.
        QTcpSocket *platform = nullptr;
        // Bytes read from the client and not yet written to the platform, in the order they came.
        QByteArray pending;
        // Set once something arrives during a silence and not cleared again. It marks the link for
        // dropHeld() and for the counting of answers.
        bool held = false;
    };

    // Bytes always join pending first and are then either kept or passed on, so what arrives after
    // a silence cannot overtake what was held during it.
    void fromClient(Link *link)
    {
        const QByteArray data = link->client->readAll();
        link->pending += data;
        if (m_stopped) {
            link->held = true;
            // Requests are counted by the blank line that ends their header. One POST that arrives
            // whole adds 1, two on the same connection add 2.
            m_held += data.count("\r\n\r\n");
            return;
        }
        passOn(link);
    }
    // Sends the pending bytes, opening the platform connection on first use. That first call
    // writes nothing itself: connecting takes time, so the connected handler does the writing.
    void passOn(Link *link)
    {
        if (!link->platform) {
            link->platform = new QTcpSocket(this);
            connect(link->platform, &QTcpSocket::readyRead, this, [this, link] {
                const QByteArray answer = link->platform->readAll();
                // An answer is recognised by the start of its status line. The count is taken
                // before the client is looked at, so an answer whose sender has given up still
                // counts, and that is the case the tests wait for.
                if (link->held)
                    m_heldAnswered += answer.count("HTTP/1.");
                if (link->client)
                    link->client->write(answer);
            });
            connect(link->platform, &QTcpSocket::connected, this, [link] {
                // Empties pending in the same step as it is written, so no request goes to the
                // platform twice. Bytes that arrived while the connection was being made are sent
                // along here.
                link->platform->write(std::exchange(link->pending, {}));
            });
            link->platform->connectToHost(m_platform.host(), quint16(m_platform.port()));
            return;
        }
        // While the connection is still being made the bytes stay in pending, and the connected
        // handler takes them.
        if (link->platform->state() == QAbstractSocket::ConnectedState)
            link->platform->write(std::exchange(link->pending, {}));
    }

    QUrl m_platform;
    QTcpServer m_server;
    std::vector<std::unique_ptr<Link>> m_links;
    bool m_stopped = false;
    int m_held = 0;
    int m_heldAnswered = 0;
};

// The program talks to the platform through a stoppable relay, with a short opening deadline and a
// long request time-out, until this goes: then the relay goes on and the settings are as before.
class RelayedPlatform
{
public:
    // The order matters: the relay reads the platform's address in the initialiser, before the
    // variable below points the program at the relay. The other way round the relay would connect
    // to itself.
    RelayedPlatform()
        : relay(QUrl(ServiceSettings::instance().apiBase()))
    {
        qputenv("VEMO_PLATFORM_API_BASE", relay.base().toUtf8());
        // The two times are far apart on purpose. A dialog that gives up after about 2 seconds
        // obeys the deadline; one that takes 60 has waited for the request's own time-out.
        qputenv("VEMO_PLATFORM_OPEN_DEADLINE_MS", "2000");
        qputenv("VEMO_PLATFORM_REQUEST_TIMEOUT_MS", "60000");
        ServiceSettings::instance().reload();
    }
    // Takes the overrides out of the environment, then reloads, since the settings object keeps
    // working with what it read last. As a destructor it also runs when a failed check leaves the
    // test early.
    ~RelayedPlatform()
    {
        relay.resume();
        qunsetenv("VEMO_PLATFORM_API_BASE");
        qunsetenv("VEMO_PLATFORM_OPEN_DEADLINE_MS");
        qunsetenv("VEMO_PLATFORM_REQUEST_TIMEOUT_MS");
        ServiceSettings::instance().reload();
    }
    // Once the silence is over, a busy machine's platform may take longer than the short deadline.
    void answersFromNowOn()
    {
        // Call this after the silent part of a test and before the step that is expected to
        // succeed.
        qputenv("VEMO_PLATFORM_OPEN_DEADLINE_MS", "60000");
        ServiceSettings::instance().reload();
    }
    // The object stands for settings of the whole process, so a second one that undoes them at
    // another time is ruled out.
    RelayedPlatform(const RelayedPlatform &) = delete;
    RelayedPlatform &operator=(const RelayedPlatform &) = delete;

    StoppableRelay relay;
};

} // namespace

class TestTasksStandin : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before everything else, and a failure here skips all tests. init()
    // and cleanup() run around each test, and around each data row where a test has them.
    void initTestCase();
    void init();
    void cleanup();

    void assigningTwoColumnsWritesTheRows_data();
    void assigningTwoColumnsWritesTheRows();
    void noStageOnTheServerWritesNothing();
    void newStageIsUsedWithTheServersId();
    void takenColumnDecidedOnItsOwnAssignment_data();
    void takenColumnDecidedOnItsOwnAssignment();
    void unreadStatusIsNeverTakenForFree_data();
    void unreadStatusIsNeverTakenForFree();
    void escapeAndReopenShowEachUnitOnce();
    void noAnswerWritesNothing_data();
    void noAnswerWritesNothing();

    void threadShowsNewestFirst();
    void onlyTheAuthorDeletesARemark();
    void remarkWithTwoPicturesIsStoredAndUploaded();
    void failedPictureUploadIsShownAsFailed();
    void unansweredRemarkIsPostedOnce_data();
    void unansweredRemarkIsPostedOnce();

private:
    // Becomes the current folder, so the dialogs' local picture folders land here and go with the
    // object.
    QTemporaryDir m_workDir;
    // Holds the pictures a teacher would pick. Kept apart from the working folder, so a picture
    // found there was put there by a dialog or by the test.
    QTemporaryDir m_pictures;
    // Texts the dialogs wanted to show the teacher, in order. Comparing the whole list also
    // catches a notice too many.
    QStringList m_notices;
    // What the next file selection returns. Set it before pressing the upload label; empty means
    // nothing was chosen.
    QStringList m_picked;
    // Ids of the stages present before the test; cleanup() deletes those that are not among them.
    QList<int> m_stagesBefore;
};

void TestTasksStandin::initTestCase()
{
    ServiceSettings::instance().reload();
    QVERIFY2(!ServiceSettings::instance().apiBase().isEmpty(),
             qPrintable("no platform address in " + ServiceSettings::instance().filePath()));
    QVERIFY(m_workDir.isValid());
    QVERIFY(m_pictures.isValid());
    // The columns' picture folders are made below the working folder.
    QVERIFY(QDir::setCurrent(m_workDir.path()));
    QVERIFY(picture(QColor("#4FB8E0"), "A").save(m_pictures.filePath("a.png")));
    QVERIFY(picture(QColor("#F5B94A"), "B").save(m_pictures.filePath("b.png")));
    // Eleven pictures, one more than a remark may carry. The hue moves by 30 degrees each time,
    // from 30 for the first to 330 for the last, so no two are alike.
    for (int i = 1; i <= 11; ++i)
        QVERIFY(picture(QColor::fromHsv(i * 30 % 360, 150, 220), QString::number(i))
                    .save(m_pictures.filePath(QStringLiteral("n%1.png").arg(i))));
}

// Gives each test the same starting point: the demo course, 王芳 as both the current user and the
// leader of project 5301, no selected column, and empty lists of notices and picked files.
void TestTasksStandin::init()
{
    setUpCourse();
    g_curUser = struUserInfo{1001, QStringLiteral("王芳"), 5};
    projectCourse = struProjectCourse();
    projectCourse.project_id = 5301;
    projectCourse.leader_user_id = 1001;
    curKeWenLanMu = struKeWenLanMu();
    m_notices.clear();
    m_picked.clear();
    // The hook captures this test object and stays installed beyond this function, so cleanup()
    // has to remove it.
    TaskDialogHooks::setNoticeHook([this](QWidget *, const QString &text) { m_notices.append(text); });
    TaskDialogHooks::setOpenFilesHook(
        [this](QWidget *, const QString &, const QString &, const QString &) { return m_picked; });
    m_stagesBefore.clear();
    for (const struTaskStage &stage : TaskAssignment::loadStages().value_or(QList<struTaskStage>()))
        m_stagesBefore.append(stage.ID);
}

// Runs after a failed test as well, which is why a fault on the stages is lifted here and not at
// the end of the test that set it.
void TestTasksStandin::cleanup()
{
    TaskDialogHooks::setNoticeHook({});
    TaskDialogHooks::setOpenFilesHook({});
    // Has to come before the stages are read below: while the fault is on, the reading returns no
    // rows and the stages made by the test would stay.
    setFault("/api/Platform/QueryList", "none", "js_task_stage_t");
    // Other tests count the demo stages: take out the ones made here.
    for (const struTaskStage &stage : TaskAssignment::loadStages().value_or(QList<struTaskStage>())) {
        if (!m_stagesBefore.contains(stage.ID))
            change(QStringLiteral("delete from js_task_stage_t where ID = %1").arg(stage.ID), "2");
    }
    // Carries out pending deleteLater() calls now, so widgets of a closed dialog do not live on
    // into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestTasksStandin::assigningTwoColumnsWritesTheRows_data()
{
    QTest::addColumn<int>("projectId");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("lesson");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    // 1 in both rows for different reasons: project 5301 already has its leader and gains nobody,
    // while project 5302 has no members and gains the chosen teacher.
    QTest::addColumn<int>("membersAfter");
    QTest::newRow("project with a member") << 5301 << 1 << 1301000011 << 1301000101 << 1301000102 << 1;
    QTest::newRow("project without members") << 5302 << 2 << 1301000012 << 1301000105 << 1301000108 << 1;
}

// Follows one confirmed assignment through everything it touches: the assignment row, the column's
// page, the thread entry, the model in memory and the project's members.
void TestTasksStandin::assigningTwoColumnsWritesTheRows()
{
    QFETCH(int, projectId);
    QFETCH(int, unit);
    QFETCH(int, lesson);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(int, membersAfter);
    // Replaces the values from init(). This has to happen before addDanYuanInfo(), which fills the
    // dialog from the current unit and lesson.
    projectCourse.project_id = projectId;
    iCurDanYuanNo = unit;
    iCurKeWenId = lesson;

    CTaskZhiPaiDialog dialog;
    dialog.addDanYuanInfo();
    dialog.show();
    // The stage offered without any choice by the teacher. Its id is the stage_id of 1 checked
    // further down.
    QCOMPARE(dialog.form()->comboBox_jieduan->currentText(), QStringLiteral("制作"));
    QVERIFY(dialog.userList().size() >= 3);
    chooseTeacher(dialog, 1002);
    tick(columnBox(dialog, first));
    tick(columnBox(dialog, second));
    // A picture of the dialog is saved only when the variable names a file, and only for the first
    // row, so the second does not overwrite it.
    const QString shot = QString::fromLocal8Bit(qgetenv("VEMO_TASKS_ZHIPAI_SCREENSHOT"));
    if (!shot.isEmpty() && projectId == 5301) {
        initCoursesResources();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.grab().save(shot));
    }
    // The label acts on the press and the work is finished when the call returns, so the results
    // are checked without waiting.
    QTest::mousePress(dialog.form()->label_queren, Qt::LeftButton);

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QVERIFY(m_notices.isEmpty());
    for (int id : {first, second}) {
        const QJsonArray users = queryRows(
            QStringLiteral("SELECT user_id, create_user_id from js_task_user_t where module_id = %1").arg(id));
        // Exactly one row: a confirm that wrote the assignment twice would fail here.
        QCOMPARE(users.size(), 1);
        QCOMPARE(users.at(0)["user_id"].toInt(), 1002);
        QCOMPARE(users.at(0)["create_user_id"].toInt(), 1001);
        const QJsonArray page =
            queryRows(QStringLiteral("SELECT status, stage_id, name from js_page_t where module_id = %1").arg(id));
        QCOMPARE(page.size(), 1);
        QCOMPARE(page.at(0)["status"].toInt(), 1);
        QCOMPARE(page.at(0)["stage_id"].toInt(), 1);
        QVERIFY(!page.at(0)["name"].toString().isEmpty());
        const QJsonArray details = queryRows(
            QStringLiteral("SELECT user_id, to_user_id, remarks, pic_name, status, detail_type from js_task_detail_t "
                           "where module_id = %1")
                .arg(id));
        QCOMPARE(details.size(), 1);
        QCOMPARE(details.at(0)["remarks"].toString(), QStringLiteral("指派任务给"));
        QCOMPARE(details.at(0)["user_id"].toInt(), 1001);
        QCOMPARE(details.at(0)["to_user_id"].toInt(), 1002);
        // An entry made by assigning has detail_type 2 and status 0. A remark the teacher writes
        // has 0 and 1, as remarkWithTwoPicturesIsStoredAndUploaded checks.
        QCOMPARE(details.at(0)["detail_type"].toInt(), 2);
        QCOMPARE(details.at(0)["status"].toInt(), 0);
        QCOMPARE(details.at(0)["pic_name"].toString(), QString());
    }
    // The model knows the columns as assigned.
    for (const struKeWenLanMu &c : keWenNeiRongList.at(unit - 1).lanMuList) {
        if (c.iLanMuId == first || c.iLanMuId == second)
            QCOMPARE(c.iStatus, 1);
    }
    // A project without members gets the teacher; one with members gets nobody.
    const QJsonArray members =
        queryRows(QStringLiteral("SELECT user_id from js_project_user_t where project_id = %1").arg(projectId));
    QCOMPARE(members.size(), membersAfter);
    if (projectId == 5302)
        QCOMPARE(members.at(0)["user_id"].toInt(), 1002);
    else
        QCOMPARE(members.at(0)["user_id"].toInt(), 1001);
}

// Without a stage the confirm must stop before its first write. The column chosen is free and a
// teacher is selected, so the missing stage is the only thing in the way.
void TestTasksStandin::noStageOnTheServerWritesNothing()
{
    // Set before the dialog exists, so no reading of the stages can slip through earlier. The
    // query succeeds but returns nothing, unlike a failed request.
    setFault("/api/Platform/QueryList", "no_rows", "js_task_stage_t");
    CTaskZhiPaiDialog dialog;
    dialog.addDanYuanInfo();
    dialog.show();
    QVERIFY(dialog.taskStageList().isEmpty());
    QCOMPARE(dialog.form()->comboBox_jieduan->currentText(), QString());
    chooseTeacher(dialog, 1002);
    tick(columnBox(dialog, 1301000107));
    // Taken after the dialog has been filled and ticked, so that only writes caused by the confirm
    // are counted.
    const int seq = lastSeq();
    QTest::mousePress(dialog.form()->label_queren, Qt::LeftButton);
    QCOMPARE(writesSince(seq), QStringList());
    QVERIFY(dialog.isVisible());
    // Rejected is also what a dialog reports before it has been closed. Together with the
    // visibility check above, it shows that the dialog stays open for another try.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(queryRows("SELECT ID from js_task_user_t where module_id = 1301000107").isEmpty());
}

void TestTasksStandin::newStageIsUsedWithTheServersId()
{
    // The process id keeps the name apart from a stage that another run may have left, so the
    // query below finds exactly one row.
    const QString name = QStringLiteral("复审%1").arg(QCoreApplication::applicationPid());
    CTaskZhiPaiDialog dialog;
    dialog.addDanYuanInfo();
    dialog.show();
    // Types a text that the list does not offer, which makes the confirm create the stage first
    // and then assign with it.
    dialog.form()->comboBox_jieduan->setEditText(name);
    chooseTeacher(dialog, 1003);
    tick(columnBox(dialog, 1301000103));
    QTest::mousePress(dialog.form()->label_queren, Qt::LeftButton);

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    const QJsonArray stage =
        queryRows(QStringLiteral("SELECT ID from js_task_stage_t where stage_name = '%1'").arg(name));
    QCOMPARE(stage.size(), 1);
    const int id = stage.at(0)["ID"].toInt();
    // The id has to be a new one, not one of the low ids 1 to 3, and the page below must carry the
    // same number.
    QVERIFY(id > 3);
    const QJsonArray page = queryRows("SELECT stage_id, name from js_page_t where module_id = 1301000103");
    QCOMPARE(page.at(0)["stage_id"].toInt(), id);
    QCOMPARE(page.at(0)["name"].toString(), QStringLiteral("课后练习"));
    bool listed = false;
    // Name and id must match in one entry: a stage listed under a placeholder id would not do.
    for (const struTaskStage &s : dialog.taskStageList())
        listed = listed || (s.stage_name == name && s.ID == id);
    QVERIFY(listed);
}

void TestTasksStandin::takenColumnDecidedOnItsOwnAssignment_data()
{
    QTest::addColumn<int>("columnId");
    QTest::addColumn<int>("selectedTaskUser");
    QTest::addColumn<bool>("refused");
    // 张丽 took 1301000104; the selected column being the leader's own changes nothing.
    QTest::newRow("someone else's") << 1301000104 << 1001 << true;
    // The leader took 1301000106 back herself; a selected column of 张丽's changes nothing.
    QTest::newRow("the leader's own") << 1301000106 << 1003 << false;
}

// Both rows would turn out the other way if the dialog looked at the selected column instead of
// the ticked one. For 1301000104 the selected column belongs to 1001, the leader, and would allow
// the change; for 1301000106 it belongs to 1003 and would refuse it.
void TestTasksStandin::takenColumnDecidedOnItsOwnAssignment()
{
    QFETCH(int, columnId);
    QFETCH(int, selectedTaskUser);
    QFETCH(bool, refused);
    // The selected column is 1301000107, which is not the one being ticked, so the two cannot be
    // mixed up unnoticed.
    curKeWenLanMu = column(1301000011, 1301000107, QStringLiteral("朗读比赛"), 2);
    curKeWenLanMu.iTaskUserId = selectedTaskUser;

    CTaskZhiPaiDialog dialog;
    dialog.addDanYuanInfo();
    dialog.show();
    chooseTeacher(dialog, 1002);
    tick(columnBox(dialog, columnId));
    const int seq = lastSeq();
    QTest::mousePress(dialog.form()->label_queren, Qt::LeftButton);

    QStringList columnWrites;
    // Only statements that name this column count, as a confirm may write other rows too.
    for (const QString &sql : writesSince(seq)) {
        if (sql.contains(QString::number(columnId)))
            columnWrites.append(sql);
    }
    const QJsonArray details =
        queryRows(QStringLiteral("SELECT ID from js_task_detail_t where module_id = %1").arg(columnId));
    // A column can have several assignment rows. The newest one tells who holds it, so it is
    // sorted to the front.
    const QJsonArray users = queryRows(QStringLiteral("SELECT user_id from js_task_user_t where module_id = %1 "
                                                      "order by create_time desc")
                                           .arg(columnId));
    if (refused) {
        QCOMPARE(m_notices, QStringList{QStringLiteral("拓展阅读任务已经被领取,不能重新分配")});
        QCOMPARE(columnWrites, QStringList());
        QVERIFY(details.isEmpty());
        QCOMPARE(users.at(0)["user_id"].toInt(), 1003);
    } else {
        QVERIFY(m_notices.isEmpty());
        QCOMPARE(columnWrites.size(), 3);   // the assignment moved, the stage, the thread entry
        // A column taken back has an assignment row already, and that row is changed instead of a
        // second one being added.
        QVERIFY(columnWrites.at(0).startsWith("update js_task_user_t set user_id = 1002"));
        QCOMPARE(details.size(), 1);
        QCOMPARE(users.at(0)["user_id"].toInt(), 1002);
    }
    // A refused column does not keep the dialog open: it closes as accepted in both cases.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

// The course was opened while the platform was silent: 张丽's claim on 1301000104 was never read
// and the model holds an unread status. Giving the column to 李明 asks the platform again and is
// refused on its answer; while the platform still cannot say, nothing is written and the teacher
// is told why.
void TestTasksStandin::unreadStatusIsNeverTakenForFree_data()
{
    QTest::addColumn<bool>("platformFails");
    QTest::addColumn<QString>("notice");
    QTest::newRow("asked again") << false << QStringLiteral("拓展阅读任务已经被领取,不能重新分配");
    QTest::newRow("still no answer")
        << true << QStringLiteral("平台没有应答，以下栏目是否已被领取无法确认，没有指派，请稍后重试：拓展阅读");
}

// Runs the same confirm with the claim readable and unreadable. In neither case may 张丽 lose the
// column.
void TestTasksStandin::unreadStatusIsNeverTakenForFree()
{
    QFETCH(bool, platformFails);
    QFETCH(QString, notice);
    const int columnId = 1301000104;
    // Marks every column of the first lesson as unread, as if the course had been opened during
    // the silence.
    for (struKeWenLanMu &c : keWenNeiRongList[0].lanMuList)
        c.iStatus = ColumnStatusLookup::kUnknown;
    // Lifts the fault however the test ends. cleanup() lifts only the one on the stages.
    auto restore = qScopeGuard([] { setFault("/api/Platform/QueryList", "none", "js_page_t"); });
    if (platformFails)
        setFault("/api/Platform/QueryList", "http500", "js_page_t");

    CTaskZhiPaiDialog dialog;
    dialog.addDanYuanInfo();
    dialog.show();
    chooseTeacher(dialog, 1002);
    tick(columnBox(dialog, columnId));
    const int seq = lastSeq();
    QTest::mousePress(dialog.form()->label_queren, Qt::LeftButton);

    QCOMPARE(m_notices, QStringList{notice});
    for (const QString &sql : writesSince(seq))
        QVERIFY2(!sql.contains(QString::number(columnId)), qPrintable(sql));
    const QJsonArray users = queryRows(
        QStringLiteral("SELECT user_id from js_task_user_t where module_id = %1 order by create_time desc").arg(columnId));
    QCOMPARE(users.at(0)["user_id"].toInt(), 1003);
    const QJsonArray page = queryRows(QStringLiteral("SELECT status from js_page_t where module_id = %1").arg(columnId));
    QCOMPARE(page.at(0)["status"].toInt(), 2);
    // Asked again, the model knows the claim; unanswered, it still knows nothing.
    for (const struKeWenLanMu &c : keWenNeiRongList.at(0).lanMuList) {
        if (c.iLanMuId == columnId)
            QCOMPARE(c.iStatus, platformFails ? ColumnStatusLookup::kUnknown : 2);
    }
}

// Escape hides the dialog without destroying it, so filling it again has to replace the earlier
// rows instead of adding to them.
void TestTasksStandin::escapeAndReopenShowEachUnitOnce()
{
    CTaskZhiPaiDialog dialog;
    // Counts the widgets in a layout and passes over spacers. Rows given to deleteLater() would
    // still be in the layout, so their deletion is carried out first.
    auto count = [&](QLayout *layout) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int n = 0;
        for (int i = 0; i < layout->count(); ++i)
            n += layout->itemAt(i)->widget() ? 1 : 0;
        return n;
    };
    for (int opening = 0; opening < 2; ++opening) {
        dialog.addDanYuanInfo();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(count(dialog.form()->verticalLayout_danyuan), 2);
        QCOMPARE(count(dialog.form()->verticalLayout_kewen), 1);
        // The lesson has six columns and the layout is expected to hold seven widgets, one more
        // than the columns.
        QCOMPARE(count(dialog.form()->verticalLayout_lanmu), 7);
        // Searches the dialog's children rather than the layout, so old labels that were taken out
        // of the layout but not deleted are found as well.
        QCOMPARE(dialog.findChildren<QLabel *>(QRegularExpression("^danyuan_")).size(), 2);
        QCOMPARE(dialog.form()->comboBox_yonghu->count(), dialog.userList().size());
        QCOMPARE(dialog.stageListWidget()->count(), dialog.taskStageList().size());
        QTest::keyClick(&dialog, Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
    }
}

// A platform that stops answering, or a reading it cannot answer, writes nothing that depends
// on it: no assignment without its column's newest assignment, no member without the project's
// members (the platform stopped at the confirm ran the member insert when it went on: a second
// member row). The dialog answers within the deadline and tells the teacher.
void TestTasksStandin::noAnswerWritesNothing_data()
{
    QTest::addColumn<QString>("silence");    // "stopped at ..." or the table whose reading fails
    QTest::addColumn<QStringList>("notices");
    QTest::addColumn<bool>("assigned");      // the columns' rows are written
    const QString columns = QStringLiteral("栏目一、栏目二、栏目三、栏目四");
    const QString unknown = QStringLiteral("平台没有应答，以下栏目是否已被领取无法确认，没有指派，请稍后重试：") + columns;
    QTest::newRow("platform stopped at the confirm") << "stopped at the confirm" << QStringList{unknown} << false;
    // Two notices, in this order: one when the dialog is filled and a second when the teacher
    // confirms all the same.
    QTest::newRow("platform stopped at the opening")
        << "stopped at the opening"
        << QStringList{QStringLiteral("平台没有应答，教师名单或任务阶段没有读到，现在不能指派任务，请稍后再打开。"),
                       QStringLiteral("平台没有应答，教师名单没有读到，没有指派，请关闭后稍后再打开。")}
        << false;
    QTest::newRow("newest assignments unanswered") << "js_task_user_t" << QStringList{unknown} << false;
    // Here the columns can be checked and are assigned. Only the step that depends on the unread
    // member list is left out.
    QTest::newRow("project members unanswered")
        << "js_project_user_t"
        << QStringList{QStringLiteral("平台没有应答，无法确认项目是否已有成员，李明没有加入项目成员。")} << true;
}

// Puts the silence at one chosen point, confirms, lets the platform catch up and only then counts
// rows, because a write that was sent and given up would show only afterwards.
void TestTasksStandin::noAnswerWritesNothing()
{
    QFETCH(QString, silence);
    QFETCH(QStringList, notices);
    QFETCH(bool, assigned);
    // A lesson of four columns of its own and a project whose one member is the leader.
    static int made = 0;
    // Ids of its own for each run and row. With process id 12345 the first row gets lesson
    // 1309345010 and columns 1309345011 to 1309345014; the next row starts at 1309345020. The
    // largest possible value still fits an int.
    const int lesson = 1309000000 + (QCoreApplication::applicationPid() % 1000) * 1000 + 10 * ++made;
    // With process id 12345 the first row gives project 634501.
    const int project = 600000 + (QCoreApplication::applicationPid() % 1000) * 100 + made;
    const QStringList names{QStringLiteral("栏目一"), QStringLiteral("栏目二"), QStringLiteral("栏目三"),
                            QStringLiteral("栏目四")};
    QList<struKeWenLanMu> lessonColumns;
    for (int i = 0; i < names.size(); ++i) {
        lessonColumns << column(lesson, lesson + 1 + i, names.at(i), 0);
        // The columns need real rows with status 0 on the server, because the confirm is judged by
        // what the platform says and not only by the model.
        change(QStringLiteral("insert into js_page_t (course_id, module_id, name, status, create_time, create_user_id, "
                              "stage_id) values (%1, %2, '%3', 0, now(), 1001, 1)")
                   .arg(lesson).arg(lesson + 1 + i).arg(names.at(i)),
               "1");
    }
    // The leader is already a member, so adding 李明 is wrong in every row. Code that took a failed
    // reading for an empty member list would add him.
    change(QStringLiteral("insert into js_project_user_t (project_id, user_id, create_time) values (%1, 1001, now())")
               .arg(project),
           "1");
    danYuanInfoList << unit(3, QStringLiteral("第三单元"), {QStringLiteral("新课")}, {QString::number(lesson)});
    // The namespace has to be written out, since the local number called lesson hides the function
    // of that name.
    keWenNeiRongList << TaskFixture::lesson(lesson, lessonColumns);
    iCurDanYuanNo = 3;
    iCurKeWenId = lesson;
    projectCourse.project_id = project;

    const bool stopping = silence.startsWith("stopped");
    if (!stopping)
        setFault("/api/Platform/QueryList", "http500", silence);
    auto restoreFault = qScopeGuard([&] {
        if (!stopping)
            setFault("/api/Platform/QueryList", "none", silence);
    });
    // Declared before the dialog, so the dialog is destroyed first and the relay is still there
    // for whatever it has open.
    RelayedPlatform platform;
    StoppableRelay &relay = platform.relay;
    // Noted after the rows above were inserted. Their own insert into js_project_user_t would
    // otherwise fail the check on the writes.
    const int seq = lastSeq();

    // A request of its own would wait a minute: each piece of work waits the deadline at most.
    const int hangGuardMs = 30000;
    // The limit of 30 seconds lies between the 2 second deadline and the 60 second request
    // time-out: several pieces of work that each use up the deadline still fit, a single request
    // left to its own time-out does not.
    QElapsedTimer clock;
    CTaskZhiPaiDialog dialog;
    // Silent from before the first reading, so neither the teachers nor the stages can be filled
    // in.
    if (silence == "stopped at the opening")
        relay.stop();
    clock.start();
    dialog.addDanYuanInfo();
    QVERIFY2(clock.elapsed() < hangGuardMs, qPrintable(QString::number(clock.elapsed())));
    dialog.show();
    chooseTeacher(dialog, 1002);
    for (const struKeWenLanMu &c : qAsConst(lessonColumns))
        tick(columnBox(dialog, c.iLanMuId));
    // Silent only now: the dialog has been filled normally, and the confirm is the first to meet
    // the silence.
    if (silence == "stopped at the confirm")
        relay.stop();
    clock.restart();
    QTest::mousePress(dialog.form()->label_queren, Qt::LeftButton);
    QVERIFY2(clock.elapsed() < hangGuardMs, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(m_notices, notices);

    // The platform goes on and runs what it was sent meanwhile.
    relay.resume();
    // Waits until every held request has been answered, so any write among them has been run
    // before the rows are counted. Without a stop both numbers are 0 and the wait ends at once.
    QTRY_COMPARE_WITH_TIMEOUT(relay.heldAnswered(), relay.held(), 20000);
    // Makes sure that the silence caught at least one request; otherwise the checks below would
    // prove nothing.
    if (stopping)
        QVERIFY(relay.held() > 0);
    const QString writes = writesSince(seq).join(QLatin1Char('\n'));
    QVERIFY2(!writes.contains("js_project_user_t"), qPrintable(writes));
    const QJsonArray members =
        queryRows(QStringLiteral("SELECT user_id from js_project_user_t where project_id = %1").arg(project));
    QCOMPARE(members.size(), 1);
    QCOMPARE(members.at(0)["user_id"].toInt(), 1001);
    for (const struKeWenLanMu &c : qAsConst(lessonColumns)) {
        const QJsonArray users =
            queryRows(QStringLiteral("SELECT user_id from js_task_user_t where module_id = %1").arg(c.iLanMuId));
        QCOMPARE(users.size(), assigned ? 1 : 0);
    }
    // Stronger than the row counts: not even a write to another table was sent.
    if (!assigned)
        QCOMPARE(writes, QString());
}

// Checks a stored thread of four entries: order, count, who sees the delete label, and pictures
// that are already on this computer.
void TestTasksStandin::threadShowsNewestFirst()
{
    // Pictures of the older remark, as a member's computer holds them after publishing.
    const QString folder = QDir::currentPath() + "/work/project_detail/1301000201/";
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(picture(QColor("#8BD558"), QStringLiteral("图1")).save(folder + "tu1.png"));
    QVERIFY(picture(QColor("#6F8BEA"), QStringLiteral("图2")).save(folder + "tu2.png"));

    iCurLanMuId = 1301000201;
    CTaskDetailDialog dialog;
    dialog.InitDialog();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.form()->label_detail_count->text(), QStringLiteral("（4）"));
    const QList<QWidget *> rows = threadRows(dialog);
    QCOMPARE(rows.size(), 4);
    QStringList times;
    for (QWidget *row : rows)
        times.append(childLabel(row, "label_time_")->text());
    // The inner parentheses keep the commas of the list from being read as further arguments of
    // the macro.
    QCOMPARE(times, (QStringList{"2024-04-03 10:10:00", "2024-04-03 10:05:00", "2024-04-03 10:00:00",
                                 "2024-04-03 09:55:00"}));
    // isVisible() also depends on the parents, so this holds only because the dialog has been
    // shown.
    QVERIFY(childLabel(rows.at(0), "label_detail_delete_")->isVisible());
    QVERIFY(!childLabel(rows.at(1), "label_detail_delete_")->isVisible());
    QCOMPARE(childLabel(rows.at(2), "label_to_name_")->text(), QStringLiteral("张丽"));
    QCOMPARE(childLabel(rows.at(3), "label_content_")->text(), QStringLiteral("创建任务"));
    const QList<QLabel *> pictures = rows.at(1)->findChildren<QLabel *>(QRegularExpression("^label_tupian_"));
    QCOMPARE(pictures.size(), 2);
    auto *line = rows.at(1)->findChildren<QHBoxLayout *>().value(0);
    QVERIFY(line);
    // The pictures are laid out with the second one first, as the thread itself is.
    QVERIFY(PictureLabel::styleSheet(line->itemAt(0)->widget()).contains("tu2.png"));
    QVERIFY(PictureLabel::styleSheet(line->itemAt(1)->widget()).contains("tu1.png"));

    // Reopening shows each row once.
    dialog.InitDialog();
    QCOMPARE(threadRows(dialog).size(), 4);

    // With a remark being written and its pictures picked: what a teacher sees.
    initCoursesResources();
    // Picked but not published: this part only prepares the screenshot and stores nothing.
    m_picked = QStringList{m_pictures.filePath("a.png"), m_pictures.filePath("b.png")};
    QTest::mousePress(dialog.form()->label_upload_tupian_0, Qt::LeftButton);
    dialog.form()->textEdit->setPlainText(QStringLiteral("第三页的生字笔顺图已补上，请审核。"));
    const QString shot = QString::fromLocal8Bit(qgetenv("VEMO_TASKS_SCREENSHOT"));
    if (!shot.isEmpty()) {
        dialog.resize(dialog.sizeHint());
        QTest::qWait(50);
        QVERIFY(dialog.grab().save(shot));
    }
}

// The delete label carries the remark's id in its object name, and a press acts on that id. The
// test therefore tries a hidden label and a renamed one before the permitted delete.
void TestTasksStandin::onlyTheAuthorDeletesARemark()
{
    iCurLanMuId = 1301000202;
    CTaskDetailDialog dialog;
    dialog.InitDialog();
    dialog.show();
    QCOMPARE(dialog.detailCount(), 3);
    QList<int> ids;
    for (const struTaskDetail &d : dialog.detailList())
        ids.append(d.ID);
    QCOMPARE(ids.size(), 3);
    const int other = dialog.detailList().at(1).ID;   // 张丽's
    QCOMPARE(dialog.detailList().at(1).user_id, 1003);
    const QList<QWidget *> rows = threadRows(dialog);   // newest first: 王芳, 张丽, 王芳

    // The hidden label of another's remark does nothing, nor does a label made to name it.
    const int seq = lastSeq();
    QLabel *hidden = childLabel(rows.at(1), "label_detail_delete_");
    QVERIFY(!hidden->isVisible());
    pressEvenIfHidden(hidden);
    QLabel *own = childLabel(rows.at(0), "label_detail_delete_");
    const QString ownName = own->objectName();
    // Replaces the digits after the last underscore, so a visible label of the user's own now
    // names 张丽's remark. Visibility does not help here; the author has to be checked at the press.
    own->setObjectName(ownName.left(ownName.lastIndexOf('_') + 1) + QString::number(other));
    QTest::mousePress(own, Qt::LeftButton);
    QCOMPARE(writesSince(seq), QStringList());
    QCOMPARE(dialog.detailCount(), 3);
    QCOMPARE(queryRows("SELECT ID from js_task_detail_t where module_id = 1301000202").size(), 3);

    // The author's own remark goes at once, without a question.
    own->setObjectName(ownName);
    // The id is read from the restored name, so the query below looks for exactly the remark that
    // was deleted.
    const int ownId = ownName.mid(ownName.lastIndexOf('_') + 1).toInt();
    QTest::mousePress(own, Qt::LeftButton);
    QCOMPARE(dialog.detailCount(), 2);
    QCOMPARE(dialog.form()->label_detail_count->text(), QStringLiteral("（2）"));
    QCOMPARE(threadRows(dialog).size(), 2);
    QVERIFY(m_notices.isEmpty());
    QVERIFY(queryRows(QStringLiteral("SELECT ID from js_task_detail_t where ID = %1").arg(ownId)).isEmpty());
    QCOMPARE(queryRows(QStringLiteral("SELECT ID from js_task_detail_t where ID = %1").arg(other)).size(), 1);
}

// Covers a whole publish: too many pictures refused, two accepted, the upload, the stored row and
// the refreshed thread.
void TestTasksStandin::remarkWithTwoPicturesIsStoredAndUploaded()
{
    const int columnId = 1301000301;
    iCurLanMuId = columnId;
    CTaskDetailDialog dialog;
    dialog.InitDialog();
    dialog.show();
    QCOMPARE(dialog.detailCount(), 0);

    // More than ten at once are refused first.
    for (int i = 1; i <= 11; ++i)
        m_picked.append(m_pictures.filePath(QStringLiteral("n%1.png").arg(i)));
    QTest::mousePress(dialog.form()->label_upload_tupian_0, Qt::LeftButton);
    QCOMPARE(m_notices, QStringList{QStringLiteral("最多只能上传10张图片。")});
    // Too many pictures are refused as a whole; the first ten are not kept.
    QVERIFY(dialog.pendingPicturePaths().isEmpty());

    m_picked = QStringList{m_pictures.filePath("a.png"), m_pictures.filePath("b.png")};
    QTest::mousePress(dialog.form()->label_upload_tupian_0, Qt::LeftButton);
    QCOMPARE(dialog.pendingPicturePaths().size(), 2);
    const QString text = QStringLiteral("插图已更新，见附图。");
    dialog.form()->textEdit->setPlainText(text);
    QTest::mousePress(dialog.form()->label_fabu, Qt::LeftButton);
    // Both pictures share one upload tool. It exists right after the press, while the upload goes
    // on in the event loop.
    QCOMPARE(dialog.ftpTools().size(), 1);
    // The list becomes empty when the upload has ended, and the row is looked for only after that.
    QTRY_VERIFY_WITH_TIMEOUT(dialog.ftpTools().isEmpty(), 20000);
    // The one notice is the refusal from before, so the publishing itself raised none.
    QCOMPARE(m_notices.size(), 1);

    const QJsonArray rows = queryRows(
        QStringLiteral("SELECT ID, module_id, user_id, to_user_id, remarks, pic_name, status, detail_type from "
                       "js_task_detail_t where module_id = %1")
            .arg(columnId));
    QCOMPARE(rows.size(), 1);
    const QJsonObject row = rows.at(0).toObject();
    // The names are joined with a comma in the order they were picked, without their folder.
    QCOMPARE(row["pic_name"].toString(), QStringLiteral("a.png,b.png"));
    QCOMPARE(row["module_id"].toInt(), columnId);
    QCOMPARE(row["user_id"].toInt(), 1001);
    QCOMPARE(row["to_user_id"].toInt(), 0);
    QCOMPARE(row["status"].toInt(), 1);
    QCOMPARE(row["detail_type"].toInt(), 0);
    QCOMPARE(row["remarks"].toString(), text);
    for (const QString &name : {QStringLiteral("a.png"), QStringLiteral("b.png")}) {
        const QString remote = standinDir() + QStringLiteral("/ftp/work/project_detail/%1/").arg(columnId) + name;
        QVERIFY2(QFileInfo::exists(remote), qPrintable(remote));
        // Comparing sizes as well catches an upload that created the file but broke off.
        QCOMPARE(QFileInfo(remote).size(), QFileInfo(m_pictures.filePath(name)).size());
    }

    // The new remark leads the thread, with its id for the author's delete.
    QCOMPARE(dialog.detailCount(), 1);
    QCOMPARE(dialog.form()->label_detail_count->text(), QStringLiteral("（1）"));
    QVERIFY(dialog.form()->textEdit->toPlainText().isEmpty());
    QVERIFY(dialog.pendingPicturePaths().isEmpty());
    QWidget *top = threadRows(dialog).value(0);
    QVERIFY(top);
    QLabel *remove = childLabel(top, "label_detail_delete_");
    QVERIFY(remove && remove->isVisible());
    // The label must end in the id the server gave the row, since a delete goes by that number.
    QVERIFY(remove->objectName().endsWith(QStringLiteral("_%1").arg(row["ID"].toInt())));
    QCOMPARE(top->findChildren<QLabel *>(QRegularExpression("^label_tupian_")).size(), 2);
}

// The pictures go up before the row is written, so a refused login must leave no row, no thread
// entry and an untouched input.
void TestTasksStandin::failedPictureUploadIsShownAsFailed()
{
    const int columnId = 1301000302;
    iCurLanMuId = columnId;
    qputenv("VEMO_FTP_PASSWORD", "not-the-password");
    ServiceSettings::instance().reload();
    CTaskDetailDialog dialog;
    dialog.InitDialog();
    dialog.show();
    m_picked = QStringList{m_pictures.filePath("a.png")};
    QTest::mousePress(dialog.form()->label_upload_tupian_0, Qt::LeftButton);
    dialog.form()->textEdit->setPlainText(QStringLiteral("这条备注的图片传不上去。"));
    QTest::mousePress(dialog.form()->label_fabu, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(dialog.ftpTools().isEmpty(), 20000);
    // The right password returns only after the upload has ended, so the whole attempt runs with
    // the wrong one.
    qunsetenv("VEMO_FTP_PASSWORD");
    ServiceSettings::instance().reload();

    QCOMPARE(m_notices, QStringList{QStringLiteral("图片上传失败，备注没有发布。")});
    QVERIFY(queryRows(QStringLiteral("SELECT ID from js_task_detail_t where module_id = %1").arg(columnId)).isEmpty());
    QCOMPARE(dialog.detailCount(), 0);
    QVERIFY(threadRows(dialog).isEmpty());
    // The teacher's text and picture stay for another try.
    QCOMPARE(dialog.form()->textEdit->toPlainText(), QStringLiteral("这条备注的图片传不上去。"));
    // The picture is still pending, so the teacher need not pick it again.
    QCOMPARE(dialog.pendingPicturePaths().size(), 1);
}

// 发布 while the platform is stopped: no answer comes in time, so the teacher is told it is not
// known whether the remark was posted. Whether the insert ran once the platform went on or
// never reached it, 发布 again leaves the remark in the thread once.
void TestTasksStandin::unansweredRemarkIsPostedOnce_data()
{
    QTest::addColumn<bool>("insertRuns");
    QTest::newRow("the platform goes on and runs the insert") << true;
    QTest::newRow("the insert never reaches the platform") << false;
}

// Publishes the same text twice around a silence. The two rows differ only in whether the first
// insert took effect, and both must end with one remark.
void TestTasksStandin::unansweredRemarkIsPostedOnce()
{
    QFETCH(bool, insertRuns);
    // With process id 12345 the two rows use columns 1309503451 and 1309503452.
    const int columnId = 1309500000 + int(QCoreApplication::applicationPid() % 1000) * 10 + (insertRuns ? 1 : 2);
    // The last three digits of a process id come round again, so rows left by an earlier run are
    // removed first.
    change(QStringLiteral("delete from js_task_detail_t where module_id = %1").arg(columnId), "2");
    iCurLanMuId = columnId;
    RelayedPlatform platform;
    StoppableRelay &relay = platform.relay;
    auto remarks = [columnId] {
        return queryRows(QStringLiteral("SELECT ID from js_task_detail_t where module_id = %1").arg(columnId)).size();
    };
    CTaskDetailDialog dialog;
    dialog.InitDialog();
    dialog.show();
    QCOMPARE(dialog.detailCount(), 0);
    const QString text = QStringLiteral("第二段的朗读请放慢一些。");
    dialog.form()->textEdit->setPlainText(text);

    // Stopped only after the empty thread has been read, so the publish is the first request to
    // meet the silence.
    relay.stop();
    QTest::mousePress(dialog.form()->label_fabu, Qt::LeftButton);
    const QString unknown =
        QStringLiteral("平台没有应答，不知道备注是否已经发布。再次发布时会先查看备注，已经发布的不会再发一次。");
    QCOMPARE(m_notices, QStringList{unknown});
    // One request and no more: the dialog must not repeat an insert by itself when no answer
    // comes.
    QCOMPARE(relay.held(), 1);
    // The text stays for the teacher's next 发布.
    QCOMPARE(dialog.form()->textEdit->toPlainText(), text);

    if (insertRuns) {
        relay.resume();
        // The insert has to be finished before the second publish, or that one could look too
        // early and find no remark.
        QTRY_COMPARE_WITH_TIMEOUT(relay.heldAnswered(), relay.held(), 20000);
        QCOMPARE(remarks(), 1);
    } else {
        relay.dropHeld();
        QCOMPARE(remarks(), 0);
    }
    platform.answersFromNowOn();
    m_notices.clear();
    // The second press first looks whether the remark is there. In one row it finds it and writes
    // nothing, in the other it finds none and posts it; the count is 1 either way.
    QTest::mousePress(dialog.form()->label_fabu, Qt::LeftButton);
    QCOMPARE(m_notices, QStringList());
    QCOMPARE(remarks(), 1);
    QCOMPARE(dialog.detailCount(), 1);
    QCOMPARE(threadRows(dialog).size(), 1);
    QCOMPARE(childLabel(threadRows(dialog).at(0), "label_content_")->text().trimmed(), text);
    QVERIFY(dialog.form()->textEdit->toPlainText().isEmpty());

    // Posted, the same words again are a remark of their own.
    dialog.form()->textEdit->setPlainText(text);
    // The look before posting belongs to an unanswered attempt only. That attempt is settled, so
    // this press inserts a second row with the same text.
    QTest::mousePress(dialog.form()->label_fabu, Qt::LeftButton);
    QCOMPARE(m_notices, QStringList());
    QCOMPARE(remarks(), 2);
}

// Supplies a main() with an application object, which the widgets need. The moc file is included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestTasksStandin)
#include "tst_tasks_standin.moc"
