/*
 * Builds row suffixes; the first, with count 3, is "1_3".
 */
#include "rownames.h"

QString RowNames::next(int count)
{
    return QStringLiteral("%1_%2").arg(++m_serial).arg(count);
}
