#pragma once

#include "insidefolder.h"
#include "lockholder.h"
#include "shownname.h"

#include <QString>

#include <functional>

#include <sys/stat.h>

// A lock that a process holds while it changes a set of files, and that nobody holds once the
// process is gone. The system's advisory lock (flock) on the lock file decides where it can tell:
// it goes with the process that held it, whatever the file says, so an empty or half-written
// file, one of another user, or one naming a process that ended is simply taken over. Nothing is
// synced to the disk for it. The file's text (process, program, computer, user, the holder's
// writer text of WorkFileWriter, since when) names the holder when the lock is busy.
//
// A free flock proves only that nobody holds the file through this view of the folder: flocks
// taken through a FUSE view of it (bindfs) and through the folder below, or on another computer
// that shares it without sharing locks, do not see each other. So a file whose flock is free is
// taken only where this computer tells its holder gone (a process of this boot that ended, an
// earlier boot of this computer; a version before's file of this host whose process ended), or
// where it is this process's own. A holder whose process runs here keeps it while its file is
// younger than the stale age (an hour where there is none); any other (another computer's,
// another boot's or pid namespace's, a version before's of another host) while this process has
// not seen its file unchanged for that long (LockHolder): a holder keeps its file fresh while it
// holds it (its time is touched every third of that age), so only a file let go or left by a
// process gone elsewhere stays as it is, and no other computer's clock is ever compared with ours.
//
// A lock file appears under its name whole: it is written under a private name first and then
// linked to the lock's name, which fails when the name is taken. The flock that proves a holder
// is taken on what everyone opens by the lock's name, checked to hold the text just written (on
// a FUSE mount that goes by paths, ntfs-3g or bindfs, each name of a hard link is a node of its
// own). Whatever else lies at the name (a folder, a link, a pipe, a device: a course folder
// comes from anywhere) is never opened or waited on; it is set aside as
// "<lock>.notalock-<yyyyMMddHHmmss>" and the lock is taken. The private names, the mark and
// what is set aside are the program's work files (OwnWorkFiles); a private name names its process
// (WorkFileWriter), and what a process left under one is swept by the next holder once that
// process is gone for certain.
//
// Where the file system has no such locks, the text decides instead: a file that cannot be
// read, that names a process of this computer that is gone or another user's, or that is stale
// as above, is taken over; another computer's is kept until this process has seen it unchanged
// for the stale age (nobody here can tell whether its process runs). Only the process that holds
// "<lock>.breaking" (made the same way, held for a moment, set aside as the lock's name when it
// is no file) replaces a stale file: it moves it aside, checks it is the one it found, and links
// its own to the free name.
//
// Another user's lock file that this process can open only for reading, or not at all, cannot
// always be locked (on NFS an exclusive flock needs a descriptor open for writing). The
// system's table of locks (/proc/locks) then tells whether a process of this computer holds it;
// one that nobody holds (and that no holder may hold elsewhere, as above) is replaced where the
// folder lets us. Where nobody can tell (a network
// file system) or the folder does not let us, the lock is not taken and the error says whose
// lock file it is.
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
    // For tests: called by a process that holds "<lock>.breaking", right before it moves the
    // stale lock file aside (a test stops the process there).
    static void setBreakStepForTests(std::function<void()> step);

private:
    enum class Attempt { Taken, Busy, Failed, Again };
    Attempt attempt();
    // Nothing at the name: our file takes it.
    Attempt makeFirst();

    // The ways of taking the lock file found at the name, one chosen per lock by what its file
    // system supports and changed once where the file system answers otherwise: its own locks
    // (flock on what the name opens); the same through a descriptor for reading where it is
    // mounted read-only; the holder's text and age where it has no locks.
    using Way = Attempt (FileLock::*)(const struct stat &found);
    void chooseWay();
    Attempt switchWay(Way way, const struct stat &found);
    Attempt byFlock(const struct stat &found);
    Attempt byFlockReadOnly(const struct stat &found);
    Attempt byText(const struct stat &found);
    // Another user's file that this user may only read: locked for reading where the system lets
    // it, else judged by the system's table of locks (notOurs).
    Attempt othersFile(const struct stat &found);
    Attempt notOurs(const struct stat &found, bool opened);

    // What becomes of the file found once it is locked (its descriptor), or once its lock is
    // refused otherwise than by a file system without locks (the errno).
    using Locked = std::function<Attempt(int fd)>;
    using Refused = std::function<Attempt(int cause)>;
    // fd, opened by the name, is locked at once where it is still the file found; it is closed
    // unless locked. A busy lock names its holder; a file system without locks takes byText.
    Attempt lockFound(int fd, const struct stat &found, const Locked &locked, const Refused &refused);
    Attempt lockForReading(const struct stat &found, const Locked &locked, const Refused &refused);
    // Locked: a file of ours takes its place (or it stays ours where none can be made).
    Attempt holdLocked(int fd, bool writable);
    Attempt busy();
    // Ends a wait for a busy lock: its holder keeps it.
    bool refuseBusy();
    Attempt notOpened(int cause);
    // Whether the holder of a file whose flock is free may hold it where this view does not see
    // (then it is m_holder).
    bool mayHoldElsewhere(Holder holder);

    // Anything but a regular file at name (the lock's, the mark's) goes aside.
    Attempt setAside(const QString &name, const struct stat &found);
    Attempt breakStale(const struct stat &found);
    // Another process's mark is there: it waits for it, or clears a mark left by a killed one.
    Attempt markFound(const QString &breaker);
    // Holding the mark: the stale file found gives way to ours.
    Attempt replaceStale(const struct stat &found, const QString &breaker, int mark);
    // A lock file with this process's text made under a private name and then given name (IfFree
    // or Replace); its descriptor as the name opens it (locked with flock where lockIt and the
    // system can), or -1 with errno: EEXIST where the name holds another's file by then, or
    // another process locked ours first (it takes ours over).
    int makeWhole(const QString &name, InsideFolder::Rename how, bool lockIt);
    // A private file takes a free name as a second name where the file system has hard links,
    // else by a rename that keeps whatever is there (FAT); chosen once per lock.
    bool giveName(const QString &temp, const QString &name, InsideFolder::Rename how);
    bool writePrivate(const QString &temp, const QByteArray &text);
    int openMade(const QString &name, const QByteArray &text, bool lockIt);
    // flock on a file just made, tried again while another process holds it for a look.
    static bool lockMade(int fd);
    bool removeIfSame(const QString &name, int fd);
    void sweepLeftovers() const;
    Attempt fail(Error error, const QString &text);
    // CannotMakeError, or ReadOnlyError for EROFS; the system's words for cause follow text.
    Attempt cannotMake(int cause, const QString &text);

    QString m_path;
    QString m_name;
    InsideFolder m_folder;
    int m_fd = -1;
    int m_staleAgeMs = kSaveStaleAgeMs;
    Way m_way = &FileLock::byFlock;
    bool m_hardLinks = true;
    Error m_error = NoError;
    QString m_errorString;
    int m_errorCause = 0;
    Holder m_holder;
};
