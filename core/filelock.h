#pragma once

#include <QDateTime>
#include <QString>

// A lock that a process holds while it changes a set of files, and that nobody holds once the
// process is gone. The system's advisory lock (flock) on the lock file decides: it goes with
// the process that held it, whatever the file says, so an empty or half-written file, one of
// another computer or another user, or one naming a process that ended is simply taken over.
// Nothing is synced to the disk for it. The file's text (process, program, computer, user)
// only names the holder when the lock is busy.
//
// Where the file system has no such locks, the text decides instead: a file that cannot be
// read, that names another computer or user or a process that is gone, or that is older than
// the stale age, is taken over.
class FileLock
{
public:
    explicit FileLock(const QString &path);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    // The age after which a lock on a file system without locks is taken over from a process
    // that still runs; 0 never (for holders that keep the lock longer than a save). A course
    // save of 1,000 pages took 70 ms (median) and 200 ms at worst on a busy machine; 30 s leaves
    // room for the syncs of a slow USB stick and still lets a later save through soon.
    static constexpr int kSaveStaleAgeMs = 30000;
    void setStaleAge(int ms) { m_staleAgeMs = ms; }

    // Takes the lock, waiting up to waitMs for a holder to let go. False when it is busy or the
    // lock file cannot be made (see error() and holder()).
    bool tryLock(int waitMs = 0);
    void unlock();
    bool isLocked() const { return m_fd >= 0; }
    QString path() const { return m_path; }

    enum Error { NoError, BusyError, CannotMakeError };
    Error error() const { return m_error; }
    // Why the lock was not taken, for the log.
    QString errorString() const { return m_errorString; }

    struct Holder
    {
        qint64 pid = 0;
        QString program;
        QString host;
        QString user;
        QDateTime since;
        bool known = false;   // the file could be read
        bool held = false;    // a running process holds the lock (after a failed tryLock())
    };
    // Who holds the lock as its file says: after a failed tryLock(), the holder that kept it.
    Holder holder() const { return m_holder; }
    static Holder readHolder(const QString &path);

    // For tests: pretend the file system has no locks of its own.
    static void setNativeLocksForTests(bool enabled);

private:
    enum class Attempt { Taken, Busy, Failed, Again };
    Attempt attempt();
    Attempt attemptWithoutNativeLocks(int fd);
    bool writeHolder(int fd);

    QString m_path;
    int m_fd = -1;
    int m_staleAgeMs = kSaveStaleAgeMs;
    Error m_error = NoError;
    QString m_errorString;
    Holder m_holder;
};
