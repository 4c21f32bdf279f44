#include "taskreplies.h"

#include "scriptdatareader.h"

#include <QDateTime>

bool TaskReplies::writeSucceeded(const QString &reply)
{
    if (reply.isEmpty())
        return false;
    ScriptDataReader reader;
    if (!reader.loadText(reply))
        return false;
    return ScriptDataReader::toInt(reader.value(), QStringLiteral("Code"), 0) == 0;
}

QString TaskReplies::now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
