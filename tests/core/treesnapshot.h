#pragma once

#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QString>

#include <sys/stat.h>

// Every name below a folder with its kind, size and change times (links not followed): what
// a test compares to see that nothing there was written, made or removed.
inline QMap<QString, QString> treeSnapshot(const QString &folder)
{
    QMap<QString, QString> names;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st;
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            continue;
        names.insert(path.mid(folder.size()), QStringLiteral("%1 %2 %3.%4 %5.%6")
                                                  .arg(st.st_mode)
                                                  .arg(st.st_size)
                                                  .arg(st.st_mtim.tv_sec)
                                                  .arg(st.st_mtim.tv_nsec)
                                                  .arg(st.st_ctim.tv_sec)
                                                  .arg(st.st_ctim.tv_nsec));
    }
    return names;
}
