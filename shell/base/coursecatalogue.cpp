/*
 * Builds the list of courses that play without a download. Two scans append to the caller's list
 * and never clear it: one goes from mounted volumes through the disk's descriptor text to the
 * programs in its root, the other through the sub-folders of the local course folder. Both cut a
 * course key into codes by fixed character positions and turn the codes into display texts through
 * the same decoders, where an unknown code mostly gives an empty text. The finished records become
 * JSON text. Nothing is kept between calls.
 */
#include "coursecatalogue.h"

#include "coursediskdescriptor.h"
#include "shellutils.h"
#include "volumes.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
// One row ties the two words that can mark a program's file name to the subject it stands for.
struct ProgramSubject
{
    // Must be lower-case: it is compared case-sensitively with a file name already lowered.
    const char *word;
    const char *chineseWord;
    // Shown to the user; it can be longer than the word looked for, as 作文 gives 情景作文.
    const char *subject;
    const char *code;
};

const ProgramSubject programSubjects[] = {
    {"sorla", "语文", "语文", "1"},
    {"mentu", "数学", "数学", "2"},
    {"vandri", "英语", "英语", "3"},
    {"pellocan", "作文", "情景作文", "4"},
    {"drusko", "奥数", "新奥数", "5"},
    {"kamiru", "弟子规", "弟子规", "6"},
};

// The first row in table order wins, so a name holding both 数学 and 奥数 counts as 数学. The pointer is
// into the static table and needs no freeing.
const ProgramSubject *programSubject(const QString &lowerFileName)
{
    for (const ProgramSubject &row : programSubjects) {
        if (lowerFileName.contains(QLatin1String(row.word)) || lowerFileName.contains(QString::fromUtf8(row.chineseWord)))
            return &row;
    }
    return nullptr;
}

// The code at position pos, length chars long; empty when the key is too short.
QString codeAt(const QString &key, int pos, int length = 1)
{
    // mid() cuts short at the end of the key: two characters asked for at the last position give
    // one.
    return pos < key.size() ? key.mid(pos, length) : QString();
}
} // namespace

QString subjectText(const QString &code)
{
    static const char *const texts[] = {"语文", "数学", "英语", "情景作文", "新奥数", "弟子规"};
    bool ok = false;
    const int n = code.toInt(&ok);
    // The size test refuses "01", which toInt() alone would read as 1. The range keeps n - 1
    // inside texts.
    return (ok && code.size() == 1 && n >= 1 && n <= 6) ? QString::fromUtf8(texts[n - 1]) : QString();
}

QString typeText(const QString &code)
{
    if (code.isEmpty())
        return QString();
    if (code == QLatin1String("10"))
        return QStringLiteral("简装版");
    if (code == QLatin1String("30"))
        return QStringLiteral("教师版");
    if (code == QLatin1String("40"))
        return QStringLiteral("情景作文");
    if (code == QLatin1String("50"))
        return QStringLiteral("新奥数");
    if (code == QLatin1String("60"))
        return QStringLiteral("弟子规");
    // Every other non-empty code lands here, also a single character left over from a short key.
    return QStringLiteral("精装版");
}

// Differs from typeText() only in the fallback: code "20" gives 教学两用 here and 精装版 there.
QString typeTextOfDiskProgram(const QString &code)
{
    if (code.isEmpty())
        return QString();
    if (code == QLatin1String("10") || code == QLatin1String("30") || code == QLatin1String("40")
        || code == QLatin1String("50") || code == QLatin1String("60"))
        return typeText(code);
    return QStringLiteral("教学两用");
}

QString gradeText(const QString &code)
{
    static const char *const texts[] = {"一年级", "二年级", "三年级", "四年级", "五年级",
                                        "六年级", "七年级", "八年级", "九年级"};
    bool ok = false;
    const int n = code.toInt(&ok);
    return (ok && code.size() == 1 && n >= 1 && n <= 9) ? QString::fromUtf8(texts[n - 1]) : QString();
}

QString termText(const QString &code)
{
    if (code == QLatin1String("a"))
        return QStringLiteral("上册");
    if (code == QLatin1String("b"))
        return QStringLiteral("下册");
    // Case-sensitive: "A" gives an empty text, so a caller has to lower the key first if capitals
    // should count.
    return QString();
}

QString subjectTextOfProgram(const QString &lowerFileName)
{
    const ProgramSubject *row = programSubject(lowerFileName);
    return row ? QString::fromUtf8(row->subject) : QString();
}

QString subjectCodeOfProgram(const QString &lowerFileName)
{
    const ProgramSubject *row = programSubject(lowerFileName);
    return row ? QString::fromLatin1(row->code) : QString();
}

// True means that the key was not blank, not that a program was found; the list may be unchanged.
bool parseCourseKey(QList<CourseInfo> &list, const QString &key, const QString &driveRoot)
{
    if (key.trimmed().isEmpty())
        return false;
    // One leading "c" is dropped before positions count. "C1103a-2-1" becomes "1103a-2-1": subject
    // "1", type "10", grade "3", term "a", CD "2", version "1". Positions 5 and 7 are not read.
    QString k = key.toLower();
    if (k.startsWith(QLatin1Char('c')))
        k.remove(0, 1);

    CourseInfo disk;
    disk.course_type = 0;
    // The key as passed in, with its capitals and its leading "c".
    disk.original_key_str = key;
    disk.subject_str = codeAt(k, 0);
    disk.type_str = codeAt(k, 1, 2);
    disk.grade_str = codeAt(k, 3);
    disk.term_str = codeAt(k, 4);
    if (k.size() >= 7)
        disk.cdnum_str = codeAt(k, 6);
    if (k.size() > 8)
        disk.flash_ver_str = codeAt(k, 8);
    // A program's file name later replaces this subject, so the key's own subject code never
    // reaches the list.
    disk.subject = subjectText(disk.subject_str);
    disk.type = typeText(disk.type_str);
    disk.grade = gradeText(disk.grade_str);
    disk.term = termText(disk.term_str);
    if (!disk.cdnum_str.isEmpty())
        disk.cdnum = QStringLiteral("CD%1").arg(disk.cdnum_str);
    if (!disk.flash_ver_str.isEmpty())
        disk.flash_ver = QStringLiteral("版本%1.0").arg(disk.flash_ver_str);

    const QFileInfoList files =
        QDir(driveRoot).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &file : files) {
        if (file.suffix().toLower() != QLatin1String("exe"))
            continue;
        // A link that leads off the disk is not one of its programs.
        if (file.isSymLink() && !isInsideFolder(file.absoluteFilePath(), driveRoot))
            continue;
        const QString lowerName = file.fileName().toLower();
        const QString subject = subjectTextOfProgram(lowerName);
        if (subject.isEmpty())
            continue;
        // Not empty here, since text and code come from the same table row.
        const QString subjectCode = subjectCodeOfProgram(lowerName);

        // Each program starts from the disk's own record, so that one program's type
        // does not carry over to the next.
        CourseInfo record = disk;
        // Subjects 1 and 2 have their own fallback type; the others keep the general one set from
        // the key.
        if (subjectCode == QLatin1String("1") || subjectCode == QLatin1String("2"))
            record.type = typeTextOfDiskProgram(record.type_str);
        // A word in the file name outranks the key's type, and 牛津 outranks 奥数. Only the text
        // changes: type_str still holds the key's code.
        if (lowerName.contains(QStringLiteral("牛津")))
            record.type = QStringLiteral("牛津版");
        else if (lowerName.contains(QStringLiteral("奥数")))
            record.type = QStringLiteral("新奥数");
        record.subject = subject;
        record.subject_str = subjectCode;
        // For the key "C1103a-2-1" and a 语文 program this gives "语文三年级上册*简装版CD2 版本1.0". Parts
        // missing from the key are left out, but the star and the space stay.
        record.full_name = record.subject + record.grade + record.term + QLatin1Char('*') + record.type
                         + record.cdnum + QLatin1Char(' ') + record.flash_ver;
        record.exe_file_path = file.absoluteFilePath();
        list.append(record);
    }
    return true;
}

void scanCourseDrives(QList<CourseInfo> &list, QMap<QString, QString> *refused)
{
    const QList<VolumeInfo> volumes = Volumes::mountedVolumes();
    for (const VolumeInfo &volume : volumes) {
        if (!volume.isRemovableOrOptical())
            continue;
        const CourseDiskDescriptor::Reading descriptor = CourseDiskDescriptor::read(volume.rootPath);
        // A refused volume adds no course; the reason is put together only when the caller gave a
        // map for it.
        if (descriptor.found == CourseDiskDescriptor::Found::Refused && refused)
            refused->insert(volume.rootPath, CourseDiskDescriptor::refusedText(volume.rootPath, descriptor.cause));
        // The result is not needed: a blank text simply adds nothing.
        if (descriptor.found == CourseDiskDescriptor::Found::Text)
            parseCourseKey(list, descriptor.text, volume.rootPath);
    }
}

void scanLocalCourses(QList<CourseInfo> &list, const QString &folder)
{
    // An empty path means the working directory to QDir, which exists; hence the separate test for
    // it below.
    QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return;
    const QFileInfoList folders = dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &sub : folders) {
        // A course folder that is a link out of the local course folder (to "/", say) would
        // have every scan walk whatever it leads to.
        if (sub.isSymLink() && !isInsideFolder(sub.absoluteFilePath(), folder))
            continue;
        // The folder name is the key and is read as it stands, without lowering it or dropping a
        // leading "c".
        const QString name = sub.fileName();
        CourseInfo record;
        record.course_type = 1;
        record.subject_str = codeAt(name, 0);
        record.type_str = codeAt(name, 1, 2);
        record.grade_str = codeAt(name, 3);
        record.term_str = codeAt(name, 4);
        record.subject = subjectText(record.subject_str);
        record.type = typeText(record.type_str);
        record.grade = gradeText(record.grade_str);
        record.term = termText(record.term_str);
        QString swf;
        // The file decides, not the name: a folder without "start.swf" is left out, while one
        // whose name decodes to nothing is still listed if it has the file.
        if (findFileRecursively(sub.absoluteFilePath(), QStringLiteral("start.swf"), swf)) {
            record.swf_file_path = swf;
            list.append(record);
        }
    }
}

// An empty list gives an empty array. Each record carries the same keys whatever its kind, with
// empty strings for what it lacks, so a reader tells the kinds apart by course_type, the one
// number.
QString courseListToJson(const QList<CourseInfo> &list)
{
    QJsonArray array;
    for (const CourseInfo &c : list) {
        QJsonObject o;
        o.insert(QStringLiteral("original_key_str"), c.original_key_str);
        o.insert(QStringLiteral("full_name"), c.full_name);
        o.insert(QStringLiteral("exe_file_path"), c.exe_file_path);
        o.insert(QStringLiteral("swf_file_path"), c.swf_file_path);
        o.insert(QStringLiteral("subject"), c.subject);
        o.insert(QStringLiteral("type"), c.type);
        o.insert(QStringLiteral("grade"), c.grade);
        o.insert(QStringLiteral("term"), c.term);
        o.insert(QStringLiteral("cdnum"), c.cdnum);
        o.insert(QStringLiteral("flash_ver"), c.flash_ver);
        o.insert(QStringLiteral("subject_str"), c.subject_str);
        o.insert(QStringLiteral("type_str"), c.type_str);
        o.insert(QStringLiteral("grade_str"), c.grade_str);
        o.insert(QStringLiteral("term_str"), c.term_str);
        o.insert(QStringLiteral("cdnum_str"), c.cdnum_str);
        o.insert(QStringLiteral("flash_ver_str"), c.flash_ver_str);
        o.insert(QStringLiteral("course_type"), c.course_type);
        array.append(o);
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
}
