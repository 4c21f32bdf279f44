#pragma once

#include <QDateTime>
#include <QString>

class InsideFolder;

// Who saved a file last, as far as the file tells: the record a checked whole write leaves on it
// (AtomicFile::writeBytesInside with a Check), an extended attribute naming the account and the
// computer (its host name) that wrote it; where the file carries none (another program wrote
// it, or the file system keeps no such attributes), the account that owns the file (a whole
// write makes a new file, owned by its writer). The record is read as data from a stranger's
// file: bounded, and cut to what a message may show (ShownName).
namespace SavedBy {

struct Writer
{
    QString account;         // "" where nobody can tell
    QString computer;        // "" where the file carries no record
    QDateTime when;          // the file's last change
    bool thisAccount = false;
    bool thisComputer = false;   // the record names this computer's host name
};

// This process's record on the file open as fd (written, not yet renamed into place); nothing
// where the file system keeps no such attributes.
void leave(int fd);
// The writer of the regular file at name beneath folder; an empty Writer where it cannot be read.
Writer of(const InsideFolder &folder, const QString &name);

// This process's account and computer, as a record names them.
QString thisAccount();
QString thisComputer();

} // namespace SavedBy
