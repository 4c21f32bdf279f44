#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// The child of a dialog that has or last had the keyboard focus, among the widgets it watches
// (text boxes and line edits): what the family's focus routines look at. It follows focus-in
// events, so it answers also while the dialog's window is not active; before any focus event
// it answers the dialog's own focus widget.
class LastFocus : public QObject
{
    Q_OBJECT

public:
    explicit LastFocus(QWidget *dialog);

    void watch(QWidget *widget);
    QWidget *widget() const;
    void forget() { m_last.clear(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_dialog;
    QPointer<QWidget> m_last;
};
