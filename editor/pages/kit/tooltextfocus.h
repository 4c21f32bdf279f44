#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class QTextEdit;

// The text box of an editor that the window's text tools act on: the field of the editor that
// last took the keyboard focus, when that field was made one of the tools' boxes (addBox)
// when it was made. Focus that goes to another field of the editor (a line edit, a box the
// tools do not act on) leaves none; focus that goes to a button or a list of the editor, or
// out of the editor (the window's tool bar, another window), keeps the box; none once the box
// is gone. It follows the focus-in events of the fields it watches and the editor's own focus
// widget, which Qt moves without an event while the editor's window is not the active one:
// whichever moved last counts.
class ToolTextFocus : public QObject
{
    Q_OBJECT

public:
    explicit ToolTextFocus(QWidget *editor);

    // Makes box one of the tools' boxes and watches it; boxes made at run time too, when
    // they are made.
    void addBox(QTextEdit *box);
    // Watches another field of the editor: the focus there leaves the tools no box.
    void watch(QWidget *field);
    // The teacher works in field now although no focus event came (its selection changed).
    void take(QWidget *field);

    // The box the tools act on; null when there is none.
    QTextEdit *box() const;

    // Whether field was made one of the tools' boxes.
    static bool isToolBox(const QObject *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_editor;
    QPointer<QWidget> m_last;
    // The editor's focus widget when m_last took the focus: once it moves on, it is newer.
    QPointer<QWidget> m_focusThen;
    bool m_taken = false;
};
