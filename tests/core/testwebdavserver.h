#pragma once

// The school's file server, or a cloud drive, as a WebDAV server: "rclone serve webdav" of the
// shared folder in the test process's network namespace (TestShareServer's, on port 8080 of its
// loopback); rclone mounts it as a teacher's computer would (TestShareClient). Started at first
// use; it ends with the namespace's other processes when the process ends. Elsewhere (no root, no
// namespace, rclone not installed) why() says what is missing.

#include "testshareserver.h"

#include <QString>

class TestWebdavServer
{
public:
    static TestWebdavServer &instance()
    {
        static TestWebdavServer server;
        return server;
    }
    TestWebdavServer(const TestWebdavServer &) = delete;
    TestWebdavServer &operator=(const TestWebdavServer &) = delete;

    bool ready() const { return m_why.isEmpty(); }
    QString why() const { return m_why; }
    static QString url() { return QStringLiteral("http://%1:8080/").arg(TestShareServer::address()); }

private:
    TestWebdavServer() { start(); }

    void start()
    {
        TestShareServer &server = TestShareServer::instance();
        if (!server.ready())
            return refuse(server.why());
        const QString rclone = TestShareServer::tool(QStringLiteral("rclone"));
        if (rclone.isEmpty())
            return refuse(QStringLiteral("rclone is not installed"));
        const QString dir = server.newClientFolder();
        // The server stays in the background, its words in a log of its own. It answers by its disk
        // as it is, as a file server does (no listing kept).
        const QString serve = QStringLiteral("exec '%1' serve webdav '%2' --addr %3:8080 --dir-cache-time 0s --config /dev/null --log-file '%4/log' "
                                             "</dev/null >/dev/null 2>&1 &")
                                  .arg(rclone, server.folder(), TestShareServer::address(), dir);
        QString why;
        if (!server.runInside(QStringLiteral("sh"), {QStringLiteral("-c"), serve}, {}, 60000, nullptr, &why))
            return refuse(why);
        // Served once a listing of the root answers.
        QByteArray said;
        const QStringList list{QStringLiteral("lsf"), QStringLiteral(":webdav:"), QStringLiteral("--webdav-url"), url(),
                               QStringLiteral("--config"), QStringLiteral("/dev/null")};
        if (!TestShareServer::waitFor([&] { return server.runInside(QStringLiteral("rclone"), list, {}, 60000, &said); }, 60000))
            return refuse(QStringLiteral("the WebDAV server did not answer: ") + QString::fromLocal8Bit(said).trimmed());
    }

    void refuse(const QString &why) { m_why = why; }

    QString m_why;
};
