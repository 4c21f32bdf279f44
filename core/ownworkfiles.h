#pragma once

#include <QString>

// The names of the files the program keeps for a moment beside a course's own while it writes
// them: the temporary of a whole write (AtomicFile), the course files' new files, old files,
// journal and lock (CourseFileSet over RenameSet and FileLock), what a kill or a repair leaves
// of them, and the part file of a media copy or download. They are one computer's work of one
// moment: a package never carries them (ZipCompressDirThread), and the next writer sweeps what a
// killed one left.
namespace OwnWorkFiles {

// In the course folder ("vemoyw"): the lock held while the course files are saved, and the
// journal of a save that puts them in place.
QString courseFilesLock();
QString courseFilesJournal();
// In the course folder ("vemoyw"): which of the platform's publications the copy was made from
// (CourseCopyRecord). It is this copy's alone: a package never carries it to another.
QString courseCopyRecord();
// A course file's new file, and its old file's second name, while a save puts them in place.
QString stagedName(const QString &name);
QString asideName(const QString &name);

// The temporary a whole write of the file leaf writes beside it, random in its name:
// "<leaf>.<6 hex digits>".
QString temporaryName(const QString &leaf, quint32 random);
// Whether entry (a name in the same folder) is such a temporary of leaf.
bool isTemporaryOf(const QString &entry, const QString &leaf);

// Whether a file of this name (its last part) is one of them.
bool isOwn(const QString &fileName);

} // namespace OwnWorkFiles
