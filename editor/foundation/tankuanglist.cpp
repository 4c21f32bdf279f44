/*
 * Scans a pop-up list from either end by number or picture name, and saves a record into a copy of
 * the list, so the caller must store what saved returns.
 */
#include "tankuanglist.h"

int TanKuangList::firstIndexOf(const QList<struTanKuangInfo> &list, int dataIndex)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).dataIndex == dataIndex)
            return i;
    }
    return -1;
}

int TanKuangList::lastIndexOf(const QList<struTanKuangInfo> &list, int dataIndex)
{
    for (int i = list.size() - 1; i >= 0; --i) {
        if (list.at(i).dataIndex == dataIndex)
            return i;
    }
    return -1;
}

int TanKuangList::firstIndexOf(const QList<struTanKuangInfo> &list, const QString &number)
{
    bool ok = false;
    const int value = number.toInt(&ok);
    // toInt alone would take "07" as 7; written back it is "7", which differs, so the text names
    // nothing.
    if (!ok || QString::number(value) != number)
        return -1;
    return firstIndexOf(list, value);
}

QList<struTanKuangInfo> TanKuangList::saved(QList<struTanKuangInfo> list, const struTanKuangInfo &record)
{
    const int at = firstIndexOf(list, record.dataIndex);
    if (at >= 0)
        list[at] = record;
    else
        list.append(record);
    return list;
}

bool TanKuangList::picturesNamed(const QList<struTanKuangInfo> &list, const QString &fileName, int except)
{
    if (fileName.isEmpty())
        return false;
    for (int i = 0; i < list.size(); ++i) {
        // The default except of -1 equals no position, so the whole list is searched.
        if (i != except && list.at(i).img == fileName)
            return true;
    }
    return false;
}
