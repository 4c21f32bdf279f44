#include "configini.h"

#include "atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// One line of the file as its bytes stand, and its end ("\n", "\r\n", or none at the file's end).
struct IniLine
{
    QByteArray text;
    QByteArray end;
};

QList<IniLine> linesOf(const QByteArray &bytes)
{
    QList<IniLine> lines;
    int start = 0;
    while (start < bytes.size()) {
        const int newline = bytes.indexOf('\n', start);
        const int stop = newline < 0 ? bytes.size() : newline;
        const bool crlf = newline > start && bytes.at(newline - 1) == '\r';
        IniLine line;
        line.text = bytes.mid(start, stop - start - (crlf ? 1 : 0));
        line.end = newline < 0 ? QByteArray() : QByteArray(crlf ? "\r\n" : "\n");
        lines.append(line);
        start = stop + 1;
    }
    return lines;
}

// The group a line opens, as QSettings reads it ("[parm]" with blanks around it).
bool opensGroup(QByteArray text, QByteArray *group)
{
    static const QByteArray utf8Bom("\xEF\xBB\xBF");
    if (text.startsWith(utf8Bom))
        text = text.mid(utf8Bom.size());
    text = text.trimmed();
    if (!text.startsWith('['))
        return false;
    const int close = text.indexOf(']');
    *group = text.mid(1, close < 0 ? -1 : close - 1).trimmed();
    return true;
}

QByteArray keyOf(const QByteArray &text)
{
    const int equals = text.indexOf('=');
    return equals < 0 ? QByteArray() : text.left(equals).trimmed();
}

// Puts "key=value" in place of every line of the key in the group "parm"; false when there is none.
bool replaceKey(QList<IniLine> &lines, const QByteArray &key, const QByteArray &entry, int *groupLine)
{
    bool inGroup = false;
    bool found = false;
    for (int i = 0; i < lines.size(); ++i) {
        QByteArray group;
        if (opensGroup(lines.at(i).text, &group)) {
            inGroup = group == "parm";
            if (inGroup && *groupLine < 0)
                *groupLine = i;
        } else if (inGroup && keyOf(lines.at(i).text) == key) {
            lines[i].text = entry;
            found = true;
        }
    }
    return found;
}

void addKey(QList<IniLine> &lines, int groupLine, const QByteArray &entry, const QByteArray &eol)
{
    if (groupLine < 0) {
        if (!lines.isEmpty() && lines.last().end.isEmpty())
            lines.last().end = eol;
        lines.append({QByteArrayLiteral("[parm]"), eol});
        lines.append({entry, eol});
        return;
    }
    if (lines.at(groupLine).end.isEmpty())
        lines[groupLine].end = eol;
    lines.insert(groupLine + 1, {entry, eol});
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

bool ConfigIni::writeNumberInPlace(const QString &key, int value, QString *error)
{
    const QString path = filePath();
    QByteArray bytes;
    if (QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
            return false;
        }
        bytes = file.readAll();
    }
    // Lines added end as the file's lines do.
    const QByteArray eol = bytes.contains("\r\n") ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
    const QByteArray entry = key.toLatin1() + '=' + QByteArray::number(value);
    QList<IniLine> lines = linesOf(bytes);
    int groupLine = -1;
    if (!replaceKey(lines, key.toLatin1(), entry, &groupLine))
        addKey(lines, groupLine, entry, eol);
    QByteArray written;
    for (const IniLine &line : qAsConst(lines))
        written += line.text + line.end;
    // The updater may run as an administrator: the teacher's programs go on reading the file.
    return AtomicFile::writeBytesAsBefore(path, written, error);
}
