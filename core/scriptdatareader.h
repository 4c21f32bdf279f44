#pragma once

#include <QString>
#include <QStringList>

#include "datavalue.h"

// Reads page data files ("lx_Data = {...}"), navigation files and server reply texts. They
// are data: one literal, optionally after "var name =" or "name =", parsed by LiteralParser
// and never run. A text that is no such literal, a file over the size bound or nested
// deeper than the depth bound is a load failure (ok() false, error() says why); reading
// takes time linear in the text and never hangs.
// Values stay valid after the reader is gone (they share the parsed tree).
class ScriptDataReader
{
public:
    static constexpr qint64 kDefaultMaxBytes = 32 * 1024 * 1024;

    ScriptDataReader() = default;

    // Largest file (bytes) or text (characters) read; negative for no bound.
    void setMaxBytes(qint64 maxBytes) { m_maxBytes = maxBytes; }
    qint64 maxBytes() const { return m_maxBytes; }

    bool loadFile(const QString &path);      // UTF-8 file text
    bool loadText(const QString &text);

    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    DataValue value() const { return m_value; }

    // Walking helpers: a missing, undefined or null property reads as "" (never "undefined").
    static QString str(const DataValue &object, const QString &name);
    static QString str(const DataValue &value);
    static int toInt(const DataValue &object, const QString &name, int defaultValue = 0);
    static DataValue prop(const DataValue &object, const QString &name);
    // Own property names in file order, array-index names first ("length" of arrays never listed).
    static QStringList keys(const DataValue &object);
    // Arrays by index: 0 for a non-array.
    static int length(const DataValue &array);
    static DataValue at(const DataValue &array, int index);

private:
    qint64 m_maxBytes = kDefaultMaxBytes;
    bool m_ok = false;
    QString m_error;
    DataValue m_value;
};
