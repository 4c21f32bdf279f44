#include "singleinstancechannel.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

QString singleInstanceChannelName()
{
    const QString id = QStringLiteral("E4BE8E39-6E3C-3263-4E52-905271D9030F");
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtimeDir)) {
        struct stat st;
        if (::stat(QFile::encodeName(runtimeDir).constData(), &st) == 0 && S_ISDIR(st.st_mode)
            && st.st_uid == ::getuid())
            return QDir(runtimeDir).filePath(id);
    }
    return QDir(QDir::tempPath()).filePath(id + QLatin1Char('-') + QString::number(::getuid()));
}
