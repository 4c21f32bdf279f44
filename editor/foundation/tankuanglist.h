#pragma once

#include "courserecords.h"

#include <QList>
#include <QString>

// Look-ups in a list of pop-ups (g_tanKuangInfoList, g_wenZhangTanKuangList): the editors, their
// pop-up dialogs and the markup converters find a pop-up by its mark number the same way. A list
// may hold several entries of one number (a data file can bring them): saving replaces the first,
// the pop-up dialog shows the last, the converters name the first.
class TanKuangList
{
public:
    TanKuangList() = delete;

    // Position of the first / last entry with that number; -1 when there is none.
    static int firstIndexOf(const QList<struTanKuangInfo> &list, int dataIndex);
    static int lastIndexOf(const QList<struTanKuangInfo> &list, int dataIndex);
    // The same for a number as a mark carries it in text: only its plain decimal form matches
    // ("7" names 7, "07" and " 7" name nothing).
    static int firstIndexOf(const QList<struTanKuangInfo> &list, const QString &number);

    // The list with the record saved: it replaces the first entry of its number in place, or is
    // appended when there is none.
    static QList<struTanKuangInfo> saved(QList<struTanKuangInfo> list, const struTanKuangInfo &record);

    // Whether an entry other than the one at position except names the picture file.
    static bool picturesNamed(const QList<struTanKuangInfo> &list, const QString &fileName, int except = -1);
};
