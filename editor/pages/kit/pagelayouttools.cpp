#include "pagelayouttools.h"

#include <QLayout>
#include <QLineEdit>
#include <QWidget>

void PageLayoutTools::clearLayoutLater(QLayout *layout)
{
    for (QWidget *widget : takeWidgets(layout))
        widget->deleteLater();
}

QList<QWidget *> PageLayoutTools::takeWidgets(QLayout *layout)
{
    QList<QWidget *> taken;
    if (!layout)
        return taken;
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            taken << widget;
        } else if (QLayout *inner = item->layout()) {
            taken << takeWidgets(inner);
        }
        delete item;
    }
    return taken;
}

QList<QWidget *> PageLayoutTools::widgets(const QLayout *layout)
{
    QList<QWidget *> list;
    for (int i = 0; layout && i < layout->count(); ++i) {
        if (QWidget *widget = layout->itemAt(i)->widget())
            list << widget;
    }
    return list;
}

QLineEdit *PageLayoutTools::wholeText(QLineEdit *field)
{
    if (!field)
        return field;
    if (field->maxLength() < kWholeTextLength)
        field->setMaxLength(kWholeTextLength);
    // Text copied with a picture elsewhere carries the picture's object mark; typed or pasted
    // into a line it would reach the page data as a stray character. A text set from a file
    // is not an edit and stays as it is.
    if (!field->property("vemoNoObjectMarks").toBool()) {
        field->setProperty("vemoNoObjectMarks", true);
        QObject::connect(field, &QLineEdit::textEdited, field, [field](const QString &text) {
            const QChar mark(QChar::ObjectReplacementCharacter);
            if (!text.contains(mark))
                return;
            const int cursor = field->cursorPosition();
            const int before = text.left(cursor).count(mark);
            field->setText(QString(text).remove(mark));
            field->setCursorPosition(cursor - before);
        });
    }
    return field;
}
