#pragma once

#include <QPixmap>

class QScreen;
class QWidget;

// A still picture of a whole screen, at the picture's own pixel size.
namespace ScreenGrab {

QPixmap grabScreen(QScreen *screen);
// The screen the widget's window lies on (the primary screen when it has none yet).
QScreen *screenOf(const QWidget *widget);

} // namespace ScreenGrab
