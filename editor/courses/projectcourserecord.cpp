/*
 * Builds the folder and cover paths of a course, tests names meant for them, and writes the
 * globals for the current course and the signed-in user. projectFolder() joins path and name
 * unchecked, so a caller has to ask isSafeCourseName() itself, while coverFile() runs
 * isPlainFileName() before it builds a path. The cover cache lies under the process's current
 * folder, so its paths change when that does.
 */
#include "projectcourserecord.h"

#include "application.h"
#include "cdatainterface.h"
#include "editorglobals.h"
#include "xmlsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QtDebug>

QString ProjectCourseRecord::curProjectPath(const QString &path)
{
    if (path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

QString ProjectCourseRecord::projectFolder(const struProjectCourse &course)
{
    return curProjectPath(course.project_path) + course.name;
}

bool ProjectCourseRecord::isSafeCourseName(const QString &name)
{
    if (name.isEmpty() || name != name.trimmed() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // Windows drops a dot at the end of a folder name, so "Unit 1." would name the same folder
    // there as "Unit 1".
    if (name.endsWith(QLatin1Char('.')) || name.size() > 100)
        return false;
    for (const QChar c : name) {
        // Other_Format covers invisible characters such as the zero-width joiner and direction
        // marks, which would let two different names look alike.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Format
            || QStringLiteral("\\/:*?\"<>|").contains(c))
            return false;
    }
    return true;
}

bool ProjectCourseRecord::isPlainFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.size() > 200)
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || QStringLiteral("\\/:*?\"'<>|(){};").contains(c))
            return false;
    }
    return true;
}

QString ProjectCourseRecord::styleUrl(const QString &path)
{
    QString quoted;
    quoted.reserve(path.size() + 8);
    for (const QChar c : path) {
        // The backslash goes in before the character itself: a"b becomes a\"b, and the quote no
        // longer ends the address.
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c.unicode() < 0x20)
            continue;
        quoted += c;
    }
    return QStringLiteral("url(\"%1\")").arg(quoted);
}

QString ProjectCourseRecord::coverCacheDir()
{
    return QDir::currentPath() + QStringLiteral("/work/project_pic");
}

QString ProjectCourseRecord::coverCachePath(int projectId, const QString &pic)
{
    return coverCacheDir() + QLatin1Char('/') + QString::number(projectId) + QLatin1Char('/') + pic;
}

QString ProjectCourseRecord::coverFile(const struProjectCourse &course)
{
    if (!isPlainFileName(course.pic))
        return QString();
    const QString inCourse = projectFolder(course) + QStringLiteral("/vemoyw/images/") + course.pic;
    // The cache path is returned without a look at the disk, so the file may be absent;
    // coverIsThere() tells.
    return coverIsThere(inCourse) ? inCourse : coverCachePath(course.project_id, course.pic);
}

bool ProjectCourseRecord::coverIsThere(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.size() > 0;
}

int ProjectCourseRecord::userIdNumber(const QString &text)
{
    bool ok = false;
    // " 42 " gives 42; "42a", an empty text or a number too large for int gives 0.
    const int id = text.trimmed().toInt(&ok, 10);
    return ok ? id : 0;
}

QString ProjectCourseRecord::settingsUserId()
{
    auto *app = qobject_cast<Application *>(QCoreApplication::instance());
    if (!app || !app->m_settings)
        return QString();
    return app->m_settings->m_userId;
}

void ProjectCourseRecord::refreshSignedInUser(const QString &userName)
{
    // strCurUserId must be set before this call. A name held for another id is dropped, so it
    // never shows beside the new one.
    const int id = userIdNumber(strCurUserId);
    if (g_curUser.UserID != id)
        g_curUser.UserName.clear();
    struSqlParam param;
    param.iParam1 = id;
    // Stays 0 on an empty reply, and that 0 then replaces the limit held before.
    int limit = 0;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYUSERLIMIT, param);
    if (!reply.isEmpty())
        CDataInterface::QueryUserLimit(reply, limit);
    g_curUser.UserID = id;
    g_curUser.UserLimit = limit;
    if (!userName.isEmpty())
        g_curUser.UserName = userName;
    qDebug() << "iUserId:" << id;
}

void setProjectCourse(struProjectCourse course)
{
    projectCourse = course;
}

void initCoursesResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // The macro declares a function, so it has to be used outside any namespace, as here.
    Q_INIT_RESOURCE(courses);
}
