/*
 * Extends the window frame one pixel into each client side.
 */
#include "utils.h"

#include "nativewindow.h"

#include <QMargins>

namespace Utils {

bool createShadow(QWidget *w)
{
    return NativeWindow::extendFrameIntoClientArea(w, QMargins(1, 1, 1, 1));
}

} // namespace Utils
