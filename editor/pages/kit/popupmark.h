#pragma once

class QTextCharFormat;
class QTextCursor;

// The pop-up marks of the text pages: a mark picture whose anchor names the pop-up's number.
class PopupMark
{
public:
    PopupMark() = delete;

    // Selects, in cursor, the character before its position; true with that mark's number when
    // the character is a mark with a number in the editor's form (digits). Nothing is selected
    // at the start of the text.
    static bool numberBefore(QTextCursor &cursor, int *number);
    // The number the anchor of a picture's format names, when it is one in the editor's form
    // (digits): "-3" or "+3" would open an empty pop-up that saves over another.
    static bool numberOf(const QTextCharFormat &format, int *number);
};
