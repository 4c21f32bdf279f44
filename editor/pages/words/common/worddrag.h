#pragma once

#include <QPoint>
#include <QPointer>

class FlowLayout;
class QWidget;

// Reordering the rows or cells of a flow layout by a drag handle: a press on a handle picks
// its row, a move marks the drag, a release drops the row at the index the page's grid gives
// for the release point.
class WordDrag
{
public:
    // The grid of a page: columns of columnWidth, rows of rowHeight, perRow to a row (1 for a
    // list). A point left of or above the area drops at 0; never a negative index.
    static int gridIndex(const QPoint &point, int columnWidth, int rowHeight, int perRow);

    // The press: the item of layout whose widget has the handle's parent's name becomes the
    // source when the press (in handle coordinates) lies inside that row.
    void press(FlowLayout *layout, QWidget *handle, const QPoint &pos, bool leftButton);
    void move();
    // The release: maps pos from the source row into the layout's area and moves the source
    // to the grid's index (a target past the end moves nothing). -1 when no drag ended here.
    int release(const QPoint &pos, int columnWidth, int rowHeight, int perRow);
    void clear();

    QWidget *source() const { return m_source; }
    int sourceIndex() const { return m_sourceIndex; }

private:
    QPointer<QWidget> m_source;
    QPointer<FlowLayout> m_layout;
    bool m_moving = false;
    int m_sourceIndex = -1;
};
