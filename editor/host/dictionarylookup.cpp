/*
 * Fetches character readings from the platform in one query per list and hands that look-up to the
 * pinyin converter as a plain function.
 */
#include "dictionarylookup.h"

#include "cdatainterface.h"
#include "pagetextconverter.h"

QList<QPair<QString, QString>> DictionaryLookup::readings(const QString &list)
{
    QList<QPair<QString, QString>> result;
    struSqlParam param;
    param.strParam1 = list;
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYSHENGZI, param);
    if (reply.isEmpty())
        return result;
    QList<struShengZiInfo> rows;
    CDataInterface::QueryShengZiList(reply, rows);
    // Rows are not merged: a character with two rows gives two pairs.
    for (const struShengZiInfo &row : qAsConst(rows))
        result.append(qMakePair(row.shengzi, row.duyin));
    return result;
}

void DictionaryLookup::install()
{
    PageTextConverter::setReadingLookup(&DictionaryLookup::readings);
}
