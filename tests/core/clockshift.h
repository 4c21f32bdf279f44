#pragma once

// A program started with its wall clock moved (the clockshift library preloaded into it), as on a
// computer whose clock is set otherwise: hours ahead or behind, never set, a wrong time zone.
// Its monotonic clock, and the times the kernel stamps on files, stay this computer's.
// VEMO_CLOCK_SHIFT_LIBRARY names the library (the test's build defines it).

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QtTest>

namespace ClockShift {

// The environment of a process whose clock runs shiftMs from this one's.
inline QProcessEnvironment environment(qint64 shiftMs)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(VEMO_CLOCK_SHIFT_LIBRARY));
    environment.insert(QStringLiteral("VEMO_TEST_CLOCK_SHIFT_MS"), QString::number(shiftMs));
    return environment;
}

// The clocks a colleague's computer may have: the rows of every test of a judgement that must
// not depend on them ("shiftMs", from this computer's clock).
inline void addRows()
{
    QTest::addColumn<qint64>("shiftMs");
    const qint64 second = 1000;
    const qint64 hour = 3600 * second;
    QTest::newRow("its clock 40 s ahead") << 40 * second;
    QTest::newRow("its clock 5 min ahead") << 300 * second;
    QTest::newRow("its clock 2 h ahead") << 2 * hour;
    QTest::newRow("its clock 2 h behind") << -2 * hour;
    QTest::newRow("its clock 40 s behind") << -40 * second;
}

} // namespace ClockShift
