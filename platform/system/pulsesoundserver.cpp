/*
 * Lists, mutes and watches the streams of a PulseAudio server through functions looked up at run
 * time. Requests follow one path: connect() must have brought the context to its ready state, a
 * request yields an operation, and finish() turns the loop through iterate() until the reply
 * callback has filled a variable in the caller's frame. Callbacks run only while the loop is
 * dispatched, so results need no lock. Those frame variables must outlive their callbacks, which
 * is why finish() cancels late operations and the watch removes its callback before it returns.
 */
#include "pulsesoundserver.h"

#include <QElapsedTimer>
#include <QLibrary>

#include <type_traits>

namespace {

struct Api
{
    decltype(&pa_mainloop_new) mainloopNew = nullptr;
    decltype(&pa_mainloop_free) mainloopFree = nullptr;
    decltype(&pa_mainloop_get_api) mainloopGetApi = nullptr;
    decltype(&pa_mainloop_iterate) mainloopIterate = nullptr;
    decltype(&pa_mainloop_prepare) mainloopPrepare = nullptr;
    decltype(&pa_mainloop_poll) mainloopPoll = nullptr;
    decltype(&pa_mainloop_dispatch) mainloopDispatch = nullptr;
    decltype(&pa_context_new) contextNew = nullptr;
    decltype(&pa_context_unref) contextUnref = nullptr;
    decltype(&pa_context_connect) contextConnect = nullptr;
    decltype(&pa_context_disconnect) contextDisconnect = nullptr;
    decltype(&pa_context_get_state) contextGetState = nullptr;
    decltype(&pa_context_get_sink_input_info_list) getSinkInputInfoList = nullptr;
    decltype(&pa_context_set_sink_input_mute) setSinkInputMute = nullptr;
    decltype(&pa_context_set_subscribe_callback) setSubscribeCallback = nullptr;
    decltype(&pa_context_subscribe) subscribe = nullptr;
    decltype(&pa_operation_get_state) operationGetState = nullptr;
    decltype(&pa_operation_unref) operationUnref = nullptr;
    decltype(&pa_operation_cancel) operationCancel = nullptr;
    decltype(&pa_proplist_gets) proplistGets = nullptr;
    QString error;
};

// The static initialiser runs once even when several threads arrive together; later calls read the
// same constant table. A failed load is kept too, so it is not tried again. An empty error text is
// the sign of success that libraryLoaded() tests.
const Api &api()
{
    static const Api loaded = [] {
        Api a;
        // Version 0 asks for the runtime name libpulse.so.0, which exists without the development
        // package. QLibrary does not unload in its destructor, so the resolved pointers stay valid
        // after this local object is gone.
        QLibrary library(QStringLiteral("pulse"), 0);
        if (!library.load()) {
            a.error = QStringLiteral("libpulse could not be loaded: %1").arg(library.errorString());
            return a;
        }
        // Every function or none: a half-resolved table would fail in odd places.
        Api r;
        bool all = true;
        auto resolve = [&](auto &slot, const char *name) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(library.resolve(name));
            all = all && slot;
        };
        resolve(r.mainloopNew, "pa_mainloop_new");
        resolve(r.mainloopFree, "pa_mainloop_free");
        resolve(r.mainloopGetApi, "pa_mainloop_get_api");
        resolve(r.mainloopIterate, "pa_mainloop_iterate");
        resolve(r.mainloopPrepare, "pa_mainloop_prepare");
        resolve(r.mainloopPoll, "pa_mainloop_poll");
        resolve(r.mainloopDispatch, "pa_mainloop_dispatch");
        resolve(r.contextNew, "pa_context_new");
        resolve(r.contextUnref, "pa_context_unref");
        resolve(r.contextConnect, "pa_context_connect");
        resolve(r.contextDisconnect, "pa_context_disconnect");
        resolve(r.contextGetState, "pa_context_get_state");
        resolve(r.getSinkInputInfoList, "pa_context_get_sink_input_info_list");
        resolve(r.setSinkInputMute, "pa_context_set_sink_input_mute");
        resolve(r.setSubscribeCallback, "pa_context_set_subscribe_callback");
        resolve(r.subscribe, "pa_context_subscribe");
        resolve(r.operationGetState, "pa_operation_get_state");
        resolve(r.operationUnref, "pa_operation_unref");
        resolve(r.operationCancel, "pa_operation_cancel");
        resolve(r.proplistGets, "pa_proplist_gets");
        if (!all) {
            a.error = QStringLiteral("libpulse lacks functions this program needs");
            return a;
        }
        return r;
    }();
    return loaded;
}

struct ListState
{
    QList<AudioSessionEntry> *entries = nullptr;
    bool failed = false;
};

// Called once per stream with eol 0, then once more with a positive eol at the end of the list, or
// with a negative one on failure. The info is valid only during the call, so what is needed is
// copied into an entry.
void onSinkInput(pa_context *, const pa_sink_input_info *info, int eol, void *data)
{
    auto *state = static_cast<ListState *>(data);
    if (eol < 0) {
        state->failed = true;
        return;
    }
    if (eol > 0 || !info)
        return;
    AudioSessionEntry entry;
    entry.index = int(info->index);
    entry.muted = info->mute != 0;
    // The property holds the process id as text and may be absent, in which case the entry keeps
    // its default. Text that is not a number gives 0.
    if (const char *pid = api().proplistGets(info->proplist, PA_PROP_APPLICATION_PROCESS_ID))
        entry.processId = QByteArray(pid).toLongLong();
    if (const char *binary = api().proplistGets(info->proplist, PA_PROP_APPLICATION_PROCESS_BINARY))
        entry.processBinary = QString::fromUtf8(binary);
    state->entries->append(entry);
}

// Callers start their variable at -1, so "no reply yet" stays distinct from a refusal (0); they
// accept 1 alone.
void onSuccess(pa_context *, int success, void *data)
{
    *static_cast<int *>(data) = success ? 1 : 0;
}

struct WatchState
{
    std::vector<int> fresh;
};

void onEvent(pa_context *, pa_subscription_event_type_t type, uint32_t index, void *data)
{
    // The type packs two fields. "New" is the value 0, so it can't be tested as a bit: a new sink
    // input is 0x02, a changed one 0x12, and masking with 0x30 gives 0 for the first and 0x10 for
    // the second.
    if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) == PA_SUBSCRIPTION_EVENT_SINK_INPUT
        && (type & PA_SUBSCRIPTION_EVENT_TYPE_MASK) == PA_SUBSCRIPTION_EVENT_NEW)
        static_cast<WatchState *>(data)->fresh.push_back(int(index));
}

} // namespace

PulseSoundServer::PulseSoundServer() = default;

PulseSoundServer::~PulseSoundServer()
{
    const Api &a = api();
    // The context works on the loop's API, so it is released before the loop is freed. Without the
    // library both pointers are null and no function pointer is called.
    if (m_context) {
        a.contextDisconnect(m_context);
        a.contextUnref(m_context);
    }
    if (m_loop)
        a.mainloopFree(m_loop);
}

bool PulseSoundServer::libraryLoaded()
{
    return api().error.isEmpty();
}

QString PulseSoundServer::errorString()
{
    return api().error;
}

bool PulseSoundServer::iterate(int timeoutMs)
{
    const Api &a = api();
    // libpulse counts this timeout in microseconds: 3000 ms becomes 3000000. A negative value is
    // passed as exactly -1, which waits without limit.
    if (a.mainloopPrepare(m_loop, timeoutMs < 0 ? -1 : timeoutMs * 1000) < 0)
        return false;
    if (a.mainloopPoll(m_loop) < 0)
        return false;
    return a.mainloopDispatch(m_loop) >= 0;
}

bool PulseSoundServer::ready() const
{
    return m_context && api().contextGetState(m_context) == PA_CONTEXT_READY;
}

bool PulseSoundServer::connect(int timeoutMs)
{
    // An object that already has a context does not connect again; the call just reports whether
    // that context is ready.
    if (!libraryLoaded() || m_context)
        return ready();
    const Api &a = api();
    m_timeoutMs = timeoutMs;
    m_loop = a.mainloopNew();
    if (!m_loop)
        return false;
    m_context = a.contextNew(a.mainloopGetApi(m_loop), "vemo");
    if (!m_context)
        return false;
    // A server that does not run is not started for us: there is nothing of ours to unmute.
    if (a.contextConnect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return false;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        const pa_context_state_t state = a.contextGetState(m_context);
        if (state == PA_CONTEXT_READY)
            return true;
        if (!PA_CONTEXT_IS_GOOD(state))
            return false;
        // The time limit covers the whole handshake, not each pass: with 3000 ms allowed and 1200
        // ms gone, the next pass may wait 1800 ms at most. The state is looked at before the
        // clock, so a connection that became ready in the last pass still counts.
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0 || !iterate(int(left)))
            return false;
    }
}

bool PulseSoundServer::finish(pa_operation *operation, int timeoutMs)
{
    const Api &a = api();
    if (!operation)
        return false;
    QElapsedTimer clock;
    clock.start();
    bool done = true;
    while (a.operationGetState(operation) == PA_OPERATION_RUNNING) {
        const qint64 left = timeoutMs - clock.elapsed();
        // A lost connection also ends the wait, since its reply can no longer come.
        if (left <= 0 || !ready() || !iterate(int(left))) {
            done = false;
            break;
        }
    }
    // Leaving the loop is not enough: a cancelled operation is no longer running either, yet it
    // brought no result.
    done = done && a.operationGetState(operation) == PA_OPERATION_DONE;
    // A reply that comes after the time-out would still run the callback, on a later
    // dispatch, with data that lived in the caller's returned frame: cancelled, it never runs.
    if (a.operationGetState(operation) == PA_OPERATION_RUNNING)
        a.operationCancel(operation);
    a.operationUnref(operation);
    return done;
}

bool PulseSoundServer::sinkInputs(QList<AudioSessionEntry> &entries)
{
    if (!ready())
        return false;
    // Streams are gathered in a local list, so the caller's list keeps its content on failure. An
    // empty list with true means that nothing is playing.
    QList<AudioSessionEntry> found;
    ListState state;
    state.entries = &found;
    if (!finish(api().getSinkInputInfoList(m_context, onSinkInput, &state), m_timeoutMs) || state.failed)
        return false;
    entries = found;
    return true;
}

bool PulseSoundServer::setSinkInputMute(int index, bool mute)
{
    // A negative index would turn into a huge unsigned one: -1 becomes 4294967295, libpulse's
    // invalid index.
    if (!ready() || index < 0)
        return false;
    int success = -1;
    return finish(api().setSinkInputMute(m_context, uint32_t(index), mute ? 1 : 0, onSuccess, &success), m_timeoutMs)
           && success == 1;
}

// Blocks the calling thread for as long as the connection lasts. True therefore means that the
// watch was set up and has since ended.
bool PulseSoundServer::watchNewSinkInputs(const std::function<void(int index)> &onNew)
{
    if (!ready())
        return false;
    const Api &a = api();
    WatchState state;
    // Set before subscribing, so that no event slips through between the server's consent and the
    // callback.
    a.setSubscribeCallback(m_context, onEvent, &state);
    int success = -1;
    if (!finish(a.subscribe(m_context, PA_SUBSCRIPTION_MASK_SINK_INPUT, onSuccess, &success), m_timeoutMs)
        || success != 1) {
        a.setSubscribeCallback(m_context, nullptr, nullptr);
        return false;
    }
    // The events are taken in the loop's callback and handled outside it, where the handler
    // may run the loop again for its own requests.
    while (ready() && iterate(-1)) {
        std::vector<int> fresh;
        // The swap empties the shared list and leaves a private one to walk through. An onNew that
        // runs the loop may cause more events to be appended to state.fresh, which would otherwise
        // invalidate this iteration.
        fresh.swap(state.fresh);
        for (const int index : fresh)
            onNew(index);
    }
    a.setSubscribeCallback(m_context, nullptr, nullptr);
    return true;
}
