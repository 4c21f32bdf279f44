// The course tree: loading a project's navigation files into the tree and the course model,
// writing them back to the same bytes, broken projects, new courses, and what presses tell
// the editor.

#define QTEST_QPA_MOUSE_HANDLING // presses go through the window, so mouseButtons() sees them
#include <QtTest>

#include "../coursefiles/coursefixture.h"
#include "courseidsource.h"
#include "ctreewidget.h"
#include "editorglobals.h"
#include "navigationfiles.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTextDocument>

namespace {

// Gives an empty string when the file can't be opened, so a missing file fails a comparison with
// expected text instead of stopping the test. The file is opened without text mode, so line
// endings are compared as they are on disk.
QString readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// Makes the parent folders first, because QFile::open doesn't create them. An existing file is
// truncated, and a short write counts as a failure.
bool writeAll(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A project folder holding the fixture course's three files.
void writeFixtureProject(const QString &project, bool mobile)
{
    using namespace CourseFixture;
    // A failing QVERIFY returns from this helper alone; the test that called it goes on, with the
    // failure recorded.
    QVERIFY(writeAll(NavigationFiles::treeFilePath(project), treeText().toUtf8()));
    // The frame file is the one that differs between the two kinds of course; the tree and
    // minFrame files are the same for both.
    QVERIFY(writeAll(NavigationFiles::frameFilePath(project), (mobile ? mobileFrameText() : pcFrameText()).toUtf8()));
    QVERIFY(writeAll(NavigationFiles::minFrameFilePath(project), minFrameText().toUtf8()));
}

// Hidden items are listed too, so a mobile course still gives "关于我们" at the end. Whether that item
// can be seen is checked with isHidden().
QStringList topTexts(const QTreeWidget &tree)
{
    QStringList texts;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        texts << tree.topLevelItem(i)->text(0);
    return texts;
}

QStringList actionTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *a : menu->actions())
        texts << a->text();
    return texts;
}

} // namespace

// Tests of the course tree against real files in a project folder of their own. A test writes
// navigation files, loads them with loadCourseJson, and then looks at three places: the items of
// the widget, the global course model and the files written back. The press tests show the widget
// and send mouse events to its viewport, counting signals with spies. Since the model and the
// current lesson are globals shared by all tests, init() must reset them before each one.
class TestCTreeWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void loadsTheFixtureCourse();
    void titlesAreTippedAsText();
    void readThenWriteGivesTheSameBytes_data();
    void readThenWriteGivesTheSameBytes();
    void handMadeCoursesKeepTheirFiles_data();
    void handMadeCoursesKeepTheirFiles();
    void aboutUsShownForPcCoursesOnly();
    void newCourseIsOneUnit();
    void unitIdsMeetNoLessonId_data();
    void unitIdsMeetNoLessonId();
    void brokenProjectOpensAsEmptyTree_data();
    void brokenProjectOpensAsEmptyTree();
    void everyLessonOfTheTreeHasARecord();
    void aboutUsNeverWritten();
    void unitList();
    void pressesTellTheEditor();
    void rightPresses();
    void keptPageStopsThePress_data();
    void keptPageStopsThePress();
    void deleteChosenInTheMenuLeavesNoDanglingItem();

private:
    // Lives as long as the test object, so the project folders of all tests lie side by side in it
    // and go together at the end.
    QTemporaryDir m_dir;
    QString m_project;
};

// Qt Test calls this before every test function and again before every data row, so rows don't see
// each other's globals.
void TestCTreeWidget::init()
{
    QVERIFY(m_dir.isValid());
    // The time in milliseconds sets the folder apart from those of earlier tests, and the Chinese
    // ending puts non-ASCII characters in every path used.
    m_project = m_dir.path() + QStringLiteral("/") + QString::number(QDateTime::currentMSecsSinceEpoch())
                + QStringLiteral("课程");
    QVERIFY(QDir().mkpath(m_project));
    strCurProjectPath = m_project;
    projectCourse = struProjectCourse();
    projectCourse.name = CourseFixture::courseName();
    iMuBanType = 1;
    // Both names start out filled, so a test can tell a load that set or emptied them from one
    // that left them alone.
    strBackgroundImg = QStringLiteral("old.png");
    g_aboutUsPicName = QStringLiteral("old-us.png");
    keWenNeiRongList.clear();
    // With 0 in both, a later 1001 or unit number 1 can only come from the press or load under
    // test.
    iCurKeWenId = 0;
    iCurDanYuanNo = 0;
}

void TestCTreeWidget::loadsTheFixtureCourse()
{
    writeFixtureProject(m_project, false);
    CTreeWidget tree;
    QList<int> asked;
    // The source is asked with a column id. Here it notes each question and answers 2 for column
    // 2002 and 1 for others, so the statuses checked below show which answer went to which column.
    tree.setColumnStatusSource([&asked](int id) {
        asked << id;
        return id == 2002 ? 2 : 1;
    });
    tree.loadCourseJson(true);

    QCOMPARE(topTexts(tree), (QStringList{"第一单元", "第二单元", "关于我们"}));
    QTreeWidgetItem *unit = tree.topLevelItem(0);
    QCOMPARE(unit->type(), int(CTreeWidget::DanYuanItem));
    QVERIFY(unit->data(0, Qt::UserRole).toInt() > 0);
    // The tree file gives units a title and lessons but no id, so these ids are handed out while
    // loading and have to differ from each other.
    QVERIFY(unit->data(0, Qt::UserRole).toInt() != tree.topLevelItem(1)->data(0, Qt::UserRole).toInt());
    QCOMPARE(unit->childCount(), 2);
    QCOMPARE(unit->child(0)->type(), int(CTreeWidget::KeWenItem));
    QCOMPARE(unit->child(0)->text(0), QStringLiteral("古诗二首"));
    QCOMPARE(unit->child(0)->toolTip(0), QStringLiteral("古诗二首"));
    // The entry '古诗二首/1001' is split: the name is the item's text, and the id is kept as a string
    // under Qt::UserRole.
    QCOMPARE(unit->child(0)->data(0, Qt::UserRole).toString(), QStringLiteral("1001"));
    QCOMPARE(tree.m_aboutUsItem, tree.topLevelItem(2));
    QVERIFY(!tree.m_aboutUsItem->isHidden());
    // The about-us item carries no id, which sets it apart from loaded units and lessons.
    QVERIFY(tree.m_aboutUsItem->data(0, Qt::UserRole).isNull());

    QCOMPARE(strBackgroundImg, QStringLiteral("bg.png"));
    QCOMPARE(g_aboutUsPicName, QStringLiteral("aboutus.png"));
    // One question per column, in the order of the file, and none for lesson 1002, which has no
    // columns.
    QCOMPARE(asked, (QList<int>{2001, 2002}));

    QCOMPARE(keWenNeiRongList.size(), 2);
    const struKeWenNeiRong &first = keWenNeiRongList[0];
    QCOMPARE(first.iKeWenId, 1001);
    QVERIFY(first.bInFrame);
    QCOMPARE(first.lanMuList.size(), 2);
    const struKeWenLanMu &yuXi = first.lanMuList[0];
    QCOMPARE(yuXi.strLanMuText, QStringLiteral("课前预习"));
    QCOMPARE(yuXi.iStatus, 1);
    QCOMPARE(first.lanMuList[1].iStatus, 2);
    QVERIFY(yuXi.bFromMuBan);
    QCOMPARE(yuXi.strLanMuObjName, QStringLiteral("label_lanmu_1001_2001"));
    QCOMPARE(yuXi.neiRongList.size(), 2);
    QVERIFY(yuXi.neiRongList[1].strObjName.startsWith(QStringLiteral("label_tupian_shengzi_")));
    // The page id isn't a fixed number here, so the expected name is built from the record: a page
    // with id N must be called label_tupian_shengzi_N.
    QCOMPARE(yuXi.neiRongList[1].strObjName,
             QStringLiteral("label_tupian_shengzi_%1").arg(yuXi.neiRongList[1].iNeiRongId));
    QCOMPARE(keWenNeiRongList[1].iKeWenId, 1002);
    // A lesson without columns still gets its record, with an empty list.
    QVERIFY(keWenNeiRongList[1].lanMuList.isEmpty());
    QCOMPARE(tree.m_keWenNeiRongList.size(), 2);

    // A backup of each file was made before it was read.
    for (const char *folder : {"/vemoyw/js/backup", "/vemoyw/frame/js/backup", "/vemoyw/minFrame/js/backup"})
        QCOMPARE(QDir(m_project + folder).entryList(QDir::Files).size(), 1);
    // The menu of a unit.
    QCOMPARE(tree.m_itemMenuActions.size(), 5);
    QStringList texts;
    for (QAction *a : tree.m_itemMenuActions)
        texts << a->text();
    QCOMPARE(texts, (QStringList{"新建单元", "新建目录", "复制", "重命名", "删除"}));

    // Runs only when the variable names a folder. It changes the header, the expansion and the
    // size of the widget, so it comes after all checks.
    if (qEnvironmentVariableIsSet("VEMO_SCREENSHOT_DIR")) {
        tree.header()->hide();
        tree.expandAll();
        tree.resize(260, 420);
        tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tree));
        tree.grab().save(qEnvironmentVariable("VEMO_SCREENSHOT_DIR") + QStringLiteral("/ctreewidget.png"));
    }
}

// A lesson title that looks like markup is tipped as the text it is: as markup its <img> would be
// read from the disk on the GUI thread when the tip shows.
void TestCTreeWidget::titlesAreTippedAsText()
{
    writeFixtureProject(m_project, false);
    const QString title = QStringLiteral("<img src=\"%1/pipe\">古诗二首").arg(m_dir.path());
    // The quotes are part of the text replaced, so the whole entry is swapped. The new title holds
    // slashes from the path, yet the id is still read after the last one: the title stays whole
    // and the id stays 1001.
    const QString tree = readAll(NavigationFiles::treeFilePath(m_project)).replace(QStringLiteral("'古诗二首/1001'"),
                                                                               "'" + title + "/1001'");
    QVERIFY(writeAll(NavigationFiles::treeFilePath(m_project), tree.toUtf8()));
    CTreeWidget tree_;
    tree_.setColumnStatusSource([](int) { return 1; });
    tree_.loadCourseJson(true);
    QTreeWidgetItem *lesson = tree_.topLevelItem(0)->child(0);
    QCOMPARE(lesson->text(0), title);
    // What a tip label shows of it.
    const QString tip = lesson->toolTip(0);
    QTextDocument shown;
    // Qt's tool tips make the same choice between markup and plain text. An escaped title passes
    // through setHtml and comes back as typed, while a raw one would lose its <img> tag and fail
    // the comparison.
    if (Qt::mightBeRichText(tip))
        shown.setHtml(tip);
    else
        shown.setPlainText(tip);
    QCOMPARE(shown.toPlainText(), title);
}

void TestCTreeWidget::readThenWriteGivesTheSameBytes_data()
{
    QTest::addColumn<int>("muBanType");
    QTest::newRow("pc") << 1;
    QTest::newRow("mobile") << 2;
}

void TestCTreeWidget::readThenWriteGivesTheSameBytes()
{
    QFETCH(int, muBanType);
    // Set before the load, because the loader and the choice of frame writer both go by the kind
    // of course.
    iMuBanType = muBanType;
    const bool mobile = muBanType != 1;
    writeFixtureProject(m_project, mobile);
    CTreeWidget tree;
    tree.setColumnStatusSource([](int) { return 0; });
    tree.loadCourseJson(true);

    // The host's save-all: tree file, frame file of the course's variant, minFrame file.
    QVERIFY(tree.saveTreeJson(NavigationFiles::treeFilePath(m_project)));
    if (mobile)
        QVERIFY(NavigationFiles::saveYdFrameJson(NavigationFiles::frameFilePath(m_project), tree.courseOutline()));
    else
        QVERIFY(NavigationFiles::saveFrameJson(NavigationFiles::frameFilePath(m_project), tree.courseOutline()));
    // The pages come from the global model, not from the outline, which is why this call takes
    // just a path.
    QVERIFY(NavigationFiles::saveMinFrameJson(NavigationFiles::minFrameFilePath(m_project)));

    QCOMPARE(readAll(NavigationFiles::treeFilePath(m_project)), CourseFixture::treeText());
    QCOMPARE(readAll(NavigationFiles::frameFilePath(m_project)),
             mobile ? CourseFixture::mobileFrameText() : CourseFixture::pcFrameText());
    QCOMPARE(readAll(NavigationFiles::minFrameFilePath(m_project)), CourseFixture::minFrameText());
}

// Courses written by hand or by another program: open then save gives the files the editor
// writes for them, and every further open and save gives the same again. The tree file may
// give two lessons one id (their columns must not double on each save), names may hold "/"
// (read by the last one), and entries may name no id at all (kept where they stood).
void TestCTreeWidget::handMadeCoursesKeepTheirFiles_data()
{
    // Each row gives the two files as found, the two files expected after a save, and the columns
    // lesson 1001 must have once loaded.
    QTest::addColumn<int>("muBanType");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("frame");
    QTest::addColumn<QString>("savedTree");
    QTest::addColumn<QString>("savedFrame");
    QTest::addColumn<QStringList>("columnsOf1001");   // "name:pages" in order

    const QString head = "mlData = {option:\"语文一年级上册\",bg:\"bg.png\",aboutUs:\"aboutus.png\",xx_data:[";
    const QString tail = "],fd_data:[],}";
    // Two units name lesson 1001 under different titles. Both titles have to survive, though there
    // is one lesson record behind them.
    const QString twice = head + "{title:'第一单元',content:['古诗二首/1001']},{title:'第二单元',content:['古诗二首（复习）/1001']}," + tail;
    const QString pcColumns = "[\"课前预习/2001\",\"课堂练习/2002\"]";
    // The saved frame file has one entry for each lesson the tree names, so 1001 appears twice
    // with the same columns.
    const QString pcTwice = "frameHref={bg:\"bg.png\",href:[{time:\"1001\",item:" + pcColumns + "},{time:\"1001\",item:"
                            + pcColumns + "},]}";
    const QString ydColumns = "[{img:\"images/yuxi.png\",txt:\"课前预习/2001\"},{img:\"images/lianxi.png\",txt:\"课堂练习/2002\"}]";
    // The page counts come from the fixture's minFrame file, which every row uses: two pages in
    // column 2001 and one in 2002.
    const QStringList fixtureColumns = {"课前预习:2", "课堂练习:1"};

    QTest::newRow("one id twice, the frame lists it once")
        << 1 << twice << "frameHref={bg:\"bg.png\",href:[{time:\"1001\",item:" + pcColumns + "},]}" << twice << pcTwice
        << fixtureColumns;
    QTest::newRow("one id twice, as the editor writes it") << 1 << twice << pcTwice << twice << pcTwice << fixtureColumns;
    // The columns of both entries are joined: 2001 comes from the first and 2002 from the second,
    // and each saved entry then lists both.
    QTest::newRow("one id twice, entries differ")
        << 1 << twice
        << "frameHref={bg:\"bg.png\",href:[{time:\"1001\",item:[\"课前预习/2001\"]},{time:\"1001\",item:[\"课堂练习/2002\"]},]}"
        << twice << pcTwice << fixtureColumns;
    // What the editor made of such a course before: every column many times over.
    const QString doubled = "[\"课前预习/2001\",\"课堂练习/2002\",\"课前预习/2001\",\"课堂练习/2002\",\"课前预习/2001\",\"课堂练习/2002\"]";
    // Each entry names the two columns three times, twelve mentions in all. Loading keeps the
    // first mention of each id, so two columns remain and the saved file is the plain one.
    QTest::newRow("one id twice, columns doubled by earlier saves")
        << 1 << twice
        << "frameHref={bg:\"bg.png\",href:[{time:\"1001\",item:" + doubled + "},{time:\"1001\",item:" + doubled + "},]}"
        << twice << pcTwice << fixtureColumns;
    QTest::newRow("one id twice, mobile")
        << 2 << twice << "frameHref={bg:\"bg.png\",href:[{time:\"1001\",item:" + ydColumns + "},]}" << twice
        << "frameHref={bg:\"bg.png\",href:[{time:\"1001\",item:" + ydColumns + "},{time:\"1001\",item:" + ydColumns + "},]}"
        << fixtureColumns;

    // Read by the last slash, '古诗/二首/1001' is the name 古诗/二首 with id 1001. Splitting at the first
    // slash would lose the id.
    const QString slashTree = head + "{title:'第一单元',content:['古诗/二首/1001','找春天/1002']}," + tail;
    const QString slashFrame = "frameHref={bg:\"bg.png\",href:[{time:\"1001\",item:[\"课前/预习/2001\",\"课堂练习/2002\"]},"
                               "{time:\"1002\",item:[]},]}";
    QTest::newRow("names holding a slash") << 1 << slashTree << slashFrame << slashTree << slashFrame
                                           << QStringList{"课前/预习:2", "课堂练习:1"};
    // Slashes at the ends of a name count as well: "/课前预习//2001" is the name "/课前预习/" with id
    // 2001.
    const QString slashYd = "frameHref={bg:\"bg.png\",href:[{time:\"1001\",item:[{img:\"images/yuxi.png\",txt:\"/课前预习//2001\"},"
                            "{img:\"images/lianxi.png\",txt:\"课堂练习/2002\"}]},{time:\"1002\",item:[]},]}";
    QTest::newRow("names holding a slash, mobile") << 2 << slashTree << slashYd << slashTree << slashYd
                                                   << QStringList{"/课前预习/:2", "课堂练习:1"};

    // None of the added entries names a lesson: no slash, a word in place of the number, a number
    // with a leading zero, and an empty entry. As 01002 is not read as 1002, the saved frame file
    // gets no entry for that lesson.
    const QString keptTree = head + "{title:'第一单元',content:['没有编号','古诗二首/1001','坏/x','找春天/01002','']}," + tail;
    // The same for columns: no slash, nothing after the slash, and a negative number. They are
    // written back in place but never become columns, so the expected list still has two.
    const QString keptFrame = "frameHref={bg:\"bg.png\",href:[{time:\"1001\",item:[\"课前预习/2001\",\"坏栏目\",\"课堂练习/2002\","
                              "\"x/\",\"y/-3\"]},]}";
    QTest::newRow("entries that name no id") << 1 << keptTree << keptFrame << keptTree << keptFrame << fixtureColumns;
    const QString keptTwice = head + "{title:'一',content:['古诗二首/1001']},{title:'二',content:['复习/1001']}," + tail;
    // Joining works across entries without an id too. The first list gives 2001, 坏栏目 and 2002, its
    // second 2001 being dropped; the second list adds only "x/", which goes to the end. Both saved
    // entries then hold these four.
    const QString keptFrameTwice = "frameHref={bg:\"bg.png\",href:[{time:\"1001\",item:[\"课前预习/2001\",\"坏栏目\",\"课前预习/2001\",\"课堂练习/2002\"]},"
                                   "{time:\"1001\",item:[\"课前预习/2001\",\"坏栏目\",\"课堂练习/2002\",\"x/\"]},]}";
    const QString keptSavedTwice = "frameHref={bg:\"bg.png\",href:[{time:\"1001\",item:[\"课前预习/2001\",\"坏栏目\",\"课堂练习/2002\",\"x/\"]},"
                                   "{time:\"1001\",item:[\"课前预习/2001\",\"坏栏目\",\"课堂练习/2002\",\"x/\"]},]}";
    QTest::newRow("entries that name no id, one id twice") << 1 << keptTwice << keptFrameTwice << keptTwice
                                                           << keptSavedTwice << fixtureColumns;
    // In a mobile file an entry without an id keeps its own picture, and one that has no img key
    // is written back without one.
    const QString keptYd = "frameHref={bg:\"bg.png\",href:[{time:\"1001\",item:[{img:\"images/a.png\",txt:\"坏\"},"
                           "{img:\"images/yuxi.png\",txt:\"课前预习/2001\"},{img:\"images/lianxi.png\",txt:\"课堂练习/2002\"},"
                           "{txt:\"没有图\"}]},]}";
    QTest::newRow("entries that name no id, mobile") << 2 << keptTree << keptYd << keptTree << keptYd << fixtureColumns;
}

void TestCTreeWidget::handMadeCoursesKeepTheirFiles()
{
    QFETCH(int, muBanType);
    QFETCH(QString, tree);
    QFETCH(QString, frame);
    QFETCH(QString, savedTree);
    QFETCH(QString, savedFrame);
    QFETCH(QStringList, columnsOf1001);
    iMuBanType = muBanType;
    QVERIFY(writeAll(NavigationFiles::treeFilePath(m_project), tree.toUtf8()));
    QVERIFY(writeAll(NavigationFiles::frameFilePath(m_project), frame.toUtf8()));
    QVERIFY(writeAll(NavigationFiles::minFrameFilePath(m_project), CourseFixture::minFrameText().toUtf8()));

    // Round one reads the hand-made files, rounds two and three read what the round before wrote.
    // Anything that grows or moves with each save shows up in the later rounds.
    for (int round = 1; round <= 3; ++round) {
        // A new widget each time, so nothing but the files and the globals carries over. The
        // globals are not cleared here: the load itself must replace the model, not add to it.
        CTreeWidget widget;
        widget.setColumnStatusSource([](int) { return 0; });
        widget.loadCourseJson(true);
        QStringList columns;
        int records = 0;
        for (const struKeWenNeiRong &keWen : qAsConst(keWenNeiRongList)) {
            if (keWen.iKeWenId != 1001)
                continue;
            ++records;
            // Gives strings such as "课前预习:2", so one comparison covers names, order and page
            // counts.
            for (const struKeWenLanMu &lanMu : keWen.lanMuList)
                columns << lanMu.strLanMuText + ":" + QString::number(lanMu.neiRongList.size());
        }
        // One record even where the tree names the lesson twice; a second one would have its
        // columns written again.
        QCOMPARE(records, 1);
        QCOMPARE(columns, columnsOf1001);

        QVERIFY(widget.saveTreeJson(NavigationFiles::treeFilePath(m_project)));
        if (muBanType == 1)
            QVERIFY(NavigationFiles::saveFrameJson(NavigationFiles::frameFilePath(m_project), widget.courseOutline()));
        else
            QVERIFY(NavigationFiles::saveYdFrameJson(NavigationFiles::frameFilePath(m_project), widget.courseOutline()));
        QVERIFY(NavigationFiles::saveMinFrameJson(NavigationFiles::minFrameFilePath(m_project)));
        QCOMPARE(readAll(NavigationFiles::treeFilePath(m_project)), savedTree);
        QCOMPARE(readAll(NavigationFiles::frameFilePath(m_project)), savedFrame);
        // Pages must not multiply either when a lesson or column is mentioned more than once.
        QCOMPARE(readAll(NavigationFiles::minFrameFilePath(m_project)), CourseFixture::minFrameText());
    }
}

void TestCTreeWidget::aboutUsShownForPcCoursesOnly()
{
    writeFixtureProject(m_project, true);
    iMuBanType = 2;
    CTreeWidget tree;
    tree.setColumnStatusSource([](int) { return 0; });
    tree.loadCourseJson(true);
    // The item stays in the tree, last as usual, and is just hidden. Code that walks the top-level
    // items meets it in mobile courses too.
    QCOMPARE(tree.topLevelItem(tree.topLevelItemCount() - 1), tree.m_aboutUsItem);
    QVERIFY(tree.m_aboutUsItem->isHidden());
    // The record holds the bare picture name, without the folder and the ending that the mobile
    // frame file gives it.
    QCOMPARE(keWenNeiRongList[0].lanMuList[0].strLanMuImg, QStringLiteral("yuxi"));

    // A new course of either kind shows it.
    tree.loadCourseJson(false);
    // The kind is still 2 at this point, so the item is shown because the course is new, not
    // because the kind changed.
    QVERIFY(!tree.m_aboutUsItem->isHidden());
}

void TestCTreeWidget::newCourseIsOneUnit()
{
    writeFixtureProject(m_project, false);
    CTreeWidget tree;
    tree.setColumnStatusSource([](int) { return 0; });
    // Fills the tree and the model first, so the checks below prove that starting a new course
    // empties them.
    tree.loadCourseJson(true);
    QVERIFY(!keWenNeiRongList.isEmpty());

    // Whatever the folder holds, nothing is read.
    tree.loadCourseJson(false);
    QCOMPARE(topTexts(tree), (QStringList{"第一单元", "关于我们"}));
    QCOMPARE(tree.pCurrentItem, tree.topLevelItem(0));
    // The unit of a new course has no id yet, unlike the units of a loaded course, which get one
    // while loading.
    QVERIFY(tree.topLevelItem(0)->data(0, Qt::UserRole).isNull());
    QVERIFY(keWenNeiRongList.isEmpty());
    QVERIFY(tree.m_keWenNeiRongList.isEmpty());
    QCOMPARE(tree.m_itemMenuActions.size(), 5);
    // The one backup is from the first load. A second would mean that the new course had touched
    // the files.
    QCOMPARE(QDir(m_project + "/vemoyw/js/backup").entryList(QDir::Files).size(), 1);
}

void TestCTreeWidget::unitIdsMeetNoLessonId_data()
{
    QTest::addColumn<bool>("inFrame");
    QTest::newRow("lessons of the frame and tree files") << true;
    // Without a frame file the lesson ids are known from the tree file alone, so the loader has to
    // take them into account from there as well.
    QTest::newRow("lessons of the tree file only") << false;
}

void TestCTreeWidget::unitIdsMeetNoLessonId()
{
    // A unit's id names the folder its delete removes: it must never be a lesson's id, also
    // not of a lesson whose id lies just ahead of the ids the editor hands out.
    QFETCH(bool, inFrame);
    // If nextId() gives N, the lessons take N+1 to N+60, right where the next ids would be looked
    // for. A loader that took the next id for a unit unchecked would hit a lesson.
    const int next = CourseIdSource::nextId() + 1;
    QStringList lessons;
    QStringList entries;
    QSet<int> lessonIds;
    for (int i = 0; i < 60; ++i) {
        lessons << QStringLiteral("'课%1/%2'").arg(i).arg(next + i);
        entries << QStringLiteral("{time:\"%1\",item:[]},").arg(next + i);
        lessonIds.insert(next + i);
    }
    // One unit holds all sixty lessons and a second one is empty, so two unit ids have to be found
    // past them.
    QVERIFY(writeAll(NavigationFiles::treeFilePath(m_project),
                     QStringLiteral("mlData = {option:\"课\",bg:\"bg.png\",aboutUs:\"\",xx_data:[{title:'第一单元',"
                                    "content:[%1]},{title:'第二单元',content:[]},],fd_data:[],}")
                         .arg(lessons.join(QLatin1Char(',')))
                         .toUtf8()));
    if (inFrame)
        QVERIFY(writeAll(NavigationFiles::frameFilePath(m_project),
                         QStringLiteral("frameHref={bg:\"bg.png\",href:[%1]}").arg(entries.join(QString())).toUtf8()));

    CTreeWidget tree;
    tree.setColumnStatusSource([](int) { return 0; });
    tree.loadCourseJson(true);
    // Makes sure the lessons were really read; with an empty tree the check on the ids would prove
    // nothing.
    QCOMPARE(tree.topLevelItem(0)->childCount(), 60);
    for (int i = 0; i < 2; ++i) {
        const int unitId = tree.topLevelItem(i)->data(0, Qt::UserRole).toInt();
        QVERIFY(unitId > 0);
        QVERIFY2(!lessonIds.contains(unitId), qPrintable(QStringLiteral("unit id %1 is a lesson's").arg(unitId)));
    }
}

void TestCTreeWidget::brokenProjectOpensAsEmptyTree_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("present");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("garbage") << QByteArray("garbage{") << true;
    // Starts as a good frame file and then never ends. The load has to give up on it by itself, or
    // the test would hang here.
    QTest::newRow("endless loop") << QByteArray("frameHref = {href:[]}; while (true) {}") << true;
}

void TestCTreeWidget::brokenProjectOpensAsEmptyTree()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, present);
    // In the "missing" row nothing is written, so the project folder is there but holds no
    // navigation files.
    if (present) {
        for (const QString &path : {NavigationFiles::treeFilePath(m_project), NavigationFiles::frameFilePath(m_project),
                                    NavigationFiles::minFrameFilePath(m_project)})
            QVERIFY(writeAll(path, bytes));
    }
    // Both kinds run on the same files. init() isn't called in between, so the second pass starts
    // from the globals the first load left.
    for (int type : {1, 2}) {
        iMuBanType = type;
        CTreeWidget tree;
        tree.setColumnStatusSource([](int) {
            // With no readable course there is no column, so a question here ends the whole test
            // program. The return is there for the lambda's int result.
            qFatal("no column to ask for");
            return 0;
        });
        tree.loadCourseJson(true);
        QCOMPARE(topTexts(tree), (QStringList{"第一单元", "关于我们"}));
        QVERIFY(keWenNeiRongList.isEmpty());
        // These held "old.png" and "old-us.png" from init(). A failed load must not leave the
        // pictures of the course before in place.
        QVERIFY(strBackgroundImg.isEmpty());
        QVERIFY(g_aboutUsPicName.isEmpty());
        QCOMPARE(tree.m_aboutUsItem->isHidden(), type != 1);
    }
}

void TestCTreeWidget::everyLessonOfTheTreeHasARecord()
{
    // The frame file lists 1001 and a lesson the tree file does not name; the tree file names
    // 1001, 1002 and 1003.
    QVERIFY(writeAll(NavigationFiles::treeFilePath(m_project),
                     "mlData = {option:\"课\",bg:\"\",aboutUs:\"\",xx_data:[{title:'一',content:['甲/1001','乙/1002']},"
                     "{title:'二',content:['丙/1003']},],fd_data:[],}"));
    // Lesson 1009 is in the frame file only. It must still get a record, or its columns would be
    // lost to the model.
    QVERIFY(writeAll(NavigationFiles::frameFilePath(m_project),
                     "frameHref={bg:\"bg.png\",href:[{time:\"1001\",item:[\"a/2001\"]},{time:\"1009\",item:[\"b/2009\"]},]}"));
    CTreeWidget tree;
    tree.setColumnStatusSource([](int) { return 0; });
    tree.loadCourseJson(true);

    QList<int> ids;
    for (const struKeWenNeiRong &k : keWenNeiRongList)
        ids << k.iKeWenId;
    // Lessons of the frame file come first in its order, 1001 and 1009; then those only the tree
    // names, in tree order, 1002 and 1003.
    QCOMPARE(ids, (QList<int>{1001, 1009, 1002, 1003}));
    QCOMPARE(keWenNeiRongList[0].lanMuList.size(), 1);
    QVERIFY(!keWenNeiRongList[0].lanMuList[0].bFromMuBan); // no minFrame file: no pages
    QVERIFY(keWenNeiRongList[2].lanMuList.isEmpty());
    // Marks a record made from the tree file alone, so it can be told from a lesson whose frame
    // entry lists no columns.
    QVERIFY(!keWenNeiRongList[2].bInFrame);
    // The tree file's background wins even when it is empty: the "bg.png" of the frame file isn't
    // taken in its place.
    QCOMPARE(strBackgroundImg, QString());
}

void TestCTreeWidget::aboutUsNeverWritten()
{
    writeFixtureProject(m_project, false);
    CTreeWidget tree;
    tree.setColumnStatusSource([](int) { return 0; });
    tree.loadCourseJson(true);
    // A lesson placed under the about-us item must not reach the files by way of its parent.
    tree.m_aboutUsItem->addChild(new QTreeWidgetItem(QStringList{"隐藏"}, CTreeWidget::KeWenItem));
    // A unit renamed "关于我们" counts as the about-us item too.
    tree.topLevelItem(1)->setText(0, QStringLiteral("关于我们"));
    const CourseOutline outline = tree.courseOutline();
    QCOMPARE(outline.units.size(), 1);
    QCOMPARE(outline.units[0].title, QStringLiteral("第一单元"));
    QVERIFY(tree.saveTreeJson(NavigationFiles::treeFilePath(m_project)));
    const QString text = readAll(NavigationFiles::treeFilePath(m_project));
    QVERIFY(!text.contains(QStringLiteral("关于我们")));
    QVERIFY(!text.contains(QStringLiteral("隐藏")));
    QVERIFY(NavigationFiles::saveFrameJson(NavigationFiles::frameFilePath(m_project), outline));
    // The frame file stays the same although a unit was left out, because the second unit of the
    // fixture has no lessons.
    QCOMPARE(readAll(NavigationFiles::frameFilePath(m_project)), CourseFixture::pcFrameText());
}

void TestCTreeWidget::unitList()
{
    CTreeWidget tree;
    tree.loadCourseJson(false);
    tree.updateDanYuanInfoList();
    // Counts the one unit of a new course and not the about-us item beside it.
    QCOMPARE(danYuanInfoList.size(), 1);

    writeFixtureProject(m_project, false);
    tree.setColumnStatusSource([](int) { return 0; });
    tree.loadCourseJson(true);
    tree.updateDanYuanInfoList();
    // The list is built anew on each call: two units now, not three with the one from before.
    QCOMPARE(danYuanInfoList.size(), 2);
    // Unit numbers count from 1, so the entry at index 0 is unit 1.
    QCOMPARE(danYuanInfoList[0].iDanYuanNo, 1);
    QCOMPARE(danYuanInfoList[0].strDanYuanTitle, QStringLiteral("第一单元"));
    QCOMPARE(danYuanInfoList[0].keWenTitleList, (QList<QString>{"古诗二首", "找春天"}));
    // Titles and ids are parallel lists: the id at an index belongs to the title at the same
    // index.
    QCOMPARE(danYuanInfoList[0].keWenIdList, (QList<QString>{"1001", "1002"}));
    QCOMPARE(danYuanInfoList[1].iDanYuanNo, 2);
    QVERIFY(danYuanInfoList[1].keWenTitleList.isEmpty());

    // No unit at all: an empty list; a unit named "关于我们" is never listed.
    tree.clear();
    // The item has the type of a unit, so it is the title alone that keeps it off the list.
    tree.addTopLevelItem(new QTreeWidgetItem(QStringList{"关于我们"}, CTreeWidget::DanYuanItem));
    tree.updateDanYuanInfoList();
    QVERIFY(danYuanInfoList.isEmpty());
}

void TestCTreeWidget::pressesTellTheEditor()
{
    writeFixtureProject(m_project, false);
    CTreeWidget tree;
    tree.setColumnStatusSource([](int) { return 0; });
    tree.loadCourseJson(true);
    // Lessons must be unfolded, because visualItemRect gives an empty rectangle for items under a
    // closed parent and the press would miss them.
    tree.expandAll();
    tree.resize(300, 400);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));

    QSignalSpy clear(&tree, &CTreeWidget::clearFlowLayoutNeiRong);
    QSignalSpy noContent(&tree, &CTreeWidget::toNoContentPage);
    QSignalSpy aboutUs(&tree, &CTreeWidget::toAboutUsPage);
    QSignalSpy change(&tree, &CTreeWidget::changeFlowLayoutNeiRong);
    QSignalSpy save(&tree, &CTreeWidget::danYuanSaveNeiRongSignal);
    const auto press = [&tree](QTreeWidgetItem *item, Qt::MouseButton button = Qt::LeftButton) {
        // Positions are relative to the viewport, which is also the widget that gets the mouse
        // events, so no mapping is needed.
        const QPoint at = tree.visualItemRect(item).center();
        QTest::mousePress(tree.viewport(), button, {}, at);
        QTest::mouseRelease(tree.viewport(), button, {}, at);
    };

    QTreeWidgetItem *unit2 = tree.topLevelItem(1);
    QTreeWidgetItem *lesson1 = tree.topLevelItem(0)->child(0);
    QTreeWidgetItem *lesson2 = tree.topLevelItem(0)->child(1);

    press(unit2);
    QCOMPARE(tree.pCurrentItem, unit2);
    // A unit has no page of its own: the page area is cleared and the no-content page asked for,
    // without a request to show a lesson.
    QCOMPARE(clear.size(), 1);
    QCOMPARE(noContent.size(), 1);
    QCOMPARE(change.size(), 0);
    // A unit leaves the page on screen too: it is saved first.
    QCOMPARE(save.size(), 1);

    press(lesson2);
    QCOMPARE(tree.pCurrentItem, lesson2);
    QCOMPARE(iCurKeWenId, 1002);
    // The lesson's unit is taken along, so the current unit number is right even though the unit
    // itself wasn't pressed.
    QCOMPARE(iCurDanYuanNo, 1);
    QCOMPARE(change.size(), 1);
    QCOMPARE(save.size(), 2); // the current item changed since the press before
    // Pressing it again without a change in between saves nothing more.
    press(lesson2);
    QCOMPARE(save.size(), 2);
    // The lesson is shown again all the same; only the saving depends on the current item having
    // changed.
    QCOMPARE(change.size(), 2);

    press(lesson1);
    QCOMPARE(iCurKeWenId, 1001);
    QCOMPARE(save.size(), 3);

    press(tree.m_aboutUsItem);
    QCOMPARE(save.size(), 4);
    QCOMPARE(aboutUs.size(), 1);
    QCOMPARE(tree.pCurrentItem, tree.m_aboutUsItem);
    // About us has a signal of its own and doesn't clear the page area, so the count is still the
    // one from the unit.
    QCOMPARE(clear.size(), 1);

    tree.changeFlowLayoutNeiRongSlot();
    // Three came from the lesson presses, two on lesson2 and one on lesson1. The slot passes on a
    // fourth without any press.
    QCOMPARE(change.size(), 4);
}

void TestCTreeWidget::rightPresses()
{
    writeFixtureProject(m_project, false);
    CTreeWidget tree;
    tree.setColumnStatusSource([](int) { return 0; });
    QStringList shown;
    int menus = 0;
    // The runner gets the menu in place of a popup that would wait for a user. The texts are
    // copied at once, so nothing is kept that points into the menu.
    tree.setMenuRunner([&](QMenu *menu, const QPoint &) {
        ++menus;
        shown = actionTexts(menu);
    });
    tree.loadCourseJson(true);
    tree.expandAll();
    tree.resize(300, 400);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    QSignalSpy aboutUs(&tree, &CTreeWidget::toAboutUsPage);
    QSignalSpy change(&tree, &CTreeWidget::changeFlowLayoutNeiRong);
    QSignalSpy save(&tree, &CTreeWidget::danYuanSaveNeiRongSignal);
    const auto rightPress = [&tree](QTreeWidgetItem *item) {
        const QPoint at = tree.visualItemRect(item).center();
        QTest::mousePress(tree.viewport(), Qt::RightButton, {}, at);
        QTest::mouseRelease(tree.viewport(), Qt::RightButton, {}, at);
    };

    // The about-us item: no menu, and the press does not open its page.
    rightPress(tree.m_aboutUsItem);
    QCOMPARE(menus, 0);
    QCOMPARE(aboutUs.size(), 0);

    // Nothing is left by this press, so there is nothing to save either.
    QCOMPARE(save.size(), 0);

    // A unit: its menu; the page on screen is saved first (the unit is shown whatever the menu).
    rightPress(tree.topLevelItem(0));
    QCOMPARE(menus, 1);
    QCOMPARE(shown, (QStringList{"新建单元", "新建目录", "复制", "重命名", "删除"}));
    QCOMPARE(save.size(), 1);

    // A lesson: its menu, then it becomes current as with a left press; the open page of the
    // lesson shown so far is saved once, before that.
    QTreeWidgetItem *lesson = tree.topLevelItem(0)->child(1);
    rightPress(lesson);
    QCOMPARE(menus, 2);
    QCOMPARE(shown, (QStringList{"新建目录", "新增模块", "复制", "重命名", "删除"}));
    // Still set after the button was released, so code that runs after the press can tell which
    // button it was.
    QVERIFY(tree.m_bRightPressed);
    QCOMPARE(tree.pCurrentItem, lesson);
    QCOMPARE(iCurKeWenId, 1002);
    QCOMPARE(change.size(), 1);
    // One save for the unit and one for the lesson. The lesson's press both opens a menu and
    // changes the lesson, yet it must not save twice.
    QCOMPARE(save.size(), 2);
}

void TestCTreeWidget::keptPageStopsThePress_data()
{
    QTest::addColumn<QString>("target");   // "lesson", "unit", "about us"
    // There is no row for a right press on about us, since that opens neither a menu nor a page.
    QTest::addColumn<bool>("right");
    QTest::newRow("another lesson") << "lesson" << false;
    QTest::newRow("a unit") << "unit" << false;
    QTest::newRow("about us") << "about us" << false;
    QTest::newRow("another lesson's menu") << "lesson" << true;
    QTest::newRow("a unit's menu") << "unit" << true;
}

// The editor answers that the page on screen could not be written: the press leaves nothing,
// no menu is shown and the tree is back on the lesson of that page.
void TestCTreeWidget::keptPageStopsThePress()
{
    QFETCH(QString, target);
    QFETCH(bool, right);
    writeFixtureProject(m_project, false);
    CTreeWidget tree;
    tree.setColumnStatusSource([](int) { return 0; });
    int menus = 0;
    tree.setMenuRunner([&menus](QMenu *, const QPoint &) { ++menus; });
    tree.loadCourseJson(true);
    tree.expandAll();
    tree.resize(300, 400);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    const auto press = [&tree](QTreeWidgetItem *item, Qt::MouseButton button) {
        const QPoint at = tree.visualItemRect(item).center();
        QTest::mousePress(tree.viewport(), button, {}, at);
        QTest::mouseRelease(tree.viewport(), button, {}, at);
    };
    QTreeWidgetItem *shown = tree.topLevelItem(0)->child(0);
    // Opens the first lesson before the refusal is connected, so there is a page that can be kept.
    press(shown, Qt::LeftButton);
    QCOMPARE(iCurKeWenId, 1001);

    // A direct connection: keepPage runs while the signal is being emitted, so the press knows the
    // answer before it goes on to leave the page.
    connect(&tree, &CTreeWidget::danYuanSaveNeiRongSignal, &tree, &CTreeWidget::keepPage);
    QSignalSpy clear(&tree, &CTreeWidget::clearFlowLayoutNeiRong);
    QSignalSpy noContent(&tree, &CTreeWidget::toNoContentPage);
    QSignalSpy aboutUs(&tree, &CTreeWidget::toAboutUsPage);
    QSignalSpy change(&tree, &CTreeWidget::changeFlowLayoutNeiRong);
    QTreeWidgetItem *pressed = target == "lesson" ? tree.topLevelItem(0)->child(1)
                               : target == "unit" ? tree.topLevelItem(1)
                                                  : tree.m_aboutUsItem;
    press(pressed, right ? Qt::RightButton : Qt::LeftButton);
    QCOMPARE(menus, 0);
    // Sizes are never negative, so a sum of 0 means that none of the four signals was sent.
    QCOMPARE(clear.size() + noContent.size() + aboutUs.size() + change.size(), 0);
    QCOMPARE(iCurKeWenId, 1001);
    QCOMPARE(tree.currentItem(), shown);
    // The view's current item and the widget's own pCurrentItem are separate and must both be
    // back, or the next press would compare with the wrong item.
    QCOMPARE(tree.pCurrentItem, shown);
    QVERIFY(shown->isSelected());
    // Checked apart from the current item, because a tree can show one item as selected while
    // another is current.
    QVERIFY(!pressed->isSelected());

    // Once the page is written, the same press goes through.
    disconnect(&tree, &CTreeWidget::danYuanSaveNeiRongSignal, &tree, &CTreeWidget::keepPage);
    press(pressed, right ? Qt::RightButton : Qt::LeftButton);
    QCOMPARE(tree.currentItem(), pressed);
    // Each target sends one of these: a unit clears, about us asks for its page, a lesson asks to
    // be shown. noContent is left out because a unit sends it along with clear, which would make
    // 2.
    QCOMPARE(clear.size() + aboutUs.size() + change.size(), 1);
}

void TestCTreeWidget::deleteChosenInTheMenuLeavesNoDanglingItem()
{
    writeFixtureProject(m_project, false);
    CTreeWidget tree;
    tree.setColumnStatusSource([](int) { return 0; });
    tree.loadCourseJson(true);
    tree.expandAll();
    tree.resize(300, 400);
    tree.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tree));
    QTreeWidgetItem *unit = tree.topLevelItem(0);
    QTreeWidgetItem *doomed = unit->child(1);
    // What a confirmed delete does inside the menu: the item goes, the next one is current.
    tree.setMenuRunner([&](QMenu *, const QPoint &) {
        // The flag tells the press that the item under the mouse is gone, so that it doesn't use
        // its pointer once the menu closes.
        tree.m_bItemDeleted = true;
        tree.pCurrentItem = unit->child(0);
        iCurKeWenId = 1001;
        // Deleting a QTreeWidgetItem also takes it out of its parent, which is why the unit has
        // one child afterwards.
        delete doomed;
    });
    QSignalSpy change(&tree, &CTreeWidget::changeFlowLayoutNeiRong);
    // Worked out before the press, since doomed no longer exists when the release is sent to the
    // same place.
    const QPoint at = tree.visualItemRect(doomed).center();
    QTest::mousePress(tree.viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(tree.viewport(), Qt::RightButton, {}, at);
    QCOMPARE(unit->childCount(), 1);
    QCOMPARE(iCurKeWenId, 1001);
    QCOMPARE(iCurDanYuanNo, 1);
    // The lesson that took over is shown once, with its own id and unit number, and nothing is
    // sent for the deleted one.
    QCOMPARE(change.size(), 1);
}

// The widgets need a QApplication, which this macro makes before it runs the tests when the
// widgets module is in use.
QTEST_MAIN(TestCTreeWidget)
#include "tst_ctreewidget.moc"
