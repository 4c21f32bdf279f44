#pragma once

// A real file system mounted for a test in a folder of its own, and unmounted when the object
// goes, also when the test fails: a FUSE mount as a teacher's NTFS stick (ntfs-3g on an image
// made by mkntfs) or a bind mount through bindfs, a read-only bind mount of a folder, a
// tmpfs of a given size, to be filled up: a write then fails for want of room (ENOSPC) while a
// hard link, which takes no block, still goes through; or a folder of a school's file server
// (servers of the test process's own) as a computer reaches it through smbnetfs, gvfs or the
// kernel's cifs, sshfs, rclone or davfs2 over WebDAV (TestShareClient): each such mount is another computer.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include "testshareclient.h"

#include <memory>

#include <unistd.h>

class TestMount
{
public:
    enum Kind { Bindfs, Ntfs3g, ReadOnlyBind, Tmpfs, Smbnetfs, Gvfs, Cifs, Sshfs, RcloneWrites, RcloneFull, Davfs2 };

    TestMount() = default;
    ~TestMount() { unmount(); }
    TestMount(const TestMount &) = delete;
    TestMount &operator=(const TestMount &) = delete;

    static QString kindName(Kind kind)
    {
        switch (kind) {
        case Bindfs:
            return QStringLiteral("bindfs");
        case Ntfs3g:
            return QStringLiteral("ntfs-3g");
        case ReadOnlyBind:
            return QStringLiteral("read-only bind");
        case Tmpfs:
            break;
        case Smbnetfs:
            return QStringLiteral("smbnetfs");
        case Gvfs:
            return QStringLiteral("gvfs");
        case Cifs:
            return QStringLiteral("cifs");
        case Sshfs:
            return QStringLiteral("sshfs");
        case RcloneWrites:
            return QStringLiteral("rclone, cache of writes");
        case RcloneFull:
            return QStringLiteral("rclone, full cache");
        case Davfs2:
            return QStringLiteral("davfs2");
        }
        return QStringLiteral("tmpfs");
    }

    // Mounts a file system of that kind at path(): a read-only bind shows source, so does a
    // bindfs mount given one (else a folder of its own, below()), a tmpfs holds that many
    // kilobytes (and, where inodes is given, that many files and folders: a folder made takes
    // room there, as on a disk); a share's mount shows source where it is a folder of the share
    // (another share mount's below()), else a new folder of the share. False with why() where this
    // machine cannot (no root, no /dev/fuse, a tool missing, no network namespace, no cifs).
    bool mount(Kind kind, const QString &source = QString(), int kilobytes = 16 * 1024, int inodes = 0)
    {
        if (!m_dir.isValid())
            return refuse(QStringLiteral("no temporary folder"));
        if (::geteuid() != 0)
            return refuse(QStringLiteral("only root mounts"));
        if (kind >= Smbnetfs) {
            m_share = std::make_unique<TestShareClient>();
            if (!m_share->mount(TestShareClient::Kind(kind - Smbnetfs), source))
                return refuse(m_share->why());
            m_path = m_share->path();
            m_below = m_share->below();
            return true;
        }
        m_path = m_dir.filePath(QStringLiteral("mounted"));
        QDir().mkpath(m_path);
        m_fuse = kind == Bindfs || kind == Ntfs3g;
        if (m_fuse && !QFile::exists(QStringLiteral("/dev/fuse")))
            return refuse(QStringLiteral("no /dev/fuse"));
        switch (kind) {
        case Bindfs: {
            m_below = source.isEmpty() ? m_dir.filePath(QStringLiteral("under")) : source;
            QDir().mkpath(m_below);
            return run(QStringLiteral("bindfs"), {m_below, m_path});
        }
        case Ntfs3g: {
            const QString image = m_dir.filePath(QStringLiteral("ntfs.img"));
            QFile file(image);
            if (!file.open(QIODevice::WriteOnly) || !file.resize(32 * 1024 * 1024))
                return refuse(QStringLiteral("no room for an image"));
            file.close();
            return run(QStringLiteral("mkntfs"), {QStringLiteral("-F"), QStringLiteral("-f"), QStringLiteral("-q"), image},
                       false)
                   && run(QStringLiteral("ntfs-3g"), {image, m_path});
        }
        case ReadOnlyBind:
            return run(QStringLiteral("mount"), {QStringLiteral("--bind"), source, m_path})
                   && run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro,bind"), m_path});
        case Tmpfs:
            return run(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                 QStringLiteral("size=%1k,mode=0755").arg(kilobytes)
                                                     + (inodes > 0 ? QStringLiteral(",nr_inodes=%1").arg(inodes) : QString()),
                                                 QStringLiteral("tmpfs"), m_path});
        }
        return false;
    }

    // Two views of one folder, as two computers reach it: a kind below 0 is no mount of its own;
    // the first share mount makes a folder of the server's, and each later mount shows what the
    // one before showed. below starts as a local folder and ends as the one they all show. False
    // with why where a mount cannot be made.
    static bool mountViews(TestMount (&mounts)[2], const int (&kinds)[2], QString *below, QString *why)
    {
        bool first = true;
        for (int i = 0; i < 2; ++i) {
            if (kinds[i] < 0)
                continue;
            const bool share = kinds[i] >= Smbnetfs;
            if (!mounts[i].mount(Kind(kinds[i]), first && share ? QString() : *below)) {
                *why = mounts[i].why();
                return false;
            }
            *below = mounts[i].below();
            first = false;
        }
        return true;
    }

    QString path() const { return m_path; }
    // The folder a bindfs or share mount shows: the same files, reached without the mount (a
    // second view; a share's on the server's disk).
    QString below() const { return m_below; }
    QString filePath(const QString &name) const { return m_path + QLatin1Char('/') + name; }
    QString why() const { return m_why; }

    // Fills what room is left with one file ("filler"), but for about leave bytes: a later write
    // of more fails.
    bool fill(qint64 leave = 0) const
    {
        QFile filler(filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
        // The last partial block too.
        filler.unsetError();
        for (int tries = 0; tries < 4096 && filler.write("f", 1) == 1; ++tries) {
        }
        return leave <= 0 || filler.resize(qMax<qint64>(filler.size() - leave, 0));
    }
    // Takes the files and folders left, but for leave: a later mkdir fails for want of room.
    bool fillNames(int leave = 0) const
    {
        const QString folder = filePath(QStringLiteral("names"));
        if (!QDir().mkpath(folder))
            return false;
        QStringList made;
        for (int n = 0;; ++n) {
            QFile file(folder + QLatin1Char('/') + QString::number(n));
            if (!file.open(QIODevice::WriteOnly))
                break;
            made << file.fileName();
        }
        for (int i = 0; i < leave && !made.isEmpty(); ++i)
            QFile::remove(made.takeLast());
        return true;
    }
    // Gives the room back.
    bool empty() const { return QFile::remove(filePath(QStringLiteral("filler"))); }

    void unmount()
    {
        m_share.reset();
        if (!m_mounted)
            return;
        m_mounted = false;
        if (m_fuse && QProcess::execute(QStringLiteral("fusermount"), {QStringLiteral("-u"), m_path}) == 0)
            return;
        if (QProcess::execute(QStringLiteral("umount"), {m_path}) != 0)   // still busy: it goes once nothing uses it
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_path});
    }

private:
    bool refuse(const QString &why)
    {
        m_why = why;
        return false;
    }

    bool run(const QString &tool, const QStringList &args, bool mounts = true)
    {
        const QString program = QStandardPaths::findExecutable(tool, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                                                      QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
        if (program.isEmpty())
            return refuse(tool + QStringLiteral(" is not installed"));
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, args);
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return refuse(tool + QStringLiteral(" failed: ") + QString::fromLocal8Bit(process.readAll()).trimmed());
        m_mounted = m_mounted || mounts;
        return true;
    }

    QTemporaryDir m_dir;
    QString m_path;
    QString m_below;
    QString m_why;
    bool m_fuse = false;
    bool m_mounted = false;
    std::unique_ptr<TestShareClient> m_share;
};
