#include "cdialogcopy.h"

#include "editorglobals.h"

#include <QDebug>
#include <QMouseEvent>

CDialogCopy::CDialogCopy(QWidget *parent)
    : QWidget(parent)
{
    // The forms give the background its colour by style sheet, which a QWidget subclass
    // paints only when asked to; otherwise the translucent dialog shows through.
    setAttribute(Qt::WA_StyledBackground, true);
}

void CDialogCopy::setPressed(bool pressed)
{
    m_isPressed = pressed;
}

void CDialogCopy::mousePressEvent(QMouseEvent *event)
{
    m_dragWindow = nullptr;
    m_objectName = objectName();
    if (!m_objectName.contains(QLatin1String("widget_bg"))) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_dragWindow = parentWidget();
    if (!m_dragWindow)
        return;
    qDebug() << m_dragWindow->objectName();
    if (event->button() == Qt::LeftButton && g_dialogDragEnabled) {
        m_isPressed = true;
        m_pressOffset = event->globalPos() - m_dragWindow->pos();
        event->accept();
    }
}

void CDialogCopy::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragWindow && m_isPressed && event->buttons() != Qt::NoButton) {
        m_dragWindow->move(event->globalPos() - m_pressOffset);
        event->accept();
    }
}

void CDialogCopy::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
    m_isPressed = false;
    qDebug() << "dialog mouseReleaseEvent::";
}
