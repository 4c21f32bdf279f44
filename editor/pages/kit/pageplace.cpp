#include "pageplace.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

// Hidden on purpose: taken off the page (a row read again) or a part the page does not show. A
// widget just made is hidden too until its layout shows it, but not on purpose.
bool setAside(const QWidget *widget)
{
    return widget->isHidden() && widget->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

// parent's child widgets of the class that are not set aside, in the order they were made.
QList<QWidget *> shownOfClass(const QWidget *parent, const QByteArray &className)
{
    QList<QWidget *> widgets;
    for (QObject *child : parent->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (widget && !widget->isWindow() && !setAside(widget) && className == widget->metaObject()->className())
            widgets << widget;
    }
    return widgets;
}

// The cursor of a text widget (anchor and position), -1 for another widget.
QPair<int, int> cursorOf(const QWidget *widget)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(widget)) {
        const int position = line->cursorPosition();
        if (!line->hasSelectedText())
            return {position, position};
        return {position == line->selectionStart() ? line->selectionEnd() : line->selectionStart(), position};
    }
    if (const auto *edit = qobject_cast<const QTextEdit *>(widget))
        return {edit->textCursor().anchor(), edit->textCursor().position()};
    if (const auto *edit = qobject_cast<const QPlainTextEdit *>(widget))
        return {edit->textCursor().anchor(), edit->textCursor().position()};
    return {-1, -1};
}

QTextCursor cursorIn(QTextDocument *document, int anchor, int position)
{
    const int end = document->characterCount() - 1;
    QTextCursor cursor(document);
    cursor.setPosition(qBound(0, anchor, end));
    cursor.setPosition(qBound(0, position, end), QTextCursor::KeepAnchor);
    return cursor;
}

} // namespace

PagePlace PagePlace::of(const QWidget *page)
{
    PagePlace place;
    // The window's focus widget: also where a press put it while the window was not active.
    QWidget *focus = page ? page->window()->focusWidget() : nullptr;
    if (!focus || !page->isAncestorOf(focus))
        return place;
    for (const QWidget *widget = focus; widget != page; widget = widget->parentWidget()) {
        const QByteArray className = widget->metaObject()->className();
        const int index = setAside(widget) ? -1 : shownOfClass(widget->parentWidget(), className).indexOf(const_cast<QWidget *>(widget));
        if (index < 0)
            return PagePlace();
        place.m_way.prepend({className, index});
    }
    const QPair<int, int> cursor = cursorOf(focus);
    place.m_anchor = cursor.first;
    place.m_position = cursor.second;
    return place;
}

QWidget *PagePlace::find(const QWidget *page) const
{
    if (!page || m_way.isEmpty())
        return nullptr;
    QWidget *widget = const_cast<QWidget *>(page);
    for (const auto &step : m_way) {
        const QList<QWidget *> shown = shownOfClass(widget, step.first);
        if (step.second >= shown.size())
            return nullptr;
        widget = shown.at(step.second);
    }
    return widget;
}

bool PagePlace::restore(const QWidget *page) const
{
    QWidget *widget = find(page);
    if (!widget || !widget->isEnabled())
        return false;
    widget->setFocus(Qt::OtherFocusReason);
    if (m_position < 0)
        return true;
    if (auto *line = qobject_cast<QLineEdit *>(widget)) {
        const int length = line->text().size();
        const int anchor = qBound(0, m_anchor, length);
        const int position = qBound(0, m_position, length);
        if (anchor == position)
            line->setCursorPosition(position);
        else
            line->setSelection(anchor, position - anchor);
    } else if (auto *edit = qobject_cast<QTextEdit *>(widget)) {
        edit->setTextCursor(cursorIn(edit->document(), m_anchor, m_position));
    } else if (auto *edit = qobject_cast<QPlainTextEdit *>(widget)) {
        edit->setTextCursor(cursorIn(edit->document(), m_anchor, m_position));
    }
    return true;
}
