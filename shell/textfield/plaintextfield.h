#pragma once

#include "boundedtextfield.h"

#include <QPlainTextEdit>

// A plain text field that also takes a paste whose clipboard holds only HTML (a copy from a
// web page in some browsers): the HTML's text goes in, never its markup. What is pasted or
// dropped is bounded before it is read (PasteBound), and no more text is taken than the field
// has room for (maxLength); a paste cut so is told in a short notice on the field, as is one
// whose bound left no text. An input method's text is held to the same bound (BoundedTextField).
class PlainTextField : public BoundedTextField<QPlainTextEdit>
{
    Q_OBJECT

public:
    explicit PlainTextField(QWidget *parent = nullptr);

    // The characters the field takes at most from a paste, with those it has (-1: no limit).
    void setMaxLength(int maxLength) { m_maxLength = maxLength; }
    int maxLength() const { return m_maxLength; }

    struct Paste
    {
        QString text;         // "" when the paste carries none
        bool cut = false;     // the field's room cut it
        bool large = false;   // beyond the bound of pastes: its beginning alone
        bool nothing = false; // it held something, but no text
    };
    // What a paste of source gives a field with room characters left (-1: any).
    static Paste pasted(const QMimeData *source, int room = -1);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    int m_maxLength = -1;
};
