#pragma once

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

class QObject;

// The file work of a save or an opening, off the GUI thread: on a share every file step is a
// round trip to the server, and a save makes a great many. run() hands a piece of such work to a
// thread of its own and waits for it with the window answering: it repaints, its timers and
// posted events run, while her keys and clicks wait in the window system's queue and come after
// the work, where she aimed (nothing of hers goes into what is being saved, nothing is lost).
// What the work needs of the window (a box and her answer, what the window shows) it asks with
// onWindow(): that runs on the GUI thread while the work waits. The program's ending does not
// leave such a wait: the work going in finishes, and the ending goes on after it.
//
// A work done within a few milliseconds of the window's last idle turn (a local disk's, a share's
// answer that comes at once) is waited for without a turn of the window: a repaint or a layout
// between two such works would cost more than the work. A work that asks the window, or takes
// longer, is waited for answering.
//
// The wait lets in what the window does by itself (a timer, the window coming back, a download
// answered): whatever would start file work of its own then looks at busy() and puts itself off
// with afterWork(). A work started all the same runs once the one running is done or waits for
// the window: the file steps of two works never interleave.
class FileWork
{
public:
    FileWork() = delete;

    // Runs work on a thread of its own and waits for it; its result. On any other thread than the
    // GUI thread (within a work), and without an application, it runs right there.
    template <typename Work>
    static auto run(Work &&work) -> decltype(work())
    {
        using Result = decltype(work());
        if constexpr (std::is_void<Result>::value) {
            runOff(std::function<void()>(std::forward<Work>(work)));
        } else {
            std::optional<Result> result;
            runOff([&result, &work] { result.emplace(work()); });
            return std::move(*result);
        }
    }

    // As run(), with the work's tidying (Tidying::later) run on its thread after its result is
    // back: the window tells the result meanwhile (a save's box). The next work, and the program's
    // ending, wait for that tidying.
    template <typename Work>
    static auto runThenTidy(Work &&work) -> decltype(work())
    {
        using Result = decltype(work());
        if constexpr (std::is_void<Result>::value) {
            runOff(std::function<void()>(std::forward<Work>(work)), true);
        } else {
            std::optional<Result> result;
            runOff([&result, &work] { result.emplace(work()); }, true);
            return std::move(*result);
        }
    }

    // From within a work: runs ask on the GUI thread and waits for it (a box is shown, she
    // answers); its result. On the GUI thread it runs right there.
    template <typename Ask>
    static auto onWindow(Ask &&ask) -> decltype(ask())
    {
        using Result = decltype(ask());
        if constexpr (std::is_void<Result>::value) {
            askOn(std::function<void()>(std::forward<Ask>(ask)));
        } else {
            std::optional<Result> result;
            askOn([&result, &ask] { result.emplace(ask()); });
            return std::move(*result);
        }
    }

    // A work runs on its thread now while the GUI thread waits for it (not for the window).
    static bool busy();
    // A work is waited for now (running, or waiting for the window).
    static bool waiting();
    // Runs then (with context alive) from the event loop once no work is waited for: at once
    // when none is.
    static void afterWork(QObject *context, const std::function<void()> &then);

    // For tests: called on the work's thread before each work handed to it (a test holds the
    // work there until it lets it go). Empty: no call.
    static void setStepForTests(const std::function<void()> &step);
    // For tests: how long a work is waited for without a turn of the window (ms; -1: as the
    // program does).
    static void setQuietForTests(int ms);

private:
    static void runOff(const std::function<void()> &work, bool tidyAfter = false);
    static void askOn(const std::function<void()> &ask);
};
