#include "modaltransience.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace {
// Types a window manager keeps above their transient parent; a plain window it stacks freely.
bool isTransientType(Qt::WindowType type)
{
    static const Qt::WindowType types[] = {Qt::Dialog, Qt::Sheet, Qt::Tool, Qt::Popup, Qt::SplashScreen,
                                           Qt::ToolTip, Qt::Drawer};
    for (Qt::WindowType t : types) {
        if (t == type)
            return true;
    }
    return false;
}

// A window on screen that a box can stand over: a window or a dialog, never a menu or a tip.
bool canBlock(const QWidget *candidate, const QWidget *box)
{
    if (!candidate || candidate == box || !candidate->isVisible() || !candidate->windowHandle())
        return false;
    const Qt::WindowType type = candidate->windowType();
    return type == Qt::Window || type == Qt::Dialog;
}
} // namespace

ModalTransience::ModalTransience(QObject *parent)
    : QObject(parent)
{
}

QWidget *ModalTransience::blockedWindow(const QWidget *box)
{
    // A box over another box blocks that box; the one being shown is not modal yet.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != box && modal->isVisible() && modal->windowHandle())
        return modal;
    QWidget *active = QApplication::activeWindow();
    if (canBlock(active, box))
        return active;
    if (QWidget *focus = QApplication::focusWidget()) {
        if (canBlock(focus->window(), box))
            return focus->window();
    }
    // Without a window manager nothing may be active: the first window on screen.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (canBlock(top, box))
            return top;
    }
    return nullptr;
}

bool ModalTransience::eventFilter(QObject *watched, QEvent *event)
{
    // Show comes before the window is mapped: what is set now is in place when it is.
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto *box = static_cast<QWidget *>(watched);
    QWindow *handle = box->windowHandle();
    if (!box->isWindow() || !box->isModal() || !handle || handle->transientParent())
        return QObject::eventFilter(watched, event);
    QWidget *blocked = blockedWindow(box);
    if (!blocked)
        return QObject::eventFilter(watched, event);
    if (!isTransientType(box->windowType())) {
        // The box's flags and its window's agree; its window is not made anew.
        const Qt::WindowFlags flags = (box->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog;
        box->overrideWindowFlags(flags);
        handle->setFlags(flags);
    }
    handle->setTransientParent(blocked->windowHandle());
    return QObject::eventFilter(watched, event);
}
