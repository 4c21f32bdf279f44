/*
 * Does for a plain window what DropShadowDialog does for a dialog, forwarding events to
 * FramelessWindowLogic. In addition it puts the shadow back around the window when the shadow
 * reports a move by the system.
 */
#include "dropshadowwindow.h"

#include "windowshadow.h"

#include <QMouseEvent>

DropShadowWindow::DropShadowWindow(QWidget *parent) : QWidget(parent), FramelessWindowLogic(this)
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    createShadow();
    // Must follow createShadow(), as m_shadow is null until then.
    connect(m_shadow, &WindowShadow::movedBySystem, this, &DropShadowWindow::placeShadow);
    placeShadow();
}

void DropShadowWindow::setTitlebar(QWidget *w)
{
    m_titlebar = w;
}

bool DropShadowWindow::canResizeByDoubleClickTitlebar()
{
    return m_canResizeByDoubleClick;
}

void DropShadowWindow::setCanResizeByDoubleClickTitlebar(bool b)
{
    m_canResizeByDoubleClick = b;
}

void DropShadowWindow::placeShadow()
{
    FramelessWindowLogic::placeShadow();
}

bool DropShadowWindow::event(QEvent *event)
{
    // Runs before QWidget::event, which dispatches to the handlers below.
    handleEvent(event);
    return QWidget::event(event);
}

void DropShadowWindow::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    handleMousePress(event);
}

void DropShadowWindow::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    handleMouseRelease(event);
}

void DropShadowWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Kept from QWidget, whose default would treat the double click as another press and begin
    // dragging.
    handleMouseDoubleClick(event);
}

void DropShadowWindow::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    handleMouseMove(event);
}

void DropShadowWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // handleEvent covers moves but not resizes, so the new size reaches the shadow from here.
    FramelessWindowLogic::placeShadow();
}
