/*
 * Checks the argument, sends it in one field of a struSqlParam through
 * CDataInterface::executePlatformSql and lets a parser of CDataInterface fill the rows from the
 * reply. A refused argument returns before anything is sent and an empty reply skips the parsing,
 * so callers see both as an empty list.
 */
#include "newchardictionary.h"

#include "cdatainterface.h"
#include "newchartext.h"

#include <QDebug>

QList<struShengZiInfo> NewCharDictionary::characters(const QString &key)
{
    QList<struShengZiInfo> rows;
    // typedLookupKey gives back its input or "", so "山a" differs from its key and is refused; ""
    // would equal its own key, hence the separate test.
    if (key.isEmpty() || NewCharText::typedLookupKey(key) != key)
        return rows;
    struSqlParam param;
    param.strParam1 = key;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYSHENGZI, param);
    qDebug() << "strTemp:" << reply.left(200);
    if (!reply.isEmpty())
        CDataInterface::QueryShengZiList(reply, rows);
    return rows;
}

QList<struShengCi> NewCharDictionary::words(const QString &character)
{
    QList<struShengCi> rows;
    if (!NewCharText::isOneHanZi(character))
        return rows;
    struSqlParam param;
    param.strParam1 = character;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYSHENGCI, param);
    if (!reply.isEmpty())
        CDataInterface::QueryShengCiList(reply, rows);
    return rows;
}

QList<struBuShouInfo> NewCharDictionary::radicals(int strokes)
{
    QList<struBuShouInfo> rows;
    if (strokes < 1 || strokes > 12)
        return rows;
    struSqlParam param;
    param.iParam1 = strokes;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYBUSHOU, param);
    if (!reply.isEmpty())
        CDataInterface::QueryBuShouList(reply, rows);
    return rows;
}
