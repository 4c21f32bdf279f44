#pragma once

#include <QDeadlineTimer>

// One time limit for all the platform requests of one piece of work (opening a course): made
// on the stack around it, it bounds every request made meanwhile, in one another's stead. A
// request waits at most until the deadline; once the deadline has passed, the requests still
// to come are not sent and answer "" at once, so a platform that never answers costs the
// deadline, not one time limit per request. The work then goes on with what it has, and asks
// missed() whether to tell the teacher. GUI thread only; an inner deadline ends no later than
// the outer one.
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
    // 4 s by default.
    static int openingMs();

private:
    QDeadlineTimer m_deadline;
    RequestDeadline *m_outer = nullptr;
    bool m_missed = false;
};
