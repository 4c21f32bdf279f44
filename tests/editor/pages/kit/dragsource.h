#pragma once

#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>

// The window of another program: a press and a move on it start a drag of what it offers, once.
class DragSource : public QLabel
{
public:
    DragSource()
        : QLabel(QStringLiteral("drag me"))
    {
    }
    // Made before the drag: megabytes take a while to make.
    QMimeData *offer = nullptr;

protected:
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!(event->buttons() & Qt::LeftButton) || m_dragging)
            return;
        m_dragging = true;
        auto *drag = new QDrag(this);
        drag->setMimeData(offer);
        drag->exec(Qt::CopyAction);
    }

private:
    bool m_dragging = false;
};
