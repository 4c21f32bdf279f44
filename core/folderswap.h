#pragma once

#include <QString>

#include <functional>
#include <memory>

class FileLock;

// Replacing a whole folder by another one made beside it: readers of the target see the old
// folder or the new one, never a mix, and a process killed at any moment leaves one of them
// whole at the target's name, or, cut between the two renames of a file system without the
// exchange, both in the work folder, from where the next sweep puts one at the target's name.
//
// The folders live among courses that come from others, so their files (markers, swap notes,
// locks) may be a stranger's: every name is reached beneath the parent folder without a link
// in any part, and only a folder that proves to be one made here is ever removed.
namespace FolderSwap {

// A new folder inside parent named prefix + random letters, on the same file system as the
// folders it is to replace, held through *lock (a lock file beside it, "<folder>.lock", taken
// before the folder is made) while it is in use. It holds a marker naming it and the folder's
// own device, inode and birth time, which a copy of it or a course so named cannot carry, so
// that only folders made here are ever removed. "" when none can be made.
QString makeWorkFolder(const QString &parent, const QString &prefix, std::unique_ptr<FileLock> *lock);

// Removes the work folders in parent under prefix that no running process holds (those of a
// process that was killed, in this program or another, whatever its lock file says; folders of
// another program's live work stay), each as removeWorkFolder does. A folder whose lock is no
// file (a link, a pipe, a folder) stays and is never waited on. Returns how many went.
int removeWorkFolders(const QString &parent, const QString &prefix);

// Removes a folder of makeWorkFolder once nothing in it is needed. Where a swap through it
// was cut off between its two renames (the target's name free, the old target aside in it),
// the new folder takes the target's name first, or the old one goes back when the new one is
// gone; a note naming anything that cannot be reached inside the folder moves nothing. Links
// inside are removed, never followed. False, and the folder stays, when its marker does not
// name it as it is (none, an earlier version's, a copy's) or it holds a course that could not
// be put back.
bool removeWorkFolder(const QString &folder);

// Puts newFolder in target's place and removes the old target. newFolder's files are written
// to the disk first (a power cut after the swap leaves no course of empty files). Where the
// file system can, both names are exchanged in one step; elsewhere the old target steps aside
// under newFolder's name + "-old" first, and when newFolder lies in a work folder beside target
// a note in it names both, for removeWorkFolder. On failure target is as it was, newFolder
// stays, and *error says why. newFolder must lie beneath target's folder, reached there without
// a link; a root folder, a target that holds newFolder, or a work folder itself as newFolder,
// is refused.
bool replaceFolder(const QString &newFolder, const QString &target, QString *error = nullptr);

// Called before each rename of replaceFolder with its step: "exchange", "aside" (the old
// target steps aside) or "into place" (the new folder takes the name after it). A non-zero
// answer fails that rename with that errno: tests stand in for a file system without the
// exchange, or stop a run between the renames. None by default.
void setRenameHook(std::function<int(const char *step)> hook);

} // namespace FolderSwap
