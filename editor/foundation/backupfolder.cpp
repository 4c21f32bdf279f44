#include "backupfolder.h"

#include "insidefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool allDigits(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

struct Copy
{
    // Copies of an earlier version ("<yyddmmss>.js": their names do not sort by time) and
    // copies stamped ahead of the clock (made while it ran ahead) are ordered by the time they
    // were written, and rank below every copy stamped up to now, so a clock that once ran
    // ahead never outranks the copies made since.
    enum Rank { ShortName, Ahead, Stamped };
    Rank rank = Stamped;
    QDateTime written;
    QString stamp;
    int n = 0;
    QString name;   // in the backup folder

    bool operator<(const Copy &o) const
    {
        if (rank != o.rank)
            return rank < o.rank;
        if (rank != Stamped && written != o.written)
            return written < o.written;
        if (stamp != o.stamp)
            return stamp < o.stamp;
        return n != o.n ? n < o.n : name < o.name;
    }
};

const char kStampFormat[] = "yyyyMMddHHmmsszzz";

// "<stamp>.js", "<stamp>-<n>.js" or an earlier version's "<yyddmmss>.js".
bool readName(const QString &name, Copy *copy)
{
    if (!name.endsWith(QLatin1String(".js")))
        return false;
    const QString base = name.left(name.size() - 3);
    if (base.size() == 8 && allDigits(base)) {
        copy->rank = Copy::ShortName;
        return true;
    }
    const int dash = base.indexOf(QLatin1Char('-'));
    copy->stamp = dash < 0 ? base : base.left(dash);
    bool ok = true;
    copy->n = dash < 0 ? 0 : base.mid(dash + 1).toInt(&ok);
    return ok && copy->stamp.size() == 17 && allDigits(copy->stamp);
}

// The backup folder's parent, opened as given (the caller chose it), and the backup folder
// beneath it, reached without a link: a course from a stick or a share may hold a link at the
// backup folder's name, and nothing is made or removed through it.
struct Place
{
    InsideFolder parent;
    QString name;   // of the backup folder in the parent
    explicit Place(const QString &folder)
        : parent(QFileInfo(folder).absolutePath())
        , name(QFileInfo(folder).fileName())
    {
    }
};

qint64 msecs(const struct timespec &time)
{
    return qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}

// The copies in the backup folder, oldest first (names only, each file looked at only where its
// name does not tell enough: every save runs this).
QList<Copy> listCopies(const InsideFolder &backups, const QDateTime &now)
{
    // A clock put back by a time zone or daylight saving leaves copies up to a day ahead:
    // those still count by their names.
    const QString ahead = now.addDays(1).toString(QLatin1String(kStampFormat));
    QList<Copy> found;
    QStringList names;
    if (!backups.isOpen() || !backups.list(&names, nullptr, true))
        return found;
    for (const QString &name : qAsConst(names)) {
        Copy copy;
        if (!readName(name, &copy))
            continue;
        if (copy.rank == Copy::Stamped && copy.stamp > ahead)
            copy.rank = Copy::Ahead;
        struct stat st;
        if (copy.rank != Copy::Stamped) {
            if (!backups.stat(name, &st))
                continue;
            copy.written = QDateTime::fromMSecsSinceEpoch(msecs(st.st_mtim));
        }
        copy.name = name;
        found << copy;
    }
    std::sort(found.begin(), found.end());
    return found;
}

// Removes all but the newest kept copies; spare (a name) stays and counts as one of them.
void pruneCopies(const InsideFolder &backups, int kept, const QDateTime &now, const QString &spare)
{
    QList<Copy> all = listCopies(backups, now);
    // The copy just made stays whatever the order says: a save always leaves its backup.
    for (int i = 0; i < all.size(); ++i) {
        if (!spare.isEmpty() && all.at(i).name == spare) {
            all.removeAt(i);
            kept = qMax(kept - 1, 0);
            break;
        }
    }
    for (int i = 0; i + kept < all.size(); ++i)
        backups.remove(all.at(i).name);
}

} // namespace

QString BackupFolder::copyInto(const QString &file, const QString &folder, const QDateTime &now, QString *error)
{
    return keep(file, folder, now, error, false);
}

QString BackupFolder::linkInto(const QString &file, const QString &folder, const QDateTime &now, QString *error)
{
    return keep(file, folder, now, error, true);
}

QString BackupFolder::keep(const QString &file, const QString &folder, const QDateTime &now, QString *error, bool link)
{
    auto failed = [&](const QString &why) {
        if (error)
            *error = why;
        return QString();
    };
    const Place place(folder);
    const InsideFolder &parent = place.parent;
    // The file lies beside its backup folder.
    const QString source = QFileInfo(file).fileName();
    if (!parent.isOpen() || QFileInfo(file).absolutePath() != QFileInfo(folder).absolutePath())
        return failed(QStringLiteral("no backup folder %1").arg(QDir::toNativeSeparators(folder)));
    // A folder of copies in a shared course stays usable by the course folder's group
    // (makeFolder gives it the parent's group rights). Anything else at its name is refused.
    struct stat st;
    const bool wasThere = parent.stat(place.name, &st);
    const bool madeFolder = !wasThere && parent.makeFolder(place.name);
    if (wasThere ? !S_ISDIR(st.st_mode) : !madeFolder)
        return failed(QStringLiteral("no backup folder %1").arg(QDir::toNativeSeparators(folder)));
    const InsideFolder backups(parent, place.name);
    const QString stamp = now.toString(QLatin1String(kStampFormat));
    auto name = [&](int n) {
        return stamp + (n ? QLatin1Char('-') + QString::number(n) : QString()) + QStringLiteral(".js");
    };
    auto inFolder = [&](const QString &copy) { return place.name + QLatin1Char('/') + copy; };
    auto made = [&](const QString &copy) {
        pruneCopies(backups, kKept, now, copy);
        return folder + QLatin1Char('/') + copy;
    };
    // A file system that gives no second names (a stick's FAT) gets a copy. A second name is the
    // course file itself: its rights stay the file's. A name that is taken is never replaced.
    for (int n = 0; link && n < 1000; ++n) {
        if (parent.link(source, inFolder(name(n))))
            return made(name(n));
        if (errno != EEXIST)
            break;
    }
    QByteArray bytes;
    QString reason;
    if (parent.stat(source, &st) && parent.read(source, qint64(st.st_size) + 1, &bytes, &reason)) {
        for (int n = 0; n < 1000; ++n) {
            // Written whole (the file of a page save is synced by that save, not its backup).
            int unsynced = -1;
            if (parent.writeFile(inFolder(name(n)), bytes, st.st_mode & 07777, &reason, &unsynced)) {
                ::close(unsynced);
                return made(name(n));
            }
            if (errno != EEXIST)
                break;
        }
    }
    if (reason.isEmpty())
        reason = QStringLiteral("cannot read it");
    if (madeFolder)
        parent.removeTree(place.name);
    return failed(QStringLiteral("no backup of %1: %2").arg(QDir::toNativeSeparators(file), reason));
}

QStringList BackupFolder::copies(const QString &folder, const QDateTime &now)
{
    const Place place(folder);
    QStringList paths;
    if (!place.parent.isOpen())
        return paths;
    for (const Copy &copy : listCopies(InsideFolder(place.parent, place.name), now))
        paths << folder + QLatin1Char('/') + copy.name;
    return paths;
}

void BackupFolder::keepNewest(const QString &folder, int kept, const QDateTime &now, const QString &spare)
{
    const Place place(folder);
    if (place.parent.isOpen())
        pruneCopies(InsideFolder(place.parent, place.name), kept, now, QFileInfo(spare).fileName());
}
