#pragma once

#include <QtGlobal>

// The moment the program's work last moved on (a file synced on its way to its name, a step of
// the program's ending), on the monotonic clock. A watchdog tells a slow ending from a stuck one
// by it. Lock-free: a thread of its own reads it while the GUI thread marks.
namespace ProgressMark {

// Now is the moment the work moved on.
void mark();
// Milliseconds on the monotonic clock (CLOCK_MONOTONIC) of the last mark; 0 before the first.
qint64 lastMs();
// Milliseconds on that clock now.
qint64 nowMs();

} // namespace ProgressMark
