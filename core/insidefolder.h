#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include <sys/stat.h>
#include <sys/types.h>

// A folder and the names inside it, reached without following a link in any part of a name.
// A name read from a file that lies in the folder (a journal, a swap note, a page) then names
// nothing outside it, whoever wrote that file: a course folder may come from a USB stick or a
// share, with links in it that point anywhere.
//
// The folder itself is opened once, as given (the caller chose it). Every name beneath it is
// resolved from that handle at each call: openat2 with RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS,
// or, where the kernel lacks it, a walk of O_NOFOLLOW opens. A link put in between two calls
// is refused by the second. Renames and removals act on the entry in its (link-free) parent
// folder, never on what a link at that name points to.
//
// Failures return false or -1 with errno set; the QString *error of each call says which name
// and why, for logs and messages.
class InsideFolder
{
public:
    InsideFolder();
    explicit InsideFolder(const QString &folder);
    // A folder beneath parent, reached the same way.
    InsideFolder(const InsideFolder &parent, const QString &name);
    ~InsideFolder();
    InsideFolder(InsideFolder &&other) noexcept;
    InsideFolder &operator=(InsideFolder &&other) noexcept;
    InsideFolder(const InsideFolder &) = delete;
    InsideFolder &operator=(const InsideFolder &) = delete;

    // A second handle on the same folder, for another thread or another step: not walked
    // to again (on a share each folder on the way is a round trip). Closed, as this one, where
    // this one is not open.
    InsideFolder again() const;

    bool isOpen() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    QString path() const { return m_path; }
    // The name as a path, for messages and logs (never to open it again by path).
    QString filePath(const QString &name) const;
    // The folder itself as its lookup told it (Look::AsHeld), looked at once for the life of this
    // object: what files made in it take of it (its group rights) costs a share's server no
    // round trip of its own.
    bool lookAtSelf(struct stat *st) const;
    // Why the folder could not be opened, and the system's cause (errno; 0 where it is open).
    QString openError() const { return m_openError; }
    int openCause() const { return m_openCause; }

    // A relative name whose parts stay where they are put: no empty part, no "." or "..", no
    // leading "/", no "\" and no NUL. A link among its parts is refused later, at each call.
    static bool isInsideName(const QString &name);
    // The name of path beneath folder ("images/a.png"), both taken as written (made absolute
    // and cleaned, never resolved); "" when path lies elsewhere or is folder itself.
    static QString nameBeneath(const QString &folder, const QString &path);
    // The folder a path is reached beneath: root when the path lies in it or is root itself,
    // else the folder the path lies in. *name gets the path's name there ("" for root itself).
    // With make, that folder is made when it is missing, as it is named (GroupRights::makePath):
    // it is the one the caller chose.
    static InsideFolder reach(const QString &root, const QString &path, QString *name, bool make = false);

    // open(2) of the name beneath the folder; O_NOFOLLOW, O_NOCTTY and O_CLOEXEC are added.
    int open(const QString &name, int flags, mode_t mode = 0) const;
    // The entry itself (lstat); false with errno when the name cannot be reached.
    bool stat(const QString &name, struct stat *st) const;
    bool exists(const QString &name) const;     // anything at the name, a link included
    bool isFile(const QString &name) const;     // a regular file
    bool isFolder(const QString &name) const;   // a real folder

    // How a file just opened is looked at. Anew: through a FUSE mount (a view of a folder, a share)
    // the system may keep the attributes it had of a file that another computer or the folder below
    // has replaced since; they are asked of the file system anew, so that its size and content are
    // the new file's. AsHeld: what this computer holds of it since its name was looked up (no round
    // trip to a share's server), for a look whose mistake only costs a second look, as the size may
    // then be an older version's and a read stop there.
    enum class Look { Anew, AsHeld };
    // fstat of a file just opened, in one call.
    static bool lookAtOpened(int fd, struct stat *st, Look look = Look::Anew);
    // stat(2) of a path, a link followed, as fresh as stat(2) but for the access time, which is not
    // asked: a read marks it stale, and a share's client would ask its server for it alone.
    static bool lookAtPath(const QString &path, struct stat *st);
    // The regular file at the name, opened for reading without waiting: a pipe, a device, a folder
    // (EINVAL) or a link (ELOOP) at the name is refused at once, as is a file larger than maxBytes
    // (EFBIG; negative: any size). Every file a stick, a share or a course brings is opened so. The
    // handle is the caller's to close; st, when given, gets what the file system says of the file.
    // A file a share's server holds for another computer a moment (its save replaces it) is waited
    // for as a rename or a removal of it is; one held all the wait fails with EBUSY.
    // look: how the opened file is looked at (lookAtOpened). lookedUp, where given with Look::Anew,
    // gets what this computer held of the file before that look (as Look::AsHeld).
    int openToRead(const QString &name, qint64 maxBytes = -1, struct stat *st = nullptr,
                   QString *error = nullptr, Look look = Look::Anew, struct stat *lookedUp = nullptr) const;
    // The entry itself as its lookup told it (lstat, with Look::AsHeld: no second round trip to a
    // share's server for its attributes).
    bool statAsHeld(const QString &name, struct stat *st) const;
    // Tries a step on a file of a share again (act: 0 or a descriptor, else -1 with errno) while
    // its server refuses it for a moment because another computer holds the file (EBUSY), a
    // little while at most; at once elsewhere. With replacing, a rename over the file refused
    // with EEXIST counts as such. Returns act's last answer, errno as it left it.
    static int whileInUse(int folderFd, const std::function<int()> &act, bool replacing = false);
    // The content of a regular file of at most maxBytes (opened as openToRead() opens it, looked at
    // as look says), read to its end; seen, where given, gets the file's attributes as that look
    // gave them.
    bool read(const QString &name, qint64 maxBytes, QByteArray *bytes, QString *error = nullptr,
              struct stat *seen = nullptr, Look look = Look::Anew) const;
    // The size and SHA-256 (hex) of a regular file, read from the entry beneath the folder.
    bool digest(const QString &name, qint64 *size, QByteArray *sha256Hex, QString *error = nullptr) const;

    // Makes a new file at the name (nothing may lie there: never a write into a file that
    // another name shares) holding bytes, synced to the disk before it returns. A file cut short
    // is removed again. It takes its folder's group rights (GroupRights), as copy() does.
    // With unsynced, the file's write to the disk is only started and its open handle handed
    // over: the caller syncs several files in turn (syncAndClose), which costs the disk one
    // commit for all of them where a sync each costs one each.
    // made, when given, gets the new file as its create found it (its kind, device and number
    // stay with it), with no look after its bytes.
    bool writeFile(const QString &name, const QByteArray &bytes, mode_t mode = 0666, QString *error = nullptr,
                   int *unsynced = nullptr, struct stat *made = nullptr) const;
    // Syncs and closes a handle writeFile() handed over for the file at name.
    bool syncAndClose(int fd, const QString &name, QString *error = nullptr) const;
    // A copy of the regular file from under the new name to (which must be free), with from's
    // mode, synced; sha256Hex gets the digest of the bytes copied (one read for both).
    bool copy(const QString &from, const QString &to, QByteArray *sha256Hex = nullptr, QString *error = nullptr) const;

    enum class Rename {
        Replace,     // a file at to is replaced (a folder at to is refused)
        IfFree,      // fails with EEXIST when anything is at to
        FileIfFree,  // as IfFree for a regular file of the caller's own making (a temporary it wrote),
                     // not looked at first
        Exchange,    // both names must be there; they trade places
        NoLook       // as Replace, with no look at to first: from is the caller's own (a temporary) and the
                     // system itself refuses a file over a folder (EISDIR), or to is a name of this
                     // process's own making that nobody else takes
    };
    // Renames an entry; from and to may lie in different folders beneath this one.
    bool rename(const QString &from, const QString &to, Rename how = Rename::Replace,
                QString *error = nullptr) const;
    // Moves whatever lies at name (a folder, a link, a file, anything: never followed) out of the
    // way to "<name>.unexpected-<yyyyMMddHHmmss>" ("-<n>" added when that is taken; one of the
    // program's own names, OwnWorkFiles: no package carries it), where it stays for a look: a
    // course may carry something at a name the program needs for its own files. The new name
    // goes into *aside.
    bool setAside(const QString &name, QString *aside = nullptr, QString *error = nullptr) const;
    // A second name for a regular file (a hard link); fails with EEXIST when to is taken.
    bool link(const QString &from, const QString &to, QString *error = nullptr) const;
    // Removes the entry of a file or a link (the link itself); never a folder. A client of a share
    // keeps a hidden copy of a file removed while it still counts it open (a close a moment ago),
    // and that copy is removed after it; a file no process of this computer opens (an old backup)
    // leaves none to look for.
    enum class Removed { MaybeOpenHere, NotOpenHere };
    bool remove(const QString &name, QString *error = nullptr, Removed removed = Removed::MaybeOpenHere) const;
    // Closes fd, open on the file at name, and removes that name (an SMB share removes no file that
    // is open). Its hidden copy is looked for only where the file is still linked after the removal
    // (the client's close came after it), asked of the file itself: no look before, no listing after.
    bool closeAndRemove(const QString &name, int fd, QString *error = nullptr) const;
    // Removes an empty folder, never one with anything in it.
    bool removeEmptyFolder(const QString &name, QString *error = nullptr) const;
    // Removes a real folder with everything in it; links inside are removed, never followed.
    // A name that lies there as anything else is removed as remove() does.
    bool removeTree(const QString &name, QString *error = nullptr) const;
    // Made with the folder's group rights (GroupRights), as every entry this class makes.
    bool makeFolder(const QString &name, mode_t mode = 0777, QString *error = nullptr) const;
    // Every folder of folder (a "/" at its end allowed) made where it is missing, each a real
    // folder beneath this one; a link at one of them fails with ELOOP.
    bool makePath(const QString &folder, mode_t mode = 0777, QString *error = nullptr) const;
    // The first part of name (name itself included) that is a link, as a name beneath this
    // folder; "" when none is or the name cannot be looked at.
    QString linkOnTheWay(const QString &name) const;

    // What copyTree() did.
    struct TreeCopy
    {
        int copied = 0;          // files copied
        int kept = 0;            // files already at their place, left as they were
        QStringList linksLeft;   // links met in the source (names beneath it): neither followed nor copied
    };
    // Copies the folders and regular files beneath source to the folder to beneath this one ("":
    // this folder itself), made as makePath() makes it. A file already at its place is kept;
    // links in the source are left, as is anything that is neither a file nor a folder; nothing
    // in the target is followed (a link where a folder is to go fails with ELOOP). take, when
    // given, says which files are copied by their names beneath source. The copies keep their
    // source's mode, take their folder's group rights and are on the disk when this returns.
    // False when to cannot be reached or a file could not be copied (what was copied stays).
    bool copyTree(const InsideFolder &source, const QString &to, TreeCopy *done = nullptr, QString *error = nullptr,
                  const std::function<bool(const QString &name)> &take = {}) const;
    // Syncs a folder beneath (or, with no name, this one) so that its renames outlive a power cut.
    // A share's folder is its server's to keep: nothing is asked (a client opening it may list it).
    bool syncFolder(const QString &name = QString(), QString *error = nullptr) const;
    // The names of the entries of this folder, "." and ".." left out, in no particular order;
    // with filesOnly, of its regular files only (never a link).
    bool list(QStringList *names, QString *error = nullptr, bool filesOnly = false) const;

    // For the length of one operation (a save): each folder beneath that a name lies in is
    // reached once, as every name is, and kept open; the names in it are then acted on in that
    // handle, never through a link (the last part of a name is no more followed than before).
    // A folder moved meanwhile is still the one written in. Renames and removals of a held
    // folder through this object let it go. Holds nest; the last one to end closes them.
    class Hold
    {
    public:
        explicit Hold(const InsideFolder &folder);
        ~Hold();
        Hold(const Hold &) = delete;
        Hold &operator=(const Hold &) = delete;

    private:
        const InsideFolder &m_folder;
    };

    // For the length of one piece of work (a save and its looks, on whatever threads): each
    // InsideFolder made of the folder (an absolute path) by its path is a second handle on the one
    // opened first, and one made of a folder beneath it is reached from that one, so that the path
    // is walked once (on a share each folder on the way is a round trip) and every step acts on
    // the one folder. Nothing is opened until one is made; one that failed to open is not kept.
    // Scopes of a folder nest; the last one to end closes it.
    class WalkOnce
    {
    public:
        explicit WalkOnce(const QString &folder);
        ~WalkOnce();
        WalkOnce(const WalkOnce &) = delete;
        WalkOnce &operator=(const WalkOnce &) = delete;

    private:
        QString m_path;
    };

    // For tests: resolve by the O_NOFOLLOW walk even where the kernel has openat2.
    static void setWalkOnlyForTests(bool walkOnly);
    // For tests: called where a share refused a rename, a removal or an open of a file another
    // computer holds, before the step is tried again (a test lets the other computer close it there).
    static void setInUseForTests(std::function<void()> step);
    // For tests: called right before a rename to a free name takes the name, where the mount has no
    // RENAME_NOREPLACE (another computer may make the name that moment).
    static void setRenameToFreeStepForTests(std::function<void()> step);
    // For tests: the answer of a share to the removal of an empty folder, in place of its own where
    // it gives an errno (a share that refuses it a while: another computer looks into it).
    static void setFolderRemovalAnswerForTests(std::function<int(const QString &name)> answer);

private:
    // A new file at the name (O_EXCL), open for writing, with its folder's group rights.
    // made, when given, gets its attributes (a file that cannot be looked at is removed again).
    int createFile(const QString &name, mode_t mode, struct stat *made = nullptr) const;
    // The folder that holds name's last part, opened beneath this one (O_PATH), and that part.
    // this->m_fd itself is returned (not to be closed) for a name of one part.
    int openParent(const QString &name, QByteArray *leaf) const;
    // One statx of the entry at name (flags, mask: as statx takes them), an lstat where the file
    // system tells less.
    bool statEntry(const QString &name, struct stat *st, int flags, unsigned mask) const;
    void closeParent(int fd) const;
    // Reaches the folders of both names and acts on their entries (act returns 0 or -1 with errno).
    bool betweenTwoNames(const QString &from, const QString &to, const char *verb, QString *error,
                         const std::function<int(int, const char *, int, const char *)> &act) const;
    // A held folder (no name: this one); -1 when there is no hold or it cannot be reached.
    int heldFolder(const QByteArray &folder) const;
    // A held folder at name or beneath it is let go (renamed, removed or made anew).
    void letGo(const QString &name) const;
    bool fail(QString *error, const QString &what, const QString &name) const;

    int m_fd = -1;
    QString m_path;
    QString m_openError;
    int m_openCause = 0;
    struct Held;
    mutable std::unique_ptr<Held> m_held;
    struct Self;
    std::unique_ptr<Self> m_self;   // made when the folder is open
};
