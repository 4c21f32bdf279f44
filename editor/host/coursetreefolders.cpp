/*
 * Removes, claims and copies the folders of lessons, columns and pages beneath a course's
 * vemoyw/html, and words the refusals for the teacher. The removal methods turn ids into names
 * relative to the course folder and hand them to removeBeneath, which takes all of them or none;
 * the new-id methods go through claim, which makes a folder to reserve the number. Both note what
 * they did with CourseFolderActs, so that a save that fails can put the folders back in step with
 * the course files. Failure causes travel in errno, so it must be read before another call can
 * change it.
 */
#include "coursetreefolders.h"

#include "cmethodjiexi.h"
#include "coursefoldername.h"
#include "coursefolderacts.h"
#include "courseidsource.h"
#include "coursetreefile.h"
#include "editorglobals.h"
#include "failureadvice.h"
#include "framefile.h"
#include "courseplace.h"
#include "insidefolder.h"
#include "removedfolders.h"
#include "scriptdatareader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace {

// Relative to the course folder and without a leading slash, the form in which InsideFolder,
// RemovedFolders and CourseFolderActs are given names here.
const QString kLessons = QStringLiteral("vemoyw/html");

// Turning the number back into text refuses other spellings of an id: "007" reads as 7, but "7" is
// not "007". Each id so has just one folder name.
bool isPositiveId(const QString &idText)
{
    bool ok = false;
    const int id = idText.toInt(&ok);
    return ok && id > 0 && idText == QString::number(id);
}

// One spelling per course, since the result is also handed to RemovedFolders and CourseFolderActs:
// "C:/a/../b/" becomes "C:/b". An empty path would come out as the working folder, so a blank one
// has to be turned away before the result is used.
QString projectFolder(const QString &projectPath)
{
    return QDir::cleanPath(QDir(projectPath).absolutePath());
}

// The folders go where a merge can bring them back (RemovedFolders). A link on the way to one
// refuses them all, unless nothing lies beyond it; a link at a folder's own place goes itself.
CourseTreeFolders::Removal removeBeneath(const QString &projectPath, const QStringList &names)
{
    CourseTreeFolders::Removal removal;
    const InsideFolder project(projectFolder(projectPath));
    removal.course = project.path();
    // Only a missing folder counts as done. When it cannot be opened for another reason the work
    // goes on, and that reason is what a failure below reports.
    if (!project.isOpen() && project.openCause() == ENOENT) {
        removal.done = true;   // the course's folder itself is gone
        return removal;
    }
    // Every name is checked for links before anything is moved, so a refusal over the last name
    // leaves the earlier ones untouched.
    QStringList taken;
    for (const QString &name : names) {
        const QString link = project.linkOnTheWay(name);
        // For "vemoyw/html/3/5", a link at "vemoyw/html/3" leads on to the checks below, while a
        // link at "vemoyw/html/3/5" itself is taken like a folder.
        if (link.isEmpty() || link == name) {
            taken << name;
            continue;
        }
        // Nothing there even beyond the link: nothing to remove.
        if (!QFileInfo::exists(project.filePath(name)) && !QFileInfo(project.filePath(name)).isSymLink())
            continue;
        removal.link = link;
        removal.reason = QStringLiteral("%1 lies beyond the link %2").arg(project.filePath(name), project.filePath(link));
        removal.linkPlace = CoursePlace::of(project.path(), link);
        CMethodJieXi::writeSystemLog(QStringLiteral("folder not removed: %1").arg(removal.reason));
        return removal;
    }
    // Noted before the move, because afterwards the names are gone from their places. Names that
    // were not there need neither a record nor bringing back.
    QStringList there;
    for (const QString &name : qAsConst(taken)) {
        if (project.exists(name))
            there << name;
    }
    QString reason;
    if (RemovedFolders::put(project.path(), taken, &reason)) {
        // Until the course files are saved without them, a save that fails brings them back.
        for (const QString &name : qAsConst(there))
            CourseFolderActs::moved(project.path(), name);
        removal.done = true;
        return removal;
    }
    // The cause is taken before bringBack and the log run, as either may change errno. If the
    // course folder never opened, its own cause is the one that counts.
    removal.cause = project.isOpen() ? errno : project.openCause();
    removal.reason = project.isOpen() ? reason : project.openError();
    // None goes where one stays: those taken already come back.
    for (const QString &name : qAsConst(there)) {
        // A name still in its place was not moved and is passed over. A folder that cannot be
        // brought back is only logged; the caller still gets the cause of the failed removal.
        if (!project.exists(name) && RemovedFolders::bringBack(project.path(), name) == RemovedFolders::Back::Failed)
            CMethodJieXi::writeSystemLog(QStringLiteral("folder of a removal refused not brought back: %1").arg(name));
    }
    CMethodJieXi::writeSystemLog(QStringLiteral("folder not removed: %1").arg(removal.reason));
    return removal;
}

// An id whose folder "<parent>/<word><id>" this program made first.
int claim(const QString &projectPath, const QString &parent, const QString &word, QSet<int> taken, int first)
{
    // Three sources are joined: the caller's ids, the pages in keWenNeiRongList and the ids in the
    // course files on disk, which another editor may have saved since this window read them.
    taken.unite(CourseIdSource::idsOf(keWenNeiRongList));
    taken.unite(CourseTreeFolders::idsOnDisk(projectPath));
    const InsideFolder project(projectFolder(projectPath));
    QString reason;
    if (projectPath.trimmed().isEmpty() || !project.isOpen() || !project.makePath(parent, 0777, &reason)) {
        CMethodJieXi::writeSystemLog(QStringLiteral("new id without its folder: %1").arg(reason));
        // With no usable parent folder the caller still gets a number, but nothing reserves it on
        // disk and no act is recorded.
        return first > 0 && !taken.contains(first) ? first : CourseIdSource::nextIdAvoiding(taken);
    }
    for (;;) {
        const int id = first > 0 && !taken.contains(first) ? first : CourseIdSource::nextIdAvoiding(taken);
        first = 0;
        const QString folder = parent + QLatin1Char('/') + word + QString::number(id);
        // Making the folder is itself the test whether the number is free, which leaves no gap
        // between looking and taking. If "spoken7" exists already, 7 joins taken and the next turn
        // asks for another number.
        if (project.makeFolder(folder, 0777, &reason)) {
            // Until a save lists its item, a failed save or a window that lets the item go takes it away.
            CourseFolderActs::made(project.path(), folder);
            return id;
        }
        // Only a name already in use is worth another turn. Any other failure would meet the next
        // number too, so the loop ends with an id that has no folder.
        if (errno != EEXIST) {
            CMethodJieXi::writeSystemLog(QStringLiteral("new id without its folder: %1").arg(reason));
            return id;
        }
        taken.insert(id);
    }
}

} // namespace

QString CourseTreeFolders::itemFolder(const QString &projectPath, const QString &idText)
{
    // An empty answer means the id or the path is unusable; removeItemFolders relies on that to
    // filter its list.
    if (projectPath.trimmed().isEmpty() || !isPositiveId(idText))
        return QString();
    return projectFolder(projectPath) + QLatin1Char('/') + kLessons + QLatin1Char('/') + idText;
}

CourseTreeFolders::Removal CourseTreeFolders::removeItemFolder(const QString &projectPath, const QString &idText)
{
    return removeItemFolders(projectPath, {idText});
}

CourseTreeFolders::Removal CourseTreeFolders::removeItemFolders(const QString &projectPath, const QStringList &idTexts)
{
    QStringList names;
    for (const QString &idText : idTexts) {
        if (!itemFolder(projectPath, idText).isEmpty())
            names << kLessons + QLatin1Char('/') + idText;
    }
    // Unusable ids are dropped without a word, and if none is left the disk is not touched. The
    // others go in one call, so that several items are removed together or not at all.
    if (names.isEmpty())
        return Removal();
    return removeBeneath(projectPath, names);
}

CourseTreeFolders::Removal CourseTreeFolders::removeColumnFolder(const QString &projectPath, int lessonId, int columnId)
{
    if (projectPath.trimmed().isEmpty() || lessonId <= 0 || columnId <= 0)
        return Removal();
    return removeBeneath(projectPath, {QStringLiteral("%1/%2/%3").arg(kLessons).arg(lessonId).arg(columnId)});
}

CourseTreeFolders::Removal CourseTreeFolders::removePageFolder(const QString &projectPath, int lessonId, int columnId,
                                                               const QString &dirPart1)
{
    // The name is empty for ids below 1 or a folder part that is not plain, so such a part never
    // becomes a path to remove.
    const QString name = pageFolderName(lessonId, columnId, dirPart1);
    if (projectPath.trimmed().isEmpty() || name.isEmpty())
        return Removal();
    return removeBeneath(projectPath, {name});
}

QString CourseTreeFolders::refusedText(const QString &what, const Removal &removal)
{
    // The link comes first because a removal refused over one returns before its cause is filled
    // in.
    if (!removal.link.isEmpty())
        return QCoreApplication::translate("CourseTreeFolders",
                                           "%1没有删除：%2是一个链接，指向课程以外的地方，删除会删掉那里的文件。"
                                           "请先删除这个链接（它在课程文件夹里的位置写在当天的日志里），或把它换成真正的文件夹，再删除。")
            .arg(what, removal.linkPlace);
    // Told by what stood in the way: a full disk is no question of rights.
    return QCoreApplication::translate("CourseTreeFolders", "%1没有删除，课程里仍保留着它。%2")
        .arg(what, FailureAdvice::words(removal.cause, removal.course));
}

QString CourseTreeFolders::notBroughtBackText(const QString &what)
{
    return QCoreApplication::translate("CourseTreeFolders",
                                       "%1没有删除，课程里仍保留着它，但它的文件现在放不回原处，还在课程文件夹里存放删除内容的地方。"
                                       "等课程所在的地方又能写入时（下次保存或重新打开这门课程时），它们会自动放回原处；在那之前，它的页面打不开。")
        .arg(what);
}

QString CourseTreeFolders::linkOnTheWay(const QString &projectPath, int lessonId, int columnId)
{
    if (projectPath.trimmed().isEmpty())
        return QString();
    // The path is only as deep as the ids given: lesson 3 with column 0 looks at vemoyw/html/3,
    // and lesson 0 looks at vemoyw/html whatever the column. An empty answer means no link stands
    // in the way.
    QString folder = kLessons;
    if (lessonId > 0)
        folder += QLatin1Char('/') + QString::number(lessonId);
    if (lessonId > 0 && columnId > 0)
        folder += QLatin1Char('/') + QString::number(columnId);
    const QString link = InsideFolder(projectFolder(projectPath)).linkOnTheWay(folder);
    if (!link.isEmpty())
        CMethodJieXi::writeSystemLog(QStringLiteral("nothing made in %1: it lies beyond the link %2").arg(folder, link));
    return link;
}

// Both texts send the teacher to the day's log for the link's place, and linkOnTheWay is what
// writes it there, so link should come from that call.
QString CourseTreeFolders::makingRefusedText(Making making, const QString &projectPath, const QString &link)
{
    const QString place = CoursePlace::of(projectFolder(projectPath), link);
    if (making == Making::Copy)
        return QCoreApplication::translate("CourseTreeFolders",
                                           "没有复制：%1是一个链接，指向课程以外的地方，复制出的文件会写到那里。"
                                           "请先删除这个链接（它在课程文件夹里的位置写在当天的日志里），或把它换成真正的文件夹，再复制。")
            .arg(place);
    return QCoreApplication::translate("CourseTreeFolders",
                                       "没有新建：%1是一个链接，指向课程以外的地方，新建的栏目和页面会写到那里。"
                                       "请先删除这个链接（它在课程文件夹里的位置写在当天的日志里），或把它换成真正的文件夹，再新建。")
        .arg(place);
}

QString CourseTreeFolders::pageFolderName(int lessonId, int columnId, const QString &dirPart1)
{
    if (lessonId <= 0 || columnId <= 0 || !CourseFolderName::isPlainName(dirPart1))
        return QString();
    return QStringLiteral("%1/%2/%3/%4").arg(kLessons).arg(lessonId).arg(columnId).arg(dirPart1);
}

CourseTreeFolders::PageCopy CourseTreeFolders::copyPageFolder(const QString &projectPath, const QString &from,
                                                              const QString &to, QStringList *linksLeft, QString *reason)
{
    if (projectPath.trimmed().isEmpty() || to.isEmpty())
        return PageCopy::Copied;
    const InsideFolder project(projectFolder(projectPath));
    const InsideFolder source = from.isEmpty() ? InsideFolder() : InsideFolder(project, from);
    // Asked before the target is made, so that a page whose folder was removed leaves no empty
    // copy behind.
    if (pageFolderRemoved(projectPath, from)) {
        if (reason)
            *reason = QStringLiteral("%1 was removed").arg(from);
        return PageCopy::Gone;
    }
    // The target is made even when there turns out to be nothing to copy, so the new page has its
    // folder either way.
    if (!project.makePath(to, 0777, reason))
        return PageCopy::Failed;
    // The source is missing, cannot be opened or lies beyond a link. The link is reported through
    // linksLeft, and the copy still counts as made.
    if (!source.isOpen()) {
        const QString link = from.isEmpty() ? QString() : project.linkOnTheWay(from);
        if (!link.isEmpty() && linksLeft)
            linksLeft->append(link);
        return PageCopy::Copied;   // nothing of it to copy
    }
    InsideFolder::TreeCopy done;
    const bool copied = project.copyTree(source, to, &done, reason);
    // The copy names the links it left relative to the source, so from is put in front to make
    // them relative to the course. This is done after a failed copy as well.
    if (linksLeft) {
        for (const QString &left : qAsConst(done.linksLeft))
            linksLeft->append(from + QLatin1Char('/') + left);
    }
    return copied ? PageCopy::Copied : PageCopy::Failed;
}

bool CourseTreeFolders::pageFolderRemoved(const QString &projectPath, const QString &name)
{
    if (name.isEmpty() || projectPath.trimmed().isEmpty())
        return false;
    const InsideFolder project(projectFolder(projectPath));
    // Absence alone is not enough: a folder that never existed is not held by RemovedFolders, and
    // one beyond a link is not counted as removed.
    return !project.exists(name) && project.linkOnTheWay(name).isEmpty()
           && RemovedFolders::holds(projectFolder(projectPath), name);
}

int CourseTreeFolders::newLessonId(const QString &projectPath, const QSet<int> &taken)
{
    // With no word the folder is the bare number, such as vemoyw/html/12, and the 0 says that no
    // number is preferred.
    return claim(projectPath, kLessons, QString(), taken, 0);
}

int CourseTreeFolders::newColumnId(const QString &projectPath, int lessonId, const QSet<int> &taken)
{
    return claim(projectPath, QStringLiteral("%1/%2").arg(kLessons).arg(lessonId), QString(), taken, 0);
}

int CourseTreeFolders::newPageId(const QString &projectPath, int lessonId, int columnId, const QString &word,
                                 const QSet<int> &taken, int first)
{
    // A word that is not plain cannot be part of a folder name, so the number is given without
    // claiming a folder. Otherwise word "spoken" and id 12 in lesson 3, column 5 claim
    // vemoyw/html/3/5/spoken12.
    if (!word.isEmpty() && !CourseFolderName::isPlainName(word))
        return first > 0 ? first : CourseIdSource::nextId(taken);
    return claim(projectPath, QStringLiteral("%1/%2/%3").arg(kLessons).arg(lessonId).arg(columnId), word, taken, first);
}

void CourseTreeFolders::letGoOfNewColumn(const QString &projectPath, int lessonId, int columnId)
{
    const InsideFolder column(InsideFolder(projectFolder(projectPath)), QStringLiteral("%1/%2/%3").arg(kLessons).arg(lessonId).arg(columnId));
    QStringList names;
    // The column goes only when it was listed and found empty. The listing's answer is tested too,
    // since a failed one could also leave names empty. With nothing inside there is nothing to
    // bring back, so it is removed outright.
    if (column.isOpen() && column.list(&names) && names.isEmpty())
        InsideFolder(projectFolder(projectPath)).removeTree(QStringLiteral("%1/%2/%3").arg(kLessons).arg(lessonId).arg(columnId));
}

// The ids come from the two course files, not from the folders: a number that only a folder uses
// is caught by claim when making that folder fails. An unopened course gives an empty set.
QSet<int> CourseTreeFolders::idsOnDisk(const QString &projectPath)
{
    QSet<int> ids;
    const InsideFolder project(projectFolder(projectPath));
    if (!project.isOpen())
        return ids;
    const auto text = [&project](const QString &name) {
        QByteArray bytes;
        project.read(name, ScriptDataReader::kDefaultMaxBytes, &bytes);
        return QString::fromUtf8(bytes);
    };
    for (const CourseTreeFile::Unit &unit : CourseTreeFile::readText(text(QStringLiteral("vemoyw/js/json.js"))).units) {
        for (const CourseTreeFile::Lesson &lesson : unit.lessons)
            ids.insert(lesson.id);
    }
    // How the page file is read depends on iMuBanType, so that global has to match the course at
    // projectPath.
    ids.unite(CourseIdSource::idsOf(
        FrameFile::readText(FrameFile::variantOf(iMuBanType), text(QStringLiteral("vemoyw/frame/js/json.js")), nullptr)));
    return ids;
}
