#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// The field of an editor that has or last had the keyboard focus, among the fields it watches
// (text boxes and line edits): what the editors' focus routines look at. It follows focus-in
// events, so it answers also while the editor's window is not the active one; before any such
// event it answers the editor's own focus widget.
class LastFocusBox : public QObject
{
    Q_OBJECT

public:
    explicit LastFocusBox(QWidget *editor);

    void watch(QWidget *field);
    QWidget *widget() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_editor;
    QPointer<QWidget> m_last;
};
