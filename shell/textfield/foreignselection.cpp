#include "foreignselection.h"

#include <QAtomicInteger>
#include <QClipboard>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QList>
#include <QMimeData>

#ifdef VEMO_HAVE_XCB
#include <QAbstractNativeEventFilter>

#include <xcb/xcb.h>

#include <poll.h>

#include <cstdlib>
#include <memory>
#endif

namespace {

// How many times its wait a read waits (setPatience).
QAtomicInt patience(1);

#ifdef VEMO_HAVE_XCB

// The time of the last drop given to the program (XdndDrop), read by Qt's own connection.
QAtomicInteger<quint32> dropTime(XCB_CURRENT_TIME);

class DropTimes : public QAbstractNativeEventFilter
{
public:
    explicit DropTimes(xcb_atom_t drop)
        : m_drop(drop)
    {
    }

    bool nativeEventFilter(const QByteArray &type, void *message, long *) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto *client = static_cast<const xcb_client_message_event_t *>(message);
            if (client->type == m_drop && client->format == 32)
                dropTime.storeRelaxed(client->data.data32[2]);
        }
        return false;
    }

private:
    xcb_atom_t m_drop;
};

// The X names a format goes by, the most telling first.
QList<QByteArray> targetsOf(const QString &mimeType)
{
    if (mimeType == QLatin1String("text/plain"))
        return {"UTF8_STRING", "text/plain;charset=utf-8", "text/plain", "STRING"};
    return {mimeType.toLatin1()};
}

struct Connection
{
    xcb_connection_t *c = nullptr;
    xcb_window_t window = 0;
    QElapsedTimer clock;

    ~Connection()
    {
        if (window)
            xcb_destroy_window(c, window);
        if (c) {
            xcb_flush(c);
            xcb_disconnect(c);
        }
    }

    xcb_atom_t atom(const QByteArray &name)
    {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(name.size()), name.constData()), nullptr), &std::free);
        return reply ? reply->atom : XCB_ATOM_NONE;
    }

    int maxMs = 0;

    // The next event of type for the window, or none once maxMs have passed since the start.
    std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> next(quint8 type)
    {
        for (;;) {
            while (xcb_generic_event_t *event = xcb_poll_for_event(c)) {
                if ((event->response_type & 0x7f) == type)
                    return {event, &std::free};
                std::free(event);
            }
            const qint64 left = maxMs - clock.elapsed();
            if (left <= 0 || xcb_connection_has_error(c))
                return {nullptr, &std::free};
            pollfd wait{xcb_get_file_descriptor(c), POLLIN, 0};
            poll(&wait, 1, int(left));
        }
    }

    // The property's value, deleted as it is read, at most limit bytes of it; *more when more
    // was there.
    QByteArray take(xcb_atom_t property, int limit, bool *more, xcb_atom_t *type = nullptr)
    {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(c, xcb_get_property(c, 1, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                                                       quint32(limit / 4 + 1)),
                                   nullptr),
            &std::free);
        if (!reply)
            return QByteArray();
        if (type)
            *type = reply->type;
        const int length = xcb_get_property_value_length(reply.get());
        QByteArray value(static_cast<const char *>(xcb_get_property_value(reply.get())), qMin(length, limit));
        *more = reply->bytes_after > 0 || length > limit;
        return value;
    }

    // A connection of its own to the server, and a window of its own the answers go to.
    bool open()
    {
        int number = 0;
        c = xcb_connect(nullptr, &number);
        if (xcb_connection_has_error(c))
            return false;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (; screens.rem > 0 && number > 0; --number)
            xcb_screen_next(&screens);
        if (screens.rem == 0)
            return false;
        window = xcb_generate_id(c);
        const quint32 events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screens.data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, screens.data->root_visual, XCB_CW_EVENT_MASK, &events);
        return true;
    }

    // What comes in parts (the property deleted, each part comes as a new value, an empty one
    // ends it), up to maxBytes; the rest is never asked for: the window it would go to is gone.
    void takeInParts(ForeignSelection::Read &read, xcb_atom_t property, int maxBytes)
    {
        read.bytes.clear();
        xcb_flush(c);
        for (;;) {
            const auto changed = next(XCB_PROPERTY_NOTIFY);
            if (!changed) {
                read.cut = true;
                return;
            }
            const auto *event = reinterpret_cast<xcb_property_notify_event_t *>(changed.get());
            if (event->atom != property || event->state != XCB_PROPERTY_NEW_VALUE)
                continue;
            bool more = false;
            const QByteArray part = take(property, maxBytes - read.bytes.size(), &more);
            xcb_flush(c);
            if (part.isEmpty() && !more)
                return;
            read.bytes += part;
            if (more || read.bytes.size() >= maxBytes) {
                read.cut = true;
                return;
            }
        }
    }
};

ForeignSelection::Read readSelection(const QByteArray &selection, const QList<QByteArray> &targets, int maxBytes,
                                     int maxMs)
{
    ForeignSelection::Read read;
    read.failed = true;
    Connection x;
    x.clock.start();
    x.maxMs = maxMs * patience.loadRelaxed();
    if (!x.open())
        return read;
    const xcb_atom_t selectionAtom = x.atom(selection);
    // A drag's data is asked for by the time of its drop.
    const xcb_timestamp_t time = selection == ForeignSelection::dragSelection ? dropTime.loadRelaxed() : XCB_CURRENT_TIME;
    // The server may give this read's window the number of an earlier read's that gave up, so
    // a late answer to that one can come here: each read names its property anew, and an answer
    // counts only where it names this read's selection, format and property.
    static QAtomicInt reads;
    const xcb_atom_t property = x.atom("VEMO_PASTE_" + QByteArray::number(reads.fetchAndAddRelaxed(1) % 16));
    const xcb_atom_t incremental = x.atom("INCR");
    for (const QByteArray &target : targets) {
        const xcb_atom_t targetAtom = x.atom(target);
        xcb_convert_selection(x.c, x.window, selectionAtom, targetAtom, property, time);
        xcb_flush(x.c);
        const xcb_selection_notify_event_t *answer = nullptr;
        decltype(x.next(XCB_SELECTION_NOTIFY)) notified{nullptr, &std::free};
        while (!answer) {
            notified = x.next(XCB_SELECTION_NOTIFY);
            if (!notified) {
                read.cut = true;   // no answer in time
                return read;
            }
            const auto *event = reinterpret_cast<const xcb_selection_notify_event_t *>(notified.get());
            if (event->selection == selectionAtom && event->target == targetAtom
                && (event->property == property || event->property == XCB_ATOM_NONE))
                answer = event;
        }
        if (answer->property == XCB_ATOM_NONE)
            continue;
        read.failed = false;
        read.target = target;
        bool more = false;
        xcb_atom_t type = XCB_ATOM_NONE;
        read.bytes = x.take(property, maxBytes, &more, &type);
        if (type == incremental)
            x.takeInParts(read, property, maxBytes);
        else
            read.cut = more;
        return read;
    }
    return read;
}

#endif

} // namespace

bool ForeignSelection::isForeign(const QMimeData *source)
{
#ifdef VEMO_HAVE_XCB
    return source && source->inherits("QInternalMimeData") && QGuiApplication::platformName() == QLatin1String("xcb");
#else
    Q_UNUSED(source)
    return false;
#endif
}

void ForeignSelection::watchDrops()
{
#ifdef VEMO_HAVE_XCB
    static bool watching = false;
    if (watching || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    watching = true;
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (!xcb_connection_has_error(c)) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> drop(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 8, "XdndDrop"), nullptr), &std::free);
        if (drop)
            QCoreApplication::instance()->installNativeEventFilter(new DropTimes(drop->atom));
    }
    xcb_disconnect(c);
#endif
}

QByteArray ForeignSelection::selectionOf(const QMimeData *source)
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (source == clipboard->mimeData(QClipboard::Clipboard))
        return "CLIPBOARD";
    if (clipboard->supportsSelection() && source == clipboard->mimeData(QClipboard::Selection))
        return "PRIMARY";
    return dragSelection;
}

void ForeignSelection::setPatience(int times)
{
    patience.storeRelaxed(qMax(1, times));
}

ForeignSelection::Read ForeignSelection::read(const QByteArray &selection, const QString &mimeType, int maxBytes,
                                              int maxMs)
{
#ifdef VEMO_HAVE_XCB
    return readSelection(selection, targetsOf(mimeType), maxBytes, maxMs);
#else
    Q_UNUSED(selection)
    Q_UNUSED(mimeType)
    Q_UNUSED(maxBytes)
    Q_UNUSED(maxMs)
    Read read;
    read.failed = true;
    return read;
#endif
}

QString ForeignSelection::text(const Read &read)
{
    const QByteArray &bytes = read.bytes;
    if (read.target == "STRING")
        return QString::fromLatin1(bytes);
    QString text;
    const bool wide = read.target == "text/html" && bytes.size() >= 2
                      && ((uchar(bytes.at(0)) == 0xff && uchar(bytes.at(1)) == 0xfe)
                          || (uchar(bytes.at(0)) == 0xfe && uchar(bytes.at(1)) == 0xff) || bytes.at(1) == 0);
    if (wide) {
        const bool big = uchar(bytes.at(0)) == 0xfe;
        QByteArray units = bytes.left(bytes.size() & ~1);
        const int start = (uchar(bytes.at(0)) == 0xff || big) && bytes.at(1) != 0 ? 2 : 0;
        text.reserve(units.size() / 2);
        for (int at = start; at + 1 < units.size(); at += 2) {
            const uchar a = uchar(units.at(at));
            const uchar b = uchar(units.at(at + 1));
            text += QChar(big ? char16_t(a << 8 | b) : char16_t(b << 8 | a));
        }
        if (read.cut && !text.isEmpty() && text.at(text.size() - 1).isHighSurrogate())
            text.chop(1);
        return text;
    }
    text = QString::fromUtf8(bytes);
    // A character cut in two at the bound reads as a replacement character: left out.
    if (read.cut && text.endsWith(QChar(QChar::ReplacementCharacter)))
        text.chop(1);
    return text;
}
