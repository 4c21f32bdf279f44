#include "ftpplacing.h"

#include "ftpclient.h"
#include "ftpurlinfo.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

// How long a leftover must be older than the put before it is taken for one: an upload
// under way elsewhere writes to its staged file at least once a minute (slower ones fail),
// then checks and renames it within seconds, and listings tell times to the minute.
const qint64 kStillRunningMs = 10 * 60 * 1000;

QByteArray tag()
{
    return QByteArray::number(QRandomGenerator::global()->generate64(), 16);
}

} // namespace

QString FtpPlacing::refusal(const QString &what, const QByteArray &reply)
{
    return QStringLiteral("%1:\n%2").arg(what, reply.isEmpty() ? QStringLiteral("No reply")
                                                               : FtpWorker::replyText(reply));
}

// No leading dot: servers that hide such names from listings (vsftpd) could not tell the
// staged file's size when they refuse SIZE.
QByteArray FtpPlacing::stagedName(const QByteArray &target)
{
    return target + '.' + tag() + ".part";
}

QByteArray FtpPlacing::asideName(const QByteArray &target)
{
    return target + '.' + tag() + ".old";
}

bool FtpPlacing::isLeftoverOf(const QString &name, const QString &targetName)
{
    static const QRegularExpression own(QStringLiteral("^(.+)\\.[0-9a-f]{1,16}\\.(part|old)$"));
    const QRegularExpressionMatch m = own.match(name);
    return m.hasMatch() && m.captured(1) == targetName;
}

FtpWorker::Outcome FtpPlacing::place(const QByteArray &staged, const QByteArray &target, qint64 size)
{
    const QString what = QStringLiteral("Uploading file failed: it could not be put in place");
    if (m_worker.aborted())
        return {FtpClient::UnknownError, QStringLiteral("Aborted")};
    // The size is asked in the same round as the rename.
    const bool askSize = size >= 0 && !m_worker.m_sizeRefused;
    QList<QByteArray> commands{"RNFR " + staged, "RNTO " + target};
    if (askSize)
        commands << "SIZE " + target;
    QList<QByteArray> replies;
    FtpWorker::Outcome out = m_worker.send(commands, what, &replies);
    if (out.error != 0)
        return out;
    if (!FtpWorker::isPositive(replies.value(0)))
        return {FtpClient::UnknownError, refusal(what, replies.value(0))};
    if (FtpWorker::isPositive(replies.value(1)))
        return checkPlaced(target, size, replies.value(2));
    // Some servers (IIS) refuse to rename onto a file that exists. Only a file is set aside:
    // a folder in the way stays where it is.
    if (m_worker.aborted() || !replies.value(1).toLower().contains("exist")
            || !isFile(target, askSize ? replies.value(2) : QByteArray()))
        return {FtpClient::UnknownError, refusal(what, replies.value(1))};

    // The old file goes aside and the new one takes its name in one round; where the new one
    // cannot, the old one comes back. The second rename only succeeds on a free name, so a
    // server that refuses every rename changes nothing.
    const QByteArray aside = asideName(target);
    commands = {"RNFR " + target, "RNTO " + aside, "RNFR " + staged, "RNTO " + target};
    if (askSize)
        commands << "SIZE " + target;
    out = m_worker.send(commands, what, &replies);
    const bool movedAside = out.error != 0
            || (FtpWorker::isPositive(replies.value(0)) && FtpWorker::isPositive(replies.value(1)));
    if (out.error == 0) {
        if (FtpWorker::isPositive(replies.value(2)) && FtpWorker::isPositive(replies.value(3)))
            out = checkPlaced(target, size, replies.value(4));
        else
            out = {FtpClient::UnknownError, refusal(what, replies.value(3))};
    }
    if (!movedAside)
        return out;
    QList<QByteArray> cleanup;
    if (out.error == 0) {
        m_worker.send({"DELE " + aside}, what, &cleanup);
        return out;
    }
    // Also when the session broke in the middle: the old file may be aside.
    m_worker.send({"RNFR " + aside, "RNTO " + target}, what, &cleanup);
    if (!FtpWorker::isPositive(cleanup.value(1)) && FtpWorker::isPositive(replies.value(1)))
        out.text += QStringLiteral("\nthe old file is kept as %1").arg(QString::fromLatin1(aside));
    return out;
}

bool FtpPlacing::isFile(const QByteArray &path, const QByteArray &sizeReply)
{
    if (sizeReply.startsWith("213 "))
        return true;
    const int slash = path.lastIndexOf('/');
    const QString name = QString::fromLatin1(path.mid(slash + 1));
    QList<FtpUrlInfo> entries;
    if (!m_worker.listFolder(slash >= 0 ? path.left(slash + 1) : QByteArray(), &entries))
        return false;
    for (const FtpUrlInfo &e : qAsConst(entries)) {
        if (e.isValid() && e.name() == name)
            return e.isFile();
    }
    return false;
}

FtpWorker::Outcome FtpPlacing::checkPlaced(const QByteArray &target, qint64 size, const QByteArray &sizeReply)
{
    if (size < 0)
        return {};
    qint64 held = -1;
    bool known = false;
    if (sizeReply.startsWith("213 ")) {
        held = FtpWorker::firstLine(sizeReply).mid(4).trimmed().toLongLong(&known);
    }
    if (!known) {
        // SIZE refused (or not asked): the folder's listing tells, and also that the name
        // is missing. Neither telling, the rename's answer is all there is.
        const int slash = target.lastIndexOf('/');
        const QString name = QString::fromLatin1(target.mid(slash + 1));
        QList<FtpUrlInfo> entries;
        if (!m_worker.listFolder(slash >= 0 ? target.left(slash + 1) : QByteArray(), &entries))
            return {};
        for (const FtpUrlInfo &e : qAsConst(entries)) {
            if (e.isValid() && e.isFile() && e.name() == name) {
                held = e.size();
                known = true;
            }
        }
        if (known && !sizeReply.isEmpty())
            m_worker.m_sizeRefused = true;   // not asked again in this session
        if (!known)
            return {FtpClient::UnknownError,
                    QStringLiteral("Uploading file failed:\nthe server holds nothing under the file's name")};
    }
    if (held != size)
        return {FtpClient::UnknownError,
                QStringLiteral("Uploading file failed:\nthe server holds %1 of %2 bytes under the file's name")
                        .arg(held).arg(size)};
    return {};
}

void FtpPlacing::sweep(const QByteArray &target, qint64 elapsedMs)
{
    if (m_worker.aborted())
        return;
    const int slash = target.lastIndexOf('/');
    const QByteArray folder = slash >= 0 ? target.left(slash + 1) : QByteArray();
    const QString name = QString::fromLatin1(target.mid(slash + 1));
    auto it = m_leftovers.find(folder);
    if (it == m_leftovers.end())
        it = m_leftovers.insert(folder, staleLeftovers(folder, name, elapsedMs));
    QList<QByteArray> commands;
    for (auto left = it->begin(); left != it->end();) {
        if (isLeftoverOf(*left, name)) {
            commands << "DELE " + folder + left->toLatin1();
            left = it->erase(left);
        } else {
            ++left;
        }
    }
    if (commands.isEmpty())
        return;
    QList<QByteArray> replies;
    m_worker.send(commands, QStringLiteral("Removing file failed"), &replies);
}

QStringList FtpPlacing::staleLeftovers(const QByteArray &folder, const QString &placedName, qint64 elapsedMs)
{
    QList<FtpUrlInfo> entries;
    if (!m_worker.listFolder(folder, &entries))
        return {};
    // Times are compared with the placed file's, on the server's one clock.
    QDateTime placedAt;
    for (const FtpUrlInfo &e : qAsConst(entries)) {
        if (e.isValid() && e.isFile() && e.name() == placedName)
            placedAt = e.lastModified();
    }
    if (!placedAt.isValid())
        return {};
    const QDateTime before = placedAt.addMSecs(-(elapsedMs + kStillRunningMs));
    static const QRegularExpression own(QStringLiteral("^.+\\.[0-9a-f]{1,16}\\.(part|old)$"));
    QStringList stale;
    for (const FtpUrlInfo &e : qAsConst(entries)) {
        if (e.isValid() && e.isFile() && own.match(e.name()).hasMatch() && e.lastModified().isValid()
                && e.lastModified() < before)
            stale << e.name();
    }
    return stale;
}
