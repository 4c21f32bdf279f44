/*
 * Lists the desktop's windows over a private X connection, apart from Qt's own.
 * TopLevelWindows::list tries the window manager's client list and, when that gives nothing, the
 * children of the root window; both come bottom first and are reversed once at the end. Each of
 * the two readers sends its per-window requests in one batch and then collects the replies. Built
 * without xcb, or run on another platform, the list is empty and the source stays NoSource.
 */
#include "toplevelwindows.h"

#include <QGuiApplication>

#include <algorithm>

#ifdef VEMO_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#endif

namespace {

#ifdef VEMO_HAVE_XCB

// xcb hands out replies from malloc and leaves freeing them to the caller, so delete would be
// wrong here.
struct FreeDeleter
{
    void operator()(void *p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// One connection for the life of the process (GUI thread only), opened on first use.
struct Connection
{
    xcb_connection_t *c = nullptr;
    xcb_window_t root = 0;

    Connection()
    {
        int screenNumber = 0;
        c = xcb_connect(nullptr, &screenNumber);
        if (!c || xcb_connection_has_error(c)) {
            // A connection in error is still an allocated object and has to be disconnected. The
            // null left behind makes ok() false, and since the constructor runs once, no later
            // call tries again.
            if (c)
                xcb_disconnect(c);
            c = nullptr;
            return;
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        // Walks to the screen the display name selected; if it runs out of screens first, root
        // stays 0 and ok() is false.
        for (int i = 0; i < screenNumber && it.rem; ++i)
            xcb_screen_next(&it);
        if (it.rem)
            root = it.data->root;
    }
    ~Connection()
    {
        if (c)
            xcb_disconnect(c);
    }
    // The error is asked for on each call, because an open connection can break later, for example
    // when the server closes it.
    bool ok() const { return c && root && !xcb_connection_has_error(c); }

    xcb_atom_t atom(const char *name)
    {
        // The 1 means only if it exists: a name nobody has registered gives XCB_ATOM_NONE instead
        // of a new atom. Each call waits for the server.
        Reply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(std::strlen(name)), name), nullptr));
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
};

Connection &connection()
{
    static Connection connection;
    return connection;
}

// Copies out any property of 32-bit items, so window ids and atoms as well as numbers. A missing
// property has format 0 and gives an empty list, like a null reply. The length is in bytes: 16
// bytes are 4 values.
QVector<quint32> cardinals(xcb_get_property_reply_t *reply)
{
    QVector<quint32> values;
    if (!reply || reply->format != 32)
        return values;
    const int n = xcb_get_property_value_length(reply) / 4;
    const auto *data = static_cast<const quint32 *>(xcb_get_property_value(reply));
    values.reserve(n);
    for (int i = 0; i < n; ++i)
        values.append(data[i]);
    return values;
}

// The window manager's clients, bottom of the stack first; empty when it keeps no such list.
QVector<TopLevelWindow> fromClientList(Connection &x)
{
    QVector<TopLevelWindow> windows;
    const xcb_atom_t stacking = x.atom("_NET_CLIENT_LIST_STACKING");
    if (stacking == XCB_ATOM_NONE)
        return windows;
    // The length counts 32-bit units, so up to 4096 ids are read.
    Reply<xcb_get_property_reply_t> list(xcb_get_property_reply(
        x.c, xcb_get_property(x.c, 0, x.root, stacking, XCB_ATOM_WINDOW, 0, 4096), nullptr));
    const QVector<quint32> ids = cardinals(list.get());
    if (ids.isEmpty())
        return windows;

    const xcb_atom_t extentsAtom = x.atom("_NET_FRAME_EXTENTS");
    const xcb_atom_t stateAtom = x.atom("_NET_WM_STATE");
    const xcb_atom_t hiddenAtom = x.atom("_NET_WM_STATE_HIDDEN");
    // All requests first, then the replies: one round trip for the whole list.
    struct Pending
    {
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t origin;
        xcb_get_property_cookie_t extents;
        xcb_get_property_cookie_t state;
    };
    QVector<Pending> pending;
    pending.reserve(ids.size());
    for (quint32 id : ids) {
        // The order must match Pending's fields; extents and state share a cookie type, so
        // swapping them would still compile.
        pending.append({xcb_get_window_attributes(x.c, id), xcb_get_geometry(x.c, id),
                        xcb_translate_coordinates(x.c, id, x.root, 0, 0),
                        xcb_get_property(x.c, 0, id, extentsAtom, XCB_ATOM_CARDINAL, 0, 4),
                        xcb_get_property(x.c, 0, id, stateAtom, XCB_ATOM_ATOM, 0, 64)});
    }
    for (int i = 0; i < ids.size(); ++i) {
        // All five replies are taken before any is tested, so that none stays queued in the
        // connection when a window is skipped. A failed request gives a null reply.
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(x.c, pending[i].attributes, nullptr));
        Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(x.c, pending[i].geometry, nullptr));
        Reply<xcb_translate_coordinates_reply_t> origin(
            xcb_translate_coordinates_reply(x.c, pending[i].origin, nullptr));
        Reply<xcb_get_property_reply_t> extents(xcb_get_property_reply(x.c, pending[i].extents, nullptr));
        Reply<xcb_get_property_reply_t> state(xcb_get_property_reply(x.c, pending[i].state, nullptr));
        if (!attributes || !geometry || !origin)
            continue;   // gone meanwhile
        TopLevelWindow w;
        w.id = ids[i];
        // A managed window's own x and y are relative to its frame, hence the origin translated to
        // the root window.
        QRect client(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        const QVector<quint32> e = cardinals(extents.get());
        // A client at (100,130) of 800x600 with extents 1, 1, 30, 1 becomes a frame at (99,100) of
        // 802x631. Without four values the client area stands alone.
        if (e.size() == 4)
            client.adjust(-int(e[0]), -int(e[2]), int(e[1]), int(e[3]));   // left, right, top, bottom
        w.frame = client;
        w.minimized = cardinals(state.get()).contains(hiddenAtom);
        w.visible = attributes->map_state == XCB_MAP_STATE_VIEWABLE && !w.minimized;
        windows.append(w);
    }
    return windows;
}

// The root window's children, bottom of the stack first: without a window manager these are
// the programs' own windows, under one they are its frames.
QVector<TopLevelWindow> fromRootTree(Connection &x)
{
    QVector<TopLevelWindow> windows;
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x.c, xcb_query_tree(x.c, x.root), nullptr));
    if (!tree)
        return windows;
    const int n = xcb_query_tree_children_length(tree.get());
    // Points into the tree reply, which has to live until the last loop is done.
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    QVector<QPair<xcb_get_window_attributes_cookie_t, xcb_get_geometry_cookie_t>> pending;
    pending.reserve(n);
    for (int i = 0; i < n; ++i)
        pending.append({xcb_get_window_attributes(x.c, children[i]), xcb_get_geometry(x.c, children[i])});
    for (int i = 0; i < n; ++i) {
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(x.c, pending[i].first, nullptr));
        Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(x.c, pending[i].second, nullptr));
        // Input-only windows draw nothing, so there is nothing to pick.
        if (!attributes || !geometry || attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
            continue;
        TopLevelWindow w;
        w.id = children[i];
        // X leaves the border out of width and height, while x and y are already the outer corner:
        // 200x100 with a border of 2 is 204x104.
        const int border = geometry->border_width;
        w.frame = QRect(geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border);
        w.visible = attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        w.minimized = false;
        windows.append(w);
    }
    return windows;
}

#endif

} // namespace

QVector<TopLevelWindow> TopLevelWindows::list(Source *source)
{
    // Set first, so that every early return reports NoSource.
    if (source)
        *source = NoSource;
    QVector<TopLevelWindow> windows;
#ifdef VEMO_HAVE_XCB
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return windows;
    Connection &x = connection();
    if (!x.ok())
        return windows;
    Source from = ClientList;
    windows = fromClientList(x);
    // Also reached when every listed client vanished before its replies came.
    if (windows.isEmpty()) {
        from = RootTree;
        windows = fromRootTree(x);
    }
    std::reverse(windows.begin(), windows.end());   // topmost first
    if (source && !windows.isEmpty())
        *source = from;
#endif
    return windows;
}

QString TopLevelWindows::describe(Source source)
{
    switch (source) {
    case ClientList:
        return QStringLiteral("window list from the window manager's client list");
    case RootTree:
        return QStringLiteral("window list from the tree of the root window");
    case NoSource:
        break;
    }
    return QStringLiteral("no window list on this window system: regions are picked by dragging only");
}
