#pragma once

// A program started as if on another computer: in a mount and UTS namespace of its own, where a
// boot id and a machine id of its own are bound over /proc/sys/kernel/random/boot_id and
// /etc/machine-id, and with a host name of its own. It sees every file and mount of this computer
// (a FUSE mount too), as a colleague's computer sees a lab's shared folder, but tells other ids.
// A clone is a computer copied from this one's disk image: this machine id, a boot id and a host
// name of its own. Only root may do so, where the kernel lets it.

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <unistd.h>

class OtherComputer
{
public:
    enum Kind { Another, Clone };

    explicit OtherComputer(Kind kind = Another)
        : m_kind(kind)
    {
        if (!m_dir.isValid()) {
            m_why = QStringLiteral("no temporary folder");
            return;
        }
        writeId(QStringLiteral("boot_id"), kind == Clone ? "7c1e9a52-3b6d-4f08-a2e4-91d5c6b8f073\n"
                                                         : "0e5a1c3b-7f42-4d19-8b6e-2c9d4f1a7e30\n");
        writeId(QStringLiteral("machine-id"), "5b8d2e7f1a4c4e9b9d3f6a0c8e2b7d41\n");
    }

    // The host name it goes by.
    QString hostName() const { return m_kind == Clone ? QStringLiteral("classroom-pc-18") : QStringLiteral("classroom-pc-17"); }

    // Whether programs can be started so here; else why() says why not.
    bool ready()
    {
        if (m_checked)
            return m_why.isEmpty();
        m_checked = true;
        if (!m_why.isEmpty())
            return false;
        if (::geteuid() != 0)
            return refuse(QStringLiteral("only root makes a mount namespace with ids of its own"));
        m_unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"), {QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
        if (m_unshare.isEmpty())
            return refuse(QStringLiteral("unshare is not installed"));
        QProcess probe;
        probe.setProcessChannelMode(QProcess::MergedChannels);
        start(probe, QStringLiteral("/bin/cat"),
              {QStringLiteral("/proc/sys/kernel/random/boot_id"), QStringLiteral("/etc/machine-id"),
               QStringLiteral("/proc/sys/kernel/hostname")});
        if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            return refuse(QStringLiteral("unshare -m -u is not allowed here: ") + QString::fromLocal8Bit(probe.readAll()).trimmed());
        const QByteArray told = probe.readAll();
        const QByteArray boot = m_kind == Clone ? "7c1e9a52-3b6d" : "0e5a1c3b-7f42";
        if (!told.contains(boot) || told.contains("5b8d2e7f1a4c") == (m_kind == Clone) || !told.contains(hostName().toLatin1()))
            return refuse(QStringLiteral("the ids were not bound over: ") + QString::fromLocal8Bit(told));
        return true;
    }
    QString why() const { return m_why; }

    // Starts program with arguments there.
    void start(QProcess &process, const QString &program, const QStringList &arguments) const
    {
        const QString machine = m_kind == Clone ? QString() : QStringLiteral(" && mount --bind \"$1\" /etc/machine-id");
        const QString script = QStringLiteral("mount --bind \"$0\" /proc/sys/kernel/random/boot_id") + machine
                               + QStringLiteral(" && echo \"$2\" > /proc/sys/kernel/hostname && shift 2 && exec \"$@\"");
        process.start(m_unshare, QStringList{QStringLiteral("-m"), QStringLiteral("-u"), QStringLiteral("--propagation"),
                                             QStringLiteral("private"), QStringLiteral("/bin/sh"), QStringLiteral("-c"), script,
                                             m_dir.filePath(QStringLiteral("boot_id")), m_dir.filePath(QStringLiteral("machine-id")),
                                             hostName(), program}
                                     + arguments);
    }

private:
    void writeId(const QString &name, const QByteArray &id)
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(id) != id.size())
            m_why = QStringLiteral("cannot write ") + name;
    }
    bool refuse(const QString &why)
    {
        m_why = why;
        return false;
    }

    Kind m_kind;
    QTemporaryDir m_dir;
    QString m_unshare;
    QString m_why;
    bool m_checked = false;
};
