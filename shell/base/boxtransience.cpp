#include "boxtransience.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {
QPointer<BoxTransience> g_filter;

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

QWidget *blockedWindow(const QWidget *box)
{
    // A box over another box blocks that box; the one being shown is not modal yet.
    QWidget *modal = QApplication::activeModalWidget();
    if (modal && modal != box && modal->isVisible() && modal->windowHandle())
        return modal;
    // Then the window it was made for, else the one the teacher works in.
    const QWidget *parent = box->parentWidget();
    QWidget *candidates[] = {parent ? parent->window() : nullptr, QApplication::activeWindow(),
                             QApplication::focusWidget() ? QApplication::focusWidget()->window() : nullptr};
    for (QWidget *candidate : candidates) {
        if (canBlock(candidate, box))
            return candidate;
    }
    // Without a window manager nothing may be active: the first window on screen.
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (canBlock(top, box))
            return top;
    }
    return nullptr;
}

// Before the box's window is mapped (Show comes first), so the window manager reads it then.
void keepAbove(QWidget *box)
{
    QWindow *handle = box->windowHandle();
    QWidget *blocked = handle ? blockedWindow(box) : nullptr;
    if (!blocked)
        return;
    if (!isTransientType(box->windowType())) {
        // Qt writes WM_TRANSIENT_FOR only for dialog-like types. The box's flags and its
        // window's agree; its window is not made anew.
        const Qt::WindowFlags flags = (box->windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog;
        box->overrideWindowFlags(flags);
        handle->setFlags(flags);
    }
    // At every showing: a box shown again may stand over another window. A box shown over this
    // one while it was up last names it as the window it blocks; standing over that one now, this
    // box would block its own blocker, a ring Qt follows for ever. It leaves that chain first.
    QWindow *target = blocked->windowHandle();
    for (QWindow *w = target; w && w != handle; w = w->transientParent()) {
        if (w->transientParent() == handle)
            w->setTransientParent(handle->transientParent() == w ? nullptr : handle->transientParent());
    }
    if (target != handle)
        handle->setTransientParent(target);
}
} // namespace

BoxTransience::BoxTransience(QObject *parent)
    : QObject(parent)
{
}

void BoxTransience::install()
{
    if (g_filter || !qApp)
        return;
    g_filter = new BoxTransience(qApp);
    qApp->installEventFilter(g_filter);
}

bool BoxTransience::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if (w->isWindow() && w->isModal())
            keepAbove(w);
    }
    return QObject::eventFilter(watched, event);
}
