#include "removedfolders.h"

#include "application.h"
#include "atomicfile.h"
#include "cmethodjiexi.h"
#include "insidefolder.h"
#include "ownworkfiles.h"
#include "workfilewriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPair>

#include <algorithm>
#include <cerrno>
#include <utility>

#include <sys/stat.h>

namespace {

const QString kCourse = QStringLiteral("vemoyw/");

QString parentOf(const QString &name)
{
    return name.left(qMax(0, name.lastIndexOf(QLatin1Char('/'))));
}

// The entries of the program's making, newest first; *looked false where the bin is there or may
// be and could not be listed (a share that does not answer).
QStringList entries(const InsideFolder &project, bool *looked = nullptr)
{
    const InsideFolder bin(project, RemovedFolders::folderName());
    QStringList names;
    struct stat st;
    const bool listed = bin.isOpen() && bin.list(&names);
    if (looked)
        *looked = listed || (!bin.isOpen() && !project.stat(RemovedFolders::folderName(), &st) && errno == ENOENT);
    if (!listed)
        return {};
    const OwnWorkFiles::Matcher ours(OwnWorkFiles::Kind::RemovedEntry, QString());
    names.erase(std::remove_if(names.begin(), names.end(),
                               [&](const QString &name) { return !ours.matches(name) || !bin.isFolder(name); }),
                names.end());
    std::sort(names.begin(), names.end(), std::greater<QString>());
    return names;
}

// Moves from to its place to: where a folder lies there already, what from holds joins it and
// what is there stays.
bool moveBack(const InsideFolder &project, const QString &from, const QString &to, QString *error)
{
    struct stat there;
    if (!project.stat(to, &there)) {
        if (errno != ENOENT)
            return false;
        if (!parentOf(to).isEmpty() && !project.makePath(parentOf(to), 0777, error))
            return false;
        if (project.rename(from, to, InsideFolder::Rename::IfFree, error))
            return true;
        if (errno != EEXIST || !project.stat(to, &there))
            return false;
    }
    if (!S_ISDIR(there.st_mode) || !project.isFolder(from))
        return true;
    const InsideFolder source(project, from);
    QStringList names;
    if (!source.list(&names, error))
        return false;
    for (const QString &name : qAsConst(names)) {
        if (!moveBack(project, from + QLatin1Char('/') + name, to + QLatin1Char('/') + name, error))
            return false;
    }
    QStringList left;
    if (source.list(&left) && left.isEmpty())
        project.removeTree(from);
    return true;
}

QMutex g_recordMutex;
QString g_recordPath;   // a record of the tests' own
std::function<void(const QString &)> g_beforeMove;

QString recordPath()
{
    if (!g_recordPath.isEmpty())
        return g_recordPath;
    return QDir(Application::userDataDir()).filePath(QStringLiteral("removed-seen.txt"));
}

// This computer's record of the bins it pruned and of when it first saw each of their entries, by
// its own clock, naming the computer that wrote it:
//   "computer\t<this computer>"
//   "<first look>,<last look>\t<bin>/"    a bin, when this record first and last looked at it
//   "<seen>,<absent at>\t<bin>/<entry>"   an entry, when it was first seen there, and the last look at
//                                        the bin before, without it (-1: there at the first look)
// Bounded: a line of another course that old goes, and the newest lines stay where there are too
// many (an entry seen again is kept 30 days more).
const qint64 kRecordBytes = 1024 * 1024;
const int kRecordLines = 10000;

struct Record
{
    QString computer;
    QHash<QString, QPair<qint64, qint64>> lines;   // by "<bin>/" or "<bin>/<entry>"

    bool operator!=(const Record &other) const { return computer != other.computer || lines != other.lines; }
};

Record readRecord(const QString &path)
{
    Record record;
    QByteArray bytes;
    const QFileInfo file(path);
    if (!InsideFolder(file.absolutePath()).read(file.fileName(), kRecordBytes, &bytes))
        return record;
    for (const QByteArray &line : bytes.split('\n')) {
        const int tab = line.indexOf('\t');
        if (tab <= 0)
            continue;
        const QByteArray times = line.left(tab);
        const QString key = QString::fromUtf8(line.mid(tab + 1));
        if (times == "computer") {
            record.computer = key;
            continue;
        }
        const QList<QByteArray> parts = times.split(',');
        bool ok = false;
        bool secondOk = parts.size() == 1;
        const qint64 first = parts.first().toLongLong(&ok);
        const qint64 second = parts.size() == 2 ? parts.at(1).toLongLong(&secondOk) : -1;
        if (ok && secondOk && parts.size() <= 2)
            record.lines.insert(key, qMakePair(first, second));
    }
    return record;
}

void writeRecord(const QString &path, const Record &record, qint64 now)
{
    // A bin by its last look, an entry by when it was first seen.
    const auto when = [](const QString &key, const QPair<qint64, qint64> &times) {
        return key.endsWith(QLatin1Char('/')) ? times.second : times.first;
    };
    QList<QPair<qint64, QString>> lines;
    for (auto it = record.lines.cbegin(); it != record.lines.cend(); ++it) {
        if (when(it.key(), it.value()) > now - 2 * 86400LL * RemovedFolders::kKeepDays)
            lines << qMakePair(when(it.key(), it.value()), it.key());
    }
    std::sort(lines.begin(), lines.end(), std::greater<QPair<qint64, QString>>());
    QByteArray bytes = "computer\t" + record.computer.toUtf8() + '\n';
    for (int i = 0; i < lines.size() && i < kRecordLines; ++i) {
        const QPair<qint64, qint64> times = record.lines.value(lines.at(i).second);
        bytes += QByteArray::number(times.first) + ',' + QByteArray::number(times.second) + '\t'
                 + lines.at(i).second.toUtf8() + '\n';
    }
    QString why;
    if (!AtomicFile::writePrivateBytes(path, bytes, &why))
        CMethodJieXi::writeSystemLog(QStringLiteral("record of removed folders not written: %1").arg(why));
}

} // namespace

QString RemovedFolders::folderName()
{
    return kCourse + OwnWorkFiles::name(OwnWorkFiles::Kind::RemovedItems);
}

bool RemovedFolders::put(const QString &projectPath, const QStringList &names, QString *error)
{
    const InsideFolder project(QDir::cleanPath(projectPath));
    if (!project.isOpen()) {
        if (error)
            *error = project.openError();
        return false;
    }
    QString entry;
    for (const QString &name : names) {
        struct stat st;
        if (!project.stat(name, &st)) {
            if (errno == ENOENT && project.linkOnTheWay(name).isEmpty())
                continue;
            if (error)
                *error = QStringLiteral("cannot reach %1").arg(project.filePath(name));
            errno = project.linkOnTheWay(name).isEmpty() ? errno : ELOOP;
            return false;
        }
        // A link at the item's place points elsewhere: it goes itself, nothing beyond it.
        if (S_ISLNK(st.st_mode)) {
            if (!project.remove(name, error))
                return false;
            continue;
        }
        if (entry.isEmpty()) {
            if (!project.makePath(folderName(), 0777, error))
                return false;
            for (int n = 0; entry.isEmpty(); ++n) {
                const QString made = folderName() + QLatin1Char('/') + OwnWorkFiles::name(OwnWorkFiles::Kind::RemovedEntry, QString(), n);
                if (project.makeFolder(made, 0777, error))
                    entry = made;
                else if (errno != EEXIST || n > 100)
                    return false;
            }
        }
        const QString to = entry + QLatin1Char('/') + name.mid(kCourse.size());
        if (!name.startsWith(kCourse) || !project.makePath(parentOf(to), 0777, error))
            return false;
        if (g_beforeMove) {
            const auto step = g_beforeMove;
            step(name);
        }
        if (project.rename(name, to, InsideFolder::Rename::IfFree, error))
            continue;
        // Taken meanwhile by another removal of it (two windows deleting one unit at once).
        if (errno == ENOENT && !project.exists(name) && project.linkOnTheWay(name).isEmpty()) {
            CMethodJieXi::writeSystemLog(QStringLiteral("removed meanwhile by another program: %1").arg(project.filePath(name)));
            continue;
        }
        // Another file system at the item's place (a mount) keeps nothing for a while.
        if (errno != EXDEV || !project.removeTree(name, error))
            return false;
        CMethodJieXi::writeSystemLog(QStringLiteral("removed at once, it lies on another file system: %1").arg(project.filePath(name)));
    }
    if (!entry.isEmpty())
        CMethodJieXi::writeSystemLog(QStringLiteral("removed folders kept in %1: %2")
                                         .arg(QDir::toNativeSeparators(project.filePath(entry)), names.join(QStringLiteral(", "))));
    prune(project, QDateTime::currentDateTime());
    return true;
}

RemovedFolders::Back RemovedFolders::bringBack(const QString &projectPath, const QString &name, QString *error)
{
    const InsideFolder project(QDir::cleanPath(projectPath));
    if (!name.startsWith(kCourse) || !InsideFolder::isInsideName(name))
        return Back::Missing;
    // Missing only where a look that worked says so: a course or a bin that cannot be looked at
    // now (a share that does not answer) may hold it.
    struct stat st;
    if (!project.isOpen()) {
        if (::stat(QFile::encodeName(project.path()).constData(), &st) != 0 && errno == ENOENT)
            return Back::Missing;
        if (error)
            *error = project.openError();
        return Back::Failed;
    }
    bool looked = false;
    const QStringList held = entries(project, &looked);
    if (!looked) {
        if (error)
            *error = QStringLiteral("cannot list %1").arg(project.filePath(folderName()));
        return Back::Failed;
    }
    for (const QString &entry : held) {
        const QString from = folderName() + QLatin1Char('/') + entry + QLatin1Char('/') + name.mid(kCourse.size());
        if (!project.isFolder(from))
            continue;
        if (!moveBack(project, from, name, error))
            return Back::Failed;
        CMethodJieXi::writeSystemLog(QStringLiteral("folder brought back from %1: %2").arg(project.filePath(from), name));
        return Back::BroughtBack;
    }
    return Back::Missing;
}

bool RemovedFolders::holds(const QString &projectPath, const QString &name)
{
    return !whereHeld(projectPath, name).isEmpty();
}

QString RemovedFolders::whereHeld(const QString &projectPath, const QString &name)
{
    const InsideFolder project(QDir::cleanPath(projectPath));
    if (!project.isOpen() || !name.startsWith(kCourse) || !InsideFolder::isInsideName(name))
        return QString();
    for (const QString &entry : entries(project)) {
        const QString held = folderName() + QLatin1Char('/') + entry + QLatin1Char('/') + name.mid(kCourse.size());
        if (project.isFolder(held))
            return project.filePath(held);
    }
    return QString();
}

void RemovedFolders::prune(const InsideFolder &project, const QDateTime &now)
{
    // The bin is shared with other computers, whose clocks may be days off: an entry's age is
    // how long ago this computer first saw it, by this computer's clock alone (never its name's
    // time or its folder's, which another computer or a file server may have given).
    const qint64 at = now.toSecsSinceEpoch();
    const QString bin = project.filePath(folderName()) + QLatin1Char('/');
    QMutexLocker locker(&g_recordMutex);
    const QString path = recordPath();
    const Record before = readRecord(path);
    Record record = before;
    // A record another computer wrote (copied with the user's folder), or one naming none, tells
    // nothing of what this one saw: every entry counts as seen now.
    const QString computer = WorkFileWriter::computer();
    if (record.computer != computer) {
        if (!record.lines.isEmpty())
            CMethodJieXi::writeSystemLog(QStringLiteral("record of removed folders written by another computer (%1), its entries seen anew: %2")
                                             .arg(record.computer, QDir::toNativeSeparators(path)));
        record.computer = computer;
        record.lines.clear();
    }
    for (auto it = record.lines.begin(); it != record.lines.end();) {
        // An entry of this bin that is gone is forgotten.
        if (it.key().startsWith(bin) && it.key() != bin
            && !project.isFolder(folderName() + QLatin1Char('/') + it.key().mid(bin.size())))
            it = record.lines.erase(it);
        else
            ++it;
    }
    // Since when this record watches the bin (a first look of a time to come: the clock was set
    // back since, watched from now), and its look before this one.
    const QPair<qint64, qint64> look = record.lines.value(bin, qMakePair(qint64(-1), qint64(-1)));
    const bool watched = look.first >= 0 && look.first <= at && look.second >= look.first;
    const qint64 first = watched ? look.first : at;
    const qint64 last = watched ? qMin(look.second, at) : -1;
    record.lines.insert(bin, qMakePair(first, at));
    for (const QString &entry : entries(project)) {
        const QString key = bin + entry;
        const QPair<qint64, qint64> seen = record.lines.value(key, qMakePair(qint64(-1), qint64(-1)));
        // Seen come by this record: at its first look at the bin, or at a look after one without
        // it. Any other time (none, one to come, one before this record watched the bin or before
        // the look that did not see it) cannot be true: seen now.
        const bool cameSeen = seen.first >= first && seen.first <= at
                              && (seen.second < 0 ? seen.first == first : seen.second <= seen.first);
        if (!cameSeen) {
            record.lines.insert(key, qMakePair(at, last));
            continue;
        }
        if (at - seen.first < 86400LL * kKeepDays)
            continue;
        QString why;
        if (!project.removeTree(folderName() + QLatin1Char('/') + entry, &why)) {
            CMethodJieXi::writeSystemLog(QStringLiteral("removed folders not let go: %1").arg(why));
            continue;
        }
        CMethodJieXi::writeSystemLog(QStringLiteral("removed folders let go, first seen here %1 days ago: %2")
                                         .arg((at - seen.first) / 86400)
                                         .arg(QDir::toNativeSeparators(key)));
        record.lines.remove(key);
    }
    if (record != before)
        writeRecord(path, record, at);
}

void RemovedFolders::setBeforeMoveForTests(std::function<void(const QString &name)> step)
{
    g_beforeMove = std::move(step);
}

void RemovedFolders::setRecordForTests(const QString &path)
{
    QMutexLocker locker(&g_recordMutex);
    g_recordPath = path;
}
