#include "endingsteps.h"

#include "application.h"
#include "endingboxes.h"
#include "endingwait.h"
#include "progressmark.h"

#include <QCoreApplication>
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
    // The boxes on screen first, one at a time from the top, each as the one above unwinds.
    if (QWidget *box = EndingBoxes::topBox()) {
        EndingBoxes::settle(box);
        QTimer::singleShot(0, this, &EndingSteps::step);
        return;
    }
    // The window closes from the outermost loop, once every box and wait it ran in has unwound.
    if (QThread::currentThread()->loopLevel() > 1) {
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
    EndingBoxes::setAnswer(EndingBoxes::Answer::AskFirst, mayAsk);
    bool stays = false;
    for (QWidget *box = EndingBoxes::topBox(), *last = nullptr; box && box != last && !stays;
         last = box, box = EndingBoxes::topBox())
        stays = !EndingBoxes::settle(box);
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
