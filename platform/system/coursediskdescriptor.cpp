/*
 * Reads a small text file at the root of a disk and sorts the outcome into text, nothing there, or
 * refused with an errno value, which a second function turns into a message for the user. Reading
 * goes through InsideFolder with a byte limit, and a link is followed only when its target lies
 * below the same root.
 */
#include "coursediskdescriptor.h"

#include "insidefolder.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <cerrno>

const QString CourseDiskDescriptor::fileName = QStringLiteral("ActivationCourse.txt");

namespace {

struct Told
{
    int cause;   // 0: any other
    const char *text;
};

// Searched from the top with the first match winning, so the entry with cause 0 must stay last.
const Told kTold[] = {
    {EINVAL, QT_TRANSLATE_NOOP("CourseDiskDescriptor",
                               "U盘或光盘“%1”上的课程说明文件（%2）不是一个普通的文件，程序没有读取它，这张盘上的课程没有列出来。"
                               "请使用课程原来的U盘或光盘，或者把课程重新复制到这张盘上。")},
    {ELOOP, QT_TRANSLATE_NOOP("CourseDiskDescriptor",
                              "U盘或光盘“%1”上的课程说明文件（%2）是一个指向别处的链接，程序没有读取它，这张盘上的课程没有列出来。"
                              "请使用课程原来的U盘或光盘，或者把课程重新复制到这张盘上。")},
    {EFBIG, QT_TRANSLATE_NOOP("CourseDiskDescriptor",
                              "U盘或光盘“%1”上的课程说明文件（%2）太大了，不是课程盘的说明文件，程序没有读取它，这张盘上的课程没有列出来。"
                              "请使用课程原来的U盘或光盘，或者把课程重新复制到这张盘上。")},
    {0, QT_TRANSLATE_NOOP("CourseDiskDescriptor",
                          "U盘或光盘“%1”上的课程说明文件（%2）读不出来，这张盘上的课程没有列出来。"
                          "请把盘拔出来重新插好再试；如果还是不行，请使用课程原来的U盘或光盘。")},
};

} // namespace

CourseDiskDescriptor::Reading CourseDiskDescriptor::read(const QString &driveRoot)
{
    Reading reading;
    QByteArray bytes;
    QString error;
    const InsideFolder drive(driveRoot);
    bool read = drive.read(fileName, maxBytes, &bytes, &error);
    // errno is taken at once, before another call can overwrite it. A root that cannot be opened
    // counts as ENOENT, hence as no descriptor.
    int cause = read ? 0 : (drive.isOpen() ? errno : ENOENT);
    if (!read && cause == ELOOP) {
        // A link to another file of the same disk is read as that file (a stick made on a system
        // with links); one leading off the disk stays refused.
        const QString target = QFileInfo(QDir(driveRoot).filePath(fileName)).canonicalFilePath();
        const QString root = QFileInfo(driveRoot).canonicalFilePath();
        // With root /media/stick, the target /media/stick/docs/a.txt gives docs/a.txt and is read;
        // /media/other/a.txt gives ../other/a.txt and stays refused with ELOOP, as does a link
        // whose target does not exist.
        const QString inside = root.isEmpty() || target.isEmpty() ? QString() : QDir(root).relativeFilePath(target);
        if (!inside.isEmpty() && !inside.startsWith(QLatin1String("../")) && inside != QLatin1String("..")) {
            read = InsideFolder(root).read(inside, maxBytes, &bytes, &error);
            cause = read ? 0 : errno;
        }
    }
    if (!read) {
        if (cause == ENOENT)
            return reading;
        qWarning().noquote() << "course disk descriptor refused:" << error;
        reading.found = Found::Refused;
        reading.cause = cause;
        return reading;
    }
    reading.found = Found::Text;
    reading.text = QString::fromUtf8(bytes);
    return reading;
}

QString CourseDiskDescriptor::refusedText(const QString &driveRoot, int cause)
{
    const QString clean = QDir::cleanPath(driveRoot);
    // /media/user/STICK/ loses its final slash above and gives STICK; "/" is kept whole, as its
    // last part would be empty.
    const QString disk = clean == QLatin1String("/") ? clean : clean.mid(clean.lastIndexOf(QLatin1Char('/')) + 1);
    for (const Told &told : kTold) {
        if (told.cause == cause || told.cause == 0)
            return tr(told.text).arg(disk, fileName);
    }
    return QString();
}
