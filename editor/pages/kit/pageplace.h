#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

class QWidget;

// Where the teacher is in a page: the widget of the page that has her keyboard, and in a text
// field its cursor and selection. A page read again under her (its widgets filled anew, rows
// made again) gives her place back, so that the keys she types next land where she aimed.
//
// A widget is found again by its way down from the page: at each level its class and its
// index among the siblings of that class the page shows or is about to show (rows just made
// count, rows taken off the page do not), never by a name, which rows made again do not keep.
class PagePlace
{
public:
    // Her place in page; empty when the keyboard is elsewhere (the tree, another window).
    static PagePlace of(const QWidget *page);

    bool isEmpty() const { return m_way.isEmpty(); }
    // The widget at that place in page now; null when page has none there.
    QWidget *find(const QWidget *page) const;
    // Gives the keyboard back to the widget at that place, with the cursor and selection it had
    // (within the text it holds now); false when page has no such widget.
    bool restore(const QWidget *page) const;

private:
    QList<QPair<QByteArray, int>> m_way;   // class, index among the shown siblings of that class
    int m_anchor = -1;
    int m_position = -1;
};
