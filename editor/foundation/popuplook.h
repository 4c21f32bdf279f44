#pragma once

#include <QColor>

class QDialog;
class QWidget;

// The look every pop-up of the editor shares: a frameless window whose painted background
// widget floats on a transparent window with a soft grey shadow around it. A pop-up a teacher
// types into opens with the focus in its first field, every time (FirstFieldFocus).
class PopupLook
{
public:
    PopupLook() = delete;

    static void apply(QDialog *dialog, QWidget *background, const QColor &shadow = QColor(0xbc, 0xbc, 0xbc));
};
