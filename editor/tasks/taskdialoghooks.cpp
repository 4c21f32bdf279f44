#include "taskdialoghooks.h"

#include "editorglobals.h"
#include "frmmessageboxdialog.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>

namespace {

TaskDialogHooks::NoticeHook &noticeHook()
{
    static TaskDialogHooks::NoticeHook hook;
    return hook;
}

TaskDialogHooks::OpenFilesHook &openFilesHook()
{
    static TaskDialogHooks::OpenFilesHook hook;
    return hook;
}

} // namespace

void TaskDialogHooks::notice(QWidget *parent, const QString &text)
{
    if (noticeHook()) {
        noticeHook()(parent, text);
        return;
    }
    const bool confirmed = g_dialogConfirmed;
    // A window of its own, centred over the dialog: the editor's box made inside a dialog
    // smaller than itself would be cut at the dialog's edges.
    FrmMessageBoxDialog box;
    box.setMessage(text, 1);
    box.adjustSize();
    box.layout()->activate();
    // A long list of columns wraps instead of running off the screen.
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int widest = screen ? screen->availableGeometry().width() * 3 / 4 : 1000;
    auto *message = box.findChild<QLabel *>(QStringLiteral("label_message"));
    if (message && box.width() > widest) {
        message->setWordWrap(true);
        // The layouts between the label and the box learn that it now wraps.
        for (QWidget *w = message; w && w != &box; w = w->parentWidget())
            w->updateGeometry();
        box.layout()->invalidate();
        box.setFixedWidth(widest);
        box.setFixedHeight(qMax(box.height(), box.layout()->totalHeightForWidth(widest)));
    }
    if (parent && parent->isVisible())
        box.move(parent->window()->geometry().center() - box.rect().center());
    box.exec();
    g_dialogConfirmed = confirmed;
}

QStringList TaskDialogHooks::getOpenFileNames(QWidget *parent, const QString &caption, const QString &dir,
                                              const QString &filter)
{
    if (openFilesHook())
        return openFilesHook()(parent, caption, dir, filter);
    return QFileDialog::getOpenFileNames(parent, caption, dir, filter);
}

void TaskDialogHooks::setNoticeHook(NoticeHook hook)
{
    noticeHook() = std::move(hook);
}

void TaskDialogHooks::setOpenFilesHook(OpenFilesHook hook)
{
    openFilesHook() = std::move(hook);
}
