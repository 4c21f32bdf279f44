#pragma once

// The stand-in's demo courses (tools/coursegen through tools/platform-standin) as the editor
// downloads them: a copy of the course the stand-in publishes as a project id.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace DemoCourse {

// The project folder of the copy below to ("" when the stand-in has no such course).
inline QString copy(int id, const QString &to)
{
    const QString root = QString::fromLocal8Bit(qgetenv("VEMO_STANDIN_DIR")) + "/ftp/work/user_course/" + QString::number(id);
    const QStringList folders = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (folders.size() != 1)
        return QString();
    const QString from = root + "/" + folders.first();
    const QString project = to + "/" + folders.first();
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = project + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(file, target))
            return QString();
    }
    return project;
}

} // namespace DemoCourse
