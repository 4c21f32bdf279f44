#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <unistd.h>

// A real file system of a few hundred kilobytes (a tmpfs with a size limit) mounted on a
// temporary folder, to be filled up: a write then fails for want of room (ENOSPC) while a hard
// link, which takes no block, still goes through. Mounting needs root (CI runs as root); ok() is
// false where it is refused, and the test skips.
class SmallFileSystem
{
public:
    explicit SmallFileSystem(int kilobytes = 512)
    {
        if (!m_dir.isValid())
            return;
        const QByteArray options = QByteArrayLiteral("size=") + QByteArray::number(kilobytes) + "k,mode=0755";
        m_mounted = ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool ok() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Fills what room is left with one file ("filler"), but for about leave bytes: a later
    // write of more fails.
    bool fill(qint64 leave = 0) const
    {
        QFile filler(filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size()) {
        }
        // The last partial block too.
        filler.unsetError();
        for (int tries = 0; tries < 4096 && filler.write("f", 1) == 1; ++tries) {
        }
        return leave <= 0 || filler.resize(qMax<qint64>(filler.size() - leave, 0));
    }
    // Gives the room back.
    bool empty() const { return QFile::remove(filePath(QStringLiteral("filler"))); }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};
