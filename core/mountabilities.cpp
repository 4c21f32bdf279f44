#include "mountabilities.h"

#include <QDir>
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

// A mount as the table of mounts names it.
struct Listed
{
    dev_t device = 0;
    QString type;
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
        m_listed.clear();
        m_tableRead = false;
    }
    // The mount of that id (as /proc/self/fdinfo names it), as the table names it; false where the
    // table names none.
    bool listed(int id, Listed *mount)
    {
        QMutexLocker locker(&m_mutex);
        forgetIfRemounted();
        if (!m_tableRead) {
            m_listed = readTable();
            m_tableRead = true;
        }
        const auto found = m_listed.constFind(id);
        if (found == m_listed.constEnd())
            return false;
        *mount = *found;
        return true;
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
        if (::poll(&changed, 1, 0) > 0 && (changed.revents & (POLLPRI | POLLERR))) {
            m_mounts.clear();
            m_listed.clear();
            m_tableRead = false;
        }
    }

    // Every mount of /proc/self/mountinfo by its id.
    static QHash<int, Listed> readTable()
    {
        QHash<int, Listed> mounts;
        QFile table(QStringLiteral("/proc/self/mountinfo"));
        if (!table.open(QIODevice::ReadOnly))
            return mounts;
        for (;;) {
            const QByteArray line = table.readLine(8192);
            if (line.isEmpty())
                break;
            const QList<QByteArray> fields = line.split(' ');
            const int dash = fields.indexOf("-");
            const QList<QByteArray> numbers = fields.value(2).split(':');
            if (fields.size() < 3 || dash < 0 || dash + 1 >= fields.size() || numbers.size() != 2)
                continue;
            Listed mount;
            mount.device = ::makedev(numbers.at(0).toUInt(), numbers.at(1).toUInt());
            mount.type = QString::fromLatin1(fields.at(dash + 1));
            mounts.insert(fields.at(0).toInt(), mount);
        }
        return mounts;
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
    QHash<int, Listed> m_listed;
    bool m_tableRead = false;
};

// The mount an open file lies on, from the kernel's own record of it (/proc/self/fdinfo) and the
// table of mounts: nothing is asked of the mount itself, where a share's client would ask its
// server.
bool mountOf(int fd, Listed *mount)
{
    QFile info(QStringLiteral("/proc/self/fdinfo/%1").arg(fd));
    if (fd < 0 || !info.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : info.readAll().split('\n')) {
        if (line.startsWith("mnt_id:")) {
            bool ok = false;
            const int id = line.mid(7).trimmed().toInt(&ok);
            return ok && Mounts::instance().listed(id, mount);
        }
    }
    return false;
}

bool deviceOf(int fd, dev_t *device)
{
    Listed mount;
    if (mountOf(fd, &mount)) {
        *device = mount.device;
        return true;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    *device = st.st_dev;
    return true;
}

} // namespace

namespace {

bool isShareType(const QString &type)
{
    for (const char *share : kShareTypes) {
        if (type == QLatin1String(share))
            return true;
    }
    return false;
}

// A field of /proc/self/mountinfo with its escapes ("\040" for a space) undone.
QByteArray unescaped(const QByteArray &field)
{
    QByteArray plain;
    for (int i = 0; i < field.size(); ++i) {
        if (field.at(i) == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                plain += char(code);
                i += 3;
                continue;
            }
        }
        plain += field.at(i);
    }
    return plain;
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
    return isShareType(typeName(fd)) ? Place::Share : Place::Local;
}

MountAbilities::Place MountAbilities::placeOf(const QString &path)
{
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (path.isEmpty() || !table.open(QIODevice::ReadOnly))
        return Place::Local;
    const QByteArray wanted = QFile::encodeName(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
    int longest = -1;
    QString type;
    for (;;) {
        const QByteArray line = table.readLine(8192);
        if (line.isEmpty())
            break;
        const QList<QByteArray> fields = line.trimmed().split(' ');
        const int dash = fields.indexOf("-");
        if (fields.size() < 5 || dash < 0 || dash + 1 >= fields.size())
            continue;
        const QByteArray point = unescaped(fields.at(4));
        const bool above = point == "/" || wanted == point || wanted.startsWith(point + '/');
        // The last one mounted at a point is the one seen.
        if (above && point.size() >= longest) {
            longest = point.size();
            type = QString::fromLatin1(fields.at(dash + 1));
        }
    }
    return isShareType(type) ? Place::Share : Place::Local;
}

bool MountAbilities::mayBeShared(int fd)
{
    // By the mount's type where the table names it: any FUSE mount, and the file systems that
    // other computers write (NFS, SMB, a cluster's).
    Listed mount;
    if (mountOf(fd, &mount)) {
        static const char *const kShared[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "ceph", "9p", "afs", "coda", "ocfs2",
                                              "gfs2", "lustre"};
        if (mount.type.startsWith(QLatin1String("fuse")))
            return true;
        for (const char *shared : kShared) {
            if (mount.type == QLatin1String(shared))
                return true;
        }
        return false;
    }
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
    Listed mount;
    if (mountOf(fd, &mount))
        return mount.type;
    dev_t device;
    return deviceOf(fd, &device) ? Mounts::instance().type(device) : QString();
}

void MountAbilities::forgetForTests()
{
    Mounts::instance().forget();
}
