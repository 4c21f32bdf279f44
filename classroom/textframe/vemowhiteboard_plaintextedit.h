#pragma once

#include <QPlainTextEdit>

// The editor inside the text frame: it reports every focus loss (that ends the text) and lets
// only committed input-method text in, so no uncommitted composition is ever shown.
class VEMOWhiteBoard_PlainTextEdit : public QPlainTextEdit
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
