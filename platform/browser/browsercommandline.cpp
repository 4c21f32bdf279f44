/*
 * Collects switches in two parallel lists, one of name and value, one telling whether a value was
 * given. Both append methods must add to both lists, because toArguments reads them by the same
 * index. Names pass through switchKey when stored and when looked up.
 */
#include "browsercommandline.h"

QString BrowserCommandLine::switchKey(const QString &name)
{
    // One prefix is removed and the rest lowered: "--Log-Level" and "-log-level" both give
    // "log-level". Values keep their case.
    QString key = name;
    if (key.startsWith(QLatin1String("--")))
        key.remove(0, 2);
    else if (key.startsWith(QLatin1Char('-')))
        key.remove(0, 1);
    return key.toLower();
}

void BrowserCommandLine::appendSwitch(const QString &name)
{
    m_switches.append(qMakePair(switchKey(name), QString()));
    m_hasValue.append(false);
}

void BrowserCommandLine::appendSwitchWithValue(const QString &name, const QString &value)
{
    m_switches.append(qMakePair(switchKey(name), value));
    m_hasValue.append(true);
}

bool BrowserCommandLine::hasSwitch(const QString &name) const
{
    const QString key = switchKey(name);
    for (const auto &entry : m_switches) {
        if (entry.first == key)
            return true;
    }
    return false;
}

// An absent switch and one without a value both give an empty string; hasSwitch tells them apart.
QString BrowserCommandLine::switchValue(const QString &name) const
{
    const QString key = switchKey(name);
    QString value;
    for (const auto &entry : m_switches) {
        if (entry.first == key)
            value = entry.second;   // the last one wins, as in the engine
    }
    return value;
}

QStringList BrowserCommandLine::toArguments() const
{
    QStringList arguments;
    for (int i = 0; i < m_switches.size(); ++i) {
        QString argument = QLatin1String("--") + m_switches.at(i).first;
        // The flag, not the text, decides on the "=": an empty value still gives "--name=".
        if (m_hasValue.at(i))
            argument += QLatin1Char('=') + m_switches.at(i).second;
        arguments.append(argument);
    }
    return arguments;
}
