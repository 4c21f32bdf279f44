#pragma once

#include <QObject>

class QWidget;

// A box a teacher types into opens active, with the focus in its first field, at every showing
// (show(), exec(); not the window system's showing of its window restored, which keeps her focus).
// A box made once and shown again would give the focus back to the widget that had it when it
// closed (its OK button, its last field), and a frameless window shown without a loop of its own
// is not made active by every window system: what she types at once would go elsewhere, or
// nowhere. The first field is the first line or text field of the box's tab order that takes
// typing now (shown, enabled, not read only); a box without one keeps what Qt gives it.
class FirstFieldFocus : public QObject
{
    Q_OBJECT
public:
    // Watches the showings of box; a box watched already stays so once.
    static void install(QWidget *box);
    // The field of box that takes the focus as it shows; none for a box without a field.
    static QWidget *firstField(const QWidget *box);
    // The focus to the first field of area, a part of a box shown in the place of another (a step
    // of a wizard), which would otherwise take back the widget it had the last time; true when
    // area has a field.
    static bool give(QWidget *area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit FirstFieldFocus(QWidget *box);
};
