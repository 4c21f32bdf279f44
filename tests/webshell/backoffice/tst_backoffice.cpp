// The back office: its page with two bridged views and the project list's card reactions, the
// delete among them, against the stand-in's database.
#include "backofficeglobals.h"
#include "cdzswebpagedialog.h"
#include "cyindaoyedialog.h"
#include "dialogrunner.h"
#include "directdatabase.h"
#include "hostileserver.h"
#include "backofficedatabase.h"
#include "editorglobals.h"
#include "pixelwork.h"
#include "qconnect.h"
#include "servicesettings.h"
#include "webshellglobals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedLayout>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtTest>

namespace {

// The one row in course_t that the cards of these tests stand for. cardsAreTheDatabasesProjects
// also takes the next id, 987002, and the bulk rows start at 990001, so the ranges do not meet.
const int kProjectId = 987001;

// Missing parent folders are made first, because QFile::open creates only the file itself.
// WriteOnly truncates, so data rows may ask for the same path again.
void makeFile(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write("x");
}

} // namespace

// Qt Test runs the slots in the order declared here, with initTestCase once at the start and init
// before each test function and data row. The tests share the direct connection, the temporary
// folder and the program's global variables, so whatever a test changes there must be put back or
// reset in init.
class TestBackOffice : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void pageAndBridges();
    void cardsAreTheDatabasesProjects();
    void manyProjectsShowTheNewestAFewCardsAtATime();
    void silentDatabaseGetsAWord();
    void projectIdOf_data();
    void projectIdOf();
    void deletableFolder_data();
    void deletableFolder();
    void cardTextsByExactId();
    void cardOffersWhatAnswers();
    void cardPictureStaysInItsFolder_data();
    void cardPictureStaysInItsFolder();
    void deleteReaction_data();
    void deleteReaction();
    void deleteKeepsFilesWhenTheDatabaseRefuses();
    void chooseTheProjectFolder();

private:
    QVariant scalar(const QString &sql);
    // Loads the list and waits for the database's answer.
    void load(CYinDaoYeDialog &list, int expectedCode = 0);
    struProjectCourse project(const QString &path, const QString &name) const;
    // A named connection of the test's own, used to arrange and check rows without going through
    // the code under test.
    QSqlDatabase m_direct;
    // One folder for the whole run and also the current directory; it goes when the test object
    // does. Files left by one data row are still there in the next.
    QTemporaryDir m_dir;
};

// Gives the first column of the first row, or an invalid QVariant if the statement fails or finds
// nothing. As an int that is 0, so a missing row cannot pass for status 1 or 4.
QVariant TestBackOffice::scalar(const QString &sql)
{
    QSqlQuery query(m_direct);
    if (!query.exec(sql) || !query.next())
        return QVariant();
    return query.value(0);
}

// Code 0 stands for a list that was read. A failed check in here returns from this helper only:
// the calling test is marked failed but goes on.
void TestBackOffice::load(CYinDaoYeDialog &list, int expectedCode)
{
    // The spy must exist before the reading starts. wait() then counts only signals that come
    // while it runs the event loop, so this relies on loadProjects returning before the answer
    // arrives.
    QSignalSpy answered(list.database(), &BackOfficeDatabase::projectsRead);
    list.loadProjects();
    QVERIFY(answered.wait(60000));
    QCOMPARE(answered.first().first().value<BackOfficeDatabase::Projects>().code, expectedCode);
}

// Fills a record in memory and writes nothing to the database. The leader 1001 is the user that
// chooseTheProjectFolder logs in as, and the 6 of plan_time reappears in a card's text as 预计工时：6.
struProjectCourse TestBackOffice::project(const QString &path, const QString &name) const
{
    struProjectCourse course;
    course.project_id = kProjectId;
    course.name = name;
    course.summary = QStringLiteral("测试项目");
    course.status = 1;
    course.plan_time = 6;
    course.leader_user_id = 1001;
    course.created_user_id = 1001;
    course.project_path = path;
    return course;
}

void TestBackOffice::initTestCase()
{
    // The settings are read afresh before the account is taken from them, so the direct connection
    // uses the current environment.
    ServiceSettings::instance().reload();
    const ServiceAccount account = ServiceSettings::instance().webShellDb();
    m_direct = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QStringLiteral("test-direct"));
    m_direct.setHostName(account.host);
    m_direct.setPort(account.port);
    m_direct.setDatabaseName(account.database);
    m_direct.setUserName(account.user);
    m_direct.setPassword(account.password);
    QVERIFY2(m_direct.open(), qPrintable(m_direct.lastError().text()));
    // The Chinese names in the statements and answers need the connection to speak UTF-8.
    QSqlQuery(m_direct).exec(QStringLiteral("SET NAMES utf8mb4"));
    // A run that was cut short may have left its row behind; without this the insert could add a
    // second one or be refused.
    QSqlQuery(m_direct).exec(QStringLiteral("DELETE FROM course_t WHERE project_id = %1").arg(kProjectId));
    QVERIFY(QSqlQuery(m_direct).exec(QStringLiteral("INSERT INTO course_t (project_id, name, status) VALUES (%1, '测试', 1)")
                                         .arg(kProjectId)));
    // Relative paths now resolve inside the temporary folder, which is where the picture test puts
    // its work/project_pic tree.
    QDir::setCurrent(m_dir.path());
}

void TestBackOffice::cleanupTestCase()
{
    QSqlQuery(m_direct).exec(QStringLiteral("DELETE FROM course_t WHERE project_id = %1").arg(kProjectId));
    // The runners are lambdas that hold references to a test's local variables, so none may stay
    // installed.
    DialogRunner::setRunner({});
}

// Clears the globals that the folder choice fills or reads. projectCourse is not among them: a
// test that needs a certain value there has to assign it.
void TestBackOffice::init()
{
    g_listLocalProject.clear();
    strCurProjectPath.clear();
    uLoginInfo = struLoginInfo();
}

void TestBackOffice::pageAndBridges()
{
    CDzsWebPageDialog page;
    QVERIFY(page.topView() && page.leftView());
    QCOMPARE(page.topView()->parentWidget(), page.findChild<QWidget *>(QStringLiteral("widget_html_top")));
    QCOMPARE(page.leftView()->parentWidget(), page.findChild<QWidget *>(QStringLiteral("widget_html_left")));
    QStringList captions;
    for (const char *name : {"label", "label_5", "label_2", "label_3", "label_4"})
        captions << page.findChild<QLabel *>(QLatin1String(name))->text();
    // The caption of label_5 is compared although the label is hidden, because text() does not
    // depend on visibility.
    QCOMPARE(captions, (QStringList{"课件管理", "下拉", "课件发布", "课件分享", "视频管理"}));
    // What has nothing behind it is not shown: the drop-down mark and the filters without choices.
    QVERIFY(page.findChild<QLabel *>(QStringLiteral("label_5"))->isHidden());
    // The page is never shown, so isVisible() would be false for every widget. isHidden() tells
    // only whether the widget itself was hidden.
    for (const char *name : {"label_6", "widget_7", "label_7", "widget_8", "label_8", "widget_9", "comboBox"})
        QVERIFY2(page.projectList()->findChild<QWidget *>(QLatin1String(name))->isHidden(), name);
    for (const char *name : {"label", "label_2", "label_3", "label_4"})
        QVERIFY2(!page.findChild<QWidget *>(QLatin1String(name))->isHidden(), name);
    // The project list is the one page of the scroll area.
    QWidget *contents = page.findChild<QWidget *>(QStringLiteral("scrollAreaWidgetContents"));
    // The cast gives null for any other kind of layout, hence the check before the stack is used.
    auto *stack = qobject_cast<QStackedLayout *>(contents->layout());
    QVERIFY(stack);
    QCOMPARE(stack->count(), 1);
    QCOMPARE(stack->currentWidget(), page.projectList());
    QCOMPARE(page.projectList()->findChild<QWidget *>(QStringLiteral("widget_6"))->minimumHeight(), 180);

    page.registerBridges();
    // A QPointer turns null when its object is destroyed, which is how the last check of this test
    // can tell that the earlier bridges are still alive.
    QPointer<QConnect> top = page.topBridge();
    QPointer<QConnect> left = page.leftBridge();
    QVERIFY(top && left && top != left);
    page.registerBridges();   // a second opening: new bridges, the earlier ones stay, idle
    QVERIFY(page.topBridge() != top.data() && page.leftBridge() != left.data());
    QVERIFY(top && left);
}

// The back office shows a card for every course project of the database (the stand-in's demo
// projects among them), the deleted ones left out; loaded again, each project has one card.
void TestBackOffice::cardsAreTheDatabasesProjects()
{
    // Status 4 is what a confirmed delete writes (see deleteReaction). This row, 987002, stays in
    // the table but must get no card.
    const int deleted = kProjectId + 1;
    QSqlQuery(m_direct).exec(QStringLiteral("DELETE FROM course_t WHERE project_id = %1").arg(deleted));
    QVERIFY(QSqlQuery(m_direct).exec(
        QStringLiteral("INSERT INTO course_t (project_id, name, status) VALUES (%1, '删掉的', 4)").arg(deleted)));
    // The guard runs on every way out of the test, also when a check fails and returns early, so
    // the row does not reach later tests.
    auto removeDeleted = qScopeGuard(
        [&] { QSqlQuery(m_direct).exec(QStringLiteral("DELETE FROM course_t WHERE project_id = %1").arg(deleted)); });
    CYinDaoYeDialog list;
    // The second round reads into a list that already has cards; if they were added to instead of
    // replaced, the counts below would double.
    for (int round = 0; round < 2; ++round) {
        load(list);
        // Widgets given to deleteLater() remain children until their delete event is handled.
        // Handling it now keeps cards of the earlier reading out of the count.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<int> ids;
        for (const struProjectCourse &course : list.projects())
            ids << course.project_id;
        QVERIFY2(ids.contains(5001) && ids.contains(5002) && ids.contains(kProjectId), qPrintable(QString::number(ids.size())));
        QVERIFY(!ids.contains(deleted));
        // A set drops duplicates: the ids 5001, 5001, 5002 would make a set of 2 against a list of
        // 3.
        QCOMPARE(QSet<int>(ids.begin(), ids.end()).size(), ids.size());
        int cards = 0;
        for (QFrame *frame : list.findChildren<QFrame *>()) {
            if (frame->objectName().startsWith(QLatin1String("widget_card_")))
                ++cards;
        }
        // The list is not shown here, and a hidden list makes only its first cardsAtOnce cards.
        // The two counts therefore agree only while the table holds no more projects than that.
        QCOMPARE(cards, ids.size());
    }
    QWidget *demo = list.cardOf(5001);
    QVERIFY(demo);
    QCOMPARE(demo->findChild<QLabel *>(QStringLiteral("label_biaoti_5001"))->text(), QStringLiteral("一年级语文上册第一单元"));
    QCOMPARE(demo->findChild<QLabel *>(QStringLiteral("label_zhuangtai_5001"))->text(), QStringLiteral("进行中"));
    QVERIFY(!list.cardOf(deleted));
    QCOMPARE(list.notice(), QString());
}

namespace {

// Only the frame of a card bears this name prefix with the project id after it, so the labels and
// inner widgets of a card are not counted.
int cardsMade(const QWidget &list)
{
    int cards = 0;
    for (QFrame *frame : list.findChildren<QFrame *>()) {
        if (frame->objectName().startsWith(QLatin1String("widget_card_")))
            ++cards;
    }
    return cards;
}

} // namespace

// Two thousand projects: the list holds the newest of them, says that it does, and makes their
// cards a few at a time as the teacher scrolls to them; read again, it holds as many widgets.
void TestBackOffice::manyProjectsShowTheNewestAFewCardsAtATime()
{
    const int first = 990001;
    const int count = 2000;
    // 990001 + 2000 - 1 = 992000. The newest project is the one with the highest id, so with a
    // limit of, say, 300 the oldest one shown would be 992000 - 300 + 1 = 991701. The limit must
    // stay below 2000 for this test to mean anything.
    const int newest = first + count - 1;
    const int oldestShown = newest - BackOfficeDatabase::mostProjects + 1;
    QStringList rows;
    for (int id = first; id <= newest; ++id)
        rows << QStringLiteral("(%1, '项目%1', '概述', 1, 6)").arg(id);
    // In place before the insert, so the rows go even if a check fails later. Left behind, they
    // would crowd the other projects out of the list.
    auto removeRows = qScopeGuard([&] {
        QSqlQuery(m_direct).exec(QStringLiteral("DELETE FROM course_t WHERE project_id BETWEEN %1 AND %2").arg(first).arg(newest));
    });
    // All rows go in one statement, which saves two thousand round trips to the server.
    QVERIFY(QSqlQuery(m_direct).exec(
        QStringLiteral("INSERT INTO course_t (project_id, name, summary, status, plan_time) VALUES ") + rows.join(QLatin1Char(','))));

    CYinDaoYeDialog list;
    // How many cards get made depends on how much of the list is in view, so the window needs a
    // fixed size and must really be exposed.
    list.resize(1000, 700);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    list.loadProjects();
    QTRY_VERIFY_WITH_TIMEOUT(cardsMade(list) > 0, 60000);
    QCOMPARE(list.projects().size(), BackOfficeDatabase::mostProjects);
    QCOMPARE(list.projects().first().project_id, newest);
    QCOMPARE(list.notice(), QStringLiteral("Only the %1 newest course projects are shown.").arg(BackOfficeDatabase::mostProjects));
    // The view's worth and a little more, not a card per project.
    QScrollBar *bar = list.findChild<QScrollArea *>(QStringLiteral("scrollArea"))->verticalScrollBar();
    // The range stays 0 until the layout has placed more cards than fit, so it is polled.
    QTRY_VERIFY(bar->maximum() > 0);
    // A loose upper bound: the number of cards for one view depends on fonts and layout, but four
    // batches are more than a view of this height should need.
    QVERIFY2(cardsMade(list) < 4 * CYinDaoYeDialog::cardsAtOnce, qPrintable(QString::number(cardsMade(list))));

    // The comma expression scrolls to the bottom at each poll and then looks for the last card.
    // One scroll is not enough, since new cards lengthen the range and move the bottom further
    // down.
    QTRY_VERIFY_WITH_TIMEOUT((bar->setValue(bar->maximum()), list.cardOf(oldestShown) != nullptr), 120000);
    QCOMPARE(list.cardOf(oldestShown)->findChild<QLabel *>(QStringLiteral("label_biaoti_%1").arg(oldestShown))->text(),
             QStringLiteral("项目%1").arg(oldestShown));
    // Exactly the limit: a card made twice while scrolling would push the count above it. The
    // project one id below exists in the database but must have no card.
    QCOMPARE(cardsMade(list), BackOfficeDatabase::mostProjects);
    QVERIFY(!list.cardOf(oldestShown - 1));

    // Read again (hidden, as when the main page is in front: the first cards only), the cards
    // of the reading before go: as many widgets each time.
    list.hide();
    // All widgets are counted and not just the cards, so that leftovers of another kind, such as
    // spacers or loose labels, would show as growth between the two rounds.
    QList<int> widgets;
    for (int round = 0; round < 2; ++round) {
        load(list);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(cardsMade(list), CYinDaoYeDialog::cardsAtOnce);
        widgets << list.findChildren<QWidget *>().size();
    }
    QCOMPARE(widgets.last(), widgets.first());
}

// A database that takes the connection and never answers: the list says it is reading, the
// window goes on, and once the connection's deadline has passed the list says the projects
// could not be read, keeping the cards it had.
void TestBackOffice::silentDatabaseGetsAWord()
{
    // A normal reading comes first, so that there are cards which the failed one has to keep.
    CYinDaoYeDialog list;
    load(list);
    const int cards = cardsMade(list);
    QVERIFY(cards > 0);

    HostileServer server(HostileServer::Silent);
    QVERIFY(server.listen());
    // The number is needed here: with the name localhost the MySQL client on Unix would use its
    // socket file and ignore the port.
    qputenv("VEMO_MYSQL_HOST", "127.0.0.1");
    qputenv("VEMO_MYSQL_PORT", QByteArray::number(QUrl(server.base()).port()));
    ServiceSettings::instance().reload();
    // Declared after the server, so it runs before the server is destroyed, and later tests find
    // the real database again.
    auto restore = qScopeGuard([] {
        qunsetenv("VEMO_MYSQL_HOST");
        qunsetenv("VEMO_MYSQL_PORT");
        ServiceSettings::instance().reload();
    });
    QSignalSpy answered(list.database(), &BackOfficeDatabase::projectsRead);
    list.loadProjects();
    // Read straight after the call, with no event loop in between: loadProjects must set this
    // notice itself and return without waiting for the database.
    QCOMPARE(list.notice(), QStringLiteral("Reading the course projects…"));
    QTRY_VERIFY_WITH_TIMEOUT(answered.size() == 1, 120000);
    QVERIFY(answered.first().first().value<BackOfficeDatabase::Projects>().code != 0);
    // Shows that the failure came from a server that took the connection and kept quiet, not from
    // a connection that was never made.
    QVERIFY(server.connections() >= 1);
    QVERIFY2(list.notice().startsWith(QStringLiteral("The course projects could not be read")), qPrintable(list.notice()));
    QVERIFY(list.notice().contains(QStringLiteral("read before")));
    QCOMPARE(cardsMade(list), cards);
}

// The id is what follows the last underscore, so label_wancheng_shijian_12 gives 12. Without
// digits there, or without an underscore, the answer is -1, which is no project.
void TestBackOffice::projectIdOf_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id");
    QTest::newRow("delete label") << "label_shanchu_5001" << 5001;
    QTest::newRow("two-part prefix") << "label_wancheng_shijian_12" << 12;
    QTest::newRow("no number") << "label_shanchu_" << -1;
    QTest::newRow("no underscore") << "label" << -1;
}

void TestBackOffice::projectIdOf()
{
    QFETCH(QString, name);
    QFETCH(int, id);
    QCOMPARE(CYinDaoYeDialog::projectIdOf(name), id);
}

// The refused rows are records whose joined path would not be a folder directly inside the chosen
// one: projects with ../victim cleans to victim beside it, and projects with .. is the parent
// itself.
void TestBackOffice::deletableFolder_data()
{
    QTest::addColumn<QString>("path");   // relative to the temporary folder; "-" for an empty path
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("deletable");
    QTest::newRow("project folder") << "projects" << "语文第一单元" << true;
    QTest::newRow("empty project path") << "-" << "语文第一单元" << false;
    QTest::newRow("name leaving the folder") << "projects" << "../victim" << false;
    QTest::newRow("name with a separator") << "projects" << "a/b" << false;
    QTest::newRow("dot name") << "projects" << ".." << false;
    QTest::newRow("empty name") << "projects" << "" << false;
}

void TestBackOffice::deletableFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(bool, deletable);
    // The dash stands for an empty path because joining an empty column to the temporary folder
    // would give a real path instead.
    const QString base = path == QLatin1String("-") ? QString() : m_dir.filePath(path);
    const QString folder = CYinDaoYeDialog::deletableProjectFolder(project(base, name));
    // An empty result means refusal. This test creates no folder, so the accepted row must pass on
    // its path and name alone.
    QCOMPARE(!folder.isEmpty(), deletable);
    if (deletable)
        QCOMPARE(folder, QDir::cleanPath(base + QLatin1Char('/') + name));
}

// A card's contents go to the card of that very project id (5001 is not 50's card).
void TestBackOffice::cardTextsByExactId()
{
    CYinDaoYeDialog list;
    struProjectCourse a = project(QString(), QStringLiteral("甲"));
    a.project_id = 50;
    struProjectCourse b = project(QString(), QStringLiteral("乙"));
    b.project_id = 5001;
    b.status = 3;
    // The longer id goes in first on purpose: a lookup by name prefix for 50 would meet the
    // widgets of 5001 before the right ones.
    list.addProjectCard(b);
    list.addProjectCard(a);
    // The slot has no parameter and takes the changed record from this global, so it must be
    // filled before the call.
    projectCourse = a;
    projectCourse.summary = QStringLiteral("新概述");
    projectCourse.status = 2;
    list.replaceProjectInfoSlot();
    QCOMPARE(list.cardOf(50)->findChild<QLabel *>(QStringLiteral("label_gaishu_50"))->text(), QStringLiteral("课文概述：新概述"));
    QCOMPARE(list.cardOf(50)->findChild<QLabel *>(QStringLiteral("label_zhuangtai_50"))->text(), QStringLiteral("已暂停"));
    // Project 5001 keeps its own summary and status 3, which shows that the update for 50 did not
    // touch it.
    QCOMPARE(list.cardOf(5001)->findChild<QLabel *>(QStringLiteral("label_gaishu_5001"))->text(), QStringLiteral("课文概述：测试项目"));
    QCOMPARE(list.cardOf(5001)->findChild<QLabel *>(QStringLiteral("label_zhuangtai_5001"))->text(), QStringLiteral("已完成"));
    QCOMPARE(list.cardOf(5001)->findChild<QLabel *>(QStringLiteral("label_gongshi_5001"))->text(), QStringLiteral("预计工时：6"));
}

// A card shows its project's name once, also after the project changed its name, and offers
// only what answers the teacher: 设置 where something opens a project's settings, 删除 always.
void TestBackOffice::cardOffersWhatAnswers()
{
    // Counts the labels with exactly this text that would be seen if the card were shown.
    // isVisibleTo(card) is needed because the list never appears on screen.
    const auto shown = [](QWidget *card, const QString &text) {
        int count = 0;
        for (QLabel *label : card->findChildren<QLabel *>())
            count += label->isVisibleTo(card) && label->text() == text ? 1 : 0;
        return count;
    };
    const QString id = QString::number(kProjectId);
    const struProjectCourse course = project(QString(), QStringLiteral("甲"));
    CYinDaoYeDialog list;
    list.addProjectCard(course);
    QWidget *card = list.cardOf(kProjectId);
    QCOMPARE(shown(card, QStringLiteral("甲")), 1);
    projectCourse = course;
    projectCourse.name = QStringLiteral("乙");
    list.replaceProjectInfoSlot();
    QCOMPARE(shown(card, QStringLiteral("乙")), 1);
    QCOMPARE(shown(card, QStringLiteral("甲")), 0);
    QVERIFY(!card->findChild<QLabel *>(QStringLiteral("label_shezhi_") + id)->isVisibleTo(card));
    QVERIFY(card->findChild<QLabel *>(QStringLiteral("label_shanchu_") + id)->isVisibleTo(card));

    CYinDaoYeDialog answered;
    // The spy connects to the signal, which makes it the something that answers. That is the only
    // difference from the first list, and it is there before the card is made.
    QSignalSpy settingsOpened(&answered, &CYinDaoYeDialog::clickProjectCourseSignal);
    answered.addProjectCard(course);
    auto *settings = answered.cardOf(kProjectId)->findChild<QLabel *>(QStringLiteral("label_shezhi_") + id);
    QVERIFY(settings->isVisibleTo(answered.cardOf(kProjectId)));
    // Emptied first, so the id found below can only have been put there by the press.
    projectCourse = struProjectCourse();
    QTest::mousePress(settings, Qt::LeftButton);
    QCOMPARE(settingsOpened.size(), 1);
    QCOMPARE(projectCourse.project_id, kProjectId);
}

void TestBackOffice::cardPictureStaysInItsFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("shown");
    QTest::newRow("the project's picture") << "plain.png" << true;
    QTest::newRow("a link to a picture outside") << "link.png" << false;
}

// A project's picture is read from the projects' pictures folder beneath which the database
// names it, and nothing a link there leads to.
void TestBackOffice::cardPictureStaysInItsFolder()
{
    QFETCH(QString, name);
    QFETCH(bool, shown);
    // The last folder is named after the project id, 51, and the tree lies in the current
    // directory that initTestCase set.
    const QString folder = m_dir.filePath(QStringLiteral("work/project_pic/51"));
    QVERIFY(QDir().mkpath(folder));
    // Two colours tell which file was drawn: red for the picture in the folder, green for the one
    // outside it.
    QImage picture(53, 68, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(folder + QStringLiteral("/plain.png")));
    picture.fill(Qt::green);
    QVERIFY(picture.save(m_dir.filePath(QStringLiteral("outside.png"))));
    // In the second data row the link already exists, and QFile::link then leaves it as it is.
    QFile::link(m_dir.filePath(QStringLiteral("outside.png")), folder + QStringLiteral("/link.png"));
    CYinDaoYeDialog list;
    struProjectCourse course = project(QString(), QStringLiteral("甲"));
    course.project_id = 51;
    course.pic = name;
    list.addProjectCard(course);
    QLabel *pic = list.cardOf(51)->findChild<QLabel *>(QStringLiteral("label_pic_51"));
    // grab() renders the label without a window on screen. The copy in RGB32 has no transparency,
    // so a pixel can be compared with a plain colour.
    const auto count = [pic](const QColor &colour) {
        const QImage grab = PixelWork::converted(pic->grab().toImage(), QImage::Format_RGB32);
        int found = 0;
        for (int y = 0; y < grab.height(); ++y)
            for (int x = 0; x < grab.width(); ++x)
                found += grab.pixelColor(x, y) == colour ? 1 : 0;
        return found;
    };
    // The picture has 53 * 68 = 3604 pixels and 2500 red ones are enough, which leaves room for a
    // border or rounded corners. It is polled because the picture may be drawn later than the
    // card.
    if (shown)
        QTRY_VERIFY(count(Qt::red) > 50 * 50);
    else
        QCOMPARE(count(Qt::green), 0);
}

void TestBackOffice::deleteReaction_data()
{
    QTest::addColumn<QString>("path");   // "-" for an empty project path
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("confirm");
    QTest::addColumn<bool>("folderRemoved");
    QTest::newRow("confirmed") << "projects" << "语文第一单元" << true << true;
    QTest::newRow("cancelled") << "projects" << "语文第一单元" << false << false;
    QTest::newRow("empty project path") << "-" << "projects" << true << false;
    // From projects/inner the name climbs two levels, so the record points at the victim folder in
    // the temporary folder. The database row is still marked deleted, but the folder must stay.
    QTest::newRow("name leaving the folder") << "projects/inner" << "../../victim" << true << false;
    // The chosen folder holds nothing else: it stays all the same.
    QTest::newRow("the folder's only project") << "alone" << "数学" << true << true;
}

// Pressing a card's delete asks; OK marks the project deleted in the database (the row stays)
// and removes its folder, only inside the chosen projects folder.
void TestBackOffice::deleteReaction()
{
    QFETCH(QString, path);
    QFETCH(QString, name);
    QFETCH(bool, confirm);
    QFETCH(bool, folderRemoved);
    // An earlier data row may have left status 4, which would let the check for a confirmed delete
    // pass without one.
    QSqlQuery(m_direct).exec(QStringLiteral("UPDATE course_t SET status = 1 WHERE project_id = %1").arg(kProjectId));
    const QString base = path == QLatin1String("-") ? QString() : m_dir.filePath(path);
    // The folder the record names, and a victim beside the temporary folder's projects.
    const QString target = QDir::cleanPath((base.isEmpty() ? m_dir.path() : base) + QLatin1Char('/') + name);
    // Made for the refused rows as well: the folder has to exist for its survival to prove
    // anything.
    makeFile(target + QStringLiteral("/vemoyw/index.html"));
    makeFile(m_dir.filePath(QStringLiteral("victim/keep.txt")));
    makeFile(m_dir.filePath(QStringLiteral("projects/other/keep.txt")));

    CYinDaoYeDialog list;
    list.addProjectCard(project(base, name));
    QSignalSpy deleted(&list, &CYinDaoYeDialog::deleteProjectDirSignal);
    QStringList asked;
    // Takes the place of running the dialog modally and clicks the button itself. It returns 0 for
    // OK and Cancel alike, so the answer must come from the click and not from this value.
    DialogRunner::setRunner([&](QDialog *box) {
        for (QLabel *label : box->findChildren<QLabel *>())
            if (label->text().startsWith(QStringLiteral("是否删除项目")))
                asked << label->text();
        box->findChild<QPushButton *>(QLatin1String(confirm ? "pushButton_ok" : "pushButton_cancel"))->click();
        return 0;
    });
    QTest::mousePress(list.cardOf(kProjectId)->findChild<QLabel *>(QStringLiteral("label_shanchu_%1").arg(kProjectId)),
                      Qt::LeftButton);
    DialogRunner::setRunner({});

    QCOMPARE(asked, QStringList{QStringLiteral("是否删除项目？同时删除本地和服务器的文件,删除后不可恢复")});
    if (confirm)
        QTRY_COMPARE_WITH_TIMEOUT(deleted.count(), 1, 60000);
    // The signal comes for a confirmed delete even where the folder was refused. Status and folder
    // are checked right after it, so both must be settled before it is emitted.
    QCOMPARE(deleted.count(), confirm ? 1 : 0);
    QCOMPARE(scalar(QStringLiteral("SELECT status FROM course_t WHERE project_id = %1").arg(kProjectId)).toInt(), confirm ? 4 : 1);
    QCOMPARE(!QFileInfo::exists(target), folderRemoved);
    if (folderRemoved)
        QVERIFY(QFileInfo(base).isDir());   // the teacher's chosen folder is not the project's
    QVERIFY(QFileInfo::exists(m_dir.filePath(QStringLiteral("victim/keep.txt"))));
    QVERIFY(QFileInfo::exists(m_dir.filePath(QStringLiteral("projects/other/keep.txt"))));
    // The card may go some time after the signal, so its removal is polled; after a cancel it must
    // still be there.
    if (confirm)
        QTRY_VERIFY_WITH_TIMEOUT(!list.cardOf(kProjectId), 60000);
    else
        QVERIFY(list.cardOf(kProjectId));
}

void TestBackOffice::deleteKeepsFilesWhenTheDatabaseRefuses()
{
    // Listening for a moment and closing again yields a port that nobody serves, so a connection
    // there is refused.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    qputenv("VEMO_MYSQL_PORT", QByteArray::number(port));
    ServiceSettings::instance().reload();
    // An open connection would go on working with the old port; closed, it has to be opened again
    // with the new setting.
    g_database.close();

    const QString base = m_dir.filePath(QStringLiteral("kept"));
    makeFile(base + QStringLiteral("/语文/vemoyw/index.html"));
    CYinDaoYeDialog list;
    list.addProjectCard(project(base, QStringLiteral("语文")));
    QSignalSpy deleted(&list, &CYinDaoYeDialog::deleteProjectDirSignal);
    // deleteProjectCourseSlot works on this global. It is called directly, without the press on
    // the card that asks first, so no dialog runner is needed.
    projectCourse = project(base, QStringLiteral("语文"));
    list.deleteProjectCourseSlot();
    QTRY_VERIFY_WITH_TIMEOUT(list.notice().contains(QLatin1String("could not be deleted")), 60000);
    qunsetenv("VEMO_MYSQL_PORT");
    ServiceSettings::instance().reload();
    // Closed once more, so that the next use connects with the restored port.
    g_database.close();

    QVERIFY2(list.notice().startsWith(QStringLiteral("The project \"语文\" could not be deleted")), qPrintable(list.notice()));
    QVERIFY(QFileInfo::exists(base + QStringLiteral("/语文/vemoyw/index.html")));
    // The files go only after the database has accepted the delete: a refusal leaves the folder
    // and the card and emits nothing.
    QCOMPARE(deleted.count(), 0);
    QVERIFY(list.cardOf(kProjectId));
}

// A project without a local folder asks for one; the leader's choice goes to the database.
void TestBackOffice::chooseTheProjectFolder()
{
    // The same id as leader_user_id in project(), which makes this user the one whose choice is
    // stored.
    uLoginInfo.strUserID = QStringLiteral("1001");
    const QString chosen = m_dir.filePath(QStringLiteral("chosen"));
    QDir().mkpath(chosen);
    CYinDaoYeDialog list;
    list.addProjectCard(project(QString(), QStringLiteral("语文项目")));
    QSignalSpy added(&list, &CYinDaoYeDialog::clickAddKeChengSignal);
    QSignalSpy opened(&list, &CYinDaoYeDialog::clickGaiShuWidgetSignal);
    int chooserRuns = 0;
    // Acts as the teacher in the chooser: types the folder, presses the confirm label and counts
    // the run, so that an unexpected second question would show.
    DialogRunner::setRunner([&](QDialog *dialog) {
        ++chooserRuns;
        dialog->findChild<QLineEdit *>(QStringLiteral("lineEdit"))->setText(chosen);
        QTest::mousePress(dialog->findChild<QLabel *>(QStringLiteral("label_queren")), Qt::LeftButton);
        return 0;
    });
    QWidget *summary = list.cardOf(kProjectId)->findChild<QWidget *>(QStringLiteral("widget_gaishu_%1").arg(kProjectId));
    QTest::mousePress(summary, Qt::LeftButton);
    DialogRunner::setRunner({});

    QCOMPARE(chooserRuns, 1);
    QCOMPARE(added.count(), 1);
    QCOMPARE(projectCourse.project_path, chosen);
    // Two paths are kept apart: the record and the database hold the chosen parent folder, while
    // the current path and the local list hold the project's own folder beneath it.
    QCOMPARE(strCurProjectPath, chosen + QStringLiteral("/语文项目"));
    QCOMPARE(g_listLocalProject.size(), 1);
    QCOMPARE(g_listLocalProject.first().project_path, chosen + QStringLiteral("/语文项目"));
    // Polled, because the new path may reach the database after the press has returned.
    QTRY_COMPARE_WITH_TIMEOUT(scalar(QStringLiteral("SELECT project_path FROM course_t WHERE project_id = %1").arg(kProjectId)).toString(),
                              chosen, 60000);

    // With its folder on disk, the summary opens the project at once.
    QDir().mkpath(chosen + QStringLiteral("/语文项目"));
    QTest::mousePress(summary, Qt::LeftButton);
    QCOMPARE(opened.count(), 1);
    // The index into g_listLocalProject, whose single entry was added by the choice above.
    QCOMPARE(g_iCurLocalProject, 0);
    QCOMPARE(chooserRuns, 1);

    // The folder gone, the chooser asks again; closed with its close mark it answers no, whatever
    // it answered before.
    QVERIFY(QDir(chosen + QStringLiteral("/语文项目")).removeRecursively());
    DialogRunner::setRunner([&](QDialog *dialog) {
        ++chooserRuns;
        QTest::mousePress(dialog->findChild<QLabel *>(QStringLiteral("label_popup_close")), Qt::LeftButton);
        return 0;
    });
    QTest::mousePress(summary, Qt::LeftButton);
    DialogRunner::setRunner({});
    // The second run of the chooser is the only thing that counts up: neither signal comes again,
    // and the current path is emptied instead of keeping the folder that is gone.
    QCOMPARE(chooserRuns, 2);
    QCOMPARE(added.count(), 1);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(strCurProjectPath, QString());
}

// Written out instead of QTEST_MAIN because the attribute must be set before the application
// object exists; Qt WebEngine needs the shared OpenGL contexts for its views.
int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestBackOffice test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_backoffice.moc"
