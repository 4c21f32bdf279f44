#pragma once

#include "filewatch.h"
#include "insidefolder.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <sys/stat.h>

// Who holds a lock file (FileLock), as its file says, and whether that holder still holds it.
//
// The file's text names the holder: process, program, computer, user, a word of its own, the
// holder's writer text (WorkFileWriter) and since when. Only this computer can tell whether a
// process of its own runs: such a holder is judged by the system, and by its file's age on this
// computer's clock. Any other (another computer's, another pid namespace's, one whose writer
// tells nothing here) is judged by its file alone and by this computer's own clock alone: a
// holder keeps its file fresh while it holds it (its time is touched every third of the lock's
// stale age), so a file this process has seen unchanged (the same file, its times, size and text)
// for the stale age of this computer's monotonic clock was let go. A time another computer wrote
// is never compared with this computer's clock: two computers' clocks may be hours apart (one
// never set, a wrong time zone), and either way a live holder would lose its lock.
class LockHolder
{
public:
    qint64 pid = 0;
    // As the file says, cut to ShownName::kMaxLength and without control or direction marks: a
    // stranger's file writes nothing else into a message.
    QString program;
    QString host;
    QString user;
    QDateTime since;        // when it was taken, as the file says (else when it was written)
    QString owner;          // the account that owns the lock file
    QString writer;         // the holder's WorkFileWriter text; "" in a version before's file
    QDateTime written;      // when the file was last written (its holder keeps it fresh)
    bool known = false;     // the file could be read
    bool held = false;      // a running process holds the lock (after a failed tryLock())
    bool othersLock = false;   // OtherUserError: owner's lock file, which may or may not be held

    // A holder judged by its file alone: when this process first saw its file as it is now (ms
    // of the monotonic clock the judgement uses), for how long it has seen it unchanged since, and
    // after how long unchanged it counts as let go (0: never). -1 for a holder judged otherwise.
    qint64 seenSinceMs = -1;
    qint64 unchangedMs = -1;
    qint64 staleAfterMs = 0;
    bool judgedByItsFile() const { return seenSinceMs >= 0; }
    // Its file was last seen changing longer ago than its holder keeps it fresh: the holder has
    // stopped (its computer is off, its program was killed), and the lock is taken once its file
    // stays so for staleInMs() more.
    bool stoppedFreshening() const;
    qint64 staleInMs() const;

    // The text of a lock file this process makes.
    static QByteArray textOfThisProcess();
    // What the entry of a lock file tells of its holder: its owner and when it was last written.
    static LockHolder ofEntry(const struct stat &entry);
    // The holder the regular file open at fd names, found as entry.
    static LockHolder read(int fd, const struct stat &entry);
    // The lock file name in folder as it names its holder. Only a regular file is opened (without
    // following a link, without waiting) and only its first few kilobytes are read. Where
    // *pinnedFd is -1 the file read stays open there: while it is, no other file gets its inode
    // number, so (device, inode) tells it from whatever lies at the name later.
    static LockHolder readIn(const InsideFolder &folder, const QString &name, int *pinnedFd = nullptr);
    // Names a holder whose file could not be read by its process of this computer, as the
    // system's table of locks tells it.
    void nameProcessHere(qint64 pid);

    // Its process may still run: one of this computer as the system tells (by its writer's text:
    // computer, boot, pid namespace, process and its start; a version before's by its host name,
    // user and process), any other always (nobody here can tell).
    bool mayRun() const;
    // Its process ended as far as this computer tells.
    bool endedHere() const;
    // It keeps its file fresh, as judged above with ageMs as the stale age (0: always). A holder
    // judged by its file is looked at now: this is one look of the watch.
    bool keepsFresh(qint64 ageMs);

    // Keeps the lock file open at fd fresh, a third of ageMs at a time, until letGo(fd) (before
    // fd is closed). A child made by fork() keeps none of its parent's.
    static void keepFresh(int fd, qint64 ageMs);
    static void letGo(int fd);

    // For tests: the clock of the watch runs ms further from now on, as if this process had
    // watched that much longer.
    static void passTimeForTests(qint64 ms);

    // The file as this process saw it: any change of a holder's (its touch, its text) changes it.
    using Stamp = FileWatch::Stamp;

    // The file as this process read it.
    const Stamp &stamp() const { return m_stamp; }

private:
    void stamp(const struct stat &entry);
    bool judgedHere() const;

    Stamp m_stamp;
};
