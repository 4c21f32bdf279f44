#include "tidying.h"

#include <utility>

namespace {
thread_local Tidying::Held *t_held = nullptr;
}

void Tidying::later(std::function<void()> step)
{
    if (t_held)
        t_held->m_steps.push_back(std::move(step));
    else
        step();
}

Tidying::Held::Held()
    : m_outer(t_held)
{
    t_held = this;
}

Tidying::Held::~Held()
{
    runAll();
    t_held = m_outer;
}

void Tidying::Held::runAll()
{
    // A step may give more: they run too, after the ones given before them.
    for (size_t i = 0; i < m_steps.size(); ++i) {
        std::function<void()> step = std::move(m_steps[i]);
        step();
    }
    m_steps.clear();
}
