#include "failureadvice.h"

#include <cerrno>

namespace {

using Kind = FailureAdvice::Kind;

struct Cause
{
    int number;
    Kind kind;
};

// A file system mounted read-only, a file or folder the user may not change, no room, a name
// that is a link or runs through a file where a folder belongs, a name that is gone.
const Cause kCauses[] = {
    {EROFS, Kind::ReadOnlyMedium}, {EACCES, Kind::NoRights}, {EPERM, Kind::NoRights},
    {ENOSPC, Kind::DiskFull},      {EDQUOT, Kind::DiskFull}, {EFBIG, Kind::DiskFull},
    {ELOOP, Kind::Link},           {ENOTDIR, Kind::Link},    {ENOENT, Kind::Gone},
};

struct Words
{
    Kind kind;
    const char *text;
};

const Words kWords[] = {
    {Kind::ReadOnlyMedium,
     QT_TRANSLATE_NOOP("FailureAdvice",
                       "The course lies where nothing can be written (a disc, a write-protected USB stick, or a shared "
                       "folder opened read-only). Copy the course folder into a folder you can write, and open it from "
                       "there.")},
    {Kind::NoRights,
     QT_TRANSLATE_NOOP("FailureAdvice",
                       "You may not change this part of the course folder (it is marked read-only, or it belongs to "
                       "another user). Ask whoever owns the folder to let you write there, or copy the course folder "
                       "into a folder of your own and open it from there.")},
    {Kind::DiskFull,
     QT_TRANSLATE_NOOP("FailureAdvice",
                       "The disk the course lies on is full. Make room on it, or copy the course folder onto another "
                       "disk, then try again.")},
    {Kind::Link,
     QT_TRANSLATE_NOOP("FailureAdvice",
                       "A folder of the course is a link to another place, or a file stands where a folder belongs. "
                       "Nothing is read or written through it, so that no other course is changed. Remove the link, put "
                       "the real folder in its place, then try again.")},
    {Kind::Gone,
     QT_TRANSLATE_NOOP("FailureAdvice",
                       "A file or folder of the course is no longer there (it was deleted or moved). Open the course "
                       "again; if it is not whole, download it again.")},
    {Kind::Other,
     QT_TRANSLATE_NOOP("FailureAdvice",
                       "The system refused to read or write the course's files. Check the disk or USB stick, or copy "
                       "the course folder to another place, then try again.")},
};

} // namespace

FailureAdvice::Kind FailureAdvice::kindOf(int cause)
{
    for (const Cause &known : kCauses) {
        if (known.number == cause)
            return known.kind;
    }
    return Kind::Other;
}

QString FailureAdvice::words(int cause)
{
    return words(kindOf(cause));
}

QString FailureAdvice::words(Kind kind)
{
    for (const Words &told : kWords) {
        if (told.kind == kind)
            return tr(told.text);
    }
    return words(Kind::Other);
}
