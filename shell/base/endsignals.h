#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QSessionManager;
class QSocketNotifier;
class QWidget;

// Ends the program the way its window's × does when it is ended from outside: SIGINT (Ctrl+C),
// SIGTERM (kill), SIGHUP (a closed terminal), a desktop's logout through the session manager, and
// a session manager whose connection breaks (as a logout with nobody to ask).
//
// The signal handler only writes to a pipe; the event loop then ends the program in steps, with
// nobody to answer a box: the boxes on screen are settled from the top (EndingBoxes: what was typed
// into them is kept where their own OK takes it), every wait for the platform is left
// (EndingWait), and once all of them have unwound the window closes through its own close path
// from the outermost loop, so the open page is saved as the × saves it.
//
// A second signal ends the process at once; so does the deadline: the ending taking no step for
// that long (no box settled, no file of the save synced: ProgressMark), which a long save that
// goes on does not reach. A signal ignored when the program started (nohup, a
// background job) stays ignored. A write to a closed pipe (stderr of a terminal gone) fails
// instead of ending the process. One per process.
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
    // manager itself cannot be made by hand): the boxes on screen are settled and the window is
    // closed as by its ×. The first box that needs the teacher (something could not be kept or
    // saved) asks mayAsk() whether she may be asked: then she answers it and every later box,
    // else nobody does. False when she chose to stay: the logout is to be cancelled.
    bool commitData(const std::function<bool()> &mayAsk);

private:
    void readSignal();
    void endStep();
    bool closeWindow();
    void onCommitDataRequest(QSessionManager &manager);

    QSocketNotifier *m_notifier = nullptr;
    QPointer<QWidget> m_window;
    bool m_ending = false;
};
