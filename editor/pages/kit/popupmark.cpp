#include "popupmark.h"

#include <QString>
#include <QTextCursor>
#include <QTextDocumentFragment>

bool PopupMark::numberBefore(QTextCursor &cursor, int *number)
{
    const int position = cursor.position();
    if (position == 0)
        return false;
    cursor.setPosition(position - 1);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    const QString html = cursor.selection().toHtml();
    if (!html.contains(QLatin1String("tankuang_n.png")))
        return false;
    const int a = html.indexOf(QLatin1String("<a name="));
    const int e = a < 0 ? -1 : html.indexOf(QLatin1String("></a>"), a);
    if (a < 0 || e < 0)
        return false;
    QString value = html.mid(a, e - a);
    value = value.mid(value.indexOf(QLatin1Char('=')) + 1);
    value.remove(QLatin1Char('"'));
    // Only the editor's own numbers (digits) name a pop-up: "-3" or "+3" would open an empty
    // one that saves over another.
    bool ok = false;
    const int found = value.toInt(&ok);
    if (!ok || found < 0 || QString::number(found) != value)
        return false;
    if (number)
        *number = found;
    return true;
}
