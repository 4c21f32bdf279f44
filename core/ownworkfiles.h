#pragma once

#include <QRegularExpression>
#include <QString>

#include <functional>

// The names of the files the program keeps for a moment beside a course's own while it writes
// them (a whole write's temporary, the course files' new and old files, journal and lock, what a
// kill or a repair leaves of them, the part file of a media copy or download), and of what it
// moves out of the way of its own names ("<name>.unexpected-<time>", "<lock>.notalock-<time>").
// One table makes every such name and recognises it again: where the program makes it in a
// course (a course file's new file only beside that course file, a page's temporary only in a
// page's "js" folder or its backups), in the shape it makes it. A package never carries them
// (ZipCompressDirThread), and a teacher's file of a name alike anywhere else is hers.
// A page's file has a lock of its own beside it (FileLock: its private names, its mark and what
// is set aside at its name are of the same kinds as the course files' lock's).
//
// A work file of a writer that may be gone names it (WorkFileWriter): a sweep takes it only once
// that writer is gone. The work files of versions before are recognised where those versions
// made them, of what they made them; they named no writer, and a sweep takes them by their age.
namespace OwnWorkFiles {

enum class Kind {
    CourseFilesLock,      // "coursefiles.lock", in the course folder ("vemoyw")
    CourseFilesJournal,   // "coursefiles.commit", beside it
    CourseCopyRecord,     // "coursecopy.record", beside it: which publication the copy was made from, its own alone
    RemovedItems,         // "removed", beside it: the folders of items the editor removed, for a while (RemovedFolders)
    RemovedEntry,         // "<time>-<random>", in it: what one removal took
    LockMaking,           // "<lock>.new-<writer>-<random>": a lock file before it takes the lock's name
    LockLookedAt,         // "<lock>.stale-<writer>-<random>": a stale lock file moved aside to be looked at
    LockLetGo,            // "<lock>.taking.gone-<writer>-<random>": a guard let go, out of its name until it is removed
    LockBreaker,          // "<lock>.breaking": a version before's mark, held while it replaced a stale lock file
    LockTaking,           // "<lock>.taking": a folder held while a lock file is made or a stale one replaced
    LockClearing,         // "<lock>.taking.clearing": a folder held while a stale "<lock>.taking" is cleared
    NotALock,             // "<lock>.notalock-<time>": what lay at a lock's name and was no file
    JournalWriting,       // "<journal>.writing": a journal while it is written
    JournalSetAside,      // "<journal>.unreadable-<time>": a journal not trusted, and the files it named
    Staged,               // "<file>.new": a course file's new file
    Aside,                // "<file>.old": a course file's old file, by a second name
    LeftAside,            // "<file>.new.left-<time>", "<file>.old.left-<time>": found with no journal
    Temporary,            // "<file>.vemo-<writer>-<random>": a whole write's temporary, and a backup's
    SaveLock,             // "<file>.vemo-lock": held by a checked write of a page's file for its look and rename
    SavedAtOnce,          // "<file>.vemo-saved-<time>": a version saved at the same moment as two others, set
                          // aside by the write that found them (the name holds one)
    Unexpected,           // "<name>.unexpected-<time>": what lay at a name the program needs
    MediaPart,            // ".<file>.vemo-<random>.part": a media file until it is whole
    UnpackedOver,         // ".<file>.vemo-old[-<n>]": a file an unpack put a new one in place of
    EarlierTemporary,     // "<file>.<6 hex digits>": a version before's temporary, where it made them (beside a
                          // page's json.js and in its backUp, in a course file's backup)
    EarlierLockMaking,    // "<lock>.new-<pid>-<hex>": a version before's lock file before it took the lock's name
    EarlierLockLookedAt   // "<lock>.stale-<pid>-<hex>": a version before's stale lock file moved aside
};

// The name of that kind for of (the last part of the name of the file, lock, journal or entry
// it belongs to; not used by the two course-file names). A writer's kinds name this process, a
// timed kind the present second; n > 0 tells the nth name of one moment ("-<n>").
QString name(Kind kind, const QString &of = QString(), int n = 0);

// Recognises the names of one kind of one of (the last part of a name) in a folder; of a kind
// versions before made, only of what they made it (any other name of that shape is a teacher's).
class Matcher
{
public:
    Matcher(Kind kind, const QString &of);
    // Whether entry is such a name; *writer gets the writer it names ("" where it names none).
    bool matches(const QString &entry, QString *writer = nullptr) const;

private:
    QRegularExpression m_expression;
};

// Whether a regular file lies at name (the name of a file from the folder of the entry asked
// about: "json.js", "../json.js"), not reached through a link at its end.
using FileBeside = std::function<bool(const QString &name)>;

// Whether the entry at path (beneath the course folder, "vemoyw/js/json.js.new") is one of the
// program's own, where the program makes it; regularFile: it is a regular file (only what the
// program set aside may be anything else: a folder, a link). fileBeside tells what lies beside
// it where that decides (a page's js folder is one that holds the page's json.js).
bool isOwn(const QString &pathInCourse, bool regularFile, const FileBeside &fileBeside);

} // namespace OwnWorkFiles
