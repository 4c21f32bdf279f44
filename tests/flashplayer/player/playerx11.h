#pragma once

// Looks at the player's windows for the tests that drive it through a private X server.
#include "vemoitemtype.h"
#include "vemotextitem.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QStringList>
#include <QWidget>

// The shown top-level window of type T, if any.
template <typename T> T *openWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
            return t;
    }
    return nullptr;
}

inline QPoint centreOnScreen(const QWidget *w)
{
    return w->mapToGlobal(w->rect().center());
}

// The texts of the text items in a scene, top to bottom.
inline QStringList sceneTexts(QGraphicsScene *scene)
{
    QStringList out;
    for (QGraphicsItem *item : scene->items(Qt::AscendingOrder)) {
        if (item->type() == VEMOTextItemType)
            out.append(static_cast<VEMOTextItem *>(item)->text());
    }
    return out;
}
