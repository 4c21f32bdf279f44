#pragma once

#include <QString>

class CTipsDialog;
class QObject;
class QWidget;

// The short toast of the course pages, kept in one member per window: made when the
// member is null, reused while it is up, and hidden and deleted after its time. A later
// toast in the same member keeps it up for its own full time.
class CourseToast
{
public:
    CourseToast() = delete;

    // member: the window's toast pointer; owner: the window (the timer dies with it). Shown in
    // the middle of the active window, or, with atTopOf, across the top of that widget (over a
    // window's tool bar, where it covers none of the fields she types in).
    static void show(CTipsDialog *&member, QObject *owner, const QString &text, int ms = 3000,
                     const QWidget *atTopOf = nullptr);
    // Takes the member's toast down before its time (a word said while something lasts).
    static void hide(CTipsDialog *&member);
    // The text the member's toast shows; "" when there is none or it is hidden.
    static QString text(const CTipsDialog *member);
};
