#pragma once

#include <QStringList>

class QTextEdit;
class QWidget;

// What a teacher does to move the text of a field: selects it all, cuts it and pastes it back,
// through the program's clipboard, waiting until the paste is in.
class FieldCutAndPaste
{
public:
    FieldCutAndPaste() = delete;

    // Cuts the whole text of field and pastes it back; false when the paste did not come in.
    static bool cutAndPaste(QTextEdit *field);
    // Does so in every rich page text field of root that holds something; gives each field's name
    // with the number of the program's own pictures (":/...") it held, as "name:count".
    static QStringList everyRichField(QWidget *root);
    // The program's own pictures field holds.
    static int ownPictures(const QTextEdit *field);
};
