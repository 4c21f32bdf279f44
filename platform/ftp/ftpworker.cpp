#include "ftpworker.h"

#include "curllibrary.h"
#include "ftpclient.h"
#include "ftpplacing.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QTcpSocket>

#include <sys/select.h>
#include <sys/socket.h>

namespace {

const int kConnectTimeoutMs = 15000;
// The send buffer of an upload's connections (the kernel keeps twice this): never more
// than a moment of the line to the server.
const int kUploadSendBuffer = 128 * 1024;

bool hasLineBreakOrNul(const QByteArray &path)
{
    return path.contains('\r') || path.contains('\n') || path.contains('\0');
}

} // namespace

FtpWorker::FtpWorker() : m_placing(new FtpPlacing(*this))
{
}

QString FtpWorker::replyText(const QByteArray &reply)
{
    return QString::fromLatin1(reply).trimmed();
}

bool FtpWorker::isPositive(const QByteArray &reply)
{
    return !reply.isEmpty() && reply.at(0) >= '1' && reply.at(0) <= '3';
}

QByteArray FtpWorker::firstLine(const QByteArray &reply)
{
    const int end = reply.indexOf('\n');
    return end < 0 ? reply : reply.left(end);
}

FtpWorker::~FtpWorker()
{
    closeSession();
}

QByteArray FtpWorker::adjustReplyLine(const QByteArray &firstLine)
{
    QByteArray line = firstLine;
    if (line.startsWith("550") && line.contains("Cannot create a file when that file already exists"))
        line.replace("550", "257");
    if (line.startsWith("550") && line.contains("Directory already exists"))
        line.replace("550", "257");
    return line;
}

void FtpWorker::requestAbort(int id)
{
    int seen = m_abortThrough.load();
    while (seen < id && !m_abortThrough.compare_exchange_weak(seen, id)) {
    }
}

void FtpWorker::dropThrough(int id)
{
    int seen = m_dropThrough.load();
    while (seen < id && !m_dropThrough.compare_exchange_weak(seen, id)) {
    }
}

bool FtpWorker::aborted() const
{
    return m_shutdown.load() || m_currentId <= m_abortThrough.load();
}

void FtpWorker::setState(int state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit stateChanged(state);
}

void FtpWorker::closeSession()
{
    // The connection lives in the multi handle's cache: cleaning that up says QUIT.
    if (m_multi) {
        CurlLibrary::multiCleanup(m_multi);
        m_multi = nullptr;
    }
    if (m_curl) {
        CurlLibrary::easyCleanup(m_curl);
        m_curl = nullptr;
    }
}

void FtpWorker::dropConnection()
{
    closeSession();
    m_connected = false;
    m_loggedIn = false;
    m_cwd.clear();
    m_sizeRefused = false;
    m_placing->reset();
    setState(FtpClient::Unconnected);
}

void FtpWorker::run(const FtpRequest &r)
{
    // Sent ahead by the client and taken back since: nobody waits for it.
    if (r.id <= m_dropThrough.load() && r.id > m_abortThrough.load())
        return;
    m_currentId = r.id;
    m_stallMs = r.stallMs;
    emit started(r.id);
    Outcome out;
    const bool pathCommand = r.command != FtpClient::ConnectToHost && r.command != FtpClient::Login
            && r.command != FtpClient::Close;
    if (pathCommand && (hasLineBreakOrNul(r.path) || hasLineBreakOrNul(r.path2))) {
        // A line break would end the command and start another one on the server.
        out = {FtpClient::UnknownError, QStringLiteral("Invalid character in remote path")};
    } else if (aborted()) {
        out = {FtpClient::UnknownError, QStringLiteral("Aborted")};
    } else {
        switch (r.command) {
        case FtpClient::ConnectToHost: out = connectToHost(r); break;
        case FtpClient::Login: out = login(r); break;
        case FtpClient::Close: out = close(); break;
        case FtpClient::List: out = list(r); break;
        case FtpClient::Cd: out = cd(r); break;
        case FtpClient::Get: out = get(r); break;
        case FtpClient::Put: out = put(r); break;
        case FtpClient::Stat: out = stat(r); break;
        case FtpClient::Remove:
            out = quote({"DELE " + resolve(r.path)}, QStringLiteral("Removing file failed"));
            break;
        case FtpClient::Mkdir: out = makeDir(resolve(r.path)); break;
        case FtpClient::Rmdir:
            out = quote({"RMD " + resolve(r.path)}, QStringLiteral("Removing directory failed"));
            break;
        case FtpClient::Rename:
            out = quote({"RNFR " + resolve(r.path), "RNTO " + resolve(r.path2)}, QStringLiteral("Renaming file failed"));
            break;
        default:
            out = {FtpClient::UnknownError, QStringLiteral("Unknown command")};
        }
    }
    // The files placed in a folder are proven together, when the last of them is placed; a
    // stop leaves them as the server answered.
    if (m_placing->hasUnproven() && !(r.command == FtpClient::Put && r.moreInFolder)) {
        if (aborted()) {
            m_placing->reset();
        } else {
            const Outcome proven = m_placing->prove();
            if (out.error == 0)
                out = proven;
            else if (proven.error != 0)
                out.text += QLatin1Char('\n') + proven.text;
        }
    }
    m_buffer.reset();
    emit finished(r.id, out.error, out.text);
}

FtpWorker::Outcome FtpWorker::connectToHost(const FtpRequest &r)
{
    if (m_curl || m_connected)
        dropConnection();
    m_host = r.host;
    m_port = r.port;

    setState(FtpClient::HostLookup);
    QHostAddress address;
    if (!address.setAddress(r.host)) {
        const QHostInfo info = QHostInfo::fromName(r.host);
        if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
            setState(FtpClient::Unconnected);
            return {FtpClient::HostNotFound, QStringLiteral("Host %1 not found").arg(r.host)};
        }
        address = info.addresses().first();
    }

    setState(FtpClient::Connecting);
    // Reads the greeting on a probe connection; the session itself is opened by
    // libcurl at the login and kept for the following commands.
    QTcpSocket socket;
    socket.connectToHost(address, r.port);
    QElapsedTimer clock;
    clock.start();
    while (socket.state() != QAbstractSocket::ConnectedState) {
        if (socket.waitForConnected(200))
            break;
        if (socket.state() == QAbstractSocket::UnconnectedState || aborted()
                || clock.elapsed() > kConnectTimeoutMs) {
            setState(FtpClient::Unconnected);
            if (aborted())
                return {FtpClient::UnknownError, QStringLiteral("Aborted")};
            return {FtpClient::ConnectionRefused, QStringLiteral("Connection refused to host %1").arg(r.host)};
        }
    }
    QByteArray greeting;
    QByteArray last;
    while (!(last.size() >= 4 && last.at(3) == ' ')) {
        if (socket.canReadLine()) {
            last = socket.readLine();
            greeting += last;
            continue;
        }
        if (aborted() || clock.elapsed() > kConnectTimeoutMs
                || (!socket.waitForReadyRead(200) && socket.state() != QAbstractSocket::ConnectedState)) {
            setState(FtpClient::Unconnected);
            return {FtpClient::ConnectionRefused, QStringLiteral("Connecting to host failed:\nno greeting")};
        }
    }
    socket.write("QUIT\r\n");
    socket.waitForBytesWritten(1000);
    socket.disconnectFromHost();
    if (!last.startsWith('2')) {
        setState(FtpClient::Unconnected);
        return {FtpClient::ConnectionRefused, QStringLiteral("Connecting to host failed:\n%1").arg(replyText(last))};
    }
    m_connected = true;
    setState(FtpClient::Connected);
    return {};
}

QByteArray FtpWorker::resolve(const QByteArray &path) const
{
    if (path.startsWith('/') || m_cwd.isEmpty())
        return path;
    return m_cwd.endsWith('/') ? m_cwd + path : m_cwd + '/' + path;
}

void FtpWorker::prepare(const QByteArray &path)
{
    if (!m_curl)
        m_curl = CurlLibrary::easyInit();
    CurlLibrary::easyReset(m_curl);

    QByteArray host = m_host.toUtf8();
    if (host.contains(':') && !host.startsWith('['))
        host = '[' + host + ']';
    QByteArray url = "ftp://" + host + ':' + QByteArray::number(m_port) + '/';
    if (path.startsWith('/'))
        url += "%2F" + path.mid(1).toPercentEncoding("/");
    else
        url += path.toPercentEncoding("/");

    m_errorBuffer[0] = 0;
    m_headerPartial.clear();
    m_replyFirstLine.clear();
    m_replyText.clear();
    m_multiCode.clear();
    m_exchanges.clear();
    m_wantSize = false;
    m_total = -1;
    m_uploading = false;

    CurlLibrary::easySetopt(m_curl, CURLOPT_URL, url.constData());
    CurlLibrary::easySetopt(m_curl, CURLOPT_PROTOCOLS_STR, "ftp");
    CurlLibrary::easySetopt(m_curl, CURLOPT_USERNAME, m_user.constData());
    CurlLibrary::easySetopt(m_curl, CURLOPT_PASSWORD, m_password.constData());
    CurlLibrary::easySetopt(m_curl, CURLOPT_NOSIGNAL, 1L);
    CurlLibrary::easySetopt(m_curl, CURLOPT_CONNECTTIMEOUT_MS, long(kConnectTimeoutMs));
    CurlLibrary::easySetopt(m_curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, 30L);
    // A stalled transfer fails instead of waiting for ever.
    CurlLibrary::easySetopt(m_curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    CurlLibrary::easySetopt(m_curl, CURLOPT_LOW_SPEED_TIME, long(qMax<qint64>(1, (qint64(m_stallMs) + 999) / 1000)));
    CurlLibrary::easySetopt(m_curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    CurlLibrary::easySetopt(m_curl, CURLOPT_ERRORBUFFER, m_errorBuffer);
    CurlLibrary::easySetopt(m_curl, CURLOPT_HEADERFUNCTION, &FtpWorker::onHeader);
    CurlLibrary::easySetopt(m_curl, CURLOPT_HEADERDATA, this);
    CurlLibrary::easySetopt(m_curl, CURLOPT_NOPROGRESS, 0L);
    CurlLibrary::easySetopt(m_curl, CURLOPT_XFERINFOFUNCTION, &FtpWorker::onProgress);
    CurlLibrary::easySetopt(m_curl, CURLOPT_XFERINFODATA, this);
    CurlLibrary::easySetopt(m_curl, CURLOPT_SOCKOPTFUNCTION, &FtpWorker::onSocketMade);
    CurlLibrary::easySetopt(m_curl, CURLOPT_SOCKOPTDATA, this);
    // The debug callback sees each command line sent, so each reply is known by its command.
    CurlLibrary::easySetopt(m_curl, CURLOPT_DEBUGFUNCTION, &FtpWorker::onDebug);
    CurlLibrary::easySetopt(m_curl, CURLOPT_DEBUGDATA, this);
    CurlLibrary::easySetopt(m_curl, CURLOPT_VERBOSE, 1L);
}

int FtpWorker::perform()
{
    // Our own loop instead of curl_easy_perform. When the reply to EPSV/PASV is already
    // in as libcurl sends the command, libcurl (7.88) sets up the data connection but
    // leaves itself no socket and no timer to wait on, and curl_easy_perform then sleeps
    // a full second before opening it. Here such a round goes straight back to libcurl.
    if (!m_multi)
        m_multi = CurlLibrary::multiInit();
    if (!m_multi)
        return CURLE_OUT_OF_MEMORY;
    CURLMcode mc = CurlLibrary::multiAddHandle(m_multi, m_curl);
    if (mc != CURLM_OK)
        return CURLE_FAILED_INIT;
    int running = 1;
    int idleRounds = 0;
    for (;;) {
        mc = CurlLibrary::multiPerform(m_multi, &running);
        if (mc != CURLM_OK || running == 0)
            break;
        fd_set readSet;
        fd_set writeSet;
        fd_set errorSet;
        FD_ZERO(&readSet);
        FD_ZERO(&writeSet);
        FD_ZERO(&errorSet);
        int maxFd = -1;
        CurlLibrary::multiFdset(m_multi, &readSet, &writeSet, &errorSet, &maxFd);
        // Nothing to wait on: go on at once, then in short steps, never spinning
        // (sockets past FD_SETSIZE are not listed either; the poll still watches them).
        int waitMs = 1000;
        if (maxFd < 0)
            waitMs = idleRounds++ == 0 ? 0 : 10;
        else
            idleRounds = 0;
        mc = CurlLibrary::multiPoll(m_multi, nullptr, 0, waitMs, nullptr);
        if (mc != CURLM_OK)
            break;
    }
    // A transfer counts as done only when libcurl says so.
    CURLcode result = CURLE_GOT_NOTHING;
    int queued = 0;
    while (CURLMsg *msg = CurlLibrary::multiInfoRead(m_multi, &queued)) {
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == m_curl)
            result = msg->data.result;
    }
    if (mc != CURLM_OK)
        result = mc == CURLM_OUT_OF_MEMORY ? CURLE_OUT_OF_MEMORY : CURLE_BAD_FUNCTION_ARGUMENT;
    CurlLibrary::multiRemoveHandle(m_multi, m_curl);
    return int(result);
}

FtpWorker::Outcome FtpWorker::failure(int code, const QString &what)
{
    if (code == CURLE_ABORTED_BY_CALLBACK || aborted())
        return {FtpClient::UnknownError, QStringLiteral("Aborted")};
    if (code == CURLE_COULDNT_CONNECT || code == CURLE_COULDNT_RESOLVE_HOST) {
        dropConnection();
        return {FtpClient::NotConnected, QStringLiteral("%1:\n%2").arg(what, QString::fromUtf8(m_errorBuffer))};
    }
    QString detail = replyText(m_replyText);
    if (detail.isEmpty() || !(m_replyFirstLine.startsWith('4') || m_replyFirstLine.startsWith('5')))
        detail = QString::fromUtf8(m_errorBuffer).trimmed();
    if (detail.isEmpty())
        detail = QString::fromUtf8(CurlLibrary::easyStrerror(CURLcode(code)));
    const int error = code == CURLE_OPERATION_TIMEDOUT ? FtpClient::TimedOut : FtpClient::UnknownError;
    return {error, QStringLiteral("%1:\n%2").arg(what, detail)};
}

FtpWorker::Outcome FtpWorker::login(const FtpRequest &r)
{
    if (!m_connected)
        return {FtpClient::NotConnected, QStringLiteral("Not connected")};
    m_user = r.user;
    m_password = r.password;
    m_loggedIn = false;
    m_sizeRefused = false;
    m_placing->reset();
    closeSession();   // a new account needs a new session
    prepare(QByteArray());
    CurlLibrary::easySetopt(m_curl, CURLOPT_NOBODY, 1L);
    const int code = perform();
    if (code != CURLE_OK) {
        if (code == CURLE_LOGIN_DENIED)
            return {FtpClient::UnknownError, QStringLiteral("Login failed:\n%1").arg(replyText(m_replyText))};
        return failure(code, QStringLiteral("Login failed"));
    }
    m_loggedIn = true;
    setState(FtpClient::LoggedIn);
    return {};
}

FtpWorker::Outcome FtpWorker::close()
{
    setState(FtpClient::Closing);
    dropConnection();   // curl says QUIT on a live connection
    return {};
}

FtpWorker::Outcome FtpWorker::list(const FtpRequest &r)
{
    if (!m_loggedIn)
        return {FtpClient::NotConnected, QStringLiteral("Not connected")};
    QByteArray dir = resolve(r.path);
    if (!dir.isEmpty() && !dir.endsWith('/'))
        dir += '/';
    prepare(dir);
    m_listData.clear();
    CurlLibrary::easySetopt(m_curl, CURLOPT_WRITEFUNCTION, &FtpWorker::onListData);
    CurlLibrary::easySetopt(m_curl, CURLOPT_WRITEDATA, this);
    const int code = perform();
    if (code != CURLE_OK)
        return failure(code, QStringLiteral("Listing directory failed"));
    const QList<QByteArray> lines = m_listData.split('\n');
    m_listData.clear();
    for (const QByteArray &line : lines) {
        const FtpUrlInfo info = FtpUrlInfo::fromListLine(line);
        if (info.isValid())
            emit listEntry(info);
    }
    return {};
}

FtpWorker::Outcome FtpWorker::cd(const FtpRequest &r)
{
    if (!m_loggedIn)
        return {FtpClient::NotConnected, QStringLiteral("Not connected")};
    const QByteArray target = resolve(r.path);
    Outcome out = quote({"CWD " + target}, QStringLiteral("Changing directory failed"));
    if (out.error == 0) {
        if (target.startsWith('/')) {
            m_cwd = target;
        } else {
            char *entry = nullptr;
            CurlLibrary::easyGetinfo(m_curl, CURLINFO_FTP_ENTRY_PATH, &entry);
            QByteArray base = entry ? QByteArray(entry) : QByteArray("/");
            m_cwd = base.endsWith('/') ? base + target : base + '/' + target;
        }
    }
    return out;
}

FtpWorker::Outcome FtpWorker::get(const FtpRequest &r)
{
    if (!m_loggedIn)
        return {FtpClient::NotConnected, QStringLiteral("Not connected")};
    const QByteArray path = resolve(r.path);
    bool withoutSize = m_sizeRefused;
    for (;;) {
        prepare(path);
        m_buffer = r.buffer;
        // libcurl asks SIZE before RETR; its "213" reply gives progress reports their total.
        // Without SIZE the total stays unknown.
        m_wantSize = !withoutSize;
        CurlLibrary::easySetopt(m_curl, CURLOPT_IGNORE_CONTENT_LENGTH, withoutSize ? 1L : 0L);
        CurlLibrary::easySetopt(m_curl, CURLOPT_TRANSFERTEXT, r.binary ? 0L : 1L);
        CurlLibrary::easySetopt(m_curl, CURLOPT_WRITEFUNCTION, &FtpWorker::onGetData);
        CurlLibrary::easySetopt(m_curl, CURLOPT_WRITEDATA, this);
        m_received = 0;
        const int code = perform();
        if (code == CURLE_OK) {
            // Refused once, SIZE is not asked again in this session.
            for (const Exchange &e : qAsConst(m_exchanges))
                withoutSize |= e.command.startsWith("SIZE ") && !e.reply.startsWith("213");
            m_sizeRefused = withoutSize;
            // With a size libcurl itself fails a transfer that ends early; without one, a
            // "226" after half the file would pass: the folder's listing tells the size.
            if (withoutSize && r.binary) {
                const qint64 received = m_received;
                const qint64 listed = listedSize(path);
                if (listed >= 0 && listed != received)
                    return {FtpClient::UnknownError,
                            QStringLiteral("Downloading file failed:\n%1 of %2 bytes arrived").arg(received).arg(listed)};
            }
            return {};
        }
        // libcurl takes any 550 to SIZE for a missing file, but servers refuse SIZE so
        // too (vsftpd when it is denied): ask for the file itself before giving up.
        if (!withoutSize && code == CURLE_REMOTE_FILE_NOT_FOUND && !m_exchanges.isEmpty()
                && m_exchanges.last().command.startsWith("SIZE ")) {
            withoutSize = true;
            continue;
        }
        return failure(code, QStringLiteral("Downloading file failed"));
    }
}

qint64 FtpWorker::listedSize(const QByteArray &path)
{
    const int slash = path.lastIndexOf('/');
    const QString name = QString::fromLatin1(path.mid(slash + 1));
    QList<FtpUrlInfo> entries;
    if (name.isEmpty() || !listFolder(slash >= 0 ? path.left(slash + 1) : QByteArray(), &entries))
        return -1;
    for (const FtpUrlInfo &info : qAsConst(entries)) {
        if (info.isValid() && info.isFile() && info.name() == name)
            return info.size();
    }
    return -1;
}

bool FtpWorker::listFolder(const QByteArray &folder, QList<FtpUrlInfo> *entries, int *curlCode)
{
    entries->clear();
    prepare(folder);
    m_listData.clear();
    CurlLibrary::easySetopt(m_curl, CURLOPT_WRITEFUNCTION, &FtpWorker::onListData);
    CurlLibrary::easySetopt(m_curl, CURLOPT_WRITEDATA, this);
    const int code = perform();
    if (curlCode)
        *curlCode = code;
    const bool listed = code == CURLE_OK;
    const QList<QByteArray> lines = m_listData.split('\n');
    m_listData.clear();
    if (!listed)
        return false;
    for (const QByteArray &line : lines)
        entries->append(FtpUrlInfo::fromListLine(line));
    return true;
}

FtpWorker::Outcome FtpWorker::send(const QList<QByteArray> &commands, const QString &what,
                                   QList<QByteArray> *replies)
{
    replies->clear();
    if (!m_loggedIn)
        return {FtpClient::NotConnected, QStringLiteral("Not connected")};
    prepare(QByteArray());
    // "*": libcurl goes on after a refusal instead of closing the session; the replies
    // tell what was refused.
    curl_slist *list = nullptr;
    for (const QByteArray &c : commands)
        list = CurlLibrary::slistAppend(list, ('*' + c).constData());
    CurlLibrary::easySetopt(m_curl, CURLOPT_QUOTE, list);
    CurlLibrary::easySetopt(m_curl, CURLOPT_NOBODY, 1L);
    const int code = perform();
    CurlLibrary::easySetopt(m_curl, CURLOPT_QUOTE, nullptr);
    CurlLibrary::slistFreeAll(list);
    if (code != CURLE_OK)
        return failure(code, what);
    // Each command is looked up in the order sent: on a fresh connection libcurl sends a
    // CWD of its own after them, so they are not always the last ones.
    int from = 0;
    for (const QByteArray &c : commands) {
        int found = -1;
        for (int k = from; k < m_exchanges.size() && found < 0; ++k) {
            if (m_exchanges.at(k).command == c)
                found = k;
        }
        replies->append(found >= 0 ? m_exchanges.at(found).reply : QByteArray());
        if (found >= 0)
            from = found + 1;
    }
    return {};
}

FtpWorker::Outcome FtpWorker::quote(const QList<QByteArray> &commands, const QString &what)
{
    QList<QByteArray> replies;
    const Outcome out = send(commands, what, &replies);
    if (out.error != 0)
        return out;
    for (const QByteArray &reply : qAsConst(replies)) {
        if (!isPositive(reply)) {
            const QString detail = reply.isEmpty() ? QStringLiteral("No reply") : replyText(reply);
            return {FtpClient::UnknownError, QStringLiteral("%1:\n%2").arg(what, detail)};
        }
    }
    return {};
}

FtpWorker::Outcome FtpWorker::makeDir(const QByteArray &path)
{
    const QString what = QStringLiteral("Creating directory failed");
    QList<QByteArray> replies;
    const Outcome out = send({"MKD " + path}, what, &replies);
    if (out.error != 0)
        return out;
    const QByteArray reply = replies.value(0);
    if (isPositive(reply) || adjustReplyLine(firstLine(reply)).startsWith("257"))
        return {};
    // Servers answer MKD of a folder that is there in words of their own ("550 File
    // exists.", vsftpd's "550 Create directory operation failed."): made is made.
    if (folderExists(path))
        return {};
    return {FtpClient::UnknownError,
            QStringLiteral("%1:\n%2").arg(what, reply.isEmpty() ? QStringLiteral("No reply") : replyText(reply))};
}

bool FtpWorker::folderExists(const QByteArray &path)
{
    // CWD enters a folder, and neither a file nor nothing. It leaves the server in that
    // folder, so relative paths are sent from the folder they meant from then on.
    QByteArray base = m_cwd;
    if (base.isEmpty()) {
        char *entry = nullptr;
        CurlLibrary::easyGetinfo(m_curl, CURLINFO_FTP_ENTRY_PATH, &entry);
        if (!entry || !*entry)
            return false;
        base = entry;
    }
    QList<QByteArray> replies;
    if (send({"CWD " + path}, QStringLiteral("Changing directory failed"), &replies).error != 0)
        return false;
    m_cwd = base;
    return replies.value(0).startsWith('2');
}

size_t FtpWorker::onHeader(char *data, size_t size, size_t count, void *self)
{
    auto *w = static_cast<FtpWorker *>(self);
    const size_t n = size * count;
    w->m_headerPartial.append(data, int(n));
    int end;
    while ((end = w->m_headerPartial.indexOf('\n')) >= 0) {
        QByteArray line = w->m_headerPartial.left(end);
        w->m_headerPartial.remove(0, end + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        w->headerLine(line);
    }
    return n;
}

void FtpWorker::headerLine(QByteArray line)
{
    if (!m_multiCode.isEmpty()) {
        m_replyText += '\n' + line;
        if (line.size() >= 4 && line.startsWith(m_multiCode) && line.at(3) == ' ') {
            m_multiCode.clear();
            replyComplete();
        }
        return;
    }
    if (line.size() < 3 || !isdigit(uchar(line.at(0))) || !isdigit(uchar(line.at(1)))
            || !isdigit(uchar(line.at(2))))
        return;
    m_replyFirstLine = line;
    m_replyText = line;
    if (line.size() >= 4 && line.at(3) == '-') {
        m_multiCode = line.left(3);
        return;
    }
    replyComplete();
    if (m_wantSize && line.startsWith("213 ")) {
        bool ok = false;
        const qint64 total = line.mid(4).trimmed().toLongLong(&ok);
        if (ok) {
            m_total = total;
            emit sizeKnown(total);
        }
        m_wantSize = false;
    }
}

void FtpWorker::replyComplete()
{
    // The first reply to a command is its answer (a "150" before the "226" of a transfer).
    if (!m_exchanges.isEmpty() && m_exchanges.last().reply.isEmpty())
        m_exchanges.last().reply = m_replyText;
}

int FtpWorker::onDebug(CURL *, curl_infotype type, char *data, size_t size, void *self)
{
    if (type != CURLINFO_HEADER_OUT)
        return 0;
    auto *w = static_cast<FtpWorker *>(self);
    QByteArray line(data, int(size));
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    if (line.startsWith("PASS "))
        line = "PASS";   // the password is not kept
    w->m_exchanges.append({line, QByteArray()});
    return 0;
}

size_t FtpWorker::onListData(char *data, size_t size, size_t count, void *self)
{
    auto *w = static_cast<FtpWorker *>(self);
    const size_t n = size * count;
    if (w->m_listData.size() + qint64(n) > 64 * 1024 * 1024)
        return 0;   // a listing this large is not a folder listing
    w->m_listData.append(data, int(n));
    return n;
}

size_t FtpWorker::onGetData(char *data, size_t size, size_t count, void *self)
{
    auto *w = static_cast<FtpWorker *>(self);
    const size_t n = size * count;
    w->m_wantSize = false;
    if (!w->m_buffer || !w->m_buffer->pushBlocking(data, int(n)))
        return 0;
    w->m_received += qint64(n);
    if (w->m_buffer->markNotify())
        emit w->dataArrived();
    return n;
}

int FtpWorker::onSocketMade(void *self, curl_socket_t socket, curlsocktype)
{
    // What an upload hands over counts as sent: a send buffer the kernel lets grow to
    // megabytes would take a whole package at once, and its progress would stand still
    // until the end. A narrow one keeps the count within a few round trips of the server.
    if (static_cast<FtpWorker *>(self)->m_uploading) {
        const int bytes = kUploadSendBuffer;
        ::setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
    }
    return CURL_SOCKOPT_OK;
}

int FtpWorker::onProgress(void *self, curl_off_t, curl_off_t, curl_off_t, curl_off_t ulNow)
{
    auto *w = static_cast<FtpWorker *>(self);
    if (w->aborted())
        return 1;
    // Each report wakes the caller's thread: a few a second are enough, and the last one
    // follows the transfer.
    if (w->m_uploading && ulNow > 0 && ulNow != w->m_lastUploaded
            && (w->m_uploadTotal == 0 || ulNow < w->m_uploadTotal)
            && (!w->m_progressClock.isValid() || w->m_progressClock.elapsed() >= 50)) {
        w->m_progressClock.start();
        w->m_lastUploaded = ulNow;
        emit w->uploadProgress(ulNow, w->m_uploadTotal);
    }
    return 0;
}
