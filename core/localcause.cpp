#include "localcause.h"

#include <cerrno>

namespace {

using Kind = LocalCause::Kind;

struct Cause
{
    int number;
    Kind kind;
};

const Cause kCauses[] = {
    {EROFS, Kind::ReadOnlyMedium}, {EACCES, Kind::NoRights}, {EPERM, Kind::NoRights},
    {ENOSPC, Kind::DiskFull},      {EDQUOT, Kind::DiskFull}, {EFBIG, Kind::DiskFull},
    {ELOOP, Kind::Link},           {ENOTDIR, Kind::Link},    {ENOENT, Kind::Gone},
    {ESTALE, Kind::TakenAway},     {EBUSY, Kind::InUse},     {ETXTBSY, Kind::InUse},
    {EOPNOTSUPP, Kind::Unsupported}, {ENOSYS, Kind::Unsupported},
};

} // namespace

LocalCause::Kind LocalCause::of(int error)
{
    for (const Cause &known : kCauses) {
        if (known.number == error)
            return known.kind;
    }
    return Kind::Other;
}
