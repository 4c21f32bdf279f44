#include "pagedatafile.h"

#include "atomicfile.h"
#include "backupfolder.h"
#include "cmethodjiexi.h"
#include "courseplace.h"
#include "editorglobals.h"
#include "failureadvice.h"
#include "filelock.h"
#include "insidefolder.h"
#include "localcause.h"
#include "scriptdatareader.h"
#include "sha256.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/stat.h>

static_assert(PageDataFile::kKeptBackups == BackupFolder::kKept, "pages keep as many backups as their folder does");

namespace {
// Where a page's files are reached: beneath the open course's folder when the file lies in it,
// else beneath its page folder as given; never through a link on the way, so that a page
// folder that is a link into another course gets nothing written, pruned or read there.
struct Place
{
    InsideFolder root;
    QString file;      // the data file, beneath root
    QString folder;    // its folder ("js")
    QString page;      // the page folder; "" when it is the root
    QString backups;   // the backup folder
    explicit Place(const QString &dataFile)
    {
        const QString clean = QDir::cleanPath(QDir::current().absoluteFilePath(dataFile));
        const QString course = strCurProjectPath.isEmpty() ? QString() : QDir::cleanPath(strCurProjectPath);
        const int parts = clean.count(QLatin1Char('/'));
        if (!course.isEmpty() && clean.startsWith(course + QLatin1Char('/'))) {
            root = InsideFolder(course);
            file = clean.mid(course.size() + 1);
        } else if (parts >= 3) {
            const int pageEnd = clean.lastIndexOf(QLatin1Char('/'), clean.lastIndexOf(QLatin1Char('/')) - 1);
            root = InsideFolder(clean.left(pageEnd));
            file = clean.mid(pageEnd + 1);
        }
        const int slash = file.lastIndexOf(QLatin1Char('/'));
        folder = slash > 0 ? file.left(slash) : QString();
        const int pageSlash = folder.lastIndexOf(QLatin1Char('/'));
        page = pageSlash > 0 ? folder.left(pageSlash) : QString();
        backups = (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("backUp");
    }
};

// What stood in the way of the data file and what to do: a link or a file on the way is named
// by its place in the course; where it lies on this computer goes to the log.
QString adviceFor(const QString &dataFile, int cause)
{
    if (FailureAdvice::kindOf(cause) != FailureAdvice::Kind::Link)
        return FailureAdvice::words(cause, dataFile);
    const QString clean = QDir::cleanPath(QDir::current().absoluteFilePath(dataFile));
    const QString open = strCurProjectPath.isEmpty() ? QString() : QDir::cleanPath(strCurProjectPath);
    const QString course = !open.isEmpty() && clean.startsWith(open + QLatin1Char('/'))
                               ? open
                               : clean.left(qMax(clean.lastIndexOf(QStringLiteral("/vemoyw/")), 0));
    const QString obstacle = course.isEmpty() ? QString() : CoursePlace::obstacle(course, clean.mid(course.size() + 1));
    if (obstacle.isEmpty())
        return FailureAdvice::words(cause, dataFile);
    CMethodJieXi::writeSystemLog(QStringLiteral("page data file not reached: %1 lies in the way (a link or a file)")
                                     .arg(QDir::toNativeSeparators(course + QLatin1Char('/') + obstacle)));
    // Within the page the box names already, it is "this page's".
    const QString page = CoursePlace::of(dataFile);
    QString where = CoursePlace::of(course, obstacle);
    if (where.startsWith(page))
        where = QCoreApplication::translate("PageDataFile", "这一页") + where.mid(page.size());
    return FailureAdvice::wordsAt(cause, where, dataFile);
}

QString systemText(const Place &place, int cause)
{
    const QString link = place.root.linkOnTheWay(place.file);
    if (!link.isEmpty())
        return QStringLiteral("%1 is reached through the link %2, which may lead into another course")
            .arg(QDir::toNativeSeparators(place.root.filePath(place.file)), QDir::toNativeSeparators(place.root.filePath(link)));
    return QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(place.root.filePath(place.file)),
                                        QString::fromLocal8Bit(strerror(cause)));
}

// A name that could not be reached (cause): a link on the way is told as such.
int causeOf(const Place &place, int cause)
{
    return place.root.linkOnTheWay(place.file).isEmpty() ? cause : ELOOP;
}

// The data file is reached through a link (its page folder, its folder or the file itself):
// refused.
bool throughLink(const Place &place, QString *error)
{
    if (!place.root.isOpen() || place.root.linkOnTheWay(place.file).isEmpty())
        return false;
    if (error)
        *error = systemText(place, ELOOP);
    return true;
}
} // namespace

PageDataFile::Content PageDataFile::read(const QString &path)
{
    Content content;
    const Place place(path);
    struct stat st;
    // Only a plain file, reached without a link: opening a pipe would wait for a writer for
    // ever, and a link leads into another course.
    if (!place.root.isOpen()) {
        content.error = place.root.openError();
        content.cause = place.root.openCause() ? place.root.openCause() : ENOENT;
        return content;
    }
    // What a killed save of the page left beside it or beside its backups goes at its next
    // opening.
    AtomicFile::sweepTemporaries(place.root, place.file);
    AtomicFile::sweepTemporaries(place.root, place.backups + place.file.mid(place.file.lastIndexOf(QLatin1Char('/'))));
    if (!place.root.stat(place.file, &st)) {
        content.cause = causeOf(place, errno);
        content.error = systemText(place, content.cause);
        return content;
    }
    if (!S_ISREG(st.st_mode)) {
        content.cause = S_ISLNK(st.st_mode) ? ELOOP : EISDIR;
        content.error = QStringLiteral("%1 is no file").arg(QDir::toNativeSeparators(place.root.filePath(place.file)));
        return content;
    }
    content.opened = true;
    content.size = st.st_size;
    if (st.st_size > ScriptDataReader::kDefaultMaxBytes) {
        content.tooLarge = true;
        content.error = QStringLiteral("file too large: %1 bytes").arg(st.st_size);
        // Kept as it is until the teacher changes the page: its version counts all the same.
        place.root.digest(place.file, nullptr, &content.sha256);
        return content;
    }
    if (!place.root.read(place.file, ScriptDataReader::kDefaultMaxBytes, &content.bytes, &content.error)) {
        content.cause = errno;
        content.opened = false;
        return content;
    }
    return fromBytes(content.bytes);
}

PageDataFile::Content PageDataFile::fromBytes(const QByteArray &bytes)
{
    Content content;
    content.opened = true;
    content.size = bytes.size();
    content.bytes = bytes;
    content.sha256 = Sha256::hex(bytes);
    ScriptDataReader reader;
    if (reader.loadText(QString::fromUtf8(bytes))) {
        content.parsed = true;
        content.value = reader.value();
    } else {
        content.error = reader.error();
    }
    return content;
}

QString PageDataFile::damageText(const Content &content)
{
    if (content.tooLarge)
        return QCoreApplication::translate("PageDataFile", "数据文件太大（%1 字节），没有读取。").arg(content.size);
    // The reader says where it stopped: the teacher gets the place, the log the whole reason.
    const QRegularExpressionMatch at = QRegularExpression(QStringLiteral("line (\\d+), column (\\d+)")).match(content.error);
    if (at.hasMatch())
        return QCoreApplication::translate("PageDataFile", "数据文件的内容不是可读的数据（第 %1 行第 %2 列）。")
            .arg(at.captured(1), at.captured(2));
    return QCoreApplication::translate("PageDataFile", "数据文件的内容不是可读的数据。");
}

QString PageDataFile::notOpenedText(const QString &dataFile, const Content &content)
{
    const QString text = QCoreApplication::translate("PageDataFile", "导入文件出错");
    // A page whose file is not there yet is the one case the plain words fit.
    if (content.cause == 0 || content.cause == ENOENT)
        return text;
    return text + QCoreApplication::translate("PageDataFile", "：%1打不开。").arg(nameInCourse(dataFile)) + QLatin1Char('\n')
           + adviceFor(dataFile, content.cause);
}

QString PageDataFile::notSavedText(const QString &dataFile, Failure failure, int cause)
{
    const QString page = nameInCourse(dataFile);
    // What is left on screen only: where the page's files are gone, the teacher keeps her
    // changes by copying them out before the course is read again.
    const QString copyOut = QCoreApplication::translate(
        "PageDataFile", "要留下这些修改，请先把页面上的内容复制出来（例如粘贴到记事本里），再重新打开课程。");
    // Saved by someone else meanwhile, and her version could not be kept apart (PageConflict).
    if (failure == Failure::Changed)
        return QCoreApplication::translate("PageDataFile", "%1没有保存：你打开这一页以后，它又被别人保存过，而你的修改没能另存为新的一页，"
                                                           "所以这一页仍是那次保存的内容，你的修改只在屏幕上。%2")
                   .arg(page, cause ? FailureAdvice::words(cause, dataFile) + QLatin1Char('\n') + copyOut : copyOut);
    // Another save of the page held it all the wait: named as its lock names it while it holds it.
    if (failure == Failure::Busy) {
        const QFileInfo info(dataFile);
        FileLock::Holder holder = FileLock::readHolder(info.absolutePath() + QLatin1Char('/') + AtomicFile::lockName(info.fileName()));
        // A save that stopped (its computer off, its program killed) is told as such, by how long
        // this computer has seen its lock unchanged, and when the next save takes it over.
        if (holder.known && holder.mayRun())
            holder.keepsFresh(AtomicFile::kLockStaleAgeMs);
        if (holder.known && holder.stoppedFreshening())
            return QCoreApplication::translate("PageDataFile", "%1没有保存：用户 %2 在电脑 %3 上的 %4 开始保存这一页以后，已经 %5 秒"
                                                               "没有动静（那台电脑可能关机了，或者程序已经退出）。这一页的文件保留不变，"
                                                               "你的修改还在屏幕上；请过 %6 秒再保存一次。")
                .arg(page, holder.user, holder.host, holder.program)
                .arg(std::max<qint64>(holder.unchangedMs / 1000, 1))
                .arg(std::max<qint64>((holder.staleInMs() + 999) / 1000, 1));
        const QString who = holder.known ? QCoreApplication::translate("PageDataFile", "用户 %3 在电脑 %4 上的 %1（进程 %2）")
                                               .arg(holder.program, QString::number(holder.pid), holder.user, holder.host)
                                         : QCoreApplication::translate("PageDataFile", "另一个程序");
        return QCoreApplication::translate("PageDataFile", "%1没有保存：%2正在保存这一页。这一页的文件保留不变，你的修改还在屏幕上；"
                                                           "请等它保存完，再保存一次。")
            .arg(page, who);
    }
    // A share that stopped answering in the middle of the rename: whether it was saved is not known.
    if (failure == Failure::Unsettled)
        return QCoreApplication::translate("PageDataFile", "%1可能没有保存成功：保存到一半时学校的文件服务器没有回答，现在还不知道这一页的文件是"
                                                           "新的还是原来的内容。你的修改还在屏幕上；请稍等一会儿，再保存一次。")
            .arg(page);
    // What is left of the page, by a look that works: a share whose server does not answer tells
    // nothing of it (its client fails every step), and she reads of the connection, never of a
    // page gone.
    struct stat st;
    int looked = LocalCause::look(QFileInfo(dataFile).absolutePath(), &st);
    const bool folderThere = looked == 0 && S_ISDIR(st.st_mode);
    if (folderThere)
        looked = LocalCause::look(dataFile, &st);
    const bool share = FailureAdvice::onShare(dataFile);
    const int unanswered = FailureAdvice::kindOf(cause, share) == FailureAdvice::Kind::NoAnswer ? cause
                           : looked != 0 && FailureAdvice::kindOf(looked, share) == FailureAdvice::Kind::NoAnswer ? looked
                                                                                                               : 0;
    if (unanswered)
        return QCoreApplication::translate("PageDataFile", "%1没有保存成功，你的修改还在屏幕上。\n%2")
            .arg(page, FailureAdvice::words(unanswered, dataFile));
    // Only a file that is still there is kept; a page folder deleted meanwhile keeps nothing.
    if (!folderThere && (looked == 0 || looked == ENOENT))
        return QCoreApplication::translate("PageDataFile", "%1没有保存成功：这一页的文件夹已经不在了（被删除或移走），修改只在屏幕上。%2")
            .arg(page, copyOut);
    if (folderThere && (looked == ENOENT || (looked == 0 && !S_ISREG(st.st_mode))))
        return QCoreApplication::translate("PageDataFile", "%1没有保存成功：这一页保存内容的文件已经不在了，修改只在屏幕上。%2")
            .arg(page, copyOut);
    if (looked != 0)
        cause = looked;
    QString why = adviceFor(dataFile, cause);
    // The page's file and folder may be fine: what could not be made is its backup.
    if (failure == Failure::Backup)
        why = QCoreApplication::translate("PageDataFile", "保存前没能给这一页做备份，所以页面没有被替换。") + QLatin1Char('\n') + why;
    return QCoreApplication::translate("PageDataFile", "%1没有保存成功，原来的内容保留不变。\n%2").arg(page, why);
}

QString PageDataFile::nameInCourse(const QString &path)
{
    return CoursePlace::of(path);
}

bool PageDataFile::isReadOnly(const QString &path)
{
    // One look at each name: a file that another computer's client of a share is replacing is
    // gone for a moment (it removes the old file before it renames the new one in), and a second
    // look at it then would take it for one without rights.
    struct stat st;
    if (InsideFolder::lookAtPath(path, &st) && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR))
        return true;
    return InsideFolder::lookAtPath(QFileInfo(path).absolutePath(), &st) && S_ISDIR(st.st_mode) && !(st.st_mode & S_IWUSR);
}


namespace {
// The data file's folder, reached once beneath the course folder without a link, and the file's
// name in it: a save makes every step there by that last name (on a share each step is a round
// trip, and a name walked from the course folder again is one more for each folder on the way).
struct SaveFolder
{
    InsideFolder below;                  // the folder, where it is not the root itself
    const InsideFolder *in = nullptr;    // the folder the steps are made in
    QString leaf;                        // the file's name in it
    explicit SaveFolder(const Place &place)
        : leaf(place.file.mid(place.file.lastIndexOf(QLatin1Char('/')) + 1))
    {
        open(place);
    }
    void open(const Place &place)
    {
        if (!place.folder.isEmpty() && place.root.isOpen())
            below = InsideFolder(place.root, place.folder);
        in = place.folder.isEmpty() ? &place.root : &below;
    }
    bool isOpen() const { return in->isOpen(); }
    int cause() const { return in->openCause() ? in->openCause() : ENOENT; }
};

// The version the newest backup of the data file holds ("" where there is none).
QByteArray newestBackupVersion(const SaveFolder &dir)
{
    const QStringList copies = BackupFolder::copies(*dir.in, QStringLiteral("backUp"));
    QByteArray sha256;
    if (!copies.isEmpty())
        dir.in->digest(QStringLiteral("backUp/") + copies.last(), nullptr, &sha256);
    return sha256;
}

// A file is backed up whole up to this size, as BackupFolder copies it.
const qint64 kMostBackedUp = qint64(1) << 30;

// A file found gone by the backup is looked at again this often, for this long at most (another
// computer's save takes it off its name for a moment only).
const int kLookAgainMs = 20;
const int kGoneForAMomentMs = 1000;

// The backup made before the file is replaced: it counts once the file was replaced.
BackupFolder::Pending backUpFirst(const Place &place, const QString &dataFile, const QDateTime &now, QString *error)
{
    struct stat st;
    if (!place.root.isOpen() || !place.root.stat(place.file, &st) || !S_ISREG(st.st_mode))
        return BackupFolder::Pending();
    // A course that cannot be written gets no new folder or file, whoever runs the editor (its
    // write is refused as well).
    if (PageDataFile::isReadOnly(dataFile)) {
        CMethodJieXi::writeSystemLog(QStringLiteral("read-only page, no backup made: %1").arg(dataFile));
        return BackupFolder::Pending();
    }
    // A locked backup folder of a writable page is a backup that failed.
    if (place.root.stat(place.backups, &st) && S_ISDIR(st.st_mode) && !(st.st_mode & S_IWUSR)) {
        errno = EACCES;
        if (error)
            *error = QStringLiteral("no backup of %1: the backup folder %2 is read-only")
                         .arg(QDir::toNativeSeparators(dataFile),
                              QDir::toNativeSeparators(PageDataFile::backupFolder(dataFile)));
        return BackupFolder::Pending();
    }
    return BackupFolder::makeCopy(place.root, place.file, place.backups, BackupFolder::How::Copy, now, error);
}
} // namespace

bool PageDataFile::write(const QString &path, const QString &text, QString *error, Failure *failure, int *cause,
                         AtomicFile::Check *check)
{
    return writeBytes(path, text.toUtf8(), error, failure, cause, check);
}

QByteArray PageDataFile::versionOnDisk(const QString &path)
{
    const Place place(path);
    QByteArray sha256;
    if (!place.root.isOpen() || !place.root.digest(place.file, nullptr, &sha256))
        return QByteArray();
    return sha256;
}

bool PageDataFile::isFile(const QString &path)
{
    const Place place(path);
    struct stat st;
    if (place.root.isOpen() && place.root.statAsHeld(place.file, &st) && S_ISREG(st.st_mode))
        return true;
    // Anything else (gone, a link on the way or at the name) as it was always told.
    return QFileInfo(path).isFile();
}

SavedBy::Writer PageDataFile::savedBy(const QString &path)
{
    const Place place(path);
    return place.root.isOpen() ? SavedBy::of(place.root, place.file) : SavedBy::Writer();
}

bool PageDataFile::writeBytes(const QString &path, const QByteArray &bytes, QString *error, Failure *failure,
                              int *cause, AtomicFile::Check *check)
{
    const auto stopped = [failure, cause](Failure at, int why) {
        if (failure)
            *failure = at;
        if (cause)
            *cause = why;
        return false;
    };
    stopped(Failure::None, 0);
    const Place place(path);
    SaveFolder dir(place);
    // Only the data file's own folder ("js") may be missing: made as the write would make it; a page
    // whose folder is gone (its column, lesson or course was deleted) is not made again.
    if (!dir.isOpen() && dir.cause() == ENOENT && !place.folder.isEmpty() && place.root.isOpen()
        && (place.page.isEmpty() || place.root.isFolder(place.page)) && place.root.makeFolder(place.folder))
        dir.open(place);
    if (!dir.isOpen()) {
        // Gone only where a look that worked says so; a share's server that does not answer is
        // told as such.
        const int why = place.root.isOpen() ? dir.cause() : place.root.openCause() ? place.root.openCause() : ENOENT;
        if (why == ENOENT) {
            if (error)
                *error = QStringLiteral("the page folder of %1 is gone").arg(QDir::toNativeSeparators(path));
            return stopped(Failure::PageFolderGone, ENOENT);
        }
        if (throughLink(place, error))
            return stopped(Failure::Write, ELOOP);
        if (error)
            *error = place.root.isOpen() ? dir.in->openError() : place.root.openError();
        return stopped(Failure::Write, why);
    }
    // What the file holds now, read once with its attributes as its lookup told them: for the
    // check, for its backup and for its rights (the bytes are read to their end whatever size was
    // told, and the check under the lock reads them again). A file another computer's client of a
    // share is replacing is gone for a moment (it removes the old file before it renames the new
    // one in): one gone since it was read is looked at again a little later where no version decides.
    struct stat st;
    QByteArray old;
    QString reason;
    const auto readNow = [&] {
        return dir.in->read(dir.leaf, kMostBackedUp, &old, &reason, &st, InsideFolder::Look::AsHeld) ? 0 : errno;
    };
    int looked = readNow();
    QElapsedTimer looking;
    looking.start();
    while (looked == ENOENT && !check && looking.elapsed() < kGoneForAMomentMs && dir.in->exists(dir.leaf)) {
        QThread::msleep(kLookAgainMs);
        looked = readNow();
    }
    bool there = looked == 0;
    // What the file holds already is not written again, backed up or replaced, whoever saved it.
    if (there && old == bytes) {
        if (check)
            check->held = true;
        return true;
    }
    // Not answered (a share's server): nothing is known of it, nothing is made for it.
    if (looked == EIO || LocalCause::of(looked) == LocalCause::Kind::NoAnswer) {
        if (error)
            *error = QStringLiteral("cannot look at %1: %2").arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(strerror(looked)));
        return stopped(Failure::Write, looked);
    }
    // Held at a share's server all the wait (the read waited as the rename does): another
    // computer's save of the page has it, as a lock held all the wait is told.
    if (LocalCause::of(looked) == LocalCause::Kind::InUse) {
        if (error)
            *error = QStringLiteral("%1 is being saved by another computer: %2").arg(QDir::toNativeSeparators(path), reason);
        return stopped(Failure::Busy, EBUSY);
    }
    // No file read: what lies there, by a look at the entry itself (a link is never written
    // through; a folder is refused by the write).
    if (looked != 0 && looked != ENOENT) {
        if (!dir.in->stat(dir.leaf, &st)) {
            looked = errno;
        } else if (S_ISLNK(st.st_mode)) {
            if (throughLink(place, error))
                return stopped(Failure::Write, ELOOP);
        } else if (S_ISREG(st.st_mode)) {
            if (error)
                *error = QStringLiteral("no backup of %1: %2").arg(QDir::toNativeSeparators(path), reason);
            return stopped(Failure::Backup, looked);
        } else {
            looked = 0;
        }
    }
    // A file or folder marked read-only stays as it is, whoever runs the editor (a replacing write
    // would otherwise go through for the administrator).
    struct stat folder;
    if ((there && !(st.st_mode & S_IWUSR)) || (dir.in->lookAtSelf(&folder) && S_ISDIR(folder.st_mode) && !(folder.st_mode & S_IWUSR))) {
        if (error)
            *error = QStringLiteral("%1 is read-only").arg(QDir::toNativeSeparators(path));
        return stopped(Failure::ReadOnly, EACCES);
    }
    if (looked != 0 && looked != ENOENT) {
        if (error)
            *error = QStringLiteral("cannot look at %1: %2").arg(QDir::toNativeSeparators(path), QString::fromLocal8Bit(strerror(looked)));
        return stopped(Failure::Write, causeOf(place, looked));
    }
    // Saved by someone else since it was read: nothing is made for it, not even a backup (the look
    // is made again right before the rename).
    if (check) {
        check->changed = false;
        // A page that had a version and has none was changed by someone else (a colleague's replace
        // cut off on a share leaves no file at its name), unless its newest backup holds the
        // version read: then nothing of anyone's is lost when hers goes in where none is.
        if (!there && !check->over.isEmpty() && newestBackupVersion(dir) == check->over)
            check->over.clear();
        if ((there && Sha256::hex(old) != check->over) || (!there && !check->over.isEmpty())) {
            check->changed = true;
            if (error)
                *error = there ? QStringLiteral("%1 was saved by another program since it was read").arg(QDir::toNativeSeparators(path))
                               : QStringLiteral("%1 is gone since it was read").arg(QDir::toNativeSeparators(path));
            return stopped(Failure::Changed, 0);
        }
    }
    // Without its backup the file is not replaced; the backup counts once it was (a save that
    // fails prunes no older one and takes its own back).
    BackupFolder::Pending made;
    if (there) {
        // A locked backup folder of a writable page is a backup that failed.
        BackupFolder::Known known{st, old};
        known.lockedFolderFails = true;
        made = BackupFolder::makeCopy(*dir.in, dir.leaf, QStringLiteral("backUp"), BackupFolder::How::Copy,
                                      QDateTime::currentDateTime(), &reason, &known);
        if (!reason.isEmpty()) {
            const int why = errno;
            if (error)
                *error = reason;
            return stopped(Failure::Backup, why);
        }
    }
    if (!AtomicFile::writeBytesInside(*dir.in, dir.leaf, bytes, error, check, there ? &st : nullptr)) {
        const int why = errno;
        if (check && check->changed)
            return stopped(Failure::Changed, 0);
        if (check && check->busy)
            return stopped(Failure::Busy, EBUSY);
        if (check && check->unsettled)
            return stopped(Failure::Unsettled, why);
        return stopped(Failure::Write, causeOf(place, why));
    }
    made.keep();
    return true;
}

QString PageDataFile::backupFolder(const QString &dataFile)
{
    return QFileInfo(dataFile).absolutePath() + QStringLiteral("/backUp");
}

QString PageDataFile::backUp(const QString &dataFile, const QDateTime &now, QString *error)
{
    if (error)
        error->clear();
    const Place place(dataFile);
    if (throughLink(place, error))
        return QString();
    BackupFolder::Pending made = backUpFirst(place, dataFile, now, error);
    const QString copy = made.path();
    made.keep();
    return copy.isEmpty() ? copy : backupFolder(dataFile) + QLatin1Char('/') + QFileInfo(copy).fileName();
}

QStringList PageDataFile::backups(const QString &dataFile)
{
    const Place place(dataFile);
    QStringList paths;
    for (const QString &name : BackupFolder::copies(place.root, place.backups))
        paths << backupFolder(dataFile) + QLatin1Char('/') + name;
    return paths;
}

PageDataFile::Content PageDataFile::newestBackup(const QString &dataFile)
{
    const QStringList copies = backups(dataFile);
    if (copies.isEmpty()) {
        Content none;
        none.cause = ENOENT;
        return none;
    }
    return read(copies.last());
}
