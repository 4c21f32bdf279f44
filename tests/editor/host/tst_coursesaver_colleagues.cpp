// Two teachers' editors on one course folder (a shared folder), each changing the course as the
// window does (its removals keep the folders where a merge can bring them back, its new items take
// ids whose folders it made first, a copy is whole or not made) and saving: A's save first, B's
// first, and both at once from two processes. Nothing of either teacher is lost, no entry is left
// without its folder and files nor a folder without its entry, no lesson is emptied, no unit split
// or its rename undone, a unit added is never taken for one removed, a lesson kept over a removal
// has its platform row back, a list both reordered takes the later save's order, and the notice is
// true. Two programs saving one course back to back, 60 saves each (in one folder, through FUSE
// views of it, or as two computers through a school's file share), fail no save, ask nothing and
// keep both teachers' work; two saves at the same moment through a share both land, merged.

#include <QtTest>

#include "cdatainterface.h"
#include "coursefileset.h"
#include "coursemerge.h"
#include "coursenotation.h"
#include "courserowrequests.h"
#include "coursefolderacts.h"
#include "coursesaver.h"
#include "coursetreefile.h"
#include "coursetreefolders.h"
#include "filework.h"
#include "editorglobals.h"
#include "framefile.h"
#include "hostfixture.h"
#include "lessoncopy.h"
#include "minframefile.h"
#include "navigationfiles.h"
#include "othercomputer.h"
#include "removedfolders.h"
#include "testmount.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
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
                const QString pageFolder = folderOfPage(lesson.iKeWenId, column.iLanMuId, page.strHtmlDir);
                if (!QFileInfo(project + '/' + pageFolder).isDir())
                    wrong << "page without folder: " + pageFolder;
                else if (subfolders(project + '/' + pageFolder).isEmpty())
                    wrong << "page without files: " + pageFolder;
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
    ~Teacher() { CourseFolderActs::setActorForTests(QString()); }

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
        if (readAfter && m_reloadAsked) {
            ++m_readAgain;
            read();
        }
        return saved;
    }

    // How often a save had the course read again (it met another's save).
    int readAgain() const { return m_readAgain; }
    // A save since the last read asked to read the course again.
    bool readAgainAsked() const { return m_reloadAsked; }

    // What the window does, as the window does it on disk ("<verb> <what> <ids...> [name]"; steps
    // apart by "; ").
    void act(const QString &steps)
    {
        for (const QString &step : steps.split(QStringLiteral("; ")))
            actOnce(step);
    }

    // The course as the window shows it.
    QString shown() const
    {
        CourseMerge::Course course;
        course.outline = m_outline;
        course.lessons = m_lessons;
        return Notation::print(course);
    }

    QStringList told() const { return m_told; }

    // The id of the lesson of that title the window shows, "" where none is.
    QString idOf(const QString &title) const
    {
        for (const CourseOutline::Unit &unit : m_outline.units) {
            for (const CourseOutline::Lesson &lesson : unit.lessons) {
                if (lesson.title == title)
                    return lesson.idText;
            }
        }
        return QString();
    }

private:
    void actOnce(const QString &step)
    {
        enter();
        const QStringList w = step.split(' ');
        const QString verb = w.value(0) + ' ' + w.value(1);
        if (verb == "add lesson") {
            // "add lesson <title> [at <id> | in <unit>]": at an id: as a program that takes ids
            // without folders.
            const int id = w.value(3) == "at" ? w.value(4).toInt() : CourseTreeFolders::newLessonId(m_project);
            const int column = w.value(3) == "at" ? id + 100 + w.value(2).size() : CourseTreeFolders::newColumnId(m_project, id);
            QDir().mkpath(m_project + QStringLiteral("/vemoyw/html/%1/%2").arg(id).arg(column));
            m_outline.units[w.value(3) == "in" ? w.value(4).toInt() : 0].lessons << CourseOutline::Lesson{w.value(2), QString::number(id)};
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
        } else if (verb == "remove unit") {
            // With its lessons, as one removal; their rows retired.
            const CourseOutline::Unit unit = m_outline.units.takeAt(w.value(2).toInt());
            QStringList ids;
            for (const CourseOutline::Lesson &lesson : unit.lessons)
                ids << lesson.idText;
            QVERIFY(CourseTreeFolders::removeItemFolders(m_project, ids).done);
            for (const CourseOutline::Lesson &lesson : unit.lessons)
                CourseRowRequests::retireLesson(lesson.id(), lesson.title);
            m_lessons.erase(std::remove_if(m_lessons.begin(), m_lessons.end(),
                                           [&](const struKeWenNeiRong &l) { return ids.contains(QString::number(l.iKeWenId)); }),
                            m_lessons.end());
        } else if (verb == "move lesson") {
            // "move lesson <id> <unit>": to the end of the unit.
            for (CourseOutline::Unit &unit : m_outline.units) {
                for (int i = 0; i < unit.lessons.size(); ++i) {
                    if (unit.lessons.at(i).idText == w.value(2)) {
                        m_outline.units[w.value(3).toInt()].lessons << unit.lessons.takeAt(i);
                        keWenNeiRongList = m_lessons;
                        return;
                    }
                }
            }
            QFAIL(qPrintable("no lesson to move: " + step));
        } else if (verb == "copy lesson") {
            // As the tree's copy: after the lesson in its unit, whole or not made (she is told).
            for (CourseOutline::Unit &unit : m_outline.units) {
                for (const CourseOutline::Lesson &lesson : unit.lessons) {
                    if (lesson.idText != w.value(2))
                        continue;
                    const std::optional<CourseOutline::Lesson> copy = copied(lesson);
                    if (copy)
                        unit.lessons << *copy;
                    keWenNeiRongList = m_lessons;
                    return;
                }
            }
            QFAIL(qPrintable("no lesson to copy: " + step));
        } else if (verb == "copy unit") {
            const CourseOutline::Unit &unit = m_outline.units.at(w.value(2).toInt());
            QList<int> ids;
            for (const CourseOutline::Lesson &lesson : unit.lessons)
                ids << lesson.id();
            const QList<int> notWhole = LessonCopy::notWhole(ids, m_lessons, m_project);
            if (!notWhole.isEmpty()) {
                QStringList titles;
                for (const int id : notWhole)
                    titles << titleOf(id);
                m_told << LessonCopy::unitNotMadeText(unit.title, titles);
            } else {
                CourseOutline::Unit copy{unit.title + "-复制", {}, {}};
                for (const CourseOutline::Lesson &lesson : unit.lessons) {
                    const std::optional<CourseOutline::Lesson> made = copied(lesson);
                    QVERIFY(made);
                    copy.lessons << *made;
                }
                m_outline.units.insert(w.value(2).toInt() + 1, copy);
            }
        } else if (verb == "order units") {
            QList<CourseOutline::Unit> units;
            for (const QString &at : w.value(2).split(','))
                units << m_outline.units.at(at.toInt());
            m_outline.units = units;
        } else if (verb == "order lessons") {
            // "order lessons <unit> <ids>"
            QList<CourseOutline::Lesson> &lessons = m_outline.units[w.value(2).toInt()].lessons;
            QList<CourseOutline::Lesson> ordered;
            for (const QString &id : w.value(3).split(',')) {
                for (const CourseOutline::Lesson &lesson : qAsConst(lessons)) {
                    if (lesson.idText == id)
                        ordered << lesson;
                }
            }
            QCOMPARE(ordered.size(), lessons.size());
            lessons = ordered;
        } else if (verb == "order columns") {
            // "order columns <lesson> <ids>"
            QList<struKeWenLanMu> &columns = lessonNamed(w.value(2).toInt()).lanMuList;
            QList<struKeWenLanMu> ordered;
            for (const QString &id : w.value(3).split(','))
                ordered << columns.at(columnAt(columns, id.toInt()));
            QCOMPARE(ordered.size(), columns.size());
            columns = ordered;
        } else if (verb == "order pages") {
            // "order pages <lesson> <column> <folders>"
            QList<struKeWenLanMu> &columns = lessonNamed(w.value(2).toInt()).lanMuList;
            QList<struKeWenNeiRongInfo> &pages = columns[columnAt(columns, w.value(3).toInt())].neiRongList;
            QList<struKeWenNeiRongInfo> ordered;
            for (const QString &dir : w.value(4).split(',')) {
                for (const struKeWenNeiRongInfo &page : qAsConst(pages)) {
                    if (page.strHtmlDir == dir)
                        ordered << page;
                }
            }
            QCOMPARE(ordered.size(), pages.size());
            pages = ordered;
        } else {
            QFAIL(qPrintable("no such step: " + step));
        }
        keWenNeiRongList = m_lessons;
    }

    // A copy of a lesson under a new id whose folder it made first; none where the copy was not
    // made (she is told, as the tree tells her).
    std::optional<CourseOutline::Lesson> copied(const CourseOutline::Lesson &lesson)
    {
        struKeWenNeiRong record;
        record.iKeWenId = CourseTreeFolders::newLessonId(m_project);
        record.strKeWenName = lesson.title + "-复制";
        QStringList problems;
        bool made = false;
        const struKeWenNeiRong copy = LessonCopy::copy(lesson.id(), record, m_lessons, m_project, &problems, &made);
        if (!made) {
            m_told << LessonCopy::lessonNotMadeText(lesson.title);
            return std::nullopt;
        }
        m_told << problems;
        m_lessons << copy;
        return CourseOutline::Lesson{record.strKeWenName, QString::number(record.iKeWenId)};
    }

    void enter()
    {
        // Its acts on the course's folders are its own, as another program's are.
        CourseFolderActs::setActorForTests(QStringLiteral("teacher-%1").arg(quintptr(this)));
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
    int m_readAgain = 0;
    CourseOutline m_outline;
    QList<struKeWenNeiRong> m_lessons;
    QStringList m_told;
    std::unique_ptr<CourseSaver> m_saver;
};

// The base course with a folder for each item, as the window leaves it.
bool makeBase(const QString &project, const QString &base = QString::fromUtf8(kBase))
{
    const CourseMerge::Course course = Notation::parse(base);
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
    return HostFixture::writeFile(NavigationFiles::treeFilePath(project),
                                  CourseTreeFile::write(course.outline, QString(), QString(), QString()).toUtf8())
           && HostFixture::writeFile(NavigationFiles::frameFilePath(project),
                                     FrameFile::write(FrameFile::Pc, course.outline, course.lessons, QString()).toUtf8())
           && HostFixture::writeFile(NavigationFiles::minFrameFilePath(project), MinFrameFile::write(course.lessons).toUtf8());
}

// The i-th step of one teacher's own work: a lesson "<who><i>" added, the one added before
// renamed ("<who><i-1>改") at every second step and given a column ("写话") at every third.
QString ownWorkStep(const Teacher &teacher, const QString &who, int i)
{
    const QString before = who + QString::number(i - 1);
    const QString id = teacher.idOf(before);
    QStringList steps{QStringLiteral("add lesson %1%2").arg(who).arg(i)};
    if (i % 2 == 1 && !id.isEmpty())
        steps << QStringLiteral("rename lesson %1 %2改").arg(id, before);
    if (i % 3 == 2 && !id.isEmpty())
        steps << QStringLiteral("add column %1 写话").arg(id);
    return steps.join(QStringLiteral("; "));
}

// One teacher's own work, saved step by step as the window saves (ownWorkStep before each save);
// the course read again where a save asks. The saves that failed.
int saveOwnWork(Teacher &teacher, const QString &who, int saves)
{
    int failed = 0;
    for (int i = 0; i < saves; ++i) {
        teacher.act(ownWorkStep(teacher, who, i));
        failed += teacher.save(true) ? 0 : 1;
    }
    return failed;
}

// What of a teacher's own work (saveOwnWork) each of the three course files lacks: each lesson
// once in the tree file by its last title, in the frame file with its columns, in the minFrame
// file with a page in each of them; "" where nothing is missing.
QString ownWorkMissing(const QString &project, const QString &who, int saves)
{
    const CourseTreeFile::Content tree =
        CourseTreeFile::readText(QString::fromUtf8(HostFixture::readFile(NavigationFiles::treeFilePath(project))));
    const QList<struKeWenNeiRong> frame = FrameFile::readText(
        FrameFile::Pc, QString::fromUtf8(HostFixture::readFile(NavigationFiles::frameFilePath(project))), [](int) { return 0; });
    const QList<struKeWenLanMu> minFrame =
        MinFrameFile::readText(QString::fromUtf8(HostFixture::readFile(NavigationFiles::minFrameFilePath(project))));
    QStringList missing;
    for (int i = 0; i < saves; ++i) {
        const QString added = who + QString::number(i);
        const QString title = added + (i % 2 == 0 && i + 1 < saves ? QStringLiteral("改") : QString());
        QStringList columns{added + QStringLiteral("栏")};
        if (i % 3 == 1 && i + 1 < saves)
            columns << QStringLiteral("写话");
        QList<int> ids;
        for (const CourseTreeFile::Unit &unit : tree.units) {
            for (const CourseTreeFile::Lesson &lesson : unit.lessons) {
                if (lesson.title == title)
                    ids << lesson.id;
            }
        }
        if (ids.size() != 1) {
            missing << QStringLiteral("tree file: %1 %2 times").arg(title).arg(ids.size());
            continue;
        }
        QStringList names;
        for (const struKeWenNeiRong &lesson : frame) {
            for (const struKeWenLanMu &column : lesson.lanMuList) {
                if (lesson.iKeWenId != ids.first())
                    continue;
                names << column.strLanMuText;
                const auto pages = std::find_if(minFrame.begin(), minFrame.end(),
                                                [&](const struKeWenLanMu &listed) { return listed.iLanMuId == column.iLanMuId; });
                if (pages == minFrame.end() || pages->neiRongList.isEmpty())
                    missing << QStringLiteral("minFrame file: no page of %1's column %2").arg(title, column.strLanMuText);
            }
        }
        if (names != columns)
            missing << QStringLiteral("frame file: %1 has columns %2").arg(title, names.join(QLatin1Char(',')));
    }
    return missing.join(QStringLiteral("; "));
}

// A teacher in a child process: answers each line ("read", "act <step>", "save", "told", "rows",
// "merged": whether a save since the last read asked to read again, "work <who> <i>":
// ownWorkStep, "saves <n> <who>": saveOwnWork, "quit").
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
        } else if (command.startsWith("work ")) {
            const QStringList w = command.split(' ');
            teacher.act(ownWorkStep(teacher, w.value(1), w.value(2).toInt()));
            std::cout << "done" << std::endl;
        } else if (command == "merged") {
            std::cout << (teacher.readAgainAsked() ? 1 : 0) << std::endl;
        } else if (command == "shown") {
            std::cout << teacher.shown().toStdString() << std::endl;
        } else if (command == "told") {
            std::cout << teacher.told().join(QChar(0x1f)).replace('\n', ' ').toStdString() << std::endl;
        } else if (command == "rows") {
            std::cout << rows().join(',').toStdString() << std::endl;
        } else if (command.startsWith("saves ")) {
            const QStringList w = command.split(' ');
            const int failed = saveOwnWork(teacher, w.value(2), w.value(1).toInt());
            std::cout << "failed " << failed << ' ' << teacher.told().join(QChar(0x1f)).replace('\n', ' ').toStdString() << std::endl;
        } else {
            break;
        }
    }
    return 0;
}

using CommonFixture::lineOf;

// A teacher in another process, on the course as it reads it now; on another computer where one
// is given.
bool startTeacher(QProcess &child, const QString &project, const OtherComputer *computer = nullptr)
{
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QStringList arguments{QStringLiteral("--teacher"), project};
    if (computer)
        computer->start(child, QCoreApplication::applicationFilePath(), arguments);
    else
        child.start(QCoreApplication::applicationFilePath(), arguments);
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

    // A's steps and B's (A's first), each saved once, in the orders: A's save first, B's first,
    // both at once (B in another process).
    void bothKeepTheirWork_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("expected");   // the course on disk, a pattern of the small notation
        QTest::addColumn<QString>("told");       // what a teacher is told
        QTest::addColumn<QStringList>("back");   // lessons whose rows were retired and are restored
        QTest::addColumn<QStringList>("retired");   // lessons whose rows were retired and stay so
        QTest::addColumn<int>("order");          // 0: A first, 1: B first, 2: at once

        const QString kept = QStringLiteral("所以它整个保留了下来");
        const QString both = QStringLiteral("两边对课文、栏目和页面的修改都保留下来了");
        const QString lessonWhole = QStringLiteral("秋天#10\\{课文#20\\(连一连@line1,读一读@line2\\),练习#21\\(做一做@line3\\)");
        const QStringList none;
        const QStringList ten{"10"};
        const QStringList both10And11{"10", "11"};
        const struct
        {
            const char *name;
            QString a;
            QString b;
            QString expected;
            QString told;
            QStringList back;
            QStringList retired;
        } cases[] = {
            {"lessons added under one id", "add lesson 春天 at 500", "add lesson 夏天 at 500",
             "^第一单元\\[" + lessonWhole + "\\},冬天#11,(春天#\\d+\\{春天栏#\\d+\\(春天栏页@line702\\)\\},夏天#\\d+\\{夏天栏#\\d+\\(夏天栏页@line702\\)\\}|"
             "夏天#\\d+\\{夏天栏#\\d+\\(夏天栏页@line702\\)\\},春天#\\d+\\{春天栏#\\d+\\(春天栏页@line702\\)\\})\\];第二单元\\[春雨#13\\]$",
             QStringLiteral("换了新的编号"), none, none},
            {"a column removed that the other renamed", "remove column 10 21", "rename column 10 21 练一练",
             "练一练#21\\(做一做@line3\\)", kept, none, none},
            {"a page removed that the other renamed", "remove page 10 20 line2", "rename page 10 20 line2 读读",
             "课文#20\\(连一连@line1,读读@line2\\)", kept, none, none},
            {"a lesson removed whose page the other renamed", "remove lesson 10", "rename page 10 20 line1 连连看",
             "秋天#10\\{课文#20\\(连连看@line1,读一读@line2\\),练习#21\\(做一做@line3\\)\\},冬天#11", kept, ten, none},
            {"a lesson removed that the other renamed", "remove lesson 10", "rename lesson 10 秋色",
             "秋色#10\\{课文#20\\(连一连@line1,读一读@line2\\),练习#21\\(做一做@line3\\)\\},冬天#11", kept, ten, none},
            {"a column added to a lesson the other removed", "add column 10 写话", "remove lesson 10",
             lessonWhole + ",写话#\\d+\\(写话页@line\\d+\\)\\},冬天#11", kept, ten, none},
            {"a lesson removed that the other then added a column to", "remove lesson 10", "add column 10 写话",
             lessonWhole + ",写话#\\d+\\(写话页@line\\d+\\)\\},冬天#11", kept, ten, none},
            {"a unit renamed that the other added a lesson to", "rename unit 0 第一组", "add lesson 春天",
             "^第一组\\[" + lessonWhole + "\\},冬天#11,春天#\\d+\\{春天栏#\\d+\\(春天栏页@line\\d+\\)\\}\\];第二单元\\[春雨#13\\]$", both,
             none, none},
            {"a unit renamed, a unit added after it", "rename unit 0 第一组", "add unit 0 新单元",
             "^第一组\\[" + lessonWhole + "\\},冬天#11\\];新单元\\[\\];第二单元\\[春雨#13\\]$", both, none, none},
            // A unit she added is hers; the unit she removed and he changed stays whole, his.
            {"a unit removed and one added, the other renamed a lesson in it", "remove unit 0; add unit 0 第三单元",
             "rename lesson 10 秋色",
             "^第一单元\\[秋色#10\\{课文#20\\(连一连@line1,读一读@line2\\),练习#21\\(做一做@line3\\)\\},冬天#11\\];第二单元\\[春雨#13\\];"
             "第三单元\\[\\]$",
             kept, both10And11, none},
            {"a unit removed and one added with a lesson, the other added a lesson to it",
             "remove unit 0; add unit 0 第三单元; add lesson 新课 in 1", "add lesson 春天",
             "^第一单元\\[" + lessonWhole + "\\},冬天#11,春天#\\d+\\{春天栏#\\d+\\(春天栏页@line\\d+\\)\\}\\];第二单元\\[春雨#13\\];"
             "第三单元\\[新课#\\d+\\{新课栏#\\d+\\(新课栏页@line\\d+\\)\\}\\]$",
             kept, both10And11, none},
            {"a unit removed and one added, the other renamed it", "remove unit 0; add unit 0 第三单元", "rename unit 0 第一组",
             "^第一组\\[" + lessonWhole + "\\},冬天#11\\];第二单元\\[春雨#13\\];第三单元\\[\\]$", kept, both10And11, none},
            // What is kept over a removal comes with its folders and its row, wherever it went.
            {"a lesson moved out of a unit the other removed", "move lesson 10 1", "remove unit 0",
             "^第二单元\\[春雨#13," + lessonWhole + "\\}\\]$", kept, ten, QStringList{"11"}},
            {"a unit renamed and a lesson moved out of it, the other removed it", "rename unit 0 第一组; move lesson 10 1",
             "remove unit 0", "^第一组\\[冬天#11\\];第二单元\\[春雨#13," + lessonWhole + "\\}\\]$", kept, both10And11, none},
            // A copy is whole or not made, and she is told.
            {"a lesson copied that the other removed", "remove lesson 10", "copy lesson 10",
             "^第一单元\\[冬天#11\\];第二单元\\[春雨#13\\]$", QStringLiteral("没有复制课文“秋天”"), none, ten},
            {"a unit copied that the other removed", "remove unit 0", "copy unit 0", "^第二单元\\[春雨#13\\]$",
             QStringLiteral("没有复制单元“第一单元”"), none, both10And11},
        };
        const char *orders[] = {"A first", "B first", "at once"};
        for (const auto &c : cases) {
            for (int order = 0; order < 3; ++order)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(c.name), QLatin1String(orders[order]))))
                    << c.a << c.b << c.expected << c.told << c.back << c.retired << order;
        }
    }
    void bothKeepTheirWork()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, expected);
        QFETCH(QString, told);
        QFETCH(QStringList, back);
        QFETCH(QStringList, retired);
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
            teacherA.act(a);
            child.write(("act " + b + "\n").toUtf8());
            QCOMPARE(lineOf(child), QByteArray("done"));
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

        // Each teacher is told truly: of nothing kept that was not, of no rename nobody made.
        QStringList notices = teacherA.told() + childTold + (teacherB ? teacherB->told() : QStringList());
        const QString all = notices.join('\n');
        QVERIFY2(all.contains(told), qPrintable(all));
        const QString both = QStringLiteral("两边对课文、栏目和页面的修改都保留下来了");
        if (told != both)
            QVERIFY2(!all.contains(both), qPrintable(all));
        QVERIFY2(!all.contains(QStringLiteral("两边都改了名字")), qPrintable(all));
        // A lesson kept over its removal has its row back after it was retired; one removed, not.
        const QStringList marked = rows() + childRows;
        for (const QString &lesson : back)
            QVERIFY2(marked.contains("0:" + lesson) && marked.contains("1:" + lesson), qPrintable(lesson + ": " + marked.join(',')));
        for (const QString &lesson : retired)
            QVERIFY2(marked.contains("0:" + lesson) && !marked.contains("1:" + lesson), qPrintable(lesson + ": " + marked.join(',')));

        // Read again, both see the same course, and saving it changes nothing.
        teacherA.read();
        QVERIFY(teacherA.save(false));
        QCOMPARE(Notation::print(onDisk(project)), course);
    }

    // Both teachers reorder one list apart: the course takes the order of the save made last,
    // every item once with its folder, and the teacher whose save merged is told so, never that
    // both were kept.
    void bothReorderOneList_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("list");   // in what she is told
        QTest::addColumn<int>("order");      // 0: A first, 1: B first, 2: at once
        const struct
        {
            const char *name;
            const char *a;
            const char *b;
            const char *list;
        } cases[] = {
            {"the units", "order units 1,2,0", "order units 2,0,1", "单元的顺序"},
            {"a unit's lessons", "order lessons 0 11,12,10", "order lessons 0 12,10,11", "单元“第一单元”里课文的顺序"},
            {"a lesson's columns", "order columns 10 21,22,20", "order columns 10 22,20,21", "课文“秋天”里栏目的顺序"},
            {"a column's pages", "order pages 10 20 line2,line4,line1", "order pages 10 20 line4,line1,line2",
             "课文“秋天”的栏目“课文”里页面的顺序"},
        };
        const char *orders[] = {"A first", "B first", "at once"};
        for (const auto &c : cases) {
            for (int order = 0; order < 3; ++order)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(c.name), QLatin1String(orders[order]))))
                    << QString::fromUtf8(c.a) << QString::fromUtf8(c.b) << QString::fromUtf8(c.list) << order;
        }
    }
    void bothReorderOneList()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(QString, list);
        QFETCH(int, order);
        QTemporaryDir dir;
        const QString project = dir.filePath("course");
        QVERIFY(makeBase(project, QStringLiteral("第一单元[秋天#10{课文#20(连一连@line1,读一读@line2,写一写@line4),练习#21(做一做@line3),"
                                                 "朗读#22(读@line5)},冬天#11,春天#12];第二单元[春雨#13];第三单元[夏雨#14]")));
        Teacher teacherA(project);
        teacherA.read();
        teacherA.act(a);
        QString shownA = teacherA.shown();
        QString shownB;
        QStringList toldA;
        QStringList toldB;
        if (order == 2) {
            QProcess child;
            QVERIFY(startTeacher(child, project));
            child.write(("act " + b + "\nshown\n").toUtf8());
            QCOMPARE(lineOf(child), QByteArray("done"));
            shownB = QString::fromUtf8(lineOf(child));
            child.write("save\n");
            QVERIFY(child.waitForBytesWritten());
            QVERIFY(teacherA.save(false));
            QCOMPARE(lineOf(child), QByteArray("saved 1"));
            child.write("told\nquit\n");
            toldB = QString::fromUtf8(lineOf(child)).split(QChar(0x1f), Qt::SkipEmptyParts);
            QVERIFY(child.waitForFinished(60000));
            toldA = teacherA.told();
        } else {
            Teacher teacherB(project);
            teacherB.read();
            teacherB.act(b);
            shownB = teacherB.shown();
            Teacher &first = order == 0 ? teacherA : teacherB;
            Teacher &second = order == 0 ? teacherB : teacherA;
            QVERIFY(first.save(false));
            QVERIFY(second.save(false));
            toldA = teacherA.told();
            toldB = teacherB.told();
        }
        QVERIFY(shownA != shownB);
        // The save made last merged: its teacher alone is told, and her order holds.
        QVERIFY2(toldA.isEmpty() != toldB.isEmpty(), qPrintable(toldA.join('\n') + " / " + toldB.join('\n')));
        if (order == 0)
            QVERIFY(!toldB.isEmpty());
        if (order == 1)
            QVERIFY(!toldA.isEmpty());
        const bool aLast = !toldA.isEmpty();
        QCOMPARE(Notation::print(onDisk(project)), aLast ? shownA : shownB);
        const QString notice = (aLast ? toldA : toldB).join('\n');
        QVERIFY2(notice.contains(list + QStringLiteral("：两边都调整了顺序")) && !notice.contains(QStringLiteral("都保留下来了")),
                 qPrintable(notice));
        QCOMPARE(entriesAndFolders(project), QString());
    }

    // Two teachers on two computers, each through a client of the school's file share, save the
    // course files at the same moment, round after round, each having done a step of its own work
    // (saveOwnWork's): both saves land, the second merged, with no question, and each reads the
    // course again; both teachers' work is in each of the three files, every entry with its folder.
    void savesAtOnceThroughAShareBothLand_data()
    {
        QTest::addColumn<int>("mine");
        QTest::addColumn<int>("theirs");
        QTest::newRow("two computers, each through smbnetfs") << int(TestMount::Smbnetfs) << int(TestMount::Smbnetfs);
        QTest::newRow("two computers, through gvfs and through smbnetfs") << int(TestMount::Gvfs) << int(TestMount::Smbnetfs);
    }
    void savesAtOnceThroughAShareBothLand()
    {
        QFETCH(int, mine);
        QFETCH(int, theirs);
        OtherComputer computer;
        if (!computer.ready())
            QSKIP(qPrintable(computer.why()));
        TestMount mounts[2];
        if (!mounts[0].mount(TestMount::Kind(mine)))
            QSKIP(qPrintable(mounts[0].why()));
        const QString below = mounts[0].below() + QStringLiteral("/m");
        if (!mounts[1].mount(TestMount::Kind(theirs), mounts[0].below()))
            QSKIP(qPrintable(mounts[1].why()));
        QVERIFY(makeBase(below));
        QProcess child;
        QVERIFY(startTeacher(child, mounts[1].path() + QStringLiteral("/m"), &computer));
        Teacher teacher(mounts[0].path() + QStringLiteral("/m"));
        teacher.read();
        const int rounds = 10;
        int merged[2] = {0, 0};   // rounds where this one's save, the other's, came second and merged
        QElapsedTimer took;
        took.start();
        for (int round = 0; round < rounds; ++round) {
            teacher.act(ownWorkStep(teacher, QStringLiteral("甲"), round));
            child.write(QStringLiteral("work 乙 %1\n").arg(round).toUtf8());
            QCOMPARE(lineOf(child), QByteArray("done"));
            // Both save at once: every other round the other's save is asked for first, in the
            // others once this one holds the course files' lock.
            const auto otherSaves = [&child] { QVERIFY(child.write("save\n") == 5 && child.waitForBytesWritten()); };
            if (round % 2 == 0)
                otherSaves();
            else
                // The hook runs in the save's file work: the child is the window's to talk to.
                CourseFileSet::setStepHook([&](int step) {
                    if (step == 0)
                        FileWork::onWindow(otherSaves);
                });
            const bool saved = teacher.save(false);
            CourseFileSet::setStepHook({});
            QVERIFY2(saved, qPrintable(QStringLiteral("round %1: %2").arg(round).arg(teacher.told().join(' '))));
            QCOMPARE(lineOf(child), QByteArray("saved 1"));
            merged[0] += teacher.readAgainAsked() ? 1 : 0;
            child.write("merged\n");
            merged[1] += lineOf(child).toInt();
            teacher.read();
            child.write("read\n");
            QCOMPARE(lineOf(child), QByteArray("read"));
        }
        child.write("told\nquit\n");
        const QString told = teacher.told().join(' ') + QLatin1Char(' ') + QString::fromUtf8(lineOf(child));
        QVERIFY(child.waitForFinished(60000));
        const int questions = told.count(QStringLiteral("另一个程序保存了它的课程文件"));
        QStringList missing;
        for (const QString &who : {QStringLiteral("甲"), QStringLiteral("乙")}) {
            const QString lacks = ownWorkMissing(below, who, rounds);
            if (!lacks.isEmpty())
                missing << who + ": " + lacks;
        }
        qInfo().noquote() << QStringLiteral("%1 rounds of two saves at once in %2 ms: this one's merged in %3, the other's in "
                                            "%4, %5 questions, %6 teachers' work not whole")
                                 .arg(rounds).arg(took.elapsed()).arg(merged[0]).arg(merged[1]).arg(questions).arg(missing.size());
        QVERIFY2(questions == 0, qPrintable(told));
        // In each round one save came first and the other merged with it.
        QCOMPARE(merged[0] + merged[1], rounds);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
        QCOMPARE(entriesAndFolders(below), QString());
    }

    // Two programs saving one course back to back, 60 saves each, each adding and renaming things
    // of its own and reading the course again where a merge asks: in one folder, one or both of
    // them through a FUSE view of it (which may show a file just replaced below cut to its old
    // length for a moment), or two computers through a school's file share (two mounts, two
    // connections to the server). No save fails, no question is asked, and both teachers' work is
    // in each of the three files, every entry with its folder.
    void backToBackSavesAllGoThrough_data()
    {
        QTest::addColumn<int>("mine");     // where this process saves: the folder itself (below),
        QTest::addColumn<int>("theirs");   // through a mount of its own of that kind, or (theirs)
                                           // through this process's mount (throughMine)
        QTest::addColumn<bool>("elsewhere");   // the other program runs on another computer
        const int below = -1;
        const int throughMine = -2;
        const int bindfs = TestMount::Bindfs;
        QTest::newRow("one folder") << below << below << false;
        QTest::newRow("one below, one through a bindfs view") << below << bindfs << false;
        QTest::newRow("one below, another computer through a bindfs view") << below << bindfs << true;
        QTest::newRow("both through one bindfs view") << bindfs << throughMine << false;
        QTest::newRow("each through a bindfs view of its own") << bindfs << bindfs << false;
        QTest::newRow("two computers, each through smbnetfs") << int(TestMount::Smbnetfs) << int(TestMount::Smbnetfs) << true;
        QTest::newRow("two computers, through gvfs and through smbnetfs") << int(TestMount::Gvfs) << int(TestMount::Smbnetfs) << true;
    }
    void backToBackSavesAllGoThrough()
    {
        QFETCH(int, mine);
        QFETCH(int, theirs);
        QFETCH(bool, elsewhere);
        OtherComputer computer;
        if (elsewhere && !computer.ready())
            QSKIP(qPrintable(computer.why()));
        // The course folder on the disk below, and as each program reaches it.
        QTemporaryDir dir;
        QString below = dir.path();
        TestMount mounts[2];
        const int kinds[2] = {mine, theirs};
        QString why;
        if (!TestMount::mountViews(mounts, kinds, &below, &why))
            QSKIP(qPrintable(why));
        const auto reached = [&](int i) { return kinds[i] == -1 ? below : kinds[i] == -2 ? mounts[0].path() : mounts[i].path(); };
        const QString name = QStringLiteral("/m");
        QVERIFY(makeBase(below + name));
        QProcess child;
        QVERIFY(startTeacher(child, reached(1) + name, elsewhere ? &computer : nullptr));
        Teacher teacher(reached(0) + name);
        teacher.read();
        const int saves = 60;
        QElapsedTimer took;
        took.start();
        child.write(QStringLiteral("saves %1 乙\n").arg(saves).toUtf8());
        QVERIFY(child.waitForBytesWritten());
        const int failed = saveOwnWork(teacher, QStringLiteral("甲"), saves);
        const QByteArray theirsTold = lineOf(child);
        child.write("quit\n");
        QVERIFY(child.waitForFinished(60000));
        const qint64 ms = took.elapsed();
        QVERIFY2(theirsTold.startsWith("failed "), theirsTold.constData());
        const int theirsFailed = theirsTold.split(' ').value(1).toInt();
        const QString told = teacher.told().join(' ') + QLatin1Char(' ') + QString::fromUtf8(theirsTold);
        const int questions = told.count(QStringLiteral("另一个程序保存了它的课程文件"));
        QStringList missing;
        for (const QString &who : {QStringLiteral("甲"), QStringLiteral("乙")}) {
            const QString lacks = ownWorkMissing(below + name, who, saves);
            if (!lacks.isEmpty())
                missing << who + ": " + lacks;
        }
        qInfo().noquote() << QStringLiteral("%1 + %1 saves in %2 ms: %3 met the other's save, %4 failed, %5 questions, "
                                            "%6 teachers' work not whole")
                                 .arg(saves).arg(ms).arg(teacher.readAgain()).arg(failed + theirsFailed).arg(questions)
                                 .arg(missing.size());
        // The saves met: the other saved between two of this one's.
        QVERIFY(teacher.readAgain() > 0);
        // What they were told besides that a merge kept both sides' work.
        QStringList notices = teacher.told();
        notices << QString::fromUtf8(theirsTold.mid(theirsTold.indexOf(' ', 7) + 1)).split(QChar(0x1f));
        notices.removeDuplicates();
        notices.erase(std::remove_if(notices.begin(), notices.end(),
                                     [](const QString &notice) {
                                         return notice.trimmed().isEmpty() || notice.contains(QStringLiteral("也保存了它的课程文件"));
                                     }),
                      notices.end());
        QVERIFY2(failed == 0 && theirsFailed == 0 && questions == 0, qPrintable(notices.join(QLatin1Char('\n'))));
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
        QCOMPARE(entriesAndFolders(below + name), QString());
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
