/*
 * Plays the manager's side of XSMP for one program at a time. The constructor starts a thread and
 * has listen() open the ICE listeners there; socket notifiers then lead to accept() for a new
 * connection and to process() for its traffic, and IceProcessMessages calls the callbacks that
 * newClient() sets. The test's calls are handed to that thread and waited for, while the results
 * come back through atomics that the test reads directly.
 */
#include "sessionmanagerfixture.h"

#include <QSocketNotifier>
#include <QThread>

#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <atomic>
#include <functional>
#include <cstdlib>
#include <sys/socket.h>

// Xtrans' switch of a transport: the manager listens on local sockets only, never on TCP.
extern "C" int _IceTransNoListen(const char *protocol);

class SessionManagerFixture::Worker : public QObject
{
public:
    // Written by listen() alone, while the constructor waits for it, so the test's thread reads it
    // without a lock.
    QByteArray address;
    std::atomic<int> registered{0};
    std::atomic<int> answer{-1};
    std::atomic<bool> interacted{false};
    SmsConn client = nullptr;

    // All of these run in the manager's thread.
    void listen();
    void logout(bool interact)
    {
        // Reset before the request goes out, so that an earlier logout's answer is not taken for
        // this one's. With no client nothing is sent and the answer stays -1.
        answer = -1;
        interacted = false;
        if (client)
            SmsSaveYourself(client, SmSaveBoth, True, interact ? SmInteractStyleAny : SmInteractStyleNone, False);
    }
    void breakConnection()
    {
        // The socket is shut down but not closed: the program meets the end of the stream without
        // a farewell, and this side's notifier wakes too, so that process() tidies up.
        if (m_connection)
            ::shutdown(IceConnectionNumber(m_connection), SHUT_RDWR);
    }
    void dropClient()
    {
        if (client)
            SmsCleanUp(client);
        // Both the close callback and closeConnection() come here; the null keeps SmsCleanUp from
        // running twice on one client.
        client = nullptr;
    }
    void stop()
    {
        closeConnection();
        // What is left are the listeners' notifiers. They go before IceFreeListenObjs closes the
        // descriptors they watch.
        qDeleteAll(findChildren<QSocketNotifier *>());
        if (m_listeners)
            IceFreeListenObjs(m_listenerCount, m_listeners);
        m_listeners = nullptr;
    }

private:
    void accept(IceListenObj listener);
    void process();
    void closeConnection()
    {
        delete m_notifier;
        m_notifier = nullptr;
        dropClient();
        if (m_connection) {
            // Without this, IceCloseConnection may first negotiate the shutdown with the other
            // side, which may be gone already.
            IceSetShutdownNegotiation(m_connection, False);
            IceCloseConnection(m_connection);
        }
        m_connection = nullptr;
    }

    IceListenObj *m_listeners = nullptr;
    int m_listenerCount = 0;
    IceConn m_connection = nullptr;
    QSocketNotifier *m_notifier = nullptr;
};

namespace {
using Worker = SessionManagerFixture::Worker;

// The pointer is the worker that listen() gives to SmsInitialize; newClient() passes it on to each
// callback.
Worker *workerOf(SmPointer data)
{
    return static_cast<Worker *>(data);
}

Bool anyHost(char *)
{
    return True;
}

// The test process goes on whatever its side of a connection meets.
void quietIOError(IceConn)
{
}
void quietIceError(IceConn, Bool, int, unsigned long, int, int, IcePointer)
{
}
void quietSmsError(SmsConn, Bool, int, unsigned long, int, int, SmPointer)
{
}

Status registerClient(SmsConn connection, SmPointer data, char *previousId)
{
    // An id from an earlier session is not looked up: each program that registers gets a new one.
    std::free(previousId);
    char *id = SmsGenerateClientID(connection);
    static char fallback[] = "1vemotestclient";
    const Status ok = SmsRegisterClientReply(connection, id ? id : fallback);
    std::free(id);
    ++workerOf(data)->registered;
    return ok;
}

void interactRequest(SmsConn connection, SmPointer data, int)
{
    workerOf(data)->interacted = true;
    SmsInteract(connection);
}

// Whether the program cancelled is not read here; answer comes from the success flag in
// saveYourselfDone().
void interactDone(SmsConn, SmPointer, Bool)
{
}

void saveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool)
{
}

// Granted at once, as there are no other programs whose first phase would have to end before.
void phase2Request(SmsConn connection, SmPointer)
{
    SmsSaveYourselfPhase2(connection);
}

// A logout goes on once the program saved; one that cancels is cancelled for all.
void saveYourselfDone(SmsConn connection, SmPointer data, Bool success)
{
    // Stored before SmsDie is sent, so a test that has seen the program end on that message reads
    // 1.
    workerOf(data)->answer = success ? 1 : 0;
    if (success)
        SmsDie(connection);
    else
        SmsShutdownCancelled(connection);
}

void closeConnection(SmsConn, SmPointer data, int count, char **reasons)
{
    // The reasons are this side's to free. The ICE connection itself stays, since this runs inside
    // IceProcessMessages on it; process() or the next accept() closes it.
    SmFreeReasons(count, reasons);
    workerOf(data)->dropClient();
}

void setProperties(SmsConn, SmPointer, int count, SmProp **properties)
{
    // The callback owns the array and each property in it. Nothing is kept, which is why
    // getProperties() returns none.
    for (int i = 0; i < count; ++i)
        SmFreeProperty(properties[i]);
    std::free(properties);
}

void deleteProperties(SmsConn, SmPointer, int count, char **names)
{
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

void getProperties(SmsConn connection, SmPointer)
{
    SmsReturnProperties(connection, 0, nullptr);
}

Status newClient(SmsConn connection, SmPointer data, unsigned long *mask, SmsCallbacks *callbacks, char **)
{
    // A callback takes effect when its bit is in the mask and its field is filled, so a new one
    // needs both.
    workerOf(data)->client = connection;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask
            | SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask
            | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask
            | SmsGetPropertiesProcMask;
    callbacks->register_client = {registerClient, data};
    callbacks->interact_request = {interactRequest, data};
    callbacks->interact_done = {interactDone, data};
    callbacks->save_yourself_request = {saveYourselfRequest, data};
    callbacks->save_yourself_phase2_request = {phase2Request, data};
    callbacks->save_yourself_done = {saveYourselfDone, data};
    callbacks->close_connection = {closeConnection, data};
    callbacks->set_properties = {setProperties, data};
    callbacks->delete_properties = {deleteProperties, data};
    callbacks->get_properties = {getProperties, data};
    return 1;
}
} // namespace

void SessionManagerFixture::Worker::listen()
{
    // These handlers hold for the whole process and are set before the first connection exists.
    // ICElib's own I/O error handler would exit the test.
    IceSetIOErrorHandler(quietIOError);
    IceSetErrorHandler(quietIceError);
    SmsSetErrorHandler(quietSmsError);
    char error[256] = {};
    if (!SmsInitialize("vemo-test", "1", newClient, this, anyHost, sizeof error, error))
        return;
    // Has to come before IceListenForConnections, which opens the transports still allowed.
    _IceTransNoListen("tcp");
    if (!IceListenForConnections(&m_listenerCount, &m_listeners, sizeof error, error) || m_listenerCount == 0)
        return;
    for (int i = 0; i < m_listenerCount; ++i) {
        IceListenObj listener = m_listeners[i];
        IceSetHostBasedAuthProc(listener, anyHost);
        // As a child of the worker, the notifier lives in the manager's thread and is found by
        // stop().
        auto *incoming = new QSocketNotifier(IceGetListenConnectionNumber(listener), QSocketNotifier::Read, this);
        connect(incoming, &QSocketNotifier::activated, this, [this, listener] { accept(listener); });
    }
    char *ids = IceComposeNetworkIdList(m_listenerCount, m_listeners);
    // The bytes are copied before the list is freed. Each early return above leaves the address
    // empty, which ok() reports as failure.
    address = ids;
    std::free(ids);
}

void SessionManagerFixture::Worker::accept(IceListenObj listener)
{
    IceAcceptStatus status = IceAcceptFailure;
    IceConn connection = IceAcceptConnection(listener, &status);
    if (!connection || status != IceAcceptSuccess)
        return;
    // One program at a time: an earlier one has ended.
    closeConnection();
    // The ICE handshake is not finished yet; it goes on in process() as messages arrive, and
    // newClient() follows from there.
    m_connection = connection;
    m_notifier = new QSocketNotifier(IceConnectionNumber(connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &Worker::process);
}

void SessionManagerFixture::Worker::process()
{
    const IceProcessMessagesStatus status = IceProcessMessages(m_connection, nullptr, nullptr);
    if (status == IceProcessMessagesIOError || status == IceProcessMessagesConnectionClosed)
        closeConnection();
}

namespace {
// In the manager's thread, waited for.
void inThread(Worker *worker, const std::function<void()> &call)
{
    // Must not be called from the manager's own thread, which would then wait for itself forever.
    QMetaObject::invokeMethod(worker, call, Qt::BlockingQueuedConnection);
}
} // namespace

SessionManagerFixture::SessionManagerFixture()
    : m_thread(new QThread)
    , m_worker(new Worker)
{
    m_thread->start();
    // Moved before listen() runs, so that the notifiers are created in the thread whose event loop
    // serves them.
    m_worker->moveToThread(m_thread.get());
    Worker *worker = m_worker.get();
    inThread(worker, [worker] { worker->listen(); });
}

SessionManagerFixture::~SessionManagerFixture()
{
    Worker *worker = m_worker.get();
    // The notifiers have to be deleted in their own thread while its loop still runs; the thread
    // is ended after that.
    inThread(worker, [worker] { worker->stop(); });
    m_thread->quit();
    m_thread->wait();
}

bool SessionManagerFixture::ok() const
{
    return !m_worker->address.isEmpty();
}

QByteArray SessionManagerFixture::address() const
{
    return m_worker->address;
}

int SessionManagerFixture::registered() const
{
    return m_worker->registered;
}

void SessionManagerFixture::logout(bool interact)
{
    Worker *worker = m_worker.get();
    // Returns once the request is sent, not once it is answered: answer() may still be -1 then.
    inThread(worker, [worker, interact] { worker->logout(interact); });
}

void SessionManagerFixture::breakConnection()
{
    Worker *worker = m_worker.get();
    inThread(worker, [worker] { worker->breakConnection(); });
}

int SessionManagerFixture::answer() const
{
    return m_worker->answer;
}

bool SessionManagerFixture::askedToInteract() const
{
    return m_worker->interacted;
}
