#pragma once

#include <QObject>
#include <QString>

// A box that holds what a teacher typed and has not handed on yet (a name, a question). When the
// program ends with such a box open, what it holds is handed on as the box's own OK hands it on,
// wherever that OK takes it; what it does not take is named in the log, or the teacher is asked
// where she can be (EndingBoxes decides, TypedRecord names it in the log). A QObject box declares it with Q_INTERFACES(TypedBox);
// TypedFields tells what was typed into its fields.
class TypedBox
{
public:
    virtual ~TypedBox() = default;

    // What was typed since the box opened and is not handed on yet; empty when nothing was.
    virtual QString typedText() const = 0;
    // What the box's OK does, handing what it holds on before it returns (an ending saves from
    // inside the box's loop); the box stays open where its OK does not take what it holds. A box
    // whose OK only reaches the platform does nothing here: an ending asks the platform nothing.
    virtual void confirmTyped() = 0;
};

#define TypedBox_iid "vemo.TypedBox"
Q_DECLARE_INTERFACE(TypedBox, TypedBox_iid)
