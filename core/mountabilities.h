#pragma once

#include <QString>

// What the file system a folder lies on gives, learnt once per mount (by its device) and kept
// while the mounts stay as they are: every step asks here instead of learning it again from a
// refusal of its own.
//
// A course lies on a local disk, a stick (FAT, NTFS through ntfs-3g), a view of a folder (bindfs),
// or the school's file server reached as a desktop reaches it: GNOME's gvfs or smbnetfs over SMB,
// NFS, the kernel's own SMB client. Such a share may give no second name of a file (link), no
// flags of renameat2 (RENAME_NOREPLACE, RENAME_EXCHANGE), no flock seen by another computer or
// another mount, no change of a file's rights (chmod); what every one gives is an exclusive create (O_CREAT | O_EXCL) and a mkdir that
// fail with EEXIST at the server, a rename over a name, a file opened for reading or for writing.
// An ability is taken as given until the mount refuses it once.
class MountAbilities
{
public:
    MountAbilities() = delete;

    enum class Ability {
        HardLinks,        // link(): a second name of a file
        RenameIfFree,     // renameat2(RENAME_NOREPLACE)
        RenameExchange,   // renameat2(RENAME_EXCHANGE)
        Flocks,           // flock(): a lock of this computer's on a file
        ExtendedAttributes,   // user.* attributes of a file
        FileModes         // chmod(): rights of a file's own (gvfs keeps none: its server gives them)
    };
    // fd: anything open on the mount (a folder, a file).
    static bool has(int fd, Ability ability);
    // The mount answered a request for ability with cause: where cause says the file system has
    // no such thing, that is learnt and true is returned; any other cause (a name taken, no
    // rights) says nothing of the mount, and false is returned.
    static bool learnt(int fd, Ability ability, int cause);

    // Where a mount lies, as far as this computer can tell.
    enum class Place {
        Local,   // a disk or a stick of this computer, a view of a folder of it (bindfs)
        Share    // a folder of another computer (SMB through gvfs, smbnetfs or the kernel; NFS; sshfs)
    };
    static Place place(int fd);
    // The same for a path, by the table of mounts alone (the mount whose point is the longest one
    // above it): nothing is asked of the mount, so a share whose server does not answer is known
    // all the same. A path reached through a link of another mount is taken where it is written.
    static Place placeOf(const QString &path);
    // Whether other computers may write beside this one, or nobody here can tell (a network
    // share, a cluster file system, any FUSE mount): its flocks say nothing of them.
    static bool mayBeShared(int fd);
    // The file system's name as this computer mounted it ("ext4", "fuse.smbnetfs"), for the log.
    static QString typeName(int fd);

    // For tests: forget what was learnt.
    static void forgetForTests();
};
