/*
 * Sorts errno values into a few kinds through a fixed table, and fetches such a value for a path
 * with lstat, so that what look() returns can be handed to of() once it is known not to be 0.
 */
#include "localcause.h"

#include <QFile>

#include <cerrno>

#include <sys/stat.h>

namespace {

using Kind = LocalCause::Kind;

struct Cause
{
    int number;
    Kind kind;
};

// The first match wins, so a number belongs here once; on Linux ENOTSUP equals EOPNOTSUPP and
// needs no row.
const Cause kCauses[] = {
    {EROFS, Kind::ReadOnlyMedium}, {EACCES, Kind::NoRights}, {EPERM, Kind::NoRights},
    {ENOSPC, Kind::DiskFull},      {EDQUOT, Kind::DiskFull}, {EFBIG, Kind::DiskFull},
    {ELOOP, Kind::Link},           {ENOTDIR, Kind::Link},    {ENOENT, Kind::Gone},
    {ESTALE, Kind::TakenAway},     {EBUSY, Kind::InUse},     {ETXTBSY, Kind::InUse},
    {EOPNOTSUPP, Kind::Unsupported}, {ENOSYS, Kind::Unsupported},
    {ENOTCONN, Kind::NoAnswer},    {ETIMEDOUT, Kind::NoAnswer},   {ECONNRESET, Kind::NoAnswer},
    {ECONNABORTED, Kind::NoAnswer}, {ECONNREFUSED, Kind::NoAnswer}, {EHOSTDOWN, Kind::NoAnswer},
    {EHOSTUNREACH, Kind::NoAnswer}, {ENETDOWN, Kind::NoAnswer},   {ENETUNREACH, Kind::NoAnswer},
    {ENETRESET, Kind::NoAnswer},   {ENOLINK, Kind::NoAnswer},     {ECOMM, Kind::NoAnswer},
    {EREMOTEIO, Kind::NoAnswer},
};

} // namespace

LocalCause::Kind LocalCause::of(int error)
{
    for (const Cause &known : kCauses) {
        if (known.number == error)
            return known.kind;
    }
    // 0 is not in the table either, so success passed in by mistake comes out as Other.
    return Kind::Other;
}

// A link itself is looked at, so a dangling one still gives 0; "a.txt/b" below a plain file gives
// ENOTDIR, which of() turns into Link.
int LocalCause::look(const QString &path, struct stat *st)
{
    // lstat needs somewhere to write even when the caller wants only the cause.
    struct stat found;
    if (::lstat(QFile::encodeName(path).constData(), st ? st : &found) == 0)
        return 0;
    return errno;
}
