#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

// Background of a frameless dialog: a left press and drag on it moves its parent.
// Forms promote their "widget_bg" to it; only handles whose name contains "widget_bg" drag.
class CDialogCopy : public QWidget
{
    Q_OBJECT

public:
    explicit CDialogCopy(QWidget *parent = nullptr);

    // Callers clear a drag in progress before they open another dialog from a press.
    void setPressed(bool pressed);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    bool m_isPressed = false;
    QPoint m_pressOffset;
    QWidget *m_dragWindow = nullptr;
    QString m_objectName;
};
