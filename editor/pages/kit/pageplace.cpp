#include "pageplace.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <QVector>
#include <QWidget>

#include <utility>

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

bool isTextField(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget)
        || qobject_cast<const QPlainTextEdit *>(widget);
}

// The text of a field, each character at the index a cursor has before it.
QString textOf(const QWidget *widget)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        return line->text();
    const QTextDocument *document = nullptr;
    if (const auto *edit = qobject_cast<const QTextEdit *>(widget))
        document = edit->document();
    else if (const auto *edit = qobject_cast<const QPlainTextEdit *>(widget))
        document = edit->document();
    if (!document)
        return QString();
    // Every position of the document, its block and frame marks too, less the closing one.
    QString raw = document->toRawText();
    raw.truncate(document->characterCount() - 1);
    return raw;
}

// What the page's data put into a widget: the texts of its fields (itself, or the fields within
// it that are not set aside), in the order they were made.
QString contentOf(const QWidget *widget)
{
    if (isTextField(widget))
        return textOf(widget);
    QStringList texts;
    for (const QWidget *field : widget->findChildren<QWidget *>()) {
        if (!isTextField(field) || field->isWindow())
            continue;
        bool shown = true;
        for (const QWidget *up = field; up && up != widget && shown; up = up->parentWidget())
            shown = !setAside(up);
        if (shown)
            texts << textOf(field);
    }
    return texts.join(QChar(0x1f));
}

QStringList contentsOf(const QList<QWidget *> &widgets)
{
    QStringList contents;
    for (const QWidget *widget : widgets)
        contents << contentOf(widget);
    return contents;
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

void setCursorOf(QWidget *widget, int anchor, int position)
{
    if (auto *line = qobject_cast<QLineEdit *>(widget)) {
        if (anchor == position)
            line->setCursorPosition(position);
        else
            line->setSelection(anchor, position - anchor);
        return;
    }
    QTextDocument *document = nullptr;
    if (auto *edit = qobject_cast<QTextEdit *>(widget))
        document = edit->document();
    else if (auto *edit = qobject_cast<QPlainTextEdit *>(widget))
        document = edit->document();
    if (!document)
        return;
    QTextCursor cursor(document);
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    if (auto *edit = qobject_cast<QTextEdit *>(widget))
        edit->setTextCursor(cursor);
    else
        static_cast<QPlainTextEdit *>(widget)->setTextCursor(cursor);
}

// Where each sibling of was went among now, by what it holds alone: the sibling whose texts are
// in now once (and once in was), or the one place among its twins that keeps was's order with
// as many others kept as can be (the longest common order of both); -1 where that is not one.
class SiblingMap
{
public:
    SiblingMap(const QStringList &was, const QStringList &now, PagePlace::Fit fit)
        : m_was(was)
        , m_now(now)
        , m_fit(fit)
    {
    }

    int byContent(int index)
    {
        const QString &content = m_was.at(index);
        const int inNow = m_now.count(content);
        if (inNow == 0)
            return -1;
        if (inNow == 1 && m_was.count(content) == 1)
            return m_now.indexOf(content);
        QList<int> places;
        if (orders()) {
            const int n = m_was.size();
            const int m = m_now.size();
            const int longest = m_before[cell(n, m)];
            for (int j = 0; j < m; ++j) {
                if (m_now.at(j) == content && m_before[cell(index, j)] + 1 + m_after[cell(index + 1, j + 1)] == longest)
                    places << j;
            }
        }
        if (places.size() == 1)
            return places.first();
        if (m_fit != PagePlace::Fit::Nearest)
            return -1;
        // Her row shown twice in a page she chose: the one of its twins nearest her place.
        int nearest = -1;
        for (int j = 0; j < m_now.size(); ++j) {
            if (m_now.at(j) == content && (nearest < 0 || qAbs(j - index) < qAbs(nearest - index)))
                nearest = j;
        }
        return nearest;
    }

    // byContent, else the one in its place: the siblings before and after it that are found
    // leave as many between them now as then (Nearest: else the one at its index, or the last).
    int inPlace(int index)
    {
        const int own = byContent(index);
        if (own >= 0)
            return own;
        int before = index - 1;
        int beforeNow = -1;
        for (; before >= 0; --before) {
            if ((beforeNow = byContent(before)) >= 0)
                break;
        }
        if (before < 0)
            beforeNow = -1;
        int after = index + 1;
        int afterNow = m_now.size();
        for (; after < m_was.size(); ++after) {
            if ((afterNow = byContent(after)) >= 0)
                break;
        }
        if (after >= m_was.size())
            afterNow = m_now.size();
        if (afterNow <= beforeNow || after - before != afterNow - beforeNow)
            return m_fit == PagePlace::Fit::Nearest && !m_now.isEmpty() ? qMin(index, m_now.size() - 1) : -1;
        return beforeNow + (index - before);
    }

private:
    int cell(int i, int j) const { return i * (m_now.size() + 1) + j; }

    // The longest common order of was and now before and after each pair of places.
    bool orders()
    {
        if (m_ordered)
            return !m_before.isEmpty();
        m_ordered = true;
        const qint64 cells = qint64(m_was.size() + 1) * (m_now.size() + 1);
        // More rows than a page shows: only the siblings whose texts are their own are found.
        if (cells > (1 << 22))
            return false;
        const int n = m_was.size();
        const int m = m_now.size();
        m_before.fill(0, int(cells));
        m_after.fill(0, int(cells));
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= m; ++j) {
                m_before[cell(i, j)] = m_was.at(i - 1) == m_now.at(j - 1) ? m_before[cell(i - 1, j - 1)] + 1
                                                                          : qMax(m_before[cell(i - 1, j)], m_before[cell(i, j - 1)]);
            }
        }
        for (int i = n - 1; i >= 0; --i) {
            for (int j = m - 1; j >= 0; --j) {
                m_after[cell(i, j)] = m_was.at(i) == m_now.at(j) ? m_after[cell(i + 1, j + 1)] + 1
                                                                 : qMax(m_after[cell(i + 1, j)], m_after[cell(i, j + 1)]);
            }
        }
        return true;
    }

    const QStringList &m_was;
    const QStringList &m_now;
    const PagePlace::Fit m_fit;
    bool m_ordered = false;
    QVector<int> m_before;
    QVector<int> m_after;
};

// The one place in text where the characters of was before position (left) and after it
// (right) stand side by side as they did, more of them where those few stand there more than
// once; -1 where they are not there, or all of them stand there twice.
int sidesIn(const QString &was, int position, const QString &text, bool left, bool right)
{
    for (qint64 around = 4;; around *= 4) {
        const int before = left ? int(qMin<qint64>(position, around)) : 0;
        const int after = right ? int(qMin<qint64>(was.size() - position, around)) : 0;
        const QString near = was.mid(position - before, before + after);
        if (near.isEmpty())
            return -1;
        int found = -1;
        int count = 0;
        for (int at = text.indexOf(near); at >= 0 && count < 2; at = text.indexOf(near, at + 1)) {
            found = at + before;
            ++count;
        }
        if (count == 0)
            return -1;
        if (count == 1)
            return found;
        if ((!left || before == position) && (!right || after == was.size() - position))
            return -1;   // all she had on those sides stands there twice
    }
}

} // namespace

int PagePlace::siblingIn(const QStringList &was, int index, const QStringList &now, Fit fit)
{
    if (index < 0 || index >= was.size())
        return -1;
    return SiblingMap(was, now, fit).inPlace(index);
}

int PagePlace::cursorIn(const QString &was, int position, const QString &text)
{
    if (position < 0 || position > was.size())
        return -1;
    if (was == text)
        return position;
    return sidesIn(was, position, text, true, true);
}

int PagePlace::nearestIn(const QString &was, int position, const QString &text)
{
    const int found = cursorIn(was, position, text);
    if (found >= 0 || position < 0 || position > was.size())
        return found;
    // After what stood before it, else before what stood after it; else as far in (at the end
    // where it was at the end).
    int at = sidesIn(was, position, text, true, false);
    if (at < 0)
        at = sidesIn(was, position, text, false, true);
    if (at < 0)
        at = position == was.size() ? text.size() : qMin(position, text.size());
    return at;
}

PagePlace PagePlace::of(const QWidget *page)
{
    PagePlace place;
    // The window's focus widget: also where a press put it while the window was not active.
    QWidget *focus = page ? page->window()->focusWidget() : nullptr;
    if (!focus || !page->isAncestorOf(focus))
        return place;
    for (const QWidget *widget = focus; widget != page; widget = widget->parentWidget()) {
        Step step;
        step.className = widget->metaObject()->className();
        const QList<QWidget *> siblings = shownOfClass(widget->parentWidget(), step.className);
        step.index = setAside(widget) ? -1 : siblings.indexOf(const_cast<QWidget *>(widget));
        if (step.index < 0)
            return PagePlace();
        step.siblings = contentsOf(siblings);
        place.m_way.prepend(step);
    }
    const QPair<int, int> cursor = cursorOf(focus);
    place.m_anchor = cursor.first;
    place.m_position = cursor.second;
    if (place.m_position >= 0)
        place.m_text = textOf(focus);
    return place;
}

QWidget *PagePlace::find(const QWidget *page, Fit fit) const
{
    if (!page || m_way.isEmpty())
        return nullptr;
    QWidget *widget = const_cast<QWidget *>(page);
    for (const Step &step : m_way) {
        const QList<QWidget *> shown = shownOfClass(widget, step.className);
        const int index = siblingIn(step.siblings, step.index, contentsOf(shown), fit);
        if (index < 0)
            return nullptr;
        widget = shown.at(index);
    }
    return widget;
}

bool PagePlace::restore(const QWidget *page, Fit fit) const
{
    QWidget *widget = find(page, fit);
    if (!widget || !widget->isEnabled())
        return false;
    int anchor = -1;
    int position = -1;
    if (m_position >= 0) {
        const QString text = textOf(widget);
        position = cursorIn(m_text, m_position, text);
        anchor = m_anchor == m_position ? position : cursorIn(m_text, m_anchor, text);
        if ((position < 0 || anchor < 0) && fit == Fit::Nearest)
            anchor = position = nearestIn(m_text, m_position, text);
        if (position < 0 || anchor < 0)
            return false;
    }
    widget->setFocus(Qt::OtherFocusReason);
    if (position >= 0)
        setCursorOf(widget, anchor, position);
    return true;
}
