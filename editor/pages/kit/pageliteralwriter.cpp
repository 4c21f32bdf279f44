/*
 * Appends a literal to m_text from left to right, while a stack of open containers, m_open, tells
 * where commas belong and whether a name or a value is due. A value first claims its place in
 * beforeValue() and is then counted in its container by afterValue(); a container does the former
 * when it opens and the latter when it closes. Misuse does not stop a chain of calls: the first
 * reason is kept, a refused name, value or bracket is left out, and later calls still run, so one
 * check at the end is enough.
 */
#include "pageliteralwriter.h"

#include "datavalue.h"
#include "jsliteral.h"

#include <QtMath>

PageLiteralWriter::PageLiteralWriter() = default;

PageLiteralWriter::PageLiteralWriter(const QString &variable, const QString &equals)
{
    if (!plainName(variable))
        fail(QStringLiteral("variable \"%1\" is no plain name").arg(variable));
    // The text is started even with a refused variable; the recorded error alone keeps ok() false.
    m_text = variable + equals;
}

// An empty name or one with a character outside ASCII is not plain. key() then puts it between
// quotes, while the constructor can only report it.
bool PageLiteralWriter::plainName(const QString &name)
{
    if (name.isEmpty() || name.at(0).isDigit())
        return false;
    for (const QChar c : name) {
        const bool ascii = c.unicode() < 128;
        if (!(ascii && (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'))))
            return false;
    }
    return true;
}

void PageLiteralWriter::fail(const QString &why)
{
    // Later failures can follow from the first, as when endObject() is refused because its
    // beginObject() was, so the first reason is the one worth telling.
    if (m_error.isEmpty())
        m_error = why;
}

QString PageLiteralWriter::error() const
{
    if (!m_error.isEmpty())
        return m_error;
    if (!m_open.isEmpty())
        return QStringLiteral("%1 container(s) left open").arg(m_open.size());
    if (!m_started)
        return QStringLiteral("no literal written");
    return QString();
}

bool PageLiteralWriter::beforeValue()
{
    // With no container open the value is the literal itself, and there can be just one: once [1]
    // is closed, number(2) is refused because m_started stays true.
    if (m_open.isEmpty()) {
        if (m_started) {
            fail(QStringLiteral("a second value after the literal"));
            return false;
        }
        m_started = true;
        return true;
    }
    Open &top = m_open.last();
    // The comma in front of a member was written by key() or quotedKey(), before the name, so the
    // value only uses up the pending name here.
    if (top.object) {
        if (!top.keyPending) {
            fail(QStringLiteral("a value without a name inside an object"));
            return false;
        }
        top.keyPending = false;
        return true;
    }
    // items counts finished elements: for [1,2] it is 0 before the 1 and 1 before the 2, which
    // therefore gets the comma.
    if (top.commas == Between && top.items > 0)
        m_text += QLatin1Char(',');
    return true;
}

void PageLiteralWriter::afterValue()
{
    if (m_open.isEmpty())
        return;
    Open &top = m_open.last();
    ++top.items;
    if (top.commas == AfterEach)
        m_text += QLatin1Char(',');
}

PageLiteralWriter &PageLiteralWriter::beginObject(Commas commas)
{
    if (beforeValue()) {
        m_text += QLatin1Char('{');
        m_open.append(Open{true, commas});
    }
    return *this;
}

PageLiteralWriter &PageLiteralWriter::endObject()
{
    if (m_open.isEmpty() || !m_open.last().object || m_open.last().keyPending) {
        fail(QStringLiteral("an object closed that is not open, or a name without its value"));
        return *this;
    }
    // The object leaves the stack before afterValue() runs, so that it is counted, and followed by
    // an AfterEach comma, in the container around it and not in itself.
    m_open.removeLast();
    m_text += QLatin1Char('}');
    afterValue();
    return *this;
}

PageLiteralWriter &PageLiteralWriter::beginArray(Commas commas)
{
    if (beforeValue()) {
        m_text += QLatin1Char('[');
        m_open.append(Open{false, commas});
    }
    return *this;
}

PageLiteralWriter &PageLiteralWriter::endArray()
{
    if (m_open.isEmpty() || m_open.last().object) {
        fail(QStringLiteral("an array closed that is not open"));
        return *this;
    }
    m_open.removeLast();
    m_text += QLatin1Char(']');
    afterValue();
    return *this;
}

PageLiteralWriter &PageLiteralWriter::key(const QString &name, const QString &colon)
{
    // A name such as 2a is handed over whole; quotedKey() makes the same check of the state and
    // writes the separating comma itself.
    if (!plainName(name))
        return quotedKey(name, QLatin1Char('"'), colon);
    if (m_open.isEmpty() || !m_open.last().object || m_open.last().keyPending) {
        fail(QStringLiteral("name \"%1\" outside an object or after another name").arg(name));
        return *this;
    }
    Open &top = m_open.last();
    if (top.commas == Between && top.items > 0)
        m_text += QLatin1Char(',');
    m_text += name + colon;
    top.keyPending = true;
    return *this;
}

PageLiteralWriter &PageLiteralWriter::quotedKey(const QString &name, QChar quote, const QString &colon)
{
    if (m_open.isEmpty() || !m_open.last().object || m_open.last().keyPending) {
        fail(QStringLiteral("name \"%1\" outside an object or after another name").arg(name));
        return *this;
    }
    Open &top = m_open.last();
    if (top.commas == Between && top.items > 0)
        m_text += QLatin1Char(',');
    m_text += JsLiteral::quoteValue(name, quote) + colon;
    top.keyPending = true;
    return *this;
}

PageLiteralWriter &PageLiteralWriter::string(const QString &value, QChar quote)
{
    // Refused before beforeValue(), which would otherwise use up the pending name or write a comma
    // for a value that never comes.
    if (quote != QLatin1Char('"') && quote != QLatin1Char('\'')) {
        fail(QStringLiteral("strings go between \" or '"));
        return *this;
    }
    if (beforeValue()) {
        m_text += JsLiteral::quoteValue(value, quote);
        afterValue();
    }
    return *this;
}

PageLiteralWriter &PageLiteralWriter::number(qint64 value)
{
    if (beforeValue()) {
        m_text += QString::number(value);
        afterValue();
    }
    return *this;
}

PageLiteralWriter &PageLiteralWriter::number(double value)
{
    if (!qIsFinite(value)) {
        fail(QStringLiteral("a number that is not finite"));
        return *this;
    }
    if (beforeValue()) {
        m_text += DataValue::numberToString(value);
        afterValue();
    }
    return *this;
}

PageLiteralWriter &PageLiteralWriter::boolean(bool value)
{
    if (beforeValue()) {
        m_text += value ? QStringLiteral("true") : QStringLiteral("false");
        afterValue();
    }
    return *this;
}

void PageLiteralWriter::token(const QString &text)
{
    if (beforeValue()) {
        m_text += text;
        afterValue();
    }
}

PageLiteralWriter &PageLiteralWriter::value(const DataValue &value)
{
    this->value(value, 0);
    return *this;
}

// The outermost value has depth 0 and each container passes depth + 1 to its contents, so depth
// 512 is still written and 513 is refused.
void PageLiteralWriter::value(const DataValue &value, int depth)
{
    // The reader bounds the nesting it takes; a tree deeper than that is not a file's.
    if (depth > 512) {
        // Inside an object the name just written stays pending, so the calls that follow fail as
        // well and the object stays open; fail() still reports the depth as the reason.
        fail(QStringLiteral("a value nested too deeply"));
        return;
    }
    switch (value.kind()) {
    case DataValue::Undefined: token(QStringLiteral("undefined")); break;
    case DataValue::Null: token(QStringLiteral("null")); break;
    case DataValue::Bool: boolean(value.toBool()); break;
    case DataValue::Number:
        // number() refuses what is not finite, so such a value read from a file goes out as a bare
        // token instead.
        if (qIsFinite(value.toNumber()))
            number(value.toNumber());
        else
            token(DataValue::numberToString(value.toNumber()));
        break;
    case DataValue::String: string(value.toString()); break;
    case DataValue::Array: {
        beginArray();
        const int n = value.length();
        for (int i = 0; i < n; ++i)
            this->value(value.at(i), depth + 1);
        endArray();
        break;
    }
    case DataValue::Object:
        beginObject();
        for (const QString &name : value.keys()) {
            key(name);
            this->value(value.property(name), depth + 1);
        }
        endObject();
        break;
    }
}

PageLiteralWriter &PageLiteralWriter::strings(const QStringList &values, QChar quote, Commas commas)
{
    beginArray(commas);
    for (const QString &value : values)
        string(value, quote);
    // If beginArray() was refused, this cannot close an outer array by mistake: beforeValue()
    // refuses only at top level or inside an object, and there endArray() fails too.
    return endArray();
}

PageLiteralWriter &PageLiteralWriter::member(const QString &name, const QString &value, QChar quote)
{
    return key(name).string(value, quote);
}

PageLiteralWriter &PageLiteralWriter::comma()
{
    // In the other modes the writer places the commas itself, and an extra one would double them.
    if (m_open.isEmpty() || m_open.last().commas != Manual) {
        fail(QStringLiteral("comma() outside a container whose commas are the editor's"));
        return *this;
    }
    m_text += QLatin1Char(',');
    return *this;
}

PageLiteralWriter &PageLiteralWriter::space(int count)
{
    if (m_open.isEmpty() || count < 0) {
        fail(QStringLiteral("blanks outside a container"));
        return *this;
    }
    m_text += QString(count, QLatin1Char(' '));
    return *this;
}

QString PageLiteralWriter::text(const QString &tail) const
{
    // Returns what has been built whether or not ok() holds, and leaves the writer unchanged, so
    // it can be asked again with another tail.
    return m_text + tail;
}
