#include "modalboxes.h"

#include "application.h"
#include "progressmark.h"
#include "typedbox.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {
// GUI thread only, as the boxes are.
ModalBoxes::Answer g_answer = ModalBoxes::Answer::Teacher;
std::function<bool()> g_mayAsk;
QPointer<ModalBoxes> g_filter;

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

bool isBox(const QWidget *w)
{
    return w->isWindow() && (w->isModal() || w->windowType() == Qt::Popup);
}

QString describe(const QWidget *box)
{
    return QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(box->metaObject()->className()), box->windowTitle());
}

void log(const QString &line)
{
    Application::logInfo(QStringLiteral("ModalBoxes: ") + line);
}

// Closing a box is its "no"; a box that will not close is hidden, which ends its loop too.
void closeBox(QWidget *box)
{
    if (auto *dialog = qobject_cast<QDialog *>(box))
        dialog->reject();
    else
        box->close();
    if (box->isVisible())
        box->hide();
}

// The teacher, asked as for a page that could not be saved: true when she stays.
bool staysInBox(QWidget *box)
{
    QMessageBox ask(QMessageBox::Question, box->windowTitle(),
                    ModalBoxes::tr("What was typed in \"%1\" is not saved.\nKeep editing: stay here, what was typed "
                                   "is still there.\nLeave without saving: what was typed is lost.")
                        .arg(box->windowTitle()),
                    QMessageBox::NoButton, box);
    ask.setObjectName(QStringLiteral("ModalBoxesLeaveQuestion"));
    QPushButton *stay = ask.addButton(ModalBoxes::tr("Keep editing"), QMessageBox::RejectRole);
    QPushButton *leave = ask.addButton(ModalBoxes::tr("Leave without saving"), QMessageBox::AcceptRole);
    ask.setDefaultButton(stay);
    ask.exec();
    return ask.clickedButton() != leave;
}
} // namespace

ModalBoxes::ModalBoxes(QObject *parent)
    : QObject(parent)
{
}

void ModalBoxes::install()
{
    if (g_filter || !qApp)
        return;
    g_filter = new ModalBoxes(qApp);
    qApp->installEventFilter(g_filter);
}

void ModalBoxes::setAnswer(Answer answer, const std::function<bool()> &mayAsk)
{
    g_answer = answer;
    g_mayAsk = answer == Answer::AskFirst ? mayAsk : std::function<bool()>();
}

ModalBoxes::Answer ModalBoxes::answer()
{
    return g_answer;
}

ModalBoxes::Answer ModalBoxes::resolve()
{
    if (g_answer != Answer::AskFirst)
        return g_answer;
    // While the session manager is asked nobody answers a box; then its answer holds.
    const std::function<bool()> mayAsk = std::move(g_mayAsk);
    g_answer = Answer::Nobody;
    const bool may = mayAsk && mayAsk();
    g_answer = may ? Answer::Teacher : Answer::Nobody;
    log(may ? QStringLiteral("the session manager lets the teacher be asked")
            : QStringLiteral("the session manager lets nobody be asked"));
    return g_answer;
}

QWidget *ModalBoxes::topBox()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::activeModalWidget();
}

bool ModalBoxes::settle(QWidget *box)
{
    ProgressMark::mark();
    auto *typing = qobject_cast<TypedBox *>(box);
    const QString typed = typing ? typing->typedText() : QString();
    if (!typed.isEmpty()) {
        typing->confirmTyped();
        if (!box->isVisible()) {
            log(QStringLiteral("what was typed in %1 was handed on as by its OK").arg(describe(box)));
            return true;
        }
        if (resolve() == Answer::Teacher && staysInBox(box)) {
            log(QStringLiteral("the teacher stays in %1").arg(describe(box)));
            return false;
        }
        log(QStringLiteral("%1 was closed; its OK did not take what was typed in it: \"%2\"").arg(describe(box), typed));
    } else {
        log(QStringLiteral("a box nobody can answer was closed: %1").arg(describe(box)));
    }
    closeBox(box);
    return true;
}

bool ModalBoxes::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    auto *w = static_cast<QWidget *>(watched);
    if (!w->isWindow())
        return QObject::eventFilter(watched, event);
    if (w->isModal())
        keepAbove(w);
    if (g_answer != Answer::Teacher && isBox(w)) {
        // From its own loop, once it runs.
        QTimer::singleShot(0, w, [w] {
            if (w->isVisible() && resolve() == Answer::Nobody)
                settle(w);
        });
    }
    return QObject::eventFilter(watched, event);
}
