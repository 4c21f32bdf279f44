#include "ftpplacing.h"

#include "ftpclient.h"
#include "ftpurlinfo.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>

namespace {

// How long a leftover must be older than the run of uploads before it is taken for one: an
// upload under way elsewhere writes to its staged file at least once a minute (slower ones
// fail), then checks and renames it within seconds, and listings tell times to the minute.
const qint64 kStillRunningMs = 10 * 60 * 1000;

// Always 16 hex digits: a name of another's ("notes.2024.old", "5002.zip.ab.old") is never taken
// for one of ours.
QByteArray tag()
{
    return QByteArray::number(QRandomGenerator::global()->generate64(), 16).rightJustified(16, '0');
}

// What an upload leaves while it runs: the name it is for, and "part" or "old".
const QRegularExpression &leftoverPattern()
{
    static const QRegularExpression own(QStringLiteral("^(.+)\\.[0-9a-f]{16}\\.(part|old)$"));
    return own;
}

// "dir/" (or "") and the name in it.
QByteArray folderOf(const QByteArray &path)
{
    const int slash = path.lastIndexOf('/');
    return slash >= 0 ? path.left(slash + 1) : QByteArray();
}

QString nameOf(const QByteArray &path)
{
    return QString::fromLatin1(path.mid(path.lastIndexOf('/') + 1));
}

// A name that stays in its folder and on its command line.
bool isPlainName(const QString &name)
{
    static const QRegularExpression bad(QStringLiteral("[/\\\\\\r\\n\\x{0}]"));
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(bad);
}

} // namespace

QString FtpPlacing::refusal(const QString &what, const QByteArray &reply)
{
    return QStringLiteral("%1:\n%2").arg(what, reply.isEmpty() ? QStringLiteral("No reply")
                                                               : FtpWorker::replyText(reply));
}

// No leading dot: servers that hide such names from listings (vsftpd) could not tell the
// staged file's size when they refuse SIZE, nor prove its rename.
QByteArray FtpPlacing::stagedName(const QByteArray &target)
{
    return target + '.' + tag() + ".part";
}

QByteArray FtpPlacing::asideName(const QByteArray &target)
{
    return target + '.' + tag() + ".old";
}

FtpWorker::Outcome FtpPlacing::place(const QByteArray &staged, const QByteArray &target, qint64 size,
                                     qint64 elapsedMs)
{
    const QString what = QStringLiteral("Uploading file failed: it could not be put in place");
    if (m_worker.aborted())
        return {FtpClient::UnknownError, QStringLiteral("Aborted")};
    auto note = [&](const QByteArray &aside) {
        if (m_unproven.isEmpty()) {
            m_runClock.start();
            m_runLeadMs = elapsedMs;
        }
        m_unproven[folderOf(target)].append(
                {nameOf(target), nameOf(staged), aside.isEmpty() ? QString() : nameOf(aside), size});
        return FtpWorker::Outcome();
    };
    QList<QByteArray> replies;
    FtpWorker::Outcome out = m_worker.send({"RNFR " + staged, "RNTO " + target}, what, &replies);
    if (out.error != 0)
        return out;
    if (!FtpWorker::isPositive(replies.value(0)))
        return {FtpClient::UnknownError, refusal(what, replies.value(0))};
    if (FtpWorker::isPositive(replies.value(1)))
        return note(QByteArray());
    // Some servers (IIS) refuse to rename onto a file that exists. Only a file is set aside:
    // a folder in the way stays where it is.
    if (m_worker.aborted() || !replies.value(1).toLower().contains("exist") || !isFile(target))
        return {FtpClient::UnknownError, refusal(what, replies.value(1))};

    // The old file goes aside and the new one takes its name in one round; where the new one
    // cannot, the old one comes back. The second rename only succeeds on a free name, so a
    // server that refuses every rename changes nothing. Once the new file is proven, the old
    // one goes.
    const QByteArray aside = asideName(target);
    out = m_worker.send({"RNFR " + target, "RNTO " + aside, "RNFR " + staged, "RNTO " + target}, what, &replies);
    const bool movedAside = out.error != 0
            || (FtpWorker::isPositive(replies.value(0)) && FtpWorker::isPositive(replies.value(1)));
    if (out.error == 0) {
        if (FtpWorker::isPositive(replies.value(2)) && FtpWorker::isPositive(replies.value(3)))
            return note(movedAside ? aside : QByteArray());
        out = {FtpClient::UnknownError, refusal(what, replies.value(3))};
    }
    if (!movedAside)
        return out;
    // Also when the session broke in the middle: the old file may be aside.
    QList<QByteArray> cleanup;
    m_worker.send({"RNFR " + aside, "RNTO " + target}, what, &cleanup);
    if (!FtpWorker::isPositive(cleanup.value(1)) && FtpWorker::isPositive(replies.value(1)))
        out.text += QStringLiteral("\nthe old file is kept as %1").arg(QString::fromLatin1(aside));
    return out;
}

bool FtpPlacing::isFile(const QByteArray &path)
{
    if (!m_worker.m_sizeRefused) {
        QList<QByteArray> replies;
        if (m_worker.send({"SIZE " + path}, QStringLiteral("Asking for the size failed"), &replies).error == 0
                && replies.value(0).startsWith("213 "))
            return true;
    }
    const QString name = nameOf(path);
    QList<FtpUrlInfo> entries;
    if (!m_worker.listFolder(folderOf(path), &entries))
        return false;
    for (const FtpUrlInfo &e : qAsConst(entries)) {
        if (e.isValid() && e.name() == name)
            return e.isFile();
    }
    return false;
}

FtpWorker::Outcome FtpPlacing::prove()
{
    const QHash<QByteArray, QList<Placed>> unproven = m_unproven;
    m_unproven.clear();
    const qint64 runMs = m_runLeadMs + (m_runClock.isValid() ? m_runClock.elapsed() : 0);
    QStringList failures;
    for (auto it = unproven.cbegin(); it != unproven.cend() && !m_worker.aborted(); ++it) {
        QList<FtpUrlInfo> entries;
        // A folder that cannot be listed leaves the renames' answers as all there is.
        if (!m_worker.listFolder(it.key(), &entries))
            continue;
        addHidden(it.key(), it.value(), &entries);
        QList<QByteArray> commands;
        QList<int> restores;   // indexes of the RNTO putting an old file back, for its aside's name
        QStringList restoredAsides;
        failures += proveFolder(it.key(), it.value(), entries, runMs, &commands, &restores, &restoredAsides);
        if (commands.isEmpty())
            continue;
        QList<QByteArray> replies;
        m_worker.send(commands, QStringLiteral("Tidying the folder failed"), &replies);
        for (int k = 0; k < restores.size(); ++k) {
            if (!FtpWorker::isPositive(replies.value(restores.at(k))) && !restoredAsides.at(k).isEmpty())
                failures << QStringLiteral("the old file is kept as %1%2").arg(QString::fromLatin1(it.key()),
                                                                               restoredAsides.at(k));
        }
    }
    if (failures.isEmpty())
        return {};
    return {FtpClient::UnknownError, QStringLiteral("Uploading file failed:\n%1").arg(failures.join(QLatin1Char('\n')))};
}

void FtpPlacing::addHidden(const QByteArray &folder, const QList<Placed> &placed, QList<FtpUrlInfo> *entries)
{
    // Servers that hide names with a leading dot from listings (vsftpd) still tell their size.
    for (const Placed &p : placed) {
        if (!p.name.startsWith(QLatin1Char('.')) || m_worker.m_sizeRefused || m_worker.aborted())
            continue;
        bool listed = false;
        for (const FtpUrlInfo &e : qAsConst(*entries))
            listed |= e.isValid() && e.name() == p.name;
        QList<QByteArray> replies;
        if (listed || m_worker.send({"SIZE " + folder + p.name.toLatin1()}, QStringLiteral("Asking for the size failed"),
                                    &replies).error != 0)
            continue;
        bool known = false;
        const qint64 size = FtpWorker::firstLine(replies.value(0)).mid(4).trimmed().toLongLong(&known);
        if (!replies.value(0).startsWith("213 ") || !known)
            continue;
        FtpUrlInfo hidden;
        hidden.setName(p.name);
        hidden.setDir(false);
        hidden.setSize(size);
        entries->append(hidden);
    }
}

QStringList FtpPlacing::proveFolder(const QByteArray &folder, const QList<Placed> &placed,
                                    const QList<FtpUrlInfo> &entries, qint64 runMs, QList<QByteArray> *commands,
                                    QList<int> *restores, QStringList *restoredAsides) const
{
    // Only names a file of this folder can have are acted on: a listing is the server's word.
    QHash<QString, FtpUrlInfo> byName;
    for (const FtpUrlInfo &e : entries) {
        if (e.isValid() && isPlainName(e.name()))
            byName.insert(e.name(), e);
    }
    auto path = [&folder](const QString &name) { return folder + name.toLatin1(); };
    auto putBack = [&](const QString &aside, const QString &name, const QString &ours) {
        *commands << "RNFR " + path(aside) << "RNTO " + path(name);
        *restores << commands->size() - 1;
        *restoredAsides << ours;
    };

    QStringList failures;
    QSet<QString> proven;      // names that hold their new file now
    QSet<QString> ours;        // names this run gave its files while they travelled
    QSet<QString> takenBack;   // names an old file of this run goes back to
    QDateTime newest;          // of the proven files: the server's clock at the end of the run
    for (const Placed &p : placed) {
        ours << p.staged << p.aside;
        const FtpUrlInfo held = byName.value(p.name);
        const bool stagedLeft = byName.contains(p.staged);
        if (!stagedLeft && held.isValid() && held.isFile() && (p.size < 0 || held.size() == p.size)) {
            proven << p.name;
            if (!newest.isValid() || held.lastModified() > newest)
                newest = held.lastModified();
            if (!p.aside.isEmpty())
                *commands << "DELE " + path(p.aside);
            continue;
        }
        if (stagedLeft)
            failures << QStringLiteral("%1: the server answered the rename without renaming").arg(p.name);
        else if (!held.isValid() || !held.isFile())
            failures << QStringLiteral("%1: the server holds no file under the file's name").arg(p.name);
        else
            failures << QStringLiteral("%1: the server holds %2 of %3 bytes under the file's name")
                                .arg(p.name).arg(held.size()).arg(p.size);
        if (stagedLeft)
            *commands << "DELE " + path(p.staged);
        if (p.aside.isEmpty() || !byName.contains(p.aside))
            continue;
        // The old file comes back to a free name only; a file there stays.
        if (held.isValid()) {
            failures << QStringLiteral("the old file is kept as %1").arg(QString::fromLatin1(path(p.aside)));
        } else {
            putBack(p.aside, p.name, p.aside);
            takenBack << p.name;
        }
    }

    // Leftovers of the placed files from before the run.
    if (newest.isValid()) {
        const QDateTime before = newest.addMSecs(-(runMs + kStillRunningMs));
        for (const FtpUrlInfo &e : qAsConst(byName)) {
            if (!e.isFile() || ours.contains(e.name()) || !e.lastModified().isValid())
                continue;
            const QRegularExpressionMatch m = leftoverPattern().match(e.name());
            if (m.hasMatch() && proven.contains(m.captured(1)) && e.lastModified() < before)
                *commands << "DELE " + path(e.name());
        }
    }

    // An old file set aside by an upload of one of this run's files that was killed before the
    // new one took the name: with nothing under the name, the newest of them goes back. Names
    // this run does not upload are not ours to judge.
    QSet<QString> uploaded;
    for (const Placed &p : placed)
        uploaded << p.name;
    QHash<QString, FtpUrlInfo> lone;
    for (const FtpUrlInfo &e : qAsConst(byName)) {
        if (!e.isFile() || ours.contains(e.name()))
            continue;
        const QRegularExpressionMatch m = leftoverPattern().match(e.name());
        if (!m.hasMatch() || m.captured(2) != QLatin1String("old") || !uploaded.contains(m.captured(1))
                || byName.contains(m.captured(1)) || takenBack.contains(m.captured(1)))
            continue;
        const auto found = lone.constFind(m.captured(1));
        if (found == lone.constEnd() || e.lastModified() > found->lastModified())
            lone.insert(m.captured(1), e);
    }
    for (auto l = lone.cbegin(); l != lone.cend(); ++l)
        putBack(l->name(), l.key(), QString());
    return failures;
}
