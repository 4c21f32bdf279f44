/*
 * What join writes for a positive id, split takes apart into the same name and id, even from a
 * name holding "/".
 */
#include "nameandid.h"

QString NameAndId::join(const QString &name, int id)
{
    return name + QLatin1Char('/') + QString::number(id);
}

bool NameAndId::split(const QString &text, QString *name, int *id)
{
    const int slash = text.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return false;
    const QStringRef idText = text.midRef(slash + 1);
    if (idText.isEmpty() || idText.at(0) == QLatin1Char('0'))
        return false;
    for (const QChar c : idText) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    // Digits alone can still overflow int: "a/2147483648" fails here.
    bool ok = false;
    const int value = idText.toInt(&ok);
    if (!ok)
        return false;
    // Written only after every check, so a failed split leaves both untouched; either pointer may
    // be null.
    if (name)
        *name = text.left(slash);
    if (id)
        *id = value;
    return true;
}
