#include "dialogrunner.h"

#include "frmmessageboxdialog.h"

#include <QDialog>
#include <QMenu>

namespace {
DialogRunner::Runner &runner()
{
    static DialogRunner::Runner r;
    return r;
}
DialogRunner::MenuRunner &menuRunner()
{
    static DialogRunner::MenuRunner r;
    return r;
}
} // namespace

int DialogRunner::exec(QDialog *dialog)
{
    if (!runner())
        return dialog->exec();
    // As exec() does, the run's result is what the dialog answered in it (a runner presses its
    // buttons), not what an earlier run left.
    dialog->setResult(QDialog::Rejected);
    runner()(dialog);
    return dialog->result();
}

void DialogRunner::showNotice(const QString &text)
{
    auto *box = new FrmMessageBoxDialog();
    box->setMessage(text, 1);
    exec(box);
    delete box;
}

void DialogRunner::execMenu(QMenu *menu, const QPoint &globalPos)
{
    if (menuRunner()) {
        menuRunner()(menu, globalPos);
        return;
    }
    menu->exec(globalPos);
}

void DialogRunner::setRunner(const Runner &r)
{
    runner() = r;
}

void DialogRunner::setMenuRunner(const MenuRunner &r)
{
    menuRunner() = r;
}
