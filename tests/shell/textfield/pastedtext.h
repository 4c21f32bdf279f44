#pragma once

// What the tests of pastes share: the text a document gives of markup, compared without the
// edges a document adds, and a drop as a window system delivers it.
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QStringList>
#include <QTextDocumentFragment>
#include <QWidget>

namespace PastedText {

// A document marks the start and the end of a table with a line of its own, also at the very
// start or end of the text, and keeps a space before a line's end where the markup had white
// space there; a field's text is the same without them.
inline QString withoutEdges(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
    }
    while (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(QLatin1Char('\n'));
}

inline QString documentText(const QString &html)
{
    return QTextDocumentFragment::fromHtml(html).toPlainText().remove(QChar::ObjectReplacementCharacter);
}

// A drag of data enters a field's viewport, moves and drops.
inline void drop(QWidget *viewport, QMimeData *data)
{
    const QPoint at(10, 10);
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &dropped);
}

} // namespace PastedText
