#pragma once

#include "filelock.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// The three navigation files of a course (tree, frame, minFrame) are one set: a save that is
// cut off at any moment leaves the old set or the new one, never files of two saves, and each
// file's name holds a whole file at every moment (the old one or the new one).
//
// A save first backs up each file it replaces into the file's "backup" folder (a second name of
// the old file; a backup that fails fails the save before anything else is written), then writes
// each new file whole and synced beside its file ("json.js.new"), then puts them in place as a
// RenameSet whose journal is "vemoyw/coursefiles.commit" (the old files keep a second name,
// "json.js.old", until the set is whole); a save of one file alone needs no journal: its new file
// is renamed over it, and one cut off before leaves a new file the next repair removes. Every name
// is reached beneath the project folder,
// never through a link ("vemoyw" included). The next open (repair) finishes a save that had
// written its journal, but only over the files that save replaced, and throws away the new files
// of one that had not. A journal that names anything but these files (a course folder comes
// from others) is set aside with the files at these names and changes nothing. A lock
// ("vemoyw/coursefiles.lock", FileLock: held by a running save only) keeps two editors from
// saving or repairing one course at once. A course on a read-only file system is read as it
// lies, a killed save's lock file and new files included, where its names hold one whole set.
//
// A save never writes over course files another editor saved since this process read them
// (NavigationFiles::load notes each read) or last wrote them, unless told to: two editors of one
// course do not remove each other's lessons and pages unasked.
class CourseFileSet
{
public:
    CourseFileSet() = delete;

    struct File
    {
        QString path;   // one of the project's navigation files (NavigationFiles)
        QByteArray bytes;
    };

    // Writes files as one set. False, with the reason in *error, when it could not: a file
    // that is no navigation file of the project, the lock held elsewhere, a failed backup or a failed write
    // (before the list: the old set stays; after it: the next repair completes the new one).
    // When another running save held the lock too long, or the lock is another user's file
    // that cannot be taken (Holder::othersLock), *blockedBy names it; when the files
    // were changed by another writer since this process read them, *changedSince is set and
    // nothing is written, unless overwrite says to write over them. *cause gets the system's
    // cause of a failure (errno: a read-only medium, no rights, a full disk, a link on the way),
    // 0 where there is none.
    static bool write(const QString &projectPath, const QList<File> &files, QString *error = nullptr,
                      FileLock::Holder *blockedBy = nullptr, bool *changedSince = nullptr, bool overwrite = false,
                      int *cause = nullptr);

    // Reads the three files under the set's lock (taken and waited for as write() takes it, an
    // earlier save made whole first) and writes what decide makes of them as one set, the lock
    // held all the while: nobody saves between the read and the write. onDisk: each file as it
    // lies, in the order tree, frame, minFrame (null bytes where none is there or it cannot be
    // read). decide puts the files to write into *write and says Write; Leave: nothing is written;
    // ReadAgain: what it was given did not come whole (a read through a FUSE view may come cut to
    // an older version's length for a moment), and the files are read again a little later, the
    // lock still held, for a while; after that nothing is written. A file to be written that its
    // owner may not write, or whose folder he may not (a read-only course, whoever saves), writes
    // nothing (cause EACCES). A course folder that is not there is not made: the course was
    // removed or moved away, and nothing is written. False as write() is.
    enum class Decision { Write, Leave, ReadAgain };
    using Decide = std::function<Decision(const QList<File> &onDisk, QList<File> *write)>;
    static bool rewrite(const QString &projectPath, const Decide &decide, QString *error = nullptr,
                        FileLock::Holder *blockedBy = nullptr, int *cause = nullptr);
    // The SHA-256 of a course file as this process last read or wrote it: empty where there was
    // none, null where this process never looked at it.
    static QString digestRead(const QString &path);

    enum Repair
    {
        NothingToRepair,
        Finished,     // a save cut off after its journal was written: its new set is in place now
        Undone,       // a save cut off before, or over files changed since: its new files are
                      // gone, the files on disk stay
        NotRepaired,  // the set could not be made whole (see *error)
        Blocked,      // another running save holds the lock (*blockedBy): nothing was looked at
        SetAside      // a journal this program did not write as it stands (or that names other
                      // files) was moved aside with the files at the set's names: no course
                      // file was changed
    };
    // On a read-only file system nothing is repaired: a course whose names hold one whole set (the
    // old one or the new one) is read as it lies (NothingToRepair), one with files of two saves is
    // NotRepaired (cause EROFS). *cause as for write(). With told, the wait for another save's
    // lock tells each round and outlasts a holder that stopped (FileLock::tryLock(waitMs, told)).
    static Repair repair(const QString &projectPath, QString *error = nullptr, FileLock::Holder *blockedBy = nullptr,
                         int *cause = nullptr, const FileLock::Told &told = FileLock::Told());

    // Notes a course file as the editor reads it: a later save checks it is still that file. The
    // tree file opens a course: reading it notes all three (so does repair(), run at every open).
    static void noteRead(const QString &path);

    // Called with a running number before each change on disk of a write (0, 1, ...);
    // tests stop a saving process there. Empty: no call.
    static void setStepHook(std::function<void(int step)> hook);

    static QString commitListPath(const QString &projectPath);
    static QString lockPath(const QString &projectPath);
    static QString newFilePath(const QString &filePath);
    static QString oldFilePath(const QString &filePath);
};
