#pragma once

#include "insidefolder.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>

struct stat;

// A set of files put in place whole or not at all, also across a kill or a power cut at any
// moment. Each new file waits whole under its staged name; before the first rename, it and the
// journal (synced with its folder; one cut short names nothing done) are on the disk, and the
// journal names every file with the size and SHA-256
// of the new file and of the old one it replaces. Then each old file gets a second name (a hard
// link, a copy where the file system refuses links) and the new one is renamed over its name, so
// that the name holds a whole file at every moment, the old one or the new one. The folders are
// synced once, after their last rename; the old files' second names and then the journal go.
//
// The next start (recover()) finishes a set whose journal it finds, or takes it back. The
// journal and the folder's files may have been written by anyone (a course folder comes from
// a stick or a share), so recovery trusts neither:
// - every name is reached beneath the folder without a link in any part (InsideFolder); each
//   folder of the set is reached once per place() or recover() and held (InsideFolder::Hold);
// - a journal whose entries are not of the owner's own making (setNameRule) is set aside
//   (renamed, never trusted) and changes nothing;
// - a file is moved, restored or removed only once it is the file the journal names (its size
//   and SHA-256: a staged file the new one, an aside the old one); files changed since by
//   another writer are left as they are.
// A journal of the version before, whose old files had been renamed aside, is recovered alike.
class RenameSet
{
public:
    // What tells, without reading a file again, that its bytes are the ones read earlier: a new
    // file has another inode, and every write moves the change time, which nobody can set back.
    struct Identity
    {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 changed = -1;   // the change time, in ns since the epoch
        static Identity of(const struct stat &st);
        bool isNull() const { return size < 0; }
        bool operator==(const Identity &other) const;
        bool operator!=(const Identity &other) const { return !(*this == other); }
    };

    struct File
    {
        QString name;     // the file put in place
        QString staged;   // the new file, whole, until it takes the name
        QString aside;    // a second name of the old file, until the set is whole
        qint64 size = -1;
        QString sha256;   // of the new file, hex; begin() reads the staged file when empty
        // The file the new one replaces. The caller may give the size and SHA-256 of the old file
        // as it read it (begin() then reads it no more); begin() sets hadOld from the folder.
        bool hadOld = false;
        qint64 oldSize = -1;
        QString oldSha256;
        // Given with them (readAhead()): begin() trusts them only while the old file is that one.
        Identity oldIdentity;
        // Set by begin(): the modes of the old file and of the staged one.
        quint32 oldMode = 0;
        quint32 stagedMode = 0;
    };
    enum class Outcome {
        Nothing,    // no set was cut off
        Finished,   // the cut-off set is in place now
        Undone,     // it was taken back: the old files are in place
        SetAside,   // its journal could not be trusted and was moved aside (its name with
                    // setAsideSuffix()), nothing else changed
        Failed      // neither worked; the journal stays for the next start
    };
    // Whether an entry of a journal is of the owner's own making.
    using NameRule = std::function<bool(const File &file)>;

    // The folder is opened once, as given.
    RenameSet(const QString &folder, const QString &journalName);
    RenameSet(InsideFolder folder, const QString &journalName);
    ~RenameSet();
    RenameSet(RenameSet &&) = default;
    RenameSet &operator=(RenameSet &&) = default;

    const InsideFolder &inside() const { return m_dir; }
    QString folder() const { return m_dir.path(); }
    QString journalPath() const;
    QString path(const QString &name) const;
    // Anything lies at the journal's name; a file only where it opens (a view of a shared folder
    // may show a name removed elsewhere a moment ago).
    bool pending() const;
    // The journal or the file it is written to first (a write cut off) lies there.
    bool leftOver() const;

    // The size and SHA-256 of the file at name, read now (while a download runs, say), and the
    // identity that lets begin() trust them later. False, with nothing set, when no regular file
    // lies there or a later write could go unseen: one in the clock tick the file last changed
    // in, or on a file system whose times are coarser or set by another computer.
    static bool readAhead(const InsideFolder &folder, const QString &name, qint64 *size, QString *sha256,
                          Identity *identity);

    // Entries begin() accepts and recover() trusts; none set: any names inside the folder.
    void setNameRule(NameRule rule) { m_rule = std::move(rule); }

    // Journals the files and puts them in place. False, with the folder as it was, when a file
    // cannot be put in place (when even the taking back failed, the journal stays).
    bool place(QList<File> files, QString *error = nullptr);
    // A new file of the set at its staged name, written whole; begin() syncs it with the journal.
    // (A set's files synced together cost the disk one commit, where a sync each costs one each.)
    // At most unsyncedAtMost of them wait open: the next one syncs those first, so that a set of
    // thousands of files stays within the process's limit of open files.
    bool writeStaged(const QString &staged, const QByteArray &bytes, QString *error = nullptr);
    // A new file of the set that was written at its staged name elsewhere (a download) and not
    // synced, or not known to be: begin() syncs it with the journal, as a file of writeStaged().
    bool adoptStaged(const QString &staged, QString *error = nullptr);
    static constexpr int unsyncedAtMost = 64;
    // The journal and nothing more: what a set cut off at once leaves.
    bool begin(QList<File> *files, QString *error = nullptr);
    // Finishes or takes back what a cut-off set left; placed gets the files of a finished one.
    Outcome recover(QString *error = nullptr, QList<File> *placed = nullptr);
    // Where nothing can be changed (a folder mounted read-only): which whole set the names of a
    // cut-off set hold as they lie, the old files (none put in place yet, or all taken back) or
    // the new ones (all in place); Mixed for files of both, or of neither, or a journal that
    // cannot be read (the reason in *error).
    enum class Lying { Old, New, Mixed };
    Lying asItLies(QString *error = nullptr) const;
    // The suffix recover() added to the name of a journal it could not trust (owners set their
    // own files aside with it).
    QString setAsideSuffix() const { return m_setAside.mid(m_journalName.size()); }

    // Called after each step that changes the folder, with a word on the step (tests stop a run
    // there); before the journal goes, cleanUp runs (the caller's own left-overs).
    void setStepHook(std::function<void(const QString &step)> hook) { m_step = std::move(hook); }
    void setCleanUp(std::function<void(const InsideFolder &folder)> cleanUp) { m_cleanUp = std::move(cleanUp); }

private:
    enum class State { Place, Undo };
    enum class Kind { Absent, File, Other };   // Other: not a regular file, or not reachable
    Kind kindOf(const QString &name, struct stat *st = nullptr) const;
    // The file at name has that size and SHA-256: read once, then known by its identity.
    bool holds(const QString &name, qint64 size, const QString &sha256) const;
    void remember(const struct stat &st, const QString &sha256) const;
    bool ownEntry(const File &file) const;
    QString tempName() const;

    bool writeJournal(State state, const QList<File> &files, QString *error);
    // Syncs the files writeStaged() wrote, in the order written.
    bool syncStaged(QString *error);
    // Notes an open file to sync; the ones noted before are synced once unsyncedAtMost wait.
    bool waitUnsynced(int fd, const QString &staged, QString *error);
    bool readJournal(State *state, QList<File> *files, QString *error) const;
    bool checkForward(const QList<File> &files, QString *error) const;
    bool makeAside(const File &file, QString *error) const;
    // fresh: right after begin() in this process, whose looks still hold; a recovery looks again.
    bool forward(const QList<File> &files, QString *error, bool fresh = false) const;
    void keepMode(const File &file, quint32 oldMode) const;
    bool back(const QList<File> &files, QString *error);
    bool syncFolders(const QList<File> &files, QString *error) const;
    // placed: every staged file took its name in this process (none is left to look for).
    bool close(const QList<File> &files, QString *error, bool placed = false) const;
    Outcome setAside(const QString &reason, QString *error);
    void step(const QString &what) const;

    InsideFolder m_dir;
    QString m_journalName;
    QString m_setAside;
    NameRule m_rule;
    std::function<void(const QString &)> m_step;
    std::function<void(const InsideFolder &)> m_cleanUp;
    // What this set made or checked, by (device, inode): the SHA-256 of the file's bytes. A file
    // once known is not read again (a link shares its file's identity).
    mutable QHash<QPair<quint64, quint64>, QString> m_known;
    // Files written and not yet synced: their open handles and names.
    QList<QPair<int, QString>> m_unsynced;
};
