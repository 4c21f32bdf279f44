#pragma once

#include <QString>

#include <memory>

class FileLock;

// Replacing a whole folder by another one made beside it: readers of the target see the old
// folder or the new one, never a mix, and a process killed at any moment leaves one of them
// whole at the target's name (plus at most the other in the work folder, for a later sweep).
namespace FolderSwap {

// A new empty folder inside parent named prefix + random letters, on the same file system as
// the folders it is to replace, held through *lock (a lock file beside it, "<folder>.lock",
// taken before the folder is made) while it is in use. "" when none can be made.
QString makeWorkFolder(const QString &parent, const QString &prefix, std::unique_ptr<FileLock> *lock);

// Removes the work folders in parent under prefix that no running process holds (those of a
// process that was killed, in this program or another, whatever its lock file says; folders of
// another program's live work stay). Returns how many went.
int removeWorkFolders(const QString &parent, const QString &prefix);

// Puts newFolder in target's place and removes the old target. Where the file system can,
// both names are exchanged in one step; elsewhere the old target steps aside under
// newFolder's name + "-old" first. On failure target is as it was, newFolder stays, and
// *error says why. A root folder, or a target that holds newFolder, is refused.
bool replaceFolder(const QString &newFolder, const QString &target, QString *error = nullptr);

} // namespace FolderSwap
