/*
 * Puts a set of staged files into a folder under their final names, all or none, and can pick the
 * work up again after a kill. A journal in the folder is written before the first rename and names
 * each file, its size, its hash and whether a file of that name was there before. Going forward
 * moves each old file aside into the staging folder and renames the new one into place; going back
 * reverses that. On the next start, recover() reads the journal and finishes or undoes the work.
 * The journal goes last, so while it exists the staging folder must not be cleared.
 */
#include "updateplacing.h"

#include "atomicfile.h"
#include "filelock.h"
#include "filereplace.h"
#include "scriptdatareader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

// All three names begin with a dot, which isPlainFileName() refuses, so no entry of an update can
// take the name of the journal, the lock or the staging folder.
const QString stagingName = QStringLiteral(".vemoUpdate.staging");
const QString journalName = QStringLiteral(".vemoUpdate.placing");
const QString lockName = QStringLiteral(".vemoUpdate.lock");

// The hook is one static object shared by every UpdatePlacing, created at the first call.
std::function<void(const QString &)> &stepHook()
{
    static std::function<void(const QString &)> hook;
    return hook;
}

// Reports a point in the sequence to the hook, or does nothing when none is set. The calls sit
// right after the change they name, so a hook sees the disk as a kill at that point would leave
// it.
void step(const QString &what)
{
    if (stepHook())
        stepHook()(what);
}

// Always returns false, so that a caller can set the reason and leave in one statement. A null
// error is allowed and drops the reason.
bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

// A file, or a link, lies at the path.
bool present(const QString &path)
{
    // exists() follows links and is false for one whose target is gone; isSymLink() catches that
    // case.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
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

QString UpdatePlacing::finalPath(const Record &record) const
{
    return QDir(m_folder).filePath(record.entry.name);
}

// The old file waits beside its staged successor: with the staged name "4" it is kept as "4.old"
// in the staging folder. No record of it is needed in the journal, since the path follows from the
// entry.
QString UpdatePlacing::asidePath(const Record &record) const
{
    return stagedPath(record.entry.staged + QStringLiteral(".old"));
}

// The lock object comes back whether or not the lock was obtained; the result of the attempt is
// not passed on, so the caller has to ask the object.
std::unique_ptr<FileLock> UpdatePlacing::lockFolder(const QString &folder)
{
    auto lock = std::make_unique<FileLock>(QDir(folder).filePath(lockName));
    // An update waits for the teacher as long as it likes: no age makes its lock stale.
    lock->setStaleAge(0);
    lock->tryLock(0);
    return lock;
}

// Refuses both kinds of separator on every platform, and the leading dot also rules out "." and
// "..", so a name that passes cannot lead out of the folder it is joined to.
bool UpdatePlacing::isPlainFileName(const QString &name)
{
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/'))
           && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// The size is compared first, so a file of the wrong length is refused without reading it. With an
// empty hash the size alone decides.
bool UpdatePlacing::fileMatches(const QString &path, qint64 size, const QString &sha256)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || file.size() != size)
        return false;
    if (sha256.isEmpty())
        return true;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return false;
    // toHex() gives lower case, so the expected hash is lowered to accept either spelling.
    return QString::fromLatin1(hash.result().toHex()) == sha256.toLower();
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

// With a journal present the staging folder may hold the only copy of an old file moved aside, so
// it is left alone.
void UpdatePlacing::discardStaging() const
{
    if (!present(journalPath()))
        QDir(stagingFolder()).removeRecursively();
}

bool UpdatePlacing::writeJournal(State state, const QList<Record> &records, QString *error) const
{
    QJsonArray files;
    for (const Record &record : records) {
        // JSON numbers are doubles, which hold whole numbers exactly up to 2^53, far above any
        // file size met here.
        files.append(QJsonObject{{QStringLiteral("name"), record.entry.name},
                                 {QStringLiteral("staged"), record.entry.staged},
                                 {QStringLiteral("size"), double(record.entry.size)},
                                 {QStringLiteral("sha256"), record.entry.sha256},
                                 {QStringLiteral("hadOld"), record.hadOld}});
    }
    const QJsonObject journal{{QStringLiteral("state"), state == State::Place ? QStringLiteral("place")
                                                                              : QStringLiteral("undo")},
                              {QStringLiteral("files"), files}};
    return AtomicFile::writeBytes(journalPath(), QJsonDocument(journal).toJson(QJsonDocument::Compact), error);
}

// On failure the records may be partly filled and must not be used.
bool UpdatePlacing::readJournal(State *state, QList<Record> *records, QString *error) const
{
    ScriptDataReader reader;
    if (!reader.loadFile(journalPath()))
        return fail(error, QStringLiteral("cannot read %1: %2").arg(journalPath(), reader.error()));
    const DataValue journal = reader.value();
    const QString stateText = ScriptDataReader::str(journal, QStringLiteral("state"));
    if (stateText != QLatin1String("place") && stateText != QLatin1String("undo"))
        return fail(error, QStringLiteral("%1 names no state").arg(journalPath()));
    *state = stateText == QLatin1String("place") ? State::Place : State::Undo;
    const DataValue files = ScriptDataReader::prop(journal, QStringLiteral("files"));
    records->clear();
    for (int i = 0; i < ScriptDataReader::length(files); ++i) {
        const DataValue file = ScriptDataReader::at(files, i);
        Record record;
        record.entry.name = ScriptDataReader::str(file, QStringLiteral("name"));
        record.entry.staged = ScriptDataReader::str(file, QStringLiteral("staged"));
        record.entry.size = qint64(file.property(u"size").toNumber());
        record.entry.sha256 = ScriptDataReader::str(file, QStringLiteral("sha256"));
        record.hadOld = file.property(u"hadOld").toBool();
        // Only names inside the folder and its staging folder, whoever wrote the file.
        if (!isPlainFileName(record.entry.name) || !isPlainFileName(record.entry.staged)
            || !file.property(u"size").isNumber())
            return fail(error, QStringLiteral("%1 holds an entry that is no file of the folder").arg(journalPath()));
        records->append(record);
    }
    return true;
}

// Checks every entry before anything is moved and fills the records that forward() and back() work
// from. Any refusal leaves the folder as it was, with no journal written.
bool UpdatePlacing::startJournal(const QList<Entry> &entries, QList<Record> *records, QString *error)
{
    // Writing over an existing journal would lose the knowledge of how to finish or undo the
    // earlier work.
    if (present(journalPath()))
        return fail(error, QStringLiteral("an earlier update waits to be finished (%1)").arg(journalPath()));
    QSet<QString> names;
    records->clear();
    for (const Entry &entry : entries) {
        Record record;
        record.entry = entry;
        const QString target = finalPath(record);
        if (!isPlainFileName(entry.name) || !isPlainFileName(entry.staged))
            return fail(error, QStringLiteral("no plain file name: %1").arg(entry.name));
        // Compared in lower case, because "A.dll" and "a.dll" are one file on a file system that
        // ignores case, and the second would move the first aside as if it were the old one.
        if (names.contains(entry.name.toLower()))
            return fail(error, QStringLiteral("%1 comes twice").arg(entry.name));
        names.insert(entry.name.toLower());
        if (QFileInfo(target).isDir())
            return fail(error, QStringLiteral("%1 is a folder").arg(target));
        if (!QFileInfo(stagedPath(entry.staged)).isFile())
            return fail(error, QStringLiteral("%1 was not downloaded").arg(entry.name));
        // Must be settled now and kept in the journal: once files have moved, a file at the target
        // no longer tells whether it is old or new.
        record.hadOld = present(target);
        records->append(record);
    }
    if (!writeJournal(State::Place, *records, error))
        return false;
    step(QStringLiteral("journal"));
    return true;
}

// Only writes the journal and moves nothing; a later recover() finds it in the place state and
// does the renames.
bool UpdatePlacing::begin(const QList<Entry> &entries, QString *error)
{
    QList<Record> records;
    return startJournal(entries, &records, error);
}

// Returns false both when everything was taken back and when taking back failed; in the second
// case the journal stays, for recover() to try again.
bool UpdatePlacing::place(const QList<Entry> &entries, QString *error)
{
    step(QStringLiteral("staged"));
    QList<Record> records;
    if (!startJournal(entries, &records, error))
        return false;
    QString reason;
    if (forward(records, &reason)) {
        // Every file took its name; what is left over goes at the next start if not now.
        close(nullptr);
        return true;
    }
    QString undoReason;
    if (!back(records, &undoReason))
        return fail(error, QStringLiteral("%1; taking back failed: %2").arg(reason, undoReason));
    close(nullptr);
    return fail(error, reason);
}

// Can be run again after stopping anywhere, because each step is judged by what lies on disk. For
// "a.dll" staged as "4", a.dll becomes 4.old, then 4 becomes a.dll. After a kill between the two,
// 4 and 4.old exist but a.dll does not, so the first rename is skipped and the second is done.
bool UpdatePlacing::forward(const QList<Record> &records, QString *error) const
{
    for (const Record &record : records) {
        const QString staged = stagedPath(record.entry.staged);
        const QString target = finalPath(record);
        const QString aside = asidePath(record);
        if (!present(staged)) {
            if (!present(target))
                return fail(error, QStringLiteral("%1 is gone before it took its name").arg(record.entry.name));
            continue;   // placed already
        }
        QString reason;
        // An aside file that already exists is the old version from an earlier run and must not be
        // overwritten.
        if (record.hadOld && present(target) && !present(aside)) {
            if (!FileReplace::renameOver(target, aside, &reason))
                return fail(error, QStringLiteral("cannot move %1 aside: %2").arg(target, reason));
            step(QStringLiteral("aside %1").arg(record.entry.name));
        }
        // A program among the files can still be started: the new file keeps the old one's mode.
        if (present(aside))
            QFile::setPermissions(staged, QFile::permissions(aside));
        if (!FileReplace::renameOver(staged, target, &reason))
            return fail(error, QStringLiteral("cannot put %1 in place: %2").arg(target, reason));
        step(QStringLiteral("placed %1").arg(record.entry.name));
    }
    // Once, after the last rename: the new version outlives a power cut before the journal goes.
    return FileReplace::syncFolder(m_folder, error);
}

// Also repeatable. An aside file goes back over whatever has its name. Without one, a file that
// had an old version was either never moved or is already restored, and stays.
bool UpdatePlacing::back(const QList<Record> &records, QString *error) const
{
    // Said first: a start after a kill from here on goes on taking back, never forward.
    if (!writeJournal(State::Undo, records, error))
        return false;
    step(QStringLiteral("undo"));
    for (const Record &record : records) {
        const QString staged = stagedPath(record.entry.staged);
        const QString target = finalPath(record);
        const QString aside = asidePath(record);
        if (present(aside)) {
            QString reason;
            if (!FileReplace::renameOver(aside, target, &reason))
                return fail(error, QStringLiteral("cannot bring back %1: %2").arg(target, reason));
            step(QStringLiteral("restored %1").arg(record.entry.name));
        } else if (!record.hadOld && !present(staged) && QFileInfo(target).isFile()) {
            // A file new with this update that took its name already.
            if (!QFile::remove(target))
                return fail(error, QStringLiteral("cannot remove %1").arg(target));
            step(QStringLiteral("removed %1").arg(record.entry.name));
        }
    }
    return FileReplace::syncFolder(m_folder, error);
}

// Staging goes before the journal. A kill between the two leaves a journal whose files are already
// settled, so the next recover() finds nothing to move and only closes again. In the other order,
// a leftover staging folder would have no journal to explain it.
bool UpdatePlacing::close(QString *error) const
{
    if (!QDir(stagingFolder()).removeRecursively())
        return fail(error, QStringLiteral("cannot remove %1").arg(stagingFolder()));
    step(QStringLiteral("staging removed"));
    if (present(journalPath()) && !QFile::remove(journalPath()))
        return fail(error, QStringLiteral("cannot remove %1").arg(journalPath()));
    step(QStringLiteral("journal removed"));
    return true;
}

// Without a journal nothing was begun, and leftovers of a broken download are cleared. Otherwise
// the work goes forward or back as the journal says, and placed is filled only when it went
// forward to the end.
UpdatePlacing::Outcome UpdatePlacing::recover(QString *error, QList<Entry> *placed)
{
    if (!present(journalPath())) {
        discardStaging();
        return Outcome::Nothing;
    }
    State state = State::Place;
    QList<Record> records;
    if (!readJournal(&state, &records, error))
        return Outcome::Failed;

    QString reason;
    if (state == State::Place) {
        // Forward only with the files that were downloaded: each is checked again where it lies,
        // staged or already in its place.
        bool intact = true;
        for (const Record &record : qAsConst(records)) {
            const QString staged = stagedPath(record.entry.staged);
            // A staged file is checked first, since the target may then still be the old version;
            // once it has been renamed, the target is the downloaded file.
            if (!fileMatches(present(staged) ? staged : finalPath(record), record.entry.size, record.entry.sha256)) {
                intact = false;
                reason = QStringLiteral("%1 is no longer the file downloaded").arg(record.entry.name);
                break;
            }
        }
        if (intact && forward(records, &reason)) {
            if (placed) {
                placed->clear();
                for (const Record &record : qAsConst(records))
                    placed->append(record.entry);
            }
            // Every file has its name by now, so a failed cleanup does not change the outcome; the
            // journal that remains makes the next start try the cleanup again.
            close(error);
            return Outcome::Finished;
        }
    }
    // Reached when the journal already said undo, when a file did not match, or when forward()
    // stopped partway.
    QString undoReason;
    if (!back(records, &undoReason)) {
        fail(error, reason.isEmpty() ? undoReason : QStringLiteral("%1; taking back failed: %2").arg(reason, undoReason));
        return Outcome::Failed;
    }
    if (!close(error))
        return Outcome::Failed;
    // Tells why the update was undone; the text is empty when the journal itself already asked for
    // the undo.
    fail(error, reason);
    return Outcome::Undone;
}
