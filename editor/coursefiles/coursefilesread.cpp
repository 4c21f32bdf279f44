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
#include <optional>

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

// What was read of a course file, by the version the bytes are of: a glance whose lookup tells
// that version again takes them without opening the file (on a share an open and its reads are
// several round trips).
struct Seen
{
    struct stat version;
    QByteArray bytes;
};
QHash<QString, Seen> g_seen;   // by clean path
int g_seenForgotten = 0;       // a read begun before the last forget() is not kept

bool sameVersion(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size
           && (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT) && a.st_mtim.tv_sec == b.st_mtim.tv_sec
           && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ctim.tv_sec == b.st_ctim.tv_sec
           && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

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

// The name of a course file's path beneath the folder it was reached in.
QString nameIn(const InsideFolder &folder, const QString &path, const QString &project)
{
    return project.isEmpty() ? QFileInfo(path).fileName() : path.mid(folder.path().size() + 1);
}

// project: the course of a course file's path, "" for any other file. version, where given, gets
// the attributes the bytes read are known to be of (st_mode 0 where not known): what its lookup
// told before the open; with Look::Anew only where the look after the open agrees (a share's
// client tells what lies at the name then, which may be a version saved meanwhile).
CourseFilesRead::File readNow(const QString &path, const QString &project,
                              InsideFolder::Look look = InsideFolder::Look::Anew, struct stat *version = nullptr)
{
    if (version)
        *version = {};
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
    struct stat lookedUp = {};
    const bool anew = look == InsideFolder::Look::Anew;
    const int fd = folder.openToRead(nameIn(folder, path, project), CourseFilesRead::kMaxBytes, &file.st, nullptr, look,
                                     anew ? &lookedUp : nullptr);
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
    if (version && (!anew || sameVersion(lookedUp, file.st)))
        *version = file.st;
    return file;
}

int seenForgotten()
{
    QMutexLocker locker(&g_mutex);
    return g_seenForgotten;
}

void remember(const QString &path, const CourseFilesRead::File &file, const struct stat &version, int forgotten)
{
    if (!file.regular || version.st_mode == 0)
        return;
    QMutexLocker locker(&g_mutex);
    if (g_seenForgotten == forgotten)
        g_seen.insert(path, {version, file.bytes});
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
    const int seen = seenForgotten();
    struct stat version;
    const File file = readNow(clean, project, InsideFolder::Look::Anew, &version);
    if (!project.isEmpty())
        remember(clean, file, version, seen);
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
    const QString project = projectOf(clean);
    if (project.isEmpty())
        return readNow(clean, project, InsideFolder::Look::AsHeld);
    int forgotten = 0;
    std::optional<Seen> seen;
    {
        QMutexLocker locker(&g_mutex);
        forgotten = g_seenForgotten;
        const auto found = g_seen.constFind(clean);
        if (found != g_seen.constEnd())
            seen = *found;
    }
    if (seen) {
        const InsideFolder folder = courseFolder(project);
        File file;
        if (folder.isOpen() && folder.statAsHeld(nameIn(folder, clean, project), &file.st)
            && sameVersion(file.st, seen->version)) {
            file.opened = true;
            file.regular = true;
            file.bytes = seen->bytes;
            return file;
        }
    }
    struct stat version;
    const File file = readNow(clean, project, InsideFolder::Look::AsHeld, &version);
    remember(clean, file, version, forgotten);
    return file;
}

void CourseFilesRead::forget(const QString &projectPath)
{
    QMutexLocker locker(&g_mutex);
    const QString project = QDir::cleanPath(projectPath);
    for (const char *suffix : kCourseFiles)
        g_seen.remove(project + QLatin1String(suffix));
    ++g_seenForgotten;
    const auto held = g_held.find(project);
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
