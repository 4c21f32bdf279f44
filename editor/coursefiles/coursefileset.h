#pragma once

#include "filelock.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// The three navigation files of a course (tree, frame, minFrame) are one set: a save that is
// cut off at any moment leaves the old set or the new one, never files of two saves.
//
// A save first writes each new file whole (AtomicFile) beside its file ("json.js.new"), then
// the list of them ("vemoyw/coursefiles.commit"): from then on the new set is complete on
// disk. Only then is each new file renamed into its file's place (which needs no room on the
// disk) and the list removed. The next open (repair) finishes a save that had written its
// list and throws away the new files of one that had not. A lock ("vemoyw/coursefiles.lock",
// FileLock: held by a running save only) keeps two editors from saving or repairing one course
// at once.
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
    // that is no navigation file of the project, the lock held elsewhere, or a failed write
    // (before the list: the old set stays; after it: the next repair completes the new one).
    // When another running save held the lock too long, *blockedBy names it.
    static bool write(const QString &projectPath, const QList<File> &files, QString *error = nullptr,
                      FileLock::Holder *blockedBy = nullptr);

    enum Repair
    {
        NothingToRepair,
        Finished,     // a save cut off after its list was written: its new set is in place now
        Undone,       // a save cut off before: its new files are gone, the old set stays
        NotRepaired,  // the set could not be made whole (see *error)
        Blocked       // another running save holds the lock (*blockedBy): nothing was looked at
    };
    static Repair repair(const QString &projectPath, QString *error = nullptr, FileLock::Holder *blockedBy = nullptr);

    // Called with a running number before each change on disk of a write (0, 1, ...);
    // tests stop a saving process there. Empty: no call.
    static void setStepHook(std::function<void(int step)> hook);

    static QString commitListPath(const QString &projectPath);
    static QString lockPath(const QString &projectPath);
    static QString newFilePath(const QString &filePath);
};
