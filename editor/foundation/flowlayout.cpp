/*
 * Sets widgets in rows from left to right, starting a new row when the next one would pass the
 * right edge. layoutItems() does the placing for two callers: heightForWidth() runs it as a
 * measurement and setGeometry() runs it to move the items, so both follow the same wrapping.
 * m_items owns the layout items but not the widgets they hold, which lets moveItem() reorder by
 * discarding the items and wrapping the same widgets anew.
 */
#include "flowlayout.h"

#include <QDebug>
#include <QWidget>

FlowLayout::FlowLayout(QWidget *parent, int margin, int hSpacing, int vSpacing)
    : QLayout(parent)
    , m_horizontalSpacing(hSpacing)
    , m_verticalSpacing(vSpacing)
{
    setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    // value() gives null for an index out of range, which is how Qt's walk over a layout learns
    // that it has reached the end.
    return m_items.value(index);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

int FlowLayout::count() const
{
    return m_items.size();
}

QSize FlowLayout::sizeHint() const
{
    // The width asked for is that of the widest single item plus margins; the height that wrapping
    // needs comes from heightForWidth().
    return minimumSize();
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    size += QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
    return size;
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    return {};
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    layoutItems(rect, false);
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return layoutItems(QRect(0, 0, width, 0), true);
}

int FlowLayout::horizontalSpacing() const
{
    if (m_horizontalSpacing >= 0)
        return m_horizontalSpacing;
    return styleSpacing(QStyle::PM_LayoutHorizontalSpacing);
}

int FlowLayout::verticalSpacing() const
{
    if (m_verticalSpacing >= 0)
        return m_verticalSpacing;
    return styleSpacing(QStyle::PM_LayoutVerticalSpacing);
}

// A layout set on a widget takes the style's metric, one nested in another layout takes that
// layout's spacing, and one without a parent gives -1.
int FlowLayout::styleSpacing(QStyle::PixelMetric metric) const
{
    QObject *owner = parent();
    if (!owner)
        return -1;
    if (owner->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(owner);
        return widget->style()->pixelMetric(metric, nullptr, widget);
    }
    return static_cast<QLayout *>(owner)->spacing();
}

int FlowLayout::layoutItems(const QRect &rect, bool measureOnly) const
{
    int left, top, right, bottom;
    getContentsMargins(&left, &top, &right, &bottom);
    const QRect area = rect.adjusted(left, top, -right, -bottom);
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;

    for (QLayoutItem *item : m_items) {
        const QWidget *widget = item->widget();
        int gapX = horizontalSpacing();
        // -1 means there is no one spacing for the whole layout; the style is then asked for the
        // gap between two push buttons.
        if (gapX == -1 && widget)
            gapX = widget->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton,
                                                  Qt::Horizontal);
        int gapY = verticalSpacing();
        if (gapY == -1 && widget)
            gapY = widget->style()->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton,
                                                  Qt::Vertical);
        const QSize hint = item->sizeHint();
        int nextX = x + hint.width() + gapX;
        // The first item of a row never wraps, however wide it is.
        if (x + hint.width() > area.right() && rowHeight > 0) {
            // With an area 200 wide, items 80 wide and a gap of 10, two stand at 0 and 90; the
            // third would reach 260, so it starts the next row at 0.
            x = area.x();
            y = y + rowHeight + gapY;
            nextX = x + hint.width() + gapX;
            rowHeight = 0;
        }
        if (!measureOnly)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x = nextX;
        rowHeight = qMax(rowHeight, hint.height());
    }
    // y already includes the top margin: margins of 5, two rows 20 high and a gap of 6 give 31 +
    // 20 + 5 = 56.
    return y + rowHeight - rect.y() + bottom;
}

void FlowLayout::moveItem(int &from, int &to)
{
    m_newOrder.clear();
    m_oldOrder.clear();
    qDebug() << "index;;;;;" << from << to;
    const int n = m_items.size();
    qDebug() << "iCount:" << n << count();
    for (QLayoutItem *item : qAsConst(m_items))
        m_oldOrder.append(item->widget());

    // A from outside the items would read past the end; nothing to move then.
    if (from < 0 || from >= n || to < 0 || to >= n)
        return;

    // Backwards, A B C D E with from 3 and to 1 becomes A D B C E.
    if (to < from) {
        m_newOrder += m_oldOrder.mid(0, to);
        m_newOrder.append(m_oldOrder.at(from));
        m_newOrder += m_oldOrder.mid(to, from - to);
        m_newOrder += m_oldOrder.mid(from + 1);
    } else {
        // Forwards, from 1 and to 3 gives A C D B E: the items between move down one place.
        m_newOrder += m_oldOrder.mid(0, from);
        m_newOrder += m_oldOrder.mid(from + 1, to - from);
        m_newOrder.append(m_oldOrder.at(from));
        m_newOrder += m_oldOrder.mid(to + 1);
    }

    qDebug() << "iSize:" << m_oldOrder.size() << m_newOrder.size();
    for (QWidget *widget : qAsConst(m_newOrder))
        qDebug() << (widget ? widget->objectName() : QString());

    // Deleting an item leaves its widget alive, so the pointers in m_newOrder stay good for
    // addWidget(), which makes new items in that order.
    while (QLayoutItem *item = takeAt(0))
        delete item;
    for (QWidget *widget : qAsConst(m_newOrder)) {
        if (widget)
            addWidget(widget);
    }
    // The widgets take their new places now: a drag that follows aims at what the screen shows.
    invalidate();
    activate();
}
