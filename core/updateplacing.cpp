/*
 * Carries an update from downloaded files to installed ones. makeStagingFolder() comes first, then
 * createStaged() gives a descriptor for each download, and place() turns the entries into
 * RenameSet files and hands them over for the journalled renames. recover() has to run before the
 * next placing, since prepare() refuses while a journal is pending. The journal's name, the name
 * rule and the clean-up come from renameSet() alone, so begin(), place() and recover() agree on
 * what a journal may hold. Changes to the folder go through InsideFolder with names relative to
 * it; the full paths are for callers and messages.
 */
#include "updateplacing.h"

#include "filelock.h"
#include "programfiles.h"
#include "sha256.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

const QString stagingName = QStringLiteral(".vemoUpdate.staging");
const QString journalName = QStringLiteral(".vemoUpdate.placing");
const QString lockName = QStringLiteral(".vemoUpdate.lock");
const QLatin1String kAsideSuffix(".old");

// One hook for the whole process, made at its first use.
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

// Returns false in every case, so that a caller can report and leave in one statement; error may
// be null.
bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

// Relative to the folder, as InsideFolder and the journal take it: "a.dll" becomes
// ".vemoUpdate.staging/a.dll".
QString stagedName(const QString &name)
{
    return stagingName + QLatin1Char('/') + name;
}

// What a placing writes into its journal, and nothing else.
bool isPlacingEntry(const RenameSet::File &file)
{
    // For the name "a.dll", staged may be ".vemoUpdate.staging/a.part" with the aside
    // ".vemoUpdate.staging/a.part.old". A staged ".vemoUpdate.staging/../a" fails, because the
    // rest after the prefix, "../a", is no plain name.
    const QString prefix = stagingName + QLatin1Char('/');
    return UpdatePlacing::isPlainFileName(file.name) && !UpdatePlacing::isProgramFile(file.name)
           && file.staged.startsWith(prefix) && UpdatePlacing::isPlainFileName(file.staged.mid(prefix.size()))
           && file.aside == file.staged + kAsideSuffix;
}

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
    // An update waits for the teacher as long as it likes: its lock is kept fresh all the while,
    // so the age of a save's lock tells another computer's updater that stopped, as it does a
    // save that stopped.
    lock->setStaleAge(FileLock::kSaveStaleAgeMs);
    // One try, whose result is not passed on: the lock comes back either way, and the caller has
    // to ask it whether it is held.
    lock->tryLock(0);
    return lock;
}

bool UpdatePlacing::isPlainFileName(const QString &name)
{
    // The dot rule shuts out "." and "..", and also the journal, the lock and the staging folder,
    // whose own names begin with a dot. The backslash is refused because it separates folders on
    // Windows.
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/'))
           && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

bool UpdatePlacing::isProgramFile(const QString &name)
{
    static const QStringList programs{
        QStringLiteral("vemo.exe"), QStringLiteral("vemoUpdate.exe"),
        ProgramFiles::executableName(QStringLiteral("vemo.exe")),
        ProgramFiles::executableName(QStringLiteral("vemoUpdate.exe"))};
    return programs.contains(name, Qt::CaseInsensitive);
}

bool UpdatePlacing::fileMatches(const QString &path, qint64 size, const QString &sha256)
{
    // Without a hash the size alone decides, and the content is not read.
    if (sha256.isEmpty())
        return QFileInfo(path).isFile() && QFileInfo(path).size() == size;
    // The count comes from the same read as the digest, so size and hash speak of the same bytes.
    // The given hash is lowered because hexOfFile() writes lower case.
    qint64 read = -1;
    const QByteArray hex = Sha256::hexOfFile(path, &read);
    return !hex.isEmpty() && read == size && QString::fromLatin1(hex) == sha256.toLower();
}

void UpdatePlacing::setStepHook(std::function<void(const QString &)> hook)
{
    stepHook() = std::move(hook);
}

bool UpdatePlacing::makeStagingFolder(QString *error) const
{
    const InsideFolder folder(m_folder);
    if (!folder.isOpen())
        return fail(error, folder.openError());
    if (folder.isFolder(stagingName))
        return true;
    // A link or a file at the name is no staging folder: it goes, as a link, never followed.
    if (folder.exists(stagingName) && !folder.remove(stagingName, error))
        return false;
    return folder.makeFolder(stagingName, 0777, error);
}

int UpdatePlacing::createStaged(const QString &staged, QString *error) const
{
    const InsideFolder folder(m_folder);
    // The name is checked before the removal below, so a name with a separator never gets to
    // remove anything.
    if (!isPlainFileName(staged)) {
        fail(error, QStringLiteral("no plain file name: %1").arg(staged));
        return -1;
    }
    if (folder.exists(stagedName(staged)) && !folder.remove(stagedName(staged), error))
        return -1;
    // O_EXCL makes the open fail if something has taken the name again since the removal, instead
    // of writing into it. The caller owns the descriptor and closes it.
    const int fd = folder.open(stagedName(staged), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0)
        fail(error, QStringLiteral("cannot create %1: %2").arg(stagedPath(staged), QString::fromLocal8Bit(strerror(errno))));
    return fd;
}

void UpdatePlacing::removeStaged(const QString &staged) const
{
    if (isPlainFileName(staged))
        InsideFolder(m_folder).remove(stagedName(staged));
}

void UpdatePlacing::discardStaging() const
{
    const InsideFolder folder(m_folder);
    // A pending journal names files in the staging folder; without them recover() could not finish
    // the placing.
    if (!folder.exists(journalName))
        folder.removeTree(stagingName);
}

RenameSet UpdatePlacing::renameSet() const
{
    RenameSet set(m_folder, journalName);
    // The same rule that checkEntries() keeps for new entries is applied to what a journal names,
    // so a journal written here passes when it is read back.
    set.setNameRule(&isPlacingEntry);
    set.setStepHook(&step);
    set.setCleanUp([](const InsideFolder &folder) {
        if (folder.removeTree(stagingName))
            step(QStringLiteral("staging removed"));
    });
    return set;
}

// Appends to files as it goes, so the list must start empty and is of use only when this returns
// true. An empty list of entries passes.
bool UpdatePlacing::checkEntries(const QList<Entry> &entries, QList<RenameSet::File> *files, QString *error) const
{
    const InsideFolder folder(m_folder);
    for (const Entry &entry : entries) {
        if (!isPlainFileName(entry.name) || !isPlainFileName(entry.staged) || isProgramFile(entry.name))
            return fail(error, QStringLiteral("no file a placing puts in place: %1").arg(entry.name));
        // Without a hash only the size would tell a staged file from another, too little for a
        // recovery that moves files by what the journal says of them.
        if (entry.sha256.isEmpty())
            return fail(error, QStringLiteral("%1 has no hash").arg(entry.name));
        if (!folder.isFile(stagedName(entry.staged)))
            return fail(error, QStringLiteral("%1 was not downloaded").arg(entry.name));
        RenameSet::File file;
        file.name = entry.name;
        file.staged = stagedName(entry.staged);
        file.aside = file.staged + kAsideSuffix;
        file.size = entry.size;
        file.sha256 = entry.sha256;
        file.oldSize = entry.oldSize;
        file.oldSha256 = entry.oldSha256;
        file.oldIdentity = entry.oldIdentity;
        files->append(file);
    }
    return true;
}

bool UpdatePlacing::readInstalled(Entry *entry) const
{
    // The names checkEntries() would refuse are not read either; the entry keeps its old values.
    if (!isPlainFileName(entry->name) || isProgramFile(entry->name))
        return false;
    return RenameSet::readAhead(InsideFolder(m_folder), entry->name, &entry->oldSize, &entry->oldSha256,
                                &entry->oldIdentity);
}

// Shared by begin() and place(), so that both refuse the same lists. Nothing is adopted until all
// entries have passed and no earlier journal is pending.
bool UpdatePlacing::prepare(const QList<Entry> &entries, RenameSet &set, QList<RenameSet::File> *files,
                            QString *error) const
{
    if (!checkEntries(entries, files, error))
        return false;
    // The folder has one journal name: a second placing would need the name that still records the
    // first.
    if (set.pending())
        return fail(error, QStringLiteral("an earlier update waits to be finished (%1)").arg(journalPath()));
    // The downloads only started their files' writes to the disk: synced together with the
    // journal (a bounded number held open at a time), they cost the disk few commits, not one each.
    for (const RenameSet::File &file : qAsConst(*files)) {
        if (!set.adoptStaged(file.staged, error))
            return false;
    }
    return true;
}

bool UpdatePlacing::begin(const QList<Entry> &entries, QString *error)
{
    RenameSet set = renameSet();
    QList<RenameSet::File> files;
    return prepare(entries, set, &files, error) && set.begin(&files, error);
}

bool UpdatePlacing::place(const QList<Entry> &entries, QString *error)
{
    // Told before the checks, so the hook hears it even when the placing is then refused.
    step(QStringLiteral("staged"));
    RenameSet set = renameSet();
    QList<RenameSet::File> files;
    return prepare(entries, set, &files, error) && set.place(files, error);
}

UpdatePlacing::Outcome UpdatePlacing::recover(QString *error, QList<Entry> *placed)
{
    RenameSet set = renameSet();
    // With no placing to finish, the set's own result does not matter. The call comes before
    // discardStaging(), which keeps the staging folder as long as a journal file exists.
    if (!set.pending()) {
        set.recover(error);   // a journal cut off while written goes
        discardStaging();
        return Outcome::Nothing;
    }
    QList<RenameSet::File> files;
    switch (set.recover(error, &files)) {
    case RenameSet::Outcome::Nothing:
        return Outcome::Nothing;
    case RenameSet::Outcome::Finished:
        // Only a finished placing touches the caller's list. The staged path loses its folder
        // again, ".vemoUpdate.staging/a.part" giving "a.part", and the old* members keep their
        // defaults.
        if (placed) {
            placed->clear();
            for (const RenameSet::File &file : qAsConst(files))
                placed->append({file.name, QFileInfo(file.staged).fileName(), file.size, file.sha256});
        }
        return Outcome::Finished;
    case RenameSet::Outcome::Undone:
        return Outcome::Undone;
    case RenameSet::Outcome::SetAside: {
        // What it names stays for a repair, out of the way of the next update's own staging
        // (a link there is renamed as a link).
        const InsideFolder &folder = set.inside();
        // The suffix is the set's own, which ties the folder to the journal set aside. The
        // rename's result is not looked at: the outcome is SetAside either way.
        if (folder.exists(stagingName))
            folder.rename(stagingName, stagingName + set.setAsideSuffix(), InsideFolder::Rename::IfFree);
        return Outcome::SetAside;
    }
    case RenameSet::Outcome::Failed:
        return Outcome::Failed;
    }
    return Outcome::Failed;
}
