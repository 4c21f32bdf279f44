#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

// Files and folders the program makes inside a folder take that folder's group and the rights
// its group and everyone else have there, whatever the user's umask says. A course folder shared
// by a group of teachers (group-writable, on a share or a common disk), or a lab's common folder
// that everyone may write, then stays writable for each of them after another one's save made a
// backup folder, a journal or a lock in it.
//
// Only the group and others parts of the mode change: a file gets the folder's read and write of
// each (its execute bit stays for those who may read it), a folder the folder's read, write and
// search of each, and the set-group-ID bit the folder carries. Never more than the folder grants:
// in a sticky folder others get no write on what is made. Where the user may not give the entry
// that group (not a member), the entry keeps the user's group, whose part is never narrower than
// what others get (a colleague who shares the user's group is no stranger), and false is returned.
class GroupRights
{
public:
    GroupRights() = delete;

    // The entry open as fd (a file or a folder this process made) takes the group rights of
    // the folder open as folderFd (an O_PATH descriptor does).
    static bool takeFrom(int folderFd, int fd);
    static bool takeFrom(const QString &folder, int fd);
    // The same with the folder's stat at hand (many entries made in one folder). With owner
    // (0 to 0700) the owner's part becomes that in the same change of mode.
    static bool takeFrom(const struct stat &folder, int fd, int owner = -1);
    // The same with the entry's own look at hand, made by its maker just now (on a share each
    // look is a round trip).
    static bool takeFrom(const struct stat &folder, int fd, const struct stat &entry, int owner = -1);
    // The same for the entry at path, a file or a folder, never followed through a link; its
    // folder is the one that contains it.
    static bool takeFromFolder(const QString &path);
    // Makes the folder leaf (mkdirat's mode) in the folder open as folderFd and gives it the
    // folder's rights. A folder with the set-group-ID bit whose group the user is not in passes
    // its group on only through that bit, which any change of mode by the user drops: there the
    // folder is made with its rights at once, by a thread with a umask of its own. False with
    // errno when it was not made.
    static bool makeFolder(int folderFd, const QByteArray &leaf, mode_t mode = 0777);
    // Makes path and any missing folder above it; each folder made takes the rights of the
    // one it is made in. True when path is a folder at the end.
    static bool makePath(const QString &path);
};
