#pragma once

#include <QPoint>

class QEvent;
class QMouseEvent;
class QWidget;
class WindowShadow;

// What the frameless window bases share: the shadow window around the owner, the drag by a
// title-bar widget and the double click that toggles maximised. The bases hold this state
// and forward their events, so that window and dialog run one code path.
class FramelessWindowLogic
{
public:
    explicit FramelessWindowLogic(QWidget *owner);

    // Puts the shadow around the owner (screen coordinates).
    void placeShadow();

protected:
    // Creates the shadow window with the shell's picture; shown by the owner's Show event.
    void createShadow();

    // Before the owner's QWidget::event: Move, Close, Show, Hide and state changes for the shadow.
    void handleEvent(QEvent *event);
    void handleMousePress(QMouseEvent *event);
    void handleMouseRelease(QMouseEvent *event);
    void handleMouseDoubleClick(QMouseEvent *event);
    void handleMouseMove(QMouseEvent *event);

    WindowShadow *m_shadow = nullptr;
    QWidget *m_titlebar = nullptr;
    bool m_isDragging = false;
    QPoint m_pressPos;
    bool m_canResizeByDoubleClick = true;

private:
    void showShadowIfSeen();
    bool titlebarContainsGlobal(const QPoint &globalPos) const;

    QWidget *m_owner;
};
