#include "backupfolder.h"

#include "grouprights.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <cerrno>

#include <dirent.h>
#include <fcntl.h>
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
    QString path;

    bool operator<(const Copy &o) const
    {
        if (rank != o.rank)
            return rank < o.rank;
        if (rank != Stamped && written != o.written)
            return written < o.written;
        if (stamp != o.stamp)
            return stamp < o.stamp;
        return n != o.n ? n < o.n : path < o.path;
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
    // A folder of copies in a shared course stays usable by the course folder's group.
    const bool wasThere = QFileInfo(folder).isDir();
    const bool madeFolder = !wasThere && GroupRights::makePath(folder);
    if (!wasThere && !QFileInfo(folder).isDir()) {
        if (error)
            *error = QStringLiteral("no backup folder %1").arg(QDir::toNativeSeparators(folder));
        return QString();
    }
    const QString stamp = now.toString(QLatin1String(kStampFormat));
    auto name = [&](int n) {
        return folder + QLatin1Char('/') + stamp + (n ? QLatin1Char('-') + QString::number(n) : QString())
               + QStringLiteral(".js");
    };
    // A file system that gives no second names (a stick's FAT) gets a copy. A second name is the
    // course file itself: its rights stay the file's. A name that is taken is never replaced.
    const QByteArray from = QFile::encodeName(file);
    for (int n = 0; link && n < 1000; ++n) {
        if (::link(from.constData(), QFile::encodeName(name(n)).constData()) == 0) {
            keepNewest(folder, kKept, now, name(n));
            return name(n);
        }
        if (errno != EEXIST)
            break;
    }
    QString target = name(0);
    for (int n = 1; QFileInfo::exists(target); ++n)
        target = name(n);
    QFile source(file);
    // The copy's last buffer is written when it is closed, unchecked: its size tells.
    const bool copied = source.copy(target) && QFileInfo(target).size() == QFileInfo(file).size();
    if (!copied) {
        if (error)
            *error = QStringLiteral("no backup of %1: %2")
                         .arg(QDir::toNativeSeparators(file),
                              source.error() != QFileDevice::NoError ? source.errorString() : QStringLiteral("copy cut short"));
        QFile::remove(target);
        if (madeFolder)
            QDir().rmdir(folder);
        return QString();
    }
    GroupRights::takeFromFolder(target);
    keepNewest(folder, kKept, now, target);
    return target;
}

QStringList BackupFolder::copies(const QString &folder, const QDateTime &now)
{
    // A clock put back by a time zone or daylight saving leaves copies up to a day ahead:
    // those still count by their names.
    const QString ahead = now.addDays(1).toString(QLatin1String(kStampFormat));
    QList<Copy> found;
    // Names as the folder lists them, each file looked at only where its name does not tell
    // enough: every save runs this, and a list of file infos costs more than the save's writes.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0)
            ::close(fd);
        return QStringList();
    }
    while (const dirent *entry = ::readdir(dir)) {
        Copy copy;
        const QString name = QFile::decodeName(entry->d_name);
        if (!readName(name, &copy))
            continue;
        if (copy.rank == Copy::Stamped && copy.stamp > ahead)
            copy.rank = Copy::Ahead;
        // A file, or a link to one, as a listing of files has it.
        struct stat st;
        if (entry->d_type != DT_REG || copy.rank != Copy::Stamped) {
            if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode))
                continue;
            copy.written = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
        }
        copy.path = folder + QLatin1Char('/') + name;
        found << copy;
    }
    ::closedir(dir);
    std::sort(found.begin(), found.end());
    QStringList paths;
    for (const Copy &copy : found)
        paths << copy.path;
    return paths;
}

void BackupFolder::keepNewest(const QString &folder, int kept, const QDateTime &now, const QString &spare)
{
    QStringList all = copies(folder, now);
    // The copy just made stays whatever the order says: a save always leaves its backup.
    const QString spared = QFileInfo(spare).fileName();
    for (int i = 0; i < all.size(); ++i) {
        if (!spare.isEmpty() && QFileInfo(all.at(i)).fileName() == spared) {
            all.removeAt(i);
            kept = qMax(kept - 1, 0);
            break;
        }
    }
    for (int i = 0; i + kept < all.size(); ++i)
        QFile::remove(all.at(i));
}
