/*
 * Turns Return into a signal while the focused widget is named "lineEdit_word"; other keys edit as
 * usual.
 */
#include "clineeditcopy.h"

#include <QApplication>
#include <QDebug>
#include <QKeyEvent>

CLineEditCopy::CLineEditCopy(QWidget *parent)
    : QLineEdit(parent)
{
}

void CLineEditCopy::keyPressEvent(QKeyEvent *event)
{
    QWidget *focus = QApplication::focusWidget();
    qDebug() << "focusWidget1:" << focus;
    if (event->key() == Qt::Key_Return && focus
        && focus->objectName() == QLatin1String("lineEdit_word")) {
        // QLineEdit never sees this press, so returnPressed() is not emitted for it.
        emit showFirstShengZi();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
