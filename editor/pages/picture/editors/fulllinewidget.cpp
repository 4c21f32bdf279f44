/*
 * Keeps a row's size hint as wide as its parent's content area by watching the parent's resize
 * events.
 */
#include "fulllinewidget.h"

#include <QEvent>
#include <QResizeEvent>

FullLineWidget::FullLineWidget(QWidget *parent)
    : QWidget(parent)
{
    // The parent is used without a check, so it must not be null.
    parent->installEventFilter(this);
}

QSize FullLineWidget::sizeHint() const
{
    QSize hint = QWidget::sizeHint();
    // With an own minimum of 300, a 637 wide parent gives 637 and a 200 wide one gives 300.
    const int own = qMax(minimumSizeHint().width(), minimumWidth());
    const int line = parentWidget() ? parentWidget()->contentsRect().width() : 0;
    hint.setWidth(qMax(own, line));
    return hint;
}

bool FullLineWidget::eventFilter(QObject *watched, QEvent *event)
{
    // The layout keeps the hint it asked last: a new line width asks again.
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        auto *resize = static_cast<QResizeEvent *>(event);
        if (resize->size().width() != resize->oldSize().width())
            updateGeometry();
    }
    return QWidget::eventFilter(watched, event);
}
