/*
 * Cuts a picture into eight pieces once and paints them at whatever size the window has. Both
 * setters lead to cutShadowPixmap, which fills the piece members that paintEvent later draws.
 * Moves are checked separately and reported by signal, leaving the reaction to the receiver.
 */
#include "windowshadow.h"

#include "windowgeometry.h"

#include <QMoveEvent>
#include <QPainter>
#include <QScreen>

// The pictures of the shell's windows live in this static library.
static void initShellWindowResources()
{
    // Without this call the linker may drop the library's resource registration and the picture
    // paths would not load. The macro cannot be used inside a namespace, hence a global function.
    Q_INIT_RESOURCE(shellwindows);
}

WindowShadow::WindowShadow(QWidget *parent) : QWidget(parent)
{
    initShellWindowResources();
}

void WindowShadow::setShadowImage(const QString &path)
{
    // A path whose picture failed to load is tried again, because the pixmap is still null.
    if (path == m_shadowImagePath && !m_shadowPixmap.isNull())
        return;
    m_shadowImagePath = path;
    m_shadowPixmap = QPixmap(path);
    cutShadowPixmap();
    update();
}

void WindowShadow::setShadowWidth(int width)
{
    if (width == m_shadowWidth)
        return;
    m_shadowWidth = width;
    cutShadowPixmap();
    update();
}

void WindowShadow::cutShadowPixmap()
{
    // Lets the width be set before the picture; such calls are not counted as cuts.
    if (m_shadowPixmap.isNull())
        return;
    ++m_cutCount;
    const QVector<QRect> pieces = WindowGeometry::shadowSourcePieces(m_shadowPixmap.size(), m_shadowWidth);
    m_left = m_shadowPixmap.copy(pieces[0]);
    m_top = m_shadowPixmap.copy(pieces[1]);
    m_right = m_shadowPixmap.copy(pieces[2]);
    m_bottom = m_shadowPixmap.copy(pieces[3]);
    m_topLeft = m_shadowPixmap.copy(pieces[4]);
    m_topRight = m_shadowPixmap.copy(pieces[5]);
    m_bottomLeft = m_shadowPixmap.copy(pieces[6]);
    m_bottomRight = m_shadowPixmap.copy(pieces[7]);
}

bool WindowShadow::event(QEvent *event)
{
    // The shadow never keeps the focus, even where the window system ignores that it takes none.
    if (event->type() == QEvent::WindowActivate && parentWidget())
        parentWidget()->activateWindow();
    return QWidget::event(event);
}

void WindowShadow::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    // Source and target share one index order. Corners keep their size, while drawPixmap stretches
    // the edges to fit.
    const QVector<QRect> targets = WindowGeometry::shadowTargetPieces(size(), m_shadowWidth);
    // Corners first, then the edges; the middle stays transparent.
    painter.drawPixmap(targets[4], m_topLeft);
    painter.drawPixmap(targets[5], m_topRight);
    painter.drawPixmap(targets[6], m_bottomLeft);
    painter.drawPixmap(targets[7], m_bottomRight);
    painter.drawPixmap(targets[0], m_left);
    painter.drawPixmap(targets[2], m_right);
    painter.drawPixmap(targets[1], m_top);
    painter.drawPixmap(targets[3], m_bottom);
}

void WindowShadow::moveEvent(QMoveEvent *event)
{
    const QScreen *screen = this->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    // Without a screen the empty rectangle ends at -1, so the check fails and the signal is sent.
    // The check judges where the shadow lies, not who moved it.
    if (!WindowGeometry::shadowInPlace(geometry(), available))
        emit movedBySystem();
    QWidget::moveEvent(event);
}
