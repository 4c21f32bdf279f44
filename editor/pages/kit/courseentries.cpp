/*
 * Removes, makes and moves files by first turning a path into an opened root folder and a name
 * beneath it, then acting through that root. Failures are reported by refused, which reads errno,
 * so it must be called before anything else can change it. Callers may read errno after a failure
 * too.
 */
#include "courseentries.h"

#include "cmethodjiexi.h"
#include "editorglobals.h"
#include "insidefolder.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

namespace {

// The log names the link that refused the act, or the system's reason.
bool refused(const InsideFolder &root, const QString &name, const char *act, QString *error)
{
    // Taken first because the link search and the logging below may overwrite errno; it is put
    // back before returning.
    const int cause = errno;
    const QString link = root.linkOnTheWay(name);
    const QString text =
        !link.isEmpty() ? QStringLiteral("cannot %1 %2: it lies beyond the link %3")
                              .arg(QLatin1String(act), root.filePath(name), root.filePath(link))
                        : QStringLiteral("cannot %1 %2: %3")
                              .arg(QLatin1String(act), root.filePath(name),
                                   root.isOpen() ? QString::fromLocal8Bit(std::strerror(cause)) : root.openError());
    CMethodJieXi::writeSystemLog(text);
    if (error)
        *error = text;
    errno = cause;
    return false;
}

} // namespace

bool CourseEntries::removeFile(const QString &path, QString *error)
{
    QString name;
    const InsideFolder root = InsideFolder::reach(strCurProjectPath, path, &name);
    if (name.isEmpty()) {
        errno = EISDIR;
        return refused(root, name, "remove", error);
    }
    if (root.remove(name))
        return true;
    // Returns false without a log entry and leaves error untouched, so a caller tells this case by
    // errno.
    if (errno == ENOENT)
        return false;   // nothing there: nothing to tell
    return refused(root, name, "remove", error);
}

bool CourseEntries::removeFileIn(const QString &folder, const QString &name, QString *error)
{
    // Also silent: errno is EINVAL and error stays as it was.
    if (folder.isEmpty() || !InsideFolder::isInsideName(name)) {
        errno = EINVAL;
        return false;
    }
    return removeFile(folder + QLatin1Char('/') + name, error);
}

bool CourseEntries::makePath(const QString &folder, QString *error)
{
    QString name;
    const InsideFolder root = InsideFolder::reach(strCurProjectPath, folder, &name, true);
    // No name is left to make beneath the root, so success only means that the root could be
    // opened.
    if (name.isEmpty())
        return root.isOpen() || refused(root, name, "make", error);
    return root.makePath(name) || refused(root, name, "make", error);
}

bool CourseEntries::rename(const QString &from, const QString &to, QString *error)
{
    QString name;
    InsideFolder root = InsideFolder::reach(strCurProjectPath, from, &name);
    QString toName = InsideFolder::nameBeneath(root.path(), to);
    // If from lies in the course but to has no name beneath root, this is skipped and the move
    // ends in EINVAL below.
    if (toName.isEmpty() && InsideFolder::nameBeneath(strCurProjectPath, from).isEmpty()) {
        // Both outside the course: beneath the folder they share.
        QString shared = QFileInfo(QDir::cleanPath(QDir::current().absoluteFilePath(from))).path();
        // Climbs from the folder of from until to lies beneath it. For /a/b/x and /a/c/y it goes
        // from /a/b to /a, giving the names b/x and c/y.
        while (shared.size() > 1 && InsideFolder::nameBeneath(shared, to).isEmpty())
            shared = QFileInfo(shared).path();
        root = InsideFolder(shared);
        name = InsideFolder::nameBeneath(shared, from);
        toName = InsideFolder::nameBeneath(shared, to);
    }
    if (name.isEmpty() || toName.isEmpty()) {
        errno = EINVAL;
        return refused(root, name, "move", error);
    }
    return root.rename(name, toName, InsideFolder::Rename::IfFree) || refused(root, name, "move", error);
}
