#include "renameset.h"

#include "atomicfile.h"
#include "filereplace.h"
#include "scriptdatareader.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

namespace {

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

bool isSha256(const QString &text)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    return hex.match(text).hasMatch();
}

} // namespace

RenameSet::RenameSet(const QString &folder, const QString &journalName)
    : m_folder(folder)
    , m_journalName(journalName)
{
}

QString RenameSet::journalPath() const
{
    return path(m_journalName);
}

QString RenameSet::path(const QString &name) const
{
    return QDir(m_folder).filePath(name);
}

bool RenameSet::pending() const
{
    return present(journalPath());
}

void RenameSet::step(const QString &what) const
{
    if (m_step)
        m_step(what);
}

bool RenameSet::isInsideName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
        || name.contains(QChar(0)))
        return false;
    for (const QString &part : name.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}

QString RenameSet::sha256Of(const QString &path, qint64 *size)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QString();
    if (size)
        *size = file.size();
    return QString::fromLatin1(hash.result().toHex());
}

bool RenameSet::fileMatches(const QString &path, qint64 size, const QString &sha256)
{
    if (!QFileInfo(path).isFile() || QFileInfo(path).size() != size)
        return false;
    return sha256Of(path) == sha256.toLower();
}

bool RenameSet::writeJournal(State state, const QList<File> &files, QString *error) const
{
    QJsonArray list;
    for (const File &file : files) {
        QJsonObject entry{{QStringLiteral("name"), file.name},       {QStringLiteral("staged"), file.staged},
                          {QStringLiteral("aside"), file.aside},     {QStringLiteral("size"), double(file.size)},
                          {QStringLiteral("sha256"), file.sha256},   {QStringLiteral("hadOld"), file.hadOld}};
        if (file.hadOld) {
            entry.insert(QStringLiteral("oldSize"), double(file.oldSize));
            entry.insert(QStringLiteral("oldSha256"), file.oldSha256);
        }
        list.append(entry);
    }
    const QJsonObject journal{
        {QStringLiteral("state"), state == State::Place ? QStringLiteral("place") : QStringLiteral("undo")},
        {QStringLiteral("files"), list}};
    return AtomicFile::writeBytes(journalPath(), QJsonDocument(journal).toJson(QJsonDocument::Compact), error);
}

bool RenameSet::readJournal(State *state, QList<File> *files, QString *error) const
{
    ScriptDataReader reader;
    reader.setMaxBytes(1024 * 1024);
    if (!reader.loadFile(journalPath()))
        return fail(error, QStringLiteral("cannot read %1: %2").arg(journalPath(), reader.error()));
    const DataValue journal = reader.value();
    const QString stateText = ScriptDataReader::str(journal, QStringLiteral("state"));
    if (stateText != QLatin1String("place") && stateText != QLatin1String("undo"))
        return fail(error, QStringLiteral("%1 names no state").arg(journalPath()));
    *state = stateText == QLatin1String("place") ? State::Place : State::Undo;
    const DataValue list = ScriptDataReader::prop(journal, QStringLiteral("files"));
    if (!list.isArray() || list.length() == 0)
        return fail(error, QStringLiteral("%1 names no files").arg(journalPath()));
    files->clear();
    QSet<QString> names;
    for (int i = 0; i < list.length(); ++i) {
        const DataValue entry = list.at(i);
        File file;
        file.name = ScriptDataReader::str(entry, QStringLiteral("name"));
        file.staged = ScriptDataReader::str(entry, QStringLiteral("staged"));
        file.aside = ScriptDataReader::str(entry, QStringLiteral("aside"));
        file.size = qint64(entry.property(u"size").toNumber());
        file.sha256 = ScriptDataReader::str(entry, QStringLiteral("sha256"));
        file.hadOld = entry.property(u"hadOld").toBool();
        file.oldSize = qint64(entry.property(u"oldSize").toNumber());
        file.oldSha256 = ScriptDataReader::str(entry, QStringLiteral("oldSha256"));
        // Only names inside the folder, each file known by its size and hash, whoever wrote it.
        const bool named = isInsideName(file.name) && isInsideName(file.staged) && isInsideName(file.aside)
                           && !names.contains(file.name) && file.name != file.staged && file.name != file.aside;
        const bool known = entry.property(u"size").isNumber() && file.size >= 0 && isSha256(file.sha256)
                           && entry.property(u"hadOld").isBool()
                           && (!file.hadOld
                               || (entry.property(u"oldSize").isNumber() && file.oldSize >= 0 && isSha256(file.oldSha256)));
        if (!named || !known)
            return fail(error, QStringLiteral("%1 holds an entry that is no file of the set").arg(journalPath()));
        names.insert(file.name);
        files->append(file);
    }
    return true;
}

bool RenameSet::begin(QList<File> *files, QString *error)
{
    if (pending())
        return fail(error, QStringLiteral("an earlier set waits to be finished (%1)").arg(journalPath()));
    QSet<QString> names;
    for (File &file : *files) {
        const QString target = path(file.name);
        if (!isInsideName(file.name) || !isInsideName(file.staged) || !isInsideName(file.aside))
            return fail(error, QStringLiteral("no name inside %1: %2").arg(m_folder, file.name));
        if (names.contains(file.name.toLower()))
            return fail(error, QStringLiteral("%1 comes twice").arg(file.name));
        names.insert(file.name.toLower());
        if (QFileInfo(target).isDir())
            return fail(error, QStringLiteral("%1 is a folder").arg(target));
        if (!QFileInfo(path(file.staged)).isFile())
            return fail(error, QStringLiteral("%1 is not there whole").arg(path(file.staged)));
        if (file.sha256.isEmpty())
            file.sha256 = sha256Of(path(file.staged), &file.size);
        file.sha256 = file.sha256.toLower();
        file.hadOld = present(target);
        if (file.hadOld) {
            file.oldSha256 = sha256Of(target, &file.oldSize);
            if (file.oldSha256.isEmpty())
                return fail(error, QStringLiteral("cannot read %1").arg(target));
        }
    }
    if (!writeJournal(State::Place, *files, error))
        return false;
    step(QStringLiteral("journal"));
    return true;
}

bool RenameSet::place(QList<File> files, QString *error)
{
    if (!begin(&files, error))
        return false;
    QString reason;
    if (forward(files, &reason) && syncFolders(files, &reason)) {
        // Every file took its name; what is left over goes at the next start if not now.
        close(files, nullptr);
        return true;
    }
    QString undoReason;
    if (!back(files, &undoReason))
        return fail(error, QStringLiteral("%1; taking back failed: %2").arg(reason, undoReason));
    close(files, nullptr);
    return fail(error, reason);
}

bool RenameSet::checkForward(const QList<File> &files, QString *error) const
{
    for (const File &file : files) {
        const QString staged = path(file.staged);
        const QString target = path(file.name);
        const QString aside = path(file.aside);
        if (!fileMatches(present(staged) ? staged : target, file.size, file.sha256))
            return fail(error, QStringLiteral("%1 is no longer the new file").arg(file.name));
        if (!present(staged))
            continue;   // in place already
        // What the rename will replace must be what the set replaces, not a later writer's file.
        if (present(aside)) {
            if (!file.hadOld || !fileMatches(aside, file.oldSize, file.oldSha256))
                return fail(error, QStringLiteral("%1 is no longer the old file").arg(aside));
            if (present(target))
                return fail(error, QStringLiteral("%1 was written since").arg(file.name));
        } else if (file.hadOld ? !fileMatches(target, file.oldSize, file.oldSha256) : present(target)) {
            return fail(error, QStringLiteral("%1 was changed since").arg(file.name));
        }
    }
    return true;
}

bool RenameSet::forward(const QList<File> &files, QString *error) const
{
    for (const File &file : files) {
        const QString staged = path(file.staged);
        const QString target = path(file.name);
        const QString aside = path(file.aside);
        if (!present(staged)) {
            if (!present(target))
                return fail(error, QStringLiteral("%1 is gone before it took its name").arg(file.name));
            continue;   // placed already
        }
        QString reason;
        if (file.hadOld && present(target) && !present(aside)) {
            if (!FileReplace::renameOver(target, aside, &reason))
                return fail(error, QStringLiteral("cannot move %1 aside: %2").arg(target, reason));
            step(QStringLiteral("aside %1").arg(file.name));
        }
        // A program among the files can still be started: the new file keeps the old one's mode.
        if (present(aside))
            QFile::setPermissions(staged, QFile::permissions(aside));
        if (!FileReplace::renameOver(staged, target, &reason))
            return fail(error, QStringLiteral("cannot put %1 in place: %2").arg(target, reason));
        step(QStringLiteral("placed %1").arg(file.name));
    }
    return true;
}

bool RenameSet::back(const QList<File> &files, QString *error) const
{
    // Said first: a start after a kill from here on goes on taking back, never forward.
    if (!writeJournal(State::Undo, files, error))
        return false;
    step(QStringLiteral("undo"));
    QStringList untouched;
    for (const File &file : files) {
        const QString staged = path(file.staged);
        const QString target = path(file.name);
        const QString aside = path(file.aside);
        if (present(aside)) {
            // The old file goes back only over the set's own new file (or an empty name).
            if (!file.hadOld || !fileMatches(aside, file.oldSize, file.oldSha256)
                || (present(target) && !fileMatches(target, file.size, file.sha256))) {
                untouched << file.name;
                continue;
            }
            QString reason;
            if (!FileReplace::renameOver(aside, target, &reason))
                return fail(error, QStringLiteral("cannot bring back %1: %2").arg(target, reason));
            step(QStringLiteral("restored %1").arg(file.name));
        } else if (!file.hadOld && !present(staged) && present(target)) {
            // A file new with this set that took its name already; nothing else is removed (what
            // lies there now is another writer's, and nothing of the set).
            if (!fileMatches(target, file.size, file.sha256))
                continue;
            if (!QFile::remove(target))
                return fail(error, QStringLiteral("cannot remove %1").arg(target));
            step(QStringLiteral("removed %1").arg(file.name));
        }
    }
    if (!syncFolders(files, error))
        return false;
    if (!untouched.isEmpty())
        return fail(error, QStringLiteral("not the files the journal names, left as they are: %1")
                               .arg(untouched.join(QStringLiteral(", "))));
    return true;
}

bool RenameSet::syncFolders(const QList<File> &files, QString *error) const
{
    QStringList folders;
    for (const File &file : files) {
        const QString folder = QFileInfo(path(file.name)).absolutePath();
        if (!folders.contains(folder))
            folders << folder;
    }
    for (const QString &folder : qAsConst(folders)) {
        if (!FileReplace::syncFolder(folder, error))
            return false;
    }
    return true;
}

bool RenameSet::close(const QList<File> &files, QString *error) const
{
    // Only the set's own files: the old ones put aside and new ones that never took a name.
    for (const File &file : files) {
        for (const QString &left : {path(file.aside), path(file.staged)}) {
            if (QFileInfo(left).isFile() && QFile::remove(left))
                step(QStringLiteral("left-over removed %1").arg(file.name));
        }
    }
    if (m_cleanUp)
        m_cleanUp();
    if (present(journalPath()) && !QFile::remove(journalPath()))
        return fail(error, QStringLiteral("cannot remove %1").arg(journalPath()));
    step(QStringLiteral("journal removed"));
    return true;
}

RenameSet::Outcome RenameSet::recover(QString *error, QList<File> *placed)
{
    m_setAside.clear();
    if (!pending())
        return Outcome::Nothing;
    State state = State::Place;
    QList<File> files;
    QString reason;
    auto setAside = [&]() {
        // Never trusted and never removed: it and the files it names stay for a look.
        const QString base = journalPath() + QStringLiteral(".unreadable-")
                             + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QString aside = base;
        for (int n = 2; present(aside); ++n)
            aside = base + QStringLiteral("~%1").arg(n);
        if (!FileReplace::renameOver(journalPath(), aside, error))
            return Outcome::Failed;
        FileReplace::syncFolder(m_folder);
        m_setAside = aside;
        fail(error, reason);
        return Outcome::SetAside;
    };
    if (!readJournal(&state, &files, &reason))
        return setAside();

    if (state == State::Place && checkForward(files, &reason) && forward(files, &reason)
        && syncFolders(files, &reason)) {
        if (placed)
            *placed = files;
        close(files, error);
        return Outcome::Finished;
    }
    QString undoReason;
    if (!back(files, &undoReason)) {
        reason = reason.isEmpty() ? undoReason : QStringLiteral("%1; taking back: %2").arg(reason, undoReason);
        // Files that are not the journal's stay as they are, and so does the journal, aside.
        if (undoReason.startsWith(QLatin1String("not the files")))
            return setAside();
        fail(error, reason);
        return Outcome::Failed;
    }
    if (!close(files, error))
        return Outcome::Failed;
    fail(error, reason);
    return Outcome::Undone;
}
