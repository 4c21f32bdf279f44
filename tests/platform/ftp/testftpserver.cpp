/*
 * Runs a Python FTP server as a child process and deals with it through one temporary folder,
 * which holds the served tree, the command log and the file with the hold size. start turns the
 * fields set beforehand into arguments, so a setter called later does not reach a running server,
 * and it learns the port from the child's output. Each query reads the log from disk again, and
 * stop, which the destructor also calls, ends the child.
 */
#include "testftpserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cstdio>

TestFtpServer::~TestFtpServer()
{
    stop();
}

QString TestFtpServer::root() const
{
    return m_dir.path() + QStringLiteral("/root");
}

bool TestFtpServer::start(const QString &mkdReply, bool hostile, const QString &sizeReply,
                          const QString &renameReply)
{
    if (!m_dir.isValid() || !QDir().mkpath(root()))
        return false;
    QStringList args{QStringLiteral(VEMO_FTP_SERVER_SCRIPT),
                     QStringLiteral("--dir"), root(),
                     QStringLiteral("--user"), user(),
                     QStringLiteral("--password"), password(),
                     QStringLiteral("--mkd-reply"), mkdReply,
                     QStringLiteral("--size-reply"), sizeReply,
                     QStringLiteral("--rename-reply"), renameReply,
                     QStringLiteral("--log"), m_dir.path() + QStringLiteral("/commands.log")};
    if (hostile)
        args << QStringLiteral("--hostile");
    if (m_slowMs > 0)
        args << QStringLiteral("--slow-ms") << QString::number(m_slowMs);
    if (m_holds)
        args << QStringLiteral("--hold") << m_dir.path() + QStringLiteral("/hold");
    args << QStringLiteral("--mdtm-reply") << m_mdtmReply;
    if (m_refuseRest)
        args << QStringLiteral("--refuse-rest");
    args << QStringLiteral("--look-fails") << m_lookFails;
    if (m_lookFailsAfterUpload)
        args << QStringLiteral("--look-fails-after-upload");
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.start(QStringLiteral("/usr/bin/python3"), args);
    if (!m_process.waitForStarted(5000))
        return false;
    QDeadlineTimer deadline(10000);
    QByteArray out;
    static const QRegularExpression portLine(QStringLiteral("PORT (\\d+)"));
    // The port line is looked for in all the output gathered so far. A child that has exited ends
    // the wait before the 10 seconds are over, and its error output then goes into the warning.
    while (!deadline.hasExpired()) {
        m_process.waitForReadyRead(200);
        out += m_process.readAllStandardOutput();
        const QRegularExpressionMatch m = portLine.match(QString::fromLatin1(out));
        if (m.hasMatch()) {
            m_port = quint16(m.captured(1).toUInt());
            return m_port != 0;
        }
        if (m_process.state() == QProcess::NotRunning)
            break;
    }
    qWarning("FTP test server did not start: %s", m_process.readAllStandardError().constData());
    return false;
}

void TestFtpServer::stop()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        // The kill comes only when the child still runs 3 seconds after it was asked to end.
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
}

bool TestFtpServer::holdUploadsAt(qint64 bytes)
{
    // Written whole under another name and renamed: the server never reads half a number.
    const QString hold = m_dir.path() + QStringLiteral("/hold");
    QFile file(hold + QStringLiteral(".new"));
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::number(bytes)) < 0)
        return false;
    file.close();
    // The C function replaces a file that is there already, which QFile::rename refuses to do, so
    // a second call can change the number.
    return ::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(hold).constData()) == 0;
}

QStringList TestFtpServer::commands() const
{
    QFile f(m_dir.path() + QStringLiteral("/commands.log"));
    // No log, as right after clearCommands, reads as no commands.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

int TestFtpServer::count(const QString &command) const
{
    int n = 0;
    // The added space keeps a command from matching a longer word: "SIZE" counts "SIZE /a", and
    // "CONNECT" counts the bare line.
    for (const QString &line : commands())
        n += line == command || line.startsWith(command + QLatin1Char(' ')) ? 1 : 0;
    return n;
}

void TestFtpServer::clearCommands()
{
    QFile::remove(m_dir.path() + QStringLiteral("/commands.log"));
}
