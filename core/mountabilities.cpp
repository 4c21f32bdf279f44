#include "mountabilities.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QStringList>

#include <cerrno>

#include <fcntl.h>
#include <poll.h>

#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

namespace {

using Ability = MountAbilities::Ability;

// Causes of a refused link() that speak of the names given, not of the mount: the same names may
// be linked another time.
bool aboutTheNames(int cause)
{
    switch (cause) {
    case EEXIST:
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
    case EACCES:
    case EROFS:
    case ENOSPC:
    case EDQUOT:
    case EMLINK:
    case EINTR:
    case ENOMEM:
    case ESTALE:
    case EXDEV:
        return true;
    default:
        return false;
    }
}

// Causes by which a file system says it has no such thing. EPERM answers a link() on FAT and
// on an SMB share, but also a link to another user's file where links are protected: it counts
// only where other computers may write (no such protection is asked there). Any other refused
// link() is the mount's: a cloud drive's client (rclone) answers every one with EIO.
bool refusal(Ability ability, int cause, bool shared)
{
    if (ability == Ability::HardLinks && cause != EPERM)
        return !aboutTheNames(cause);
    switch (cause) {
    case EOPNOTSUPP:
    case ENOSYS:
        return true;
    case ENODATA:
        return false;
    case EINVAL:
        return ability == Ability::RenameIfFree || ability == Ability::RenameExchange || ability == Ability::Flocks;
    case ENOLCK:
        return ability == Ability::Flocks;
    case EPERM:
        return ability == Ability::HardLinks && shared;
    default:
        return false;
    }
}

// File systems of another computer, by the type this computer mounted them with.
const char *const kShareTypes[] = {"cifs", "smb3", "smbfs", "nfs", "nfs4", "fuse.smbnetfs", "fuse.gvfsd-fuse",
                                   "fuse.sshfs", "9p", "ceph", "afs", "fuse.rclone", "fuse.davfs"};

struct Mount
{
    int lacks = 0;   // bits of Ability
    QString type;
    bool typeRead = false;
};

class Mounts
{
public:
    static Mounts &instance()
    {
        static Mounts *const mounts = new Mounts;   // used until the process ends
        return *mounts;
    }

    bool lacks(dev_t device, Ability ability)
    {
        QMutexLocker locker(&m_mutex);
        forgetIfRemounted();
        return m_mounts.value(quint64(device)).lacks & bit(ability);
    }
    void learn(dev_t device, Ability ability)
    {
        QMutexLocker locker(&m_mutex);
        forgetIfRemounted();
        m_mounts[quint64(device)].lacks |= bit(ability);
    }
    QString type(dev_t device)
    {
        QMutexLocker locker(&m_mutex);
        forgetIfRemounted();
        Mount &mount = m_mounts[quint64(device)];
        if (!mount.typeRead) {
            mount.type = readType(device);
            mount.typeRead = true;
        }
        return mount.type;
    }
    void forget()
    {
        QMutexLocker locker(&m_mutex);
        m_mounts.clear();
    }

private:
    Mounts()
        : m_table(::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC))
    {
    }

    static int bit(Ability ability) { return 1 << int(ability); }

    // A mount made after another was taken away may get its device number (a FUSE mount, a
    // stick): what was learnt holds only until the table of mounts changes, which the kernel tells
    // through a poll of the table. Without the table, what is learnt is kept.
    void forgetIfRemounted()
    {
        if (m_table < 0)
            return;
        struct pollfd changed = {m_table, POLLPRI, 0};
        if (::poll(&changed, 1, 0) > 0 && (changed.revents & (POLLPRI | POLLERR)))
            m_mounts.clear();
    }

    // The mount's line of /proc/self/mountinfo: "<id> <parent> <major>:<minor> <root> <point>
    // <options> [<optional>...] - <type> <source> <super options>".
    static QString readType(dev_t device)
    {
        QFile table(QStringLiteral("/proc/self/mountinfo"));
        if (!table.open(QIODevice::ReadOnly))
            return QString();
        const QByteArray wanted = QByteArray::number(::major(device)) + ':' + QByteArray::number(::minor(device));
        QString type;
        for (;;) {
            const QByteArray line = table.readLine(8192);
            if (line.isEmpty())
                break;
            const QList<QByteArray> fields = line.split(' ');
            const int dash = fields.indexOf("-");
            if (fields.size() > 2 && fields.at(2) == wanted && dash > 0 && dash + 1 < fields.size())
                type = QString::fromLatin1(fields.at(dash + 1));   // the last one mounted there is the one seen
        }
        return type;
    }

    const int m_table;
    QMutex m_mutex;
    QHash<quint64, Mount> m_mounts;
};

bool deviceOf(int fd, dev_t *device)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    *device = st.st_dev;
    return true;
}

} // namespace

bool MountAbilities::has(int fd, Ability ability)
{
    dev_t device;
    return !deviceOf(fd, &device) || !Mounts::instance().lacks(device, ability);
}

bool MountAbilities::learnt(int fd, Ability ability, int cause)
{
    dev_t device;
    if (!refusal(ability, cause, mayBeShared(fd)) || !deviceOf(fd, &device))
        return false;
    Mounts::instance().learn(device, ability);
    return true;
}

MountAbilities::Place MountAbilities::place(int fd)
{
    const QString type = typeName(fd);
    for (const char *share : kShareTypes) {
        if (type == QLatin1String(share))
            return Place::Share;
    }
    return Place::Local;
}

bool MountAbilities::mayBeShared(int fd)
{
    struct statfs fs;
    if (::fstatfs(fd, &fs) != 0)
        return true;
    switch (quint32(fs.f_type)) {
    case 0x6969:       // NFS
    case 0x517B:       // SMB
    case 0xFF534D42:   // CIFS
    case 0xFE534D42:   // SMB2
    case 0x65735546:   // FUSE (smbnetfs, gvfs, sshfs, ntfs-3g, bindfs and the like: nobody here can tell)
    case 0x00C36400:   // Ceph
    case 0x01021997:   // 9P
    case 0x5346414F:   // AFS
    case 0x73757245:   // Coda
    case 0x7461636F:   // OCFS2
    case 0x01161970:   // GFS2
    case 0x0BD00BD0:   // Lustre
        return true;
    default:
        return false;
    }
}

QString MountAbilities::typeName(int fd)
{
    dev_t device;
    return deviceOf(fd, &device) ? Mounts::instance().type(device) : QString();
}

void MountAbilities::forgetForTests()
{
    Mounts::instance().forget();
}
