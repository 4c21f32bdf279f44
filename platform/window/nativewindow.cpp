#include "nativewindow.h"

#include <QByteArray>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLibrary>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>

#include <cstdint>
#include <cstdlib>

namespace {

// The few libxcb calls needed to ask for the compositing manager's selection. The library
// is loaded at run time so that the program does not link against X11.
struct XcbCookie { unsigned int sequence; };
struct XcbAtomReply { uint8_t responseType; uint8_t pad0; uint16_t sequence; uint32_t length; uint32_t value; };

using XcbConnect = void *(*)(const char *, int *);
using XcbConnectionHasError = int (*)(void *);
using XcbDisconnect = void (*)(void *);
using XcbInternAtom = XcbCookie (*)(void *, uint8_t, uint16_t, const char *);
using XcbInternAtomReply = XcbAtomReply *(*)(void *, XcbCookie, void **);
using XcbGetSelectionOwner = XcbCookie (*)(void *, uint32_t);
using XcbGetSelectionOwnerReply = XcbAtomReply *(*)(void *, XcbCookie, void **);

bool x11CompositingManagerRunning()
{
    QLibrary xcb(QStringLiteral("xcb"), 1);
    if (!xcb.load())
        return false;
    auto connect = reinterpret_cast<XcbConnect>(xcb.resolve("xcb_connect"));
    auto hasError = reinterpret_cast<XcbConnectionHasError>(xcb.resolve("xcb_connection_has_error"));
    auto disconnect = reinterpret_cast<XcbDisconnect>(xcb.resolve("xcb_disconnect"));
    auto internAtom = reinterpret_cast<XcbInternAtom>(xcb.resolve("xcb_intern_atom"));
    auto internAtomReply = reinterpret_cast<XcbInternAtomReply>(xcb.resolve("xcb_intern_atom_reply"));
    auto getOwner = reinterpret_cast<XcbGetSelectionOwner>(xcb.resolve("xcb_get_selection_owner"));
    auto getOwnerReply = reinterpret_cast<XcbGetSelectionOwnerReply>(xcb.resolve("xcb_get_selection_owner_reply"));
    if (!connect || !hasError || !disconnect || !internAtom || !internAtomReply || !getOwner || !getOwnerReply)
        return false;

    int screen = 0;
    void *connection = connect(nullptr, &screen);
    if (!connection)
        return false;
    bool running = false;
    if (!hasError(connection)) {
        const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
        XcbAtomReply *atom = internAtomReply(connection, internAtom(connection, 1, uint16_t(name.size()), name.constData()), nullptr);
        if (atom && atom->value != 0) {
            XcbAtomReply *owner = getOwnerReply(connection, getOwner(connection, atom->value), nullptr);
            running = owner && owner->value != 0;
            std::free(owner);
        }
        std::free(atom);
    }
    disconnect(connection);
    return running;
}

} // namespace

namespace NativeWindow {

bool bringToForeground(QWidget *window)
{
    if (!window)
        return false;
    QWidget *top = window->window();
    if (top->isMinimized())
        top->setWindowState((top->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    top->raise();
    top->activateWindow();
    return true;
}

bool startSystemMove(QWidget *window)
{
    if (!window)
        return false;
    QWindow *handle = window->window()->windowHandle();
    return handle && handle->startSystemMove();
}

bool compositingAvailable()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb")) {
        // Asked once: a compositing manager that starts later is not noticed.
        static const bool running = x11CompositingManagerRunning();
        return running;
    }
    // Wayland always composes; the offscreen and minimal platforms draw into images.
    return !platform.isEmpty();
}

bool extendFrameIntoClientArea(QWidget *window, const QMargins &margins)
{
    Q_UNUSED(margins)
    if (!window || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    return compositingAvailable();
}

void keepAboveBoards(QWidget *dialog)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    // A desktop's platform theme (GTK's, for one) puts its own file dialog in place of Qt's: a
    // window of the desktop's toolkit that these flags never reach, stacked by the window
    // manager under the board while it blocks it.
    if (auto *files = qobject_cast<QFileDialog *>(dialog))
        files->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setWindowFlags(dialog->windowFlags() | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint);
}

void warnAboveBoards(QWidget *board, const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, board);
    keepAboveBoards(&box);
    box.exec();
}

} // namespace NativeWindow
