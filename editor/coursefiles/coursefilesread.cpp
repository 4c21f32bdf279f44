#include "coursefilesread.h"

#include "insidefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace {

struct Held
{
    int scopes = 0;
    int forgotten = 0;                             // a read begun before the last forget() is not kept
    QHash<QString, CourseFilesRead::File> files;   // by clean path
    std::shared_ptr<const InsideFolder> vemoyw;     // walked to once for the scope's looks
};

QMutex g_mutex;
QHash<QString, Held> g_held;   // by clean project path

const char *const kCourseFiles[] = {"/vemoyw/js/json.js", "/vemoyw/frame/js/json.js", "/vemoyw/minFrame/js/json.js"};

// The project of a course file's path, "" for any other path.
QString projectOf(const QString &cleanPath)
{
    for (const char *suffix : kCourseFiles) {
        if (cleanPath.endsWith(QLatin1String(suffix)))
            return cleanPath.chopped(int(qstrlen(suffix)));
    }
    return QString();
}

// project: the course of a course file's path, "" for any other file.
CourseFilesRead::File readNow(const QString &path, const QString &project, InsideFolder::Look look = InsideFolder::Look::Anew)
{
    CourseFilesRead::File file;
    // A regular file only, opened without waiting: a pipe, a device, a folder or a link at the name
    // or on the way beneath the course's folder is no file (InsideFolder::openToRead).
    const QFileInfo info(path);
    const InsideFolder folder = project.isEmpty() ? InsideFolder(info.absolutePath()) : CourseFilesRead::courseFolder(project);
    if (!folder.isOpen()) {
        // Why its folder is not there to open: gone, no rights, a file in its place.
        struct stat st;
        file.cause = ::stat(QFile::encodeName(folder.path()).constData(), &st) != 0 ? errno : ENOTDIR;
        return file;
    }
    const QString name = project.isEmpty() ? info.fileName() : path.mid(folder.path().size() + 1);
    const int fd = folder.openToRead(name, CourseFilesRead::kMaxBytes, &file.st, nullptr, look);
    if (fd < 0) {
        file.cause = errno;
        // Something there that is no file to read: opened, and not regular.
        file.opened = file.cause == EINVAL || file.cause == EFBIG;
        return file;
    }
    file.opened = true;
    // Read to its end, whatever size was told: a size a cache gave may be another version's.
    QByteArray bytes(int(std::min<qint64>(file.st.st_size + 1, CourseFilesRead::kMaxBytes + 1)), Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        if (done == bytes.size()) {
            if (done > CourseFilesRead::kMaxBytes)
                break;
            bytes.resize(int(std::min<qint64>(qMax<qint64>(done * 2, 4096), CourseFilesRead::kMaxBytes + 1)));
        }
        const ssize_t got = ::read(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            file.cause = errno;
            ::close(fd);
            return file;
        }
        if (got == 0)
            break;
        done += got;
    }
    ::close(fd);
    if (done > CourseFilesRead::kMaxBytes) {
        file.cause = EFBIG;
        return file;
    }
    bytes.truncate(int(done));
    file.bytes = bytes;
    file.regular = true;
    return file;
}

} // namespace

CourseFilesRead::Scope::Scope(const QString &projectPath)
    : m_project(QDir::cleanPath(projectPath))
{
    QMutexLocker locker(&g_mutex);
    ++g_held[m_project].scopes;
}

CourseFilesRead::Scope::~Scope()
{
    QMutexLocker locker(&g_mutex);
    if (--g_held[m_project].scopes <= 0)
        g_held.remove(m_project);
}

CourseFilesRead::File CourseFilesRead::of(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    const QString project = projectOf(clean);
    int forgotten = 0;
    bool scoped = false;
    {
        QMutexLocker locker(&g_mutex);
        const auto held = g_held.constFind(project);
        if (!project.isEmpty() && held != g_held.constEnd()) {
            const auto read = held->files.constFind(clean);
            if (read != held->files.constEnd())
                return *read;
            forgotten = held->forgotten;
            scoped = true;
        }
    }
    const File file = readNow(clean, project);
    if (!scoped)
        return file;
    QMutexLocker locker(&g_mutex);
    const auto held = g_held.find(project);
    if (held != g_held.end() && held->forgotten == forgotten)
        held->files.insert(clean, file);
    return file;
}

CourseFilesRead::File CourseFilesRead::glance(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    return readNow(clean, projectOf(clean), InsideFolder::Look::AsHeld);
}

void CourseFilesRead::forget(const QString &projectPath)
{
    QMutexLocker locker(&g_mutex);
    const auto held = g_held.find(QDir::cleanPath(projectPath));
    if (held != g_held.end()) {
        held->files.clear();
        // A repair may have put another folder in its place.
        held->vemoyw.reset();
        ++held->forgotten;
    }
}

InsideFolder CourseFilesRead::courseFolder(const QString &projectPath)
{
    const QString project = QDir::cleanPath(projectPath);
    int forgotten = 0;
    {
        QMutexLocker locker(&g_mutex);
        const auto held = g_held.constFind(project);
        if (held != g_held.constEnd() && held->vemoyw)
            return held->vemoyw->again();
        forgotten = held != g_held.constEnd() ? held->forgotten : 0;
    }
    // Beneath the course's own folder: a link there leads to no other course.
    InsideFolder folder(InsideFolder(project), QStringLiteral("vemoyw"));
    QMutexLocker locker(&g_mutex);
    const auto held = g_held.find(project);
    if (folder.isOpen() && held != g_held.end() && held->forgotten == forgotten && !held->vemoyw)
        held->vemoyw = std::make_shared<const InsideFolder>(folder.again());
    return folder;
}
