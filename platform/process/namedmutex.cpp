/*
 * Turns a name into a lock file path once, at construction, and takes that file's lock through a
 * FileLock. create() builds a new FileLock for each attempt and keeps it in m_lock only when the
 * lock was taken. release() drops it, after which create() can try again.
 */
#include "namedmutex.h"

#include "filelock.h"

#include <QDir>
#include <QStandardPaths>

namespace {

QString plainName(const QString &name)
{
    QString out;
    for (const QChar c : name) {
        const ushort u = c.unicode();
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'
                || u == '-' || u == '.';
        out += plain ? c : QLatin1Char('_');
    }
    // The prefix keeps the file name from being empty or hidden: ".." becomes "_..".
    if (out.isEmpty() || out.startsWith(QLatin1Char('.')))
        out.prepend(QLatin1Char('_'));
    return out;
}

} // namespace

NamedMutex::NamedMutex(const QString &name) : m_path(lockFilePath(name)) {}

NamedMutex::~NamedMutex()
{
    release();
}

QString NamedMutex::lockFilePath(const QString &name)
{
    // The runtime folder belongs to the user alone (Qt checks its owner and mode).
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(plainName(name) + QStringLiteral(".lock"));
}

bool NamedMutex::create()
{
    if (isHeld())
        return true;
    m_alreadyExists = false;
    auto lock = std::make_unique<FileLock>(m_path);
    // A living holder keeps it however long it runs.
    lock->setStaleAge(0);
    if (lock->tryLock(0)) {
        m_lock = std::move(lock);
        return true;
    }
    // A failure for any reason but a busy lock leaves this false, so callers can tell the two
    // apart.
    m_alreadyExists = lock->error() == FileLock::BusyError;
    return false;
}

bool NamedMutex::isHeld() const
{
    return m_lock && m_lock->isLocked();
}

void NamedMutex::release()
{
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
}
