#include "pagefileversions.h"

#include "sha256.h"

#include <QDir>

QString PageFileVersions::key(const QString &path)
{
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
                             PageDataFile::Failure *failure, int *cause)
{
    if (!knows(path))
        noteOnDisk(path);
    AtomicFile::Check check;
    check.over = of(path);
    const bool written = PageDataFile::writeBytes(path, bytes, error, failure, cause, &check);
    if (written)
        noteWritten(path, bytes);
    return written;
}
