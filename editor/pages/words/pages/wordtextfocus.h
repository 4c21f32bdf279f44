#pragma once

#include <QPointer>
#include <QString>
#include <QTextEdit>

class QEvent;
class QObject;
class QWidget;

// The text box of a word page the window's tone and pinyin tools act on: the box whose
// selection changed last, or the box that has the focus when a tool is pressed (a box whose
// name holds "textEdit"); none once that box is gone.
class WordTextFocus
{
public:
    // The page's editSelectionChanged: sender is the box whose selection changed (null: the
    // dialog's focus box decides).
    void selectionChanged(QWidget *dialog, QObject *sender);
    // A box (a "textEdit") that takes the focus becomes the tools' box; for the page's event
    // filter, which watches its boxes.
    void focusEvent(QObject *watched, QEvent *event);
    // The box for a tool: the focus box when there is one, else the one recorded last.
    QTextEdit *box(QWidget *dialog);
    QTextEdit *current() const { return m_edit; }
    QString selectedText() const { return m_selected; }

private:
    static QTextEdit *focusBox(QWidget *dialog);

    QPointer<QTextEdit> m_edit;
    QString m_selected;
};
