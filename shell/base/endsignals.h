#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QSessionManager;
class QSocketNotifier;
class QWidget;

// Ends the program the way its window's × does when it is ended from outside: SIGINT (Ctrl+C),
// SIGTERM (kill), SIGHUP (a closed terminal) and a desktop's logout through the session manager.
// The signal handler only writes to a pipe; the event loop then closes the window through its own
// close path, so the open page is saved as the × saves it. Nobody is there to answer a box then:
// the boxes on screen are closed, and a box shown meanwhile is closed at once (closing a box is
// its "no": the edit that could not be saved stays unsaved, the program still ends). A second
// signal, or the deadline after the first, ends the process at once. A signal ignored when the
// program started (nohup, a background job) stays ignored. One per process.
class EndSignals : public QObject
{
    Q_OBJECT
public:
    static constexpr int defaultDeadlineMs = 10000;

    explicit EndSignals(int deadlineMs = defaultDeadlineMs, QObject *parent = nullptr);
    ~EndSignals() override;

    // The window whose close path ends the program; without one the program just quits.
    void setWindow(QWidget *window);

    // True while nobody can answer a box: from the first signal on, and during a logout's
    // request before the teacher is asked.
    static bool unattended();

    // What a logout's request to save does (QGuiApplication::commitDataRequest; the session
    // manager itself cannot be made by hand): the window is closed as by its ×, its boxes not
    // waited on. Where it stays open (something could not be saved) and mayAsk() grants the
    // teacher's attention, she is asked as at the ×. False when she chose to stay: the logout is
    // to be cancelled.
    bool commitData(const std::function<bool()> &mayAsk);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void readSignal();
    void endStep();
    bool closeWindow(bool attended);
    void setUnattended(bool on);
    void onCommitDataRequest(QSessionManager &manager);

    QSocketNotifier *m_notifier = nullptr;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_closedBox;   // the box on screen the last step closed
};
