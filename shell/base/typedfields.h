#pragma once

#include <QHash>
#include <QString>

class QObject;
class QWidget;

// What the text fields of a box hold as it opens, so that what was typed into it since can be
// told (TypedBox::typedText). Every line, rich and plain text field inside the box counts, rows
// made after the opening too; a field nobody types into (read only) or one that hides what is
// typed (a password) never does, so that no secret reaches the log.
class TypedFields
{
public:
    // What the fields of box hold now is what it opens with.
    void open(const QWidget *box);
    // The texts of the fields in box that differ from what they opened with, joined by " / "
    // (a field emptied reads "(emptied)"); "" when none differs.
    QString typed(const QWidget *box) const;

private:
    QHash<const QObject *, QString> m_opened;
};
