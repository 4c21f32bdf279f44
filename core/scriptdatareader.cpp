#include "scriptdatareader.h"

#include <QFile>
#include <QFileInfo>
#include <QJSValueIterator>
#include <QRegularExpression>
#include <QtMath>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Interrupts the engine when the evaluation in hand runs past its time bound.
class Watchdog
{
public:
    Watchdog(QJSEngine &engine, int timeoutMs)
        : m_engine(engine)
    {
        if (timeoutMs <= 0)
            return;
        m_thread = std::thread([this, timeoutMs] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return m_done; })) {
                m_fired = true;
                m_engine.setInterrupted(true);
            }
        });
    }

    // Stops the watchdog; true when it interrupted the engine.
    bool finish()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_done = true;
        }
        m_cv.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        m_engine.setInterrupted(false);
        return m_fired;
    }

    ~Watchdog() { finish(); }

private:
    QJSEngine &m_engine;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_done = false;
    bool m_fired = false;
};

} // namespace

ScriptDataReader::ScriptDataReader(int timeoutMs, qint64 maxFileBytes)
    : m_timeoutMs(timeoutMs)
    , m_maxFileBytes(maxFileBytes)
{
}

bool ScriptDataReader::loadFile(const QString &path)
{
    m_ok = false;
    m_value = QJSValue();
    const QFileInfo info(path);
    if (!info.isFile()) {
        m_error = QStringLiteral("no such file: %1").arg(path);
        return false;
    }
    if (m_maxFileBytes >= 0 && info.size() > m_maxFileBytes) {
        m_error = QStringLiteral("file larger than %1 bytes: %2").arg(m_maxFileBytes).arg(path);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return false;
    }
    // The file may grow between the size check and the read.
    const QByteArray bytes = m_maxFileBytes >= 0 ? file.read(m_maxFileBytes + 1) : file.readAll();
    if (m_maxFileBytes >= 0 && bytes.size() > m_maxFileBytes) {
        m_error = QStringLiteral("file larger than %1 bytes: %2").arg(m_maxFileBytes).arg(path);
        return false;
    }
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return loadText(text);
}

bool ScriptDataReader::loadText(const QString &text)
{
    m_ok = false;
    m_value = QJSValue();
    m_error.clear();
    if (evaluate(QStringLiteral("value=") + text))
        return true;
    if (!m_syntaxError)
        return false;

    // "var name = {...}" cannot follow "value=": run the statement and read the variable.
    static const QRegularExpression declaration(
        QStringLiteral("^\\s*(?:var|let|const)\\s+([A-Za-z_$][A-Za-z0-9_$]*)\\s*="));
    const QRegularExpressionMatch match = declaration.match(text);
    if (!match.hasMatch())
        return false;
    // One program, so that a let/const binding is still in scope when it is read.
    return evaluate(text + QStringLiteral("\n;") + match.captured(1));
}

bool ScriptDataReader::evaluate(const QString &program)
{
    m_syntaxError = false;
    QJSValue result;
    bool timedOut = false;
    {
        Watchdog watchdog(m_engine, m_timeoutMs);
        result = m_engine.evaluate(program, QString(), 1);
        timedOut = watchdog.finish();
    }
    if (timedOut && (result.isError() || result.isUndefined())) {
        m_ok = false;
        m_value = QJSValue();
        m_error = QStringLiteral("script ran longer than %1 ms").arg(m_timeoutMs);
        return false;
    }
    if (result.isError()) {
        m_ok = false;
        m_value = QJSValue();
        m_syntaxError = result.property(QStringLiteral("name")).toString() == QLatin1String("SyntaxError");
        m_error = result.toString();
        const QJSValue line = result.property(QStringLiteral("lineNumber"));
        if (line.isNumber())
            m_error += QStringLiteral(" (line %1)").arg(line.toInt());
        return false;
    }
    m_ok = true;
    m_error.clear();
    m_value = result;
    return true;
}

QJSValue ScriptDataReader::prop(const QJSValue &object, const QString &name)
{
    if (!object.isObject())
        return QJSValue();
    return object.property(name);
}

QString ScriptDataReader::str(const QJSValue &value)
{
    if (value.isUndefined() || value.isNull())
        return QString();
    return value.toString();
}

QString ScriptDataReader::str(const QJSValue &object, const QString &name)
{
    return str(prop(object, name));
}

int ScriptDataReader::toInt(const QJSValue &object, const QString &name, int defaultValue)
{
    const QJSValue v = prop(object, name);
    if (v.isNumber()) {
        const double d = v.toNumber();
        return qIsFinite(d) ? v.toInt() : defaultValue;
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
        if (ok && qIsFinite(d) && d >= double(INT_MIN) && d <= double(INT_MAX))
            return int(d);
    }
    return defaultValue;
}

QStringList ScriptDataReader::keys(const QJSValue &object)
{
    QStringList names;
    if (!object.isObject())
        return names;
    const bool array = object.isArray();
    QJSValueIterator it(object);
    while (it.hasNext()) {
        it.next();
        if (array && it.name() == QLatin1String("length"))
            continue;
        names.append(it.name());
    }
    return names;
}

int ScriptDataReader::length(const QJSValue &array)
{
    if (!array.isArray())
        return 0;
    return array.property(QStringLiteral("length")).toInt();
}

QJSValue ScriptDataReader::at(const QJSValue &array, int index)
{
    if (index < 0 || index >= length(array))
        return QJSValue();
    return array.property(quint32(index));
}
