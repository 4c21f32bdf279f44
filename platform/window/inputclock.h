#pragma once

#include <QtGlobal>

// The clock that stamps the input this program is given (QInputEvent::timestamp()): on X11 the X
// server's, in its milliseconds. An input event stamped before a time read from it was made before
// that time, however late it is delivered (a window manager may hold a click back while it
// activates the window, and the program may do other work before it reads it).
class InputClock
{
public:
    // The clock's time now; false where the window system has no such clock to ask (offscreen,
    // Wayland) or does not answer.
    static bool now(ulong *stamp);
    // Whether stamp a lies before stamp b (the X server's 32-bit time goes round every 49 days).
    static bool before(ulong a, ulong b) { return qint32(quint32(a) - quint32(b)) < 0; }
};
