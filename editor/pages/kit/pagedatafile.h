#pragma once

#include "atomicfile.h"
#include "datavalue.h"
#include "savedby.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

// A page's data file "js/json.js": one statement assigning a literal to the page's data
// variable. Read as data (never run), written whole, backed up before it is replaced.
class PageDataFile
{
public:
    PageDataFile() = delete;

    struct Content
    {
        bool opened = false;     // the file is there and could be opened
        bool parsed = false;     // its text is a data literal
        bool tooLarge = false;   // too large to be read as data (its bytes are not read)
        qint64 size = 0;
        QByteArray bytes;        // the file as it is (empty when too large)
        QByteArray sha256;       // the version read: the SHA-256 (hex) of the file; "" when not opened
        DataValue value;         // the literal; undefined unless parsed
        QString error;
        int cause = 0;           // the system's cause (errno) where it could not be opened
    };

    static Content read(const QString &path);
    // The content of a file that holds bytes (as written: opened, its version and value).
    static Content fromBytes(const QByteArray &bytes);
    // What is wrong with a file that is there but is not read as data, for the teacher.
    static QString damageText(const Content &content);
    // What the teacher is told of a data file that could not be opened: "导入文件出错", and,
    // where something else than its absence stood in the way, the page by its place, what it
    // was (a link by its place) and what to do.
    static QString notOpenedText(const QString &dataFile, const Content &content);
    // A course file as the teacher is told of it: by its place in the course (the lesson,
    // column and page by their names: CoursePlace), never the machine's path.
    static QString nameInCourse(const QString &path);

    // Where a write stopped: the file or its folder is read-only, the page folder is gone, the
    // backup could not be made (its folder is read-only or the disk full), the write itself, or
    // the file was saved by someone else since the writer read it, or another save of it held it
    // all the while (checked writes), or a share stopped answering in the middle of the rename and
    // whether the file holds the new version is not known.
    enum class Failure { None, ReadOnly, PageFolderGone, Backup, Write, Changed, Busy, Unsettled };
    // Replaces the file with text (UTF-8) or bytes in one step, after its backup (backUp); a
    // failure, of the backup too, keeps the old file and puts the reason into *error (for the
    // log), where it stopped into *failure and the system's cause (errno) into *cause. A
    // read-only file is not replaced (isReadOnly), and a page folder that is gone is not made
    // again (only the data file's own folder may be).
    // A page file two teachers may both have open is replaced only over the version its writer
    // read or wrote last (check: AtomicFile::writeBytesInside; the editors keep theirs in
    // PageFileVersions): looked at before the backup, and again right before the rename. Another
    // version there fails the write with Changed, nothing made or replaced; another save of the
    // file that keeps it longer than a moment (its lock, or a share's server that holds the file
    // for another computer) fails it with Busy (cause EBUSY), the same.
    static bool write(const QString &path, const QString &text, QString *error = nullptr, Failure *failure = nullptr,
                      int *cause = nullptr, AtomicFile::Check *check = nullptr);
    static bool writeBytes(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                           Failure *failure = nullptr, int *cause = nullptr, AtomicFile::Check *check = nullptr);
    // The version of the file on disk now: its SHA-256 (hex), "" when there is none (or it is no
    // file, or cannot be read).
    static QByteArray versionOnDisk(const QString &path);
    // A regular file lies at the path, as QFileInfo::isFile() tells, looked up beneath the course
    // folder where the path lies in it (a folder walked to once for a piece of work is not walked
    // to again: InsideFolder::WalkOnce).
    static bool isFile(const QString &path);
    // Who saved the file last, as far as it tells (SavedBy).
    static SavedBy::Writer savedBy(const QString &path);
    // What the teacher is told when a write of the data file failed: the page by its place in
    // the course, what is left of it on disk, what stood in the way (a link by its place) and
    // what to do.
    static QString notSavedText(const QString &dataFile, Failure failure, int cause);
    // The file, or the folder it would be written into, lacks its owner's write permission: it
    // is refused whoever runs the editor (the administrator's writes would go through).
    static bool isReadOnly(const QString &path);

    // The backup folder of a data file: its folder + "/backUp".
    static QString backupFolder(const QString &dataFile);
    // Copies the data file into its backup folder as "<yyyyMMddHHmmsszzz>.js" ("-<n>" added
    // when that name is taken, so no backup replaces another), then keeps only the newest
    // kKeptBackups backups of the page. Returns the backup's path, or "" when none was made:
    // on purpose when there is no data file or the file or its folder is read-only
    // (isReadOnly: nothing is made in a course that cannot be written, and the write is refused
    // too), *error then left empty; or because the backup folder is read-only, or the folder or
    // the copy failed (a full disk), the reason then in *error, no half copy left and no folder
    // made for it.
    static QString backUp(const QString &dataFile, const QDateTime &now = QDateTime::currentDateTime(),
                          QString *error = nullptr);
    static constexpr int kKeptBackups = 20;
    // The backups of a data file, oldest first.
    static QStringList backups(const QString &dataFile);
    // The newest backup of a data file, read as read() reads the file (not opened where there is none).
    static Content newestBackup(const QString &dataFile);
};
