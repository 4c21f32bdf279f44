#pragma once

#include <QString>

#include <functional>

class QDialog;
class QObject;

// Where the family's pop-ups get the clear-format paste box ("CClearformatDialog", another
// family's dialog that the window's page table makes): the table's row hands its maker and its
// preparation over when it makes one of this family's editors. Without them the pop-ups' paste
// tool does nothing.
class ClearFormatSource
{
public:
    ClearFormatSource() = delete;

    using Maker = std::function<QDialog *()>;
    using Prepare = std::function<void(QDialog *)>;
    static void set(const Maker &maker, const Prepare &prepare);

    // A new paste box (null when there is no maker or it made none). Its text goes in by paste()
    // as the box is accepted, before its loop returns: an ending saves from inside that loop.
    static QDialog *make(QObject *owner, const std::function<void()> &paste);
    // Its InitDialog: clears the paste box. The box ends accepted when its text is to be inserted.
    static void prepare(QDialog *dialog);
    // The plain text of its paste box.
    static QString pastedText(QDialog *dialog);
};
