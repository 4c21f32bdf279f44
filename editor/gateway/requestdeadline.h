#pragma once

#include "dialogrunner.h"

#include <QElapsedTimer>

// One time limit for all the platform requests of one piece of work (opening a course, saving
// it): made on the stack around it, it bounds every request made meanwhile, in one another's
// stead. A request waits at most until the deadline; once the deadline has passed, the requests
// still to come are not sent and answer "" at once, so a platform that never answers costs the
// deadline, not one time limit per request. The work then goes on with what it has, and asks
// missed() whether to tell the teacher. The time the teacher spends reading a box the work
// shows (DialogRunner) is not counted: the clock stands while it is open. GUI thread only; an
// inner deadline ends no later than the outer one, and one made after the outer one was missed
// is missed from the start.
class RequestDeadline
{
public:
    explicit RequestDeadline(int ms);
    ~RequestDeadline();
    RequestDeadline(const RequestDeadline &) = delete;
    RequestDeadline &operator=(const RequestDeadline &) = delete;

    // The deadline requests are made under now; null when there is none.
    static RequestDeadline *current();
    // Milliseconds left, 0 once it has passed.
    int remainingMs() const;
    // A request found no answer in time, or was not sent because the time was up: the time is
    // up for the requests still to come as well.
    void noteMissed();
    bool missed() const { return m_missed; }

    // How long opening a course may wait for the platform: setting platform/open_deadline_ms,
    // 4 s by default. A save, and each piece of a task dialog's work, waits no longer.
    static int openingMs();

    // For every road to the platform: the time limit of a request whose own limit is ownMs,
    // cut to what is left of the current deadline. 0 when that has passed: the request is not
    // to be sent (the deadline is noted missed).
    static int requestLimitMs(int ownMs);
    // A request found no answer within requestLimitMs: the current deadline, if any, is missed.
    static void noteUnanswered();

private:
    qint64 m_limitMs;
    QElapsedTimer m_clock;
    DialogRunner::BoxMark m_boxes;
    RequestDeadline *m_outer = nullptr;
    bool m_missed = false;
};
