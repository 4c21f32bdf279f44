#pragma once

// Writer texts (WorkFileWriter) of other writers, made from this process's own: a field changed,
// another process of this pid namespace, another computer.

#include "workfilewriter.h"

#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <sys/types.h>

namespace WriterTexts {

// The fields of a writer's text, counted from its end: versions before wrote no computer.
enum Field { Start = 1, Pid = 2, Space = 3, Boot = 4, Computer = 5 };

// A computer and a boot that are not this one's.
const char kOtherComputer[] = "0123456789ab";
const char kOtherBoot[] = "ba9876543210";

// This process's text with fields changed.
inline QString changed(const QList<QPair<Field, QString>> &changes, const QString &text = WorkFileWriter::thisProcess())
{
    QStringList fields = text.split(QLatin1Char('-'));
    for (const auto &change : changes)
        fields[fields.size() - change.first] = change.second;
    return fields.join(QLatin1Char('-'));
}

// A writer of another computer (its pid namespace and number may be this process's).
inline QString otherComputer()
{
    return changed({{Computer, QLatin1String(kOtherComputer)}, {Boot, QLatin1String(kOtherBoot)}});
}

// The writer text of another process of this namespace, read as WorkFileWriter reads its own.
inline QString writerOf(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 1).simplified().split(' ');
    return changed({{Pid, QString::number(pid)}, {Start, QString::fromLatin1(fields.value(19))}});
}

} // namespace WriterTexts
