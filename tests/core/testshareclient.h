#pragma once

// One computer's client of the test process's file server (TestShareServer), as a teacher's
// desktop reaches a school's file server: over SMB, smbnetfs (FUSE over libsmbclient), GNOME's own
// client in a D-Bus session of its own (gvfsd, mounted by "gio mount", shown through gvfsd-fuse),
// or the kernel's own (mount.cifs, where the kernel has cifs); over SSH, sshfs (TestSshServer);
// over WebDAV, as a cloud drive is mounted, rclone with its cache of written files or of all of
// them (TestWebdavServer), or davfs2. Each client is a connection of its own to the server: two of them are
// two computers (an rclone mount keeps its own copy of what it wrote until it sends it). The mount shows one folder of the share; below() is
// that folder on the server's disk (the same files reached without the share). Mounting waits
// until the folder is listed through the mount; it is unmounted, and the client's processes end,
// when the object goes.

#include "testshareserver.h"
#include "testsshserver.h"
#include "testwebdavserver.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QString>

#include <sys/mount.h>

class TestShareClient
{
public:
    enum Kind { Smbnetfs, Gvfs, Cifs, Sshfs, RcloneWrites, RcloneFull, Davfs2 };

    TestShareClient() = default;
    ~TestShareClient() { unmount(); }
    TestShareClient(const TestShareClient &) = delete;
    TestShareClient &operator=(const TestShareClient &) = delete;

    // Mounts the share through that client, showing folder (a folder of the share, another
    // client's below(); a new one where empty). False with why() where this machine cannot.
    bool mount(Kind kind, const QString &folder = QString())
    {
        TestShareServer &server = TestShareServer::instance();
        if (!server.ready())
            return refuse(server.why());
        if (kind != Cifs && !QFile::exists(QStringLiteral("/dev/fuse")))
            return refuse(QStringLiteral("no /dev/fuse"));
        if (kind == Cifs && !kernelHasCifs())
            return refuse(QStringLiteral("this kernel has no cifs file system (/proc/filesystems): mount.cifs cannot mount the share"));
        m_below = folder.isEmpty() ? server.newFolder() : folder;
        const QString relative = QDir(server.folder()).relativeFilePath(m_below);
        if (relative.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(relative))
            return refuse(m_below + QStringLiteral(" is not in the share"));
        m_dir = server.newClientFolder();
        m_environment.insert(QStringLiteral("VEMO_TEST_SHARE_CLIENT"), m_dir);
        QString shown;
        switch (kind) {
        case Smbnetfs:
            shown = mountSmbnetfs();
            break;
        case Gvfs:
            shown = mountGvfs();
            break;
        case Cifs:
            shown = mountCifs();
            break;
        case Sshfs:
            shown = mountSshfs();
            break;
        case RcloneWrites:
        case RcloneFull:
            shown = mountRclone(kind);
            break;
        case Davfs2:
            shown = mountDavfs2();
            break;
        }
        if (shown.isEmpty())
            return false;
        m_path = shown + QLatin1Char('/') + relative;
        if (!TestShareServer::waitFor([this] { return QFileInfo(m_path).isDir(); }, 120000))
            return refuse(m_path + QStringLiteral(" was not listed through the mount"));
        return true;
    }

    // The folder through the mount.
    QString path() const { return m_path; }
    // The same folder on the server's disk.
    QString below() const { return m_below; }
    QString why() const { return m_why; }

    void unmount()
    {
        if (m_dir.isEmpty())
            return;
        if (mounted()) {
            const bool fuse = m_kind != Cifs && m_kind != Davfs2;   // davfs2 unmounts through its own umount.davfs
            QByteArray output;
            const QString tool = fuse ? QStringLiteral("fusermount") : QStringLiteral("umount");
            const QStringList arguments = fuse ? QStringList{QStringLiteral("-u"), m_mountPoint} : QStringList{m_mountPoint};
            if (!TestShareServer::instance().runInside(tool, arguments, m_environment, 60000, &output))
                ::umount2(QFile::encodeName(m_mountPoint).constData(), MNT_DETACH);   // still busy: it goes once nothing uses it
        }
        TestShareServer::instance().endInside("VEMO_TEST_SHARE_CLIENT=" + m_dir.toUtf8());
        m_dir.clear();
    }

private:
    static bool kernelHasCifs()
    {
        QFile table(QStringLiteral("/proc/filesystems"));
        return table.open(QIODevice::ReadOnly) && table.readAll().split('\n').contains("nodev\tcifs");
    }

    bool mounted() const
    {
        QFile table(QStringLiteral("/proc/self/mountinfo"));
        if (m_mountPoint.isEmpty() || !table.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray &line : table.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() > 4 && fields.at(4) == QFile::encodeName(m_mountPoint))
                return true;
        }
        return false;
    }

    bool write(const QString &path, const QByteArray &text, QFileDevice::Permissions permissions)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.setPermissions(permissions))
            return true;
        return refuse(QStringLiteral("cannot write ") + path);
    }

    // Each returns what the mount shows of the share's root, or "" with why().
    QString mountSmbnetfs()
    {
        m_kind = Smbnetfs;
        const QString home = m_dir + QStringLiteral("/home");
        const QString config = home + QStringLiteral("/.smb/smbnetfs.conf");
        const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (!write(home + QStringLiteral("/.smb/smb.conf"), "[global]\n  client min protocol = SMB2\n", owner | QFileDevice::ReadOther)
            || !write(config,
                      "auth \"guest\" \"\"\nhost " + TestShareServer::address().toUtf8() + " visible=true\nshow_hidden_hosts true\n",
                      owner))
            return QString();
        m_mountPoint = m_dir + QStringLiteral("/mnt");
        QDir().mkpath(m_mountPoint);
        m_environment.insert(QStringLiteral("HOME"), home);
        QString why;
        const QStringList arguments{m_mountPoint, QStringLiteral("-o"), QStringLiteral("config=") + config};
        if (!TestShareServer::instance().runInside(QStringLiteral("smbnetfs"), arguments, m_environment, 60000, nullptr, &why)) {
            refuse(why);
            return QString();
        }
        return m_mountPoint + QLatin1Char('/') + TestShareServer::address() + QLatin1Char('/') + TestShareServer::shareName();
    }

    QString mountGvfs()
    {
        m_kind = Gvfs;
        // The session's runtime folder, its home too: only its user may enter it.
        const QString runtime = m_dir + QStringLiteral("/run");
        if (!QDir().mkpath(runtime)
            || !QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
            refuse(QStringLiteral("cannot make ") + runtime);
            return QString();
        }
        m_environment.insert(QStringLiteral("HOME"), runtime);
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        TestShareServer &server = TestShareServer::instance();
        QByteArray told;
        QString why;
        const QStringList bus{QStringLiteral("--session"), QStringLiteral("--fork"), QStringLiteral("--print-address=1")};
        if (!server.runInside(QStringLiteral("dbus-daemon"), bus, m_environment, 60000, &told, &why)) {
            refuse(why);
            return QString();
        }
        const QByteArray address = told.split('\n').value(0).trimmed();
        if (!address.startsWith("unix:")) {
            refuse(QStringLiteral("dbus-daemon told no address: ") + QString::fromLocal8Bit(told));
            return QString();
        }
        m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(address));
        // The bus starts gvfsd, and gvfsd its FUSE bridge at <runtime>/gvfs, as on a desktop.
        m_mountPoint = runtime + QStringLiteral("/gvfs");
        const QString url = QStringLiteral("smb://%1/%2").arg(TestShareServer::address(), TestShareServer::shareName());
        const QStringList mountIt{QStringLiteral("mount"), QStringLiteral("-a"), url};
        if (!server.runInside(QStringLiteral("gio"), mountIt, m_environment, 120000, nullptr, &why)) {
            refuse(why);
            return QString();
        }
        return m_mountPoint + QStringLiteral("/smb-share:server=%1,share=%2").arg(TestShareServer::address(), TestShareServer::shareName());
    }

    QString mountCifs()
    {
        m_kind = Cifs;
        if (TestShareServer::tool(QStringLiteral("mount.cifs")).isEmpty()) {
            refuse(QStringLiteral("mount.cifs is not installed (cifs-utils)"));
            return QString();
        }
        m_mountPoint = m_dir + QStringLiteral("/mnt");
        QDir().mkpath(m_mountPoint);
        // A connection of its own (nosharesock): another computer, not a second view of this one's.
        QString why;
        const QString share = QStringLiteral("//%1/%2").arg(TestShareServer::address(), TestShareServer::shareName());
        const QStringList arguments{QStringLiteral("-t"), QStringLiteral("cifs"), share, m_mountPoint, QStringLiteral("-o"),
                                    QStringLiteral("guest,vers=3.0,nosharesock")};
        if (!TestShareServer::instance().runInside(QStringLiteral("mount"), arguments, m_environment, 120000, nullptr, &why)) {
            refuse(why);
            return QString();
        }
        return m_mountPoint;
    }

    QString mountSshfs()
    {
        m_kind = Sshfs;
        const TestSshServer &ssh = TestSshServer::instance();
        if (!ssh.ready()) {
            refuse(ssh.why());
            return QString();
        }
        m_mountPoint = m_dir + QStringLiteral("/mnt");
        QDir().mkpath(m_mountPoint);
        // As a desktop mounts it: sshfs's own defaults; it goes into the background once mounted.
        const QString remote = QStringLiteral("root@%1:%2").arg(TestShareServer::address(), TestShareServer::instance().folder());
        QString why;
        if (!TestShareServer::instance().runInside(QStringLiteral("sshfs"), QStringList{remote, m_mountPoint} + ssh.clientOptions(),
                                                   m_environment, 120000, nullptr, &why)) {
            refuse(why);
            return QString();
        }
        return m_mountPoint;
    }

    QString mountRclone(Kind kind)
    {
        m_kind = kind;
        const TestWebdavServer &webdav = TestWebdavServer::instance();
        if (!webdav.ready()) {
            refuse(webdav.why());
            return QString();
        }
        m_mountPoint = m_dir + QStringLiteral("/mnt");
        QDir().mkpath(m_mountPoint);
        // Its own cache: another computer's. It goes into the background once mounted.
        const QStringList arguments{QStringLiteral("mount"), QStringLiteral(":webdav:"), m_mountPoint, QStringLiteral("--webdav-url"),
                                    TestWebdavServer::url(), QStringLiteral("--vfs-cache-mode"),
                                    kind == RcloneFull ? QStringLiteral("full") : QStringLiteral("writes"), QStringLiteral("--cache-dir"),
                                    m_dir + QStringLiteral("/cache"), QStringLiteral("--config"), QStringLiteral("/dev/null"),
                                    QStringLiteral("--log-file"), m_dir + QStringLiteral("/log"), QStringLiteral("--daemon")};
        QString why;
        if (!TestShareServer::instance().runInside(QStringLiteral("rclone"), arguments, m_environment, 120000, nullptr, &why)) {
            refuse(why);
            return QString();
        }
        return m_mountPoint;
    }

    QString mountDavfs2()
    {
        m_kind = Davfs2;
        const TestWebdavServer &webdav = TestWebdavServer::instance();
        if (!webdav.ready()) {
            refuse(webdav.why());
            return QString();
        }
        if (TestShareServer::tool(QStringLiteral("mount.davfs")).isEmpty()) {
            refuse(QStringLiteral("mount.davfs is not installed (davfs2)"));
            return QString();
        }
        m_mountPoint = m_dir + QStringLiteral("/mnt");
        QDir().mkpath(m_mountPoint);
        // A guest's name and word, which the server takes from anyone (its cache is davfs2's own,
        // in a folder of this mount's that it removes when it is unmounted).
        const QString config = m_dir + QStringLiteral("/davfs2.conf");
        const QString secrets = m_dir + QStringLiteral("/secrets");
        const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (!write(config, QStringLiteral("secrets %1\nuse_locks 0\n").arg(secrets).toUtf8(), owner)
            || !write(secrets, TestWebdavServer::url().toUtf8() + " guest guest\n", owner))
            return QString();
        const QStringList arguments{QStringLiteral("-t"), QStringLiteral("davfs"), TestWebdavServer::url(), m_mountPoint,
                                    QStringLiteral("-o"), QStringLiteral("conf=") + config};
        QString why;
        if (!TestShareServer::instance().runInside(QStringLiteral("mount"), arguments, m_environment, 120000, nullptr, &why)) {
            refuse(why);
            return QString();
        }
        return m_mountPoint;
    }

    bool refuse(const QString &why)
    {
        m_why = why;
        return false;
    }

    Kind m_kind = Smbnetfs;
    QString m_dir;
    QString m_mountPoint;
    QString m_path;
    QString m_below;
    QString m_why;
    QProcessEnvironment m_environment;
};
