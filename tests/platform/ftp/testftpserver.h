#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A loopback FTP server (data/ftpserver.py over pyftpdlib) that speaks GBK, for the
// tests of the FTP client and the FTP tool. It serves a fresh temporary folder.
class TestFtpServer
{
public:
    TestFtpServer() = default;
    ~TestFtpServer();

    // mkdReply: "stock", "dir", "win" or "vsftpd" (the answer to MKD of an existing folder);
    // hostile: listings also carry "..", "a/b", names that are not GBK and the like;
    // sizeReply: "ok", or how SIZE is refused ("vsftpd", "denied", "unknown", "not-implemented");
    // renameReply: "stock"; "win" (RNTO onto a file that exists is refused), "refuse" (every
    // RNTO is refused so), "stuck" ("win", and an upload's staged file is never renamed),
    // "fake" (RNTO answers 250 and renames nothing), "winfake" ("win", and the rename of an
    // upload's staged file onto a free name is answered 250 and not done) or "winhang" ("win",
    // and the session answers nothing more once it set a file aside as ".old").
    bool start(const QString &mkdReply = QStringLiteral("stock"), bool hostile = false,
               const QString &sizeReply = QStringLiteral("ok"), const QString &renameReply = QStringLiteral("stock"));
    void stop();
    // Before start: "slow*" files come in 16 KB pieces ms apart, "stall*" files stop after
    // 64 KB (see data/ftpserver.py).
    void setSlowPace(int ms) { m_slowMs = ms; }
    // Before start: uploads may be held (see holdUploadsAt).
    void enableHolds() { m_holds = true; }
    // Before start: how MDTM is refused ("denied", "unknown", "not-implemented"; "ok" answers it).
    void setMdtmReply(const QString &reply) { m_mdtmReply = reply; }
    // Before start: REST (a download from a place) is refused.
    void refuseRest() { m_refuseRest = true; }
    // Before start: a look at a file fails ("list": its folder's listing is refused, for a server
    // that refuses SIZE and MDTM; "retr": reading its last bytes is refused; "drop": the
    // connection is closed at SIZE; "silent": SIZE is never answered). afterUpload: only the look
    // at an upload's target right before the upload takes its name, once per upload.
    void setLookFailure(const QString &how, bool afterUpload)
    {
        m_lookFails = how;
        m_lookFailsAfterUpload = afterUpload;
    }
    // An upload stops taking data once it holds bytes of it (0: uploads are not held), logs
    // "HOLD <name> <bytes>", and goes on once this is called again with another number.
    bool holdUploadsAt(qint64 bytes);

    quint16 port() const { return m_port; }
    QString root() const;                 // the served folder
    QString user() const { return QStringLiteral("tester"); }
    QString password() const { return QStringLiteral("secret"); }

    // "CMD arg" lines received so far (PASS masked), and "CONNECT" for each connection.
    QStringList commands() const;
    int count(const QString &command) const;   // lines of that command ("CONNECT", "USER", ...)
    void clearCommands();

private:
    QProcess m_process;
    QTemporaryDir m_dir;
    quint16 m_port = 0;
    int m_slowMs = 0;
    bool m_holds = false;
    QString m_mdtmReply = QStringLiteral("ok");
    bool m_refuseRest = false;
    QString m_lookFails = QStringLiteral("none");
    bool m_lookFailsAfterUpload = false;
};
