#pragma once

#include <QPlainTextEdit>

// A plain text field that also takes a paste whose clipboard holds only HTML (a copy from a
// web page in some browsers): the HTML's text goes in, never its markup.
class PlainTextField : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit PlainTextField(QWidget *parent = nullptr);

    // The text a paste of source gives; "" when it carries none.
    static QString pastedText(const QMimeData *source);

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};
