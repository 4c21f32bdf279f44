#include "dialogrunner.h"

#include "application.h"
#include "endingboxes.h"
#include "endingwait.h"
#include "frmmessageboxdialog.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QMenu>
#include <QVector>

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

// Time spent in boxes by the depth they were opened at (0: over no other box): a box inside
// another counts for the work the outer one runs, not again for the work around it.
struct BoxTime
{
    QVector<QElapsedTimer> open;
    QVector<qint64> closedMs;
    qint64 msAt(int depth) const
    {
        const qint64 closed = depth < closedMs.size() ? closedMs.at(depth) : 0;
        return closed + (depth < open.size() ? open.at(depth).elapsed() : 0);
    }
};
BoxTime &boxTime()
{
    static BoxTime time;
    return time;
}

class InBox
{
public:
    InBox()
    {
        BoxTime &time = boxTime();
        time.open.append(QElapsedTimer());
        time.open.last().start();
    }
    ~InBox()
    {
        BoxTime &time = boxTime();
        const int depth = time.open.size() - 1;
        if (time.closedMs.size() <= depth)
            time.closedMs.resize(depth + 1);
        time.closedMs[depth] += time.open.takeLast().elapsed();
    }
    InBox(const InBox &) = delete;
    InBox &operator=(const InBox &) = delete;
};
} // namespace

DialogRunner::BoxMark DialogRunner::boxMark()
{
    const int depth = boxTime().open.size();
    return {depth, boxTime().msAt(depth)};
}

qint64 DialogRunner::readingMsSince(const BoxMark &mark)
{
    return boxTime().msAt(mark.depth) - mark.ms;
}

namespace {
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
    const InBox reading;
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
    auto *box = new FrmMessageBoxDialog();
    box->setMessage(text, 1);
    exec(box);
    delete box;
}

void DialogRunner::execMenu(QMenu *menu, const QPoint &globalPos)
{
    const InBox reading;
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
