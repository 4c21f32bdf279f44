/*
 * Takes a still of one screen; screenOf gives the screen to pass in, and a null screen yields a
 * null pixmap.
 */
#include "screengrab.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace ScreenGrab {

QPixmap grabScreen(QScreen *screen)
{
    if (!screen)
        return QPixmap();
    // Window 0 with no rectangle: this whole screen.
    return screen->grabWindow(0);
}

QScreen *screenOf(const QWidget *widget)
{
    if (widget) {
        if (QWindow *handle = widget->window()->windowHandle()) {
            if (handle->screen())
                return handle->screen();
        }
        // No native window yet: the widget's centre decides, which may lie off every screen.
        if (QScreen *screen = QGuiApplication::screenAt(widget->mapToGlobal(widget->rect().center())))
            return screen;
    }
    return QGuiApplication::primaryScreen();
}

} // namespace ScreenGrab
