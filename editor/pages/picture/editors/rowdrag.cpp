/*
 * Carries one drag from press to release: press picks the row, move sets the flag, and release
 * asks the callback for the target index and moves the layout item.
 */
#include "rowdrag.h"

#include "flowlayout.h"

#include <QDebug>
#include <QMouseEvent>

RowDrag::RowDrag(FlowLayout *layout, QWidget *area, DropIndex dropIndex)
    : m_layout(layout)
    , m_area(area)
    , m_dropIndex(std::move(dropIndex))
{
}

void RowDrag::press(QWidget *row, const QMouseEvent *mouse)
{
    if (row && m_layout->indexOf(row) >= 0 && row->rect().contains(mouse->pos()) && mouse->button() == Qt::LeftButton)
        m_row = row;
}

void RowDrag::release(const QMouseEvent *mouse)
{
    if (m_dragging && m_row) {
        // The mouse position is relative to the row, while the callback expects a point in the
        // area.
        const QPoint point = m_row->mapTo(m_area, mouse->pos());
        int to = m_dropIndex(point);
        int from = m_layout->indexOf(m_row);
        qDebug() << "targetIndex:" << from << to;
        if (to >= 0 && from >= 0)
            m_layout->moveItem(from, to);
    }
    m_dragging = false;
}

bool RowDrag::remove(QWidget *row)
{
    const int index = row ? m_layout->indexOf(row) : -1;
    if (index < 0)
        return false;
    if (m_row == row)
        m_row = nullptr;
    // This frees only the layout item taken out; the widget itself lives until deleteLater runs.
    delete m_layout->takeAt(index);
    row->hide();
    row->deleteLater();
    return true;
}
