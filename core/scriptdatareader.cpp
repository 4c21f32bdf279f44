#include "scriptdatareader.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <climits>

#include "literalparser.h"

bool ScriptDataReader::loadFile(const QString &path)
{
    m_ok = false;
    m_value = DataValue();
    const QFileInfo info(path);
    if (!info.isFile()) {
        m_error = QStringLiteral("no such file: %1").arg(path);
        return false;
    }
    if (m_maxBytes >= 0 && info.size() > m_maxBytes) {
        m_error = QStringLiteral("file larger than %1 bytes: %2").arg(m_maxBytes).arg(path);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    // The file may grow between the size check and the read.
    const QByteArray bytes = m_maxBytes >= 0 ? file.read(m_maxBytes + 1) : file.readAll();
    if (m_maxBytes >= 0 && bytes.size() > m_maxBytes) {
        m_error = QStringLiteral("file larger than %1 bytes: %2").arg(m_maxBytes).arg(path);
        return false;
    }
    if (!loadText(QString::fromUtf8(bytes))) {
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
