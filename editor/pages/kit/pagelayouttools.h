#pragma once

class QLayout;

// Layout helpers every editor with run-time widgets uses.
class PageLayoutTools
{
public:
    PageLayoutTools() = delete;

    // Takes every item out of the layout at once (so counts and restyles see the layout as
    // it is now) and deletes its widgets later: one of them may be the widget whose event is
    // being handled. Nested layouts are emptied the same way.
    static void clearLayoutLater(QLayout *layout);
};
