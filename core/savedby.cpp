/*
 * Keeps a two-line record of a file's writer, account and then host name in UTF-8, in an extended
 * attribute. leave() sets it through an open descriptor; of() starts from what fstat() tells and
 * lets a complete record replace the owner. Both ask MountAbilities before touching the attribute,
 * and leave() reports a refusal back to it.
 */
#include "savedby.h"

#include "insidefolder.h"
#include "mountabilities.h"
#include "shownname.h"

#include <QStringList>
#include <QSysInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

const char kAttribute[] = "user.vemo.savedby";
// An account and a host name, each cut to what a message shows, fit in far less.
const int kMaxRecordBytes = 512;

} // namespace

namespace SavedBy {

QString thisAccount()
{
    return ShownName::ofAccount(::geteuid());
}

QString thisComputer()
{
    return ShownName::of(QSysInfo::machineHostName());
}

void leave(int fd)
{
    const QByteArray record = thisAccount().toUtf8() + '\n' + thisComputer().toUtf8();
    // A file system without user attributes (FAT, some shares) keeps no record: the owner tells.
    if (MountAbilities::has(fd, MountAbilities::Ability::ExtendedAttributes)
        && ::fsetxattr(fd, kAttribute, record.constData(), size_t(record.size()), 0) != 0)
        MountAbilities::learnt(fd, MountAbilities::Ability::ExtendedAttributes, errno);
}

Writer of(const InsideFolder &folder, const QString &name)
{
    Writer writer;
    // O_NONBLOCK keeps a pipe at the name from holding up the open until a writer comes; fstat()
    // then turns away what is not a regular file.
    const int fd = folder.open(name, O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return writer;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return writer;
    }
    writer.when = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
    writer.account = ShownName::ofAccount(st.st_uid);
    char buffer[kMaxRecordBytes];
    // A value longer than the buffer fails with ERANGE instead of being cut, so it counts as no
    // record.
    const ssize_t got = MountAbilities::has(fd, MountAbilities::Ability::ExtendedAttributes)
                            ? ::fgetxattr(fd, kAttribute, buffer, sizeof buffer)
                            : -1;
    ::close(fd);
    if (got > 0) {
        const QStringList lines = QString::fromUtf8(buffer, int(got)).split(QLatin1Char('\n'));
        const QString account = ShownName::of(lines.value(0));
        const QString computer = ShownName::of(lines.value(1));
        // Half a record is not taken: the owner's account then stands and the computer stays
        // empty.
        if (!account.isEmpty() && !computer.isEmpty()) {
            writer.account = account;
            writer.computer = computer;
        }
    }
    writer.thisAccount = writer.account == thisAccount();
    writer.thisComputer = !writer.computer.isEmpty() && writer.computer == thisComputer();
    return writer;
}

} // namespace SavedBy
