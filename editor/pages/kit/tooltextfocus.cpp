/*
 * Keeps track of which editor field last had the focus and returns it if it is a tagged tool box.
 * Watched fields report focus-in through eventFilter to take, which stores the field beside a
 * snapshot of the editor's focus widget; box() compares that snapshot with the present focus
 * widget to decide which of the two is newer.
 */
#include "tooltextfocus.h"

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVariant>

namespace {
const char kToolBox[] = "vemoToolTextBox";

// A field the teacher types into; a button or a list taking the focus is no such move.
bool isField(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget)
           || qobject_cast<const QPlainTextEdit *>(widget);
}
}

ToolTextFocus::ToolTextFocus(QWidget *editor)
    : QObject(editor)
    , m_editor(editor)
{
}

void ToolTextFocus::addBox(QTextEdit *box)
{
    if (!box)
        return;
    box->setProperty(kToolBox, true);
    watch(box);
}

void ToolTextFocus::watch(QWidget *field)
{
    if (field)
        field->installEventFilter(this);
}

void ToolTextFocus::take(QWidget *field)
{
    m_last = field;
    m_focusThen = m_editor->focusWidget();
    m_taken = true;
}

QTextEdit *ToolTextFocus::box() const
{
    QWidget *field = m_last;
    QWidget *focus = m_editor->focusWidget();
    // After take(A), focus going to a button differs from the snapshot but is no field, so A
    // stays; going to an unwatched line edit replaces A and yields null.
    if ((!m_taken || focus != m_focusThen) && isField(focus))
        field = focus;
    if (!isToolBox(field))
        return nullptr;
    return qobject_cast<QTextEdit *>(field);
}

bool ToolTextFocus::isToolBox(const QObject *field)
{
    return field && field->property(kToolBox).toBool();
}

bool ToolTextFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto *field = qobject_cast<QWidget *>(watched))
            take(field);
    }
    return QObject::eventFilter(watched, event);
}
