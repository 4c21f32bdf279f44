#pragma once

#include <QString>

class QWidget;

// What a teacher typed into a box the program ends with, and what became of it: read from the box
// (TypedBox, whose TypedFields never read a password or a read-only field), handed on by the box's
// own OK, and named in the day's log with what was typed, so that nothing she typed goes without a
// word. What happens to the box is EndingBoxes' to decide.
class TypedRecord
{
public:
    TypedRecord() = delete;

    // What was typed into box and is not handed on yet; "" for a box that takes no typing.
    static QString typed(const QWidget *box);
    // Hands what box holds on as its OK hands it on. True when that took it: the box is gone.
    static bool handOn(QWidget *box);
    // The teacher stays in box, with what she typed.
    static void stays(const QWidget *box);
    // box closed as its "no"; typed (may be "") was not taken.
    static void closed(const QWidget *box, const QString &typed);
};
