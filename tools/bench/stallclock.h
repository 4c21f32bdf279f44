#pragma once

// What the benchmarks of the GUI thread measure: its longest time away from its event loop, the
// largest gap of a 2 ms timer less its interval, from start() on.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class StallClock
{
public:
    // ticked is called at each tick with the time since start().
    explicit StallClock(std::function<void(qint64)> ticked = {})
        : m_ticked(std::move(ticked))
    {
        m_tick.setInterval(2);
        QObject::connect(&m_tick, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            m_longest = qMax(m_longest, now - m_last - 2);
            m_last = now;
            if (m_ticked)
                m_ticked(now);
        });
    }

    void start()
    {
        m_last = 0;
        m_longest = 0;
        m_clock.start();
        m_tick.start();
    }
    qint64 elapsed() const { return m_clock.elapsed(); }
    qint64 longest() const { return m_longest; }

private:
    std::function<void(qint64)> m_ticked;
    QElapsedTimer m_clock;
    QTimer m_tick;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};
