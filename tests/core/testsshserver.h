#pragma once

// The school's file server as an SSH server: OpenSSH's sshd in the test process's network
// namespace (TestShareServer's, on port 22 of its loopback), giving SFTP of the same shared folder
// to root with a key this process makes; sshfs mounts it as a teacher's desktop would
// (TestShareClient). Started at first use; it ends with the namespace's other processes when the
// process ends. Elsewhere (no root, no namespace, OpenSSH not installed) why() says what is missing.

#include "testshareserver.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>

class TestSshServer
{
public:
    static TestSshServer &instance()
    {
        static TestSshServer server;
        return server;
    }
    TestSshServer(const TestSshServer &) = delete;
    TestSshServer &operator=(const TestSshServer &) = delete;

    bool ready() const { return m_why.isEmpty(); }
    QString why() const { return m_why; }
    // The private key that opens the server to root.
    QString identity() const { return m_dir + QStringLiteral("/client"); }
    // Options of ssh (and of sshfs, which hands them on) that reach the server with that key and
    // nothing of this computer's own settings.
    QStringList clientOptions() const
    {
        QStringList options{QStringLiteral("-F"), QStringLiteral("/dev/null")};
        for (const QString &option : {QStringLiteral("IdentityFile=") + identity(), QStringLiteral("IdentitiesOnly=yes"),
                                      QStringLiteral("StrictHostKeyChecking=no"), QStringLiteral("UserKnownHostsFile=/dev/null"),
                                      QStringLiteral("BatchMode=yes"), QStringLiteral("LogLevel=ERROR")})
            options << QStringLiteral("-o") << option;
        return options;
    }

private:
    TestSshServer() { start(); }

    void start()
    {
        TestShareServer &server = TestShareServer::instance();
        if (!server.ready())
            return refuse(server.why());
        for (const QString &tool : {QStringLiteral("sshd"), QStringLiteral("ssh"), QStringLiteral("ssh-keygen")}) {
            if (TestShareServer::tool(tool).isEmpty())
                return refuse(tool + QStringLiteral(" is not installed (openssh-server, openssh-client)"));
        }
        m_dir = server.newClientFolder();
        QString why;
        for (const QString &key : {QStringLiteral("host"), QStringLiteral("client")}) {
            const QStringList arguments{QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"), QStringLiteral("-N"),
                                        QString(), QStringLiteral("-f"), m_dir + QLatin1Char('/') + key};
            if (!server.runInside(QStringLiteral("ssh-keygen"), arguments, {}, 60000, nullptr, &why))
                return refuse(why);
        }
        if (!QFile::copy(identity() + QStringLiteral(".pub"), m_dir + QStringLiteral("/authorized_keys")))
            return refuse(QStringLiteral("cannot write authorized_keys"));
        // sshd's own empty folder for its unprivileged half; a system's sshd makes it at start.
        QDir().mkpath(QStringLiteral("/run/sshd"));
        const QString config = m_dir + QStringLiteral("/sshd_config");
        QFile file(config);
        const QByteArray text = QStringLiteral("ListenAddress %1\n"
                                               "Port 22\n"
                                               "HostKey %2/host\n"
                                               "PidFile %2/sshd.pid\n"
                                               "AuthorizedKeysFile %2/authorized_keys\n"
                                               "PermitRootLogin prohibit-password\n"
                                               "PasswordAuthentication no\n"
                                               "KbdInteractiveAuthentication no\n"
                                               "UsePAM no\n"
                                               "StrictModes no\n"
                                               "Subsystem sftp internal-sftp\n"
                                               "LogLevel ERROR\n")
                                    .arg(TestShareServer::address(), m_dir)
                                    .toUtf8();
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
            return refuse(QStringLiteral("cannot write sshd_config"));
        file.close();
        // sshd goes into the background once it listens.
        if (!server.runInside(QStringLiteral("sshd"), {QStringLiteral("-f"), config}, {}, 60000, nullptr, &why))
            return refuse(why);
        QByteArray said;
        const QStringList login = clientOptions() + QStringList{QStringLiteral("root@") + TestShareServer::address(), QStringLiteral("true")};
        if (!TestShareServer::waitFor([&] { return server.runInside(QStringLiteral("ssh"), login, {}, 60000, &said); }, 60000))
            return refuse(QStringLiteral("the SSH server did not answer: ") + QString::fromLocal8Bit(said).trimmed());
    }

    void refuse(const QString &why) { m_why = why; }

    QString m_dir;
    QString m_why;
};
