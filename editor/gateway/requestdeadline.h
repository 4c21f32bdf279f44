#pragma once

#include <QtGlobal>

// One time limit for all the platform requests of one piece of work (opening a course, saving
// it): made on the stack around it, it bounds every request made meanwhile, in one another's
// stead. Its clock runs only while a request waits for the platform's answer (Waiting), from the
// request's sending on: the work's own time (reading the course's files, waiting for a
// colleague's save, a box the teacher reads) is no platform's, so work that took long before it
// asked anything asks all the same. A request waits at most what is left; once nothing is left,
// the requests still to come are not sent and answer "" at once, so a platform that never
// answers costs the deadline, not one time limit per request. The work then goes on with what it
// has, and asks missed() whether to tell the teacher. GUI thread only; an inner deadline ends no
// later than the outer one (a request's wait counts for both), and one made after the outer one
// was missed is missed from the start.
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

    // Made by every road to the platform around a request it sends, for as long as the request
    // waits for its answer: the deadlines' clock runs meanwhile (a wait inside another counts
    // once).
    class Waiting
    {
    public:
        Waiting();
        ~Waiting();
        Waiting(const Waiting &) = delete;
        Waiting &operator=(const Waiting &) = delete;
    };

private:
    qint64 m_limitMs;
    qint64 m_waitedAtStart;   // the platform's waits of this process before it was made
    RequestDeadline *m_outer = nullptr;
    bool m_missed = false;
};
