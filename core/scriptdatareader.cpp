#include "scriptdatareader.h"

#include "insidefolder.h"
#include "literalparser.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>

#include <sys/stat.h>
#include <unistd.h>

bool ScriptDataReader::loadFile(const QString &path)
{
    m_ok = false;
    m_value = DataValue();
    // A regular file only, opened without waiting: a pipe or a device at the name (a stick's, a
    // share's) is refused at once.
    const QFileInfo info(path);
    struct stat st;
    QString why;
    const int fd = InsideFolder(info.absolutePath()).openToRead(info.fileName(), m_maxBytes, &st, &why);
    if (fd < 0) {
        if (errno == ENOENT)
            m_error = QStringLiteral("no such file: %1").arg(path);
        else if (errno == EFBIG)
            m_error = QStringLiteral("file larger than %1 bytes: %2").arg(m_maxBytes).arg(path);
        else
            m_error = why;
        return false;
    }
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    // Sized by the file, not by the bound: a page of a few KB must not cost an allocation of
    // the whole bound. The file may grow between the size check and the read, so read on
    // to its end, but never past the bound plus one byte (which tells that it is over).
    const qint64 largest = std::numeric_limits<int>::max() - 64;   // what one QByteArray holds
    const qint64 limit = m_maxBytes >= 0 && m_maxBytes < largest ? m_maxBytes + 1 : largest;
    // The bytes go through one buffer of the thread, kept for the next file: a large course's
    // navigation files are read whenever it is opened, and a fresh block of their size each
    // time is a large request to the allocator. Only the first got bytes are the file's;
    // what lies beyond is an earlier file's.
    thread_local QByteArray buffer;
    QByteArray &bytes = buffer;
    // At least a small block: files of /proc report size 0 and some answer only a first read.
    const int wanted = int(qMin(limit, qMax<qint64>(qint64(st.st_size) + 1, 16 * 1024)));
    if (bytes.size() < wanted)
        bytes.resize(wanted);
    qint64 got = 0;
    for (;;) {
        const ssize_t n = ::read(fd, bytes.data() + got, size_t(qMin<qint64>(bytes.size(), limit) - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_error = QStringLiteral("cannot read %1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
        if (n == 0)
            break;
        got += n;
        if (got == qMin<qint64>(bytes.size(), limit)) {
            if (got >= limit)
                break;
            bytes.resize(int(qMin(limit, got * 2)));
        }
    }
    // As QString::fromUtf8 of the bytes alone: the text ends at a NUL byte.
    const QString text =
        got >= limit ? QString() : QString::fromUtf8(bytes.constData(), int(qstrnlen(bytes.constData(), uint(got))));
    // An unusually large file does not keep its buffer for the life of the thread.
    constexpr int kKeptBufferBytes = 4 * 1024 * 1024;
    if (bytes.size() > kKeptBufferBytes)
        bytes = QByteArray();
    if (got >= limit) {
        m_error = QStringLiteral("file larger than %1 bytes: %2").arg(limit - 1).arg(path);
        return false;
    }
    if (!loadText(text)) {
        m_error = path + QStringLiteral(": ") + m_error;
        return false;
    }
    return true;
}

bool ScriptDataReader::loadText(const QString &text)
{
    m_ok = false;
    m_value = DataValue();
    m_error.clear();
    if (m_maxBytes >= 0 && text.size() > m_maxBytes) {
        m_error = QStringLiteral("text longer than %1 characters").arg(m_maxBytes);
        return false;
    }
    // A byte-order mark reads as white space.
    m_ok = LiteralParser::parse(text, m_value, m_error);
    return m_ok;
}

DataValue ScriptDataReader::prop(const DataValue &object, const QString &name)
{
    return object.property(name);
}

QString ScriptDataReader::str(const DataValue &value)
{
    if (value.isUndefined() || value.isNull())
        return QString();
    return value.toString();
}

QString ScriptDataReader::str(const DataValue &object, const QString &name)
{
    return str(prop(object, name));
}

int ScriptDataReader::toInt(const DataValue &object, const QString &name, int defaultValue)
{
    const DataValue v = prop(object, name);
    if (v.isNumber()) {
        // Fractions truncate; a number outside int (which would wrap) is no int.
        const double d = std::trunc(v.toNumber());
        return std::isfinite(d) && d >= double(INT_MIN) && d <= double(INT_MAX) ? int(d) : defaultValue;
    }
    if (v.isBool())
        return v.toBool() ? 1 : 0;
    if (v.isString()) {
        const QString text = v.toString().trimmed();
        bool ok = false;
        const int i = text.toInt(&ok);
        if (ok)
            return i;
        const double d = text.toDouble(&ok);
        if (ok && std::isfinite(d) && d >= double(INT_MIN) && d <= double(INT_MAX))
            return int(d);
    }
    return defaultValue;
}

QStringList ScriptDataReader::keys(const DataValue &object)
{
    return object.keys();
}

int ScriptDataReader::length(const DataValue &array)
{
    return array.length();
}

DataValue ScriptDataReader::at(const DataValue &array, int index)
{
    return array.at(index);
}
