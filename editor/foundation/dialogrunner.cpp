#include "dialogrunner.h"

#include "application.h"
#include "endingboxes.h"
#include "endingwait.h"
#include "filework.h"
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

// A test's runner stands in for the teacher only; a box nobody can answer runs for real, and
// EndingBoxes settles it. A logout that may ask asks here, before the box shows.
bool teacherAnswers()
{
    return EndingBoxes::resolve() == EndingBoxes::Answer::Teacher;
}

// While the program ends on a signal nobody reads a notice, and a request whose wait the ending
// left failed for the ending's sake, not the platform's: no box is made, the log keeps its words.
bool toldToTheLog(QDialog *dialog)
{
    const auto *box = qobject_cast<FrmMessageBoxDialog *>(dialog);
    if (!box || !box->isNotice() || !EndingWait::ending())
        return false;
    Application::logInfo(QStringLiteral("DialogRunner: not shown, the program ends: ") + box->message());
    return true;
}
} // namespace

int DialogRunner::exec(QDialog *dialog)
{
    if (toldToTheLog(dialog)) {
        dialog->setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    if (!teacherAnswers() || !runner())
        return dialog->exec();
    // As exec() does, the run's result is what the dialog answered in it (a runner presses its
    // buttons), not what an earlier run left.
    dialog->setResult(QDialog::Rejected);
    runner()(dialog);
    return dialog->result();
}

void DialogRunner::showNotice(const QString &text)
{
    // Told from a save's file work too: the box is the window's, shown on its thread.
    FileWork::onWindow([&text] {
        auto *box = new FrmMessageBoxDialog();
        box->setMessage(text, 1);
        exec(box);
        delete box;
    });
}

void DialogRunner::execMenu(QMenu *menu, const QPoint &globalPos)
{
    if (menuRunner() && teacherAnswers()) {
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
