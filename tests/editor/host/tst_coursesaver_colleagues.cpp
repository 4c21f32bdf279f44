// Two teachers' editors on one course folder (a shared folder), each changing the course as the
// window does (its removals keep the folders where a merge can bring them back, its new items take
// ids whose folders it made first) and saving: A's save first, B's first, and both at once from
// two processes. Nothing of either teacher is lost, no entry is left without its folder nor a
// folder without its entry, no lesson is emptied, no unit split or its rename undone, a lesson
// kept over a removal has its platform row back, and the notice is true. Two programs saving one
// course back to back, 60 saves each, fail no save.

#include <QtTest>

#include "cdatainterface.h"
#include "coursefileset.h"
#include "coursemerge.h"
#include "coursenotation.h"
#include "courserowrequests.h"
#include "coursesaver.h"
#include "coursetreefile.h"
#include "coursetreefolders.h"
#include "editorglobals.h"
#include "framefile.h"
#include "hostfixture.h"
#include "minframefile.h"
#include "navigationfiles.h"
#include "removedfolders.h"

#include <QApplication>
#include <QRegularExpression>

#include <iostream>
#include <memory>
#include <string>

namespace {

const char kBase[] = "第一单元[秋天#10{课文#20(连一连@line1,读一读@line2),练习#21(做一做@line3)},冬天#11];第二单元[春雨#13]";

// The platform's lesson rows as this process marked them (request 6036): "<status>:<lesson>".
QStringList &rows()
{
    static QStringList marked;
    return marked;
}

void listenToPlatform()
{
    CDataInterface::setReplySource([](int code, const struSqlParam &param) {
        if (code == KEY_SQL_UPDATEPROJECTDANYUAN)
            rows() << QStringLiteral("%1:%2").arg(param.iParam1).arg(param.iParam2);
        return QStringLiteral("{\"Code\":0,\"Info\":[]}");
    });
}

HostFixture::BoxAnswers &boxes()
{
    static HostFixture::BoxAnswers answers;
    return answers;
}

QString folderOfPage(int lesson, int column, const QString &dir)
{
    return QStringLiteral("vemoyw/html/%1/%2/%3").arg(lesson).arg(column).arg(dir);
}

// The course the files on disk hold.
CourseMerge::Course onDisk(const QString &project)
{
    return CourseMerge::read(QString::fromUtf8(HostFixture::readFile(NavigationFiles::treeFilePath(project))),
                             QString::fromUtf8(HostFixture::readFile(NavigationFiles::frameFilePath(project))),
                             QString::fromUtf8(HostFixture::readFile(NavigationFiles::minFrameFilePath(project))), 1);
}

QStringList subfolders(const QString &path)
{
    return QDir(path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// Each lesson, column and page of the files has its folder, and each folder beneath the lessons'
// folder is one of them: what is wrong, "" where nothing is.
QString entriesAndFolders(const QString &project)
{
    const CourseMerge::Course course = onDisk(project);
    const QString html = project + QStringLiteral("/vemoyw/html/");
    QStringList wrong;
    QStringList lessons;
    for (const CourseOutline::Unit &unit : course.outline.units) {
        for (const CourseOutline::Lesson &lesson : unit.lessons)
            lessons << lesson.idText;
    }
    for (const QString &folder : subfolders(html)) {
        if (!lessons.contains(folder))
            wrong << "folder without entry: html/" + folder;
    }
    for (const struKeWenNeiRong &lesson : course.lessons) {
        const QString lessonFolder = html + QString::number(lesson.iKeWenId);
        if (!QFileInfo(lessonFolder).isDir())
            wrong << "lesson without folder: " + QString::number(lesson.iKeWenId);
        QStringList columns;
        for (const struKeWenLanMu &column : lesson.lanMuList) {
            columns << QString::number(column.iLanMuId);
            QStringList pages;
            for (const struKeWenNeiRongInfo &page : column.neiRongList) {
                pages << page.strHtmlDir;
                if (!QFileInfo(project + '/' + folderOfPage(lesson.iKeWenId, column.iLanMuId, page.strHtmlDir)).isDir())
                    wrong << "page without folder: " + folderOfPage(lesson.iKeWenId, column.iLanMuId, page.strHtmlDir);
            }
            for (const QString &folder : subfolders(lessonFolder + '/' + columns.last())) {
                if (!pages.contains(folder))
                    wrong << QStringLiteral("folder without entry: html/%1/%2/%3").arg(lesson.iKeWenId).arg(column.iLanMuId).arg(folder);
            }
        }
        for (const QString &folder : subfolders(lessonFolder)) {
            if (!columns.contains(folder))
                wrong << QStringLiteral("folder without entry: html/%1/%2").arg(lesson.iKeWenId).arg(folder);
        }
    }
    return wrong.join(QStringLiteral("; "));
}

// A teacher's editor window on the course: what it shows, its saver, and the editor's own
// globals while it acts (two in one process take turns).
class Teacher
{
public:
    explicit Teacher(const QString &project)
        : m_project(project)
        , m_path(project)
    {
        CourseSaver::Hooks hooks;
        hooks.outline = [this] { return m_outline; };
        hooks.reloadCourse = [this] { m_reloadAsked = true; };
        m_saver = std::make_unique<CourseSaver>(hooks, &m_path, &m_lastSave);
    }

    // As the window reads the course: the files noted, what they hold shown.
    void read()
    {
        CourseFileSet::noteRead(NavigationFiles::treeFilePath(m_project));
        const CourseMerge::Course course = onDisk(m_project);
        m_outline = course.outline;
        m_lessons = course.lessons;
        enter();
        m_saver->noteCourseRead();
        m_reloadAsked = false;
    }

    // A save of the course files; the course read again where the save asked (readAfter), as the
    // window does. The notices it gave are kept.
    bool save(bool readAfter)
    {
        enter();
        boxes().messages.clear();
        const bool saved = m_saver->saveJsonFile();
        m_told << boxes().messages;
        m_lessons = keWenNeiRongList;
        if (readAfter && m_reloadAsked)
            read();
        return saved;
    }

    // What the window does, as the window does it on disk ("<verb> <what> <ids...> [name]").
    void act(const QString &step)
    {
        enter();
        const QStringList w = step.split(' ');
        const QString verb = w.value(0) + ' ' + w.value(1);
        if (verb == "add lesson") {
            // "add lesson <title> [at <id>]": at an id: as a program that takes ids without folders.
            const int id = w.value(3) == "at" ? w.value(4).toInt() : CourseTreeFolders::newLessonId(m_project);
            const int column = w.value(3) == "at" ? id + 100 + w.value(2).size() : CourseTreeFolders::newColumnId(m_project, id);
            QDir().mkpath(m_project + QStringLiteral("/vemoyw/html/%1/%2").arg(id).arg(column));
            m_outline.units[0].lessons << CourseOutline::Lesson{w.value(2), QString::number(id)};
            struKeWenNeiRong lesson;
            lesson.iKeWenId = id;
            lesson.lanMuList << newColumn(id, column, w.value(2) + "栏", w.value(3) == "at" ? column + 100 : 0);
            m_lessons << lesson;
        } else if (verb == "remove lesson") {
            QVERIFY(CourseTreeFolders::removeItemFolder(m_project, w.value(2)).done);
            CourseRowRequests::retireLesson(w.value(2).toInt(), titleOf(w.value(2).toInt()));
            for (CourseOutline::Unit &unit : m_outline.units)
                unit.lessons.erase(std::remove_if(unit.lessons.begin(), unit.lessons.end(),
                                                  [&](const CourseOutline::Lesson &l) { return l.idText == w.value(2); }),
                                   unit.lessons.end());
            m_lessons.erase(std::remove_if(m_lessons.begin(), m_lessons.end(),
                                           [&](const struKeWenNeiRong &l) { return l.iKeWenId == w.value(2).toInt(); }),
                            m_lessons.end());
        } else if (verb == "rename lesson") {
            for (CourseOutline::Unit &unit : m_outline.units) {
                for (CourseOutline::Lesson &lesson : unit.lessons) {
                    if (lesson.idText == w.value(2))
                        lesson.title = w.value(3);
                }
            }
        } else if (verb == "add column") {
            const int lesson = w.value(2).toInt();
            const int id = CourseTreeFolders::newColumnId(m_project, lesson);
            lessonNamed(lesson).lanMuList << newColumn(lesson, id, w.value(3), 0);
        } else if (verb == "remove column") {
            QVERIFY(CourseTreeFolders::removeColumnFolder(m_project, w.value(2).toInt(), w.value(3).toInt()).done);
            QList<struKeWenLanMu> &columns = lessonNamed(w.value(2).toInt()).lanMuList;
            columns.removeAt(columnAt(columns, w.value(3).toInt()));
        } else if (verb == "rename column") {
            QList<struKeWenLanMu> &columns = lessonNamed(w.value(2).toInt()).lanMuList;
            columns[columnAt(columns, w.value(3).toInt())].strLanMuText = w.value(4);
        } else if (verb == "remove page" || verb == "rename page") {
            QList<struKeWenLanMu> &columns = lessonNamed(w.value(2).toInt()).lanMuList;
            QList<struKeWenNeiRongInfo> &pages = columns[columnAt(columns, w.value(3).toInt())].neiRongList;
            for (int i = 0; i < pages.size(); ++i) {
                if (pages.at(i).strHtmlDir != w.value(4))
                    continue;
                if (verb == "rename page") {
                    pages[i].strNeiRongText = w.value(5);
                    continue;
                }
                QVERIFY(CourseTreeFolders::removePageFolder(m_project, w.value(2).toInt(), w.value(3).toInt(), w.value(4)).done);
                pages.removeAt(i);
                break;
            }
        } else if (verb == "rename unit") {
            m_outline.units[w.value(2).toInt()].title = w.value(3);
        } else if (verb == "add unit") {
            // "add unit <after> <title>"
            m_outline.units.insert(w.value(2).toInt() + 1, CourseOutline::Unit{w.value(3), {}, {}});
        } else {
            QFAIL(qPrintable("no such step: " + step));
        }
        keWenNeiRongList = m_lessons;
    }

    QStringList told() const { return m_told; }

private:
    void enter()
    {
        strCurProjectPath = m_project;
        iMuBanType = 1;
        strBackgroundImg.clear();
        g_aboutUsPicName.clear();
        keWenNeiRongList = m_lessons;
    }
    struKeWenLanMu newColumn(int lesson, int id, const QString &name, int pageId)
    {
        struKeWenLanMu column;
        column.iKeWenId = lesson;
        column.iLanMuId = id;
        column.strLanMuText = name;
        const int page = pageId > 0 ? pageId : CourseTreeFolders::newPageId(m_project, lesson, id, QStringLiteral("line"));
        QDir().mkpath(m_project + '/' + folderOfPage(lesson, id, QStringLiteral("line%1/line").arg(page)));
        struKeWenNeiRongInfo p;
        p.iNeiRongId = page;
        p.strNeiRongText = name + "页";
        p.strObjName = QStringLiteral("label_tupian_lianyilian_%1").arg(page);
        p.strHtmlDir = QStringLiteral("line%1").arg(page);
        p.strHtmlSubDir = QStringLiteral("/line/");
        p.iVariant = 1;
        column.neiRongList << p;
        return column;
    }
    struKeWenNeiRong &lessonNamed(int id)
    {
        for (struKeWenNeiRong &lesson : m_lessons) {
            if (lesson.iKeWenId == id)
                return lesson;
        }
        qFatal("no lesson %d", id);
        return m_lessons.first();
    }
    static int columnAt(const QList<struKeWenLanMu> &columns, int id)
    {
        for (int i = 0; i < columns.size(); ++i) {
            if (columns.at(i).iLanMuId == id)
                return i;
        }
        qFatal("no column %d", id);
        return -1;
    }
    QString titleOf(int id) const
    {
        for (const CourseOutline::Unit &unit : m_outline.units) {
            for (const CourseOutline::Lesson &lesson : unit.lessons) {
                if (lesson.id() == id)
                    return lesson.title;
            }
        }
        return QString();
    }

    QString m_project;
    QString m_path;
    int m_lastSave = 0;
    bool m_reloadAsked = false;
    CourseOutline m_outline;
    QList<struKeWenNeiRong> m_lessons;
    QStringList m_told;
    std::unique_ptr<CourseSaver> m_saver;
};

// The base course with a folder for each item, as the window leaves it.
bool makeBase(const QString &project)
{
    const CourseMerge::Course course = Notation::parse(QString::fromUtf8(kBase));
    for (const struKeWenNeiRong &lesson : course.lessons) {
        QDir().mkpath(project + QStringLiteral("/vemoyw/html/%1").arg(lesson.iKeWenId));
        for (const struKeWenLanMu &column : lesson.lanMuList) {
            for (const struKeWenNeiRongInfo &page : column.neiRongList) {
                if (!HostFixture::writeFile(project + '/' + folderOfPage(lesson.iKeWenId, column.iLanMuId, page.strHtmlDir)
                                                + "/line/js/json.js",
                                            "lineData = {title:\"" + page.strNeiRongText.toUtf8() + "\"}"))
                    return false;
            }
        }
    }
    QDir().mkpath(project + "/vemoyw/html/13");
    return HostFixture::writeFile(NavigationFiles::treeFilePath(project),
                                  CourseTreeFile::write(course.outline, QString(), QString(), QString()).toUtf8())
           && HostFixture::writeFile(NavigationFiles::frameFilePath(project),
                                     FrameFile::write(FrameFile::Pc, course.outline, course.lessons, QString()).toUtf8())
           && HostFixture::writeFile(NavigationFiles::minFrameFilePath(project), MinFrameFile::write(course.lessons).toUtf8());
}

// A teacher in a child process: answers each line ("read", "act <step>", "save", "told", "rows",
// "saves <n> <title>": n lessons added and saved one by one, "quit").
int teacherInChild(const QString &project)
{
    listenToPlatform();
    boxes().install();
    Teacher teacher(project);
    std::cout << "ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QString command = QString::fromStdString(line);
        if (command == "read") {
            teacher.read();
            std::cout << "read" << std::endl;
        } else if (command.startsWith("act ")) {
            teacher.act(command.mid(4));
            std::cout << "done" << std::endl;
        } else if (command == "save") {
            std::cout << "saved " << teacher.save(false) << std::endl;
        } else if (command == "told") {
            std::cout << teacher.told().join(QChar(0x1f)).replace('\n', ' ').toStdString() << std::endl;
        } else if (command == "rows") {
            std::cout << rows().join(',').toStdString() << std::endl;
        } else if (command.startsWith("saves ")) {
            int failed = 0;
            const QStringList w = command.split(' ');
            for (int i = 0; i < w.value(1).toInt(); ++i) {
                teacher.act(QStringLiteral("add lesson %1%2").arg(w.value(2)).arg(i));
                failed += teacher.save(true) ? 0 : 1;
            }
            std::cout << "failed " << failed << ' ' << teacher.told().join(QChar(0x1f)).replace('\n', ' ').toStdString() << std::endl;
        } else {
            break;
        }
    }
    return 0;
}

using CommonFixture::lineOf;

// A teacher in another process, on the course as it reads it now.
bool startTeacher(QProcess &child, const QString &project)
{
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--teacher"), project});
    if (!child.waitForStarted() || lineOf(child) != "ready")
        return false;
    child.write("read\n");
    return lineOf(child) == "read";
}

} // namespace

class TstCourseSaverColleagues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        listenToPlatform();
        boxes().install();
    }
    void cleanupTestCase()
    {
        DialogRunner::setRunner({});
        CDataInterface::setReplySource({});
    }

    // A's step and B's, each saved once, in the orders: A's save first, B's first, both at once
    // (B in another process).
    void bothKeepTheirWork_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("expected");   // the course on disk, a pattern of the small notation
        QTest::addColumn<QString>("told");       // what the merging teacher is told
        QTest::addColumn<int>("order");          // 0: A first, 1: B first, 2: at once

        const QString kept = QStringLiteral("所以它整个保留了下来");
        const QString both = QStringLiteral("两边对课文、栏目和页面的修改都保留下来了");
        const QString lessonWhole = QStringLiteral("秋天#10\\{课文#20\\(连一连@line1,读一读@line2\\),练习#21\\(做一做@line3\\)");
        const struct
        {
            const char *name;
            QString a;
            QString b;
            QString expected;
            QString told;
        } cases[] = {
            {"lessons added under one id", "add lesson 春天 at 500", "add lesson 夏天 at 500",
             "^第一单元\\[" + lessonWhole + "\\},冬天#11,(春天#\\d+\\{春天栏#\\d+\\(春天栏页@line702\\)\\},夏天#\\d+\\{夏天栏#\\d+\\(夏天栏页@line702\\)\\}|"
             "夏天#\\d+\\{夏天栏#\\d+\\(夏天栏页@line702\\)\\},春天#\\d+\\{春天栏#\\d+\\(春天栏页@line702\\)\\})\\];第二单元\\[春雨#13\\]$",
             QStringLiteral("换了新的编号")},
            {"a column removed that the other renamed", "remove column 10 21", "rename column 10 21 练一练",
             "练一练#21\\(做一做@line3\\)", kept},
            {"a page removed that the other renamed", "remove page 10 20 line2", "rename page 10 20 line2 读读",
             "课文#20\\(连一连@line1,读读@line2\\)", kept},
            {"a lesson removed whose page the other renamed", "remove lesson 10", "rename page 10 20 line1 连连看",
             "秋天#10\\{课文#20\\(连连看@line1,读一读@line2\\),练习#21\\(做一做@line3\\)\\},冬天#11", kept},
            {"a lesson removed that the other renamed", "remove lesson 10", "rename lesson 10 秋色",
             "秋色#10\\{课文#20\\(连一连@line1,读一读@line2\\),练习#21\\(做一做@line3\\)\\},冬天#11", kept},
            {"a column added to a lesson the other removed", "add column 10 写话", "remove lesson 10",
             lessonWhole + ",写话#\\d+\\(写话页@line\\d+\\)\\},冬天#11", kept},
            {"a unit renamed that the other added a lesson to", "rename unit 0 第一组", "add lesson 春天",
             "^第一组\\[" + lessonWhole + "\\},冬天#11,春天#\\d+\\{春天栏#\\d+\\(春天栏页@line\\d+\\)\\}\\];第二单元\\[春雨#13\\]$", both},
            {"a unit renamed, a unit added after it", "rename unit 0 第一组", "add unit 0 新单元",
             "^第一组\\[" + lessonWhole + "\\},冬天#11\\];新单元\\[\\];第二单元\\[春雨#13\\]$", both},
        };
        const char *orders[] = {"A first", "B first", "at once"};
        for (const auto &c : cases) {
            for (int order = 0; order < 3; ++order)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(c.name), QLatin1String(orders[order]))))
                    << c.a << c.b << c.expected << c.told << order;
        }
    }
    void bothKeepTheirWork()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, expected);
        QFETCH(QString, told);
        QFETCH(int, order);
        QTemporaryDir dir;
        const QString project = dir.filePath("course");
        QVERIFY(makeBase(project));
        rows().clear();
        Teacher teacherA(project);
        teacherA.read();
        std::unique_ptr<Teacher> teacherB;
        QProcess child;
        QStringList childTold;
        QStringList childRows;
        if (order == 2) {
            QVERIFY(startTeacher(child, project));
            child.write(("act " + b + "\n").toUtf8());
            QCOMPARE(lineOf(child), QByteArray("done"));
            teacherA.act(a);
            // Both save at once: the child's save is under way while this one saves.
            child.write("save\n");
            QVERIFY(child.waitForBytesWritten());
            QVERIFY(teacherA.save(false));
            QCOMPARE(lineOf(child), QByteArray("saved 1"));
            child.write("told\nrows\nquit\n");
            childTold = QString::fromUtf8(lineOf(child)).split(QChar(0x1f), Qt::SkipEmptyParts);
            childRows = QString::fromUtf8(lineOf(child)).split(',', Qt::SkipEmptyParts);
            QVERIFY(child.waitForFinished(60000));
        } else {
            teacherB = std::make_unique<Teacher>(project);
            teacherB->read();
            teacherA.act(a);
            teacherB->act(b);
            Teacher &first = order == 0 ? teacherA : *teacherB;
            Teacher &second = order == 0 ? *teacherB : teacherA;
            QVERIFY(first.save(false));
            QVERIFY(second.save(false));
            // Saved again before the course is read again: nothing changes, nothing is doubled.
            const QString once = Notation::print(onDisk(project));
            QVERIFY(second.save(false));
            QCOMPARE(Notation::print(onDisk(project)), once);
        }
        const QString course = Notation::print(onDisk(project));
        QVERIFY2(QRegularExpression(expected).match(course).hasMatch(), qPrintable(course));
        QCOMPARE(entriesAndFolders(project), QString());

        // The teacher whose save merged is told truly.
        QStringList notices = teacherA.told() + childTold + (teacherB ? teacherB->told() : QStringList());
        const QString all = notices.join('\n');
        QVERIFY2(all.contains(told), qPrintable(all));
        if (told != QStringLiteral("两边对课文、栏目和页面的修改都保留下来了"))
            QVERIFY2(!all.contains("两边对课文、栏目和页面的修改都保留下来了"), qPrintable(all));
        // A lesson kept over its removal has its row back after it was retired.
        const QStringList marked = rows() + childRows;
        if (a.startsWith("remove lesson") || b.startsWith("remove lesson"))
            QVERIFY2(marked.contains("0:10") && marked.contains("1:10"), qPrintable(marked.join(',')));

        // Read again, both see the same course, and saving it changes nothing.
        teacherA.read();
        QVERIFY(teacherA.save(false));
        QCOMPARE(Notation::print(onDisk(project)), course);
    }

    // Two programs saving one course back to back, each adding a lesson before each save and
    // reading the course again where a merge asks: no save fails, every lesson is there once.
    void backToBackSavesAllGoThrough()
    {
        QTemporaryDir dir;
        const QString project = dir.filePath("course");
        QVERIFY(makeBase(project));
        QProcess child;
        QVERIFY(startTeacher(child, project));
        Teacher teacher(project);
        teacher.read();
        const int saves = 60;
        child.write(QStringLiteral("saves %1 乙\n").arg(saves).toUtf8());
        QVERIFY(child.waitForBytesWritten());
        int failed = 0;
        for (int i = 0; i < saves; ++i) {
            teacher.act(QStringLiteral("add lesson 甲%1").arg(i));
            failed += teacher.save(true) ? 0 : 1;
        }
        const QByteArray theirs = lineOf(child);
        child.write("quit\n");
        QVERIFY(child.waitForFinished(60000));
        const QString told = teacher.told().join(' ');
        QVERIFY2(failed == 0 && theirs.startsWith("failed 0"), qPrintable(QString::number(failed) + " / " + QString::fromUtf8(theirs) + " / " + told));
        const QString course = Notation::print(onDisk(project));
        for (int i = 0; i < saves; ++i) {
            for (const QString &who : {QStringLiteral("甲"), QStringLiteral("乙")})
                QCOMPARE(course.count(QRegularExpression(QStringLiteral("[,\\[]%1%2#").arg(who).arg(i))), 1);
        }
        QCOMPARE(entriesAndFolders(project), QString());
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc == 3 && std::string(argv[1]) == "--teacher")
        return teacherInChild(QString::fromLocal8Bit(argv[2]));
    TstCourseSaverColleagues test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_coursesaver_colleagues.moc"
