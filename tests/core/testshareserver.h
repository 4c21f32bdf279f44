#pragma once

// The Samba server of a test process, as a school's file server: a temporary folder shared to
// guests as "share" (written as root), and as "readonly" (read only), served by smbd on port 445 of the loopback of a network
// namespace of its own, named after the process, so that it takes no port of this computer and
// test programs running side by side each have theirs. Its clients (TestShareClient) run in that
// namespace too; their mounts are seen by every process of this computer.
//
// Started at first use and stopped when the process ends (a test that fails ends its row, not
// the process): its processes end, its mounts go, the namespace is deleted. What a test process
// killed before left (a namespace whose process is gone, the servers and clients in it, their
// mounts and folders) goes at the next start. Only root may do so, where the kernel gives network
// namespaces; elsewhere why() says what is missing.

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <utility>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

class TestShareServer
{
public:
    // The server of this process (started on the first call).
    static TestShareServer &instance()
    {
        static TestShareServer server;
        return server;
    }
    ~TestShareServer()
    {
        if (::getpid() == m_owner)   // not in a forked child that exits
            stop();
    }
    TestShareServer(const TestShareServer &) = delete;
    TestShareServer &operator=(const TestShareServer &) = delete;

    bool ready() const { return m_why.isEmpty(); }
    QString why() const { return m_why; }

    static QString address() { return QStringLiteral("127.0.0.1"); }
    static QString shareName() { return QStringLiteral("share"); }
    // The same folder shared read only.
    static QString readOnlyShareName() { return QStringLiteral("readonly"); }
    // The shared folder on this computer's disk.
    QString folder() const { return m_dir.filePath(QStringLiteral("share")); }
    // A new empty folder in the share, for one test's files.
    QString newFolder()
    {
        const QString made = folder() + QStringLiteral("/f%1").arg(++m_folders);
        QDir().mkpath(made);
        return made;
    }
    // A new folder of this server's for a client's mount and state (swept with the server's).
    QString newClientFolder()
    {
        const QString made = m_dir.filePath(QStringLiteral("clients/%1").arg(++m_clients));
        QDir().mkpath(made);
        return made;
    }

    // A tool of this system, or "" where it is not installed.
    static QString tool(const QString &name)
    {
        return QStandardPaths::findExecutable(name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"), QStringLiteral("/usr/bin"),
                                                     QStringLiteral("/bin"), QStringLiteral("/usr/libexec")});
    }

    // Runs a tool in the namespace with these variables added to the environment, waiting for it
    // to end (ms at most). False with why where it cannot be run, fails or does not end.
    bool runInside(const QString &name, const QStringList &arguments, const QProcessEnvironment &added, int ms,
                   QByteArray *output = nullptr, QString *why = nullptr) const
    {
        const QString program = tool(name);
        if (program.isEmpty()) {
            if (why)
                *why = name + QStringLiteral(" is not installed");
            return false;
        }
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setProcessEnvironment(environment(added));
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(m_nsenter, QStringList{QStringLiteral("--net=") + m_netns, program} + arguments);
        const bool ended = process.waitForFinished(ms);
        if (!ended) {
            process.kill();
            process.waitForFinished();
        }
        const QByteArray said = process.readAll();
        if (output)
            *output = said;
        if (ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            return true;
        if (why)
            *why = name + (ended ? QStringLiteral(" failed: ") : QStringLiteral(" did not end: ")) + QString::fromLocal8Bit(said).trimmed();
        return false;
    }

    // Ends the processes in the namespace whose environment holds entry (all of them for ""), as
    // they end when asked, else killed; true once none is left.
    bool endInside(const QByteArray &entry = QByteArray()) const { return endProcesses(netnsId(m_netns), entry); }

    // The server stops (its processes end, each connection with them) until serveAgain(): every
    // client's step then fails, as when the school's server is switched off or its connection lost.
    bool stopServing(QString *why = nullptr)
    {
        if (endInside(kServerEntry))
            return true;
        if (why)
            *why = QStringLiteral("smbd did not end");
        return false;
    }
    // Serves the share again, once a guest lists it.
    bool serveAgain(QString *why = nullptr)
    {
        QString failed;
        if (!serve(&failed)) {
            if (why)
                *why = failed;
            return false;
        }
        return true;
    }

    // Waits up to ms for ready() to say true, looking again every 50 ms.
    template<typename Ready>
    static bool waitFor(Ready ready, int ms)
    {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            if (ready())
                return true;
            if (waited.elapsed() > ms)
                return false;
            QThread::msleep(50);
        }
    }

private:
    TestShareServer()
        : m_owner(::getpid())
        , m_name(QStringLiteral("vemotest-%1-%2").arg(::getpid()).arg(QString::fromLatin1(startTime(::getpid()))))
        , m_dir(QDir::tempPath() + QStringLiteral("/vemoshare-") + m_name + QStringLiteral("-XXXXXX"))
    {
        start();
    }

    void start()
    {
        if (::geteuid() != 0)
            return refuse(QStringLiteral("only root makes a network namespace and serves a share"));
        if (!m_dir.isValid())
            return refuse(QStringLiteral("no temporary folder"));
        m_nsenter = tool(QStringLiteral("nsenter"));
        const QString ip = tool(QStringLiteral("ip"));
        const std::pair<QString, QString> tools[] = {{QStringLiteral("nsenter"), m_nsenter},
                                                     {QStringLiteral("ip"), ip},
                                                     {QStringLiteral("smbd"), tool(QStringLiteral("smbd"))},
                                                     {QStringLiteral("smbclient"), tool(QStringLiteral("smbclient"))}};
        for (const auto &[name, found] : tools) {
            if (found.isEmpty())
                return refuse(name + QStringLiteral(" is not installed"));
        }
        sweepLeftovers();
        QString why;
        if (!run(ip, {QStringLiteral("netns"), QStringLiteral("add"), m_name}, &why))
            return refuse(QStringLiteral("no network namespace: ") + why);
        m_netns = QStringLiteral("/run/netns/") + m_name;
        const QStringList loopbackUp{QStringLiteral("-n"), m_name, QStringLiteral("link"), QStringLiteral("set"), QStringLiteral("lo"),
                                     QStringLiteral("up")};
        if (!run(ip, loopbackUp, &why))
            return refuse(QStringLiteral("no loopback in the namespace: ") + why);
        const QString state = m_dir.filePath(QStringLiteral("state"));
        QDir().mkpath(state + QStringLiteral("/ncalrpc"));
        QDir().mkpath(folder());
        const QString config = m_dir.filePath(QStringLiteral("smb.conf"));
        QFile file(config);
        const QByteArray text = QStringLiteral("[global]\n"
                                               "  server role = standalone server\n"
                                               "  map to guest = Bad User\n"
                                               "  interfaces = lo\n"
                                               "  bind interfaces only = yes\n"
                                               "  smb ports = 445\n"
                                               "  disable netbios = yes\n"
                                               "  server min protocol = SMB2\n"
                                               "  load printers = no\n"
                                               "  printing = bsd\n"
                                               "  printcap name = /dev/null\n"
                                               "  pid directory = %1\n"
                                               "  lock directory = %1\n"
                                               "  state directory = %1\n"
                                               "  cache directory = %1\n"
                                               "  private dir = %1\n"
                                               "  ncalrpc dir = %1/ncalrpc\n"
                                               "  log file = %1/log.%m\n"
                                               "[share]\n"
                                               "  path = %2\n"
                                               "  read only = no\n"
                                               "  guest ok = yes\n"
                                               "  force user = root\n"
                                               "[readonly]\n"
                                               "  path = %2\n"
                                               "  read only = yes\n"
                                               "  guest ok = yes\n"
                                               "  force user = root\n")
                                    .arg(state, folder())
                                    .toUtf8();
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return refuse(QStringLiteral("cannot write smb.conf"));
        file.close();
        m_config = config;
        if (!serve(&why))
            return refuse(why);
    }

    // Starts smbd (its processes named by kServerEntry in their environment) and waits until a
    // guest lists the share.
    bool serve(QString *why) const
    {
        QProcessEnvironment marked;
        marked.insert(QString::fromLatin1(kServerEntry).section(QLatin1Char('='), 0, 0),
                      QString::fromLatin1(kServerEntry).section(QLatin1Char('='), 1));
        if (!runInside(QStringLiteral("smbd"), {QStringLiteral("-D"), QStringLiteral("-s"), m_config}, marked, 60000, nullptr, why))
            return false;
        QByteArray listed;
        const bool served = waitFor(
            [&] {
                return runInside(QStringLiteral("smbclient"),
                                 {QStringLiteral("-N"), QStringLiteral("-s"), m_config, QStringLiteral("-m"), QStringLiteral("SMB3"),
                                  QStringLiteral("//%1/%2").arg(address(), shareName()), QStringLiteral("-c"), QStringLiteral("ls")},
                                 {}, 60000, &listed);
            },
            120000);
        if (!served)
            *why = QStringLiteral("the share was not served: ") + QString::fromLocal8Bit(listed).trimmed();
        return served;
    }

    void stop()
    {
        if (m_netns.isEmpty())
            return;
        const QByteArray id = netnsId(m_netns);
        endProcesses(id, QByteArray());
        unmountBeneath(QStringLiteral("/vemoshare-") + m_name + QLatin1Char('-'));
        removeNetns(m_netns);
        m_netns.clear();
    }

    QProcessEnvironment environment(const QProcessEnvironment &added) const
    {
        QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
        all.insert(added);
        return all;
    }

    void refuse(const QString &why) { m_why = why; }

    static bool run(const QString &program, const QStringList &arguments, QString *why)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        if (process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            return true;
        *why = QString::fromLocal8Bit(process.readAll()).trimmed();
        return false;
    }

    // The time a process started (since boot, in clock ticks), "" where it runs no more: with its
    // pid it names one process for good.
    static QByteArray startTime(qint64 pid)
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return QByteArray();
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        return fields.size() > 19 ? fields.at(19) : QByteArray();
    }

    // What /proc/<pid>/ns/net reads for the processes in that namespace, "" where it is none.
    static QByteArray netnsId(const QString &netns)
    {
        struct stat found;
        if (netns.isEmpty() || ::stat(QFile::encodeName(netns).constData(), &found) != 0)
            return QByteArray();
        return "net:[" + QByteArray::number(quint64(found.st_ino)) + ']';
    }

    static QList<qint64> processesIn(const QByteArray &id, const QByteArray &entry)
    {
        QList<qint64> found;
        for (const QString &name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool number = false;
            const qint64 pid = name.toLongLong(&number);
            if (!number || pid == ::getpid())
                continue;
            char link[64] = {};
            const QByteArray path = QStringLiteral("/proc/%1/ns/net").arg(pid).toLatin1();
            if (::readlink(path.constData(), link, sizeof(link) - 1) <= 0 || QByteArray(link) != id)
                continue;
            if (!entry.isEmpty()) {
                QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
                if (!environ.open(QIODevice::ReadOnly) || !environ.readAll().split('\0').contains(entry))
                    continue;
            }
            found << pid;
        }
        return found;
    }

    static bool endProcesses(const QByteArray &id, const QByteArray &entry)
    {
        if (id.isEmpty())
            return true;
        for (const qint64 pid : processesIn(id, entry))
            ::kill(pid_t(pid), SIGTERM);
        if (waitFor([&] { return processesIn(id, entry).isEmpty(); }, 10000))
            return true;
        for (const qint64 pid : processesIn(id, entry))
            ::kill(pid_t(pid), SIGKILL);
        return waitFor([&] { return processesIn(id, entry).isEmpty(); }, 10000);
    }

    // Detaches every mount whose mount point's path holds part, the deepest first.
    static void unmountBeneath(const QString &part)
    {
        QFile table(QStringLiteral("/proc/self/mountinfo"));
        if (!table.open(QIODevice::ReadOnly))
            return;
        QList<QByteArray> points;
        for (const QByteArray &line : table.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() > 4 && fields.at(4).contains(part.toUtf8()))
                points.prepend(fields.at(4));
        }
        for (const QByteArray &point : points)
            ::umount2(point.constData(), MNT_DETACH);
    }

    static void removeNetns(const QString &netns)
    {
        const QByteArray path = QFile::encodeName(netns);
        ::umount2(path.constData(), MNT_DETACH);
        ::unlink(path.constData());
    }

    // What test processes killed before left: their namespaces, whatever runs in them, their
    // mounts and folders.
    static void sweepLeftovers()
    {
        const QString prefix = QStringLiteral("vemotest-");
        for (const QString &name : QDir(QStringLiteral("/run/netns")).entryList({prefix + QLatin1Char('*')}, QDir::Files | QDir::System)) {
            const QStringList parts = name.split(QLatin1Char('-'));
            if (parts.size() != 3 || startTime(parts.at(1).toLongLong()) == parts.at(2).toLatin1())
                continue;   // its process runs
            const QString netns = QStringLiteral("/run/netns/") + name;
            endProcesses(netnsId(netns), QByteArray());
            unmountBeneath(QStringLiteral("/vemoshare-") + name + QLatin1Char('-'));
            removeNetns(netns);
            for (const QString &left :
                 QDir(QDir::tempPath()).entryList({QStringLiteral("vemoshare-") + name + QStringLiteral("-*")}, QDir::Dirs | QDir::Hidden))
                QDir(QDir::tempPath() + QLatin1Char('/') + left).removeRecursively();
        }
    }

    static constexpr const char *kServerEntry = "VEMO_TEST_SHARE_SERVER=1";

    qint64 m_owner;
    QString m_name;
    QString m_config;
    QTemporaryDir m_dir;
    QString m_netns;
    QString m_nsenter;
    QString m_why;
    int m_folders = 0;
    int m_clients = 0;
};
