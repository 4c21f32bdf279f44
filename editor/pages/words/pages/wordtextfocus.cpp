/*
 * Remembers the text box last selected in or focused, with a copy of its selected text. Only a
 * QTextEdit whose object name holds "textEdit" is accepted.
 */
#include "wordtextfocus.h"

#include <QDebug>
#include <QEvent>
#include <QTextEdit>

QTextEdit *WordTextFocus::focusBox(QWidget *dialog)
{
    QWidget *focus = dialog ? dialog->focusWidget() : nullptr;
    if (focus && focus->objectName().contains(QLatin1String("textEdit")))
        return qobject_cast<QTextEdit *>(focus);
    return nullptr;
}

void WordTextFocus::selectionChanged(QWidget *dialog, QObject *sender)
{
    // Forgotten first, so a change with no usable box leaves no stale target behind.
    m_edit = nullptr;
    m_selected.clear();
    auto *edit = qobject_cast<QTextEdit *>(sender);
    if (!edit || !edit->objectName().contains(QLatin1String("textEdit")))
        edit = focusBox(dialog);
    if (!edit)
        return;
    m_edit = edit;
    m_selected = edit->textCursor().selectedText();
    qDebug() << "widgetObj:" << edit->objectName();
}

void WordTextFocus::focusEvent(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::FocusIn)
        return;
    auto *edit = qobject_cast<QTextEdit *>(watched);
    if (!edit || !edit->objectName().contains(QLatin1String("textEdit")))
        return;
    m_edit = edit;
    m_selected = edit->textCursor().selectedText();
}

QTextEdit *WordTextFocus::box(QWidget *dialog)
{
    // When the focus is on something else, the recorded box and its text stay in use.
    if (QTextEdit *focus = focusBox(dialog)) {
        m_edit = focus;
        m_selected = focus->textCursor().selectedText();
    }
    return m_edit;
}
