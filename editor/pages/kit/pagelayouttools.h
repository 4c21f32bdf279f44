#pragma once

#include <QList>

class QLayout;
class QWidget;

// Layout helpers every editor with run-time widgets uses.
class PageLayoutTools
{
public:
    PageLayoutTools() = delete;

    // Takes every item out of the layout at once (so counts and restyles see the layout as
    // it is now) and deletes its widgets later: one of them may be the widget whose event is
    // being handled. Nested layouts are emptied the same way.
    static void clearLayoutLater(QLayout *layout);

    // The layout's own widgets in layout order (spacers and nested layouts passed over).
    static QList<QWidget *> widgets(const QLayout *layout);
};
