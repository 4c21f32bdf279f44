#pragma once

#include <QString>

#include <sys/stat.h>

// Why a file on this computer could not be made, read or written, by the kind of the system's
// cause (errno). Each number is mapped here alone: the editor's advice on a course file and the
// words of a package that did not come both say what its kind is.
class LocalCause
{
public:
    LocalCause() = delete;

    // A file system mounted read-only, a file or folder the user may not change, no room, a name
    // that is a link or runs through a file where a folder belongs, a name that is gone, a file
    // taken away while it was in use (a write's temporary removed by someone else each time, or a
    // file of a network share removed by another computer), a file in use that may not be renamed
    // or removed now (a share's server refuses it while another computer has it open), a step the
    // file system does not have, a server that does not answer (the connection to it is down), anything
    // else (a share's client tells a lost connection so too: EIO).
    enum class Kind { ReadOnlyMedium, NoRights, DiskFull, Link, Gone, TakenAway, InUse, Unsupported, NoAnswer, Other };

    static Kind of(int error);

    // The cause a look at the entry at path meets (lstat): 0 where something lies there (into *st
    // where given). A name is gone only where a look that worked says so (ENOENT); a share whose
    // server does not answer says EIO or the like, and what lies there is then not known.
    static int look(const QString &path, struct stat *st = nullptr);
};
