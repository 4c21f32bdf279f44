#pragma once

// A program started with its wall clock moved (the clockshift library preloaded into it), as on a
// computer whose clock is set otherwise: hours ahead or behind, never set, a wrong time zone.
// Its monotonic clock, and the times the kernel stamps on files, stay this computer's.
// VEMO_CLOCK_SHIFT_LIBRARY names the library (the test's build defines it).

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

namespace ClockShift {

// The environment of a process whose clock runs shiftMs from this one's.
inline QProcessEnvironment environment(qint64 shiftMs)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VEMO_CLOCK_SHIFT_LIBRARY));
    environment.insert(QStringLiteral("VEMO_TEST_CLOCK_SHIFT_MS"), QString::number(shiftMs));
    return environment;
}

} // namespace ClockShift
