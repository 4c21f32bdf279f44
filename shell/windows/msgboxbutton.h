#pragma once

#include <QPushButton>

// A button of the message box; its own class so that the style sheet can address it.
class MsgBoxButton : public QPushButton
{
    Q_OBJECT
public:
    explicit MsgBoxButton(const QString &text, QWidget *parent = nullptr);
};
