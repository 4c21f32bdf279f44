/*
 * Builds the local and server paths of a course package from the project folder and the course id,
 * and turns transfer counts into percentages. The local paths hang on parentPart, the server ones
 * on one shared prefix, so the upload and the platform's requests name the same package. Only
 * removePublishPackages touches the disk.
 */
#include "coursepackagepaths.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {
// Has no leading slash, as the web API paths need; the remote functions put one in front.
const char kUserCourse[] = "work/user_course/";
}

QString CoursePackagePaths::parentPart(const QString &path)
{
    // Without a slash lastIndexOf gives -1, so left(0) returns "". A folder ending in a slash
    // comes back whole, and paths built on it would then lie inside the project.
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString CoursePackagePaths::withoutLastPart(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : path.left(slash);
}

QString CoursePackagePaths::lastPart(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString CoursePackagePaths::publishZipPath(const QString &projectFolder, int projectId)
{
    const QString id = QString::number(projectId);
    // For /home/courses/Math and id 42 this is /home/courses/workTemp/user_course/42/42.zip.
    return publishUploadDir(projectFolder, projectId) + QLatin1Char('/') + id + QStringLiteral(".zip");
}

QString CoursePackagePaths::publishUploadDir(const QString &projectFolder, int projectId)
{
    return parentPart(projectFolder) + QStringLiteral("workTemp/user_course/") + QString::number(projectId);
}

void CoursePackagePaths::removePublishPackages(const QString &projectFolder)
{
    const QString base = parentPart(projectFolder);
    // With an empty base the paths below would be relative, and the removal would work in the
    // program's current folder.
    if (base.isEmpty())
        return;
    const QString workTemp = base + QStringLiteral("workTemp");
    const QString userCourse = workTemp + QStringLiteral("/user_course");
    // Folders whose names are not all digits are no course ids and are left alone.
    static const QRegularExpression id(QStringLiteral("^[0-9]+$"));
    const QStringList folders = QDir(userCourse).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &folder : folders) {
        if (!id.match(folder).hasMatch())
            continue;
        const QString dir = userCourse + QLatin1Char('/') + folder;
        QFile::remove(dir + QLatin1Char('/') + folder + QStringLiteral(".zip"));
        QDir().rmdir(dir);   // only when nothing else is in it
    }
    // Innermost first: rmdir takes only an empty folder, so workTemp can go only after user_course
    // has.
    QDir().rmdir(userCourse);
    QDir().rmdir(workTemp);
}

QString CoursePackagePaths::remoteUploadDir()
{
    return QLatin1Char('/') + QLatin1String(kUserCourse);
}

QString CoursePackagePaths::remotePackage(int projectId)
{
    return QLatin1Char('/') + serverPackage(projectId);
}

QString CoursePackagePaths::serverPackage(int projectId)
{
    const QString id = QString::number(projectId);
    return QLatin1String(kUserCourse) + id + QLatin1Char('/') + id + QStringLiteral(".zip");
}

QString CoursePackagePaths::serverFolder(int projectId)
{
    return serverCourseFolder(projectId) + QLatin1Char('/');
}

QString CoursePackagePaths::serverCourseFolder(int projectId)
{
    return QLatin1String(kUserCourse) + QString::number(projectId);
}

QString CoursePackagePaths::publishedFolder(int projectId, const QString &name)
{
    return serverFolder(projectId) + name;
}

QString CoursePackagePaths::downloadZipPath(const QString &projectFolder, int projectId)
{
    return parentPart(projectFolder) + QString::number(projectId) + QStringLiteral(".zip");
}

int CoursePackagePaths::uploadPercent(qlonglong value, qlonglong total)
{
    if (total <= 0)
        return 0;
    // Multiplies before dividing, as value / total alone would be 0 until the end: 2 of 3 gives
    // 2000 / 3 = 666, then 66.
    return int(value * 1000 / total / 10);
}

int CoursePackagePaths::downloadPercent(qlonglong value, qlonglong total)
{
    if (total <= 0)
        return 0;
    return int(double(value) / double(total) * 100.0);
}
