#pragma once

#include "courserecords.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The folders the window's acts made or moved before the course files say so: a new lesson's,
// column's or page's folder is made when the item is made, and a deleted item's folder goes where
// removals go (RemovedFolders) before the course files are saved without it. Until a save of the
// course files goes through, or a window reads them, such a folder is noted here (a record on this
// computer too, so that a program ended meanwhile leaves nothing half). A save that does not go
// through leaves the course as it was before it began: a folder made for an item the window no
// longer shows goes where removals go, and a folder moved for an item the window shows again comes
// back. Where that cannot be done now (the share does not answer), it is done at the next save or
// opening of the course on this computer, by what its course files then list. What another
// program of this computer did that still runs is its own (its item on its screen, its save under
// way); what a program that ended did is settled by the next one.
//
// Names are beneath the project folder ("vemoyw/html/<lesson>[/<column>[/<page folder>]]").
// Thread-safe; no widget.
class CourseFolderActs
{
public:
    CourseFolderActs() = delete;

    // A folder this program made for a new item.
    static void made(const QString &projectPath, const QString &name);
    // A folder a delete moved where removals go.
    static void moved(const QString &projectPath, const QString &name);

    // What is still owed after settle() or bringBack(): folders that could not be put back now, and
    // folders made that could not go.
    struct Owed
    {
        QStringList notBack;
        QStringList notGone;
        bool isEmpty() const { return notBack.isEmpty() && notGone.isEmpty(); }
    };
    // Brings the folders a delete moved back to their places at once (its save did not go through
    // and the window shows the item again); what cannot come now stays owed.
    static Owed bringBack(const QString &projectPath, const QStringList &names);
    // Makes the folders noted agree with the course: listed, the folders of what the course files
    // on disk list (as written or read last); shown, those of what the window shows. A folder made
    // for an item listed is the course's now; one made for an item neither lists nor shows goes
    // where removals go. A folder moved for an item both list and show comes back; one moved for
    // an item neither lists nor shows stays where removals keep it. Anything else waits.
    static Owed settle(const QString &projectPath, const QSet<QString> &listed, const QSet<QString> &shown);

    // The folders of the lessons, columns and pages of a course.
    static QSet<QString> foldersOf(const QList<struKeWenNeiRong> &lessons);
    // What is noted of a course (tests).
    static QStringList noted(const QString &projectPath);
    // Tests that play two teachers' windows in one program: the acts from now on are this actor's,
    // as another program's would be ("": this program's).
    static void setActorForTests(const QString &actor);

    // While one lives on a thread, folders made there are not an act's (a save's merge claims its
    // own and lets them go itself).
    class NotAnAct
    {
    public:
        NotAnAct();
        ~NotAnAct();
        NotAnAct(const NotAnAct &) = delete;
        NotAnAct &operator=(const NotAnAct &) = delete;
    };
};
