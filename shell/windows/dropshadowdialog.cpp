/*
 * Gives a dialog the shadow, title-bar drag and double-click behaviour of FramelessWindowLogic by
 * forwarding its events there. The state lives in that base; the handlers here decide whether
 * QDialog sees an event before it, after it or not at all.
 */
#include "dropshadowdialog.h"

#include "windowshadow.h"

#include <QMouseEvent>

DropShadowDialog::DropShadowDialog(QWidget *parent) : QDialog(parent), FramelessWindowLogic(this)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowMinMaxButtonsHint);
    // The shadow is a window of its own, as for the window base, shown with the dialog.
    createShadow();
    placeShadow();
}

// The widget is not owned here. While none is set, the mouse logic does nothing.
void DropShadowDialog::setTitlebar(QWidget *w)
{
    m_titlebar = w;
}

bool DropShadowDialog::canResizeByDoubleClickTitlebar()
{
    return m_canResizeByDoubleClick;
}

void DropShadowDialog::setCanResizeByDoubleClickTitlebar(bool b)
{
    m_canResizeByDoubleClick = b;
}

void DropShadowDialog::placeShadow()
{
    // The qualifier matters: a plain placeShadow() would call this method again without end.
    FramelessWindowLogic::placeShadow();
}

bool DropShadowDialog::event(QEvent *event)
{
    handleEvent(event);
    return QDialog::event(event);
}

void DropShadowDialog::mousePressEvent(QMouseEvent *event)
{
    QDialog::mousePressEvent(event);
    handleMousePress(event);
}

void DropShadowDialog::mouseReleaseEvent(QMouseEvent *event)
{
    QDialog::mouseReleaseEvent(event);
    handleMouseRelease(event);
}

void DropShadowDialog::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Not passed to QDialog: the default handler calls mousePressEvent, which would start a drag.
    handleMouseDoubleClick(event);
}

void DropShadowDialog::mouseMoveEvent(QMouseEvent *event)
{
    QDialog::mouseMoveEvent(event);
    handleMouseMove(event);
}

void DropShadowDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    FramelessWindowLogic::placeShadow();
}
