// Saving pages and the course: a page being left is always written, the time guard only
// debounces the navigation files of a repeated save all, a failed write keeps the old file and
// is told, and backups never replace one another.

#include <QtTest>

#include "cdatainterface.h"
#include "coursefileset.h"
#include "coursesaver.h"
#include "coursetreefile.h"
#include "framefile.h"
#include "minframefile.h"
#include "courseplace.h"
#include "cmethodjiexi.h"
#include "editorglobals.h"
#include "hostfixture.h"
#include "lockfilecases.h"
#include "failureadvice.h"
#include "navigationfiles.h"
#include "pagedatafile.h"
#include "removedfolders.h"
#include "testmount.h"

using namespace HostFixture;

namespace {

struKeWenNeiRongInfo page(int id, const QString &key, const QString &dir, const QString &sub)
{
    struKeWenNeiRongInfo p;
    p.iNeiRongId = id;
    p.strObjName = QStringLiteral("label_tupian_%1_%2").arg(key).arg(id);
    p.strHtmlDir = dir;
    p.strHtmlSubDir = sub;
    p.strNeiRongText = key;
    return p;
}

} // namespace

class TstCourseSaver : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    BoxAnswers m_boxes;
    QString m_currentPath;
    int m_lastSaveTime = 0;
    qint64 m_now = 1000000;
    int m_reloads = 0;
    int m_runs = 0;
    TitleEditor *m_editor = nullptr;      // the editor of lianyilian pages
    CourseSaver *m_saver = nullptr;
    CourseOutline m_outline;              // the course tree as the window shows it

    QString dataFile(const struKeWenNeiRongInfo &p) const { return CourseSaver::pageDataFile(p); }

    // One unit with lessons 10 "秋天" (columns 20 "课文" with a page "连一连" in line1, 21 "练习"
    // with a page "做一做" in line2) and 11 "冬天", each item with its folder as the window makes
    // them, saved and read as the window reads it.
    bool twoLessonsRead()
    {
        CourseOutline::Unit unit;
        unit.title = QStringLiteral("第一单元");
        unit.lessons = {{QStringLiteral("秋天"), QStringLiteral("10")}, {QStringLiteral("冬天"), QStringLiteral("11")}};
        m_outline.units = {unit};
        struKeWenNeiRong lesson;
        lesson.iKeWenId = 10;
        for (const int id : {20, 21}) {
            struKeWenLanMu column;
            column.iKeWenId = 10;
            column.iLanMuId = id;
            column.strLanMuText = id == 20 ? QStringLiteral("课文") : QStringLiteral("练习");
            struKeWenNeiRongInfo p = page(id * 100, "lianyilian", id == 20 ? "line1" : "line2", "/line/");
            p.strNeiRongText = id == 20 ? QStringLiteral("连一连") : QStringLiteral("做一做");
            column.neiRongList << p;
            lesson.lanMuList << column;
        }
        struKeWenNeiRong winter;
        winter.iKeWenId = 11;
        keWenNeiRongList = {lesson, winter};
        for (const QString &folder : {"10/20/line1/line", "10/21/line2/line", "11"}) {
            if (!QDir().mkpath(m_currentPath + "/vemoyw/html/" + folder))
                return false;
        }
        if (!m_saver->saveJsonFile())
            return false;
        m_saver->noteCourseRead();
        return true;
    }

private slots:
    void initTestCase()
    {
        m_boxes.install();
        // The course as the editor window names it: lesson 10 "秋天", its column 20 "课文" with the
        // pages of these tests.
        CoursePlace::setNamesSource([] {
            CoursePlace::Names names;
            names.project = strCurProjectPath;
            names.lessonTitles.insert(10, QStringLiteral("秋天"));
            struKeWenNeiRong lesson;
            lesson.iKeWenId = 10;
            struKeWenLanMu column;
            column.iLanMuId = 20;
            column.strLanMuText = QStringLiteral("课文");
            for (const QString &dir : {"line", "line1", "line2", "line3"}) {
                struKeWenNeiRongInfo p = page(0, "lianyilian", dir, "/line/");
                p.strNeiRongText = QStringLiteral("连一连");
                column.neiRongList << p;
            }
            lesson.lanMuList << column;
            names.lessons << lesson;
            return names;
        });
    }
    void cleanupTestCase()
    {
        DialogRunner::setRunner({});
        CoursePlace::setNamesSource({});
    }

    void init()
    {
        m_boxes.messages.clear();
        // A project of its own for each row too.
        const QString project = m_dir.path() + QStringLiteral("/p%1-%2").arg(QTest::currentTestFunction()).arg(++m_runs);
        strCurProjectPath = project;
        m_currentPath = project;
        iCurKeWenId = 10;
        iCurLanMuId = 20;
        iMuBanType = 1;
        keWenNeiRongList.clear();
        curKeWenNeiRongInfo = struKeWenNeiRongInfo();
        m_now = 1000000;
        m_lastSaveTime = int(m_now);
        m_editor = new TitleEditor(QStringLiteral("CLianYiLianDialog"));
        CourseSaver::Hooks hooks;
        m_outline = CourseOutline();
        hooks.outline = [this] { return m_outline; };
        hooks.editorForKey = [this](const QString &key) -> CPageEditorBase * {
            return key == QLatin1String("lianyilian") ? m_editor : nullptr;
        };
        hooks.now = [this] { return m_now; };
        hooks.reloadCourse = [this] { ++m_reloads; };
        m_reloads = 0;
        m_boxes.answerOk = false;
        m_saver = new CourseSaver(hooks, &m_currentPath, &m_lastSaveTime);
    }
    void cleanup()
    {
        delete m_saver;
        delete m_editor;
    }

    void twoSwitchesWithinFiveSecondsLoseNothing()
    {
        const struKeWenNeiRongInfo a = page(1, "lianyilian", "line1", "/line/");
        const struKeWenNeiRongInfo b = page(2, "lianyilian", "line2", "/line/");
        const struKeWenNeiRongInfo c = page(3, "lianyilian", "line3", "/line/");
        for (const auto &p : {a, b, c})
            QVERIFY(writeFile(dataFile(p), "lineData = {title:\"old\"}"));

        // a -> b, one second later b -> c: both pages left keep their edits.
        m_editor->load("lianyilian", dataFile(a));
        m_editor->title = "edit a";
        m_now += 1;
        QVERIFY(m_saver->savePageContent(a));
        m_editor->load("lianyilian", dataFile(b));
        m_editor->title = "edit b";
        m_now += 1;
        QVERIFY(m_saver->savePageContent(b));
        m_editor->load("lianyilian", dataFile(c));

        QCOMPARE(readFile(dataFile(a)), QByteArray("lineData = {title:\"edit a\"}"));
        QCOMPARE(readFile(dataFile(b)), QByteArray("lineData = {title:\"edit b\"}"));
        QCOMPARE(readFile(dataFile(c)), QByteArray("lineData = {title:\"old\"}"));
        QVERIFY(m_boxes.messages.isEmpty());
        // Each page save left one backup of what was there before.
        const QDir backups(PageDataFile::backupFolder(dataFile(a)));
        QCOMPARE(backups.entryList(QDir::Files).size(), 1);
        QCOMPARE(m_lastSaveTime, int(m_now));
    }

    void readOnlyDataFileIsKeptAndTold()
    {
        const struKeWenNeiRongInfo a = page(1, "lianyilian", "line1", "/line/");
        QVERIFY(writeFile(dataFile(a), "lineData = {title:\"old\"}"));
        m_editor->load("lianyilian", dataFile(a));
        m_editor->title = "new";
        QFile::setPermissions(dataFile(a), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        QVERIFY(!m_saver->savePageContent(a));
        QFile::setPermissions(dataFile(a), QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(readFile(dataFile(a)), QByteArray("lineData = {title:\"old\"}"));
        QCOMPARE(m_boxes.messages.size(), 1);
        // The page as the teacher knows it, named once; not the machine's path nor the course's inner one.
        const QString told = m_boxes.messages.first();
        QVERIFY2(told.startsWith(QStringLiteral("课文“秋天”栏目“课文”的页面“连一连”没有保存成功，原来的内容保留不变。\n")),
                 qPrintable(told));
        QVERIFY2(!told.contains("vemoyw") && !told.contains(strCurProjectPath), qPrintable(told));
    }

    // A page that cannot be written is told, in the teacher's words, what stood in the way and
    // what she can do (the page's file or its locked backup folder by its path within the course;
    // the system's words and the machine's paths go to the log); the old file stays either way.
    // (A file where the backup folder would be is set aside: BackupFolder.)
    void unwritablePageIsToldWhyAndWhatToDo_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("backupNamed");
        QTest::newRow("read-only data file") << "data file" << int(FailureAdvice::Kind::NoRights) << false;
        QTest::newRow("locked backup folder") << "backup folder" << int(FailureAdvice::Kind::NoRights) << true;
        QTest::newRow("page folder is a link to another course") << "link" << int(FailureAdvice::Kind::Link) << false;
        QTest::newRow("course on a read-only mount") << "read-only mount" << int(FailureAdvice::Kind::ReadOnlyMedium) << true;
        QTest::newRow("full disk") << "full disk" << int(FailureAdvice::Kind::DiskFull) << false;
    }
    void unwritablePageIsToldWhyAndWhatToDo()
    {
        QFETCH(QString, cause);
        QFETCH(int, kind);
        QFETCH(bool, backupNamed);
        TestMount mount;
        if (cause == "full disk" && !mount.mount(TestMount::Tmpfs, {}, 1024))
            QSKIP(qPrintable(mount.why()));
        if (cause == "full disk")
            strCurProjectPath = mount.filePath("course");
        const struKeWenNeiRongInfo a = page(1, "lianyilian", "line", "/line/");
        const QString written = dataFile(a);
        QTemporaryDir other;
        if (cause == "link") {
            // The page folder leads into another course, whose page is left as it is.
            QVERIFY(writeFile(other.filePath("line/js/json.js"), "lineData = {title:\"other\"}"));
            const QString pageFolder = QDir::cleanPath(QFileInfo(written).path() + "/..");
            QVERIFY(QDir().mkpath(QFileInfo(pageFolder).path()));
            QVERIFY(QFile::link(other.filePath("line"), pageFolder));
        } else {
            QVERIFY(writeFile(written, "lineData = {title:\"old\"}"));
        }
        if (cause == "read-only mount") {
            if (!mount.mount(TestMount::ReadOnlyBind, strCurProjectPath))
                QSKIP(qPrintable(mount.why()));
            strCurProjectPath = mount.path();
        }
        const QString file = dataFile(a);
        const QString backups = PageDataFile::backupFolder(file);
        m_editor->load("lianyilian", file);
        m_boxes.messages.clear();   // a page reached through a link is told at its opening too
        m_editor->title = QString(cause == "full disk" ? 600 * 1024 : 1, QChar('n'));
        QString lockedPath;
        if (cause == "data file" || cause == "backup folder") {
            lockedPath = cause == "data file" ? file : backups;
            QVERIFY(QDir().mkpath(backups));
            QVERIFY(QFile::setPermissions(lockedPath, QFile::ReadOwner | QFile::ExeOwner));
        }
        if (cause == "full disk")
            QVERIFY(mount.fill(16 * 1024));
        auto unlock = qScopeGuard([&] {
            if (!lockedPath.isEmpty())
                QFile::setPermissions(lockedPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        QVERIFY(!m_saver->savePageContent(a));
        QCOMPARE(readFile(file), cause == "link" ? QByteArray("lineData = {title:\"other\"}") : QByteArray("lineData = {title:\"old\"}"));
        QCOMPARE(m_boxes.messages.size(), 1);
        const QString told = m_boxes.messages.first();
        const QString page = QStringLiteral("课文“秋天”栏目“课文”的页面“连一连”");
        QVERIFY2(told.startsWith(page + "没有保存成功，原来的内容保留不变。\n"), qPrintable(told));
        // A link is named by its place in the course: here the page's own folder.
        const QString advice = cause == "link" ? FailureAdvice::wordsAt(ELOOP, "这一页的文件夹")
                                               : FailureAdvice::words(FailureAdvice::Kind(kind));
        QVERIFY2(told.endsWith(advice), qPrintable(told));
        QCOMPARE(told.contains("保存前没能给这一页做备份"), backupNamed);
        // Once, and never by a folder's inner name or the machine's path.
        QCOMPARE(told.count(page), 1);
        QVERIFY2(!told.contains("vemoyw") && !told.contains("backUp"), qPrintable(told));
        QVERIFY2(!told.contains(strCurProjectPath) && !told.contains(m_dir.path()), qPrintable(told));
    }

    void pagesWithoutContentWriteNothing_data()
    {
        QTest::addColumn<int>("lesson");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("dir");
        QTest::newRow("no lesson selected") << 0 << "lianyilian" << "line1";
        QTest::newRow("no folder part") << 10 << "lianyilian" << "";
        QTest::newRow("editor never made") << 10 << "zici1" << "fight1";
        QTest::newRow("folder outside the project") << 10 << "lianyilian" << "..";
    }
    void pagesWithoutContentWriteNothing()
    {
        QFETCH(int, lesson);
        QFETCH(QString, key);
        QFETCH(QString, dir);
        iCurKeWenId = lesson;
        const struKeWenNeiRongInfo p = page(1, key, dir, "/line/");
        QVERIFY(m_saver->savePageContent(p));
        QVERIFY(!QFileInfo::exists(strCurProjectPath + "/vemoyw/html/10/20/line1/line/js/json.js"));
        QVERIFY(m_boxes.messages.isEmpty());
    }

    void editorHoldingAnotherPageWritesNothing()
    {
        const struKeWenNeiRongInfo a = page(1, "lianyilian", "line1", "/line/");
        const struKeWenNeiRongInfo b = page(2, "lianyilian", "line2", "/line/");
        QVERIFY(writeFile(dataFile(a), "lineData = {title:\"a\"}"));
        QVERIFY(writeFile(dataFile(b), "lineData = {title:\"b\"}"));
        m_editor->load("lianyilian", dataFile(b));
        QVERIFY(m_saver->savePageContent(a));
        QCOMPARE(readFile(dataFile(a)), QByteArray("lineData = {title:\"a\"}"));
    }

    // A page that is not on screen has nothing to write, and its folder is not made either:
    // with another lesson or column selected that folder would lie where the page is not.
    void pageNotOnScreenMakesNoFolder_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("editorHoldsAnother");
        QTest::newRow("editor holds another page") << "lianyilian" << true;
        QTest::newRow("editor has no page") << "lianyilian" << false;
        QTest::newRow("editor never made") << "zici1" << false;
    }
    void pageNotOnScreenMakesNoFolder()
    {
        QFETCH(QString, key);
        QFETCH(bool, editorHoldsAnother);
        const struKeWenNeiRongInfo a = page(1, key, "line1", "/line/");
        const struKeWenNeiRongInfo b = page(2, "lianyilian", "line2", "/line/");
        if (editorHoldsAnother) {
            QVERIFY(writeFile(dataFile(b), "lineData = {title:\"b\"}"));
            m_editor->load("lianyilian", dataFile(b));
        }
        QVERIFY(m_saver->savePageContent(a));
        const QString folder = strCurProjectPath + "/vemoyw/html/10/20/line1";
        QVERIFY2(!QFileInfo::exists(folder), qPrintable(folder));
    }

    void guardDebouncesOnlyTheCourseFiles_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("force");
        QTest::addColumn<bool>("filesWritten");
        QTest::newRow("5 s") << 5 << false << false;
        QTest::newRow("6 s") << 6 << false << true;
        QTest::newRow("forced at once") << 0 << true << true;
    }
    void guardDebouncesOnlyTheCourseFiles()
    {
        QFETCH(int, seconds);
        QFETCH(bool, force);
        QFETCH(bool, filesWritten);
        const struKeWenNeiRongInfo a = page(1, "lianyilian", "line1", "/line/");
        QVERIFY(writeFile(dataFile(a), "lineData = {title:\"old\"}"));
        curKeWenNeiRongInfo = a;
        m_editor->load("lianyilian", dataFile(a));
        m_editor->title = "saved";
        m_now += seconds;

        QCOMPARE(m_saver->saveFunctionContent(force), true);
        QCOMPARE(m_saver->lastSaveAllDebounced(), !filesWritten);
        const QString project = m_currentPath;
        QCOMPARE(QFileInfo::exists(NavigationFiles::treeFilePath(project)), filesWritten);
        QCOMPARE(QFileInfo::exists(NavigationFiles::frameFilePath(project)), filesWritten);
        QCOMPARE(QFileInfo::exists(NavigationFiles::minFrameFilePath(project)), filesWritten);
        // The open page is written whatever the guard says.
        QCOMPARE(readFile(dataFile(a)), QByteArray("lineData = {title:\"saved\"}"));
    }

    void mobileCourseWritesTheMobileFrame()
    {
        iMuBanType = 2;
        QVERIFY(QDir().mkpath(m_currentPath + "/vemoyw"));
        QVERIFY(m_saver->saveJsonFile());
        QCOMPARE(readFile(NavigationFiles::frameFilePath(m_currentPath)), QByteArray("frameHref={bg:\"bg.png\",href:[]}"));
    }

    // Course files that cannot be saved are told, in the teacher's words, what stood in the way
    // and what she can do; the course by its folder's name, no machine path, no system words.
    void courseFilesNotSavedAreToldWhyAndWhatToDo_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::addColumn<int>("kind");
        QTest::newRow("read-only course file") << "read-only file" << int(FailureAdvice::Kind::NoRights);
        QTest::newRow("read-only backup folder") << "backup folder" << int(FailureAdvice::Kind::NoRights);
        QTest::newRow("course on a read-only mount") << "read-only mount" << int(FailureAdvice::Kind::ReadOnlyMedium);
        QTest::newRow("course files' folder is a link") << "link" << int(FailureAdvice::Kind::Link);
        QTest::newRow("full disk") << "full disk" << int(FailureAdvice::Kind::DiskFull);
    }
    void courseFilesNotSavedAreToldWhyAndWhatToDo()
    {
        QFETCH(QString, cause);
        QFETCH(int, kind);
        TestMount mount;
        if (cause == "full disk") {
            if (!mount.mount(TestMount::Tmpfs, {}, 1024))
                QSKIP(qPrintable(mount.why()));
            m_currentPath = mount.filePath("course");
        }
        QTemporaryDir other;
        const QString tree = NavigationFiles::treeFilePath(m_currentPath);
        if (cause == "link") {
            QVERIFY(writeFile(other.filePath("json.js"), "theirs"));
            QVERIFY(QDir().mkpath(m_currentPath + "/vemoyw"));
            QVERIFY(QFile::link(other.path(), m_currentPath + "/vemoyw/js"));
        } else {
            QVERIFY(writeFile(tree, "old"));
        }
        const QString backups = NavigationFiles::backupFolder(tree);
        if (cause == "read-only file")
            QVERIFY(QFile::setPermissions(tree, QFile::ReadOwner));
        if (cause == "backup folder") {
            QVERIFY(QDir().mkpath(backups));
            QVERIFY(QFile::setPermissions(backups, QFile::ReadOwner | QFile::ExeOwner));
        }
        auto unlock = qScopeGuard([&] {
            QFile::setPermissions(tree, QFile::ReadOwner | QFile::WriteOwner);
            QFile::setPermissions(backups, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        if (cause == "read-only mount") {
            if (!mount.mount(TestMount::ReadOnlyBind, m_currentPath))
                QSKIP(qPrintable(mount.why()));
            m_currentPath = mount.path();
        }
        if (cause == "full disk")
            QVERIFY(mount.fill());
        QVERIFY(!m_saver->saveJsonFile());
        // A link is named by its place in the course.
        const QString advice = cause == "link" ? FailureAdvice::wordsAt(ELOOP, QStringLiteral("课程目录（单元和课文的列表）所在的文件夹"))
                                               : FailureAdvice::words(FailureAdvice::Kind(kind));
        QCOMPARE(m_boxes.messages, QStringList{"课程文件没有全部保存成功：" + QFileInfo(m_currentPath).fileName() + "\n" + advice});
        if (cause == "link")
            QCOMPARE(QDir(other.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
                     QStringList{"json.js"});
        QCOMPARE(readFile(tree), QByteArray(cause == "link" ? "theirs" : "old"));
    }

    // The three course files are one set: one that is read-only keeps the other two as they
    // are too.
    void readOnlyCourseFileKeepsTheWholeSet()
    {
        const QStringList files = {NavigationFiles::treeFilePath(m_currentPath), NavigationFiles::frameFilePath(m_currentPath),
                                   NavigationFiles::minFrameFilePath(m_currentPath)};
        for (const QString &file : files)
            QVERIFY(writeFile(file, "old"));
        const QFile::Permissions was = QFile::permissions(files.first());
        QVERIFY(QFile::setPermissions(files.first(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const bool saved = m_saver->saveJsonFile();
        QFile::setPermissions(files.first(), was);
        QVERIFY(!saved);
        for (const QString &file : files)
            QCOMPARE(readFile(file), QByteArray("old"));
        QCOMPARE(m_boxes.messages.size(), 1);
    }

    // Another program that is saving holds the course files' lock: nothing is written, and the
    // box says who holds it and what to do, not that the course files are broken. What the
    // holder wrote of itself reaches the box cut short and without direction overrides.
    void lockHeldByARunningSaveIsNamed_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("user");
        const QString rlo(QChar(0x202E));
        QTest::newRow("names itself") << "vemo" << "teacher2";
        QTest::newRow("2,000 characters and a direction override")
            << QStringLiteral("vemo") + rlo + QString(2000, QLatin1Char('x')) << QStringLiteral("teacher2") + rlo + QString(2000, QLatin1Char('y'));
    }
    void lockHeldByARunningSaveIsNamed()
    {
        QFETCH(QString, program);
        QFETCH(QString, user);
        const QString tree = NavigationFiles::treeFilePath(m_currentPath);
        QVERIFY(writeFile(tree, "old"));
        const QString lock = CourseFileSet::lockPath(m_currentPath);
        QProcess holder;
        // One process (a shell that becomes sleep) holds the lock and says who it is.
        holder.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                            QStringLiteral("exec 9>>\"$1\"; flock 9; printf '%s\\n%s\\nclassroom-pc-17\\n"
                                                           "%s\\n' $$ \"$2\" \"$3\" > \"$1\"; exec sleep 60"),
                                            QStringLiteral("sh"), lock, program, user});
        QVERIFY(holder.waitForStarted());
        QTRY_VERIFY(readFile(lock).contains("teacher2"));
        const bool saved = m_saver->saveJsonFile();
        holder.kill();
        holder.waitForFinished();
        QVERIFY(!saved);
        QCOMPARE(readFile(tree), QByteArray("old"));
        QCOMPARE(m_boxes.messages.size(), 1);
        const QString box = m_boxes.messages.first();
        QVERIFY2(box.contains("teacher2") && box.contains("classroom-pc-17") && box.contains("vemo"), qPrintable(box));
        QVERIFY2(!box.contains("没有全部保存成功"), qPrintable(box));
        QVERIFY(!box.contains(QChar(0x202E)));
        QVERIFY2(box.size() < m_currentPath.size() + 3 * (FileLock::kMaxFieldLength + 1) + 300, qPrintable(box));

        // Once that program is gone (its text names another computer: once this computer has seen
        // its lock file unchanged for longer than a save) the same save goes through.
        QVERIFY(LockFileCases::watchUnchangedLong(lock));
        m_boxes.messages.clear();
        QVERIFY(m_saver->saveJsonFile());
        QVERIFY(m_boxes.messages.isEmpty());
    }

    // Another program is taking the lock and names itself nowhere yet (its guard made a moment ago,
    // as another computer's taker through this computer's file server keeps it a moment longer):
    // her save waits its turn and is told that another program saves, never that it failed.
    void takerNotNamedYetIsToldBusy()
    {
        const QString tree = NavigationFiles::treeFilePath(m_currentPath);
        QVERIFY(writeFile(tree, "old"));
        const QString guard = CourseFileSet::lockPath(m_currentPath) + QStringLiteral(".taking");
        QVERIFY(QDir().mkdir(guard));
        QVERIFY(!m_saver->saveJsonFile());
        QCOMPARE(readFile(tree), QByteArray("old"));
        QCOMPARE(m_boxes.messages.size(), 1);
        const QString box = m_boxes.messages.first();
        QVERIFY2(box.contains("正由另一个程序保存") && !box.contains("没有全部保存成功"), qPrintable(box));
        QVERIFY(QDir().rmdir(guard));
        m_boxes.messages.clear();
        QVERIFY(m_saver->saveJsonFile());
        QVERIFY(m_boxes.messages.isEmpty());
    }

    // Another user's lock file that can be neither locked nor replaced: the box says whose it is
    // and what the teacher can do, never that another program is saving.
    void othersLockIsToldWhoseItIs_data()
    {
        QTest::addColumn<bool>("saving");
        QTest::newRow("saving") << true;
        QTest::newRow("opening") << false;
    }
    void othersLockIsToldWhoseItIs()
    {
        QFETCH(bool, saving);
        FileLock::Holder holder;
        holder.othersLock = true;
        holder.owner = QStringLiteral("teacher2");
        const QString box = CourseSaver::courseFilesBusyText(holder, m_currentPath, saving);
        QVERIFY2(box.contains("teacher2") && box.contains(saving ? "请过一会儿再保存" : "请过一会儿再打开课程"), qPrintable(box));
        QVERIFY2(!box.contains("正由"), qPrintable(box));
        // Where the lock file lies is for whoever removes it: the day's log has it, the box not.
        QVERIFY2(!box.contains(m_currentPath) && !box.contains("vemoyw"), qPrintable(box));
        QVERIFY(readFile(CMethodJieXi::systemLogFileName(QDate::currentDate()))
                    .contains(QDir::toNativeSeparators(CourseFileSet::lockPath(m_currentPath)).toUtf8()));
    }

    // Whatever a stranger left at the lock's name is set aside and the save goes through.
    void strangerAtTheLockStopsNoSave_data() { LockFileCases::addStrangerRows(); }
    void strangerAtTheLockStopsNoSave()
    {
        QFETCH(QString, kind);
        QTemporaryDir outside;
        QVERIFY(QDir().mkpath(m_currentPath + "/vemoyw"));
        const QString lock = CourseFileSet::lockPath(m_currentPath);
        QVERIFY(LockFileCases::makeStranger(lock, kind, outside.path()));
        QVERIFY(m_saver->saveJsonFile());
        QCOMPARE(m_boxes.messages, QStringList());
        QVERIFY(LockFileCases::strangerKept(QFileInfo(lock).absolutePath(), QFileInfo(lock).fileName(), kind, outside.path()));
    }

    // Another editor saved the course files since this one read them, and nothing is known of
    // what this one started from: the teacher is asked, and either this editor's files replace
    // theirs or theirs stay and the course is read again. Enter (as Escape and the close mark)
    // keeps theirs, which writes nothing; whichever she presses, no folder of either goes.
    void anotherEditorsSaveIsAskedAbout_data()
    {
        QTest::addColumn<QString>("press");   // "Enter", or the text of the button clicked
        QTest::addColumn<bool>("writeOver");
        QTest::newRow("write mine over") << "用我的覆盖" << true;
        QTest::newRow("keep theirs") << "保留那边的" << false;
        QTest::newRow("Enter") << "Enter" << false;
    }
    void anotherEditorsSaveIsAskedAbout()
    {
        QFETCH(QString, press);
        QFETCH(bool, writeOver);
        QVERIFY(QDir().mkpath(m_currentPath + "/vemoyw"));
        QVERIFY(m_saver->saveJsonFile());
        const QString frame = NavigationFiles::frameFilePath(m_currentPath);
        const QByteArray mine = readFile(frame);
        const QByteArray theirs = "frameHref={bg:\"theirs\",href:[{id:7}]}";
        QVERIFY(writeFile(frame, theirs));
        const QString herPage = m_currentPath + "/vemoyw/html/10/20/line1/line/js/json.js";
        const QString theirPage = m_currentPath + "/vemoyw/html/7/30/line2/line/js/json.js";
        QVERIFY(writeFile(herPage, "lineData = {title:\"hers\"}"));
        QVERIFY(writeFile(theirPage, "lineData = {title:\"theirs\"}"));

        // A saver of this process that never read the course (the window notes what it read).
        CourseSaver::Hooks hooks;
        hooks.reloadCourse = [this] { ++m_reloads; };
        CourseSaver fresh(hooks, &m_currentPath, &m_lastSaveTime);
        m_boxes.pressEnter = press == "Enter";
        m_boxes.pressButton = press == "Enter" ? QString() : press;
        auto answered = qScopeGuard([this] {
            m_boxes.pressEnter = false;
            m_boxes.pressButton.clear();
        });
        const bool saved = fresh.saveJsonFile();
        QCOMPARE(saved, writeOver);
        QCOMPARE(m_boxes.messages.size(), 1);
        QVERIFY2(m_boxes.messages.first().contains("另一个程序保存了它的课程文件"), qPrintable(m_boxes.messages.first()));
        QVERIFY2(!m_boxes.messages.first().contains(m_dir.path()), qPrintable(m_boxes.messages.first()));
        QCOMPARE(readFile(frame), writeOver ? mine : theirs);
        QCOMPARE(m_reloads, writeOver ? 0 : 1);
        QCOMPARE(readFile(herPage), QByteArray("lineData = {title:\"hers\"}"));
        QCOMPARE(readFile(theirPage), QByteArray("lineData = {title:\"theirs\"}"));
    }

    // Two editors of one course change its lessons, columns and pages, each saving in turn: what
    // each changed is kept, whoever saves last, and the last one is told and reads the course
    // again. Where both changed the same name, hers (the last save's) is taken.
    void twoEditorsKeepEachOthersChanges_data()
    {
        QTest::addColumn<QString>("theirs");   // what the other editor changed
        QTest::addColumn<QString>("mine");     // what this one changed
        QTest::addColumn<QStringList>("tree");      // texts the tree file holds then
        QTest::addColumn<QStringList>("frame");     // the frame file
        QTest::addColumn<QStringList>("minFrame");  // the minFrame file
        QTest::addColumn<QStringList>("gone");      // texts no file holds
        QTest::addColumn<QString>("told");          // what the notice says of it
        const QString both = QStringLiteral("两边对课文、栏目和页面的修改都保留下来了");
        QTest::newRow("both rename") << "rename lesson 11 and column 21" << "rename lesson 10 and column 20"
                                     << QStringList{"秋色/10", "冬日/11"} << QStringList{"课文朗读/20", "练一练/21"}
                                     << QStringList{} << QStringList{"秋天/", "冬天/", "课文/", "练习/"} << both;
        QTest::newRow("the same name") << "rename column 20" << "rename column 20" << QStringList{}
                                       << QStringList{"课文朗读/20"} << QStringList{} << QStringList{"课文诵读"}
                                       << "课文“秋天”的栏目“课文朗读”：两边都改了名字，用的是你的，另一边改成的是“课文诵读”。";
        QTest::newRow("a page each") << "add a page to column 21" << "add a page to column 20" << QStringList{}
                                     << QStringList{} << QStringList{"line3", "line4", "line1"} << QStringList{} << both;
        QTest::newRow("a column removed, another renamed") << "remove column 21" << "rename column 20" << QStringList{}
                                                           << QStringList{"课文朗读/20"} << QStringList{} << QStringList{"练习", "line2"}
                                                           << "课文“秋天”的栏目“练习”：另一边删除了它，这里也去掉了。";
        QTest::newRow("a lesson added, a page renamed") << "add lesson 12" << "rename page line1"
                                                        << QStringList{"春天/12", "冬天/11"} << QStringList{}
                                                        << QStringList{"读一读"} << QStringList{"连一连"} << both;
        QTest::newRow("a page renamed that the other removed") << "remove page line1" << "rename page line1"
                                                               << QStringList{} << QStringList{} << QStringList{"读一读"}
                                                               << QStringList{}
                                                               << "课文“秋天”栏目“课文”的页面“读一读”：另一边删除了它，但你改过它或它里面的内容，所以它整个保留了下来。";
    }
    void twoEditorsKeepEachOthersChanges()
    {
        const QString both = QStringLiteral("两边对课文、栏目和页面的修改都保留下来了");
        QFETCH(QString, theirs);
        QFETCH(QString, mine);
        QFETCH(QStringList, tree);
        QFETCH(QStringList, frame);
        QFETCH(QStringList, minFrame);
        QFETCH(QStringList, gone);
        QFETCH(QString, told);
        QVERIFY(twoLessonsRead());
        const CourseOutline readOutline = m_outline;
        const QList<struKeWenNeiRong> read = keWenNeiRongList;

        // A change as an editor makes it in its course.
        const auto change = [](const QString &what, CourseOutline &outline, QList<struKeWenNeiRong> &lessons, bool second) {
            QList<struKeWenLanMu> &columns = lessons[0].lanMuList;
            if (what == "rename lesson 11 and column 21") {
                outline.units[0].lessons[1].title = QStringLiteral("冬日");
                columns[1].strLanMuText = QStringLiteral("练一练");
            } else if (what == "rename lesson 10 and column 20") {
                outline.units[0].lessons[0].title = QStringLiteral("秋色");
                columns[0].strLanMuText = QStringLiteral("课文朗读");
            } else if (what == "rename column 20") {
                columns[0].strLanMuText = second ? QStringLiteral("课文朗读") : QStringLiteral("课文诵读");
            } else if (what == "add a page to column 21" || what == "add a page to column 20") {
                struKeWenNeiRongInfo p = page(second ? 3004 : 3003, "lianyilian", second ? "line4" : "line3", "/line/");
                columns[what.endsWith("20") ? 0 : 1].neiRongList << p;
            } else if (what == "remove column 21") {
                columns.removeAt(1);
                QVERIFY(RemovedFolders::put(strCurProjectPath, {"vemoyw/html/10/21"}));
            } else if (what == "add lesson 12") {
                outline.units[0].lessons.insert(0, {QStringLiteral("春天"), QStringLiteral("12")});
                struKeWenNeiRong spring;
                spring.iKeWenId = 12;
                lessons << spring;
            } else if (what == "rename page line1") {
                columns[0].neiRongList[0].strNeiRongText = QStringLiteral("读一读");
            } else if (what == "remove page line1") {
                columns[0].neiRongList.clear();
                QVERIFY(RemovedFolders::put(strCurProjectPath, {"vemoyw/html/10/20/line1"}));
            }
        };
        // The other editor's save, as another program writes the course files.
        CourseOutline theirOutline = readOutline;
        QList<struKeWenNeiRong> theirLessons = read;
        change(theirs, theirOutline, theirLessons, false);
        QVERIFY(writeFile(NavigationFiles::treeFilePath(m_currentPath),
                          CourseTreeFile::write(theirOutline, projectCourse.name, strBackgroundImg, g_aboutUsPicName).toUtf8()));
        QVERIFY(writeFile(NavigationFiles::frameFilePath(m_currentPath),
                          FrameFile::write(FrameFile::Pc, theirOutline, theirLessons, strBackgroundImg).toUtf8()));
        QVERIFY(writeFile(NavigationFiles::minFrameFilePath(m_currentPath), MinFrameFile::write(theirLessons).toUtf8()));

        change(mine, m_outline, keWenNeiRongList, true);
        QVERIFY(m_saver->saveJsonFile());
        QCOMPARE(m_boxes.messages.size(), 1);
        QVERIFY2(m_boxes.messages.first().contains(told), qPrintable(m_boxes.messages.first()));
        // Nothing that went is told as kept.
        QCOMPARE(m_boxes.messages.first().contains(both), told == both);
        QCOMPARE(m_reloads, 1);
        // Where what the other side removed is kept: the notice sends her to the day's log, and
        // the day's log of this program (not only the remover's) has the very folder.
        if (told.contains(QStringLiteral("这里也去掉了"))) {
            QVERIFY2(m_boxes.messages.first().contains(QStringLiteral("写在当天的日志里")) && !m_boxes.messages.first().contains("vemoyw"),
                     qPrintable(m_boxes.messages.first()));
            const QString held = RemovedFolders::whereHeld(m_currentPath, "vemoyw/html/10/21");
            QVERIFY(held.endsWith("/html/10/21"));
            QVERIFY(readFile(CMethodJieXi::systemLogFileName(QDate::currentDate())).contains(QDir::toNativeSeparators(held).toUtf8()));
        }
        // A page kept over the other's removal is back in its folder.
        QVERIFY(QFileInfo(m_currentPath + "/vemoyw/html/10/20/line1/line").isDir());
        const auto holds = [this](const QString &path, const QStringList &texts) {
            const QString text = QString::fromUtf8(readFile(path));
            for (const QString &t : texts) {
                if (!text.contains(t))
                    return t + " not in " + text;
            }
            return QString();
        };
        QCOMPARE(holds(NavigationFiles::treeFilePath(m_currentPath), tree), QString());
        QCOMPARE(holds(NavigationFiles::frameFilePath(m_currentPath), frame), QString());
        QCOMPARE(holds(NavigationFiles::minFrameFilePath(m_currentPath), minFrame), QString());
        const QString all = QString::fromUtf8(readFile(NavigationFiles::treeFilePath(m_currentPath))
                                              + readFile(NavigationFiles::frameFilePath(m_currentPath))
                                              + readFile(NavigationFiles::minFrameFilePath(m_currentPath)));
        for (const QString &t : gone)
            QVERIFY2(!all.contains(t), qPrintable(t + " in " + all));
        // Saved again before the course is read again: still both.
        QVERIFY(m_saver->saveJsonFile());
        QCOMPARE(holds(NavigationFiles::treeFilePath(m_currentPath), tree), QString());
        QCOMPARE(holds(NavigationFiles::frameFilePath(m_currentPath), frame), QString());
        QCOMPARE(holds(NavigationFiles::minFrameFilePath(m_currentPath), minFrame), QString());
        QCOMPARE(m_boxes.messages.size(), 1);
    }

    // 保存 with the course files as this window read them, and her course as they hold it, takes
    // no lock of them (its page is saved); once another program saved them, the save merges them
    // under the lock and the course is read again.
    void aSaveWithTheCourseAsReadTakesNoLock()
    {
        QVERIFY(twoLessonsRead());
        const struKeWenNeiRongInfo a = keWenNeiRongList.at(0).lanMuList.at(0).neiRongList.at(0);
        QVERIFY(writeFile(dataFile(a), "lineData = {title:\"old\"}"));

        // A lock of the course files that a running program holds: a save that took it would wait
        // and fail.
        const QString guard = m_currentPath + "/vemoyw/coursefiles.lock.taking";
        QVERIFY(QDir().mkpath(guard));
        auto removed = qScopeGuard([&] { QDir(guard).removeRecursively(); });
        curKeWenNeiRongInfo = a;
        m_editor->load("lianyilian", dataFile(a));
        m_editor->title = "saved";
        QVERIFY(m_saver->saveFunctionContent(true));
        QCOMPARE(readFile(dataFile(a)), QByteArray("lineData = {title:\"saved\"}"));
        QVERIFY2(m_boxes.messages.isEmpty(), qPrintable(m_boxes.messages.join('\n')));
        removed.dismiss();
        QVERIFY(QDir(guard).removeRecursively());

        // Another program renames lesson 11 and saves the course files.
        CourseOutline theirOutline = m_outline;
        theirOutline.units[0].lessons[1].title = QStringLiteral("冬日");
        const QString tree = NavigationFiles::treeFilePath(m_currentPath);
        QVERIFY(writeFile(tree, CourseTreeFile::write(theirOutline, projectCourse.name, strBackgroundImg, g_aboutUsPicName).toUtf8()));
        m_now += 10;
        QVERIFY(m_saver->saveFunctionContent(true));
        QVERIFY2(QString::fromUtf8(readFile(tree)).contains(QStringLiteral("冬日")), qPrintable(readFile(tree)));
        QCOMPARE(m_reloads, 1);
        QCOMPARE(m_boxes.messages.filter(QStringLiteral("另一个程序也保存了它的课程文件")).size(), 1);
    }

    // A lesson another program removed with its folders gone for good (no removal of this program
    // kept them), while she renamed a page in it and added a column: she is asked, and either what
    // is still there stays (her new column) or the lesson goes with it; no entry is left without
    // its folder, nor a folder without its entry.
    // A lesson she changed was removed on the other side with its folders gone for good: she is
    // asked, and Enter (as Escape and the close mark) keeps what can be had. Where that is nothing
    // of the lesson, it is told as not kept alone and its platform row stays retired.
    void keptItemWithoutItsFoldersIsAsked_data()
    {
        QTest::addColumn<QString>("press");   // "Enter", or the text of the button clicked
        QTest::addColumn<bool>("herColumn");  // she added a column to the lesson, with its folder
        QTest::addColumn<bool>("keep");       // what is there stays
        QTest::newRow("Enter") << "Enter" << true << true;
        QTest::newRow("keep what is there") << "保留找得到的部分" << true << true;
        QTest::newRow("let it go") << "删除它" << true << false;
        QTest::newRow("Enter, nothing of it left") << "Enter" << false << true;
        QTest::newRow("keep, nothing of it left") << "保留找得到的部分" << false << true;
        QTest::newRow("let it go, nothing of it left") << "删除它" << false << false;
    }
    void keptItemWithoutItsFoldersIsAsked()
    {
        QFETCH(QString, press);
        QFETCH(bool, herColumn);
        QFETCH(bool, keep);
        QStringList rows;   // the platform's lesson rows marked: "<status>:<lesson>"
        CDataInterface::setReplySource([&rows](int code, const struSqlParam &param) {
            if (code == KEY_SQL_UPDATEPROJECTDANYUAN)
                rows << QStringLiteral("%1:%2").arg(param.iParam1).arg(param.iParam2);
            return QStringLiteral("{\"Code\":0,\"Info\":[]}");
        });
        auto platformGone = qScopeGuard([] { CDataInterface::setReplySource({}); });
        CourseOutline::Unit unit;
        unit.title = QStringLiteral("第一单元");
        unit.lessons = {{QStringLiteral("秋天"), QStringLiteral("10")}, {QStringLiteral("冬天"), QStringLiteral("11")}};
        m_outline.units = {unit};
        struKeWenNeiRong autumn;
        autumn.iKeWenId = 10;
        for (const int id : {20, 21}) {
            struKeWenLanMu column;
            column.iKeWenId = 10;
            column.iLanMuId = id;
            column.strLanMuText = QStringLiteral("栏目%1").arg(id);
            column.neiRongList << page(id * 100, "lianyilian", QStringLiteral("line%1").arg(id), "/line/");
            autumn.lanMuList << column;
            QVERIFY(QDir().mkpath(m_currentPath + QStringLiteral("/vemoyw/html/10/%1/line%1/line").arg(id)));
        }
        struKeWenNeiRong winter;
        winter.iKeWenId = 11;
        QVERIFY(QDir().mkpath(m_currentPath + "/vemoyw/html/11"));
        keWenNeiRongList = {autumn, winter};
        QVERIFY(m_saver->saveJsonFile());
        m_saver->noteCourseRead();

        // The other program: lesson 10 gone from its files and from the disk.
        CourseOutline theirs = m_outline;
        theirs.units[0].lessons.removeFirst();
        QVERIFY(writeFile(NavigationFiles::treeFilePath(m_currentPath), CourseTreeFile::write(theirs, projectCourse.name, QString(), QString()).toUtf8()));
        QVERIFY(writeFile(NavigationFiles::frameFilePath(m_currentPath), FrameFile::write(FrameFile::Pc, theirs, {winter}, QString()).toUtf8()));
        QVERIFY(writeFile(NavigationFiles::minFrameFilePath(m_currentPath), MinFrameFile::write({winter}).toUtf8()));
        QVERIFY(QDir(m_currentPath + "/vemoyw/html/10").removeRecursively());

        // Hers: a page renamed, and maybe a column added with its folder.
        keWenNeiRongList[0].lanMuList[0].neiRongList[0].strNeiRongText = QStringLiteral("读读");
        if (herColumn) {
            struKeWenLanMu added;
            added.iKeWenId = 10;
            added.iLanMuId = 22;
            added.strLanMuText = QStringLiteral("写话");
            added.neiRongList << page(2200, "lianyilian", "line22", "/line/");
            keWenNeiRongList[0].lanMuList << added;
            QVERIFY(QDir().mkpath(m_currentPath + "/vemoyw/html/10/22/line22/line"));
        }

        m_boxes.pressEnter = press == "Enter";
        m_boxes.pressButton = press == "Enter" ? QString() : press;
        auto answered = qScopeGuard([this] {
            m_boxes.pressEnter = false;
            m_boxes.pressButton.clear();
        });
        QVERIFY(m_saver->saveJsonFile());
        const QString told = m_boxes.messages.join('\n');
        QVERIFY2(m_boxes.messages.size() == 2 && m_boxes.messages.first().contains("它的文件找不到了"), qPrintable(told));
        const QString minFrame = QString::fromUtf8(readFile(NavigationFiles::minFrameFilePath(m_currentPath)));
        const QString frame = QString::fromUtf8(readFile(NavigationFiles::frameFilePath(m_currentPath)));
        const bool stays = keep && herColumn;
        QVERIFY2(!minFrame.contains("line20") && !minFrame.contains("line21"), qPrintable(minFrame));
        QCOMPARE(frame.contains("写话/22"), stays);
        QCOMPARE(minFrame.contains("line22"), stays);
        QCOMPARE(QFileInfo(m_currentPath + "/vemoyw/html/10/22/line22").isDir(), stays);
        QCOMPARE(QString::fromUtf8(readFile(NavigationFiles::treeFilePath(m_currentPath))).contains("秋天/10"), stays);
        // A row back only for a lesson that stayed.
        QCOMPARE(rows.contains("1:10"), stays);
        const QString notice = m_boxes.messages.last();
        QVERIFY2(notice.contains(keep ? "没有保留" : "另一边删除了它，这里也去掉了"), qPrintable(notice));
        QCOMPARE(notice.contains("保留了下来"), stays);
        // What was kept and what was not: the lesson stays, but not whole; its columns whose
        // folders are gone are named as not kept.
        QVERIFY2(!notice.contains("整个保留了下来"), qPrintable(notice));
        if (stays) {
            QVERIFY2(notice.contains("课文“秋天”：另一边删除了它，但你改过它或它里面的内容，所以它保留了下来；其中"), qPrintable(notice));
            QVERIFY2(notice.contains("栏目“栏目20”") && notice.contains("栏目“栏目21”"), qPrintable(notice));
            QCOMPARE(notice.count("没有保留"), 1);
        }
    }

    // Course files another program saved that do not read whole as data (cut short, or another
    // program's kind) are never merged (they would read as a course whose items were all removed):
    // the teacher is asked, as where nothing is known of what the window read.
    void filesNotReadWholeAreNotMerged()
    {
        struKeWenNeiRong lesson;
        lesson.iKeWenId = 10;
        struKeWenLanMu column;
        column.iKeWenId = 10;
        column.iLanMuId = 20;
        column.strLanMuText = QStringLiteral("课文");
        lesson.lanMuList << column;
        keWenNeiRongList = {lesson};
        QVERIFY(QDir().mkpath(m_currentPath + "/vemoyw"));
        QVERIFY(m_saver->saveJsonFile());
        m_saver->noteCourseRead();
        const QString frame = NavigationFiles::frameFilePath(m_currentPath);
        const QByteArray cut = readFile(frame).left(20);
        QVERIFY(writeFile(frame, cut));
        keWenNeiRongList[0].lanMuList[0].strLanMuText = QStringLiteral("课文朗读");
        QVERIFY(!m_saver->saveJsonFile());
        QCOMPARE(m_boxes.messages.size(), 1);
        QVERIFY2(m_boxes.messages.first().contains("另一个程序保存了它的课程文件"), qPrintable(m_boxes.messages.first()));
        QCOMPARE(readFile(frame), cut);
        QCOMPARE(m_reloads, 1);
    }

    // A course folder removed while the course is open: neither save makes it again, nor says it
    // saved; the teacher is told it is gone.
    void courseFolderGoneIsNotMadeAgain_data()
    {
        QTest::addColumn<bool>("saveAll");
        QTest::newRow("course files") << false;
        QTest::newRow("save all") << true;
    }
    void courseFolderGoneIsNotMadeAgain()
    {
        QFETCH(bool, saveAll);
        QVERIFY(QDir().mkpath(m_currentPath + "/vemoyw"));
        QVERIFY(m_saver->saveJsonFile());
        QVERIFY(QDir(m_currentPath).removeRecursively());
        QVERIFY(!(saveAll ? m_saver->saveFunctionContent(true) : m_saver->saveJsonFile()));
        QVERIFY(!QFileInfo::exists(m_currentPath));
        QCOMPARE(m_boxes.messages.size(), 1);
        QVERIFY2(m_boxes.messages.first().contains(QStringLiteral("课程文件夹已经不在了")), qPrintable(m_boxes.messages.first()));
    }

    // What a save cut off left at the new file's name of the one course file a save replaces
    // stops no save: a file or a link there goes (what the link leads to is not written), a folder
    // is set aside with what it holds.
    void leftoverAtTheNewFilesNameStopsNoSave_data()
    {
        QTest::addColumn<QString>("left");
        QTest::newRow("file") << "file";
        QTest::newRow("link") << "link";
        QTest::newRow("folder") << "folder";
    }
    void leftoverAtTheNewFilesNameStopsNoSave()
    {
        QFETCH(QString, left);
        QVERIFY(QDir().mkpath(m_currentPath + "/vemoyw"));
        QVERIFY(m_saver->saveJsonFile());
        const QString tree = NavigationFiles::treeFilePath(m_currentPath);
        const QString frame = NavigationFiles::frameFilePath(m_currentPath);
        const QByteArray frameBefore = readFile(frame);
        const QString staged = CourseFileSet::newFilePath(tree);
        const QString outside = m_currentPath + "/outside.txt";
        QVERIFY(writeFile(outside, "outside"));
        if (left == "file")
            QVERIFY(writeFile(staged, "mlData = {option:\"half"));
        else if (left == "link")
            QVERIFY(QFile::link(outside, staged));
        else
            QVERIFY(writeFile(staged + "/kept.txt", "kept"));
        // Only the tree file names the about-us picture.
        const QString aboutUs = g_aboutUsPicName;
        g_aboutUsPicName = QStringLiteral("about.png");
        const bool saved = m_saver->saveJsonFile();
        g_aboutUsPicName = aboutUs;
        QVERIFY(saved);
        QVERIFY(readFile(tree).contains("about.png"));
        QCOMPARE(readFile(frame), frameBefore);
        QVERIFY(!QFileInfo(staged).exists() && !QFileInfo(staged).isSymLink());
        QCOMPARE(readFile(outside), QByteArray("outside"));
        if (left == "folder") {
            const QStringList aside = QDir(QFileInfo(tree).path()).entryList({"json.js.new*"}, QDir::Dirs | QDir::NoDotAndDotDot);
            QCOMPARE(aside.size(), 1);
            QCOMPARE(readFile(QFileInfo(tree).path() + "/" + aside.first() + "/kept.txt"), QByteArray("kept"));
        }
        QCOMPARE(m_boxes.messages, QStringList());
    }

    void navigationFileThatCannotBeWrittenIsTold()
    {
        QVERIFY(QDir().mkpath(NavigationFiles::treeFilePath(m_currentPath)));   // a folder in its place
        QVERIFY(!m_saver->saveJsonFile());
        QCOMPARE(m_boxes.messages.size(), 1);
    }
};

QTEST_MAIN(TstCourseSaver)
#include "tst_coursesaver.moc"
