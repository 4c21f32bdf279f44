#pragma once

#include "endingsteps.h"

#include <QObject>

#include <functional>

class QSessionManager;
class QSocketNotifier;
class QWidget;

// Ends the program the way its window's × does when it is ended from outside: SIGINT (Ctrl+C),
// SIGTERM (kill), SIGHUP (a closed terminal), a desktop's logout through the session manager, and
// a session manager whose connection breaks (as a logout with nobody to ask). This is the plumbing
// from outside into the event loop; what the ending then does is EndingSteps' to decide.
//
// The signal handler only writes to a pipe, which the event loop reads. A second signal ends the
// process at once; so does the deadline: the ending taking no step for that long (no box
// settled, no file of the save synced: ProgressMark), which a long save that goes on does not
// reach. A signal ignored when the program started (nohup, a background job) stays ignored. A
// write to a closed pipe (stderr of a terminal gone) fails instead of ending the process. One per
// process.
class EndSignals : public QObject
{
    Q_OBJECT
public:
    static constexpr int defaultDeadlineMs = 10000;

    explicit EndSignals(int deadlineMs = defaultDeadlineMs, QObject *parent = nullptr);
    ~EndSignals() override;

    // The window whose close path ends the program; without one the program just quits.
    void setWindow(QWidget *window);

    // What a logout's request to save does (QGuiApplication::commitDataRequest; the session
    // manager itself cannot be made by hand): EndingSteps::commitData. False when the teacher
    // chose to stay: the logout is to be cancelled.
    bool commitData(const std::function<bool()> &mayAsk);

private:
    void readSignal();
    void onCommitDataRequest(QSessionManager &manager);

    QSocketNotifier *m_notifier = nullptr;
    EndingSteps m_steps;
};
