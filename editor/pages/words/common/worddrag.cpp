/*
 * Turns mouse events on a row's handle into one reorder of a FlowLayout. press() records row,
 * layout and index, move() marks a real drag, and release() computes the target, moves the item
 * and resets the state. QPointer members turn null if the row or layout is destroyed in between,
 * and release() then returns -1.
 */
#include "worddrag.h"

#include "flowlayout.h"

#include <QDebug>
#include <QWidget>

#include <algorithm>

// Cells count row by row: point (250, 130) with cells of 100 by 60 and perRow 4 gives column 2,
// row 2, so 2 + 4 * 2 = 10.
int WordDrag::gridIndex(const QPoint &point, int columnWidth, int rowHeight, int perRow)
{
    const int column = std::max(0, point.x()) / std::max(1, columnWidth);
    const int row = std::max(0, point.y()) / std::max(1, rowHeight);
    return perRow <= 1 ? row : std::min(column, perRow - 1) + perRow * row;
}

void WordDrag::press(FlowLayout *layout, QWidget *handle, const QPoint &pos, bool leftButton)
{
    // Clearing first means a rejected press also ends an earlier drag.
    clear();
    if (!layout || !handle || !handle->parentWidget() || !leftButton)
        return;
    QWidget *row = handle->parentWidget();
    for (int i = 0; i < layout->count(); ++i) {
        QWidget *widget = layout->itemAt(i)->widget();
        if (widget != row)
            continue;
        if (row->rect().contains(handle->mapTo(row, pos))) {
            m_source = row;
            m_layout = layout;
            m_sourceIndex = i;
        }
        return;
    }
}

void WordDrag::move()
{
    if (m_source)
        m_moving = true;
}

int WordDrag::release(const QPoint &pos, int columnWidth, int rowHeight, int perRow)
{
    if (!m_moving || !m_source || !m_layout) {
        clear();
        return -1;
    }
    QWidget *area = m_layout->parentWidget();
    const QPoint at = area ? m_source->mapTo(area, pos) : pos;
    int from = m_sourceIndex;
    int to = gridIndex(at, columnWidth, rowHeight, perRow);
    qDebug() << "targetIndex:" << from << to;
    // The row may have moved meanwhile: take its place now.
    for (int i = 0; i < m_layout->count(); ++i) {
        if (m_layout->itemAt(i)->widget() == m_source)
            from = i;
    }
    m_layout->moveItem(from, to);
    clear();
    return to;
}

void WordDrag::clear()
{
    m_source = nullptr;
    m_layout = nullptr;
    m_moving = false;
    m_sourceIndex = -1;
}
