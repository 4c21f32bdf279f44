#pragma once

// A program started as if on another computer: in a mount namespace of its own, where a boot id
// and a machine id of its own are bound over /proc/sys/kernel/random/boot_id and /etc/machine-id.
// It sees every file and mount of this computer (a FUSE mount too), as a colleague's computer sees
// a lab's shared folder, but tells other ids. Only root may do so, where the kernel lets it.

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include <unistd.h>

class OtherComputer
{
public:
    OtherComputer()
    {
        if (!m_dir.isValid()) {
            m_why = QStringLiteral("no temporary folder");
            return;
        }
        writeId(QStringLiteral("boot_id"), "0e5a1c3b-7f42-4d19-8b6e-2c9d4f1a7e30\n");
        writeId(QStringLiteral("machine-id"), "5b8d2e7f1a4c4e9b9d3f6a0c8e2b7d41\n");
    }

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
        start(probe, QStringLiteral("/bin/cat"), {QStringLiteral("/proc/sys/kernel/random/boot_id"), QStringLiteral("/etc/machine-id")});
        if (!probe.waitForFinished(30000) || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            return refuse(QStringLiteral("unshare -m is not allowed here: ") + QString::fromLocal8Bit(probe.readAll()).trimmed());
        const QByteArray told = probe.readAll();
        if (!told.contains("0e5a1c3b-7f42") || !told.contains("5b8d2e7f1a4c"))
            return refuse(QStringLiteral("the ids were not bound over: ") + QString::fromLocal8Bit(told));
        return true;
    }
    QString why() const { return m_why; }

    // Starts program with arguments there.
    void start(QProcess &process, const QString &program, const QStringList &arguments) const
    {
        const QString script = QStringLiteral("mount --bind \"$0\" /proc/sys/kernel/random/boot_id"
                                              " && mount --bind \"$1\" /etc/machine-id && shift && exec \"$@\"");
        process.start(m_unshare, QStringList{QStringLiteral("-m"), QStringLiteral("--propagation"), QStringLiteral("private"),
                                             QStringLiteral("/bin/sh"), QStringLiteral("-c"), script,
                                             m_dir.filePath(QStringLiteral("boot_id")), m_dir.filePath(QStringLiteral("machine-id")),
                                             program}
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

    QTemporaryDir m_dir;
    QString m_unshare;
    QString m_why;
    bool m_checked = false;
};
