#pragma once

#include "insidefolder.h"
#include "lockholder.h"
#include "ownworkfiles.h"
#include "shownname.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

#include <sys/stat.h>

// A lock that a process holds while it changes a set of files, and that nobody holds once the
// process is gone. The lock is its file: whoever made the file under the lock's name holds it,
// and lets go by removing it. The file's text names the holder (process, program, computer, user,
// the holder's writer text of WorkFileWriter, since when). Nothing is synced to the disk for it.
//
// The file is made, and a stale one replaced, only by the process that made the guard folder
// "<lock>.taking" (OwnWorkFiles::Kind::LockTaking) beside it, for that moment: a mkdir fails on a
// taken name at the one place that decides it on every file system the program supports (a
// share's server, not each computer that mounts it), while an exclusive create does not on every
// share (smbnetfs opens an existing file for it). So two processes, of one computer or of two,
// through one view of the folder or through two, never both make it; and a lock file seen empty
// or half-written while nobody holds the guard was left so by a maker that was killed. A guard
// left by a killed process goes: on a disk of this computer, where its maker holds a flock on it,
// at once where its time says that no taker of now made it, else once it is a few seconds old;
// elsewhere once this process has seen it unchanged a few seconds. A time ahead of this computer's
// clock never keeps it.
//
// A file at the name whose holder is gone is taken over. Only this computer can tell that one of
// its own processes is gone: a holder of this computer whose process ended (of this boot, or of
// an earlier one) is gone at once. A holder keeps a flock on its file where the system has flocks:
// a flock held is a holder (a second lock of this process, another user's process), a free one
// tells only that none of this process's locks holds its own file (another view of the folder,
// bindfs, has flocks of its own). Any other holder (another computer's, another boot's or pid
// namespace's) keeps it while this process has not seen its file unchanged for the stale age
// (LockHolder): a holder keeps its file fresh while it holds it (its time is set every third of
// that age), so only a file let go or left by a process gone elsewhere stays as it is, and no
// other computer's clock is ever compared with ours. The file replaced goes aside first and is
// checked to be the one judged.
//
// Whatever else lies at the name (a folder, a link, a pipe, a device: a course folder comes from
// anywhere), or at the guard's (anything but a folder), is never opened or waited on; it is set
// aside as "<name>.notalock-<yyyyMMddHHmmss>" and the lock is taken. What is moved aside and what
// is set aside are the program's work files (OwnWorkFiles); what a process left under a private
// name is swept by the next holder, whoever it is, once it is certainly unused.
//
// A file is closed before it is renamed or removed (an SMB share refuses both for a file that is
// open).
//
// Another user's lock file that this process cannot read is judged by the system's table of
// locks (/proc/locks) where its locks are seen here, else by its age; one that nobody holds is
// replaced where the folder lets us. Where the folder lets us make no file but the lock file there
// may be written, the lock is held on that file in place. Where nobody can tell or the folder
// does not let us, the lock is not taken and the error says whose lock file it is.
//
// On a file system mounted read-only a lock file that is there is locked through a descriptor
// for reading (it still excludes a process writing through another mount); none can be made
// there (ReadOnlyError): whoever only reads goes on without it.
class FileLock
{
public:
    explicit FileLock(const QString &path);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // The age after which a lock on a file system without locks is taken over from a process
    // that still runs or may run (another computer's): for a holder elsewhere, the time this
    // process has seen its file unchanged; 0 never (for holders that keep the lock longer than a
    // save). It is also the age after which a file whose flock is free is taken from a holder that
    // may hold it elsewhere (an hour where it is 0), and a holder keeps its file fresh a third of
    // it at a time. A course save of 1,000 pages took 70 ms (median) and 200 ms at worst on a busy
    // machine; 30 s leaves room for the syncs of a slow USB stick and still lets a later save
    // through soon.
    static constexpr int kSaveStaleAgeMs = 30000;
    void setStaleAge(int ms) { m_staleAgeMs = ms; }

    using Holder = LockHolder;

    // What the caller just listed of the lock's folder (InsideFolder::list), for the next take:
    // the lock's name not among them is taken as free without a look of its own, and what takers
    // left is swept from them without a listing of its own.
    void setListed(const QStringList &names);

    // Takes the lock, waiting up to waitMs for a holder to let go. False when it is busy or the
    // lock file cannot be made (see error() and holder()).
    bool tryLock(int waitMs = 0);
    // Told in each round of a wait for a busy lock (about every 20 ms, on the thread that waits)
    // who keeps it now and how long the wait has gone on; false ends the wait (busy).
    using Told = std::function<bool(const Holder &holder, qint64 waitedMs)>;
    // The same, telling each round to told; past waitMs it also goes on for a holder judged by its
    // file that has not changed since the wait began: its holder stopped keeping it fresh, so the
    // lock is taken once the file stays so for the stale age. A change (its holder lives) ends it.
    bool tryLock(int waitMs, const Told &told);
    void unlock();
    bool isLocked() const { return m_fd >= 0; }
    QString path() const { return m_path; }

    enum Error {
        NoError,
        BusyError,         // a running process holds it
        CannotMakeError,   // no lock file can be made or opened here
        OtherUserError,    // another user's lock file, neither lockable nor replaceable by us
        ReadOnlyError      // the file system is mounted read-only: no lock file can be made or locked
    };
    Error error() const { return m_error; }
    // Why the lock was not taken, for the log.
    QString errorString() const { return m_errorString; }
    // The system's cause (errno) where no lock file could be made or locked; 0 otherwise.
    int errorCause() const { return m_errorCause; }

    // The longest name of a program, computer or user a holder is shown with.
    static constexpr int kMaxFieldLength = ShownName::kMaxLength;

    // Who holds the lock as its file says: after a failed tryLock(), the holder that kept it.
    Holder holder() const { return m_holder; }
    // The lock file at path as it names its holder (LockHolder::readIn).
    static Holder readHolder(const QString &path);

    // For tests: pretend the file system has no locks of its own.
    static void setNativeLocksForTests(bool enabled);
    // For tests: called by a process that holds the guard "<lock>.taking", right after it made it,
    // before it makes the lock file or moves a stale one aside (a test stops the process there).
    static void setBreakStepForTests(std::function<void()> step);
    // For tests: called by a process that judged a guard "<lock>.taking" stale, right before it
    // moves it aside to clear it.
    static void setClearStepForTests(std::function<void()> step);

private:
    enum class Attempt { Taken, Busy, Failed, Again };
    Attempt attempt();

    // The file at the name is judged: a holder keeps it (Busy), or it is replaced under the guard.
    // On a file system mounted read-only it is locked for reading instead.
    Attempt judge(const struct stat &found);
    // Whether the holder its file names keeps it; flocked: this process got the file's flock (-1:
    // the file system has none, 0: refused, 1: got it).
    bool keeps(LockHolder holder, int flocked, qint64 staleAgeMs);
    // Another user's file that this one cannot read, judged by the system's table of locks.
    Attempt notOurs(const struct stat &found);
    // With the guard folder made ("<lock>.taking"), the lock file is made, or the one judged
    // (judged: as it was read) replaced; without it, what holds the guard is looked at.
    // judgedFd: the file judged, held open where that keeps its number (-1 on a share).
    Attempt takeGuarded(const LockHolder::Stamp *judged, int judgedFd = -1);
    Attempt underGuard(const LockHolder::Stamp *judged, int judgedFd);
    // With the guard: the lock file made under the free name.
    Attempt makeHeld();
    // The name is seen, but nothing opens by it: a view of the folder (bindfs) still shows a file
    // removed below it a moment ago.
    bool shownButGone() const;
    // Another process holds the guard: it is waited for, or cleared where a killed one left it.
    Attempt guardFound(const QString &guard);
    // A guard folder as found (its entry; held open where that keeps its number), and whether it
    // still lies at a name.
    struct Guard
    {
        int fd = -1;
        bool known = false;
        struct stat entry = {};
        Guard() = default;
        Guard(Guard &&other) noexcept : fd(std::exchange(other.fd, -1)), known(other.known), entry(other.entry) {}
        Guard(const Guard &) = delete;
        Guard &operator=(const Guard &) = delete;
        ~Guard();
        bool isAt(const InsideFolder &folder, const QString &name) const;
        // A process of this computer holds its flock: the taker that made it, on a disk of this
        // computer.
        bool heldHere() const;
    };
    Guard guardAt(const QString &guard) const;
    // A guard this process just made, on a disk of this computer held open with its flock while it
    // holds the guard (elsewhere nothing: its identity is its short hold).
    Guard hold(const QString &guard) const;
    // The guard (or clearing mark) this process made and held that long goes where it is still its.
    void release(const QString &name, const Guard &held, const QElapsedTimer &holding);
    // A guard left by a killed taker: elsewhere, or held by a taker of this computer (stopped), once
    // this process has seen it unchanged for a guard's age; on a disk of this computer, its flock
    // free, at once where its time says that no taker of now made it, else once it is as old as a
    // guard's age.
    bool isStale(const Guard &guard);
    // A stale guard goes, cleared by one process at a time.
    void clearStale(const QString &guard, const Guard &found);
    // The empty folder found at name goes aside and is removed; another one there meanwhile stays.
    void takeAwayFolder(const QString &name, const Guard &found);
    // A guard of this process's goes: renamed aside, then removed.
    void letGoOf(const QString &name);
    // Moves the file at name aside, checks it is the one judged and removes it; false with errno
    // (EAGAIN: another file lies there now, which stays).
    bool takeAway(const QString &name, const LockHolder::Stamp &judged, int judgedFd);
    // Where the folder lets us make nothing: the file judged is held in place.
    Attempt holdInPlace(const LockHolder::Stamp &judged);
    Attempt busy(const LockHolder &holder);
    // Ends a wait for a busy lock: its holder keeps it.
    bool refuseBusy();
    Attempt notOpened(int cause);
    // A cause that passes in a moment: the step is tried again (remembered in m_passingCause).
    bool passing(int cause);

    // Anything but a regular file at name (the lock's) or a folder (the guard's) goes aside.
    Attempt setAside(const QString &name, const struct stat &found);
    // A file of this process's text made under the name by an exclusive create, flocked where the
    // file system has flocks: its descriptor, or -1 with errno.
    int makeExclusive(const QString &name);
    // flock on a file just made, tried again while another process holds it for a look.
    void lockMade(int fd);
    // Closes the file open at fd and removes it from the name where it still lies there (looked:
    // checked first; an SMB share removes no file that is open). One that cannot go is emptied: it
    // names nobody. False with errno where it was not removed (ENOENT: another file lies there).
    bool removeAndClose(const QString &name, int fd, bool looked = true);
    void sweepLeftovers();
    // The folder, as one name for every way it is reached (a sweep of it is due once in a while).
    QString sweepKey() const;
    // A folder only its name counts for (a guard): no rights of its own set, nothing looked at.
    bool makeBare(const QString &name) const;
    // What lies under a private name of that kind of writer's was left there: moved aside by this
    // process where it is not looking at it now, one of a process this computer tells gone, another
    // computer's once this process has seen it unchanged as long as its holder or taker would keep
    // it so.
    bool leftUnused(OwnWorkFiles::Kind kind, const QString &writer, const QString &name, bool folder) const;
    Attempt fail(Error error, const QString &text);
    // CannotMakeError, or ReadOnlyError for EROFS; the system's words for cause follow text.
    Attempt cannotMake(int cause, const QString &text);

    QString m_path;
    QString m_name;
    InsideFolder m_folder;
    int m_fd = -1;
    int m_staleAgeMs = kSaveStaleAgeMs;
    bool m_shared = false;
    bool m_local = false;     // a disk of this computer, or a view of one (MountAbilities::Place::Local)
    int m_passingCause = 0;
    Error m_error = NoError;
    QString m_errorString;
    int m_errorCause = 0;
    Holder m_holder;
    QElapsedTimer m_taken;            // since the lock was taken
    QStringList m_listed;             // setListed()
    bool m_listedAll = false;         // m_listed holds what the caller listed, for the next take
    bool m_listedFirst = false;       // the take's first look is m_listed's
    bool m_listedSweep = false;       // and so is its sweep
};
