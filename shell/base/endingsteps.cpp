#include "endingsteps.h"

#include "application.h"
#include "endingboxes.h"
#include "endingwait.h"
#include "filework.h"
#include "progressmark.h"

#include <QCoreApplication>
#include <QDrag>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace {
// How often the ending looks whether the loops it runs in have unwound.
constexpr int unwindPollMs = 20;

void logLine(const QString &line)
{
    Application::logInfo(QStringLiteral("EndingSteps: ") + line);
}

// A drag runs a loop of its own, neither a box nor a wait, until the button is let go: it ends
// here (as Escape ends it, nothing dropped). Nothing happens when none runs.
void endDrag()
{
    QDrag::cancel();
}
} // namespace

EndingSteps::EndingSteps(QObject *parent)
    : QObject(parent)
{
    EndingBoxes::install();
}

EndingSteps::~EndingSteps()
{
    EndingBoxes::setAnswer(EndingBoxes::Answer::Teacher);
    EndingWait::setEnding(false);
}

void EndingSteps::setWindow(QWidget *window)
{
    m_window = window;
}

bool EndingSteps::endWithNobody()
{
    if (m_ending)
        return false;
    m_ending = true;
    // Nobody answers a box or waits for the platform from now on: a wait running is left.
    ProgressMark::mark();
    EndingBoxes::setAnswer(EndingBoxes::Answer::Nobody);
    EndingWait::setEnding(true);
    step();
    return true;
}

void EndingSteps::step()
{
    // The boxes on screen first, one at a time from the top, each as the one above unwinds; a box
    // in which its own work still runs (its OK waiting, a drag from its field) once that has.
    QWidget *box = EndingBoxes::topBox();
    if (box && !EndingBoxes::isBusy(box)) {
        EndingBoxes::settle(box);
        QTimer::singleShot(0, this, &EndingSteps::step);
        return;
    }
    // The window closes from the outermost loop, once every box and wait it ran in has unwound.
    if (box || QThread::currentThread()->loopLevel() > 1) {
        // A loop that is neither a box's nor a wait's is a drag's: it ends.
        const bool waiting = EndingWait::isWaiting();
        if (!m_toldOfLoop && (box || !waiting)) {
            m_toldOfLoop = true;
            const QString name = box ? QString::fromLatin1(box->metaObject()->className()) : QString();
            logLine(waiting ? QStringLiteral("a wait for the platform runs inside %1 (its OK): the box is settled once it "
                                             "has unwound, its OK not run again")
                                  .arg(name)
                    : box ? QStringLiteral("a loop of its own runs inside %1 (a drag): it ends, then the box is settled")
                                .arg(name)
                          : QStringLiteral("a loop that is neither a box nor a wait runs (a drag): it ends"));
        }
        endDrag();
        QTimer::singleShot(unwindPollMs, this, &EndingSteps::step);
        return;
    }
    ProgressMark::mark();
    if (!closeWindow())
        logLine(QStringLiteral("the window stayed open (something could not be saved); the program ends all the same"));
    QCoreApplication::quit();
}

bool EndingSteps::closeWindow()
{
    if (!m_window || !m_window->isVisible())
        return true;
    return m_window->close();
}

bool EndingSteps::commitData(const std::function<bool()> &mayAsk)
{
    logLine(QStringLiteral("the session ends: the window closes as by its ×"));
    // A drag ends before anything is settled or saved; its loop unwinds once this returns.
    endDrag();
    // A save's file work going in finishes first (it may come to a box of its own).
    if (FileWork::busy()) {
        logLine(QStringLiteral("a save's file work is going in: it finishes first"));
        QEventLoop loop;
        QTimer look;
        connect(&look, &QTimer::timeout, &loop, [&loop] {
            if (!FileWork::busy())
                loop.quit();
        });
        look.start(unwindPollMs);
        while (FileWork::busy())
            EndingWait::runToTheEnd(loop, QEventLoop::ExcludeUserInputEvents);
    }
    EndingBoxes::setAnswer(EndingBoxes::Answer::AskFirst, mayAsk);
    bool stays = false;
    // The loops of the boxes settled here, which unwind only once this returns.
    int quitting = 0;
    for (QWidget *box = EndingBoxes::topBox(), *last = nullptr; box && box != last && !stays;
         last = box, box = EndingBoxes::topBox()) {
        // Its OK runs beneath this request (it waits for the platform): it goes on afterwards and
        // is not run a second time. A loop of its own that is no wait is a drag's, ended above.
        if (EndingBoxes::isBusy(box, quitting) && EndingWait::isWaiting()) {
            logLine(QStringLiteral("the work of %1 still runs inside it: it is left to finish, not answered again")
                        .arg(QString::fromLatin1(box->metaObject()->className())));
            break;
        }
        const bool innermost = EndingBoxes::loopLevelOf(box) == QThread::currentThread()->loopLevel() - quitting;
        stays = !EndingBoxes::settle(box);
        if (!stays && innermost)
            ++quitting;
    }
    if (!stays && FileWork::waiting()) {
        // Beneath this request the save's own steps still end (its wait unwinds once this
        // returns): the window closes after them, as by its ×.
        logLine(QStringLiteral("the window closes once the save going in is done"));
        FileWork::afterWork(this, [this] { closeWindow(); });
        EndingBoxes::setAnswer(EndingBoxes::Answer::Teacher);
        return true;
    }
    const bool closed = !stays && closeWindow();
    const bool asked = EndingBoxes::answer() == EndingBoxes::Answer::Teacher;
    EndingBoxes::setAnswer(EndingBoxes::Answer::Teacher);
    if (closed)
        return true;
    if (!asked) {
        logLine(QStringLiteral("the window stayed open (something could not be saved); nobody could be asked"));
        return true;
    }
    logLine(QStringLiteral("the teacher stayed: the logout is cancelled"));
    return false;
}
