#include "tankuanglist.h"

#include <limits>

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
    if (!ok || QString::number(value) != number)
        return -1;
    return firstIndexOf(list, value);
}

int TanKuangList::nextMarkNumber(const QList<struTanKuangInfo> &list)
{
    int greatest = 0;
    for (const struTanKuangInfo &info : list)
        greatest = qMax(greatest, info.dataIndex);
    // A file may carry the greatest int; its number is then given again rather than wrapping.
    return greatest < std::numeric_limits<int>::max() ? greatest + 1 : greatest;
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
        if (i != except && list.at(i).img == fileName)
            return true;
    }
    return false;
}
