#pragma once

#include <QEventLoop>

// The GUI thread's waits for an answer from outside (a request to the platform), each in a loop
// of its own. The program's ending never runs inside one: it leaves every such wait, and goes on
// once they have unwound. A wait left so, or asked for while the program ends, has no answer.
// A wait for work that is going in (a save's file work: FileWork) is not left: the ending goes on
// once that work is done and its wait has unwound.
class EndingWait
{
public:
    EndingWait() = delete;

    // Runs loop until it is quit. False, without waiting further, when the program ends: what was
    // waited for did not come.
    static bool run(QEventLoop &loop, QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);
    // Runs loop until it is quit, the program's ending or not: what it waits for goes in whole.
    // What the loop's exec() returned (negative at once while the application quits).
    static int runToTheEnd(QEventLoop &loop, QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

    // The ending: every wait running now is left (but those run to the end), and none runs from
    // now on. False: waits run again (a test's next case). True when a wait was running and is
    // left now for the first time.
    static bool setEnding(bool ending);
    static bool ending();
    // A wait runs now (or, left, has not unwound yet).
    static bool isWaiting();
};
