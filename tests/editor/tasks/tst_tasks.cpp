// The task dialogs without a server: the rows of the assignment dialog and its select-all, the
// stage rows, the remark thread's rows and pictures, the picture limit and the rules of the
// thread (who may delete, which picture names are used).

#include <QtTest>
#include <QClipboard>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QTimer>

#include "accountitem.h"
#include "cdatainterface.h"
#include "columnstatuslookup.h"
#include "folderchoice.h"
#include "ctaskdetaildialog.h"
#include "ctaskzhipaidialog.h"
#include "taskfixture.h"
#include "editorglobals.h"
#include "taskassignment.h"
#include "taskdetailthread.h"
#include "taskdialoghooks.h"
#include "ui_ctaskdetaildialog.h"
#include "ui_ctaskzhipaidialog.h"
#include "picturelabel.h"

using namespace TaskFixture;

namespace {

// Two units; unit 2 holds lessons 201 and 202, each with columns.
void setUpCourse()
{
    // The course sits in globals that the dialogs read, so setting it again wipes what an earlier
    // test changed. The second lesson title of unit 2 holds tags on purpose:
    // openingShowsCurrentUnitLessonAndColumn checks that they are shown as typed.
    danYuanInfoList = {unit(1, QStringLiteral("第一单元"), {QStringLiteral("天地人")}, {QStringLiteral("101")}),
                       unit(2, QStringLiteral("第二单元"), {QStringLiteral("小蝌蚪找妈妈"), QStringLiteral("<b>我是什么</b>")},
                            {QStringLiteral("201"), QStringLiteral("202")})};
    // Positions matter here: the assignment tests read column 2011 as
    // keWenNeiRongList[1].lanMuList[0]. Each status is left at 0. The name of column 2013 contains
    // the text of the select-all box, which catches code that finds that box by its text.
    keWenNeiRongList = {lesson(101, {column(101, 1011, QStringLiteral("识字"))}),
                        lesson(201, {column(201, 2011, QStringLiteral("朗读")), column(201, 2012, QStringLiteral("生字")),
                                     column(201, 2013, QStringLiteral("全选练习"))}),
                        lesson(202, {column(202, 2021, QStringLiteral("课文")), column(202, 2022, QStringLiteral("练习"))})};
    // The three numbers have to agree: lesson 201 belongs to unit 2 and column 2012 to lesson 201.
    // Opening the assignment dialog then ticks 2012, the second column, so a tick that merely
    // falls on the first row is noticed.
    iCurDanYuanNo = 2;
    iCurKeWenId = 201;
    iCurLanMuId = 2012;
}

// Object names of the rows carry position and id, as in "kewen_1_202", so one comparison of name
// lists checks the number of rows, their order and their ids.
QStringList names(const QList<QWidget *> &widgets)
{
    QStringList list;
    for (QWidget *w : widgets)
        list.append(w->objectName());
    return list;
}

// Gives null for a row without a check box. ticks() uses the result unchecked, so it suits layouts
// where each row has a box.
QCheckBox *box(QWidget *row)
{
    return row->findChild<QCheckBox *>();
}

// Ticked states of the column boxes, select-all first.
QList<bool> ticks(CTaskZhiPaiDialog &dialog)
{
    // The select-all box is entry 0, so entry n belongs to the n-th column: lesson 201 with three
    // columns gives four entries, and column 2012 is entry 2.
    QList<bool> list;
    for (QWidget *row : rows(dialog.form()->verticalLayout_lanmu))
        list.append(box(row)->isChecked());
    return list;
}

// Opens the assignment dialog as addDanYuanInfo does after loading teachers and stages.
void openRows(CTaskZhiPaiDialog &dialog)
{
    // Order counts: the unit rows must exist before one is selected, and selecting the unit brings
    // up the lesson rows from which the lesson is then selected. The column rows appear with the
    // lesson, as unitPressShowsItsLessons shows.
    for (const struDanYuanInfo &unit : qAsConst(danYuanInfoList))
        dialog.addDanYuanLabel(unit);
    dialog.selectDanYuan(QString(), iCurDanYuanNo);
    dialog.selectKeWen(QString(), iCurKeWenId);
}

// Builds one thread entry without a server. The defaults leave remarks and pictures out, so a test
// names just the parts it looks at.
struTaskDetail entry(int id, int user, const QString &name, int type, int status, const QString &time,
                     const QString &remarks = QString(), const QString &pics = QString())
{
    struTaskDetail e;
    e.ID = id;
    // The column id is fixed, and it is also the folder of the entry's pictures:
    // remarkPicturesInReverseOrder expects them below work/project_detail/77/, although the
    // current column is another one.
    e.module_id = 77;
    e.user_id = user;
    e.UserName = name;
    e.detail_type = type;
    e.status = status;
    e.create_time = time;
    e.remarks = remarks;
    e.pic_name = pics;
    return e;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot ending in _data fills a
// table for the slot of the same name, which then runs once for each row, with init() before and
// cleanup() after each run. The tests talk to the code through global course data, the hooks of
// TaskDialogHooks and the reply source of CDataInterface, so what one test leaves there could
// reach the next.
class TestTasks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pictureNames_data();
    void pictureNames();
    void pictureLimit_data();
    void pictureLimit();
    void rowKindAndDeleteRight_data();
    void rowKindAndDeleteRight();
    void styleUrlKeepsThePathWhole();
    void takenColumn_data();
    void takenColumn();
    void assignmentRequests_data();
    void assignmentRequests();
    void takenColumnSendsNoWrite();
    void unreadStatusIsAskedAgain_data();
    void unreadStatusIsAskedAgain();
    void noAnswerIsNeverNone_data();
    void noAnswerIsNeverNone();

    void openingShowsCurrentUnitLessonAndColumn();
    void selectAllTicksAndClears();
    void lessonPressAfterSelectAll();
    void pressOnColumnRowChangesNothing();
    void unitPressShowsItsLessons();
    void gatheringTakesTickedColumnsOnly();
    void stageRows();

    void threadRowsNewestFirst();
    void threadNotReadIsNotEmpty();
    void noticeShowsWholeOverTheDialog_data();
    void noticeShowsWholeOverTheDialog();
    void remarkPicturesInReverseOrder();
    void pickingPictures();
    void pictureNameWithCommaIsRefused();
    void pictureBoxStartsInThePicturesFolder();
    void emptyPublishShowsError();
    void remarkTakesPastedMarkupAsText();

private:
    // Becomes the working folder of the whole run, so relative picture copies land here and vanish
    // with the object.
    QTemporaryDir m_workDir;
    // Source folder of the pictures to pick. It is kept apart from the working folder, so a file
    // found below work/project_detail must be a copy the dialog made.
    QTemporaryDir m_pictures;
    QString m_oldDir;
    // Texts of the notices in the order they came, filled by the hook from init(). Comparing the
    // whole list also proves that no further notice appeared.
    QStringList m_notices;
    // What the next file box returns. Left empty, it stands for a box the teacher cancelled.
    QStringList m_picked;
};

// Runs once before the first test. A failed check in it makes Qt Test skip the tests, which could
// not work without the two folders and the pictures.
void TestTasks::initTestCase()
{
    QVERIFY(m_workDir.isValid());
    QVERIFY(m_pictures.isValid());
    m_oldDir = QDir::currentPath();
    // Picture copies go below the working folder.
    QVERIFY(QDir::setCurrent(m_workDir.path()));
    // The remembered picture folder is kept below the temporary folder, so a run neither reads nor
    // changes the choice stored for the person running it.
    FolderChoice::setStoreFile(m_workDir.filePath(QStringLiteral("store/course_folder.ini")));
    // pickingPictures needs up to p11.png, one more than the limit of ten. The hues lie 30 degrees
    // apart and p12 wraps round to 0, so no two pictures look the same.
    for (int i = 1; i <= 12; ++i) {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i * 30 % 360, 160, 230));
        QVERIFY(image.save(m_pictures.filePath(QStringLiteral("p%1.png").arg(i))));
    }
}

// Runs before each test and each data row, and so undoes the changes tests make to the signed-in
// user, the leader and the current column.
void TestTasks::init()
{
    setUpCourse();
    // User 1001 is signed in and, three lines on, leads the project as well. Tests that need the
    // two to differ set the ids themselves.
    g_curUser = struUserInfo{1001, QStringLiteral("王芳"), 5};
    projectCourse = struProjectCourse();
    projectCourse.project_id = 5301;
    projectCourse.leader_user_id = 1001;
    m_notices.clear();
    m_picked.clear();
    // With the hook set, a notice is noted down instead of opening a box that would wait for a
    // click nobody makes.
    TaskDialogHooks::setNoticeHook([this](QWidget *, const QString &text) { m_notices.append(text); });
    // The list is read when the box would open, not when the hook is set, so a test may change
    // m_picked between two presses.
    TaskDialogHooks::setOpenFilesHook(
        [this](QWidget *, const QString &, const QString &, const QString &) { return m_picked; });
}

// The hooks hold a pointer to the test object and are taken out after each run; init() sets them
// again.
void TestTasks::cleanup()
{
    TaskDialogHooks::setNoticeHook({});
    TaskDialogHooks::setOpenFilesHook({});
    // Objects given to deleteLater() wait for an event loop, which these tests mostly do not run.
    // Sending the event here removes them before the next test looks at widgets.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Names are split at commas, and a part that does not fit is dropped whole while its neighbours
// stay.
void TestTasks::pictureNames_data()
{
    QTest::addColumn<QString>("picName");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("two") << "a.png,b.png" << QStringList{"a.png", "b.png"};
    QTest::newRow("empty part") << "a.png,,b.png" << QStringList{"a.png", "b.png"};
    QTest::newRow("trailing comma") << "a.png," << QStringList{"a.png"};
    QTest::newRow("none") << "" << QStringList{};
    QTest::newRow("blank and brackets kept") << "my photo (1).png" << QStringList{"my photo (1).png"};
    // The first part is not shortened to x.png: a part with a folder in it gives no name at all,
    // so just ok.png is left.
    QTest::newRow("folder part dropped") << "../../etc/x.png,ok.png" << QStringList{"ok.png"};
    QTest::newRow("backslash dropped") << "..\\x.png" << QStringList{};
    QTest::newRow("dot names dropped") << ".,..,a.jpg" << QStringList{"a.jpg"};
    // The line break sits inside the first name, so "a\nb.png" goes as a whole and is not cut into
    // two names.
    QTest::newRow("control character dropped") << QStringLiteral("a\nb.png,c.png") << QStringList{"c.png"};
}

void TestTasks::pictureNames()
{
    QFETCH(QString, picName);
    QFETCH(QStringList, expected);
    QCOMPARE(TaskDetailThread::pictureNames(picName), expected);
}

// The limit of ten counts the new pictures together with those already waiting: 8 + 3 = 11 is too
// many, 7 + 3 = 10 still fits. The pairs lie on both sides of that edge, with and without waiting
// pictures.
void TestTasks::pictureLimit_data()
{
    QTest::addColumn<int>("picked");
    QTest::addColumn<int>("pending");
    QTest::addColumn<bool>("exceeds");
    QTest::newRow("8 beside 3") << 8 << 3 << true;
    QTest::newRow("7 beside 3") << 7 << 3 << false;
    QTest::newRow("11 alone") << 11 << 0 << true;
    QTest::newRow("10 alone") << 10 << 0 << false;
    QTest::newRow("1 beside 10") << 1 << 10 << true;
}

void TestTasks::pictureLimit()
{
    QFETCH(int, picked);
    QFETCH(int, pending);
    QFETCH(bool, exceeds);
    QCOMPARE(TaskDetailThread::exceedsPictureLimit(picked, pending), exceeds);
}

// Status 1 makes an entry a remark; otherwise type 2 is an assignment and type 1 a note. Deleting
// takes a remark with an id other than 0 whose author is the signed-in user, and the user id must
// not be 0. Each refused row breaks one of these conditions.
void TestTasks::rowKindAndDeleteRight_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("user");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("signedIn");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("deletable");
    QTest::newRow("own remark") << 5 << 1001 << 0 << 1 << 1001 << int(TaskDetailThread::RemarkRow) << true;
    QTest::newRow("other's remark") << 5 << 1003 << 0 << 1 << 1001 << int(TaskDetailThread::RemarkRow) << false;
    QTest::newRow("own assignment") << 5 << 1001 << 2 << 0 << 1001 << int(TaskDetailThread::AssignmentRow)
                                    << false;
    QTest::newRow("creation note") << 5 << 1001 << 1 << 0 << 1001 << int(TaskDetailThread::NoteRow) << false;
    // The author matches, but id 0 names no stored remark, so there is nothing a delete request
    // could point at.
    QTest::newRow("remark without id") << 0 << 1001 << 0 << 1 << 1001 << int(TaskDetailThread::RemarkRow) << false;
    // Author and signed-in user are both 0 here. Comparing the two alone would call them equal and
    // grant the right.
    QTest::newRow("nobody signed in") << 5 << 0 << 0 << 1 << 0 << int(TaskDetailThread::RemarkRow) << false;
    // A published remark is a remark, whatever its type says.
    QTest::newRow("status decides first") << 5 << 1001 << 2 << 1 << 1001 << int(TaskDetailThread::RemarkRow)
                                          << true;
}

void TestTasks::rowKindAndDeleteRight()
{
    QFETCH(int, id);
    QFETCH(int, user);
    QFETCH(int, type);
    QFETCH(int, status);
    QFETCH(int, signedIn);
    QFETCH(int, kind);
    QFETCH(bool, deletable);
    // canDelete() takes the user from this global and not as an argument, so it has to be set
    // before the call. init() puts 1001 back before the next row.
    g_curUser.UserID = signedIn;
    const struTaskDetail e = entry(id, user, QString(), type, status, QString());
    // The table holds the kind as an int, which spares the enum a registration as a meta type for
    // QFETCH.
    QCOMPARE(int(TaskDetailThread::rowKind(e)), kind);
    QCOMPARE(TaskDetailThread::canDelete(e), deletable);
}

// A path goes into a style sheet as a quoted url, so a quote or backslash in it must be escaped or
// the url ends too early. Blanks, brackets and semicolons need nothing once they are inside the
// quotes.
void TestTasks::styleUrlKeepsThePathWhole()
{
    // After unescaping the C++ literal, the path has one quote, which would close the url and turn
    // "color: red" into a rule of its own, and one backslash. In the result they become \" and \\.
    const QString path = QStringLiteral("/tmp/a b/x(1)\"); color: red;\\.png");
    const QString url = TaskDetailThread::styleUrl(path);
    QCOMPARE(url, QStringLiteral("url(\"/tmp/a b/x(1)\\\"); color: red;\\\\.png\")"));
    QLabel label;
    // Comparing the text does not show that Qt can read it, so the url is also put into a real
    // rule and parsed.
    label.setStyleSheet(QStringLiteral("border-image:") + url + QLatin1Char(';'));
    label.ensurePolished();   // a broken sheet would warn here
}

// Status 0 and 1 leave a column open even if someone else is its newest assignee. Status 2 closes
// it, except in the row where the signed-in user, the leader and the newest assignee are all 1001.
void TestTasks::takenColumn_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("signedIn");
    QTest::addColumn<int>("leader");
    QTest::addColumn<int>("newest");
    QTest::addColumn<bool>("taken");
    QTest::newRow("free column") << 0 << 1002 << 1001 << 0 << false;
    QTest::newRow("assigned, not claimed") << 1 << 1002 << 1001 << 1003 << false;
    QTest::newRow("claimed by another") << 2 << 1001 << 1001 << 1003 << true;
    QTest::newRow("leader's own claim") << 2 << 1001 << 1001 << 1001 << false;
    // The signed-in user is the newest assignee himself, yet the column counts as taken, because
    // he is not the leader 1001.
    QTest::newRow("claimed, signed-in user no leader") << 2 << 1003 << 1001 << 1003 << true;
    // All three ids are 0 and so equal one another. That must not pass for a leader's own claim.
    QTest::newRow("nobody anywhere") << 2 << 0 << 0 << 0 << true;
    // A status nobody read may be a colleague's claim.
    QTest::newRow("unread status") << ColumnStatusLookup::kUnknown << 1002 << 1001 << 1003 << true;
}

void TestTasks::takenColumn()
{
    QFETCH(int, status);
    QFETCH(int, signedIn);
    QFETCH(int, leader);
    QFETCH(int, newest);
    QFETCH(bool, taken);
    g_curUser.UserID = signedIn;
    projectCourse.leader_user_id = leader;
    // The selected column's record would decide the other way: only the column passed in counts.
    curKeWenLanMu = column(1, 9, QStringLiteral("当前"), 2);
    // The decoy is built to give the opposite answer. With newest 1001 equal to the leader it gets
    // the stranger 4242, which would mean taken; with newest 1003 it gets the leader 1001, which
    // would mean free.
    curKeWenLanMu.iTaskUserId = newest == leader ? 4242 : leader;
    QCOMPARE(TaskAssignment::isTakenByOthers(column(1, 5, QStringLiteral("栏目"), status), newest), taken);
}

// The codes are the requests in the order they must go out: 6042 asks for the newest assignment,
// 6040 adds one where none exists, 6041 changes an existing one, and 6038 follows as the last
// write in each case.
void TestTasks::assignmentRequests_data()
{
    QTest::addColumn<bool>("assignedBefore");
    QTest::addColumn<bool>("claim");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<int>("status");
    QTest::newRow("new, claimed") << false << true << QList<int>{6042, 6040, 6038} << 2;
    QTest::newRow("new, given") << false << false << QList<int>{6042, 6040, 6038} << 1;
    // An assignment exists already, so 6041 replaces 6040. The model is expected to show 0
    // afterwards, where a new assignment leaves 1, or 2 if it is claimed.
    QTest::newRow("moved to the user") << true << false << QList<int>{6042, 6041, 6038} << 0;
}

void TestTasks::assignmentRequests()
{
    QFETCH(bool, assignedBefore);
    QFETCH(bool, claim);
    QFETCH(int, status);
    QList<int> codes;
    QList<struSqlParam> params;
    // Takes the place of the platform: each request is noted with its parameters and answered at
    // once, so code and parameters at the same index belong together.
    CDataInterface::setReplySource([&](int code, const struSqlParam &param) {
        codes << code;
        params << param;
        // The answer decides the path: a row for user 1003 means assigned before, an empty list
        // with code 0 means nobody is. Column 2011 itself has status 0, so the earlier assignee
        // does not make it taken.
        if (code == KEY_SQL_QUERYTASKUSER)
            return assignedBefore ? QStringLiteral("{\"Info\":[{\"user_id\":1003,\"module_id\":2011}]}")
                                  : QStringLiteral("{\"Code\":0,\"Info\":[]}");
        return QStringLiteral("{\"Code\":0,\"Info\":[]}");
    });
    QCOMPARE(TaskAssignment::assignColumn(column(201, 2011, QStringLiteral("朗读")), 3, 1002, claim),
             TaskAssignment::Assigned);
    CDataInterface::setReplySource({});
    // Comes before the parameters are looked at: a wrong number of requests ends the test here, so
    // params[1] and params[2] exist below.
    QTEST(codes, "codes");
    // Entry 1 is the write after the question, 6040 or 6041. Both carry the new user first and the
    // column second.
    QCOMPARE(params[1].iParam1, 1002);
    QCOMPARE(params[1].iParam2, 2011);
    if (!assignedBefore)
        QCOMPARE(params[1].iParam3, 1001);   // the leader made the assignment
    // The last request, 6038, carries the 3 passed to assignColumn, then the column id.
    QCOMPARE(params[2].iParam2, 3);
    QCOMPARE(params[2].iParam3, 2011);
    // assignColumn was given a separate column record, so the new status can only be here if the
    // call looked up column 2011 in the course model and changed it there.
    QCOMPARE(keWenNeiRongList[1].lanMuList[0].iStatus, status);
}

// The column is claimed with status 2 and its newest assignee 1003 is not the leader 1001, so the
// call ends after its one question. Neither 6040, 6041 nor 6038 may follow.
void TestTasks::takenColumnSendsNoWrite()
{
    QList<int> codes;
    CDataInterface::setReplySource([&](int code, const struSqlParam &) {
        codes << code;
        return code == KEY_SQL_QUERYTASKUSER ? QStringLiteral("{\"Info\":[{\"user_id\":1003,\"module_id\":2011}]}")
                                             : QStringLiteral("{\"Code\":0,\"Info\":[]}");
    });
    QCOMPARE(TaskAssignment::assignColumn(column(201, 2011, QStringLiteral("朗读"), 2), 1, 1002, false),
             TaskAssignment::Refused);
    CDataInterface::setReplySource({});
    QCOMPARE(codes, QList<int>{6042});
    // The model keeps the 0 from setUpCourse(): a refusal does not copy the 2 of the record passed
    // in.
    QCOMPARE(keWenNeiRongList[1].lanMuList[0].iStatus, 0);
}

// A column whose status the opening could not read (a silent platform) is decided on what the
// platform says when asked again; without an answer nothing is written.
void TestTasks::unreadStatusIsAskedAgain_data()
{
    QTest::addColumn<QString>("statusReply");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<int>("modelStatus");
    // The %1 is the place of the status, so the same answer serves for a taken column with 2 and a
    // free one with 0.
    const QString row = QStringLiteral(
        "{\"Code\":0,\"Info\":[{\"course_id\":201,\"module_id\":2011,\"name\":\"朗读\",\"status\":%1,\"stage_id\":1}]}");
    const int unknown = ColumnStatusLookup::kUnknown;
    // The status read again is 2, and the reply source of this test reports no newest assignee. A
    // claim without a known owner is still refused, and the 2 that was read is kept in the model.
    QTest::newRow("taken by a colleague") << row.arg(2) << int(TaskAssignment::Refused) << QList<int>{6039, 6042} << 2;
    QTest::newRow("free") << row.arg(0) << int(TaskAssignment::Assigned) << QList<int>{6039, 6042, 6040, 6038} << 1;
    // An answer with an empty list is an answer: the column has no row yet and may be assigned.
    // This is what sets it apart from the two rows below.
    QTest::newRow("no row: free") << QStringLiteral("{\"Code\":0,\"Info\":[]}") << int(TaskAssignment::Assigned)
                                  << QList<int>{6039, 6042, 6040, 6038} << 1;
    QTest::newRow("no answer again") << QString() << int(TaskAssignment::Unknown) << QList<int>{6039} << unknown;
    // The list is empty here too, but code 1 says the statement failed, so the emptiness proves
    // nothing. The call stops after 6039 and the model stays unread.
    QTest::newRow("statement failed") << QStringLiteral("{\"Code\":1,\"Message\":\"x\",\"Info\":[]}")
                                      << int(TaskAssignment::Unknown) << QList<int>{6039} << unknown;
}

void TestTasks::unreadStatusIsAskedAgain()
{
    QFETCH(QString, statusReply);
    QFETCH(int, outcome);
    QFETCH(int, modelStatus);
    // Both the model and the record passed in are marked unread, so neither can supply a status
    // and the call has to ask.
    keWenNeiRongList[1].lanMuList[0].iStatus = ColumnStatusLookup::kUnknown;
    QList<int> codes;
    CDataInterface::setReplySource([&](int code, const struSqlParam &param) {
        codes << code;
        if (code == KEY_SQL_QUERYPROJECTPAGE) {
            // QCOMPARE leaves the enclosing function with a plain return, which does not fit a
            // lambda that has to return a string. The inner lambda takes that return; a mismatch
            // is still recorded as a failure and the reply goes out.
            [&] { QCOMPARE(param.strParam1, QStringLiteral("2011")); }();
            return statusReply;
        }
        return QStringLiteral("{\"Code\":0,\"Info\":[]}");
    });
    const struKeWenLanMu unread = column(201, 2011, QStringLiteral("朗读"), ColumnStatusLookup::kUnknown);
    // The outcome is stored first and compared after the reply source is cleared, because a failed
    // comparison returns at once and the source refers to local variables.
    const int result = TaskAssignment::assignColumn(unread, 1, 1002, false);
    CDataInterface::setReplySource({});
    QCOMPARE(result, outcome);
    QTEST(codes, "codes");
    QCOMPARE(keWenNeiRongList[1].lanMuList[0].iStatus, modelStatus);
}

// Every reading of the task work tells an answer that there is nothing from no answer at all:
// a write that depends on a reading is sent only after its answer.
void TestTasks::noAnswerIsNeverNone_data()
{
    // Names the function to call; noAnswerIsNeverNone() turns its result into a text, so that
    // results of different types fit one column.
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("silentCode");   // the request that finds no answer; 0: all answered
    QTest::addColumn<QString>("reply");    // what it gets instead
    QTest::addColumn<QString>("result");
    QTest::addColumn<QList<int>>("codes");
    const QString failed = QStringLiteral("{\"Code\":1,\"Message\":\"x\",\"Info\":[]}");
    QTest::newRow("newest assignment, no answer") << "assign" << 6042 << "" << "unknown" << QList<int>{6042};
    QTest::newRow("newest assignment, statement failed") << "assign" << 6042 << failed << "unknown" << QList<int>{6042};
    QTest::newRow("newest assignment, none") << "assign" << 0 << "" << "assigned" << QList<int>{6042, 6040, 6038};
    QTest::newRow("members, no answer") << "member" << 6031 << "" << "unknown" << QList<int>{6031};
    QTest::newRow("members, statement failed") << "member" << 6031 << failed << "unknown" << QList<int>{6031};
    QTest::newRow("members, none") << "member" << 0 << "" << "added" << QList<int>{6031, 6030};
    // The question 6031 was answered with no members, so the insert 6030 was sent and only its own
    // answer is missing. That is a failure and not "unknown", which stands for a question left
    // open.
    QTest::newRow("members, the insert unanswered") << "member" << 6030 << "" << "failed" << QList<int>{6031, 6030};
    // The stage is added with 6045, but its id comes from reading the list again with 6044.
    // Without that second answer the id cannot be told, though the insert went out.
    QTest::newRow("new stage, read again without answer") << "stage" << 6044 << "" << "unknown" << QList<int>{6045, 6044};
    QTest::newRow("new stage, read again") << "stage" << 0 << "" << "7" << QList<int>{6045, 6044};
    QTest::newRow("teachers, no answer") << "teachers" << 6032 << "" << "unknown" << QList<int>{6032};
    QTest::newRow("teachers, none") << "teachers" << 0 << "" << "0" << QList<int>{6032};
    QTest::newRow("stages, no answer") << "stages" << 6044 << "" << "unknown" << QList<int>{6044};
    QTest::newRow("thread, no answer") << "thread" << 6048 << "" << "unknown" << QList<int>{6048};
    QTest::newRow("thread, none") << "thread" << 0 << "" << "0" << QList<int>{6048};
}

void TestTasks::noAnswerIsNeverNone()
{
    QFETCH(QString, call);
    QFETCH(int, silentCode);
    QFETCH(QString, reply);
    QList<int> codes;
    CDataInterface::setReplySource([&](int code, const struSqlParam &) {
        codes << code;
        // Tested before the stage answer below, so a row can also silence 6044. The value 0
        // matches none of the requests in the table, and everything is answered.
        if (code == silentCode)
            return reply;
        // Stage questions find one stage with id 7 under the name that the "stage" call looks for;
        // the other questions find an empty list.
        if (code == KEY_SQL_QUERYTASKSTAGE)
            return QStringLiteral("{\"Code\":0,\"Info\":[{\"ID\":7,\"stage_name\":\"复审\"}]}");
        return QStringLiteral("{\"Code\":0,\"Info\":[]}");
    });
    // Clears the source on each way out, also when a comparison fails, since the lambda above
    // refers to local variables of this function.
    auto restore = qScopeGuard([] { CDataInterface::setReplySource({}); });
    QString result;
    if (call == "assign") {
        const TaskAssignment::Outcome outcome =
            TaskAssignment::assignColumn(column(201, 2011, QStringLiteral("朗读")), 3, 1002, false);
        // No row expects "other", so an outcome outside the two named ones fails the comparison
        // instead of passing for one of them.
        result = outcome == TaskAssignment::Assigned ? "assigned" : outcome == TaskAssignment::Unknown ? "unknown" : "other";
    } else if (call == "member") {
        const TaskAssignment::Membership membership = TaskAssignment::addMemberIfNone(5302, 1002);
        result = membership == TaskAssignment::MemberAdded     ? "added"
                 : membership == TaskAssignment::MemberUnknown ? "unknown"
                 : membership == TaskAssignment::MemberFailed  ? "failed"
                                                               : "has members";
    } else if (call == "stage") {
        // The list handed in is empty, so the stage is not found in it and must be created: 6045,
        // then 6044, which yields the 7.
        QList<struTaskStage> stages;
        const std::optional<int> id = TaskAssignment::stageIdFor(QStringLiteral("复审"), stages);
        result = id ? QString::number(*id) : QStringLiteral("unknown");
    } else if (call == "teachers") {
        // An empty optional means no answer, while an optional holding an empty list means no
        // teachers. Printing "0" for the second keeps the two apart.
        const auto teachers = TaskAssignment::loadTeachers();
        result = teachers ? QString::number(teachers->size()) : QStringLiteral("unknown");
    } else if (call == "stages") {
        const auto stages = TaskAssignment::loadStages();
        result = stages ? QString::number(stages->size()) : QStringLiteral("unknown");
    } else {
        const auto thread = TaskDetailThread::load(2011);
        result = thread ? QString::number(thread->size()) : QStringLiteral("unknown");
    }
    QTEST(result, "result");
    QTEST(codes, "codes");
}

// A thread the platform did not answer for is shown as not known, not as one without remarks.
void TestTasks::threadNotReadIsNotEmpty()
{
    // No request gets an answer, so whatever InitDialog() asks first already meets the silence.
    CDataInterface::setReplySource([](int, const struSqlParam &) { return QString(); });
    auto restore = qScopeGuard([] { CDataInterface::setReplySource({}); });
    CTaskDetailDialog dialog;
    dialog.InitDialog();
    // The count shows a question mark, since a 0 would claim that the platform reported an empty
    // thread. One notice tells the teacher, and no row is added.
    QCOMPARE(dialog.form()->label_detail_count->text(), QStringLiteral("（?）"));
    QCOMPARE(m_notices, QStringList{QStringLiteral("平台没有应答，这个栏目的备注没有读到，请稍后再打开。")});
    QVERIFY(threadRows(dialog).isEmpty());
}

// The notice of a dialog is a window of its own over it, not a part of the dialog cut at its
// edges, and a long list of columns wraps within a 1366 px screen: the teacher reads all of it.
void TestTasks::noticeShowsWholeOverTheDialog_data()
{
    QTest::addColumn<int>("columns");
    QTest::newRow("four columns") << 4;
    QTest::newRow("forty columns") << 40;
}

void TestTasks::noticeShowsWholeOverTheDialog()
{
    QFETCH(int, columns);
    // Takes out the hook from init(), so that notice() opens the real box this test measures.
    // init() sets the hook again before the next run.
    TaskDialogHooks::setNoticeHook({});
    CTaskZhiPaiDialog dialog;
    dialog.show();
    // Until the window is exposed its frame has no dependable place on the screen, and the overlap
    // with the box could not be judged.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QStringList names;
    for (int i = 1; i <= columns; ++i)
        names << QStringLiteral("课文朗读%1").arg(i);
    const QString text = QStringLiteral("平台没有应答，以下栏目是否已被领取无法确认，没有指派，请稍后重试：")
                         + names.join(QStringLiteral("、"));
    bool seen = false;
    bool window = false;
    bool over = false;
    bool onScreen = false;
    bool whole = false;
    QString shown;
    // notice() returns only after the box is closed, so the box has to be examined from within its
    // own event loop. The timer looks every 20 ms until it finds one.
    QTimer look;
    look.setInterval(20);
    connect(&look, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::allWidgets()) {
            auto *box = qobject_cast<QDialog *>(w);
            // Passes over the dialog under test, hidden dialogs and other kinds of dialog, so the
            // measurements come from the notice box alone.
            if (!box || box == &dialog || !box->isVisible() || !box->inherits("FrmMessageBoxDialog"))
                continue;
            auto *label = box->findChild<QLabel *>(QStringLiteral("label_message"));
            seen = true;
            // A child widget would be cut at the edges of its parent; a window of its own is not.
            window = box->isWindow();
            over = box->frameGeometry().intersects(dialog.frameGeometry());
            // Whole-number arithmetic gives 1366 * 3 / 4 = 1024, so the box must leave a quarter
            // of the narrow screen free, however long the text is.
            onScreen = box->width() <= 1366 * 3 / 4;
            // Either the text fits on its lines without wrapping, or it wraps and the height
            // needed at the present width is there. The first suits a short list, the second a
            // long one.
            whole = label->sizeHint().width() <= label->width()
                    || (label->wordWrap() && label->heightForWidth(label->width()) <= label->height());
            shown = label->text();
            // Closes the box and lets notice() return. The findings were copied to local variables
            // before, as the box need not outlive the call.
            box->done(0);
            look.stop();
            return;
        }
    });
    look.start();
    // A box that never shows would wait for a click: the test's own time limit ends it.
    TaskDialogHooks::notice(&dialog, text);
    // Checked first: if no box was found, the other flags are false merely because nothing was
    // measured.
    QVERIFY(seen);
    QVERIFY(window);
    QVERIFY(over);
    QVERIFY(onScreen);
    QVERIFY(whole);
    QCOMPARE(shown, text);
}

void TestTasks::openingShowsCurrentUnitLessonAndColumn()
{
    CTaskZhiPaiDialog dialog;
    openRows(dialog);
    Ui::CTaskZhiPaiDialog *ui = dialog.form();
    // The last part of a unit row's name is the unit number and the part before it the position
    // from 0, so unit 2 is "danyuan_1_2".
    QCOMPARE(names(rows(ui->verticalLayout_danyuan)), (QStringList{"danyuan_0_1", "danyuan_1_2"}));
    QCOMPARE(names(rows(ui->verticalLayout_kewen)), (QStringList{"kewen_0_201", "kewen_1_202"}));
    // The select-all row takes position 0 and id 0, which moves the columns to positions 1 to 3.
    QCOMPARE(names(rows(ui->verticalLayout_lanmu)),
             (QStringList{"widget_checkBox_0_0", "widget_checkBox_1_2011", "widget_checkBox_2_2012",
                          "widget_checkBox_3_2013"}));
    QCOMPARE(box(rows(ui->verticalLayout_lanmu).at(0))->text(), QStringLiteral("全选"));
    QCOMPARE(ticks(dialog), (QList<bool>{false, false, true, false}));
    // This background colour marks the chosen row. Checking that the other row lacks it rules out
    // that both are marked.
    QVERIFY(rows(ui->verticalLayout_danyuan).at(1)->styleSheet().contains("#CEE5FF"));
    QVERIFY(!rows(ui->verticalLayout_danyuan).at(0)->styleSheet().contains("#CEE5FF"));
    QVERIFY(rows(ui->verticalLayout_kewen).at(0)->styleSheet().contains("#CEE5FF"));
    QCOMPARE(dialog.curKeWenId(), 201);
    QCOMPARE(dialog.keWenLanMuList().size(), 3);
    // A lesson title is text, not markup.
    auto *title = qobject_cast<QLabel *>(rows(ui->verticalLayout_kewen).at(1));
    QCOMPARE(title->textFormat(), Qt::PlainText);
    QCOMPARE(title->text(), QStringLiteral("<b>我是什么</b>"));
}

void TestTasks::selectAllTicksAndClears()
{
    CTaskZhiPaiDialog dialog;
    openRows(dialog);
    dialog.show();
    QCheckBox *all = box(rows(dialog.form()->verticalLayout_lanmu).at(0));
    // tick() aims at half the height of the box, so the dialog is shown first to give the box its
    // real size.
    tick(all);
    QVERIFY(dialog.allChoose());
    // A column whose name holds "全选" is a column like any other.
    QCOMPARE(ticks(dialog), (QList<bool>{true, true, true, true}));
    tick(all);
    QVERIFY(!dialog.allChoose());
    // Clearing also takes away the tick that column 2012 had from the opening; the state before
    // select-all does not come back.
    QCOMPARE(ticks(dialog), (QList<bool>{false, false, false, false}));
}

void TestTasks::lessonPressAfterSelectAll()
{
    CTaskZhiPaiDialog dialog;
    // Set before the rows are built. Lesson 201 has no column 2022, so nothing is ticked at the
    // opening, and the tick must appear once lesson 202 is shown.
    iCurLanMuId = 2022;
    openRows(dialog);
    dialog.show();
    tick(box(rows(dialog.form()->verticalLayout_lanmu).at(0)));
    // Pressing a lesson builds the column rows anew. Select-all has to be reset with them, and the
    // single tick left is column 2022, not the state carried over from lesson 201.
    QTest::mousePress(rows(dialog.form()->verticalLayout_kewen).at(1), Qt::LeftButton);
    QVERIFY(!dialog.allChoose());
    QCOMPARE(names(rows(dialog.form()->verticalLayout_lanmu)),
             (QStringList{"widget_checkBox_0_0", "widget_checkBox_1_2021", "widget_checkBox_2_2022"}));
    QCOMPARE(ticks(dialog), (QList<bool>{false, false, true}));
    QCOMPARE(dialog.curKeWenId(), 202);
    QVERIFY(rows(dialog.form()->verticalLayout_kewen).at(1)->styleSheet().contains("#CEE5FF"));
    QVERIFY(!rows(dialog.form()->verticalLayout_kewen).at(0)->styleSheet().contains("#CEE5FF"));
    // The row is looked up again because the boxes of lesson 201 are no longer in the layout. The
    // tick shows that select-all works on the new rows.
    tick(box(rows(dialog.form()->verticalLayout_lanmu).at(0)));
    QCOMPARE(ticks(dialog), (QList<bool>{true, true, true}));
}

void TestTasks::pressOnColumnRowChangesNothing()
{
    CTaskZhiPaiDialog dialog;
    openRows(dialog);
    dialog.show();
    QWidget *allRow = rows(dialog.form()->verticalLayout_lanmu).at(0);
    // The point lies two pixels from the right edge, at the top of the row and away from the tick
    // mark. The row itself must not act as a switch.
    QTest::mouseClick(allRow, Qt::LeftButton, {}, QPoint(allRow->width() - 2, 2));
    QVERIFY(!dialog.allChoose());
    QCOMPARE(ticks(dialog), (QList<bool>{false, false, true, false}));
}

void TestTasks::unitPressShowsItsLessons()
{
    CTaskZhiPaiDialog dialog;
    openRows(dialog);
    dialog.show();
    QTest::mousePress(rows(dialog.form()->verticalLayout_danyuan).at(0), Qt::LeftButton);
    QCOMPARE(names(rows(dialog.form()->verticalLayout_kewen)), QStringList{"kewen_0_101"});
    // A new unit has no chosen lesson yet, so the columns of the old lesson must go. They come
    // back with the press on a lesson below.
    QVERIFY(rows(dialog.form()->verticalLayout_lanmu).isEmpty());
    QVERIFY(rows(dialog.form()->verticalLayout_danyuan).at(0)->styleSheet().contains("#CEE5FF"));
    QVERIFY(!rows(dialog.form()->verticalLayout_danyuan).at(1)->styleSheet().contains("#CEE5FF"));
    QTest::mousePress(rows(dialog.form()->verticalLayout_kewen).at(0), Qt::LeftButton);
    QCOMPARE(names(rows(dialog.form()->verticalLayout_lanmu)),
             (QStringList{"widget_checkBox_0_0", "widget_checkBox_1_1011"}));
}

void TestTasks::gatheringTakesTickedColumnsOnly()
{
    CTaskZhiPaiDialog dialog;
    openRows(dialog);
    dialog.show();
    tick(box(rows(dialog.form()->verticalLayout_lanmu).at(0)));
    // Row 2 is column 2012. Unticking it after select-all leaves 2011 and 2013, so gathering must
    // go by the boxes and not by the earlier select-all.
    tick(box(rows(dialog.form()->verticalLayout_lanmu).at(2)));
    // Fills the list that keWenLanMuTaskList() returns, so it has to run first. The select-all row
    // is ticked or not, but its id 0 must not turn up among the tasks.
    dialog.collectLanMuTask();
    QList<int> ids;
    for (const struKeWenLanMu &c : dialog.keWenLanMuTaskList())
        ids.append(c.iLanMuId);
    QCOMPARE(ids, (QList<int>{2011, 2013}));
}

void TestTasks::stageRows()
{
    AccountItem item;
    item.setAccountInfo(3, QStringLiteral("审核"));
    QSignalSpy shown(&item, &AccountItem::signalShowAccountInfo);
    QSignalSpy removed(&item, &AccountItem::signalRemoveAccount);
    // A left click reports the name of the stage, a right click reports nothing, and the tool
    // button reports the id set with setAccountInfo(), here 3.
    QTest::mouseClick(&item, Qt::LeftButton);
    QCOMPARE(shown.count(), 1);
    QCOMPARE(shown.at(0).at(0).toString(), QStringLiteral("审核"));
    QTest::mouseClick(&item, Qt::RightButton);
    QCOMPARE(shown.count(), 1);
    item.findChild<QToolButton *>()->click();
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.at(0).at(0).toInt(), 3);

    // In the picker: choosing a row fills the edit field; removing takes out that row only.
    CTaskZhiPaiDialog dialog;
    QComboBox *picker = dialog.form()->comboBox_jieduan;
    // In an editable box currentText() is the text of the edit field, so a name can be shown
    // without being an entry of the list.
    picker->setEditable(true);
    for (int i = 0; i < 3; ++i) {
        auto *account = new AccountItem();
        account->setAccountInfo(i, QStringLiteral("阶段%1").arg(i));
        QObject::connect(account, &AccountItem::signalShowAccountInfo, &dialog,
                         &CTaskZhiPaiDialog::onShowTaskStageInfo);
        QObject::connect(account, &AccountItem::signalRemoveAccount, &dialog, &CTaskZhiPaiDialog::onRemoveTaskStage);
        // The item enters the list through its constructor, and the list takes ownership of the
        // row widget, so neither is deleted here.
        dialog.stageListWidget()->setItemWidget(new QListWidgetItem(dialog.stageListWidget()), account);
    }
    dialog.onShowTaskStageInfo(QStringLiteral("阶段2"));
    QCOMPARE(picker->currentText(), QStringLiteral("阶段2"));
    dialog.onRemoveTaskStage(1);
    // A row widget released with deleteLater() would still be there; sending the event now settles
    // the removal before the rows are read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QStringList left;
    for (int row = 0; row < dialog.stageListWidget()->count(); ++row) {
        auto *account = qobject_cast<AccountItem *>(
            dialog.stageListWidget()->itemWidget(dialog.stageListWidget()->item(row)));
        // A row that lost its widget gives an empty name, which then fails the comparison instead
        // of crashing.
        left.append(account ? account->name() : QString());
    }
    QCOMPARE(left, (QStringList{QStringLiteral("阶段0"), QStringLiteral("阶段2")}));
}

void TestTasks::threadRowsNewestFirst()
{
    CTaskDetailDialog dialog;
    // The entries are added oldest first, and each goes in at the top, so the assignment added
    // first ends up as row 2.
    struTaskDetail assignment = entry(1, 1001, QStringLiteral("王芳"), 2, 0, "2024-04-03 10:00:00",
                                      QStringLiteral("指派任务给"));
    assignment.toUserName = QStringLiteral("张丽");
    dialog.addDetailInfo(assignment);
    dialog.addDetailInfo(entry(2, 1003, QStringLiteral("张丽"), 0, 1, "2024-04-03 10:05:00",
                               QStringLiteral("<i>已修改</i>")));
    // The <br> stands for a line break in a stored remark and becomes one, while the <i> of the
    // entry before is left as typed.
    dialog.addDetailInfo(entry(3, 1001, QStringLiteral("王芳"), 0, 1, "2024-04-03 10:10:00",
                               QStringLiteral("第一行<br>第二行")));
    dialog.show();

    const QList<QWidget *> list = threadRows(dialog);
    QCOMPARE(list.size(), 3);
    QCOMPARE(childLabel(list.at(0), "label_time_")->text(), QStringLiteral("2024-04-03 10:10:00"));
    QCOMPARE(childLabel(list.at(2), "label_time_")->text(), QStringLiteral("2024-04-03 10:00:00"));
    // The signed-in author may delete his remark; another's remark and the assignment have no label.
    QVERIFY(childLabel(list.at(0), "label_detail_delete_")->isVisible());
    // The label's name ends with the id of the remark, here 3, which ties the label to the entry
    // it would delete.
    QVERIFY(childLabel(list.at(0), "label_detail_delete_")->objectName().endsWith("_3"));
    // A remark by someone else has the label but keeps it hidden; an assignment row has none at
    // all. The dialog is shown before this, as nothing in a hidden window counts as visible.
    QVERIFY(!childLabel(list.at(1), "label_detail_delete_")->isVisible());
    QVERIFY(!childLabel(list.at(2), "label_detail_delete_"));
    QCOMPARE(childLabel(list.at(2), "label_to_name_")->text(), QStringLiteral("张丽"));
    // Remarks are text: markup is shown as typed, line breaks as line breaks.
    QLabel *markup = childLabel(list.at(1), "label_content_");
    QCOMPARE(markup->textFormat(), Qt::PlainText);
    QCOMPARE(markup->text(), QStringLiteral("      <i>已修改</i>"));
    QCOMPARE(childLabel(list.at(0), "label_content_")->text(), QStringLiteral("      第一行\n第二行"));
}

void TestTasks::remarkPicturesInReverseOrder()
{
    CTaskDetailDialog dialog;
    dialog.addDetailInfo(entry(4, 1003, QStringLiteral("张丽"), 0, 1, "2024-04-03 10:05:00", QString(),
                               QStringLiteral("a.png,,b.png,../x.png")));
    QWidget *row = threadRows(dialog).at(0);
    // Looks for children by the start of their name, since the rest varies. Exactly one picture
    // strip per remark is expected.
    const QList<QWidget *> found = row->findChildren<QWidget *>(QRegularExpression("^widget_tupian_"));
    QCOMPARE(found.size(), 1);
    QWidget *pictures = found.first();
    QVERIFY(pictures);
    auto *line = qobject_cast<QHBoxLayout *>(pictures->layout());
    QCOMPARE(line->count(), 3);   // two pictures and the spacer
    // The path uses the entry's column id 77 and not the current column 2012.
    const QString folder = QDir::currentPath() + "/work/project_detail/77/";
    // The names a.png and b.png are left after the empty part and the one with a folder are
    // dropped, and the last of them comes first.
    QCOMPARE(PictureLabel::styleSheet(line->itemAt(0)->widget()), "border-image:url(\"" + folder + "b.png\");");
    QCOMPARE(PictureLabel::styleSheet(line->itemAt(1)->widget()), "border-image:url(\"" + folder + "a.png\");");
    // Without remark text there is no text label, not an empty one.
    QVERIFY(!childLabel(row, "label_content_"));
    QVERIFY(row->minimumHeight() >= 60);
}

void TestTasks::pickingPictures()
{
    // A column number of its own gives this test its own folder, so the checks for missing files
    // are not upset by copies from other tests.
    iCurLanMuId = 88;
    CTaskDetailDialog dialog;
    dialog.show();
    QLabel *add = dialog.form()->label_upload_tupian_0;
    // Sets what the box returns and presses the add label: pick(4, 8) offers p4.png to p11.png.
    auto pick = [&](int from, int count) {
        m_picked.clear();
        for (int i = from; i < from + count; ++i)
            m_picked.append(m_pictures.filePath(QStringLiteral("p%1.png").arg(i)));
        QTest::mousePress(add, Qt::LeftButton);
    };

    pick(1, 3);
    QCOMPARE(dialog.pendingPicturePaths().size(), 3);
    const QString folder = QDir::currentPath() + "/work/project_detail/88/";
    QCOMPARE(dialog.pendingPicturePaths().first(), folder + "p1.png");
    QVERIFY(QFileInfo::exists(folder + "p3.png"));

    // 8 beside 3 is one too many: nothing is added.
    pick(4, 8);
    QCOMPARE(m_notices, QStringList{QStringLiteral("最多只能上传10张图片。")});
    QCOMPARE(dialog.pendingPicturePaths().size(), 3);
    // The limit is checked before anything is copied: a refused choice leaves no files behind, not
    // even the first seven that would have fitted.
    QVERIFY(!QFileInfo::exists(folder + "p4.png"));

    // 7 fill the ten, and the add button goes.
    pick(4, 7);
    // 3 waiting and p4 to p10 make 10. The edge itself is allowed, so the notice count stays at 1
    // below.
    QCOMPARE(dialog.pendingPicturePaths().size(), 10);
    QVERIFY(!dialog.form()->widget_0->isVisible());
    QCOMPARE(m_notices.size(), 1);

    // Removing one brings it back; its copy stays in the folder.
    QLabel *remove = nullptr;
    // The order of the labels is not relied on: the one showing p1.png is found by its style, and
    // its delete label is sought under the same parent.
    for (QLabel *picture : dialog.findChildren<QLabel *>(QRegularExpression("^label_upload_tupian_"))) {
        if (PictureLabel::styleSheet(picture).contains(folder + "p1.png"))
            remove = childLabel(picture->parentWidget(), "label_delete_upload_tupian_");
    }
    QVERIFY(remove);
    QTest::mousePress(remove, Qt::LeftButton);
    QCOMPARE(dialog.pendingPicturePaths().size(), 9);
    QVERIFY(!dialog.pendingPicturePaths().contains(folder + "p1.png"));
    QVERIFY(dialog.form()->widget_0->isVisible());
    QVERIFY(QFileInfo::exists(folder + "p1.png"));

    // Eleven at once are too many as well.
    dialog.clearUploadTuPian();
    QCOMPARE(dialog.pendingPicturePaths().size(), 0);
    pick(1, 11);
    // One notice from the 8 beside 3 and one from this choice. With nothing waiting, 11 + 0 is
    // refused just the same.
    QCOMPARE(m_notices.size(), 2);
    QCOMPARE(m_notices.last(), QStringLiteral("最多只能上传10张图片。"));
    QCOMPARE(dialog.pendingPicturePaths().size(), 0);
}

void TestTasks::pictureNameWithCommaIsRefused()
{
    iCurLanMuId = 89;
    // Picture names are stored joined by commas, so "a,b.png" would be read back as "a" and
    // "b.png", two files that do not exist.
    const QString odd = m_pictures.filePath(QStringLiteral("a,b.png"));
    QVERIFY(QFile::copy(m_pictures.filePath("p1.png"), odd));
    CTaskDetailDialog dialog;
    m_picked = QStringList{odd, m_pictures.filePath("p2.png")};
    QTest::mousePress(dialog.form()->label_upload_tupian_0, Qt::LeftButton);
    QCOMPARE(m_notices.size(), 1);
    QVERIFY(m_notices.first().contains("a,b.png"));
    // The refusal concerns one file: p2.png from the same choice is still taken.
    QCOMPARE(dialog.pendingPicturePaths(), QStringList{QDir::currentPath() + "/work/project_detail/89/p2.png"});
}

// The picture box proposes the user's pictures folder (XDG), then the folder the teacher picked
// pictures from last, also in a later dialog; never the Desktop or the program's folder.
void TestTasks::pictureBoxStartsInThePicturesFolder()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString pictures = home.filePath(QStringLiteral("图片"));
    QVERIFY(QDir().mkpath(pictures));
    QVERIFY(QDir().mkpath(home.filePath("config")));
    // The user's folders are read from this file below XDG_CONFIG_HOME, so a made-up one lets the
    // test decide where the pictures folder is.
    QFile dirs(home.filePath("config/user-dirs.dirs"));
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    dirs.write(("XDG_PICTURES_DIR=\"" + pictures + "\"\n").toUtf8());
    dirs.close();
    // An unset variable gives a null array, a variable set to nothing an empty one. That
    // difference decides below whether to remove it or set it back.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());
    // Earlier tests have picked pictures and may have left a remembered folder, which would take
    // the place of the pictures folder at the first press.
    QFile::remove(FolderChoice::storeFile());

    QStringList startedAt;
    // Replaces the hook of init() with one that also notes the proposed folder, the third
    // argument.
    TaskDialogHooks::setOpenFilesHook([&](QWidget *, const QString &, const QString &dir, const QString &) {
        startedAt << dir;
        return m_picked;
    });
    iCurLanMuId = 90;
    {
        CTaskDetailDialog dialog;
        QTest::mousePress(dialog.form()->label_upload_tupian_0, Qt::LeftButton);   // cancelled
        m_picked = QStringList{m_pictures.filePath("p1.png")};
        QTest::mousePress(dialog.form()->label_upload_tupian_0, Qt::LeftButton);
    }
    // The first dialog is gone by now, so the folder must come from the store and not from a
    // member of the dialog.
    CTaskDetailDialog later;
    QTest::mousePress(later.form()->label_upload_tupian_0, Qt::LeftButton);
    // The environment is put back before the comparison, which would leave the function on a
    // mismatch and pass the changed variable on to later tests.
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
    // The first press was cancelled and stored nothing, so the second starts in the pictures
    // folder again. The second took p1.png, so the third starts in that file's folder.
    QCOMPARE(startedAt, (QStringList{pictures, pictures, m_pictures.path()}));
}

void TestTasks::emptyPublishShowsError()
{
    CTaskDetailDialog dialog;
    dialog.show();
    QVERIFY(!dialog.form()->label_error->isVisible());
    dialog.form()->textEdit->setPlainText(QString());
    QTest::mousePress(dialog.form()->label_fabu, Qt::LeftButton);
    QVERIFY(dialog.form()->label_error->isVisible());
    QCOMPARE(dialog.form()->label_error->text(), QStringLiteral("发布的内容不能为空"));
    // The refusal comes before any transfer is set up, so no upload object exists.
    QVERIFY(dialog.ftpTools().isEmpty());
    // The error line goes away by itself. The check runs the event loop and looks repeatedly, for
    // 5 seconds at most, so it ends as soon as the line is hidden.
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.form()->label_error->isVisible(), 5000);
}

// Markup pasted into the remark names no file the field opens: only its text is taken.
void TestTasks::remarkTakesPastedMarkupAsText()
{
    QTemporaryDir outside;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // A real picture lies at the path, so the image could be loaded if the field followed the tag;
    // a missing file would prove nothing.
    QVERIFY(picture.save(outside.filePath(QStringLiteral("secret.png"))));
    CTaskDetailDialog dialog;
    auto *mime = new QMimeData;
    // The clipboard offers the same content as HTML and as plain text, as a browser does. A field
    // that prefers HTML would take the image tag.
    mime->setHtml(QStringLiteral("甲<img src=\"%1\">乙").arg(outside.filePath(QStringLiteral("secret.png"))));
    mime->setText(QStringLiteral("甲乙"));
    // The clipboard takes ownership of the data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(mime);
    auto *edit = dialog.form()->textEdit;
    edit->paste();
    QCOMPARE(edit->toPlainText(), QStringLiteral("甲乙"));
    // The plain text would look right even with an image in the document, so the document's HTML
    // is searched for the file name as well.
    QVERIFY(!edit->document()->toHtml().contains(QLatin1String("secret.png")));
}

// Provides main() with the application object that the widgets and the clipboard need. The moc
// output is included below because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestTasks)
#include "tst_tasks.moc"
