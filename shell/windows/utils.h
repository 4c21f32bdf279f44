#pragma once

class QWidget;

namespace Utils {

// The window manager's frame shadow for w's window; false when there is none to be had.
bool createShadow(QWidget *w);

} // namespace Utils
