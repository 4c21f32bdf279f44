#include "coursefileaccess.h"

#include "coursefilesread.h"
#include "courseplace.h"
#include "failureadvice.h"
#include "navigationfiles.h"
#include "scriptdatareader.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Trouble = CourseFileAccess::Trouble;
using Kind = FailureAdvice::Kind;

// The system's causes sorted as the program's file advice sorts them (one table of causes).
struct Sort
{
    Kind kind;
    Trouble trouble;
};

const Sort kSorts[] = {
    {Kind::Gone, Trouble::Missing},
    {Kind::Link, Trouble::Missing},   // a file where a folder belongs on the way
    {Kind::NoRights, Trouble::NoRights},
};

Trouble troubleOf(int cause)
{
    const Kind kind = FailureAdvice::kindOf(cause);
    for (const Sort &sort : kSorts) {
        if (sort.kind == kind)
            return sort.trouble;
    }
    return Trouble::Other;
}

struct Words
{
    Trouble trouble;
    const char *text;    // %1: the course, %2: what cannot be read
    const char *share;   // the same for a course on a share of the file server (null: the same words)
};

const Words kWords[] = {
    {Trouble::Missing,
     QT_TRANSLATE_NOOP("CourseFileAccess", "课程“%1”打不开：%2不在了或已损坏，课程不完整。请回到课程列表，点这门课程的“课程设计”，"
                                           "它会从平台重新下载这门课程（本机这份改名留着）；如果课程是从U盘或别人那里复制来的，"
                                           "请重新复制一份完整的课程文件夹。"),
     nullptr},
    {Trouble::NoRights,
     QT_TRANSLATE_NOOP("CourseFileAccess", "课程“%1”打不开：你没有读取%2的权限（它被设为不许别人读取，或者属于这台电脑上的另一个"
                                           "用户）。课程的文件都还在，没有改动。请课程文件夹的所有者或电脑的管理员允许你读取它；"
                                           "或者请所有者把整个课程文件夹复制一份，放到你自己的文件夹里再打开。"),
     nullptr},
    {Trouble::Other,
     QT_TRANSLATE_NOOP("CourseFileAccess", "课程“%1”打不开：读取%2时系统报错。请检查磁盘或U盘，或者把课程文件夹复制到别的位置，"
                                           "然后再打开。"),
     QT_TRANSLATE_NOOP("CourseFileAccess", "课程“%1”打不开：读取%2时学校的文件服务器没有应答或者报错（可能这台电脑和服务器的连接断了）。"
                                           "课程的文件没有改动。请检查网络连接，然后再打开；如果一再发生，请把课程文件夹复制到这台电脑上再打开。")},
};

} // namespace

CourseFileAccess::Result CourseFileAccess::check(const QString &project)
{
    // A course folder shut to her is named as the folder, not as the first file in it.
    const int folder = ::open(QFile::encodeName(project).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int cause = folder < 0 ? errno : 0;
    if (folder >= 0)
        ::close(folder);
    if (folder < 0 && troubleOf(cause) == Trouble::NoRights)
        return {Trouble::NoRights, project, cause};
    for (const QString &file : {NavigationFiles::treeFilePath(project), NavigationFiles::frameFilePath(project)}) {
        const Result result = checkFile(file);
        if (result.trouble != Trouble::None)
            return result;
    }
    return Result();
}

CourseFileAccess::Result CourseFileAccess::checkFile(const QString &path)
{
    // Without waiting: a pipe at the name is no file, not a wait for a writer. One read of it
    // serves the opening's other looks at it (CourseFilesRead).
    const CourseFilesRead::File file = CourseFilesRead::of(path);
    if (!file.opened)
        return {troubleOf(file.cause), path, file.cause};
    if (!S_ISREG(file.st.st_mode))
        return {Trouble::Missing, path, 0};
    if (!file.regular)
        return {file.cause == EFBIG ? Trouble::Missing : troubleOf(file.cause), path, file.cause == EFBIG ? 0 : file.cause};
    // A file cut short or overwritten reads as no course at all: it is as good as gone.
    ScriptDataReader reader;
    if (!reader.loadText(QString::fromUtf8(file.bytes.constData(), int(qstrnlen(file.bytes.constData(), uint(file.bytes.size()))))))
        return {Trouble::Missing, path, 0};
    return Result();
}

QString CourseFileAccess::refusal(const QString &project, const Result &result)
{
    const QString clean = QDir::cleanPath(project);
    const QString place =
        QDir::cleanPath(result.file) == clean ? CoursePlace::of(clean, QString()) : CoursePlace::of(result.file);
    for (const Words &told : kWords) {
        if (told.trouble == result.trouble)
            return tr(told.share && FailureAdvice::onShare(clean) ? told.share : told.text).arg(courseName(clean), place);
    }
    return QString();
}

QString CourseFileAccess::courseName(const QString &project)
{
    return project.mid(project.lastIndexOf(QLatin1Char('/')) + 1);
}
