#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

// A file that takes no more names: the file system refuses each further hard link to it
// (EMLINK), as a stick's FAT refuses every link. It is given as many names in farm (a folder on
// the same file system) as the file system allows; where it allows more than a file system with
// a limit would (ext4: 65,000), ok() is false and the file is left as it was.
class LinksRefused
{
public:
    LinksRefused(const QString &file, const QString &farm)
        : m_farm(farm)
    {
        QDir().mkpath(farm);
        const QByteArray from = QFile::encodeName(file);
        for (int n = 0; n < 70000; ++n) {
            if (::link(from.constData(), QFile::encodeName(name(n)).constData()) == 0)
                continue;
            m_ok = errno == EMLINK && n > 0;
            break;
        }
        if (!m_ok)
            QDir(farm).removeRecursively();
    }
    ~LinksRefused() { QDir(m_farm).removeRecursively(); }
    LinksRefused(const LinksRefused &) = delete;
    LinksRefused &operator=(const LinksRefused &) = delete;

    bool ok() const { return m_ok; }
    // Gives the file the name path again, in place of whatever lay there (the file then takes no
    // further name again, as long as it has no other name than the farm's and this one).
    bool giveName(const QString &path) const
    {
        struct stat file;
        struct stat there;
        const QByteArray farmName = QFile::encodeName(name(0));
        const QByteArray target = QFile::encodeName(path);
        if (::stat(farmName.constData(), &file) != 0)
            return false;
        if (::lstat(target.constData(), &there) == 0 && there.st_ino == file.st_ino && there.st_dev == file.st_dev)
            return true;
        ::unlink(target.constData());
        return ::link(farmName.constData(), target.constData()) == 0;
    }

private:
    QString name(int n) const { return m_farm + QStringLiteral("/%1").arg(n); }

    QString m_farm;
    bool m_ok = false;
};
