#pragma once

#include <QEventLoop>

// The GUI thread's waits for an answer from outside (a request to the platform), each in a loop
// of its own. The program's ending never runs inside one: it leaves every such wait, and goes on
// once they have unwound. A wait left so, or asked for while the program ends, has no answer.
class EndingWait
{
public:
    EndingWait() = delete;

    // Runs loop until it is quit. False, without waiting further, when the program ends: what was
    // waited for did not come.
    static bool run(QEventLoop &loop, QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents);

    // The ending: every wait running now is left, and none runs from now on. False: waits run
    // again (a test's next case). True when a wait was running and is left now for
    // the first time.
    static bool setEnding(bool ending);
    static bool ending();
    // A wait runs now (or, left, has not unwound yet).
    static bool isWaiting();
};
