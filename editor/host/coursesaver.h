#pragma once

#include "coursemerge.h"
#include "courseoutline.h"
#include "courserecords.h"
#include "coursefileset.h"
#include "filelock.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class CPageEditorBase;

// Writes the open course to disk for the editor window: one page through its editor (after a
// backup of its data file), the three navigation files, or all of them ("save all").
//
// A page left, saved or closed with the window is written only when the teacher changed it
// since it was loaded (its editor compares, backs the file up and writes): leaving a page never
// loses its edits, and a page only looked at keeps its file byte for byte. The
// course files too are written only where they differ, and as one set (CourseFileSet): a
// read-only one keeps all three as they are. The time guard (more than 5 s since
// the last save) only debounces the course files of a repeated save all. Every save answers
// whether all it had to write was written; a failed write keeps the old file and is told in
// Chinese; a read-only file or folder is refused whoever runs the editor; a course folder that
// is gone is not made again: nothing is saved and the teacher is told. Course files another
// editor saved since this one read them are not written over: under the course files' lock (so
// that nobody saves in between, however often others save) they are read and what each changed
// since this one read or wrote them is kept (CourseMerge), with the folders of what was kept
// (CourseMergeFolders); she is told truly what was kept and what went (CourseMergeNotice), and the
// course is read again. Where nothing is known of what it read, she chooses to keep theirs (the
// course is read again; Enter, it writes nothing) or to write over them.
class CourseSaver
{
public:
    struct Hooks
    {
        // Units and lessons of the course tree.
        std::function<CourseOutline()> outline;
        // The window's editor for a page key, or null when it has not made one.
        std::function<CPageEditorBase *(const QString &pageKey)> editorForKey;
        // Texts of the character strip, in strip order (new-character and pinyin-word pages).
        std::function<QStringList()> stripTexts;
        // Seconds since 1970 (the clock; replaced in tests).
        std::function<qint64()> now;
        // Reads the open course again from disk (after the teacher kept another editor's save).
        std::function<void()> reloadCourse;
    };

    // currentPath: the window's project folder for saving (strCurrentPath); lastSaveTime: its
    // time of the last save. Both stay the window's.
    CourseSaver(Hooks hooks, QString *currentPath, int *lastSaveTime);

    // Saves one page of the selected lesson and column. True when it was written or there was
    // nothing of it to write; false when its editor's write failed (the teacher is told).
    bool savePageContent(struKeWenNeiRongInfo page);
    // Save all: the navigation files (unless force is false and the last save was 5 s ago or
    // less) and the open page. True when everything it wrote was written.
    bool saveFunctionContent(bool force = false);
    // The three navigation files now; true when all three were written.
    bool saveJsonFile();
    // The window read the course (it shows what its files hold): what a later save starts from.
    // Where another program saved the course files since, a save keeps what both changed
    // (CourseMerge), tells the teacher and has the course read again.
    void noteCourseRead();

    // The window lets the course go without saving it: folders made for items no save wrote go
    // (CourseFolderActs).
    void courseLeft();

    // The record of the page saved last.
    struKeWenNeiRongInfo openPage() const { return m_openPage; }
    // Whether the last save all skipped the navigation files.
    bool lastSaveAllDebounced() const { return m_debounced; }

    // The page data file of a page of the selected lesson and column.
    static QString pageDataFile(const struKeWenNeiRongInfo &page);
    // What the teacher is told when the course files could not all be written: the course by
    // its folder's name, what stood in the way (cause: errno) and what to do.
    static QString courseFilesNotSavedText(const QString &project, int cause);
    // What the teacher is told when another running program holds the course files' lock, or
    // the lock is another user's file that cannot be taken: whose it is and what to do (saving:
    // save again; otherwise: open the course again).
    static QString courseFilesBusyText(const FileLock::Holder &holder, const QString &project, bool saving);

private:
    qint64 now() const;
    // The project's "vemoyw" folder is there; otherwise nothing is saved (tell: the teacher
    // is told).
    bool courseFolderThere(const QString &project, bool tell) const;
    // folderLooked: the course folder was looked at just now by the same save.
    bool savePage(const struKeWenNeiRongInfo &page, bool tell, bool folderLooked = false);
    // The course files written; *folderGone (where given) set when the course folder is gone or
    // not reached (the teacher was told), and nothing was written.
    bool writeCourseFiles(bool *folderGone);
    // written: what a save that went through wrote; null where it did not. *folderThere false:
    // the course folder is gone or not reached (told).
    bool writeCourseFilesOnce(const QString &project, std::optional<CourseMerge::Course> *written, bool *folderThere);
    // The folders the window's acts made or moved agree with the course files: as written, or
    // where a save did not go through, as they were before it began (CourseFolderActs).
    void settleFolders(const QString &project, const std::optional<CourseMerge::Course> &written) const;
    // What the save under the course files' lock came to.
    struct Round;
    bool decide(const QString &project, const QList<CourseFileSet::File> &files, const QStringList &known,
                const QList<CourseFileSet::File> &onDisk, Round *round, QList<CourseFileSet::File> *write);
    // After a merge was written: rows of lessons brought back, what she is told, what the next save
    // starts from.
    void merged(const QString &project, const Round &round);
    // The digests of the three course files as this window read or wrote them last.
    QStringList knownDigests(const QString &project) const;
    // Her course is what the course files hold as this window read or wrote them last, they hold
    // it still, and no act's folder is owed: a save has nothing of them to write or to merge.
    bool courseFilesAsKnown(const QString &project) const;
    enum class SetWrite { Written, Failed, Told };
    SetWrite ended(const QString &project, bool ok, const QString &error, const FileLock::Holder &blockedBy);
    // The teacher's answer when another program saved the course files since they were read and
    // nothing is known of what this window started from: true to write over them.
    static bool askWriteOver(const QString &project);
    // The teacher's answer where items kept over a removal miss folders: true to let them go
    // (Enter keeps what can be had).
    static bool askLetMissingGo(const QString &project, const QList<CourseMerge::Place> &missing);
    // The course the window shows, its three files, and the course those files hold.
    CourseMerge::Course shownCourse() const;
    static QList<CourseFileSet::File> filesOf(const QString &project, const CourseMerge::Course &course);
    static CourseMerge::Course courseOf(const QList<CourseFileSet::File> &files);
    static QStringList digestsOf(const QList<CourseFileSet::File> &files);

    Hooks m_hooks;
    QString *m_currentPath;
    int *m_lastSaveTime;
    struKeWenNeiRongInfo m_openPage;
    bool m_debounced = false;
    // What the next merge starts from: the course files as read or written last, or after a merge
    // the course as the window showed it then (her items renumbered as the merge gave them).
    std::optional<CourseMerge::Course> m_base;
    QStringList m_known;                          // the files' digests as read or written last
    QString m_knownProject;                       // of this course folder
    bool m_mergedUnread = false;                  // merged with another's save, not read again yet
    QList<CourseMerge::Event> m_renumbered;       // her items the merges since renumbered
    QSet<QString> m_told;                         // what the notices since told
};
