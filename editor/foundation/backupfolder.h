#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

#include <sys/stat.h>

class InsideFolder;

// A folder of dated copies of one file (a page's "backUp", a course file's "backup"). Each
// copy is named by the time it was made, "<yyyyMMddHHmmsszzz>.js" ("-<n>" added when that
// name is taken, so no copy replaces another), or after the newest copy's name where that one
// was stamped ahead of the clock (which was put back since), so the copy made last is the
// newest; only the newest kKept copies stay.
//
// The file and its backup folder are names beneath a root folder (a course's), reached without
// a link in any part: a link inside a course never leads to another course's copies. Anything
// but a real folder at the backup folder's name (a course may carry a file or a link there) is
// set aside (InsideFolder::setAside) and a folder made in its place.
class BackupFolder
{
public:
    BackupFolder() = delete;

    static constexpr int kKept = 20;

    // A copy made just before its file is replaced. It counts among the kept copies only once
    // the file was replaced (keep(): the copies beyond the newest kKept go then, never this
    // one); a save that did not go through takes it back (takeBack(), also when it ends
    // unkept): it goes when it holds what the file still holds (a second name of the file, or a
    // copy of it), and so does a folder made for it. A failed save thus prunes nothing, and no
    // copy is left that is a second name of the file. It acts beneath the root it was made in,
    // which must outlive it.
    class Pending
    {
    public:
        Pending() = default;
        Pending(Pending &&other) noexcept;
        Pending &operator=(Pending &&other) noexcept;
        Pending(const Pending &) = delete;
        Pending &operator=(const Pending &) = delete;
        ~Pending();

        bool isMade() const { return m_root != nullptr; }
        // The copy as a path, for messages and tests.
        QString path() const;
        void keep();
        void takeBack();

    private:
        friend class BackupFolder;
        const InsideFolder *m_root = nullptr;
        QString m_file;     // beneath the root
        QString m_folder;   // beneath the root
        QString m_copy;     // in the folder
        QString m_path;     // of the copy, for messages
        quint64 m_device = 0;
        quint64 m_inode = 0;
        bool m_madeFolder = false;
        QDateTime m_now;
        bool m_listed = false;    // m_copies holds the folder's copies as its one listing found them
        QStringList m_copies;     // oldest first, the copy made last among them
    };

    enum class How {
        Copy,   // the file's bytes, written whole under a temporary name, then named (a page)
        Link    // a second name of the file (a hard link: nothing is written, so it needs no room
                // on the disk), or a copy where the file system refuses links; for a file that is
                // replaced by a rename, never written in place
    };
    // Makes the copy of file in folder (made when missing), both names beneath root. Not made
    // (isMade() false) when there is no file, when the newest copy holds the file's bytes already
    // (an opening, or a save after one, adds no copy of what is kept: copies are versions; that
    // copy is looked at only where the file was not written since it was stamped), or
    // when the copy failed (a copy cut short is removed, and so is a folder made for it), the
    // reason then in *error and the cause in errno. Copies that are second names of the file (a
    // save cut off before it could take its copy back) go first: they hold nothing but the file
    // itself, and a write into it in place would change them too.
    // known: what the caller holds of the file from the look it has just made (its attributes and
    // bytes, read under its lock), not asked of the disk again; the folder is then listed once,
    // for the copies it holds, what a killed copy left there, and the copies its keep() prunes (on
    // a share each look is a round trip).
    struct Known
    {
        struct stat st;
        QByteArray bytes;
        bool folderLooked = false;   // folderSt is the backup folder's, looked at just now
        struct stat folderSt = {};
        bool lockedFolderFails = false;   // a backup folder marked read-only fails the copy (EACCES),
                                          // whoever runs the program
    };
    static Pending makeCopy(const InsideFolder &root, const QString &file, const QString &folder, How how,
                            const QDateTime &now, QString *error = nullptr, const Known *known = nullptr);
    // A copy that counts at once (an opening's): made and kept. Its name in the folder, or "".
    static QString copyInto(const InsideFolder &root, const QString &file, const QString &folder,
                            const QDateTime &now = QDateTime::currentDateTime(), QString *error = nullptr,
                            const Known *known = nullptr);

    // The copies in folder (beneath root), oldest first, as names in the folder. Copies named
    // "<yyddmmss>.js" by earlier versions (their names do not sort by time) come before all
    // others, in the order they were written; then copies stamped more than a day after now
    // (made while the clock ran ahead), in the order they were written; then the others by
    // their names. Other files of the folder are no copies and are never removed.
    static QStringList copies(const InsideFolder &root, const QString &folder,
                              const QDateTime &now = QDateTime::currentDateTime());

    // For tests: called by makeCopy() with a copy written under its temporary name, right before
    // it is given its name (a test stops or kills the process there).
    static void setBeforeNamingForTests(std::function<void()> step);
};
