#include "inputclock.h"

#include <QGuiApplication>

#ifdef VEMO_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#endif

namespace {

#ifdef VEMO_HAVE_XCB

// A connection of its own and a window no one sees, for the life of the process (GUI thread
// only): appending nothing to a property of it is answered with the server's time (ICCCM's way
// of asking for a timestamp).
struct Clock
{
    xcb_connection_t *c = nullptr;
    xcb_window_t window = 0;
    xcb_atom_t atom = XCB_ATOM_NONE;

    Clock()
    {
        int screenNumber = 0;
        c = xcb_connect(nullptr, &screenNumber);
        if (!c || xcb_connection_has_error(c))
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (int i = 0; i < screenNumber && it.rem; ++i)
            xcb_screen_next(&it);
        if (!it.rem)
            return;
        window = xcb_generate_id(c);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, it.data->root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        const char name[] = "_VEMO_INPUT_CLOCK";
        xcb_intern_atom_reply_t *reply =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
        if (reply)
            atom = reply->atom;
        std::free(reply);
    }
    ~Clock()
    {
        if (c)
            xcb_disconnect(c);
    }
    bool ok() const { return c && window && atom != XCB_ATOM_NONE && !xcb_connection_has_error(c); }

    bool now(ulong *stamp)
    {
        if (!ok())
            return false;
        xcb_change_property(c, XCB_PROP_MODE_APPEND, window, atom, XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(c);
        // Only this connection's own window sends it events.
        while (xcb_generic_event_t *event = xcb_wait_for_event(c)) {
            const bool answer = (event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY
                                && reinterpret_cast<xcb_property_notify_event_t *>(event)->window == window;
            if (answer)
                *stamp = reinterpret_cast<xcb_property_notify_event_t *>(event)->time;
            std::free(event);
            if (answer)
                return true;
        }
        return false;
    }
};

#endif

} // namespace

bool InputClock::now(ulong *stamp)
{
#ifdef VEMO_HAVE_XCB
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    static Clock clock;
    return clock.now(stamp);
#else
    Q_UNUSED(stamp);
    return false;
#endif
}
