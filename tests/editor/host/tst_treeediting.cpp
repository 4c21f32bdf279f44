// Editing the course tree with the platform's answers faked: new units and lessons, names that
// would break the course files, renaming, deleting with the confirm box (and only the folder
// named), moving lessons by drag and drop, and copying lessons and units with their columns,
// pages and page folders.

#define QTEST_QPA_MOUSE_HANDLING // presses go through the window, so mouseButtons() sees them
#include <QtTest>

#include "caddkewendialog.h"
#include "cmethodjiexi.h"
#include "courseidsource.h"
#include "ctreewidget.h"
#include "editorglobals.h"
#include "editorwindowfixture.h"
#include "framefile.h"
#include "navigationfiles.h"
#include "removedfolders.h"
#include "treeeditfixture.h"
#include "coursesaver.h"
#include "testmount.h"
#include "treeitems.h"

#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QScopeGuard>

using namespace TreeEditFixture;

namespace {

// "title:id,id|title:id" for the units of the tree (about-us left out).
QString shape(const QTreeWidget &tree)
{
    // The string holds lesson ids, not lesson titles, so a renamed lesson doesn't show in it and
    // tests of names read the item's text as well. The course written by init() gives
    // "第一单元:1001,1002|第二单元:1003"; a unit without lessons ends at its colon. The about-us item is
    // told apart by its title alone.
    QStringList units;
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        const QTreeWidgetItem *unit = tree.topLevelItem(i);
        if (unit->text(0) == QStringLiteral("关于我们"))
            continue;
        QStringList lessons;
        for (int j = 0; j < unit->childCount(); ++j)
            lessons << unit->child(j)->data(0, Qt::UserRole).toString();
        units << unit->text(0) + ":" + lessons.join(",");
    }
    return units.join("|");
}

// Looks up the lesson's record in the global list, which is kept apart from the tree items: a test
// can thus check both sides. The pointer points into the list, so use it before the list changes.
// Gives nullptr for an unknown id, and the first match if two records share one.
const struKeWenNeiRong *record(int id)
{
    for (const struKeWenNeiRong &keWen : keWenNeiRongList) {
        if (keWen.iKeWenId == id)
            return &keWen;
    }
    return nullptr;
}

} // namespace

// Each test works on a fresh tree over course files written anew. The order is that of Qt Test:
// initTestCase() once, then init() and cleanup() around each test function and, for a test with a
// _data function, around each of its rows. The platform and the dialogs are faked for the whole
// run, so what a test changes in them must be set back between tests.
class TestTreeEditing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void newUnitsGoBeforeAboutUs();
    void newLessonGoesToTheEndOfTheUnit();
    void namesThatBreakTheFilesAreRefused_data();
    void namesThatBreakTheFilesAreRefused();
    void renameChangesOnlyTheItem();
    void deleteLessonAfterConfirmation_data();
    void deleteLessonAfterConfirmation();
    void deleteUnitTakesItsLessons();
    void deleteKeepsTheFolderAnotherLessonNames_data();
    void deleteKeepsTheFolderAnotherLessonNames();
    void deleteDoesNotFollowALink();
    void deleteThatFailsKeepsTheLesson();
    void deleteOnAFullDisk_data();
    void deleteOnAFullDisk();
    void menuRunsTheChosenAction();
    void openPageIsSavedBeforeTheLessonChanges_data();
    void openPageIsSavedBeforeTheLessonChanges();
    void menuClosedWithoutChoiceSavesBeforeTheLessonChanges();
    void drop_data();
    void drop();
    void dropReachesTheCourseFiles();
    void copyLesson();
    void copyLessonWithARefusedTemplateRow();
    void copyUnit();

private:
    void choose(QTreeWidgetItem *item, QAction *action);

    // One folder for the whole run. init() puts the project in a subfolder named after the test
    // function, so the rows of one data-driven test write to the same place, one after the other.
    QTemporaryDir m_dir;
    QString m_project;
    // Records the requests in the order they are sent: params[i] belongs to codes[i], and
    // paramsOf(code) picks out those of one code. An empty codes list is how the tests show that
    // nothing was sent.
    FakePlatform m_platform;
    // Stands in for the person at the dialogs: answerOk answers the confirm box, name is what is
    // typed into a naming dialog, and messages collects the texts shown, confirm questions
    // included.
    Dialogs m_dialogs;
    CTreeWidget *m_tree = nullptr;
};

void TestTreeEditing::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Both fakes go in before init() builds the first tree, so no tree of this run meets the real
    // platform or a dialog that waits for a person.
    m_platform.install();
    m_dialogs.install();
}

void TestTreeEditing::cleanupTestCase()
{
    FakePlatform::uninstall();
    Dialogs::uninstall();
}

void TestTreeEditing::init()
{
    // Unit 一 holds lessons 1001 (columns 2001 and 2002 of three pages each) and 1002, unit 二
    // holds 1003.
    m_project = m_dir.path() + "/" + QTest::currentTestFunction() + "/项目";
    // The project is laid down first and the tree and frame files are written after it, so that
    // the units, lessons and columns described above are the ones loadCourseJson() finds.
    QVERIFY(EditorWindowFixture::write(m_project));
    // A lesson is stored as 'title/id' in a comma-separated list inside a script assignment. That
    // is why a slash, a comma, a backslash or a line break in a title matters to the tests of
    // names below.
    QVERIFY(HostFixture::writeFile(NavigationFiles::treeFilePath(m_project),
                                   QString("mlData = {option:\"测试课程\",bg:\"bg.png\",aboutUs:\"\",xx_data:["
                                           "{title:'第一单元',content:['古诗二首/1001','找春天/1002']},"
                                           "{title:'第二单元',content:['小蝌蚪/1003']},],fd_data:[],}")
                                       .toUtf8()));
    // The frame file ties columns to lessons by id: "time" holds the lesson id and "item" its
    // columns as "title/id". Lessons 1002 and 1003 have an empty list, so of the three lessons
    // only 1001 brings columns along when it is copied.
    QVERIFY(HostFixture::writeFile(NavigationFiles::frameFilePath(m_project),
                                   QString("frameHref={bg:\"bg.png\",href:[{time:\"1001\",item:[\"课前预习/2001\","
                                           "\"课堂练习/2002\"]},{time:\"1002\",item:[]},{time:\"1003\",item:[]},]}")
                                       .toUtf8()));
    // The bytes of each picture name the page folder it lies in. When copyLesson() compares files
    // by content, a picture copied from another page's folder would therefore be noticed, which
    // equal pictures would hide.
    for (const EditorWindowFixture::FixturePage &p : EditorWindowFixture::pages())
        QVERIFY(HostFixture::writeFile(m_project + "/vemoyw/html/1001/" + p.column + "/" + p.folder + p.sub
                                           + "images/pic.png",
                                       QByteArray("png of ") + p.folder));
    // The editor keeps the open course in globals, so they are set again for each test, or the
    // lesson and records of the last one would carry over. This comes before the tree is loaded,
    // because loadCourseJson() is given no path and goes by strCurProjectPath.
    strCurProjectPath = m_project;
    iMuBanType = 1;
    projectCourse = struProjectCourse();
    projectCourse.project_id = 4242;
    projectCourse.name = QStringLiteral("测试课程");
    g_curUser = struUserInfo{1001, QStringLiteral("王芳"), 5};
    keWenNeiRongList.clear();
    iCurKeWenId = 0;
    bNewLanMu = false;

    m_tree = new CTreeWidget();
    // Answers 1 for whatever column is asked about. copyLesson() expects status 2 on the copied
    // columns, so that value can't be this answer handed through.
    m_tree->setColumnStatusSource([](int) { return 1; });
    m_tree->loadCourseJson(true);
    // The mouse tests need the lessons laid out: visualItemRect() gives an invalid rectangle for
    // an item under a collapsed unit, and a press at its centre would miss the lesson. For the
    // same reason the tree gets a size, is shown and is waited for.
    m_tree->expandAll();
    m_tree->resize(300, 500);
    m_tree->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_tree));
    // Cleared last, after the load, so that the counts in the tests cover only what the test
    // itself causes. The answers go back to their defaults too: the confirm box is declined and no
    // name is typed.
    m_platform.clear();
    m_dialogs.messages.clear();
    m_dialogs.answerOk = false;
    m_dialogs.name.clear();
    m_dialogs.other = nullptr;
}

void TestTreeEditing::cleanup()
{
    // The test owns the tree, which has no parent. The fake platform outlives it, so its template
    // rows are put back here: copyLessonWithARefusedTemplateRow() edits them in place, and a later
    // copy would otherwise get the refused row.
    delete m_tree;
    m_tree = nullptr;
    m_platform.templates = rows();
}

void TestTreeEditing::choose(QTreeWidgetItem *item, QAction *action)
{
    // Does what a choice in the context menu does, without the menu or the mouse. The item has to
    // be made current first, since itemActionPressed() is told only the action and not the item it
    // is meant for.
    m_tree->setCurrentItem(item);
    m_tree->itemActionPressed(action);
}

void TestTreeEditing::newUnitsGoBeforeAboutUs()
{
    QSignalSpy clear(m_tree, &CTreeWidget::clearFlowLayoutNeiRong);
    QSignalSpy noContent(m_tree, &CTreeWidget::toNoContentPage);
    // Chosen twice without a save in between, so the second unit has to take the first into
    // account: its title counts on from 第三单元 to 第四单元, and its id must differ from one that is so
    // far only in the tree.
    choose(m_tree->topLevelItem(0), m_tree->m_pNewDanYuanAction);
    choose(m_tree->topLevelItem(0), m_tree->m_pNewDanYuanAction);

    // Two units and the about-us item make three; two new units make five. The new ones take
    // places 2 and 3, and the about-us item moves from 2 to 4, still the last.
    QCOMPARE(m_tree->topLevelItemCount(), 5);
    QCOMPARE(m_tree->topLevelItem(2)->text(0), QStringLiteral("第三单元"));
    QCOMPARE(m_tree->topLevelItem(3)->text(0), QStringLiteral("第四单元"));
    QCOMPARE(m_tree->topLevelItem(4), m_tree->m_aboutUsItem);
    QCOMPARE(m_tree->pCurrentItem, m_tree->topLevelItem(3));
    QVERIFY(m_tree->topLevelItem(3)->isSelected());
    QVERIFY(!m_tree->topLevelItem(2)->isSelected());
    const int id2 = m_tree->topLevelItem(2)->data(0, Qt::UserRole).toInt();
    const int id3 = m_tree->topLevelItem(3)->data(0, Qt::UserRole).toInt();
    QVERIFY(id2 > 0 && id3 > 0 && id2 != id3);
    QCOMPARE(clear.size(), 2);
    QCOMPARE(noContent.size(), 2);
    // Units live in the course files only.
    QVERIFY(m_platform.codes.isEmpty());
}

void TestTreeEditing::newLessonGoesToTheEndOfTheUnit()
{
    QSignalSpy save(m_tree, &CTreeWidget::danYuanSaveNeiRongSignal);
    QSignalSpy content(m_tree, &CTreeWidget::deleteNeiRongLayoutSignal);
    // The blanks at both ends must be gone from the title, the record and the request alike. The
    // apostrophe must survive in all three, although titles stand between single quotes in the
    // tree file.
    m_dialogs.name = QStringLiteral("  O'Brien 课 ");
    // Started from a lesson, not from its unit: the new lesson goes into that lesson's unit, and
    // after 1002 at the end, not next to 1001. So it is child 2 of the first unit.
    choose(lessonItem(m_tree, 1001), m_tree->m_pNewKeWenAction);

    QTreeWidgetItem *unit = m_tree->topLevelItem(0);
    QCOMPARE(unit->childCount(), 3);
    QTreeWidgetItem *lesson = unit->child(2);
    QCOMPARE(lesson->text(0), QStringLiteral("O'Brien 课"));
    QCOMPARE(lesson->type(), int(CTreeWidget::KeWenItem));
    const int id = lesson->data(0, Qt::UserRole).toInt();
    QVERIFY(id > 0);
    // The new lesson's own record is the last in the list and is left out by mid(); with it
    // included, the id would be found each time and the check could not pass.
    QVERIFY(!CourseIdSource::idsOf(m_tree->m_keWenNeiRongList.mid(0, m_tree->m_keWenNeiRongList.size() - 1)).contains(id));
    QCOMPARE(m_tree->pCurrentItem, lesson);
    QCOMPARE(m_tree->currentItem(), lesson);
    QCOMPARE(iCurKeWenId, id);
    QVERIFY(save.size() >= 1);
    QCOMPARE(content.size(), 1);
    QVERIFY(record(id));
    QCOMPARE(record(id)->strKeWenName, QStringLiteral("O'Brien 课"));

    // One request for one lesson: the project's id, the new lesson's id and the trimmed title. The
    // time depends on when the test runs, so only its form is checked: fromString() gives an
    // invalid date for text in another form.
    QCOMPARE(m_platform.codes, QList<int>{KEY_SQL_INSERTPROJECTDANYUAN});
    const struSqlParam sent = m_platform.params.first();
    QCOMPARE(sent.iParam1, 4242);
    QCOMPARE(sent.iParam2, id);
    QCOMPARE(sent.strParam1, QStringLiteral("O'Brien 课"));
    QCOMPARE(sent.iParam3, 1001);
    QVERIFY(QDateTime::fromString(sent.strParam3, "yyyy-MM-dd HH:mm:ss").isValid());

    // From a unit the lesson goes into that unit.
    m_dialogs.name = QStringLiteral("新课");
    choose(m_tree->topLevelItem(1), m_tree->m_pNewKeWenAction);
    QCOMPARE(m_tree->topLevelItem(1)->childCount(), 2);
    QCOMPARE(m_tree->topLevelItem(1)->child(1)->text(0), QStringLiteral("新课"));
}

void TestTreeEditing::namesThatBreakTheFilesAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("quote") << "第\"一\"课";
    QTest::newRow("backslash") << "a\\b";
    QTest::newRow("slash") << "上/下";
    QTest::newRow("comma") << "春,夏";
    QTest::newRow("tab") << "春\t夏";
    // U+2028 looks harmless in a line edit, but it is a line terminator in JavaScript, and the
    // course files are script text.
    QTest::newRow("line separator") << QString("春") + QChar(0x2028) + "夏";
    // Only blanks: nothing is left once the ends are trimmed, as they are for names that are
    // accepted.
    QTest::newRow("empty") << "   ";
    // Half of a surrogate pair is no character and has no UTF-8 form, so such a title couldn't be
    // written to the course files and read back unchanged. The last row has both halves in the
    // wrong order, which makes two lone ones and not a pair.
    QTest::newRow("lone high surrogate") << QString("春") + QChar(0xD83D) + "夏";
    QTest::newRow("lone low surrogate") << QString(QChar(0xDE00)) + "春";
    QTest::newRow("surrogates the wrong way round") << QString("春") + QChar(0xDE00) + QChar(0xD83D);
}

void TestTreeEditing::namesThatBreakTheFilesAreRefused()
{
    QFETCH(QString, name);
    const QString before = shape(*m_tree);
    const int records = keWenNeiRongList.size();
    // What the naming dialogs hand on (a line edit may not let every character through).
    m_tree->pCurrentItem = lessonItem(m_tree, 1002);
    // The slots are called directly, with pCurrentItem set by hand, to show that they refuse a bad
    // name themselves and don't rely on the dialog to have stopped it. A refusal leaves tree,
    // records and title as they were, sends nothing and shows one message.
    m_tree->addKeWenNameItemSlot(name);
    QCOMPARE(shape(*m_tree), before);
    QCOMPARE(keWenNeiRongList.size(), records);
    m_tree->renameItemTextSlot(name);
    QCOMPARE(lessonItem(m_tree, 1002)->text(0), QStringLiteral("找春天"));
    QVERIFY(m_platform.codes.isEmpty());
    QCOMPARE(m_dialogs.messages.size(), 2);
    QVERIFY(!m_dialogs.messages.first().isEmpty());

    // Typed into the naming dialogs: refused alike.
    m_dialogs.name = name;
    choose(lessonItem(m_tree, 1002), m_tree->m_pNewKeWenAction);
    choose(lessonItem(m_tree, 1002), m_tree->m_pRenameAction);
    QCOMPARE(shape(*m_tree), before);
    QCOMPARE(lessonItem(m_tree, 1002)->text(0), QStringLiteral("找春天"));
    QVERIFY(m_platform.codes.isEmpty());
    // The messages weren't cleared since the direct calls: two from there and one for each of the
    // two dialogs make four.
    QCOMPARE(m_dialogs.messages.size(), 4);
}

void TestTreeEditing::renameChangesOnlyTheItem()
{
    m_dialogs.name = QStringLiteral(" 找春天（新） ");
    choose(lessonItem(m_tree, 1002), m_tree->m_pRenameAction);
    QCOMPARE(lessonItem(m_tree, 1002)->text(0), QStringLiteral("找春天（新）"));
    QVERIFY(m_platform.codes.isEmpty());
    // The new title is in the tree item alone: the record's name field is still empty after the
    // rename, and no request is sent. Code that needs the title of a lesson loaded from the files
    // can't take it from this field.
    QCOMPARE(record(1002)->strKeWenName, QString());

    m_dialogs.name = QStringLiteral("春天");
    choose(m_tree->topLevelItem(1), m_tree->m_pRenameAction);
    QCOMPARE(m_tree->topLevelItem(1)->text(0), QStringLiteral("春天"));
    // A unit named like the about-us item would vanish from the course files.
    m_dialogs.name = QStringLiteral("关于我们");
    choose(m_tree->topLevelItem(1), m_tree->m_pRenameAction);
    QCOMPARE(m_tree->topLevelItem(1)->text(0), QStringLiteral("春天"));
    // Three renames, one message: only the last one was refused. The outline still has both units,
    // which it would not if one of them passed for the about-us item.
    QCOMPARE(m_dialogs.messages.size(), 1);
    QCOMPARE(m_tree->courseOutline().units.size(), 2);
}

void TestTreeEditing::deleteLessonAfterConfirmation_data()
{
    QTest::addColumn<bool>("confirm");
    QTest::newRow("confirmed") << true;
    QTest::newRow("cancelled") << false;
}

void TestTreeEditing::deleteLessonAfterConfirmation()
{
    QFETCH(bool, confirm);
    QSignalSpy deleted(m_tree, &CTreeWidget::treeItemDeleted);
    m_dialogs.answerOk = confirm;
    // A folder of a lesson that isn't deleted. It is checked again after the delete, to show that
    // only the folder of the chosen lesson goes and not its neighbours under html.
    QVERIFY(QDir().mkpath(m_project + "/vemoyw/html/1002/3001"));
    choose(lessonItem(m_tree, 1001), m_tree->m_pDeleteAction);

    // The box says truly where the lesson's files go, and for how long.
    QCOMPARE(m_dialogs.messages, QStringList{"删除课文会把课文里的全部内容从课程中去掉。它的文件会在课程文件夹里存放删除内容的地方"
                                             "保留30天（位置会写在当天的日志里），之后才彻底删除。\n是否删除？"});
    // Checked ahead of the branch because it holds for both answers: once the box is closed the
    // mark must be down, whether the lesson was deleted or kept.
    QVERIFY(!m_tree->m_bDeleteArmed);
    if (!confirm) {
        QCOMPARE(shape(*m_tree), QStringLiteral("第一单元:1001,1002|第二单元:1003"));
        QVERIFY(QFileInfo(m_project + "/vemoyw/html/1001").isDir());
        QVERIFY(m_platform.codes.isEmpty());
        QCOMPARE(deleted.size(), 0);
        return;
    }
    QCOMPARE(shape(*m_tree), QStringLiteral("第一单元:1002|第二单元:1003"));
    QVERIFY(!QFileInfo::exists(m_project + "/vemoyw/html/1001"));
    QVERIFY(QFileInfo(m_project + "/vemoyw/html/1002/3001").isDir());
    // The row isn't removed at the platform but updated: the request carries the lesson's title
    // and id, with 0 in iParam1. Lesson 1002 causes no request.
    QCOMPARE(m_platform.codes, QList<int>{KEY_SQL_UPDATEPROJECTDANYUAN});
    QCOMPARE(m_platform.params[0].strParam1, QStringLiteral("古诗二首"));
    QCOMPARE(m_platform.params[0].iParam1, 0);
    QCOMPARE(m_platform.params[0].iParam2, 1001);
    // The item the tree made current in its place is the current lesson now.
    QVERIFY(m_tree->pCurrentItem);
    QCOMPARE(m_tree->pCurrentItem, m_tree->currentItem());
    QCOMPARE(iCurKeWenId, m_tree->pCurrentItem->data(0, Qt::UserRole).toInt());
    QCOMPARE(deleted.size(), 1);
}

void TestTreeEditing::deleteUnitTakesItsLessons()
{
    m_dialogs.answerOk = true;
    QTreeWidgetItem *unit = m_tree->topLevelItem(0);
    const QString unitFolder = m_project + "/vemoyw/html/" + unit->data(0, Qt::UserRole).toString();
    // The unit's own folder, html/<unit id>, is made here with something in it, so that the check
    // below that it's gone has something to prove.
    QVERIFY(QDir().mkpath(unitFolder + "/x"));
    choose(unit, m_tree->m_pDeleteAction);

    QCOMPARE(m_dialogs.messages, QStringList{"删除单元会把单元里的全部课文从课程中去掉。它们的文件会在课程文件夹里存放删除内容的地方"
                                             "保留30天（位置会写在当天的日志里），之后才彻底删除。\n是否删除？"});
    QCOMPARE(shape(*m_tree), QStringLiteral("第二单元:1003"));
    // The unit goes with its lessons, their folders and their rows; the folders where a merge with
    // a colleague's save can bring them back.
    QVERIFY(!QFileInfo::exists(unitFolder));
    QVERIFY(!QFileInfo::exists(m_project + "/vemoyw/html/1001"));
    QVERIFY(RemovedFolders::holds(m_project, "vemoyw/html/1001/2001"));
    // One request per lesson, in the order of the tree, and none for the unit itself, which the
    // platform doesn't know of. So a unit with two lessons gives two.
    QCOMPARE(m_platform.codes, (QList<int>{KEY_SQL_UPDATEPROJECTDANYUAN, KEY_SQL_UPDATEPROJECTDANYUAN}));
    QCOMPARE((QList<int>{m_platform.params[0].iParam2, m_platform.params[1].iParam2}), (QList<int>{1001, 1002}));
    QCOMPARE(m_platform.params[0].iParam1, 0);
    for (const struKeWenNeiRong &lesson : keWenNeiRongList)
        QVERIFY(lesson.iKeWenId != 1001 && lesson.iKeWenId != 1002);
    QCOMPARE(m_tree->pCurrentItem, m_tree->currentItem());

    // The about-us item is never deleted.
    m_dialogs.messages.clear();
    // answerOk is still true here, so a confirm box would be accepted at once and the item lost.
    // The empty message list shows that the question isn't even asked.
    choose(m_tree->m_aboutUsItem, m_tree->m_pDeleteAction);
    QVERIFY(m_dialogs.messages.isEmpty());
    QVERIFY(m_tree->m_aboutUsItem);
}

// A course made elsewhere may give two lessons one id: they share the folder html/<id>. Deleting
// one leaves the folder (and the lesson row) to the other; deleting the last one removes it.
void TestTreeEditing::deleteKeepsTheFolderAnotherLessonNames_data()
{
    QTest::addColumn<QString>("content1");
    QTest::addColumn<QString>("content2");
    QTest::addColumn<QList<int>>("deleteAt");   // unit, lesson of the first delete

    // In each row two lessons carry id 1001. The rows vary which twin goes first and whether they
    // share a unit, since a search for the other one must cover the whole tree and must not take
    // the lesson being deleted for its own twin.
    QTest::newRow("twin in another unit, first deleted") << "'古诗二首/1001','找春天/1002'" << "'古诗复习/1001'"
                                                         << QList<int>{0, 0};
    QTest::newRow("twin in another unit, second deleted") << "'古诗二首/1001','找春天/1002'" << "'古诗复习/1001'"
                                                          << QList<int>{1, 0};
    QTest::newRow("twin in the same unit") << "'古诗二首/1001','找春天/1002','古诗复习/1001'" << "'小蝌蚪/1003'"
                                           << QList<int>{0, 2};
}

void TestTreeEditing::deleteKeepsTheFolderAnotherLessonNames()
{
    QFETCH(QString, content1);
    QFETCH(QString, content2);
    QFETCH(QList<int>, deleteAt);
    QVERIFY(HostFixture::writeFile(NavigationFiles::treeFilePath(m_project),
                                   QString("mlData = {option:\"测试课程\",bg:\"bg.png\",aboutUs:\"\",xx_data:["
                                           "{title:'第一单元',content:[%1]},{title:'第二单元',content:[%2]},],fd_data:[],}")
                                       .arg(content1, content2)
                                       .toUtf8()));
    // init() has loaded its own course already, so the tree is read again from the file just
    // written. The folder html/1001 with its columns is still the one from init().
    m_tree->loadCourseJson(true);
    m_tree->expandAll();
    const QString folder = m_project + "/vemoyw/html/1001";
    QVERIFY(QFileInfo(folder + "/2001").isDir());
    m_dialogs.answerOk = true;
    m_platform.clear();

    choose(m_tree->topLevelItem(deleteAt[0])->child(deleteAt[1]), m_tree->m_pDeleteAction);
    // After the first delete the other lesson still names the folder, so it stays whole and no
    // request is sent: an update for id 1001 would hit the row that both lessons share.
    QVERIFY(QFileInfo(folder + "/2001").isDir());
    QVERIFY(m_platform.codes.isEmpty());
    // The twin can be looked up by id only now. While both were in the tree the id named two
    // items, which is why the first delete goes by position.
    QTreeWidgetItem *twin = lessonItem(m_tree, 1001);
    QVERIFY(twin);

    choose(twin, m_tree->m_pDeleteAction);
    QVERIFY(!lessonItem(m_tree, 1001));
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(m_platform.codes, QList<int>{KEY_SQL_UPDATEPROJECTDANYUAN});
    QCOMPARE(m_platform.params[0].iParam2, 1001);
}

void TestTreeEditing::deleteDoesNotFollowALink()
{
    QTemporaryDir outside;
    QVERIFY(HostFixture::writeFile(outside.path() + "/keep.txt", "keep"));
    const QString link = m_project + "/vemoyw/html/1003";
    // Takes the place of the lesson's folder: QFile::link() fails if something of that name is
    // there already, and init() puts pages under 1001 only.
    QVERIFY(QFile::link(outside.path(), link));
    m_dialogs.answerOk = true;
    choose(lessonItem(m_tree, 1003), m_tree->m_pDeleteAction);
    // Both checks are needed. QFileInfo::exists() follows a link and is false for one whose target
    // is gone, so it alone couldn't tell a removed link from one left dangling. The file outside
    // then shows that the target wasn't emptied.
    QVERIFY(!QFileInfo(link).isSymLink());
    QVERIFY(!QFileInfo::exists(link));
    QVERIFY(QFileInfo::exists(outside.path() + "/keep.txt"));
}

// A lesson whose folder cannot be moved away (an immutable folder stops root too) stays in the
// tree with its row, and the teacher is told.
void TestTreeEditing::deleteThatFailsKeepsTheLesson()
{
    const QString column = m_project + "/vemoyw/html/1001";
    // Set up before the folder is made immutable, so that the flag is taken off on each way out, a
    // failed check or a skip included. Otherwise the temporary folder couldn't be removed at the
    // end of the run.
    auto mutableAgain = qScopeGuard([&] { HostFixture::setImmutable(column, false); });
    if (!HostFixture::setImmutable(column, true))
        QSKIP(qPrintable("this file system keeps no immutable folder: " + QString::fromLocal8Bit(strerror(errno))));
    m_dialogs.answerOk = true;
    choose(lessonItem(m_tree, 1001), m_tree->m_pDeleteAction);
    QVERIFY(lessonItem(m_tree, 1001));
    QVERIFY(QFileInfo(column).isDir());
    QVERIFY(m_platform.codes.isEmpty());
    // Two messages: the confirm question, then the report that the delete failed. No request was
    // sent, so the platform's row still matches the lesson that stayed in the tree.
    QCOMPARE(m_dialogs.messages.size(), 2);
    QVERIFY2(m_dialogs.messages.last().startsWith(QStringLiteral("课文“古诗二首”没有删除")), qPrintable(m_dialogs.messages.last()));
}

// A delete on a full disk: where the removal folder cannot be made, or the course files cannot be
// written without the item, the unit or lesson stays in the tree and in the course files with all
// its folders, and she is told the disk is full (not that she lacks rights).
void TestTreeEditing::deleteOnAFullDisk_data()
{
    QTest::addColumn<QString>("full");   // what found no room: "names" (a folder made) or "bytes"
    QTest::addColumn<bool>("unit");      // the first unit deleted, else its first lesson
    QTest::newRow("no room for the removal's folder, a lesson") << "names" << false;
    QTest::newRow("no room for the removal's folder, a unit") << "names" << true;
    QTest::newRow("no room for the course files, a lesson") << "bytes" << false;
    QTest::newRow("no room for the course files, a unit") << "bytes" << true;
}

void TestTreeEditing::deleteOnAFullDisk()
{
    QFETCH(QString, full);
    QFETCH(bool, unit);
    // Declared before the saver and the guards, so it's destroyed after them. Filling a small file
    // system of its own lets the test run out of room without touching the disk the other tests
    // use.
    TestMount disk;
    if (!disk.mount(TestMount::Tmpfs, {}, 2048, full == "names" ? 400 : 0))
        QSKIP(qPrintable(disk.why()));
    const QString project = disk.filePath("项目");
    QCOMPARE(QProcess::execute("cp", {"-a", m_project, project}), 0);
    // The copy on the small disk becomes the open project, and the tree is loaded again from
    // there. Both steps have to come before the disk is filled, since the copy itself needs the
    // room.
    strCurProjectPath = project;
    m_tree->loadCourseJson(true);
    m_tree->expandAll();
    // The course files written as the window writes them after a delete.
    QString path = project;
    int lastSave = 0;
    CourseSaver::Hooks hooks;
    hooks.outline = [this] { return m_tree->courseOutline(); };
    // The saver gets pointers to path and lastSave, so both are declared before it and live
    // longer. The outline hook asks the tree at the time of the save, so what would be written is
    // the course as it stands then, without the deleted item.
    CourseSaver saver(hooks, &path, &lastSave);
    saver.noteCourseRead();
    m_tree->setCourseFilesSaver([&saver] { return saver.saveJsonFile(); });
    // The tree lives until cleanup() but the saver only to the end of this function. The guard is
    // declared after the saver and so runs before it's destroyed, leaving the tree no call into an
    // object that is gone.
    auto noSaver = qScopeGuard([this] { m_tree->setCourseFilesSaver({}); });
    const QByteArray tree = HostFixture::readFile(NavigationFiles::treeFilePath(project));
    // Filled as the very last step, so that the delete is the first thing to find no room. The
    // bytes of the tree file were read just before, for the comparison afterwards.
    QVERIFY(full == "names" ? disk.fillNames() : disk.fill());

    m_dialogs.answerOk = true;
    m_platform.clear();
    choose(unit ? m_tree->topLevelItem(0) : lessonItem(m_tree, 1001), m_tree->m_pDeleteAction);
    const QString told = m_dialogs.messages.join("\n");
    // Nothing may be half done: the items, the bytes of the tree file, each page's picture, the
    // record and the platform's row are all as before, and nothing is left in the store of removed
    // folders. In the "bytes" rows this means that a removal already begun has to be taken back
    // when the course files can't be written.
    QCOMPARE(shape(*m_tree), QStringLiteral("第一单元:1001,1002|第二单元:1003"));
    QCOMPARE(HostFixture::readFile(NavigationFiles::treeFilePath(project)), tree);
    for (const EditorWindowFixture::FixturePage &p : EditorWindowFixture::pages())
        QVERIFY(QFileInfo::exists(project + "/vemoyw/html/1001/" + p.column + "/" + p.folder + p.sub + "images/pic.png"));
    QVERIFY(!RemovedFolders::holds(project, "vemoyw/html/1001"));
    QVERIFY(record(1001));
    QVERIFY(m_platform.codes.isEmpty());
    QVERIFY2(told.contains(QStringLiteral("磁盘已满")), qPrintable(told));
    QVERIFY2(!told.contains(QStringLiteral("只读")) && !told.contains(QStringLiteral("权限")), qPrintable(told));
}

void TestTreeEditing::menuRunsTheChosenAction()
{
    QStringList offered;
    QString pick;
    // Takes the place of showing the menu, which would wait for a person. pick is captured by
    // reference, so setting it before a press decides which entry the next menu triggers.
    m_tree->setMenuRunner([&](QMenu *menu, const QPoint &) {
        for (QAction *action : menu->actions()) {
            offered << action->text();
            if (action->text() == pick)
                action->trigger();
        }
    });
    QSignalSpy chooser(m_tree, &CTreeWidget::showMuBanXuanZeDlg);
    // Sends real mouse events to the viewport, where an item view receives them, so the whole way
    // from press to menu to action is run, unlike in choose(). The position is worked out on each
    // call because the items move as the tree changes.
    auto rightPress = [this](QTreeWidgetItem *item) {
        const QPoint at = m_tree->visualItemRect(item).center();
        QTest::mousePress(m_tree->viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(m_tree->viewport(), Qt::RightButton, {}, at);
    };

    pick = QStringLiteral("新增模块");
    rightPress(lessonItem(m_tree, 1002));
    QCOMPARE(chooser.size(), 1);
    QVERIFY(bNewLanMu);
    QCOMPARE(iCurKeWenId, 1002);

    // Deleting the pressed lesson from its own menu: the press goes on with the item made
    // current in its place.
    pick = QStringLiteral("删除");
    m_dialogs.answerOk = true;
    rightPress(lessonItem(m_tree, 1002));
    QVERIFY(!lessonItem(m_tree, 1002));
    QCOMPARE(m_tree->pCurrentItem, m_tree->currentItem());

    pick = QStringLiteral("新建单元");
    // Unit 二 is at index 1, so the new unit lands at index 2, ahead of the about-us item, and is
    // titled as the third.
    rightPress(m_tree->topLevelItem(1));
    QCOMPARE(m_tree->topLevelItem(2)->text(0), QStringLiteral("第三单元"));

    // A copy made from the menu is the lesson whose columns the press shows.
    pick = QStringLiteral("复制");
    QSignalSpy change(m_tree, &CTreeWidget::changeFlowLayoutNeiRong);
    rightPress(lessonItem(m_tree, 1003));
    QTreeWidgetItem *copy = m_tree->topLevelItem(1)->child(1);
    QCOMPARE(copy->text(0), QStringLiteral("小蝌蚪-复制"));
    QCOMPARE(m_tree->pCurrentItem, copy);
    QCOMPARE(iCurKeWenId, copy->data(0, Qt::UserRole).toInt());
    // Units are numbered from 1 here: the copy is in topLevelItem(1), so the number is 2. The spy
    // was made after the earlier presses, and its single signal belongs to this one.
    QCOMPARE(iCurDanYuanNo, 2);
    QCOMPARE(change.size(), 1);
}

void TestTreeEditing::openPageIsSavedBeforeTheLessonChanges_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("new lesson") << "新建目录";
    QTest::newRow("new column") << "新增模块";
    QTest::newRow("copy") << "复制";
    QTest::newRow("rename") << "重命名";
    QTest::newRow("delete") << "删除";
}

void TestTreeEditing::openPageIsSavedBeforeTheLessonChanges()
{
    QFETCH(QString, action);
    // A page of lesson 1001 is open; the menu of lesson 1003 is used.
    iCurKeWenId = 1001;
    QList<int> savedWith;
    // Notes which lesson was current at the moment the save was asked for. Checking iCurKeWenId
    // after the action would say nothing about the order, and a save made too late would put the
    // open page under lesson 1003.
    connect(m_tree, &CTreeWidget::danYuanSaveNeiRongSignal, this, [&savedWith] { savedWith << iCurKeWenId; });
    m_dialogs.name = QStringLiteral("新课");
    m_dialogs.answerOk = true;
    QAction *chosen = nullptr;
    for (QAction *a : m_tree->m_pActionGroup->actions()) {
        if (a->text() == action)
            chosen = a;
    }
    QVERIFY(chosen);
    choose(lessonItem(m_tree, 1003), chosen);
    QVERIFY(!savedWith.isEmpty());
    // Only the first save counts: an action may ask for further ones once the lesson has changed,
    // and those rightly find another lesson current.
    QCOMPARE(savedWith.first(), 1001);
}

void TestTreeEditing::menuClosedWithoutChoiceSavesBeforeTheLessonChanges()
{
    // A page of lesson 1001 is open; the menu of lesson 1003 is closed without a choice, yet
    // lesson 1003 becomes the shown one: the open page must be saved while 1001 is current.
    iCurKeWenId = 1001;
    QList<int> savedWith;
    connect(m_tree, &CTreeWidget::danYuanSaveNeiRongSignal, this, [&savedWith] { savedWith << iCurKeWenId; });
    m_tree->setMenuRunner([](QMenu *, const QPoint &) {});
    QTreeWidgetItem *item = lessonItem(m_tree, 1003);
    const QPoint at = m_tree->visualItemRect(item).center();
    QTest::mousePress(m_tree->viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(m_tree->viewport(), Qt::RightButton, {}, at);
    QCOMPARE(iCurKeWenId, 1003);
    // The whole list is compared, not just its first entry: one save while 1001 was current, and
    // no second one after 1003 took over.
    QCOMPARE(savedWith, QList<int>{1001});
}

void TestTreeEditing::drop_data()
{
    QTest::addColumn<QString>("source");   // lesson id, or "unit<n>"
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("ours");        // the payload of this tree's drag
    QTest::addColumn<QString>("expected");
    const QString unchanged = "第一单元:1001,1002|第二单元:1003";
    // A drop on a lesson puts the moved one before it: 1001 on 1003 gives 1001,1003. A drop on a
    // unit puts it at the end: 1003,1001.
    QTest::newRow("lesson on a lesson of another unit") << "1001" << "1003" << true << "第一单元:1002|第二单元:1001,1003";
    QTest::newRow("lesson on another unit") << "1001" << "unit1" << true << "第一单元:1002|第二单元:1003,1001";
    QTest::newRow("lesson on a lesson of its unit") << "1002" << "1001" << true << "第一单元:1002,1001|第二单元:1003";
    // Unchanged by the same rule and not because it's refused: 1001 placed before 1002 is where it
    // already was. In the next row 1002 goes to the end of its own unit, where it already is.
    QTest::newRow("lesson on the lesson after it") << "1001" << "1002" << true << unchanged;
    QTest::newRow("lesson on its own unit") << "1002" << "unit0" << true << unchanged;
    QTest::newRow("unit on a unit") << "unit0" << "unit1" << true << unchanged;
    QTest::newRow("unit on a lesson") << "unit1" << "1001" << true << unchanged;
    QTest::newRow("lesson on the about-us item") << "1001" << "aboutUs" << true << unchanged;
    QTest::newRow("payload from elsewhere") << "1001" << "1003" << false << unchanged;
}

void TestTreeEditing::drop()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(bool, ours);
    // Turns the words of the data rows into items: "unit1" is cut after four letters and gives
    // topLevelItem(1), "aboutUs" is the fixed item, and anything else is read as a lesson id.
    auto item = [this](const QString &name) -> QTreeWidgetItem * {
        if (name == "aboutUs")
            return m_tree->m_aboutUsItem;
        if (name.startsWith("unit"))
            return m_tree->topLevelItem(name.mid(4).toInt());
        return lessonItem(m_tree, name.toInt());
    };
    QTreeWidgetItem *from = item(source);
    QTreeWidgetItem *to = item(target);
    const QList<struKeWenNeiRong> model = keWenNeiRongList;
    QSignalSpy change(m_tree, &CTreeWidget::changeFlowLayoutNeiRong);

    // Taken from the tree itself, as at the start of a real drag. The foreign payload below uses
    // the type that Qt's item views give their drags, so the type alone must not be enough to move
    // an item.
    QScopedPointer<QMimeData> mime(m_tree->dragMimeData(from));
    if (!ours) {
        // The same form of data, but not what this drag carries.
        mime.reset(new QMimeData());
        mime->setData("application/x-qabstractitemmodeldatalist", "0:1");
    }
    dropOn(m_tree, mime.data(), to);

    QTEST(shape(*m_tree), "expected");
    // Only the items move.
    QCOMPARE(keWenNeiRongList.size(), model.size());
    QVERIFY(m_platform.codes.isEmpty());
    QCOMPARE(change.size(), 0);
    // Once dropped, the same payload moves nothing more.
    const QString after = shape(*m_tree);
    // Dropped on the second unit, a target that takes lessons: after the first row a repeated move
    // would turn 1001,1003 into 1003,1001 and be seen. So a payload is good for one drop.
    dropOn(m_tree, mime.data(), m_tree->topLevelItem(1));
    QCOMPARE(shape(*m_tree), after);
}

void TestTreeEditing::dropReachesTheCourseFiles()
{
    QScopedPointer<QMimeData> mime(m_tree->dragMimeData(lessonItem(m_tree, 1001)));
    dropOn(m_tree, mime.data(), lessonItem(m_tree, 1003));
    // The drop changes only the tree, so both files are written out here from its present state.
    // The frame file gets the outline, which is how the new order of the lessons reaches it.
    QVERIFY(m_tree->saveTreeJson(NavigationFiles::treeFilePath(m_project)));
    QVERIFY(NavigationFiles::saveFrameJson(NavigationFiles::frameFilePath(m_project), m_tree->courseOutline()));
    QCOMPARE(QString::fromUtf8(HostFixture::readFile(NavigationFiles::treeFilePath(m_project))),
             QStringLiteral("mlData = {option:\"测试课程\",bg:\"bg.png\",aboutUs:\"\",xx_data:[{title:'第一单元',"
                            "content:['找春天/1002']},{title:'第二单元',content:['古诗二首/1001','小蝌蚪/1003']},],"
                            "fd_data:[],}"));
    // Lesson 1001 now comes after 1002 and before 1003, since it went to the front of the second
    // unit. The places of the ids are compared, so the test doesn't depend on the rest of the
    // file's text.
    const QString frame = QString::fromUtf8(HostFixture::readFile(NavigationFiles::frameFilePath(m_project)));
    QVERIFY2(frame.indexOf("time:\"1002\"") < frame.indexOf("time:\"1001\""), qPrintable(frame));
    QVERIFY2(frame.indexOf("time:\"1001\"") < frame.indexOf("time:\"1003\""), qPrintable(frame));
}

void TestTreeEditing::copyLesson()
{
    QSignalSpy clear(m_tree, &CTreeWidget::clearFlowLayoutNeiRong);
    QSignalSpy content(m_tree, &CTreeWidget::deleteNeiRongLayoutSignal);
    // A copy of the records from before, because the global list grows during the action. It
    // serves as the model for the comparison and supplies the ids that are already taken.
    const QList<struKeWenNeiRong> before = keWenNeiRongList;
    choose(lessonItem(m_tree, 1001), m_tree->m_pCopyAction);

    // The copy comes last in the same unit and is the current lesson.
    QTreeWidgetItem *unit = m_tree->topLevelItem(0);
    QCOMPARE(unit->childCount(), 3);
    QTreeWidgetItem *copy = unit->child(2);
    QCOMPARE(copy->text(0), QStringLiteral("古诗二首-复制"));
    QCOMPARE(copy->toolTip(0), QStringLiteral("古诗二首-复制"));
    QCOMPARE(m_tree->pCurrentItem, copy);
    QVERIFY(copy->isSelected());
    const int newId = copy->data(0, Qt::UserRole).toInt();
    QCOMPARE(iCurKeWenId, newId);
    QCOMPARE(clear.size(), 1);
    QCOMPARE(content.size(), 1);

    // Requests: the lesson, then per column its row, note and task user, then its pages' templates.
    const QList<int> column = {6037, 6047, 6040, 6003, 6003, 6003};
    // One request for the lesson and six for each of its two columns, thirteen in all. The order
    // is part of the check: a column's row is sent before the templates of its pages are asked
    // for, and the first column is done before the second starts.
    QCOMPARE(m_platform.codes, QList<int>{6035} + column + column);
    QCOMPARE(m_platform.params[0].iParam2, newId);
    QCOMPARE(m_platform.params[0].strParam1, QStringLiteral("古诗二首-复制"));
    const QList<struSqlParam> templates = m_platform.paramsOf(6003);
    QStringList keys;
    for (const struSqlParam &p : templates)
        keys << p.strParam1;
    QCOMPARE(keys, (QStringList{"lianyilian", "wenzhang", "donghua", "wNull1", "wNull2", "ydSpoken"}));

    QCOMPARE(keWenNeiRongList.size(), before.size() + 1);
    const struKeWenNeiRong &copied = keWenNeiRongList.last();
    QCOMPARE(copied.iKeWenId, newId);
    QCOMPARE(copied.strKeWenName, QStringLiteral("古诗二首-复制"));
    QCOMPARE(copied.iProjectId, 4242);
    QCOMPARE(copied.lanMuList.size(), 2);
    // Starts with the ids of the old course and the new lesson's, and each new id is added once
    // checked. So a new id is held against the old ones and also against those given out earlier
    // in the same copy: two columns and six pages.
    QSet<int> ids = CourseIdSource::idsOf(before);
    ids.insert(newId);
    const struKeWenNeiRong &old = *std::find_if(before.begin(), before.end(),
                                                [](const struKeWenNeiRong &k) { return k.iKeWenId == 1001; });
    const QList<struSqlParam> columnRows = m_platform.paramsOf(6037);
    for (int c = 0; c < 2; ++c) {
        const struKeWenLanMu &lanMu = copied.lanMuList[c];
        QVERIFY(lanMu.iLanMuId > 0);
        QVERIFY2(!ids.contains(lanMu.iLanMuId), "a column id met again");
        ids.insert(lanMu.iLanMuId);
        QCOMPARE(lanMu.strLanMuText, old.lanMuList[c].strLanMuText);
        QCOMPARE(lanMu.strLanMuObjName, QStringLiteral("label_lanmu_%1_%2").arg(newId).arg(lanMu.iLanMuId));
        QCOMPARE(lanMu.iStatus, 2);
        QCOMPARE(lanMu.iStageId, 1);
        QCOMPARE(columnRows[c].iParam1, newId);
        QCOMPARE(columnRows[c].iParam2, lanMu.iLanMuId);
        QCOMPARE(columnRows[c].strParam1, lanMu.strLanMuText);
        QCOMPARE(m_platform.paramsOf(6040)[c].iParam2, lanMu.iLanMuId);
        QCOMPARE(m_platform.paramsOf(6047)[c].strParam1, QStringLiteral("创建任务"));
        QCOMPARE(lanMu.neiRongList.size(), 3);
        for (int p = 0; p < 3; ++p) {
            const struKeWenNeiRongInfo &page = lanMu.neiRongList[p];
            const struKeWenNeiRongInfo &oldPage = old.lanMuList[c].neiRongList[p];
            QVERIFY(page.iNeiRongId > 0);
            QVERIFY2(!ids.contains(page.iNeiRongId), "a page id met again");
            ids.insert(page.iNeiRongId);
            QCOMPARE(page.strNeiRongText, oldPage.strNeiRongText);
            QCOMPARE(page.strHtmlSubDir, oldPage.strHtmlSubDir);
            QCOMPARE(page.iVariant, 1);
            QCOMPARE(page.iLanMuId, lanMu.iLanMuId);
            const QString key = CMethodJieXi::getPageKey(oldPage.strObjName);
            QCOMPARE(page.strObjName, QStringLiteral("label_tupian_%1_%2").arg(key).arg(page.iNeiRongId));
            // The template's folder word, or the bare id for a key without a template row.
            QString word;
            for (const Row &r : rows()) {
                if (r.key == key)
                    word = r.dir;
            }
            // The folder is named by the word followed by the page's new id, as in line3001 for
            // page 3001. For a key without a row the word stays empty and the folder is the number
            // alone.
            QCOMPARE(page.strHtmlDir, word + QString::number(page.iNeiRongId));
            const QString from = m_project + "/vemoyw/html/1001/" + QString::number(old.lanMuList[c].iLanMuId) + "/"
                                 + oldPage.strHtmlDir;
            const QString to = m_project + "/vemoyw/html/" + QString::number(newId) + "/"
                               + QString::number(lanMu.iLanMuId) + "/" + page.strHtmlDir;
            QVERIFY2(QFileInfo(to).isDir(), qPrintable(to));
            // The lists of files are compared first, so a file too many or too few fails here; the
            // loop after it then compares the contents one by one.
            QCOMPARE(filesBelow(to), filesBelow(from));
            for (const QString &file : filesBelow(from))
                QCOMPARE(HostFixture::readFile(to + file), HostFixture::readFile(from + file));
        }
    }
    // The old lesson's folders are as they were.
    QVERIFY(QFileInfo(m_project + "/vemoyw/html/1001/2001/line3001/line/images/pic.png").isFile());
}

void TestTreeEditing::copyLessonWithARefusedTemplateRow()
{
    // Changes the fake platform's rows themselves, by reference, so the copy is answered with a
    // folder word that leads out of the column's folder. cleanup() puts the rows back.
    for (Row &r : m_platform.templates) {
        if (r.key == "wenzhang")
            r.dir = "../../escape";
    }
    choose(lessonItem(m_tree, 1001), m_tree->m_pCopyAction);
    // The page with the key wenzhang: the second page of the first column, as the order of the
    // keys in copyLesson() shows.
    const struKeWenNeiRongInfo page = keWenNeiRongList.last().lanMuList[0].neiRongList[1];
    // A refused word is treated like a missing one, so the folder is the bare id. The page is
    // still copied with its files, as the last check shows, and the refusal is told once.
    QCOMPARE(page.strHtmlDir, QString::number(page.iNeiRongId));
    QCOMPARE(m_dialogs.messages.size(), 1);
    // The platform's fault and what to do, never its inner folder word.
    QVERIFY2(m_dialogs.messages.first().contains("请联系平台的管理员") && !m_dialogs.messages.first().contains("escape"),
             qPrintable(m_dialogs.messages.first()));
    QVERIFY(!QFileInfo::exists(m_project + "/vemoyw/escape"));
    QVERIFY(!QFileInfo::exists(m_project + "/escape"));
    const QString to = m_project + "/vemoyw/html/" + QString::number(keWenNeiRongList.last().iKeWenId) + "/"
                       + QString::number(page.iLanMuId) + "/" + page.strHtmlDir;
    QVERIFY(QFileInfo(to + "/spoken/kewen/js/json.js").isFile());
}

void TestTreeEditing::copyUnit()
{
    QTreeWidgetItem *unit = m_tree->topLevelItem(0);
    m_tree->setCurrentItem(unit);
    m_tree->itemActionPressed(m_tree->m_pCopyAction);

    // Two units, the copy and the about-us item make four. The copy takes index 2, after the last
    // unit and not next to the one it was made from.
    QCOMPARE(m_tree->topLevelItemCount(), 4);
    QTreeWidgetItem *copy = m_tree->topLevelItem(2);
    QCOMPARE(copy->text(0), QStringLiteral("第一单元-复制"));
    QCOMPARE(m_tree->topLevelItem(3), m_tree->m_aboutUsItem);
    QCOMPARE(copy->childCount(), 2);
    QCOMPARE(copy->child(0)->text(0), QStringLiteral("古诗二首-复制"));
    QCOMPARE(copy->child(1)->text(0), QStringLiteral("找春天-复制"));
    QVERIFY(copy->data(0, Qt::UserRole).toInt() > 0);
    // The unit copied stays the current item.
    QCOMPARE(m_tree->pCurrentItem, unit);
    // A request per lesson, and two for columns because both columns belong to 1001. The copy of
    // 1002 has none, so its record has an empty column list.
    QCOMPARE(m_platform.paramsOf(6035).size(), 2);
    QCOMPARE(m_platform.paramsOf(6037).size(), 2);
    const int first = copy->child(0)->data(0, Qt::UserRole).toInt();
    const int second = copy->child(1)->data(0, Qt::UserRole).toInt();
    QVERIFY(first > 0 && second > 0 && first != second);
    // The records are added in the order of the lessons, so the last two in the list are the
    // copies: that of 1001 first, that of 1002 last.
    QCOMPARE(keWenNeiRongList[keWenNeiRongList.size() - 2].iKeWenId, first);
    QCOMPARE(keWenNeiRongList[keWenNeiRongList.size() - 2].lanMuList.size(), 2);
    QCOMPARE(keWenNeiRongList.last().iKeWenId, second);
    QVERIFY(keWenNeiRongList.last().lanMuList.isEmpty());
}

// Makes a QApplication, which the widgets need, and runs the tests. The .moc file has to be
// included after the class because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestTreeEditing)
#include "tst_treeediting.moc"
