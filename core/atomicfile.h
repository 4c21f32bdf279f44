#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

#include <sys/stat.h>

class InsideFolder;

// Whole-file writes that either replace the old content completely or leave it as it was. The
// new file and then its folder are synced, so a write that answered true outlives a power cut.
namespace AtomicFile {

// Writes text (UTF-8 unless codecName says otherwise) through QSaveFile. When backupPath is
// not empty and the target exists, the old file is copied there first (a failed copy
// fails the write). Missing parent folders are created. On failure returns false, keeps
// the old file and puts a reason into *error when given.
bool writeText(const QString &path, const QString &text, QString *error = nullptr,
               const QString &backupPath = QString(), const char *codecName = "UTF-8");

bool writeBytes(const QString &path, const QByteArray &bytes, QString *error = nullptr,
                const QString &backupPath = QString());

// The same for a file reached beneath a folder without a link in any part of its name
// (InsideFolder): a link inside a course never leads the write into another course. The new
// file keeps the old one's mode and takes its folder's group rights; the file's own folder is
// made when missing. It is written beside the name as a temporary of its own, named after the
// file and this process (OwnWorkFiles::Kind::Temporary); what a killed write left there is swept
// first (sweepTemporaries). A temporary removed meanwhile by someone else is written again; one
// removed at every try fails the write with ESTALE. On failure errno holds the cause.
//
// A file others may have open too is replaced only over the version its writer read (check):
// right before the rename, with the new file written and synced, the file at the name is compared
// with check->over, and the look and the rename are one step for every checked write of the file,
// in any view of its folder (FileLock on "<file>.vemo-lock" beside it, OwnWorkFiles::Kind::SaveLock,
// taken for that moment only). The rename then exchanges the two names where the file system can,
// so that the version replaced is in hand and compared once more: a save of a program that takes
// no lock, come in between, is put back. Where the name holds another version, nothing is
// replaced: check->changed is set and errno is EAGAIN. A lock held by another write past a short
// wait replaces nothing either: check->busy is set and errno is EBUSY. A file that had the
// version read and is gone was changed by someone else (a colleague's replace cut off on a share
// leaves no file at its name): check->changed is set, nothing is written; a file of which none was
// read is written only where none is. A checked write leaves its writer's record on the new file
// (SavedBy).
//
// A rename a share's client fails for want of its server may have been cut in the middle (smbnetfs
// removes the old file, then renames the new one in): the write waits a few seconds for the share
// to answer and ends by what the name holds then: hers (written), none (hers goes in from its
// temporary: written), or another version (nothing replaced). Where the share does not answer in
// that time the temporary stays beside the name, check->unsettled is set and errno tells the
// share's cause.
//
// Where a third save came in while one was being put back, the name holds one of the two others:
// the version that lost it is set aside beside the file (OwnWorkFiles::Kind::SavedAtOnce), named
// in check->setAside and in the error, for the caller to keep where she sees it; so is the one
// that could not be put back at all (the write then fails with EIO).
struct Check
{
    QByteArray over;        // the SHA-256 (hex) of the version read or written last; "" for none there
    bool changed = false;   // out: another version was there, nothing was replaced
    bool busy = false;      // out: another write of the file held it all the wait, nothing was replaced
    QString setAside;       // out: where a version saved at the same moment lies, set aside (beneath the folder)
    bool unsettled = false; // out: the share stopped answering in the middle of the rename: what the name holds
                            // is not known (the temporary stays beside it)
    bool held = false;      // out: the name held these very bytes already, nothing was written (a caller that
                            // reads the file before it writes it tells so)
};
// seen: the file at name as the caller has just looked at it (its mode is kept), where known.
bool writeBytesInside(const InsideFolder &folder, const QString &name, const QByteArray &bytes,
                      QString *error = nullptr, Check *check = nullptr, const struct stat *seen = nullptr);
// The name of the lock of a checked write of a file of that name (its last part), beside it.
QString lockName(const QString &fileName);
// That lock is held for a look and a rename, and kept fresh a third of this at a time: one whose
// file this process saw unchanged this long was left by a save that stopped (its program killed,
// its computer off), and is taken over.
constexpr int kLockStaleAgeMs = 10000;
// Removes the temporaries of name (beneath folder) whose writer is gone (WorkFileWriter): what a
// write killed before its rename left, a version before's too. A running writer's stays, in
// whatever view of the folder it writes (a FUSE mount of it, the folder below), and another
// computer's until this process has seen it unchanged for a while (or it was left unwritten for
// long). The lock of a checked write left by a save
// that is gone goes too; another computer's is looked at, so that it is judged by the time
// this process has seen it unchanged when the next save comes.
void sweepTemporaries(const InsideFolder &folder, const QString &name);
// The same where the caller has just listed the name's folder (folder, name its last part alone):
// listed holds its entries.
void sweepTemporaries(const InsideFolder &folder, const QString &name, const QStringList &listed);
// For tests: called by writeBytesInside() with its temporary written, right before the
// rename; in a checked write before its lock is taken and the file looked at (a test stops or
// kills the process there, or lands another save).
void setBeforeRenameForTests(std::function<void()> step);
// For tests: the moments of a checked write with its lock held, where only a program that takes
// no lock comes in (a test lands such a save there).
enum class CheckedStep {
    Looked,      // the file at the name was looked at and may be replaced: right before the rename
    Exchanged,   // the rename exchanged the names and found another version: right before it goes back
    Unanswered   // a share failed the rename for want of its server: right before the write waits for it
};
void setCheckedStepForTests(std::function<void(CheckedStep)> step);

// The new file of a set (RenameSet) before its journal: synced, but not its folder, which the
// set syncs once after its renames (a staged file lost meanwhile is found by its hash).
bool writeStagedBytes(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// The same for files of one user (settings with personal data, records): the new file is
// readable and writable by its owner only, whatever the old one allowed.
bool writePrivateBytes(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// The same for a file that other programs and users read as they did before (a settings file
// beside the programs): the new file keeps the old one's mode, and its owner and group where
// this process may give them (an administrator's run); a new file takes its folder's group rights.
bool writeBytesAsBefore(const QString &path, const QByteArray &bytes, QString *error = nullptr);

} // namespace AtomicFile
