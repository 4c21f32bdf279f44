#pragma once

#include <QString>

#include <functional>

// Putting one file in the place of another. The target's name holds a whole file at every
// moment: the old one until the rename, the new one after it; a rename that fails leaves both
// as they were. Never a removal before the rename, which would leave nothing when the rename
// then fails.
namespace FileReplace {

// Renames from to to in one step, replacing a file lying at to (never a folder). False with
// the system's reason when it fails.
bool renameOver(const QString &from, const QString &to, QString *error = nullptr);

// What a file without a predecessor does: it keeps its own name, or takes the target's.
enum class WithoutOld { KeepName, TakeName };

struct Result
{
    bool newExists = false;    // a file lies at the new path
    bool oldExisted = false;   // and one at the old path (looked at only when the new one exists)
    bool replaced = false;     // the new file now carries the old path
    QString error;             // why the rename failed
};

// When a file lies at newPath, it takes the permissions of the file at oldPath and then its
// name; with no file at oldPath, withoutOld decides. The folder is synced after the rename.
Result swapIn(const QString &newPath, const QString &oldPath, WithoutOld withoutOld);

// Writes a folder's entries to the disk: a rename in it is only sure to outlive a power cut
// after this. Called once after the rename that completes a save. False with the reason when
// the disk failed; a file system that cannot sync folders counts as synced.
bool syncFolder(const QString &folder, QString *error = nullptr);

// Called with the folder after each folder sync (this one's and InsideFolder's); tests look at
// the order there. Empty: none. Each sync also marks progress (progressmark.h).
void setFolderSyncHook(std::function<void(const QString &folder)> hook);
// Tells the hook of a folder synced elsewhere.
void folderSynced(const QString &folder);

// The same for each file whose content is synced (fsync) on the way to its name: tests count
// the syncs of a save there. Empty: none.
void setFileSyncHook(std::function<void(const QString &file)> hook);
void fileSynced(const QString &file);

} // namespace FileReplace
