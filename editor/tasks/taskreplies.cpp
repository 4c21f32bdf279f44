#include "taskreplies.h"

#include "cdatainterface.h"

#include <QDateTime>

bool TaskReplies::writeSucceeded(const QString &reply)
{
    return CDataInterface::answered(reply);
}

QString TaskReplies::now()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
