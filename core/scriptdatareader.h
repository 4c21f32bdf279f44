#pragma once

#include <QJSEngine>
#include <QJSValue>
#include <QString>
#include <QStringList>

// Reads page data files ("lx_Data = {...}") and server reply texts with the script
// engine: evaluates "value=" + text and hands back the value for walking.
// Guards: files over maxFileBytes, syntax errors and scripts that run longer than
// timeoutMs are load failures (ok() false, error() says why), never hangs or crashes.
// The reader owns the engine: values stay valid while the reader lives.
class ScriptDataReader
{
public:
    explicit ScriptDataReader(int timeoutMs = 2000, qint64 maxFileBytes = 32 * 1024 * 1024);

    bool loadFile(const QString &path);      // UTF-8 file text
    bool loadText(const QString &text);      // evaluates "value=" + text

    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    QJSValue value() const { return m_value; }

    // Walking helpers: a missing, undefined or null property reads as "" (never "undefined").
    static QString str(const QJSValue &object, const QString &name);
    static QString str(const QJSValue &value);
    static int toInt(const QJSValue &object, const QString &name, int defaultValue = 0);
    static QJSValue prop(const QJSValue &object, const QString &name);
    // Own property names in insertion order ("length" of arrays never listed).
    static QStringList keys(const QJSValue &object);
    // Arrays by index: 0 for a non-array.
    static int length(const QJSValue &array);
    static QJSValue at(const QJSValue &array, int index);

private:
    bool evaluate(const QString &program);

    QJSEngine m_engine;
    int m_timeoutMs;
    qint64 m_maxFileBytes;
    bool m_ok = false;
    bool m_syntaxError = false;     // the last evaluate() failed on a SyntaxError
    QString m_error;
    QJSValue m_value;
};
