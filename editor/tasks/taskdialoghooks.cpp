#include "taskdialoghooks.h"

#include "dialogrunner.h"
#include "frmmessageboxdialog.h"

#include <QFileDialog>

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
    // A window of its own, centred over the dialog: the editor's box made inside a dialog
    // smaller than itself would be cut at the dialog's edges.
    FrmMessageBoxDialog box;
    box.setMessage(text, 1);
    if (parent && parent->isVisible())
        box.move(parent->window()->geometry().center() - box.rect().center());
    // Run as every box is, so the time it is read is no platform request's time.
    DialogRunner::exec(&box);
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
