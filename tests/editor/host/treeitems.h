#pragma once

// The course tree's items as the window's tests reach them: a lesson by its id, a drop on an item.

#include "ctreewidget.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTreeWidgetItemIterator>

inline QTreeWidgetItem *lessonItem(QTreeWidget *tree, int id)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->type() == CTreeWidget::KeWenItem && (*it)->data(0, Qt::UserRole).toInt() == id)
            return *it;
    }
    return nullptr;
}

// A drop as the view gets it: the drag enters (which makes the view the drop target), then ends
// over the item.
inline void dropOn(CTreeWidget *tree, const QMimeData *mime, QTreeWidgetItem *item)
{
    const QPoint at = tree->visualItemRect(item).center();
    QDragEnterEvent enter(at, Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree->viewport(), &enter);
    QDropEvent drop(QPointF(at), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tree->viewport(), &drop);
}
