// New courses from the installed templates and the folders of new pages. The shipped
// templates ("sorla", "ydsorla" of resources/templates) are copied into a working folder;
// a course made from each opens, and its navigation files are written in their own forms.

#include <QtTest>

#include "courseopener.h"
#include "coursesaver.h"
#include "coursetemplatecopy.h"
#include "coursetreefile.h"
#include "ctreewidget.h"
#include "editorglobals.h"
#include "framefile.h"
#include "hostfixture.h"
#include "minframefile.h"
#include "navigationfiles.h"
#include "pagekeytable.h"
#include "pagetemplates.h"

using namespace HostFixture;

namespace {

// Copies depth first and stops at the first failure, leaving what was copied so far. QFile::copy
// does not overwrite, so a file already present at the target also ends the copy with false.
// Hidden entries are listed too, so that dot files of a template come along.
bool copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &entry : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() ? !copyFolder(entry.absoluteFilePath(), target) : !QFile::copy(entry.absoluteFilePath(), target))
            return false;
    }
    return true;
}

// Cutting the folder's length off each path leaves the leading slash, as in
// "/p1/spoken/kewen/index.html"; the expected lists are written that way. The sort is needed
// because QDirIterator promises no order. Folders without files do not show up in the result.
QStringList filesBelow(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(folder.size());
    files.sort();
    return files;
}

} // namespace

// The tests drive the editor through its globals (projectCourse, strCurProjectPath, bOpenOrAdd,
// iMuBanType) and look at the folders that result. Qt Test calls init() before every test and data
// row, which resets those four; m_currentPath, m_htmlCurrentPath and the lesson and column ids
// keep their last values. The working copy of the templates is shared by all tests, so a test that
// changes it must put it back before its first check that can fail.
class TstCourseTemplateCopy : public QObject
{
    Q_OBJECT

private:
    // Holds "program", the copied templates, and "courses", where the new projects go. The folder
    // is deleted with the test object, after cleanupTestCase() has left it as the current
    // directory.
    QTemporaryDir m_work;
    QString m_oldCurrent;
    BoxAnswers m_boxes;
    QString m_currentPath;
    QString m_htmlCurrentPath;

    // Lies beside "program" and is not created here: several tests take its absence as proof that
    // a refused course left nothing on disk.
    QString parent() const { return m_work.path() + "/courses"; }

private slots:
    void initTestCase()
    {
        m_oldCurrent = QDir::currentPath();
        // Tests rename a template and put files into it, so they work on a copy and leave the
        // source tree as it is.
        for (const char *name : {"sorla", "ydsorla"})
            QVERIFY(copyFolder(QStringLiteral(VEMO_SOURCE_DIR "/resources/templates/") + name,
                               m_work.path() + "/program/" + name));
        // The code under test is given no template path; it finds the templates from the current
        // directory, which therefore has to be the folder holding "sorla" and "ydsorla".
        QVERIFY(QDir::setCurrent(m_work.path() + "/program"));
        m_boxes.install();
    }
    void cleanupTestCase()
    {
        QDir::setCurrent(m_oldCurrent);
        // Takes out the runner set up for m_boxes, which would otherwise stay registered beyond
        // these tests.
        DialogRunner::setRunner({});
    }
    void init()
    {
        m_boxes.messages.clear();
        // Every test starts without a courses folder, so a project made by one data row cannot be
        // taken for the result of the next.
        QDir(parent()).removeRecursively();
        projectCourse = struProjectCourse();
        projectCourse.project_path = parent();
        projectCourse.name = QStringLiteral("语文三年级下");
        strCurProjectPath.clear();
        // Creating a course turns this flag to false, so it has to be set again for each test;
        // emptyNameMakesNothing() relies on the true value to see that nothing was opened.
        bOpenOrAdd = true;
        iMuBanType = 1;
    }

    void newCourseFromEachTemplate_data()
    {
        QTest::addColumn<int>("muBanType");
        QTest::addColumn<QString>("frame");
        // %1 takes the id of the lesson added in the test, giving time:"1001". The comma after the
        // last entry belongs to the expected form, and both templates share the same text.
        QTest::newRow("pc") << 1
                            << "frameHref={bg:\"bg.png\",href:[{time:\"%1\",item:[]},]}";
        QTest::newRow("mobile") << 2
                                << "frameHref={bg:\"bg.png\",href:[{time:\"%1\",item:[]},]}";
    }
    void newCourseFromEachTemplate()
    {
        QFETCH(int, muBanType);
        QFETCH(QString, frame);
        iMuBanType = muBanType;
        CTreeWidget tree;
        CourseTemplateCopy copy(&m_currentPath, &m_htmlCurrentPath);
        bool opened = false;
        // The callback stands in for the editor's loading of the course tree. It has to run before
        // the call returns, since `opened` is checked straight afterwards.
        QVERIFY(copy.createCourseFromTemplate([&] {
            opened = true;
            tree.loadCourseJson(bOpenOrAdd);
        }));
        QVERIFY(opened);
        QVERIFY(!bOpenOrAdd);
        const QString project = parent() + QStringLiteral("/语文三年级下");
        QCOMPARE(strCurProjectPath, project);
        QCOMPARE(m_currentPath, project);

        // The project holds the template without its page area; only html/font_src comes along.
        for (const char *file : {"/vemoyw/index.html", "/vemoyw/js/json.js", "/vemoyw/frame/js/json.js",
                                 "/vemoyw/minFrame/js/json.js", "/vemoyw/images/bg.png", "/vemoyw/frame/index.html",
                                 "/vemoyw/html/font_src/page.css"})
            QVERIFY2(QFileInfo(project + file).isFile(), file);
        QVERIFY(!QFileInfo::exists(project + "/vemoyw/html/1"));
        QCOMPARE(QDir(project + "/vemoyw/html").entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"font_src"});

        // The new course opens with one unit; a lesson added to it is written in the files' forms.
        QCOMPARE(tree.topLevelItemCount(), 2);
        QCOMPARE(tree.topLevelItem(0)->text(0), QStringLiteral("第一单元"));
        // The item type marks the node as a lesson and the user role of column 0 carries its id,
        // the 1001 expected in the frame file. addChild() hands ownership to the unit's item.
        auto *lesson = new QTreeWidgetItem(CTreeWidget::KeWenItem);
        lesson->setText(0, QStringLiteral("古诗二首"));
        lesson->setData(0, Qt::UserRole, QStringLiteral("1001"));
        tree.topLevelItem(0)->addChild(lesson);
        int lastSave = 0;
        CourseSaver::Hooks hooks;
        hooks.outline = [&tree] { return tree.courseOutline(); };
        // The saver gets pointers to the path and the counter, and the hook refers to the tree, so
        // all three must outlive it. The path was set by createCourseFromTemplate() above.
        CourseSaver saver(hooks, &m_currentPath, &lastSave);
        QVERIFY(saver.saveJsonFile());
        // The expected tree text comes from the same writer, so this proves that the right outline
        // reached the right file, not the form itself. The frame file below is compared with
        // literal text instead.
        QCOMPARE(QString::fromUtf8(readFile(NavigationFiles::treeFilePath(project))),
                 CourseTreeFile::write(tree.courseOutline(), projectCourse.name, QString(), QString()));
        QCOMPARE(QString::fromUtf8(readFile(NavigationFiles::frameFilePath(project))), frame.arg(1001));
        QCOMPARE(QString::fromUtf8(readFile(NavigationFiles::minFrameFilePath(project))), MinFrameFile::write(keWenNeiRongList));

        // And it opens again as an existing course.
        bOpenOrAdd = true;
        QVERIFY(CourseOpener::openCurrentOpenFileInfo([&] { tree.loadCourseJson(bOpenOrAdd); }));
        QCOMPARE(tree.topLevelItem(0)->child(0)->text(0), QStringLiteral("古诗二首"));
        // Covers the whole round: neither creating, saving nor opening again may have shown a
        // message box.
        QVERIFY(m_boxes.messages.isEmpty());
    }

    void badNamesStayInsideTheParent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");   // "" refused
        // The separator turns into an underscore and the leading dots go, so the name can no
        // longer climb out of the parent folder.
        QTest::newRow("parent") << "../x" << "_x";
        QTest::newRow("separator") << "a/b" << "a_b";
        QTest::newRow("only dots") << ".." << "";
        // The character takes three bytes in UTF-8: 300 of them make 900 bytes, beyond the 255
        // that common file systems allow for a name, while the 80 kept make 240.
        QTest::newRow("long") << QString(300, QChar(0x8bfe)) << QString(80, QChar(0x8bfe));
    }
    void badNamesStayInsideTheParent()
    {
        QFETCH(QString, name);
        QFETCH(QString, folder);
        projectCourse.name = name;
        // init() has removed "courses", so this list is taken without it, and the name is dropped
        // from the later list before the two are compared. Anything else that differs was written
        // outside the parent.
        const QStringList outsideBefore = QDir(m_work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        CourseTemplateCopy copy(&m_currentPath, &m_htmlCurrentPath);
        // An empty callback is allowed: the course is made and the globals are set, but no tree is
        // loaded.
        const bool made = copy.createCourseFromTemplate({});
        QCOMPARE(made, !folder.isEmpty());
        if (made) {
            QCOMPARE(QDir(parent()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{folder});
            QCOMPARE(strCurProjectPath, parent() + "/" + folder);
        } else {
            QCOMPARE(m_boxes.messages.size(), 1);
            QVERIFY(!QFileInfo::exists(parent()));
        }
        QStringList outsideAfter = QDir(m_work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        outsideAfter.removeAll("courses");
        QCOMPARE(outsideAfter, outsideBefore);
    }

    // An empty name is refused silently, unlike "..", which is refused with one message.
    void emptyNameMakesNothing()
    {
        projectCourse.name.clear();
        CourseTemplateCopy copy(&m_currentPath, &m_htmlCurrentPath);
        QVERIFY(!copy.createCourseFromTemplate({}));
        QVERIFY(m_boxes.messages.isEmpty());
        QVERIFY(!QFileInfo::exists(parent()));
        QVERIFY(bOpenOrAdd);
    }

    void linkInThePlaceOfTheProjectIsRefused()
    {
        QVERIFY(QDir().mkpath(parent()));
        QVERIFY(QDir().mkpath(m_work.path() + "/elsewhere"));
        // The link bears the very name init() gives the course, so a copy that followed it would
        // fill "elsewhere", outside the parent folder. The check that "elsewhere" stays empty
        // catches this.
        QVERIFY(QFile::link(m_work.path() + "/elsewhere", parent() + "/语文三年级下"));
        CourseTemplateCopy copy(&m_currentPath, &m_htmlCurrentPath);
        QVERIFY(!copy.createCourseFromTemplate({}));
        QVERIFY(QDir(m_work.path() + "/elsewhere").isEmpty());
    }

    void missingTemplateIsTold()
    {
        iMuBanType = 1;
        QVERIFY(QDir(m_work.path() + "/program").rename("sorla", "sorla-away"));
        CourseTemplateCopy copy(&m_currentPath, &m_htmlCurrentPath);
        const bool made = copy.createCourseFromTemplate({});
        // Renamed back before the result is checked: a failing QVERIFY returns at once and would
        // leave the later tests without the template.
        QVERIFY(QDir(m_work.path() + "/program").rename("sorla-away", "sorla"));
        QVERIFY(!made);
        QCOMPARE(m_boxes.messages, QStringList{"源文件损坏,请重新安装"});
        QVERIFY(!QFileInfo::exists(parent()));
    }

    // Making a course over an existing project succeeds and only fills gaps: the edited tree file
    // keeps its text, while the deleted index.html comes back.
    void secondCopyKeepsWhatIsThere()
    {
        CourseTemplateCopy copy(&m_currentPath, &m_htmlCurrentPath);
        QVERIFY(copy.createCourseFromTemplate({}));
        const QString tree = NavigationFiles::treeFilePath(strCurProjectPath);
        QVERIFY(writeFile(tree, "mlData = {option:\"mine\"}"));
        QFile::remove(strCurProjectPath + "/vemoyw/index.html");
        QVERIFY(copy.createCourseFromTemplate({}));
        QCOMPARE(readFile(tree), QByteArray("mlData = {option:\"mine\"}"));
        QVERIFY(QFileInfo(strCurProjectPath + "/vemoyw/index.html").isFile());
    }

    void leftoverLessonFolderIsRemoved()
    {
        // A template whose page area carries font files: html/1 comes along, and goes again.
        const QString fonts = m_work.path() + "/program/sorla/vemoyw/html/1/page/font_src/a.woff";
        QVERIFY(writeFile(fonts, "font"));
        CourseTemplateCopy copy(&m_currentPath, &m_htmlCurrentPath);
        const bool made = copy.createCourseFromTemplate({});
        // The font is taken out of the shared template before the checks, so that a failure here
        // does not carry over into other tests.
        QFile::remove(fonts);
        QDir(m_work.path() + "/program/sorla/vemoyw/html/1/page/font_src").removeRecursively();
        QVERIFY(made);
        QVERIFY(!QFileInfo::exists(strCurProjectPath + "/vemoyw/html/1"));
    }

    void pageFoldersOfNewPages_data()
    {
        QTest::addColumn<int>("muBanType");
        QTest::addColumn<QString>("sub");
        // The lists must be in sorted order, as filesBelow() returns them. blank.png is expected
        // in "images" under the first folder of the sub-path, beside the page's own folder; the
        // card row expects no such file.
        QTest::addColumn<QStringList>("files");   // below the column folder
        QTest::newRow("article") << 1 << "/spoken/kewen/"
                                 << QStringList{"/p1/spoken/images/blank.png", "/p1/spoken/kewen/index.html",
                                                "/p1/spoken/kewen/js/json.js"};
        QTest::newRow("words with find") << 1 << "/find/find1/"
                                         << QStringList{"/p1/find/find1/index.html", "/p1/find/find1/js/json.js",
                                                        "/p1/find/images/blank.png"};
        QTest::newRow("mobile article") << 2 << "/ydSpoken/kewen/"
                                        << QStringList{"/p1/ydSpoken/images/blank.png", "/p1/ydSpoken/kewen/index.html",
                                                       "/p1/ydSpoken/kewen/js/json.js"};
        QTest::newRow("mobile video") << 2 << "/ydVideo/video/"
                                      << QStringList{"/p1/ydVideo/images/blank.png", "/p1/ydVideo/video/index.html",
                                                     "/p1/ydVideo/video/js/json.js"};
        QTest::newRow("card") << 1 << "/keWen/shiZi/szTab1/"
                              << QStringList{"/p1/keWen/shiZi/szTab1/dialog.html", "/p1/keWen/shiZi/szTab1/js/json.js"};
    }
    void pageFoldersOfNewPages()
    {
        QFETCH(int, muBanType);
        QFETCH(QString, sub);
        QFETCH(QStringList, files);
        iMuBanType = muBanType;
        // This project folder does not exist yet, so downloadHtmlList() has to create the whole
        // path. With ids 10 and 20 and page folder "p1", the files land below
        // "/p/vemoyw/html/10/20/p1".
        strCurProjectPath = parent() + "/p";
        iCurKeWenId = 10;
        iCurLanMuId = 20;
        struKeWenNeiRongInfo p;
        p.strHtmlDir = "p1";
        p.strHtmlSubDir = sub;
        CourseTemplateCopy copy(&m_currentPath, &m_htmlCurrentPath);
        copy.downloadHtmlList({p});
        QCOMPARE(filesBelow(strCurProjectPath + "/vemoyw/html/10/20"), files);
        QVERIFY(m_boxes.messages.isEmpty());
        QCOMPARE(m_currentPath, strCurProjectPath);
    }

    // The path checked at the end needs lesson 10 and column 20. pageFoldersOfNewPages() sets
    // them, and neither this test nor init() does, so that test has to run first; Qt Test runs the
    // slots in the order of their declaration. The page's folder is made even though its template
    // is missing.
    void missingPageTemplateIsToldOnce()
    {
        strCurProjectPath = parent() + "/p";
        struKeWenNeiRongInfo p;
        p.strHtmlDir = "p1";
        p.strHtmlSubDir = "/nosuch/";
        CourseTemplateCopy copy(&m_currentPath, &m_htmlCurrentPath);
        copy.downloadHtmlList({p});
        QCOMPARE(m_boxes.messages, QStringList{"源文件损坏,请重新安装"});
        QVERIFY(QFileInfo(strCurProjectPath + "/vemoyw/html/10/20/p1/nosuch").isDir());
    }

    void everyShippedPageTemplateNamesItsKey()
    {
        // A page made from a template is known again by its address: the folder word of the
        // template row plus a stamp, then the template's sub-path.
        struct Row { const char *key; const char *word; const char *sub; int muBanType; };
        // The key must follow from the folder word, not from the sub-path: the address for
        // "shengzi" also contains "shiZi", the word of "shizibiao". The last number picks the
        // template whose page area holds the sub-path.
        const Row rows[] = {
            {"wenzhang", "spoken", "/spoken/kewen/", 1}, {"pinxi", "pinXi", "/keWen/pinXi1/", 1},
            {"lianbi", "lianbi", "/lianbi/", 1}, {"shipin", "video", "/video/", 1},
            {"shengzi", "shengzi", "/keWen/shiZi/szTab1/", 1}, {"zici1", "fight", "/fight/fight1/", 1},
            {"zici2", "find", "/find/find1/", 1}, {"zici3", "spot", "/spot/", 1}, {"zici4", "words", "/words/", 1},
            {"shuxie", "write", "/write/bihua/", 1}, {"shizibiao", "shiZi", "/shiZi/", 1},
            {"tingxie", "tingxie", "/tingxie/", 1}, {"ceyan", "test", "/test/", 1}, {"renzi", "rendu", "/rendu/", 1},
            {"lianyilian", "line", "/line/", 1}, {"tianyitian", "fill", "/fill/", 1}, {"lianxi", "lianxi", "/lianxi/", 1},
            {"tupian1", "imgslide", "/imgslide/", 1}, {"tupian2", "imgList", "/imgList/", 1},
            {"tupian3", "imgTxt", "/imgTxt/", 1}, {"pingjiadan", "grid", "/grid/", 1}, {"ppbs", "bushou", "/bushou/", 1},
            {"yinbiao", "yinbiao", "/yinbiao/", 1}, {"pinyin", "pinyin", "/pinyin/", 1}, {"mubiao", "mb1", "/mb1/", 1},
            {"mubiao2", "mb2", "/mb2/", 1}, {"jihe", "other", "/other/", 1}, {"nice", "nice", "/nice/", 1},
            {"wNull1", "wNull1", "/wNull1/", 1}, {"wNull2", "wNull2", "/wNull2/", 1},
            {"yuedujihua", "happy", "/happy/", 1}, {"dushujilu", "plan", "/plan/", 1},
            {"donghua", "dongHua", "/dongHua/", 1}, {"langdu", "langDu", "/langDu/gushi/", 1},
            {"keWenPinXi2", "keWenPinXi2", "/keWenPinXi2/", 1},
            {"ydSpoken", "ydSpoken", "/ydSpoken/kewen/", 2}, {"ydSpokenTwo", "ydSpokenTwo", "/ydSpokenTwo/", 2},
            {"ydPinxi", "ydPinxi", "/ydPinxi/", 2}, {"ydShigepinxi", "ydShigepinxi", "/ydShigepinxi/", 2},
            {"ydShipin", "YdVideo", "/ydVideo/video/", 2}, {"ydShengzi", "xiezi", "/xiezi/", 2},
            {"ydShizibiao", "ydShizibiao", "/ydShizibiao/", 2}, {"ydCiyubiao", "ydCiyubiao", "/ydCiyubiao/", 2},
            {"ydTingxie", "ydTingxie", "/ydTingxie/", 2}, {"ydRendu", "ydRendu", "/ydRendu/", 2},
            {"ydYinbiao", "ydYinbiao", "/ydYinbiao/", 2}, {"ydMubiao", "ydMubiao", "/ydMubiao/", 2},
            {"ydZiMuFanDu", "ydZiMuFanDu", "/ydZiMuFanDu/", 2}, {"ydPinYinZiCi", "ydPinYinZiCi", "/ydPinYinZiCi/", 2},
            {"ydPinyinKa", "ydPinyinKa", "/ydPinyinKa/", 2}, {"ydCeyan", "ydCeyan", "/ydCeyan/", 2},
        };
        QSet<QString> keys;
        for (const Row &row : rows) {
            const QString key = QString::fromLatin1(row.key);
            keys << key;
            // The first row gives "../html/1001/2001/spoken2412121530/spoken/kewen/index.html",
            // which must read back as "wenzhang". The sub-path brings its own slashes at both
            // ends, so the pattern has none around it.
            const QString url = QStringLiteral("../html/1001/2001/%1%2%3index.html")
                                    .arg(QLatin1String(row.word), QStringLiteral("2412121530"), QLatin1String(row.sub));
            QCOMPARE(PageKeyTable::pageKeyFromUrl(url), key);
            const QString area = PageTemplates::templatePageArea(row.muBanType) + QLatin1String(row.sub);
            QVERIFY2(QFileInfo(area).isDir(), row.sub);
            const QString variable = PageKeyTable::dataVariable(key);
            // Keys without a data variable are left out here. For the others the template's
            // json.js must open with the variable name and " = ", spaces included.
            if (!variable.isEmpty())
                QVERIFY2(readFile(area + "js/json.js").startsWith(variable.toUtf8() + " = "), row.key);
        }
        // Every page key of the table has its template, pinxi2 apart (its pages read as pinxi).
        for (const PageKeyTable::Entry &entry : PageKeyTable::entries())
            QVERIFY2(keys.contains(entry.pageKey) || entry.pageKey == "pinxi2", qPrintable(entry.pageKey));
    }
};

// Supplies main() with an application object, which has to exist before CTreeWidget can be built.
// The moc output is included below because the Q_OBJECT class is declared in a source file and not
// in a header.
QTEST_MAIN(TstCourseTemplateCopy)
#include "tst_coursetemplatecopy.moc"
