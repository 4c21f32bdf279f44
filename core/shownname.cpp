#include "shownname.h"

#include <QVector>

#include <vector>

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
    // Looked up by a save's file work on its thread too: into a buffer of its own.
    passwd record;
    passwd *entry = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(uid, &record, buffer.data(), buffer.size(), &entry) == 0 && entry)
        return of(QString::fromLocal8Bit(entry->pw_name));
    return QString::number(uid);
}

} // namespace ShownName
