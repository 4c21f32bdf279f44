#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class FlowLayout;
class QMouseEvent;

// Rows of a flow layout reordered by dragging their handle: a left press inside a row picks it,
// a move makes it a drag, and the release puts the row where the editor's drop place for the
// release point (in the row area) says; a negative place leaves the row where it is.
class RowDrag
{
public:
    using DropIndex = std::function<int(const QPoint &)>;

    RowDrag(FlowLayout *layout, QWidget *area, DropIndex dropIndex);

    void press(QWidget *row, const QMouseEvent *mouse);
    void move() { m_dragging = true; }
    void release(const QMouseEvent *mouse);

    // The row picked last (a press elsewhere may name it too); none once it is removed.
    QWidget *row() const { return m_row; }
    void setRow(QWidget *row) { m_row = row; }

    // Takes the row out of the layout and deletes it later (its own event may be running);
    // false when the layout does not hold it.
    bool remove(QWidget *row);

private:
    FlowLayout *m_layout;
    QWidget *m_area;
    DropIndex m_dropIndex;
    QPointer<QWidget> m_row;
    bool m_dragging = false;
};
