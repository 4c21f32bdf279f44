#pragma once

#include <QList>

class QLayout;
class QLineEdit;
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
    // Takes every item out of the layout, nested layouts emptied and deleted, and returns its
    // widgets hidden, for the caller to delete.
    static QList<QWidget *> takeWidgets(QLayout *layout);

    // The layout's own widgets in layout order (spacers and nested layouts passed over).
    static QList<QWidget *> widgets(const QLayout *layout);

    // A single-line field that holds a text of any length the page data holds (a line edit
    // cuts what is set into it at 32,767 characters by default). Every field of a page is
    // made so before a text is put into it; the base does it for the fields the editor has
    // when a page is loaded. What the teacher types or pastes holds no object mark. Returns
    // the field.
    static QLineEdit *wholeText(QLineEdit *field);
    static constexpr int kWholeTextLength = 32 * 1024 * 1024;
};
