#include "shownname.h"

#include <QVector>

#include <pwd.h>

namespace ShownName {

QString of(const QString &text)
{
    QString shown;
    int count = 0;
    for (const uint c : text.toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Other_Control:
        case QChar::Other_Format:   // direction overrides and isolates, invisible marks
        case QChar::Other_Surrogate:
        case QChar::Other_PrivateUse:
        case QChar::Other_NotAssigned:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            continue;
        default:
            break;
        }
        if (c == '<' || c == '>')   // a message box would take the text for markup
            continue;
        if (count == kMaxLength) {
            shown += QChar(0x2026);
            break;
        }
        shown += QString::fromUcs4(&c, 1);
        ++count;
    }
    return shown;
}

QString ofAccount(uid_t uid)
{
    if (const passwd *entry = ::getpwuid(uid))
        return of(QString::fromLocal8Bit(entry->pw_name));
    return QString::number(uid);
}

} // namespace ShownName
