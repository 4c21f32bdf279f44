/*
 * Weighs a course copy on this computer against the platform's publication and asks the teacher
 * before one gives way to the other. Both offerNewer and mayReplace read what the copy was made
 * from, have CourseCopyRecord judge its standing, and put the choice through ask. The time a copy
 * was set aside is read from its folder name alone, so asideName, which writes that name, and
 * keptAt, which reads it back, must change together. keepAside and putBack are opposite renames
 * within one parent folder.
 */
#include "courseversioncheck.h"

#include "cmethodjiexi.h"
#include "coursecopyrecord.h"
#include "dialogrunner.h"
#include "insidefolder.h"
#include "twowayquestion.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtDebug>

#include <algorithm>
#include <cerrno>

namespace {

// The pattern in keptAt spells out this same shape digit by digit; changing one without the other
// would leave kept copies unrecognised.
const char kAsideStamp[] = "yyyy-MM-dd HH-mm-ss";

// What the copy was made from, in the teacher's words.
QString copyMadeFrom(const std::optional<CoursePackageVersion> &madeFrom)
{
    // No record and a record of a null version are different cases: the second says that nothing
    // was published when the copy was taken. This test comes first because madeFrom is
    // dereferenced from here on.
    if (!madeFrom)
        return CourseVersionCheck::tr("本机这份没有版本记录（它是在开始记录版本之前取得的，或是复制、导入来的）");
    if (madeFrom->isNull())
        return CourseVersionCheck::tr("本机这份取得时，平台上还没有发布过这门课程");
    if (madeFrom->shownTime().isEmpty())
        return CourseVersionCheck::tr("本机这份是按平台上较早的一次发布取得或发布的");
    return CourseVersionCheck::tr("本机这份是按 %1 发布的版本取得或发布的").arg(madeFrom->shownTime());
}

// The platform's version, in the teacher's words: when it was published where the server says;
// known to be another publication than the copy's, or only that there is one.
QString platformHolds(const CoursePackageVersion &version, bool another)
{
    if (!version.shownTime().isEmpty())
        return CourseVersionCheck::tr("平台上这门课程的版本是 %1 发布的").arg(version.shownTime());
    return another ? CourseVersionCheck::tr("平台上这门课程有另一次发布")
                   : CourseVersionCheck::tr("平台上已经发布过这门课程");
}

// The time in a kept copy's name when it is one of the course named name; invalid otherwise.
QDateTime keptAt(const QString &entry, const QString &name)
{
    // Group 2 is the number keepAside adds to a taken name. It is found apart from the time so
    // that a name ending in “）-2” can be compared without its “-2”.
    static const QRegularExpression stamp(QStringLiteral("（本机旧副本 (\\d{4}-\\d{2}-\\d{2} \\d{2}-\\d{2}-\\d{2})）(-\\d+)?$"));
    const QRegularExpressionMatch m = stamp.match(entry);
    if (!m.hasMatch())
        return QDateTime();
    const QDateTime when = QDateTime::fromString(m.captured(1), QLatin1String(kAsideStamp));
    // The whole name is the one asideName gives this course's copy (a long course name is cut
    // in it), a "-<n>" after it when that was taken.
    const int end = m.capturedStart(2) < 0 ? entry.size() : m.capturedStart(2);
    // Building the name afresh from the time also matches a shortened one, where the entry no
    // longer begins with the full course name. The pattern alone is not tied to the start of the
    // entry and would accept the copies of other courses.
    if (!when.isValid() || entry.left(end) != CourseVersionCheck::asideName(name, when))
        return QDateTime();
    return when;
}

} // namespace

bool CourseVersionCheck::offerNewer(const struProjectCourse &course, const QString &folder, QString *keptAside)
{
    const PlatformPackage::Look platform = PlatformPackage::look(course.project_id);
    const std::optional<CoursePackageVersion> madeFrom = CourseCopyRecord::madeFrom(folder, course.project_id);
    if (CourseCopyRecord::standing(madeFrom, platform) != CourseCopyRecord::Standing::PlatformNewer)
        return false;
    qDebug() << "offerNewer:" << folder << "made from" << (madeFrom ? madeFrom->text() : QString()) << "platform"
             << platform.version.text();
    // Made before the question so that the teacher can read the name in it. keepAside may still
    // add a number when the name is taken, so the path it returns is what gets reported, not this
    // one.
    const QString aside = asideName(QFileInfo(folder).fileName(), QDateTime::currentDateTime());
    const QString newer = platform.version.shownTime().isEmpty()
        ? tr("平台上有这门课程更新的版本")
        : tr("平台上有这门课程更新的版本（%1 发布）").arg(platform.version.shownTime());
    // All three values go in with one arg call: with chained calls a “%2” that happens to stand in
    // a course name would be replaced too.
    const QString text =
        tr("%1，比本机这份新：%2。\n\n要取回平台上的版本吗？本机这份不会删除，"
           "会改名为“%3”留在同一个文件夹里，以后可以在课程列表中点这门课程的“本机旧副本”打开它。")
            .arg(newer, copyMadeFrom(madeFrom), aside);
    if (!ask(text, tr("取回平台版本"), tr("打开本机这份")))
        return false;
    // The rename waits for her yes, and a failed one ends the fetch, so true is returned only once
    // the folder's name is free. *keptAside is written on that path alone and must not be null.
    const QString kept = keepAside(folder, aside);
    if (kept.isEmpty()) {
        DialogRunner::showNotice(tr("没能把本机这份改名保留，所以没有取回平台上的版本；课程按本机这份打开。"));
        return false;
    }
    CMethodJieXi::writeSystemLog(QStringLiteral("course copy %1 kept aside as %2 to fetch the publication of %3")
                                     .arg(folder, kept, platform.version.text()));
    *keptAside = kept;
    return true;
}

bool CourseVersionCheck::mayReplace(const struProjectCourse &course, const QString &folder,
                                    const PlatformPackage::Look &platform, When when)
{
    const std::optional<CoursePackageVersion> madeFrom = CourseCopyRecord::madeFrom(folder, course.project_id);
    const CourseCopyRecord::Standing standing = CourseCopyRecord::standing(madeFrom, platform);
    // Any other standing goes to the question, so an uncertain case is not settled without the
    // teacher.
    if (standing == CourseCopyRecord::Standing::Current || standing == CourseCopyRecord::Standing::NothingPublished)
        return true;
    const QString published = platformHolds(platform.version, standing == CourseCopyRecord::Standing::PlatformNewer);
    QString text =
        standing == CourseCopyRecord::Standing::PlatformNewer
            ? tr("%1，比本机这份新：%2。\n\n发布会用本机这份替换平台上的版本，那次发布的修改会从平台上消失。")
                  .arg(published, copyMadeFrom(madeFrom))
            : tr("%1；%2，无法确定它是否包含平台上的版本。\n\n发布会用本机这份替换平台上的版本，平台上版本中本机"
                 "没有的修改会从平台上消失。")
                  .arg(published, copyMadeFrom(madeFrom));
    // Put in front of the finished question, so it serves both wordings.
    if (when == When::Meanwhile)
        text = tr("就在这次打包、上传的时候，有人发布了这门课程，本机这份还没有替换它。\n%1").arg(text);
    const bool replace = ask(text, tr("仍然发布"), tr("保留平台版本"));
    CMethodJieXi::writeSystemLog(QStringLiteral("publishing %1 over the publication of %2: %3")
                                     .arg(folder, platform.version.text(),
                                          replace ? QStringLiteral("replaced") : QStringLiteral("kept")));
    return replace;
}

bool CourseVersionCheck::ask(const QString &text, const QString &act, const QString &keep)
{
    return TwoWayQuestion::ask(text, act, keep, TwoWayQuestion::Place::AwayFromPointer);
}

QString CourseVersionCheck::keepAside(const QString &folder, const QString &base)
{
    // Expects a path without a trailing slash, with which fileName would be empty.
    const QFileInfo info(folder);
    const InsideFolder parent(info.absolutePath());
    QString error = parent.openError();
    // Tries base, then base-2 up to base-20. Only a taken name (EEXIST) leads to the next number,
    // since another failure, such as a missing right, would meet the other names as well. errno is
    // read straight after the rename; a call put between them could change it.
    for (int n = 1; parent.isOpen() && n <= 20; ++n) {
        const QString name = n == 1 ? base : base + QLatin1Char('-') + QString::number(n);
        if (parent.rename(info.fileName(), name, InsideFolder::Rename::IfFree, &error))
            return parent.filePath(name);
        if (errno != EEXIST)
            break;
    }
    CMethodJieXi::writeSystemLog(QStringLiteral("course copy not kept aside: %1").arg(error));
    return QString();
}

bool CourseVersionCheck::putBack(const QString &keptAside, const QString &folder)
{
    const QFileInfo info(folder);
    const InsideFolder parent(info.absolutePath());
    QString error;
    // Only the last part of keptAside is used, so the copy has to lie in the same parent as
    // folder. If the rename fails, the copy keeps its name aside and the reason is logged.
    if (parent.isOpen()
        && parent.rename(QFileInfo(keptAside).fileName(), info.fileName(), InsideFolder::Rename::IfFree, &error))
        return true;
    CMethodJieXi::writeSystemLog(QStringLiteral("course copy %1 stays aside: %2").arg(keptAside, error));
    return false;
}

QString CourseVersionCheck::asideName(const QString &name, const QDateTime &when)
{
    // The first pass takes the whole name, each later one a character less. As worded here, the
    // addition takes 41 bytes of UTF-8: 71 Chinese characters of 3 bytes fit (213 + 41 = 254),
    // while 72 would make 257 and lose one.
    QString kept = name;
    QString aside;
    // A folder name holds at most 255 bytes: a long course name gives way to the words.
    do {
        aside = tr("%1（本机旧副本 %2）").arg(kept, when.toString(QLatin1String(kAsideStamp)));
        kept.chop(1);
    } while (aside.toUtf8().size() > 255 && !kept.isEmpty());
    return aside;
}

QList<CourseVersionCheck::KeptCopy> CourseVersionCheck::keptCopies(const QString &folder)
{
    QList<KeptCopy> copies;
    // cleanPath drops a trailing slash, so fileName is the course's name. A root folder has no
    // name and gives an empty list.
    const QFileInfo info(QDir::cleanPath(folder));
    const QString name = info.fileName();
    if (name.isEmpty())
        return copies;
    const QDir parent = info.absoluteDir();
    // A link named like a kept copy is not listed. Hidden folders are, since a course name may
    // begin with a dot.
    const QStringList entries = parent.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden);
    for (const QString &entry : entries) {
        const QDateTime when = keptAt(entry, name);
        if (when.isValid())
            copies.append({parent.filePath(entry), when});
    }
    // Ordered by the time in the name, not the folder's own. Copies of the same second compare
    // equal and keep the order of the listing.
    std::stable_sort(copies.begin(), copies.end(),
                     [](const KeptCopy &a, const KeptCopy &b) { return a.when > b.when; });
    return copies;
}

bool CourseVersionCheck::isKeptCopyOf(const QString &folder, const QString &name)
{
    // Judged by the name alone; the folder need not exist.
    return keptAt(QFileInfo(QDir::cleanPath(folder)).fileName(), name).isValid();
}

QString CourseVersionCheck::keptCopyText(const QString &folder)
{
    return tr("这是这门课程的本机旧副本“%1”，不是课程本身。在这里做的修改只保存在这份旧副本里：课程本身没有这些修改，"
              "平台上也没有，旧副本也不能上传。\n\n要把修改放进课程：在旧副本里选中要用的内容复制（在课程列表中点这门课程的"
              "“本机旧副本”可以再打开它），再点这门课程的“课程设计”打开课程本身，粘贴到相应的页面里，保存后上传。")
        .arg(QFileInfo(QDir::cleanPath(folder)).fileName());
}
