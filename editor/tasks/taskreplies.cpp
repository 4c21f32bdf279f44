/*
 * Sorts gateway replies to change requests into succeeded, refused or neither, and formats the
 * local time for task rows.
 */
#include "taskreplies.h"

#include "cdatainterface.h"
#include "scriptdatareader.h"

#include <QDateTime>

bool TaskReplies::writeSucceeded(const QString &reply)
{
    return CDataInterface::answered(reply);
}

bool TaskReplies::writeRefused(const QString &reply)
{
    ScriptDataReader reader;
    // A missing "Code" reads as 0, so it is no refusal.
    return !reply.isEmpty() && reader.loadText(reply)
           && ScriptDataReader::toInt(reader.value(), QStringLiteral("Code"), 0) != 0;
}

QString TaskReplies::now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
