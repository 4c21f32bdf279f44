#pragma once

class QDialog;
class QWidget;

// The look every pop-up of the editor shares: a frameless window whose painted background
// widget floats on a transparent window with a soft grey shadow around it.
class PopupLook
{
public:
    PopupLook() = delete;

    static void apply(QDialog *dialog, QWidget *background);
};
