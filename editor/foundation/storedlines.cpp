#include "storedlines.h"

#include <QTextCursor>
#include <QTextEdit>

void StoredLines::show(QTextEdit *box, const QStringList &lines)
{
    box->clear();
    QTextCursor cursor(box->document());
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        // The box writes its spaces as they are and keeps them by its style sheet's pre-wrap;
        // without it, leading and repeated spaces would go. A line break within a line was a
        // space to the box, and stays one rather than splitting the line.
        QString line = lines.at(i);
        line.replace(QLatin1String("\r\n"), QLatin1String(" "));
        line.replace(QLatin1Char('\r'), QLatin1Char(' '));
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        cursor.insertHtml(QLatin1String("<span style=\"white-space: pre-wrap;\">") + line + QLatin1String("</span>"));
    }
}
