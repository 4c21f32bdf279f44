#pragma once

#include <functional>
#include <vector>

// What a file work only tidies once it has done what it was for (a lock let go, the folder of a
// guard let go removed, the oldest backup of a file pruned). On a share each is a round trip or
// more: where the work's caller tells its result first (a save's box), they wait on the work's
// thread for its end and run while the result is told; anywhere else they run at once.
class Tidying
{
public:
    Tidying() = delete;

    // Runs step now, or at the end of the work of this thread that holds its tidying.
    static void later(std::function<void()> step);

    // While it lives on a thread, later() of that thread keeps its steps, in order; runAll() (or
    // its end) runs them.
    class Held
    {
    public:
        Held();
        ~Held();
        Held(const Held &) = delete;
        Held &operator=(const Held &) = delete;
        void runAll();

    private:
        friend class Tidying;
        std::vector<std::function<void()>> m_steps;
        Held *m_outer = nullptr;
    };
};
