#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// The folders the course tree and the column strip remove and copy: a lesson's folder is
// "vemoyw/html/<lesson id>" in the project folder, a column's "<lesson folder>/<column id>", a
// page folder lies below it in "<folder part 1>". Ids and folder parts come from the course
// files, so each is checked to be one plain name before a name is made of it. Every folder is
// reached beneath the project folder without following a link: a course may hold links into
// another course, and nothing of that one is removed or written.
class CourseTreeFolders
{
public:
    CourseTreeFolders() = delete;

    // "<project>/vemoyw/html/<id>", or "" when the project or the id cannot name that folder
    // (no project, an id that is not a positive number).
    static QString itemFolder(const QString &projectPath, const QString &idText);

    // What a removal came to: done (removed, or there was nothing to remove), or refused, by
    // a link on the way (its name beneath the project) or for the system's reason.
    struct Removal
    {
        bool done = false;
        QString link;
        QString linkPlace;   // the link's place in the course, in the teacher's words
        QString reason;      // for the log
        int cause = 0;       // errno of what stood in the way
        QString course;      // the course folder it was met in (whether it lies on a share)
    };
    // Removes the folder of a tree item (unit or lesson) with everything in it: it goes where a
    // merge can bring it back (RemovedFolders). A link in its place is removed itself; a link on
    // the way to it refuses the removal.
    static Removal removeItemFolder(const QString &projectPath, const QString &idText);
    // The same for the folders of several items as one removal (a unit and its lessons).
    static Removal removeItemFolders(const QString &projectPath, const QStringList &idTexts);
    // The same for the folder of a column of a lesson, and for a page's folder.
    static Removal removeColumnFolder(const QString &projectPath, int lessonId, int columnId);
    static Removal removePageFolder(const QString &projectPath, int lessonId, int columnId, const QString &dirPart1);
    // The teacher's words for a removal refused, by what stood in the way; what is "课文",
    // "单元" or "栏目“…”".
    static QString refusedText(const QString &what, const Removal &removal);
    // The teacher's words where a delete whose save did not go through keeps the item but could
    // not bring its folders back yet (CourseFolderActs: they come at the next save or opening).
    static QString notBroughtBackText(const QString &what);

    // The link on the way to the folder new folders go into: the lessons' folder, or with
    // lessonId a lesson's, with columnId too a column's; "" when there is none. Nothing is
    // made while there is one: it would land beyond the link.
    static QString linkOnTheWay(const QString &projectPath, int lessonId = 0, int columnId = 0);
    enum class Making { Copy, New };
    // The teacher's words for a making refused by the link (its name beneath the project).
    static QString makingRefusedText(Making making, const QString &projectPath, const QString &link);

    // Ids of new items of the course: two programs saving one course folder (two computers on a
    // share) never hand out one id into one folder. An id is taken only where this program made
    // its folder first (mkdir: a folder there is another program's, and the next id is tried),
    // and never one the open course or its tree and frame files on disk name. Where no folder can
    // be made (a read-only course, a link on the way) the id source's next id is given as it is.
    // first: the id to try first (one handed out already).
    static int newLessonId(const QString &projectPath, const QSet<int> &taken = {});
    static int newColumnId(const QString &projectPath, int lessonId, const QSet<int> &taken = {});
    // A page's folder is "<word><id>" in its column's folder.
    static int newPageId(const QString &projectPath, int lessonId, int columnId, const QString &word,
                         const QSet<int> &taken = {}, int first = 0);
    // A new column's folder made by newColumnId() goes again where nothing was put in it.
    static void letGoOfNewColumn(const QString &projectPath, int lessonId, int columnId);
    // The lesson and column ids the course's tree and frame files on disk name.
    static QSet<int> idsOnDisk(const QString &projectPath);

    // "vemoyw/html/<lesson>/<column>/<folder part 1>", or "" when a part is not plain.
    static QString pageFolderName(int lessonId, int columnId, const QString &dirPart1);
    // Makes the page folder to and copies the folders and files of the page folder from into
    // it (both names beneath the project folder); files already there are kept. Links are not
    // followed: those met (a page folder or anything in it) go into linksLeft, as names beneath
    // the project folder. A page folder that never was is copied as the empty folder it is;
    // Gone where it was removed (a removal keeps it, RemovedFolders): nothing is made. Failed,
    // with the reason, when to cannot be made or a file could not be copied.
    enum class PageCopy { Copied, Gone, Failed };
    static PageCopy copyPageFolder(const QString &projectPath, const QString &from, const QString &to,
                                   QStringList *linksLeft, QString *reason);
    // Whether the page folder at name (beneath the project folder) was removed: it is not there
    // and a removal keeps it (another program removed its page, column, lesson or unit).
    static bool pageFolderRemoved(const QString &projectPath, const QString &name);
};
