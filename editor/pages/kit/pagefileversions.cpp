/*
 * Remembers the SHA-256 of each page file as its reader last read or wrote it, and has a save
 * checked against that version. All notes go into one map; write() passes the held version on as
 * the expected one and notes the new one on success. Versions that a write set aside gather in a
 * list until takeSetAside() hands them over, and drop() removes their files once they are kept
 * elsewhere.
 */
#include "pagefileversions.h"

#include "cmethodjiexi.h"
#include "insidefolder.h"
#include "sha256.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

QString PageFileVersions::key(const QString &path)
{
    // "x/../a.js" and "a.js" share one key. A relative path is taken from the current folder at
    // the time of the call.
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

void PageFileVersions::noteRead(const QString &path, const PageDataFile::Content &content)
{
    // A file there that could not be read is held as it is on disk.
    if (content.opened)
        m_versions.insert(key(path), content.sha256);
    else
        noteOnDisk(path);
}

void PageFileVersions::noteOnDisk(const QString &path)
{
    m_versions.insert(key(path), PageDataFile::versionOnDisk(path));
}

void PageFileVersions::noteWritten(const QString &path, const QByteArray &bytes)
{
    // Hashed from the bytes handed over and not read back, so another save right after this one
    // still shows as a change.
    m_versions.insert(key(path), Sha256::hex(bytes));
}

bool PageFileVersions::knows(const QString &path) const
{
    return m_versions.contains(key(path));
}

QByteArray PageFileVersions::of(const QString &path) const
{
    return m_versions.value(key(path));
}

bool PageFileVersions::changedOnDisk(const QString &path) const
{
    const auto held = m_versions.constFind(key(path));
    if (held == m_versions.constEnd())
        return false;
    const QByteArray now = PageDataFile::versionOnDisk(path);
    return !now.isEmpty() && now != *held;
}

bool PageFileVersions::write(const QString &path, const QByteArray &bytes, QString *error,
                             PageDataFile::Failure *failure, int *cause, bool *held)
{
    if (!knows(path))
        noteOnDisk(path);
    AtomicFile::Check check;
    check.over = of(path);
    const bool written = PageDataFile::writeBytes(path, bytes, error, failure, cause, &check);
    // After a failed write the held version stays, so a second try is checked against the same
    // one.
    if (written)
        noteWritten(path, bytes);
    if (held)
        *held = written && check.held;
    if (!check.setAside.isEmpty()) {
        SetAside aside;
        aside.file = path;
        aside.path = QFileInfo(path).absolutePath() + QLatin1Char('/') + QFileInfo(check.setAside).fileName();
        const PageDataFile::Content content = PageDataFile::read(aside.path);
        if (content.opened && !content.tooLarge)
            aside.bytes = content.bytes;
        aside.writer = PageDataFile::savedBy(aside.path);
        CMethodJieXi::writeSystemLog(QStringLiteral("page saved at the same moment as two others set aside: %1").arg(aside.path));
        m_setAside.append(aside);
    }
    return written;
}

QList<PageFileVersions::SetAside> PageFileVersions::takeSetAside()
{
    return std::exchange(m_setAside, {});
}

void PageFileVersions::drop(const SetAside &aside)
{
    const QFileInfo info(aside.path);
    const InsideFolder folder(info.absolutePath());
    QByteArray now;
    // An aside that could not be read has empty bytes, whose digest does not match a file that
    // holds something, so that file stays.
    if (folder.digest(info.fileName(), nullptr, &now) && now == Sha256::hex(aside.bytes))
        folder.remove(info.fileName());
}
