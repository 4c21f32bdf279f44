#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// A folder of dated copies of one file (a page's "backUp", a course file's "backup"). Each
// copy is named by the time it was made, "<yyyyMMddHHmmsszzz>.js" ("-<n>" added when that
// name is taken, so no copy replaces another), and only the newest kKept copies stay.
class BackupFolder
{
public:
    BackupFolder() = delete;

    static constexpr int kKept = 20;

    // Copies file into folder (made when missing), then removes all but the newest kKept
    // copies, never the one just made. The copy's path, or "" when the copy failed (a copy cut
    // short included: it is removed, and so is a folder made for it), with the reason in *error.
    static QString copyInto(const QString &file, const QString &folder,
                            const QDateTime &now = QDateTime::currentDateTime(), QString *error = nullptr);
    // The same for a file that is about to be replaced by a rename, never written in place: the
    // copy is a second name of the file (a hard link; its bytes are on the disk already, nothing
    // is written or synced), or a copy where the file system refuses links.
    static QString linkInto(const QString &file, const QString &folder,
                            const QDateTime &now = QDateTime::currentDateTime(), QString *error = nullptr);
    // The copies in folder, oldest first. Copies named "<yyddmmss>.js" by earlier versions
    // (their names do not sort by time) come before all others, in the order they were
    // written; then copies stamped more than a day after now (made while the clock ran
    // ahead), in the order they were written; then the others by their names. Other files of
    // the folder are no copies and are never removed.
    static QStringList copies(const QString &folder, const QDateTime &now = QDateTime::currentDateTime());
    // Removes all but the newest kept copies (as copies() orders them at now); spare, when
    // given, stays and counts as one of them.
    static void keepNewest(const QString &folder, int kept = kKept, const QDateTime &now = QDateTime::currentDateTime(),
                           const QString &spare = QString());

private:
    static QString keep(const QString &file, const QString &folder, const QDateTime &now, QString *error, bool link);
};
