/*
 * Queues FTP commands on the caller's thread and has a worker on a second thread carry them out,
 * one current command at a time. A command becomes current in one of two ways: it is started here
 * once the worker holds nothing, or it is handed over early and becomes current when the worker
 * reports its start. Worker signals arrive through queued connections, so the queue and the
 * current command are touched on the client's thread only; file data crosses between the threads
 * in a transfer buffer. Failures found on this side abort the command at the worker and still end
 * through its finish report, which also sets the next command going.
 */
#include "ftpclient.h"

#include "curllibrary.h"
#include "ftprequest.h"
#include "ftptransferbuffer.h"
#include "ftpworker.h"

#include <QFile>
#include <QIODevice>
#include <QThread>
#include <QTimer>

namespace {

const int kReadChunk = 64 * 1024;
// Commands handed to the transfer thread before their turn.
const int kAhead = 4;

// Command lines carry one byte per character: a character past Latin-1 would go out as "?".
bool isLatin1(const QString &text)
{
    // For example ä (0xe4) passes and 中 (0x4e2d) does not.
    for (const QChar c : text)
        if (c.unicode() > 0xff)
            return false;
    return true;
}

void initCurlOnce()
{
    // A function-local static is initialised once, even with several clients. The types are
    // registered by name because queued calls and signals have to copy them between threads.
    static const bool initialised = [] {
        CurlLibrary::globalInit(CURL_GLOBAL_DEFAULT);
        qRegisterMetaType<FtpRequest>("FtpRequest");
        qRegisterMetaType<FtpUrlInfo>("FtpUrlInfo");
        qRegisterMetaType<FtpFileState>("FtpFileState");
        return true;
    }();
    Q_UNUSED(initialised)
}

} // namespace

FtpClient::FtpClient(QObject *parent)
    : QObject(parent)
{
    initCurlOnce();
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("FtpClient"));
    // Created without a parent, since Qt does not move an object that has one to another thread;
    // the destructor deletes it.
    m_worker = new FtpWorker;
    m_worker->moveToThread(m_thread);
    connect(m_worker, &FtpWorker::started, this, &FtpClient::onWorkerStarted, Qt::QueuedConnection);
    connect(m_worker, &FtpWorker::stateChanged, this, &FtpClient::onState, Qt::QueuedConnection);
    connect(m_worker, &FtpWorker::sizeKnown, this, &FtpClient::onSizeKnown, Qt::QueuedConnection);
    connect(m_worker, &FtpWorker::dataArrived, this, &FtpClient::onDataArrived, Qt::QueuedConnection);
    connect(m_worker, &FtpWorker::dataWanted, this, &FtpClient::onDataWanted, Qt::QueuedConnection);
    connect(m_worker, &FtpWorker::uploadProgress, this, &FtpClient::onUploadProgress, Qt::QueuedConnection);
    connect(m_worker, &FtpWorker::listEntry, this, &FtpClient::onListEntry, Qt::QueuedConnection);
    connect(m_worker, &FtpWorker::fileState, this, &FtpClient::onFileState, Qt::QueuedConnection);
    connect(m_worker, &FtpWorker::finished, this, &FtpClient::onFinished, Qt::QueuedConnection);
    m_thread->start();
}

FtpClient::~FtpClient()
{
    // quit() takes effect only when the worker returns to its event loop, so the shutdown request
    // and the cancelled buffer come first. Waiting before the delete keeps the worker from being
    // destroyed while its thread still uses it.
    m_worker->requestShutdown();
    if (m_buffer)
        m_buffer->cancel();
    m_thread->quit();
    m_thread->wait();
    delete m_worker;     // its thread has ended; closes the session
    delete m_thread;
}

// Ids start at 1 and rise along the queue: 0 can mean "no command" in currentId(), and the id of
// the last command handed over can stand for all before it.
int FtpClient::enqueue(Pending p)
{
    p.id = ++m_lastId;
    m_pending.append(p);
    scheduleStart();
    return p.id;
}

// The start waits for the event loop, so the caller has the id before commandStarted is emitted,
// and commands queued in one go are seen together. While a command runs nothing is scheduled,
// because onFinished continues the queue.
void FtpClient::scheduleStart()
{
    if (m_running || m_startScheduled)
        return;
    m_startScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_startScheduled = false;
        process();
    });
}

void FtpClient::process()
{
    // Tried first: if the front command can be handed over, it becomes current through
    // onWorkerStarted, and startNext must not start another beside it.
    sendAhead();
    if (!m_running && m_sentAhead.isEmpty())
        startNext();
}

bool FtpClient::canSendAhead(const Pending &p) const
{
    const bool kind = (p.command == Put && !p.localPath.isEmpty()) || p.command == Mkdir || p.command == Remove;
    // A path that cannot be sent stays in the queue until startNext takes it and fails it with a
    // message of its own.
    return kind && isLatin1(p.path);
}

// p must already be out of m_pending, since the first entry there is taken as the command after
// it.
FtpRequest FtpClient::request(const Pending &p) const
{
    FtpRequest r;
    r.id = p.id;
    r.command = p.command;
    r.host = p.host;
    r.port = p.port;
    // Command lines are Latin-1: one character, one byte.
    r.user = p.user.toLatin1();
    r.password = p.password.toLatin1();
    r.path = p.path.toLatin1();
    r.path2 = p.path2.toLatin1();
    r.binary = p.binary;
    r.placeOnlyOver = p.placeOnlyOver;
    r.tailBytes = p.tailBytes;
    r.stallMs = m_stallMs;
    if (!p.localPath.isEmpty())
        r.localFile = QFile::encodeName(p.localPath);
    // A put tells whether the next one goes to the same folder: the folder is listed once,
    // after the last of them (FtpPlacing). Only a put that nothing here can fail counts, so
    // that the last one is sure to run unless everything stops.
    if (p.command == Put && !m_pending.isEmpty()) {
        const Pending &next = m_pending.first();
        // The part up to and including the last slash: /a/b.txt gives /a/, and a bare b.txt gives
        // an empty folder, as lastIndexOf returns -1.
        auto folder = [](const QString &path) { return path.left(path.lastIndexOf(QLatin1Char('/')) + 1); };
        r.moreInFolder = next.command == Put && canSendAhead(next) && folder(next.path) == folder(p.path);
    }
    return r;
}

// With six putFile calls queued on an idle client, four go to the worker and two stay. When the
// first one starts, its place is free and the fifth follows.
void FtpClient::sendAhead()
{
    // Only the commands right at the front, so the order stays that of the queue; only
    // behind a command that is running or sent ahead itself.
    while (m_sentAhead.size() < kAhead && !m_pending.isEmpty() && canSendAhead(m_pending.first())) {
        const Pending p = m_pending.takeFirst();
        m_sentAhead.append(p);
        QMetaObject::invokeMethod(m_worker, "run", Qt::QueuedConnection, Q_ARG(FtpRequest, request(p)));
    }
}

void FtpClient::onWorkerStarted(int id)
{
    if (m_sentAhead.isEmpty() || m_sentAhead.first().id != id)
        return;   // one started here, or taken back
    begin(m_sentAhead.takeFirst());
    // A slot may delete the client while the signal is emitted, so members are used afterwards
    // only if the guard still holds.
    QPointer<FtpClient> self(this);
    emit commandStarted(id);
    if (self)
        sendAhead();
}

// Clears what the previous command left, so no local error, byte count or buffer is carried over.
// A new buffer, where one is needed, has to be made after this call.
void FtpClient::begin(const Pending &p)
{
    m_current = p;
    m_running = true;
    m_transferred = 0;
    m_total = 0;
    m_localError.clear();
    m_buffer.reset();
}

int FtpClient::connectToHost(const QString &host, quint16 port)
{
    Pending p;
    p.command = ConnectToHost;
    p.host = host;
    p.port = port;
    return enqueue(p);
}

int FtpClient::login(const QString &user, const QString &password)
{
    Pending p;
    p.command = Login;
    p.user = user.isEmpty() ? QStringLiteral("anonymous") : user;
    p.password = user.isEmpty() && password.isEmpty() ? QStringLiteral("anonymous@") : password;
    return enqueue(p);
}

int FtpClient::enqueuePath(Command command, const QString &path)
{
    Pending p;
    p.command = command;
    p.path = path;
    return enqueue(p);
}

int FtpClient::close()
{
    Pending p;
    p.command = Close;
    return enqueue(p);
}

int FtpClient::list(const QString &dir)
{
    return enqueuePath(List, dir);
}

int FtpClient::cd(const QString &dir)
{
    return enqueuePath(Cd, dir);
}

int FtpClient::get(const QString &file, QIODevice *dev, TransferType type)
{
    Pending p;
    p.command = Get;
    p.path = file;
    p.device = dev;
    // Remembered apart from the pointer, which turns null when the device is deleted. A get that
    // never had a device collects its data for read(), while one that lost its device fails.
    p.hasDevice = dev != nullptr;
    p.binary = type == Binary;
    return enqueue(p);
}

int FtpClient::put(const QByteArray &data, const QString &file, TransferType type)
{
    Pending p;
    p.command = Put;
    p.path = file;
    p.data = data;
    p.binary = type == Binary;
    return enqueue(p);
}

int FtpClient::put(QIODevice *dev, const QString &file, TransferType type)
{
    Pending p;
    p.command = Put;
    p.path = file;
    p.device = dev;
    // Set even for a null dev, so that startNext reports an unreadable file instead of uploading
    // the empty data member.
    p.hasDevice = true;
    p.binary = type == Binary;
    return enqueue(p);
}

int FtpClient::putFile(const QString &localPath, const QString &file, TransferType type,
                       const FtpFileState &placeOnlyOver)
{
    Pending p;
    p.command = Put;
    p.path = file;
    p.localPath = localPath;
    p.binary = type == Binary;
    p.placeOnlyOver = placeOnlyOver;
    return enqueue(p);
}

int FtpClient::remove(const QString &file)
{
    return enqueuePath(Remove, file);
}

int FtpClient::mkdir(const QString &dir)
{
    return enqueuePath(Mkdir, dir);
}

int FtpClient::rmdir(const QString &dir)
{
    return enqueuePath(Rmdir, dir);
}

int FtpClient::rename(const QString &oldName, const QString &newName)
{
    Pending p;
    p.command = Rename;
    p.path = oldName;
    p.path2 = newName;
    return enqueue(p);
}

int FtpClient::stat(const QString &file, int tailBytes)
{
    Pending p;
    p.command = Stat;
    p.path = file;
    p.tailBytes = qMax(0, tailBytes);
    return enqueue(p);
}

qint64 FtpClient::bytesAvailable() const
{
    return m_readBuffer.size();
}

// Takes at most maxSize bytes off the front and returns 0 when nothing is held. Unread bytes stay
// through later commands, and a further get without a device appends to them.
qint64 FtpClient::read(char *data, qint64 maxSize)
{
    const int n = int(qMin<qint64>(maxSize, m_readBuffer.size()));
    memcpy(data, m_readBuffer.constData(), size_t(n));
    m_readBuffer.remove(0, n);
    return n;
}

QByteArray FtpClient::readAll()
{
    QByteArray out;
    out.swap(m_readBuffer);
    return out;
}

int FtpClient::currentId() const
{
    // Also 0 while commands are with the worker but none has been reported as started.
    return m_running ? m_current.id : 0;
}

FtpClient::Command FtpClient::currentCommand() const
{
    return m_running ? m_current.command : None;
}

QIODevice *FtpClient::currentDevice() const
{
    return m_running ? m_current.device.data() : nullptr;
}

bool FtpClient::hasPendingCommands() const
{
    return !m_pending.isEmpty() || !m_sentAhead.isEmpty();
}

// Leaves the running command alone. A late start report for a dropped command finds no match in
// m_sentAhead and is ignored.
void FtpClient::clearPendingCommands()
{
    m_pending.clear();
    if (!m_sentAhead.isEmpty()) {
        m_worker->dropThrough(m_sentAhead.last().id);
        m_sentAhead.clear();
    }
}

FtpClient::State FtpClient::state() const
{
    return m_state;
}

FtpClient::Error FtpClient::error() const
{
    return m_error;
}

QString FtpClient::errorString() const
{
    return m_errorString.isEmpty() ? QStringLiteral("Unknown error") : m_errorString;
}

void FtpClient::abort()
{
    m_pending.clear();
    if (!m_sentAhead.isEmpty()) {
        // Those that have not started are dropped; one starting meanwhile stops at once.
        m_worker->dropThrough(m_sentAhead.last().id);
        m_worker->requestAbort(m_sentAhead.last().id);
        m_sentAhead.clear();
    }
    // With nothing running, no signal follows. Otherwise the command stays current until the
    // worker's finish report arrives, and commandFinished is emitted from there.
    if (!m_running)
        return;
    m_worker->requestAbort(m_current.id);
    if (m_buffer)
        m_buffer->cancel();
}

void FtpClient::startNext()
{
    if (m_running || !m_sentAhead.isEmpty() || m_pending.isEmpty())
        return;
    begin(m_pending.takeFirst());
    // Built before commandStarted is emitted, so commands queued by its slots do not change what
    // the request says about the next put.
    FtpRequest r = request(m_current);

    QPointer<FtpClient> self(this);
    emit commandStarted(m_current.id);
    if (!self)
        return;

    // Only data that passes through this thread needs a buffer; a put with a local path is read by
    // the worker.
    if (m_current.command == Get || (m_current.command == Put && m_current.localPath.isEmpty())) {
        m_buffer = std::make_shared<FtpTransferBuffer>();
        r.buffer = m_buffer;
    }
    if (!isLatin1(m_current.path) || !isLatin1(m_current.path2))
        failLocally(QStringLiteral("Invalid character in remote path"));
    if (m_current.command == Get && m_current.hasDevice && !m_current.device)
        failLocally(QStringLiteral("The local device was deleted"));
    if (m_current.command == Put && m_current.localPath.isEmpty()) {
        if (!m_current.hasDevice) {
            // The data is complete, so it goes in as a whole and the writing is closed at once;
            // the copy in m_current is then released.
            r.size = m_current.data.size();
            m_buffer->append(m_current.data);
            m_buffer->finishWriting();
            m_current.data.clear();
        } else if (!m_current.device || !m_current.device->isReadable()) {
            failLocally(QStringLiteral("The local file is not open for reading"));
        } else {
            QIODevice *dev = m_current.device;
            // Counts from the current position: a device of 1000 bytes standing at 200 uploads
            // 800. A sequential device has no known size, hence -1.
            r.size = dev->isSequential() ? -1 : dev->size() - dev->pos();
            // Puts the first data in before the worker begins; later refills come through its
            // dataWanted signal.
            onDataWanted();
        }
    }
    // Sent even after a local failure: the finish report for this id is what ends the command and
    // lets the queue go on.
    QMetaObject::invokeMethod(m_worker, "run", Qt::QueuedConnection, Q_ARG(FtpRequest, r));
    sendAhead();
}

// Keeps the first message only, since later faults tend to follow from the first. Nothing is
// emitted here; onFinished puts this text in place of the worker's.
void FtpClient::failLocally(const QString &text)
{
    if (m_localError.isEmpty())
        m_localError = text;
    m_worker->requestAbort(m_current.id);
    if (m_buffer)
        m_buffer->cancel();
}

void FtpClient::onState(int state)
{
    m_state = State(state);
    emit stateChanged(state);
}

void FtpClient::onSizeKnown(qint64 total)
{
    if (m_running && m_current.command == Get)
        m_total = total;
}

// Runs on the worker's signal and once more from onFinished. Finding the buffer empty is normal,
// as an earlier call may have taken several arrivals together.
void FtpClient::onDataArrived()
{
    if (!m_running || m_current.command != Get || !m_buffer)
        return;
    m_buffer->clearNotify();
    const QByteArray data = m_buffer->takeAll();
    // After a local failure the bytes are still taken out of the buffer but thrown away.
    if (data.isEmpty() || !m_localError.isEmpty())
        return;
    if (m_current.hasDevice) {
        QIODevice *dev = m_current.device;
        // A short write counts as a failure too, because the rest of the chunk would be missing
        // from the local file.
        if (!dev || dev->write(data) != data.size()) {
            failLocally(dev ? QStringLiteral("Writing the local file failed: %1").arg(dev->errorString())
                            : QStringLiteral("The local device was deleted"));
            return;
        }
    } else {
        m_readBuffer += data;
    }
    m_transferred += data.size();
    QPointer<FtpClient> self(this);
    if (!m_current.hasDevice)
        emit readyRead();
    if (self)
        emit dataTransferProgress(m_transferred, m_total);
}

// Fills the buffer until it has no room left. With 100000 bytes free and full reads, that is one
// chunk of 65536 and one of 34464. A put from a byte array is turned away above, its data being
// complete from the start.
void FtpClient::onDataWanted()
{
    if (!m_running || m_current.command != Put || !m_buffer || !m_current.hasDevice)
        return;
    m_buffer->clearNotify();
    QIODevice *dev = m_current.device;
    if (!dev) {
        failLocally(QStringLiteral("The local device was deleted"));
        return;
    }
    // Sequential devices must hold all their data already: an empty read ends the file.
    while (m_buffer->freeSpace() > 0) {
        QByteArray chunk(qMin(kReadChunk, m_buffer->freeSpace()), Qt::Uninitialized);
        const qint64 n = dev->read(chunk.data(), chunk.size());
        if (n < 0) {
            failLocally(QStringLiteral("Reading the local file failed: %1").arg(dev->errorString()));
            return;
        }
        if (n == 0) {
            m_buffer->finishWriting();
            return;
        }
        chunk.truncate(int(n));
        m_buffer->append(chunk);
    }
}

void FtpClient::onUploadProgress(qint64 done, qint64 total)
{
    if (m_running && m_current.command == Put)
        emit dataTransferProgress(done, total);
}

void FtpClient::onListEntry(const FtpUrlInfo &info)
{
    // The signal carries no id, so the kind of the current command decides whether the entry is
    // passed on.
    if (m_running && m_current.command == List)
        emit listInfo(info);
}

void FtpClient::onFileState(const FtpFileState &state)
{
    if (m_running && m_current.command == Stat)
        emit fileState(state);
}

// Ends the current command and moves the queue on. Reports for commands that never became current
// here, such as dropped ones, fail the id check.
void FtpClient::onFinished(int id, int error, const QString &text)
{
    if (!m_running || id != m_current.id)
        return;
    // Must come before the error is worked out: writing the last bytes can itself fail and set
    // m_localError, which turns a finished transfer into a failed command.
    if (m_current.command == Get)
        onDataArrived();   // what is still buffered belongs before the finish

    // A local failure outranks the worker's result, which by then may only tell of the abort it
    // caused.
    if (!m_localError.isEmpty()) {
        error = UnknownError;
        m_errorString = m_localError;
    } else if (error != NoError) {
        m_errorString = text;
    }
    // Not reset on success, so error() keeps telling of the last command that failed.
    if (error != NoError)
        m_error = Error(error);

    QPointer<FtpClient> self(this);
    // The command is still current here, so slots can ask for currentId() or currentDevice(). What
    // they queue is picked up by process() below, and done is then held back.
    emit commandFinished(id, error != NoError);
    if (!self)
        return;
    m_running = false;
    m_current = Pending();
    m_buffer.reset();
    if (m_pending.isEmpty() && m_sentAhead.isEmpty())
        emit done(error != NoError);
    else
        process();
}
