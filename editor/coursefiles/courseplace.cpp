/*
 * Puts a path or a name beneath a course folder into words. A path is first split into course
 * folder and name, by the project the names source gives or else at the last "/vemoyw"; the name
 * is then cut into parts, and a Namer walks them from the outermost inwards to pick a phrase.
 * Titles come from the source when it speaks of the same folder, otherwise from the course's three
 * navigation files, read again on each such call. Where a title is not found, a general phrase
 * takes its place, so naming still gives an answer. The source is one static for the whole
 * process.
 */
#include "courseplace.h"

#include "cmethodjiexi.h"
#include "coursetreefile.h"
#include "framefile.h"
#include "insidefolder.h"
#include "minframefile.h"
#include "scriptdatareader.h"

#include <QDir>
#include <QStringList>

#include <algorithm>

#include <sys/stat.h>

namespace {

// Made at first use and handed out by reference, so that setNamesSource() can assign to it. Until
// then it is an empty function, which callers must test before calling.
CoursePlace::NamesSource &namesSource()
{
    static CoursePlace::NamesSource source;
    return source;
}

// The names a course's own files give (the tree's lesson titles, the frame file's columns, the
// minFrame file's pages): a course that is not open, a package being made from its card. Read
// as data beneath the course folder; nothing is noted as read, and no id is taken.
CoursePlace::Names namesInFiles(const QString &project)
{
    CoursePlace::Names names;
    names.project = project;
    const InsideFolder course(project);
    const auto text = [&course](const QString &name) {
        QByteArray bytes;
        course.read(name, ScriptDataReader::kDefaultMaxBytes, &bytes);
        return QString::fromUtf8(bytes);
    };
    // The loop runs over a member of the returned temporary, which stays alive until the loop
    // ends. A lesson id listed twice keeps the later title, as insert() replaces.
    for (const CourseTreeFile::Unit &unit : CourseTreeFile::readText(text(QStringLiteral("vemoyw/js/json.js"))).units) {
        for (const CourseTreeFile::Lesson &lesson : unit.lessons)
            names.lessonTitles.insert(lesson.id, lesson.title);
    }
    const QString frame = text(QStringLiteral("vemoyw/frame/js/json.js"));
    // Nothing passed in tells the variant, so the text is read as Pc first.
    FrameFile::Variant variant = FrameFile::Pc;
    names.lessons = FrameFile::readText(variant, frame, nullptr);
    const auto noColumns = [](const QList<struKeWenNeiRong> &lessons) {
        return std::all_of(lessons.cbegin(), lessons.cend(), [](const struKeWenNeiRong &l) { return l.lanMuList.isEmpty(); });
    };
    // True for an empty list too, so a frame text that gave no lessons is also tried as Mobile.
    // The variant that was read last goes on to mergeMinFrame().
    if (noColumns(names.lessons)) {
        variant = FrameFile::Mobile;
        names.lessons = FrameFile::readText(variant, frame, nullptr);
    }
    int lastId = 0;
    // Gives ids to pages that need one: the next number not yet taken. lastId is held by reference
    // and goes on rising between calls, so with 1 and 2 taken the first answer is 3 and the next
    // is at least 4.
    const QList<struKeWenLanMu> pages =
        MinFrameFile::readText(text(QStringLiteral("vemoyw/minFrame/js/json.js")), [&lastId](const QSet<int> &taken) {
            do
                ++lastId;
            while (taken.contains(lastId));
            return lastId;
        });
    // The frame file gives columns without their pages; this step brings the pages in, which
    // pageOf() searches later.
    FrameFile::mergeMinFrame(variant, names.lessons, pages);
    return names;
}

// One spelling for paths that are to be compared: absolute, with "/" between parts, "." and ".."
// folded and no "/" at the end. "/a/b/../c/" becomes "/a/c". It works on the text alone, so links
// are not followed.
QString clean(const QString &path)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(QDir::fromNativeSeparators(path)));
}

// A navigation file of the course by the folder it lies in beneath "vemoyw".
struct NavigationFile
{
    const char *folder;
    const char *words;
};

// The words are only marked for translation here; place() translates them when it needs them, so
// the language in use at that moment counts.
const NavigationFile kNavigationFiles[] = {
    {"js", QT_TRANSLATE_NOOP("CoursePlace", "课程目录（单元和课文的列表）")},
    {"frame", QT_TRANSLATE_NOOP("CoursePlace", "课程的栏目列表")},
    {"minFrame", QT_TRANSLATE_NOOP("CoursePlace", "课程的页面列表")},
};

// Keeps a reference to the names, and its lookups return pointers into them, so the names must
// outlive it.
class Namer
{
public:
    explicit Namer(const CoursePlace::Names &names)
        : m_names(names)
    {
    }

    QString place(const QStringList &parts) const
    {
        if (parts.isEmpty())
            return CoursePlace::tr("课程文件夹");
        if (parts.size() == 1 && parts.first() == QLatin1String("vemoyw"))
            return CoursePlace::tr("课程文件夹里存放课程内容的文件夹");
        if (parts.first() != QLatin1String("vemoyw"))
            return CoursePlace::tr("课程文件夹里的“%1”").arg(parts.last());
        // At least one part is left here, as "vemoyw" alone was answered above; first() relies on
        // that.
        const QStringList in = parts.mid(1);
        const QString top = in.first();
        for (const NavigationFile &file : kNavigationFiles) {
            if (top != QLatin1String(file.folder))
                continue;
            const QString words = CoursePlace::tr(file.words);
            // "<folder>/js/json.js" for the frame files, "js/json.js" for the tree file.
            const QStringList rest = top == QLatin1String("js") ? in : QStringList(in.mid(1));
            // "vemoyw/frame/js/json.js" and "vemoyw/js/json.js" both come down to "js", "json.js"
            // here.
            if (rest == QStringList{QStringLiteral("js"), QStringLiteral("json.js")})
                return words;
            // Takes the backup folder itself and whatever lies in it. The name is "backup" here
            // but "backUp" in a page's folder, and both comparisons mind the case.
            if (rest.size() >= 2 && rest.at(0) == QLatin1String("js") && rest.at(1) == QLatin1String("backup"))
                return CoursePlace::tr("%1的备份").arg(words);
            // "vemoyw/frame" leaves no part and "vemoyw/frame/js" leaves one; both are folders on
            // the way to the file.
            if (rest.size() <= 1)
                return CoursePlace::tr("%1所在的文件夹").arg(words);
            return CoursePlace::tr("课程文件夹里的“%1”").arg(parts.last());
        }
        if (top == QLatin1String("images"))
            return in.size() == 1 ? CoursePlace::tr("课程的图片文件夹") : CoursePlace::tr("课程的图片“%1”").arg(in.last());
        if (top == QLatin1String("html"))
            return in.size() == 1 ? CoursePlace::tr("存放各篇课文的文件夹") : inLessons(in.mid(1));
        return CoursePlace::tr("课程文件夹里的“%1”").arg(parts.last());
    }

private:
    // Beneath "vemoyw/html": lesson id, column id, the page's folder, then the page's own names.
    QString inLessons(const QStringList &in) const
    {
        bool isId = false;
        // isId is used again for the column id below, so what depends on the lesson id must be
        // worked out before that.
        const int lessonId = in.at(0).toInt(&isId);
        const struKeWenNeiRong *lesson = isId ? lessonOf(lessonId) : nullptr;
        // The title comes from the tree and the columns from the frame file, so either may be
        // known without the other.
        const QString lessonTitle = isId ? m_names.lessonTitles.value(lessonId) : QString();
        const QString lessonWords = lessonTitle.isEmpty() ? QString() : CoursePlace::tr("课文“%1”").arg(lessonTitle);
        if (in.size() == 1)
            return lessonWords.isEmpty() ? CoursePlace::tr("课程中的一个课文文件夹")
                                         : CoursePlace::tr("%1的文件夹").arg(lessonWords);
        const int columnId = in.at(1).toInt(&isId);
        const struKeWenLanMu *column = lesson && isId ? columnOf(*lesson, columnId) : nullptr;
        const QString columnWords =
            column && !column->strLanMuText.isEmpty() ? CoursePlace::tr("栏目“%1”").arg(column->strLanMuText) : QString();
        if (in.size() == 2) {
            if (columnWords.isEmpty())
                return lessonWords.isEmpty() ? CoursePlace::tr("课程中的一个栏目的文件夹")
                                             : CoursePlace::tr("%1中一个栏目的文件夹").arg(lessonWords);
            return lessonWords.isEmpty() ? CoursePlace::tr("%1的文件夹").arg(columnWords)
                                         : CoursePlace::tr("%1的%2的文件夹").arg(lessonWords, columnWords);
        }
        // At least three parts are left here. Without a known column the page cannot be looked up,
        // and it is called just a page.
        const struKeWenNeiRongInfo *page = column ? pageOf(*column, in.at(2)) : nullptr;
        const QString pageName = page ? page->strNeiRongText : QString();
        const QString pageWords = pageName.isEmpty() ? CoursePlace::tr("一个页面") : CoursePlace::tr("页面“%1”").arg(pageName);
        const QString owner = lessonWords + columnWords;
        const QString words = owner.isEmpty() ? CoursePlace::tr("课程中的%1").arg(pageWords)
                                              : CoursePlace::tr("%1的%2").arg(owner, pageWords);
        // What of the page: its data file ("…/js/json.js"), its backups ("…/js/backUp/…"), its
        // folders, or what else it holds (a picture, a sound), by its own name.
        const QStringList own = in.mid(3);
        const int js = own.indexOf(QStringLiteral("js"));
        if (js >= 0 && own.size() == js + 2 && own.at(js + 1) == QLatin1String("json.js"))
            return words;
        if (js >= 0 && own.size() > js + 1 && own.at(js + 1) == QLatin1String("backUp"))
            return CoursePlace::tr("%1的备份").arg(words);
        // Only the page's record tells which inner folder is its own; for an unknown page that
        // folder is named like any other content.
        if (own.isEmpty() || own.last() == QLatin1String("js") || (page && isSubFolder(*page, own)))
            return CoursePlace::tr("%1的文件夹").arg(words);
        return CoursePlace::tr("%1里的“%2”").arg(words, own.last());
    }

    const struKeWenNeiRong *lessonOf(int id) const
    {
        for (const struKeWenNeiRong &lesson : m_names.lessons) {
            if (lesson.iKeWenId == id)
                return &lesson;
        }
        return nullptr;
    }
    static const struKeWenLanMu *columnOf(const struKeWenNeiRong &lesson, int id)
    {
        for (const struKeWenLanMu &column : lesson.lanMuList) {
            if (column.iLanMuId == id)
                return &column;
        }
        return nullptr;
    }
    static const struKeWenNeiRongInfo *pageOf(const struKeWenLanMu &column, const QString &folder)
    {
        for (const struKeWenNeiRongInfo &page : column.neiRongList) {
            if (page.strHtmlDir == folder)
                return &page;
        }
        return nullptr;
    }
    // The page's second folder part ("/wenzhang/"), which holds its "js" folder.
    static bool isSubFolder(const struKeWenNeiRongInfo &page, const QStringList &own)
    {
        // Splitting without empty parts drops the slashes at both ends, so "/wenzhang/" equals the
        // single part "wenzhang".
        return own.join(QLatin1Char('/')) == page.strHtmlSubDir.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
    }

    const CoursePlace::Names &m_names;
};

} // namespace

// An empty function takes the source away, and courses are then named by their files.
void CoursePlace::setNamesSource(const NamesSource &source)
{
    namesSource() = source;
}

QString CoursePlace::of(const QString &path)
{
    const QString file = clean(path);
    const QString open = namesSource() ? namesSource()().project : QString();
    if (!open.isEmpty()) {
        const QString project = clean(open);
        // The course folder itself is compared apart, because an empty result of nameBeneath() is
        // taken here to mean that the path lies outside.
        if (file == project || !InsideFolder::nameBeneath(project, file).isEmpty())
            return of(project, InsideFolder::nameBeneath(project, file));
    }
    // Another course: found by the folder "vemoyw" it holds.
    const int at = file.lastIndexOf(QStringLiteral("/vemoyw"));
    // The 7 is the length of "/vemoyw", which must end the path or be followed by "/", so
    // "/c/vemoyw2/x" does not count. For "/k/c1/vemoyw/js" at is 5, giving project "/k/c1" and
    // name "vemoyw/js". Otherwise only the last name is told, not the folders before it.
    if (at < 0 || (file.size() > at + 7 && file.at(at + 7) != QLatin1Char('/')))
        return tr("文件“%1”").arg(file.mid(file.lastIndexOf(QLatin1Char('/')) + 1));
    return of(file.left(at), file.mid(at + 1));
}

QString CoursePlace::of(const QString &project, const QString &name)
{
    Names names = namesSource() ? namesSource()() : Names();
    // Both folders are cleaned before comparing, so two spellings of the open course do not send
    // it to its files.
    if (names.project.isEmpty() || clean(names.project) != clean(project))
        names = namesInFiles(clean(project));
    const QStringList parts = QDir::fromNativeSeparators(name).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return Namer(names).place(parts);
}

QString CoursePlace::logged(const QString &project, const QString &name, const QString &what)
{
    CMethodJieXi::writeSystemLog(QStringLiteral("%1: %2").arg(what, QDir::toNativeSeparators(clean(project) + QLatin1Char('/') + name)));
    return of(project, name);
}

QString CoursePlace::obstacle(const QString &project, const QString &name)
{
    const InsideFolder course(clean(project));
    if (!course.isOpen() || !InsideFolder::isInsideName(name))
        return QString();
    const QStringList parts = name.split(QLatin1Char('/'));
    QString at;
    for (int i = 0; i < parts.size(); ++i) {
        at = at.isEmpty() ? parts.at(i) : at + QLatin1Char('/') + parts.at(i);
        struct stat st;
        // A part that cannot be looked at ends the search: nothing on the way up to it was an
        // obstacle.
        if (!course.stat(at, &st))
            return QString();
        // A link counts at any place, the last included, while a file counts only before the last
        // part. If "js" is a plain file, "vemoyw/js/json.js" gives "vemoyw/js". This needs
        // course.stat() to report a link itself and not its target.
        if (S_ISLNK(st.st_mode) || (!S_ISDIR(st.st_mode) && i + 1 < parts.size()))
            return at;
    }
    return QString();
}
