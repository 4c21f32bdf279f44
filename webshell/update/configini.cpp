#include "configini.h"

#include <QDir>
#include <QFile>
#include <QSettings>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The file is made owner-only before anything is written into it: the settings object keeps
// the mode of the file it replaces.
bool prepareFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::fchmod(fd, 0600);
    ::close(fd);
    return true;
}

} // namespace

QString ConfigIni::filePath()
{
    return QDir::current().filePath(QStringLiteral("config.ini"));
}

QString ConfigIni::read(const QString &key)
{
    const QString path = filePath();
    if (!QFile::exists(path))
        return QString();
    QSettings settings(path, QSettings::IniFormat);
    return settings.value(QStringLiteral("parm/") + key).toString();
}

int ConfigIni::readNumber(const QString &key)
{
    QString text = read(key);
    if (text.isEmpty())
        text = QStringLiteral("0");
    return text.toInt();
}

bool ConfigIni::write(const QString &key, const QString &value)
{
    const QString path = filePath();
    if (!prepareFile(path))
        return false;
    {
        QSettings settings(path, QSettings::IniFormat);
        settings.beginWriteArray(QStringLiteral("parm"));
        settings.setValue(key, value);
        settings.endArray();
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return false;
    }
    QFile::setPermissions(path, ownerOnly);
    return true;
}
