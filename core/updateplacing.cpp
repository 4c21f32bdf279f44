#include "updateplacing.h"

#include "filelock.h"
#include "filereplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString stagingName = QStringLiteral(".vemoUpdate.staging");
const QString journalName = QStringLiteral(".vemoUpdate.placing");
const QString lockName = QStringLiteral(".vemoUpdate.lock");

std::function<void(const QString &)> &stepHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

void step(const QString &what)
{
    if (stepHook())
        stepHook()(what);
}

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

// A file, or a link, lies at the path.
bool present(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

const QLatin1String kAsideSuffix(".old");

} // namespace

UpdatePlacing::UpdatePlacing(const QString &folder)
    : m_folder(folder)
{
}

QString UpdatePlacing::stagingFolder() const
{
    return QDir(m_folder).filePath(stagingName);
}

QString UpdatePlacing::stagedPath(const QString &stagedName) const
{
    return QDir(stagingFolder()).filePath(stagedName);
}

QString UpdatePlacing::journalPath() const
{
    return QDir(m_folder).filePath(journalName);
}

std::unique_ptr<FileLock> UpdatePlacing::lockFolder(const QString &folder)
{
    auto lock = std::make_unique<FileLock>(QDir(folder).filePath(lockName));
    // An update waits for the teacher as long as it likes: no age makes its lock stale.
    lock->setStaleAge(0);
    lock->tryLock(0);
    return lock;
}

bool UpdatePlacing::isPlainFileName(const QString &name)
{
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/'))
           && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

bool UpdatePlacing::fileMatches(const QString &path, qint64 size, const QString &sha256)
{
    if (sha256.isEmpty())
        return QFileInfo(path).isFile() && QFileInfo(path).size() == size;
    return RenameSet::fileMatches(path, size, sha256);
}

void UpdatePlacing::setStepHook(std::function<void(const QString &)> hook)
{
    stepHook() = std::move(hook);
}

bool UpdatePlacing::makeStagingFolder(QString *error) const
{
    if (QDir().mkpath(stagingFolder()))
        return true;
    return fail(error, QStringLiteral("cannot create %1").arg(stagingFolder()));
}

void UpdatePlacing::discardStaging() const
{
    if (!present(journalPath()))
        QDir(stagingFolder()).removeRecursively();
}

RenameSet UpdatePlacing::renameSet() const
{
    RenameSet set(m_folder, journalName);
    set.setStepHook(&step);
    const QString staging = stagingFolder();
    set.setCleanUp([staging] {
        if (QDir(staging).removeRecursively())
            step(QStringLiteral("staging removed"));
    });
    return set;
}

bool UpdatePlacing::checkEntries(const QList<Entry> &entries, QList<RenameSet::File> *files, QString *error) const
{
    for (const Entry &entry : entries) {
        if (!isPlainFileName(entry.name) || !isPlainFileName(entry.staged))
            return fail(error, QStringLiteral("no plain file name: %1").arg(entry.name));
        if (entry.sha256.isEmpty())
            return fail(error, QStringLiteral("%1 has no hash").arg(entry.name));
        if (!QFileInfo(stagedPath(entry.staged)).isFile())
            return fail(error, QStringLiteral("%1 was not downloaded").arg(entry.name));
        RenameSet::File file;
        file.name = entry.name;
        file.staged = stagingName + QLatin1Char('/') + entry.staged;
        file.aside = file.staged + kAsideSuffix;
        file.size = entry.size;
        file.sha256 = entry.sha256;
        files->append(file);
    }
    return true;
}

bool UpdatePlacing::begin(const QList<Entry> &entries, QString *error)
{
    QList<RenameSet::File> files;
    if (!checkEntries(entries, &files, error))
        return false;
    if (present(journalPath()))
        return fail(error, QStringLiteral("an earlier update waits to be finished (%1)").arg(journalPath()));
    return renameSet().begin(&files, error);
}

bool UpdatePlacing::place(const QList<Entry> &entries, QString *error)
{
    step(QStringLiteral("staged"));
    QList<RenameSet::File> files;
    if (!checkEntries(entries, &files, error))
        return false;
    if (present(journalPath()))
        return fail(error, QStringLiteral("an earlier update waits to be finished (%1)").arg(journalPath()));
    return renameSet().place(files, error);
}

UpdatePlacing::Outcome UpdatePlacing::recover(QString *error, QList<Entry> *placed)
{
    RenameSet set = renameSet();
    if (!set.pending()) {
        discardStaging();
        return Outcome::Nothing;
    }
    QList<RenameSet::File> files;
    switch (set.recover(error, &files)) {
    case RenameSet::Outcome::Nothing:
        return Outcome::Nothing;
    case RenameSet::Outcome::Finished:
        if (placed) {
            placed->clear();
            for (const RenameSet::File &file : qAsConst(files))
                placed->append({file.name, QFileInfo(file.staged).fileName(), file.size, file.sha256});
        }
        return Outcome::Finished;
    case RenameSet::Outcome::Undone:
        return Outcome::Undone;
    case RenameSet::Outcome::SetAside: {
        // What it names stays for a repair, out of the way of the next update's own staging.
        const QString suffix = set.setAsidePath().mid(journalPath().size());
        if (present(stagingFolder()))
            FileReplace::renameOver(stagingFolder(), stagingFolder() + suffix);
        return Outcome::SetAside;
    }
    case RenameSet::Outcome::Failed:
        return Outcome::Failed;
    }
    return Outcome::Failed;
}
