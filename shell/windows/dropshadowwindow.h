#pragma once

#include "framelesswindowlogic.h"

#include <QWidget>

class WindowShadow;

// Frameless window with a painted shadow window, dragged by its title-bar widget; a double
// click on the title bar toggles maximised.
class DropShadowWindow : public QWidget, public FramelessWindowLogic
{
    Q_OBJECT
public:
    explicit DropShadowWindow(QWidget *parent = nullptr);

    WindowShadow *shadow() const { return m_shadow; }
    QWidget *titlebar() const { return m_titlebar; }
    bool isDragging() const { return m_isDragging; }

public slots:
    void setTitlebar(QWidget *w);
    bool canResizeByDoubleClickTitlebar();
    void setCanResizeByDoubleClickTitlebar(bool b);
    void placeShadow();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};
