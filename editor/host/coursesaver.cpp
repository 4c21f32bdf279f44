#include "coursesaver.h"

#include "coursefilesread.h"

#include "cmethodjiexi.h"
#include "coursefolderacts.h"
#include "coursefoldername.h"
#include "coursemerge.h"
#include "coursemergefolders.h"
#include "coursemergenotice.h"
#include "courseidsource.h"
#include "courserowrequests.h"
#include "coursetreefolders.h"
#include "cpageeditorbase.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "failureadvice.h"
#include "filework.h"
#include "coursefileaccess.h"
#include "courseplace.h"
#include "coursefileset.h"
#include "coursefilesread.h"
#include "coursetreefile.h"
#include "framefile.h"
#include "minframefile.h"
#include "insidefolder.h"
#include "navigationfiles.h"
#include "pagedatafile.h"
#include "pagekeytable.h"
#include "removedfolders.h"
#include "requestdeadline.h"
#include "scriptdatareader.h"
#include "sha256.h"
#include "twowayquestion.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <utility>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

CourseSaver::CourseSaver(Hooks hooks, QString *currentPath, int *lastSaveTime)
    : m_hooks(std::move(hooks))
    , m_currentPath(currentPath)
    , m_lastSaveTime(lastSaveTime)
{
}

qint64 CourseSaver::now() const
{
    return m_hooks.now ? m_hooks.now() : QDateTime::currentSecsSinceEpoch();
}

QString CourseSaver::pageDataFile(const struKeWenNeiRongInfo &page)
{
    return PageKeyTable::pageDataFile(PageKeyTable::currentPageFolder(page));
}

bool CourseSaver::courseFolderThere(const QString &project, bool tell) const
{
    struct stat st;
    // Followed where it is a link: the save's own steps refuse one, and tell it as such.
    const QString folder = project + QStringLiteral("/vemoyw");
    const int looked = FileWork::run([&folder, &st] { return InsideFolder::lookAtPath(folder, &st) ? 0 : errno; });
    if (looked == 0 && S_ISDIR(st.st_mode))
        return true;
    // Gone only where a look that worked says so: a share whose server does not answer is told as
    // the connection.
    if (looked != 0 && looked != ENOENT) {
        CMethodJieXi::writeSystemLog(QStringLiteral("course folder not reached, nothing saved: %1: %2")
                                         .arg(project, QString::fromLocal8Bit(strerror(looked))));
        if (tell)
            DialogRunner::showNotice(QCoreApplication::translate("CourseSaver", "课程“%1”没有保存，你的修改还在屏幕上。\n%2")
                                         .arg(CourseFileAccess::courseName(QDir::cleanPath(project)),
                                              FailureAdvice::words(looked, project)));
        return false;
    }
    CMethodJieXi::writeSystemLog(QStringLiteral("course folder gone, nothing saved: %1").arg(project));
    if (tell)
        DialogRunner::showNotice(QCoreApplication::translate(
                                     "CourseSaver", "课程“%1”没有保存：课程文件夹已经不在了（被删除、移走或改了名），修改只在屏幕上。"
                                                    "要留下这些修改，请先把页面上的内容复制出来（例如粘贴到记事本里），"
                                                    "再把课程文件夹放回原处，重新打开课程。")
                                     .arg(CourseFileAccess::courseName(QDir::cleanPath(project))));
    return false;
}

bool CourseSaver::savePageContent(struKeWenNeiRongInfo page)
{
    return savePage(page, true);
}

bool CourseSaver::savePage(const struKeWenNeiRongInfo &page, bool tell, bool folderLooked)
{
    if (iCurKeWenId <= 0 || page.strHtmlDir.isEmpty() || page.strHtmlSubDir.isEmpty())
        return true;
    if (!CourseFolderName::isPlainName(page.strHtmlDir) || !CourseFolderName::isPlainSubPath(page.strHtmlSubDir)) {
        CMethodJieXi::writeSystemLog(
            QStringLiteral("page folder refused: %1 %2").arg(page.strHtmlDir, page.strHtmlSubDir));
        return true;
    }

    // The course folder is walked to once for the save's looks and writes (on a share each folder
    // on the way is a round trip).
    const InsideFolder::WalkOnce walkedOnce(strCurProjectPath);
    const QString dataFile = pageDataFile(page);
    m_openPage = page;
    const QString pageKey = CMethodJieXi::getPageKey(page.strObjName);
    CMethodJieXi::writeSystemLog(QStringLiteral("strPath:%1 %2").arg(dataFile, pageKey));

    // The platform look-ups of a page's save (readings of its text) wait no longer than an
    // opening's: a silent platform costs a save a few seconds, not a time limit per look-up.
    RequestDeadline deadline(RequestDeadline::openingMs());
    bool written = true;
    CPageEditorBase *editor = m_hooks.editorForKey ? m_hooks.editorForKey(pageKey) : nullptr;
    if (!editor) {
        CMethodJieXi::writeSystemLog(QStringLiteral("null:%1").arg(pageKey));
    } else if (editor->loadedDataFile() == dataFile) {
        if (!folderLooked && !courseFolderThere(strCurProjectPath, tell))
            return false;
        if (m_hooks.stripTexts)
            editor->setStripTexts(m_hooks.stripTexts());
        // The editor writes the page only when it was changed, after a backup.
        written = editor->save(pageKey, dataFile);
        if (!written) {
            CMethodJieXi::writeSystemLog(QStringLiteral("page not saved: %1").arg(editor->lastSaveError()));
            DialogRunner::showNotice(PageDataFile::notSavedText(dataFile, editor->lastSaveFailure(), editor->lastSaveCause()));
        }
    }
    CMethodJieXi::writeSystemLog(QStringLiteral("save finish"));
    *m_lastSaveTime = int(now());
    return written;
}

bool CourseSaver::saveFunctionContent(bool force)
{
    const qint64 t = now();
    CMethodJieXi::writeSystemLog(QStringLiteral("saveFunctionContent save all %1").arg(t - *m_lastSaveTime));
    // The course folder is walked to once for the course files and the page (on a share each
    // folder on the way is a round trip).
    const InsideFolder::WalkOnce walkedOnce(*m_currentPath);
    const InsideFolder::WalkOnce pageWalkedOnce(strCurProjectPath);
    m_debounced = !force && t - *m_lastSaveTime <= 5;
    // A course folder that is gone is not made again, and the teacher is told once: the course
    // files' write opens the folder anyway, and is the look where it writes.
    bool filesWritten = true;
    if (m_debounced) {
        if (!courseFolderThere(*m_currentPath, true))
            return false;
        qDebug() << "not save" << t << *m_lastSaveTime;
    } else if (courseFilesAsKnown(*m_currentPath)) {
        // Nothing to write or to merge: the save takes no lock of them (on a share a lock and
        // its reads are a hundred round trips).
    } else {
        bool gone = false;
        filesWritten = writeCourseFiles(&gone);
        if (gone)
            return false;
        CMethodJieXi::writeSystemLog(QStringLiteral("saveFunctionContent"));
    }
    const bool pageWritten = savePage(curKeWenNeiRongInfo, false, QDir::cleanPath(*m_currentPath) == QDir::cleanPath(strCurProjectPath));
    *m_lastSaveTime = int(now());
    return filesWritten && pageWritten;
}

bool CourseSaver::saveJsonFile()
{
    return writeCourseFiles(nullptr);
}

QList<CourseFileSet::File> CourseSaver::filesOf(const QString &project, const CourseMerge::Course &course)
{
    return {
        {NavigationFiles::treeFilePath(project),
         CourseTreeFile::write(course.outline, projectCourse.name, course.bg, course.aboutUs).toUtf8()},
        {NavigationFiles::frameFilePath(project),
         FrameFile::write(FrameFile::variantOf(iMuBanType), course.outline, course.lessons, course.bg).toUtf8()},
        {NavigationFiles::minFrameFilePath(project), MinFrameFile::write(course.lessons).toUtf8()},
    };
}

CourseMerge::Course CourseSaver::courseOf(const QList<CourseFileSet::File> &files)
{
    return CourseMerge::read(QString::fromUtf8(files.value(0).bytes), QString::fromUtf8(files.value(1).bytes),
                             QString::fromUtf8(files.value(2).bytes), iMuBanType);
}

CourseMerge::Course CourseSaver::shownCourse() const
{
    CourseMerge::Course course;
    course.outline = m_hooks.outline ? m_hooks.outline() : CourseOutline();
    course.lessons = keWenNeiRongList;
    course.bg = strBackgroundImg;
    course.aboutUs = g_aboutUsPicName;
    return course;
}

QStringList CourseSaver::digestsOf(const QList<CourseFileSet::File> &files)
{
    QStringList digests;
    for (const CourseFileSet::File &file : files)
        digests << (file.bytes.isNull() ? QStringLiteral("") : QString::fromLatin1(Sha256::hex(file.bytes)));
    return digests;
}

QStringList CourseSaver::knownDigests(const QString &project) const
{
    if (!m_known.isEmpty() && QDir::cleanPath(project) == m_knownProject)
        return m_known;
    // A window that read nothing yet goes by what this program read.
    QStringList digests;
    for (const QString &path : {NavigationFiles::treeFilePath(project), NavigationFiles::frameFilePath(project),
                                NavigationFiles::minFrameFilePath(project)})
        digests << CourseFileSet::digestRead(path);
    return digests;
}

bool CourseSaver::courseFilesAsKnown(const QString &project) const
{
    if (m_mergedUnread || !m_base || m_known.isEmpty() || QDir::cleanPath(project) != m_knownProject)
        return false;
    if (digestsOf(filesOf(project, shownCourse())) != m_known || !CourseFolderActs::noted(project).isEmpty())
        return false;
    // Read without the lock: a colleague's save replaces a file whole, and one read while it is
    // being saved differs from what is known, which the save under the lock then decides. A read
    // that meets an older version, or one cut by a size this computer held of it, is as a
    // colleague's save a moment after the look: nothing is written by it.
    const QStringList paths = {NavigationFiles::treeFilePath(project), NavigationFiles::frameFilePath(project),
                               NavigationFiles::minFrameFilePath(project)};
    return FileWork::run([&] {
        const CourseFilesRead::Scope walkedOnce(project);
        for (int i = 0; i < paths.size(); ++i) {
            const CourseFilesRead::File file = CourseFilesRead::glance(paths.at(i));
            if (!file.opened || !file.regular || QString::fromLatin1(Sha256::hex(file.bytes)) != m_known.value(i))
                return false;
        }
        return true;
    });
}

void CourseSaver::noteCourseRead()
{
    // The course the window read is the open one (the path it saves to is set at its saves).
    const QString project = strCurProjectPath;
    m_base = courseOf(filesOf(project, shownCourse()));
    // What acts of this computer left undone when their saves failed is done by what was read.
    const QSet<QString> read = CourseFolderActs::foldersOf(m_base->lessons);
    CourseFolderActs::settle(project, read, read);
    m_known.clear();
    m_known = knownDigests(project);
    m_knownProject = QDir::cleanPath(project);
    m_mergedUnread = false;
    m_renumbered.clear();
    m_told.clear();
}

struct CourseSaver::Round
{
    enum What { Nothing, Wrote, Merged, AskWriteOver, AskMissing } what = Nothing;
    bool writeOver = false;                       // her answer: hers over theirs
    std::optional<bool> letMissingGo;             // her answer where kept items miss folders
    CourseMerge::Course mine;                     // what the window showed, as merged
    CourseMerge::Result result;
    QList<CourseMerge::Place> missing;
    CourseMergeFolders::Done folders;
    QList<CourseFileSet::File> files;             // the three files as they are now
    bool cut = false;                             // they did not come whole: read again before she is asked
};

bool CourseSaver::writeCourseFiles(bool *folderGone)
{
    const QString project = *m_currentPath;
    std::optional<CourseMerge::Course> written;
    bool there = true;
    const bool ok = writeCourseFilesOnce(project, &written, &there);
    if (!there) {
        if (folderGone)
            *folderGone = true;
        return false;
    }
    settleFolders(project, written);
    return ok;
}

void CourseSaver::settleFolders(const QString &project, const std::optional<CourseMerge::Course> &written) const
{
    const QSet<QString> shown = CourseFolderActs::foldersOf(shownCourse().lessons);
    const QSet<QString> writtenFolders = written ? CourseFolderActs::foldersOf(written->lessons) : QSet<QString>();
    const QSet<QString> base = m_base ? CourseFolderActs::foldersOf(m_base->lessons) : QSet<QString>();
    const CourseFolderActs::Owed owed = FileWork::run([&] {
        return written ? CourseFolderActs::settle(project, writtenFolders, writtenFolders + shown)
                       : CourseFolderActs::settle(project, base, shown);
    });
    if (!owed.isEmpty())
        CMethodJieXi::writeSystemLog(QStringLiteral("folders of acts left for the next save or opening: %1")
                                         .arg((owed.notBack + owed.notGone).join(QStringLiteral(", "))));
}

void CourseSaver::courseLeft()
{
    const QString project = strCurProjectPath;
    CourseFolderActs::settle(project, m_base ? CourseFolderActs::foldersOf(m_base->lessons) : QSet<QString>(), {});
}

bool CourseSaver::writeCourseFilesOnce(const QString &project, std::optional<CourseMerge::Course> *written, bool *folderThere)
{
    const QList<CourseFileSet::File> files = filesOf(project, shownCourse());
    // A read-only course keeps its course files as it keeps its pages, whoever runs the editor:
    // the set's write refuses files that are read-only, looked at as it reads them under the lock.
    int cause = 0;
    const QStringList known = knownDigests(project);
    Round round;
    // Her answers are asked outside the lock, and the save is done again with them.
    for (;;) {
        const Round::What before = round.what;
        round.what = Round::Nothing;
        QString error;
        FileLock::Holder blockedBy;
        const bool ok = FileWork::run([&] {
            return CourseFileSet::rewrite(
                project,
                [&](const QList<CourseFileSet::File> &onDisk, QList<CourseFileSet::File> *write) {
                    round.cut = false;
                    if (decide(project, files, known, onDisk, &round, write))
                        return CourseFileSet::Decision::Write;
                    return round.cut ? CourseFileSet::Decision::ReadAgain : CourseFileSet::Decision::Leave;
                },
                &error, &blockedBy, &cause);
        });
        if (!ok) {
            // The set's write never makes the course folder: where it could not be opened, it is
            // looked at to tell her whether it is gone or not reached.
            if (!courseFolderThere(project, true)) {
                *folderThere = false;
                return false;
            }
            if (ended(project, ok, error, blockedBy) == SetWrite::Failed)
                DialogRunner::showNotice(courseFilesNotSavedText(project, cause));
            return false;
        }
        if (round.what == Round::AskWriteOver && before != Round::AskWriteOver) {
            CMethodJieXi::writeSystemLog(QStringLiteral("course files changed by another program: %1").arg(project));
            if (askWriteOver(project)) {
                round.writeOver = true;
                continue;
            }
            CMethodJieXi::writeSystemLog(QStringLiteral("course files of the other program kept: %1").arg(project));
            if (m_hooks.reloadCourse)
                m_hooks.reloadCourse();
            return false;
        }
        if (round.what == Round::AskMissing && !round.letMissingGo) {
            round.letMissingGo = askLetMissingGo(project, round.missing);
            continue;
        }
        break;
    }
    if (round.what == Round::Merged) {
        merged(project, round);
        *written = round.result.course;
        return true;
    }
    // What the files hold now is what the next save starts from.
    if (round.what == Round::Wrote && !m_mergedUnread) {
        m_base = courseOf(files);
        m_known = digestsOf(files);
        m_knownProject = QDir::cleanPath(project);
    }
    if (round.what != Round::Wrote && round.what != Round::Nothing)
        return false;
    *written = courseOf(files);
    return true;
}

bool CourseSaver::decide(const QString &project, const QList<CourseFileSet::File> &files, const QStringList &known,
                         const QList<CourseFileSet::File> &onDisk, Round *round, QList<CourseFileSet::File> *write)
{
    const auto changedOf = [&onDisk](const QList<CourseFileSet::File> &all) {
        QList<CourseFileSet::File> changed;
        for (int i = 0; i < all.size(); ++i) {
            if (onDisk.value(i).bytes.isNull() || all.at(i).bytes != onDisk.value(i).bytes)
                changed << all.at(i);
        }
        return changed;
    };
    // Nobody saved since this window read or wrote them (a file it never looked at counts as
    // read, and a file that is gone holds nothing of anyone's to keep), or she writes hers over
    // theirs.
    const QStringList now = digestsOf(onDisk);
    bool unchanged = true;
    for (int i = 0; i < now.size(); ++i)
        unchanged = unchanged && (known.value(i).isNull() || onDisk.at(i).bytes.isNull() || known.value(i) == now.at(i));
    if (round->writeOver || (!m_mergedUnread && unchanged)) {
        *write = changedOf(files);
        round->what = Round::Wrote;
        return true;
    }
    bool whole = false;
    const CourseMerge::Course theirs = CourseMerge::read(QString::fromUtf8(onDisk.value(0).bytes), QString::fromUtf8(onDisk.value(1).bytes),
                                                         QString::fromUtf8(onDisk.value(2).bytes), iMuBanType, &whole);
    // Files that cannot be read whole are never merged: read again a while (a view of the folder
    // may show a file replaced below cut to its old length for a moment), then she chooses
    // (askWriteOver).
    if (!m_base || !whole) {
        if (m_base)
            CMethodJieXi::writeSystemLog(QStringLiteral("course files of another program not merged, not read whole: %1").arg(project));
        round->cut = m_base.has_value();
        round->what = Round::AskWriteOver;
        return false;
    }
    CMethodJieXi::writeSystemLog(QStringLiteral("course files changed by another program, merged: %1").arg(project));
    round->mine = CourseMerge::renumbered(courseOf(files), m_renumbered);
    // A new id for hers is one whose folder this program made first (the merge's own: letGo()
    // and the save take care of them).
    const CourseFolderActs::NotAnAct merging;
    round->result = CourseMerge::merge(*m_base, round->mine, theirs, [&project](const CourseMerge::Place &where, const QSet<int> &taken) {
        switch (where.level) {
        case CourseMerge::Level::Lesson:
            return CourseTreeFolders::newLessonId(project, taken);
        case CourseMerge::Level::Column:
            return CourseTreeFolders::newColumnId(project, where.lessonId, taken);
        case CourseMerge::Level::Page:
            return CourseTreeFolders::newPageId(project, where.lessonId, where.columnId, where.pageDir, taken);
        case CourseMerge::Level::Unit:
            break;
        }
        return CourseIdSource::nextIdAvoiding(taken);
    });
    round->missing = CourseMergeFolders::missing(project, round->result);
    if (!round->missing.isEmpty()) {
        if (!round->letMissingGo) {
            CourseMergeFolders::letGo(project, round->result);
            round->what = Round::AskMissing;
            return false;
        }
        QList<CourseMerge::Place> places = round->missing;
        if (*round->letMissingGo) {
            // The items go as the removal had them: told as removed.
            places.clear();
            QList<CourseMerge::Event> events;
            for (CourseMerge::Event event : qAsConst(round->result.events)) {
                if (event.kind == CourseMerge::Event::KeptOverRemoval) {
                    places << event.place;
                    event.kind = CourseMerge::Event::Removed;
                }
                events << event;
            }
            round->result.events = events;
            round->missing.clear();
        }
        round->result.course = CourseMergeFolders::withoutMissing(project, round->result.course, places, *round->letMissingGo);
        // An item left with nothing that could be had is told among what was not kept, never as
        // kept too.
        QList<CourseMerge::Event> events;
        for (const CourseMerge::Event &event : qAsConst(round->result.events)) {
            if (event.kind != CourseMerge::Event::KeptOverRemoval || CourseMergeFolders::holds(round->result.course, event.place))
                events << event;
        }
        round->result.events = events;
    }
    round->folders = CourseMergeFolders::apply(project, round->result);
    round->files = filesOf(project, round->result.course);
    *write = changedOf(round->files);
    round->what = Round::Merged;
    return true;
}

void CourseSaver::merged(const QString &project, const Round &round)
{
    for (const auto &lesson : round.folders.lessonsBack)
        CourseRowRequests::restoreLesson(lesson.first, lesson.second);
    for (const CourseMerge::Event &event : round.result.events) {
        if (event.kind == CourseMerge::Event::Renumbered)
            m_renumbered << event;
        // The notice says the folder of what the other side removed is in the course's removal
        // folder; which one of its entries is written here.
        const QString folder = CourseMergeFolders::folderOf(event.place);
        const QString held = event.kind == CourseMerge::Event::Removed && event.by == CourseMerge::Side::Theirs && !folder.isEmpty()
                                 ? RemovedFolders::whereHeld(project, folder)
                                 : QString();
        if (!held.isEmpty())
            CMethodJieXi::writeSystemLog(QStringLiteral("removed by another program, kept %1 days in %2: %3")
                                             .arg(RemovedFolders::kKeepDays)
                                             .arg(QDir::toNativeSeparators(held), CourseMergeNotice::place(event.place)));
    }
    // Until the window reads the course again, it shows what it showed when it merged: that is
    // what the next merge starts from, with the merged files as what it read.
    m_base = CourseMerge::renumbered(round.mine, round.result.events);
    m_known = digestsOf(round.files);
    m_knownProject = QDir::cleanPath(project);
    const bool first = !std::exchange(m_mergedUnread, true);
    // Until the course is read again each merge meets the other side's changes anew: what she
    // was told already is not told again.
    QList<CourseMerge::Event> fresh;
    for (const CourseMerge::Event &event : round.result.events) {
        const QString said = CourseMergeNotice::place(event.place) + QString::number(event.kind) + QString::number(int(event.by));
        if (!m_told.contains(said)) {
            m_told.insert(said);
            fresh << event;
        }
    }
    if (first || CourseMergeNotice::tellsMore(fresh) || !round.missing.isEmpty())
        DialogRunner::showNotice(CourseMergeNotice::text(CourseFileAccess::courseName(QDir::cleanPath(project)), fresh,
                                                         round.missing));
    if (first && m_hooks.reloadCourse)
        m_hooks.reloadCourse();
}

CourseSaver::SetWrite CourseSaver::ended(const QString &project, bool ok, const QString &error,
                                         const FileLock::Holder &blockedBy)
{
    if (ok)
        return SetWrite::Written;
    CMethodJieXi::writeSystemLog(QStringLiteral("course files not written: %1").arg(error));
    if (!blockedBy.held && !blockedBy.othersLock)
        return SetWrite::Failed;
    DialogRunner::showNotice(courseFilesBusyText(blockedBy, project, true));
    return SetWrite::Told;
}

QString CourseSaver::courseFilesNotSavedText(const QString &project, int cause)
{
    // A link or a file on the way to a course file is named by its place in the course.
    QString where;
    if (FailureAdvice::kindOf(cause) == FailureAdvice::Kind::Link) {
        const QString course = QDir::cleanPath(project);
        for (const QString &file : {NavigationFiles::treeFilePath(course), NavigationFiles::frameFilePath(course),
                                    NavigationFiles::minFrameFilePath(course)}) {
            const QString obstacle = CoursePlace::obstacle(course, file.mid(course.size() + 1));
            if (!obstacle.isEmpty()) {
                CMethodJieXi::writeSystemLog(QStringLiteral("course files not saved: %1 lies in the way (a link or a file)")
                                                 .arg(QDir::toNativeSeparators(course + QLatin1Char('/') + obstacle)));
                where = CoursePlace::of(course, obstacle);
                break;
            }
        }
    }
    return QCoreApplication::translate("CourseSaver", "课程文件没有全部保存成功：%1\n%2")
        .arg(CourseFileAccess::courseName(QDir::cleanPath(project)), FailureAdvice::wordsAt(cause, where, project));
}

QString CourseSaver::courseFilesBusyText(const FileLock::Holder &holder, const QString &project, bool saving)
{
    const QString todo = saving ? QCoreApplication::translate("CourseSaver", "请等它保存完，或在那边关闭这门课程，然后再保存。")
                                : QCoreApplication::translate("CourseSaver", "请等它保存完，或在那边关闭这门课程，然后再打开。");
    const QString course = CourseFileAccess::courseName(QDir::cleanPath(project));
    if (holder.othersLock) {
        // Where the lock file lies is for whoever removes it: the day's log has it.
        CMethodJieXi::writeSystemLog(QStringLiteral("course files locked by user %1: %2")
                                         .arg(holder.owner, QDir::toNativeSeparators(CourseFileSet::lockPath(project))));
        return (saving ? QCoreApplication::translate(
                             "CourseSaver",
                             "课程“%1”的课程文件现在不能保存：它们的锁文件属于用户 %2，你既不能使用也不能替换它，所以无法知道 %2 "
                             "是不是正在保存。请过一会儿再保存；如果一直这样，请让 %2 或管理员删除这个锁文件（它在这台电脑上的位置"
                             "写在当天的日志里），或者允许你在课程文件夹里写入。")
                       : QCoreApplication::translate(
                             "CourseSaver",
                             "课程“%1”的课程文件现在不能检查：它们的锁文件属于用户 %2，你既不能使用也不能替换它，所以无法知道 %2 "
                             "是不是正在保存。请过一会儿再打开课程；如果一直这样，请让 %2 或管理员删除这个锁文件（它在这台电脑上的"
                             "位置写在当天的日志里），或者允许你在课程文件夹里写入。"))
            .arg(course, holder.owner);
    }
    if (!holder.known)
        return QCoreApplication::translate("CourseSaver", "课程“%1”的课程文件正由另一个程序保存。%2").arg(course, todo);
    // Its computer is off or its program was killed: nothing can be done there, only waited for.
    // Times are this computer's alone: since when the holder's file says is by its computer's
    // clock, which may be hours off ours.
    if (holder.stoppedFreshening()) {
        const QString when = QDateTime::currentDateTime().addMSecs(holder.staleInMs()).toString(QStringLiteral("HH:mm:ss"));
        return (saving ? QCoreApplication::translate("CourseSaver", "课程“%1”的课程文件由用户 %2 在电脑 %3 上的 %4 占用，但它已经 "
                                                                    "%5 秒没有动静（那台电脑可能关机了，或者程序已经退出）。请在 %6 以后再保存。")
                       : QCoreApplication::translate("CourseSaver", "课程“%1”的课程文件由用户 %2 在电脑 %3 上的 %4 占用，但它已经 "
                                                                    "%5 秒没有动静（那台电脑可能关机了，或者程序已经退出）。请在 %6 以后再打开这门课程。"))
            .arg(course, holder.user, holder.host, holder.program)
            .arg(holder.unchangedMs / 1000)
            .arg(when);
    }
    return QCoreApplication::translate("CourseSaver", "课程“%1”的课程文件正由用户 %4 在电脑 %5 上的 %2（进程 %3）保存。%6")
        .arg(course, holder.program, QString::number(holder.pid), holder.user, holder.host, todo);
}

bool CourseSaver::askWriteOver(const QString &project)
{
    // Keeping theirs writes nothing: Enter, Escape and the close mark keep.
    return TwoWayQuestion::ask(QCoreApplication::translate("CourseSaver",
                                                           "你打开课程“%1”以后，另一个程序保存了它的课程文件。用你的覆盖它们"
                                                           "（那边加上或改过的课文、栏目和页面会丢失），还是保留那边的，重新读入课程"
                                                           "（你此后对课文、栏目和页面的修改会丢失）？")
                                   .arg(CourseFileAccess::courseName(QDir::cleanPath(project))),
                               QCoreApplication::translate("CourseSaver", "用我的覆盖"),
                               QCoreApplication::translate("CourseSaver", "保留那边的"));
}

bool CourseSaver::askLetMissingGo(const QString &project, const QList<CourseMerge::Place> &missing)
{
    // Keeping what is there removes nothing more: Enter, Escape and the close mark keep.
    return TwoWayQuestion::ask(CourseMergeNotice::missingQuestion(CourseFileAccess::courseName(QDir::cleanPath(project)), missing),
                               QCoreApplication::translate("CourseSaver", "删除它"),
                               QCoreApplication::translate("CourseSaver", "保留找得到的部分"));
}
