#pragma once

#include "plaintextfield.h"

// The editor inside the text frame: it reports every focus loss (that ends the text) and lets
// only committed input-method text in, so no uncommitted composition is ever shown. What is
// pasted, dropped or committed is bounded as in every text field (PlainTextField), the notice
// beside the frame, which is as small as its text.
class VEMOWhiteBoard_PlainTextEdit : public PlainTextField
{
    Q_OBJECT
public:
    explicit VEMOWhiteBoard_PlainTextEdit(QWidget *parent = nullptr);

signals:
    void focusOut();

protected:
    void focusOutEvent(QFocusEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
};
