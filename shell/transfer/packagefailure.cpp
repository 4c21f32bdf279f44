/*
 * Turns a failure met while a course package was downloaded or unpacked into the text shown for
 * it. ofAnswer() and ofFile() narrow an HTTP status or an errno value to a Cause through small
 * tables, and words() looks up the pair of stage and cause in a third table, translates the text
 * and fills in the folder. Nothing here keeps state: the tables are constant, and a lookup takes
 * the first row that fits or a fixed fallback.
 */
#include "packagefailure.h"

#include "localcause.h"

#include <QDir>

namespace {

using Cause = PackageFailure::Cause;
using Stage = PackageFailure::Stage;

// Both ends of the span belong to it, so a row for a single status has first equal to last.
struct Answer
{
    long first;
    long last;
    Cause cause;
};

// The spans do not overlap, so the order of the rows has no effect. A status in none of them, such
// as 302 or 429, becomes OtherAnswer in ofAnswer().
const Answer kAnswers[] = {
    {404, 404, Cause::NotOnPlatform}, {410, 410, Cause::NotOnPlatform}, {401, 401, Cause::NotAllowed},
    {403, 403, Cause::NotAllowed},    {407, 407, Cause::NotAllowed},    {500, 599, Cause::PlatformFault},
};

// The kinds of a local cause the package's words tell apart; any other is the file's fault.
struct FileCause
{
    LocalCause::Kind kind;
    Cause cause;
};

const FileCause kFileCauses[] = {
    {LocalCause::Kind::ReadOnlyMedium, Cause::ReadOnlyDisk},
    {LocalCause::Kind::NoRights, Cause::NoRights},
    {LocalCause::Kind::DiskFull, Cause::DiskFull},
};

// The texts are only marked for translation here and are looked up by tr() in words(). The context
// given in each mark has to stay the class name, or tr() would not find the translation.
struct Words
{
    Stage stage;
    Cause cause;
    const char *text;   // %1: the folder
};

// What happened, what became of what she had, what to do. A download that can go on from where it
// stopped says so only where the next request does.
const Words kWords[] = {
    {Stage::Download, Cause::NoConnection,
     QT_TRANSLATE_NOOP("PackageFailure", "课程包没有下载：没能连上平台（网络不通，或者平台的服务器没有开）。已有的文件没有改动。"
                                         "请检查网络连接，再点一次下载。")},
    {Stage::Download, Cause::ConnectionCut,
     QT_TRANSLATE_NOOP("PackageFailure", "课程包没有下载完：下载时网络断开了。已经下载的部分留着，已有的文件没有改动。"
                                         "请检查网络，再点一次下载，会从断开的地方接着下载。")},
    {Stage::Download, Cause::ServerSilent,
     QT_TRANSLATE_NOOP("PackageFailure", "课程包没有下载完：平台很久没有发来任何数据（网络太慢，或者平台太忙）。已经下载的部分留着，"
                                         "已有的文件没有改动。请稍后再点一次下载，会从断开的地方接着下载。")},
    {Stage::Download, Cause::PackageChanged,
     QT_TRANSLATE_NOOP("PackageFailure", "课程包没有下载完：下载期间平台上的课程包换成了新的，已经下载的部分不能再用，已经删掉。"
                                         "已有的文件没有改动。请再点一次下载，会下载新的课程包。")},
    {Stage::Download, Cause::NotOnPlatform,
     QT_TRANSLATE_NOOP("PackageFailure", "课程包没有下载：平台上没有这门课程的课程包（平台回答：文件不存在）。已有的文件没有改动。"
                                         "再点下载也不会成功：请告诉学校的平台管理员或负责这门课程的老师，请他们把这门课程重新发布到平台上。")},
    {Stage::Download, Cause::NotAllowed,
     QT_TRANSLATE_NOOP("PackageFailure", "课程包没有下载：平台不允许下载这个课程包（平台回答：没有权限）。已有的文件没有改动。"
                                         "请退出后重新登录平台再试；仍然这样，请学校的平台管理员为你开通这门课程的下载。")},
    {Stage::Download, Cause::PlatformFault,
     QT_TRANSLATE_NOOP("PackageFailure", "课程包没有下载：平台的服务器出了故障（平台回答：服务器错误）。已有的文件没有改动。"
                                         "请过几分钟再点一次下载；一直这样，请告诉学校的平台管理员。")},
    {Stage::Download, Cause::OtherAnswer,
     QT_TRANSLATE_NOOP("PackageFailure", "课程包没有下载：平台的回答里没有课程包。已有的文件没有改动。"
                                         "请再点一次下载；仍然这样，请告诉学校的平台管理员。")},
    {Stage::Download, Cause::ReadOnlyDisk,
     QT_TRANSLATE_NOOP("PackageFailure", "课程包没有下载：存放课程包的文件夹“%1”在只读的磁盘上，写不进去。已有的文件没有改动。"
                                         "请让电脑的管理员把这个磁盘改为可以写入，或者把程序装到可以写入的位置，再点一次下载。")},
    {Stage::Download, Cause::NoRights,
     QT_TRANSLATE_NOOP("PackageFailure", "课程包没有下载：你没有在存放课程包的文件夹“%1”里写入的权限（它是只读的，或者属于电脑上的"
                                         "其他用户）。已有的文件没有改动。请让电脑的管理员允许你写入这个文件夹，再点一次下载。")},
    {Stage::Download, Cause::DiskFull,
     QT_TRANSLATE_NOOP("PackageFailure", "课程包没有下载完：存放课程包的磁盘已满（文件夹“%1”所在的磁盘）。已经下载的部分留着，"
                                         "已有的文件没有改动。请在这个磁盘上腾出空间，再点一次下载，会从断开的地方接着下载。")},
    {Stage::Download, Cause::FileFault,
     QT_TRANSLATE_NOOP("PackageFailure", "课程包没有下载：系统不让课程包写进存放它的文件夹“%1”。已有的文件没有改动。"
                                         "请检查这个磁盘，再点一次下载；仍然这样，请告诉电脑的管理员。")},
    {Stage::Unpack, Cause::ReadOnlyDisk,
     QT_TRANSLATE_NOOP("PackageFailure", "课程包没能解压：要解压到的文件夹“%1”在只读的磁盘上。已有的文件没有改动。"
                                         "请让电脑的管理员把这个磁盘改为可以写入，或者把程序装到可以写入的位置，然后再试。")},
    {Stage::Unpack, Cause::NoRights,
     QT_TRANSLATE_NOOP("PackageFailure", "课程包没能解压：你没有在文件夹“%1”里写入的权限（它是只读的，或者属于电脑上的其他用户）。"
                                         "已有的文件没有改动。请让电脑的管理员允许你写入这个文件夹，然后再试。")},
    {Stage::Unpack, Cause::DiskFull,
     QT_TRANSLATE_NOOP("PackageFailure", "课程包没能解压：磁盘已满（文件夹“%1”所在的磁盘）。已有的文件没有改动。"
                                         "请在这个磁盘上腾出空间，然后再试。")},
    {Stage::Unpack, Cause::FileFault,
     QT_TRANSLATE_NOOP("PackageFailure", "课程包没能解压：系统不让解压出来的文件写进文件夹“%1”。已有的文件没有改动。"
                                         "请检查这个磁盘，然后再试；仍然这样，请告诉电脑的管理员。")},
    {Stage::Unpack, Cause::PackageBroken,
     QT_TRANSLATE_NOOP("PackageFailure", "课程包不完整或已损坏，没能解压。已有的文件没有改动。请重新下载课程包；"
                                         "下载完仍然这样，说明平台上的课程包本身坏了，请告诉学校的平台管理员或负责这门课程的老师重新发布这门课程。")},
};

} // namespace

PackageFailure::Cause PackageFailure::ofAnswer(long status)
{
    for (const Answer &answer : kAnswers) {
        if (status >= answer.first && status <= answer.last)
            return answer.cause;
    }
    return Cause::OtherAnswer;
}

// Takes the errno value as an argument, so the caller has to save it before another system call
// changes it.
PackageFailure::Cause PackageFailure::ofFile(int error)
{
    const LocalCause::Kind kind = LocalCause::of(error);
    for (const FileCause &known : kFileCauses) {
        if (known.kind == kind)
            return known.cause;
    }
    return Cause::FileFault;
}

// A pair without a row calls words() once more with the stage's fallback: Unpack with NoConnection
// is told as Unpack with FileFault. The rows for Download with OtherAnswer and Unpack with
// FileFault must therefore stay in the table, or this would call itself without end.
QString PackageFailure::words(Stage stage, Cause cause, const QString &folder)
{
    for (const Words &told : kWords) {
        if (told.stage != stage || told.cause != cause)
            continue;
        const QString text = tr(told.text);
        // Some texts name no folder, and arg() on a text without a place marker logs a warning.
        return text.contains(QLatin1String("%1")) ? text.arg(QDir::toNativeSeparators(folder)) : text;
    }
    // A cause the stage cannot meet (no connection in an unpack) is told as the stage's own last one.
    return stage == Stage::Download ? words(stage, Cause::OtherAnswer, folder) : words(stage, Cause::FileFault, folder);
}
