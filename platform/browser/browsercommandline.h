#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Switches for the browser engine. Names may come with or without a "-" or "--" prefix;
// like the engine, the layer stores them without it.
class BrowserCommandLine
{
public:
    void appendSwitch(const QString &name);
    void appendSwitchWithValue(const QString &name, const QString &value);
    bool hasSwitch(const QString &name) const;
    QString switchValue(const QString &name) const;

    // "--name" or "--name=value", in the order appended.
    QStringList toArguments() const;

    static QString switchKey(const QString &name);

private:
    QList<QPair<QString, QString>> m_switches;
    QList<bool> m_hasValue;
};
