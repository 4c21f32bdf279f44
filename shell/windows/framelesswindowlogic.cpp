#include "framelesswindowlogic.h"

#include "nativewindow.h"
#include "windowgeometry.h"
#include "windowshadow.h"

#include <QEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>

FramelessWindowLogic::FramelessWindowLogic(QWidget *owner) : m_owner(owner)
{
}

void FramelessWindowLogic::createShadow()
{
    m_shadow = new WindowShadow(m_owner);
    // A window of its own, owned by the owner; clicks go through it as through the
    // transparent parts of a layered window.
    m_shadow->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowTransparentForInput
                             | Qt::WindowDoesNotAcceptFocus);
    m_shadow->setAttribute(Qt::WA_TranslucentBackground);
    m_shadow->setAttribute(Qt::WA_ShowWithoutActivating);
    m_shadow->setShadowImage(QStringLiteral(":/resources/images/wnd_shadow.png"));
}

void FramelessWindowLogic::placeShadow()
{
    if (!m_shadow)
        return;
    const int w = m_shadow->shadowWidth();
    m_shadow->setGeometry(WindowGeometry::shadowRect(m_owner->mapToGlobal(QPoint(0, 0)), m_owner->size(), w));
}

void FramelessWindowLogic::showShadowIfSeen()
{
    if (!m_shadow)
        return;
    // Without a compositor the transparent band would show black; around a maximised or
    // full-screen window it would lie off the screen, a screen-sized translucent window
    // to fill and compose for nothing.
    const Qt::WindowStates edgeless = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;
    const bool seen = m_owner->isVisible() && !(m_owner->windowState() & edgeless)
        && NativeWindow::compositingAvailable();
    m_shadow->setVisible(seen);
}

void FramelessWindowLogic::handleEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
        placeShadow();
        break;
    case QEvent::Close:
        if (m_shadow)
            m_shadow->close();
        break;
    case QEvent::Show:
    case QEvent::WindowStateChange:
        showShadowIfSeen();
        placeShadow();
        break;
    case QEvent::Hide:
        // A hidden or minimised window leaves no shadow behind on the desktop.
        if (m_shadow)
            m_shadow->hide();
        break;
    default:
        break;
    }
}

bool FramelessWindowLogic::titlebarContainsGlobal(const QPoint &globalPos) const
{
    return m_titlebar && m_titlebar->rect().contains(m_titlebar->mapFromGlobal(globalPos));
}

void FramelessWindowLogic::handleMousePress(QMouseEvent *event)
{
    if (!m_titlebar || event->button() != Qt::LeftButton)
        return;
    if (titlebarContainsGlobal(event->globalPos())) {
        m_isDragging = true;
        m_pressPos = event->pos();
    }
}

void FramelessWindowLogic::handleMouseRelease(QMouseEvent *event)
{
    if (m_titlebar && event->button() == Qt::LeftButton)
        m_isDragging = false;
}

void FramelessWindowLogic::handleMouseDoubleClick(QMouseEvent *event)
{
    if (!m_titlebar || event->button() != Qt::LeftButton || !m_canResizeByDoubleClick)
        return;
    if (!titlebarContainsGlobal(event->globalPos()))
        return;
    if (m_owner->isMaximized())
        m_owner->showNormal();
    else
        m_owner->showMaximized();
}

void FramelessWindowLogic::handleMouseMove(QMouseEvent *event)
{
    if (!m_titlebar || !m_isDragging || m_owner->isMaximized() || m_owner->isFullScreen())
        return;
    const QScreen *screen = m_owner->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    m_owner->move(WindowGeometry::dragTarget(m_owner->pos(), event->pos(), m_pressPos, available));
}
