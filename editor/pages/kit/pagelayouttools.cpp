#include "pagelayouttools.h"

#include <QLayout>
#include <QLineEdit>
#include <QWidget>

void PageLayoutTools::clearLayoutLater(QLayout *layout)
{
    if (!layout)
        return;
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        } else if (QLayout *inner = item->layout()) {
            clearLayoutLater(inner);
        }
        delete item;
    }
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
    if (field && field->maxLength() < kWholeTextLength)
        field->setMaxLength(kWholeTextLength);
    return field;
}
