/*
 * Queues FTP commands on one FtpClient and turns its signals into numbered reports, status signals
 * and one result for the batch. The public calls queue connect and login when these are
 * configured, then the transfers, folders or listing; the slots at the end follow a command as it
 * starts and finishes. A folder download or removal lists one level: its entries gather in
 * fileList and folderQueue, and the end of the listing turns files into commands and hands
 * sub-folders to the caller. Remote names travel as GBK bytes, and the first failure is kept until
 * batchFinished goes out.
 */
#include "qftptool.h"

#include "ftpclient.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#ifdef VEMO_FTPTOOL_WEB
#include "cmethodjiexi.h"

// Process-wide download state of the web shell.
extern QString g_strCurFtpPath;
extern bool g_bDownloadCancel;
extern int g_iFtpFileCount;
#endif

namespace {

// Looked up at the first call and kept; the codec belongs to Qt, so nothing here deletes it.
QTextCodec *gbk()
{
    static QTextCodec *codec = QTextCodec::codecForName("gbk");
    return codec;
}

// What the server gets is exactly this name only when GBK carries every character of
// it; otherwise the codec puts "?" in, and the name is another file's.
bool carriedByGbk(const QString &text)
{
    // A name with an emoji comes back with "?" in its place and compares unequal; a name that
    // holds a real "?" comes back as it was and passes.
    return QFtpTool::fromWire(QFtpTool::toWire(text)) == text;
}

// A listed name only names the entry when its text encodes back to the listed bytes.
bool listedNameIsGbk(const QString &wire)
{
    // The check of carriedByGbk in the other direction, starting from the server's bytes: bytes
    // GBK cannot decode turn into a replacement character, which does not encode back to them.
    return QFtpTool::toWire(QFtpTool::fromWire(wire)) == wire;
}

const char kNotSendable[] = "Name cannot be sent in GBK: %1";
const char kNotGbk[] = "Name is not GBK: %1";

// A listed name is only used when it names an entry inside the listed folder:
// never ".", "..", empty, or with a separator or NUL that would reach elsewhere.
bool isPlainName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
            && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
            && !name.contains(QChar(0));
}

// Last non-empty "/"-separated segment; empty when there is none.
QString lastSegment(const QString &remoteDir)
{
    // "/a/b/" gives "b", while "/" and "" give an empty string.
    const QStringList parts = remoteDir.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.isEmpty() ? QString() : parts.last();
}

// The text points to a string literal, so a Report can be copied and returned without anyone
// owning it.
struct Report
{
    int code;
    const char *text;
};

Report stateReport(int state)
{
    switch (state) {
    case FtpClient::Unconnected: return {FtpStateUnconnected, "Unconnected ..."};
    case FtpClient::HostLookup: return {FtpStateHostLookup, "HostLookup ..."};
    case FtpClient::Connecting: return {FtpStateConnecting, "Connecting ..."};
    case FtpClient::Connected: return {FtpStateConnected, "Connected ..."};
    case FtpClient::LoggedIn: return {FtpStateLoggedIn, "LoggedIn ..."};
    case FtpClient::Closing: return {FtpStateClosing, "Closing ..."};
    default: return {FtpStateUnknown, "ftpStateChanged: unknown command"};
    }
}

Report startReport(FtpClient::Command command)
{
    switch (command) {
    case FtpClient::ConnectToHost: return {FtpStartConnectToHost, "ConnectToHost ..."};
    case FtpClient::Login: return {FtpStartLogin, "Login ..."};
    case FtpClient::List: return {FtpStartList, "List ..."};
    case FtpClient::Get: return {FtpStartGet, "Get ..."};
    case FtpClient::Put: return {FtpStartPut, "Put ..."};
    case FtpClient::Mkdir: return {FtpStartMkdir, "Mkdir ..."};
    case FtpClient::Rmdir: return {FtpStartRmdir, "Rmdir ..."};
    case FtpClient::Rename: return {FtpStartRename, "Rename ..."};
    case FtpClient::Remove: return {FtpStartRemove, "Remove ..."};
    case FtpClient::Cd: return {FtpStartCd, "Cd ..."};
    default: return {FtpStartUnknown, "ftpCommandStarted: unknown command"};
    }
}

#ifdef VEMO_FTPTOOL_WEB
// A cancelled course download: remove the course folder below the working folder,
// never a folder the path would lead out of it to.
void removeCancelledCourse()
{
    if (g_strCurFtpPath.isEmpty())
        return;
    const QString base = QDir::cleanPath(QDir::currentPath());
    // cleanPath works out any ".." before the comparison: with the working folder "/w", the path
    // "/../x" becomes "/x" and is turned away. The "/" added to base also turns away "/w2" and the
    // working folder itself.
    const QString folder = QDir::cleanPath(QDir::currentPath() + g_strCurFtpPath);
    if (!folder.startsWith(base + QLatin1Char('/')))
        return;
    // The folder holding the course stays, even when the course was all it held.
    const QString holder = QFileInfo(folder).path();
    // Up to three passes, ending as soon as the folder is gone; what still stands after the third
    // is left.
    for (int attempt = 0; attempt < 3 && QDir(folder).exists(); ++attempt)
        CMethodJieXi::deleteDir(folder, holder);
}
#endif

} // namespace

// Contacts nobody: the host and the login are only kept here, and are used when a job calls
// connectIfConfigured and loginIfConfigured. The client has no parent, so the destructor deletes
// it.
QFtpTool::QFtpTool(QString host, quint16 port, QString user, QString password)
    : m_host(host)
    , m_port(port)
    , m_user(user)
    , m_password(password)
    , m_currentDir(QStringLiteral("/"))
    , m_pendingDir(QStringLiteral("/"))
    , m_ftp(new FtpClient)
    , m_connected(false)
    , m_loggedIn(false)
{
    connect(m_ftp, &FtpClient::commandStarted, this, &QFtpTool::on_ftpCommandStarted);
    connect(m_ftp, &FtpClient::commandFinished, this, &QFtpTool::on_ftpCommandFinished);
    connect(m_ftp, &FtpClient::stateChanged, this, &QFtpTool::on_ftpStateChanged);
    connect(m_ftp, &FtpClient::listInfo, this, &QFtpTool::on_ftpListInfo);
    connect(m_ftp, &FtpClient::dataTransferProgress, this, &QFtpTool::on_ftpDataTransferProgress);
    connect(m_ftp, &FtpClient::done, this, &QFtpTool::on_ftpDone);
}

QFtpTool::~QFtpTool()
{
    // The client goes first, so that it no longer holds a device when the files below are closed
    // and deleted.
    delete m_ftp;   // aborts and closes its connection
    for (QList<QIODevice *> *files : {&putFiles, &getFiles}) {
        while (!files->isEmpty()) {
            QIODevice *f = files->takeFirst();
            if (f->isOpen())
                f->close();
            delete f;
        }
    }
}

void QFtpTool::setStallTime(int ms)
{
    m_ftp->setStallTime(ms);
}

QString QFtpTool::toWire(const QString &path)
{
    // Each GBK byte becomes one character of the same value, as Latin-1 covers 0 to 255. "中" is
    // the bytes D6 D0 and gives the two characters U+00D6 and U+00D0.
    return QString::fromLatin1(gbk()->fromUnicode(path));
}

QString QFtpTool::fromWire(const QString &wire)
{
    // Expects a string as toWire makes it, with no character above U+00FF; toLatin1 could not keep
    // a higher one.
    return gbk()->toUnicode(wire.toLatin1());
}

void QFtpTool::noteFailure(const QString &text)
{
    // The first failure is the one batchFinished tells; later ones still go out through
    // reportMessage but leave the text alone.
    if (m_batchFailed)
        return;
    m_batchFailed = true;
    m_batchError = text;
}

void QFtpTool::refuse(int code, const QString &format, const QString &why)
{
    // Noted as the batch's failure, so that the batch ends as failed even when every command that
    // was queued succeeds.
    noteFailure(why);
    emit reportMessage(code, format.arg(why));
    // With nothing queued (no server set, everything refused) no end of the queue
    // will come: the batch ends here, unless commands are queued meanwhile.
    if (m_ftp->hasPendingCommands() || m_ftp->currentId() != 0)
        return;
    // Put off to the event loop, so that the calling method can still queue commands, whose end
    // then closes the batch instead. Several refusals in a row start several timers: the first to
    // run clears m_batchFailed and the others return at the test.
    QTimer::singleShot(0, this, [this] {
        if (!m_batchFailed || m_ftp->hasPendingCommands() || m_ftp->currentId() != 0)
            return;
        // Copied and cleared before the signal, so that a receiver that starts the next batch at
        // once finds no old failure.
        const QString msg = m_batchError;
        m_batchFailed = false;
        m_batchError.clear();
        emit batchFinished(true, msg);
    });
}

bool QFtpTool::makeLocalFolder(const QString &path)
{
    // Makes one level only, so the parent must exist. The system call is used directly because its
    // errno gives the reason for the report.
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
        return true;
    // Read before isDir, whose own file calls may change errno.
    const QString why = qt_error_string(errno);
    // A folder that is there already counts as made, and so does a link to one, since QFileInfo
    // follows links.
    if (QFileInfo(path).isDir())
        return true;
    refuse(FtpGetError, QStringLiteral("Get: error(%1)"), QStringLiteral("Cannot create %1: %2").arg(path, why));
    return false;
}

void QFtpTool::connectIfConfigured()
{
    // Without a host or a port no connect command is queued, and the caller's next steps still
    // run.
    if (!m_host.isEmpty() && m_port != 0)
        m_ftp->connectToHost(m_host, m_port);
}

void QFtpTool::loginIfConfigured()
{
    // Both parts are needed: with an empty password no login command is queued at all.
    if (!m_user.isEmpty() && !m_password.isEmpty())
        m_ftp->login(m_user, m_password);
}

// An empty name is dropped without a report, here and in makeRemoteDir, getFile and putFile; a
// name GBK cannot carry is refused with one, which fails the batch.
void QFtpTool::listRemote(const QString &remoteDir)
{
    if (remoteDir.isEmpty())
        return;
    if (!carriedByGbk(remoteDir)) {
        refuse(FtpListError, QStringLiteral("List: error(%1)"), QString::fromLatin1(kNotSendable).arg(remoteDir));
        return;
    }
    m_ftp->list(toWire(remoteDir));
}

void QFtpTool::makeRemoteDir(const QString &remoteDir)
{
    if (remoteDir.isEmpty())
        return;
    // Worked out before the check so that the debug line also shows what a refused name would have
    // become.
    const QString wire = toWire(remoteDir);
    qDebug() << QStringLiteral("mkdir: dirname(%1), dirGbkName(%2)").arg(remoteDir, wire);
    if (!carriedByGbk(remoteDir)) {
        refuse(FtpMkdirError, QStringLiteral("Mkdir: error(%1)"), QString::fromLatin1(kNotSendable).arg(remoteDir));
        return;
    }
    m_ftp->mkdir(wire);
}

void QFtpTool::getFile(const QString &remote, const QString &local)
{
    if (remote.isEmpty() || local.isEmpty())
        return;
    const QString report = QStringLiteral("Get: error(%1)");
    if (!carriedByGbk(remote)) {
        refuse(FtpGetError, report, QString::fromLatin1(kNotSendable).arg(remote));
        return;
    }
    auto *file = new QFile(local);
    // Opening creates or empties the local file already when the command is queued, so a place
    // that cannot be written is refused before anything is sent for it.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        refuse(FtpGetError, report, QStringLiteral("Cannot create %1: %2").arg(local, file->errorString()));
        delete file;
        return;
    }
    // Opened again when its command starts: a large folder must not hold a descriptor
    // per queued file.
    file->close();
    // The list owns the file until takeFile or the destructor takes it. It is entered before the
    // command is queued, because on_ftpCommandStarted opens only devices it finds in the list.
    getFiles.append(file);
    m_ftp->get(toWire(remote), file, FtpClient::Binary);
}

void QFtpTool::putFile(const QString &local, const QString &remote)
{
    if (local.isEmpty() || remote.isEmpty())
        return;
    const QString report = QStringLiteral("Put: error(%1)");
    if (!carriedByGbk(remote)) {
        refuse(FtpPutError, report, QString::fromLatin1(kNotSendable).arg(remote));
        return;
    }
    // The transfer thread opens and reads the file when its turn comes; what cannot be
    // read is refused here, before anything is sent for it.
    if (::access(QFile::encodeName(local).constData(), R_OK) != 0) {
        // errno still holds the reason access gave, as long as no other system call comes between.
        refuse(FtpPutError, report, QStringLiteral("Cannot read %1: %2").arg(local, qt_error_string(errno)));
        return;
    }
    // A path that was not named to setPlaceOnlyOver gets a default-made FtpFileState. The look-up
    // uses the readable name, not its wire form.
    m_ftp->putFile(local, toWire(remote), FtpClient::Binary, m_placeOnlyOver.value(remote));
}

// The 0 says only that the request was taken; whether the file came is told by reportMessage and
// batchFinished.
int QFtpTool::DownloadFile(const QString &remotePath, const QString &localPath)
{
    connectIfConfigured();
    loginIfConfigured();
    getFile(remotePath, localPath);
    return 0;
}

#ifndef VEMO_FTPTOOL_WEB
// Call it before the upload is started: putFile looks the state up when it queues the file, under
// exactly the same remote path.
void QFtpTool::setPlaceOnlyOver(const QString &remotePath, const FtpFileState &expected)
{
    m_placeOnlyOver.insert(remotePath, expected);
}

// Returns 1 for an empty argument, 2 for a local folder that is relative or missing, 3 for a
// remote folder without its closing "/". A 0 means the tree was walked; refusals and transfer
// errors come through the signals.
int QFtpTool::UploadDirectory(const QString &localDir, const QString &remoteDir)
{
    if (localDir.isEmpty() || remoteDir.isEmpty())
        return 1;
    if (QDir::isRelativePath(localDir) || !QDir(localDir).exists())
        return 2;
    if (!remoteDir.endsWith(QLatin1Char('/')))
        return 3;
    // Without a trailing "/" the parent path below comes out right.
    const QString folder = QDir::cleanPath(localDir);
    // Cuts the folder's own name off: "/home/a/course" leaves "/home/a/". With the remote folder
    // "/up/", the file "/home/a/course/x.txt" then goes to "/up/course/x.txt".
    const QString prefix = folder.left(folder.length() - QDir(folder).dirName().length());
    connectIfConfigured();
    loginIfConfigured();
    const QString top = QDir(folder).absolutePath();
    const QString remoteTop = remoteDir + QDir(folder).dirName();
    // Holds for one upload; a later one queues its folders anew.
    m_remoteDirsMade.clear();
    if (!carriedByGbk(remoteDir)) {
        makeRemoteDir(remoteDir);   // refused, and so is everything below it
        refuseTree(top, remoteTop);
    } else if (!carriedByGbk(remoteTop)) {
        // The base could be sent, but with the top folder refused nothing would go into it, so it
        // is not made.
        refuseTree(top, remoteTop);
    } else {
        uploadTree(top, prefix, remoteDir);
    }
    return 0;
}

// Walks the tree depth first and queues a folder ahead of what lies in it, since a file can only
// be put where its folder exists. prefix and remoteBase stay the same down the recursion; only
// folder changes. False means there was nothing to walk.
bool QFtpTool::uploadTree(const QString &folder, const QString &prefix, const QString &remoteBase)
{
    if (folder.isEmpty() || prefix.isEmpty() || remoteBase.isEmpty())
        return false;
    const QDir dir(folder);
    if (!dir.exists() || dir.isRelative())
        return false;
    // Only the leading prefix is the local parent; the same text deeper in the path stays.
    auto remoteOf = [&](const QString &localPath) {
        if (localPath.startsWith(prefix))
            return remoteBase + localPath.mid(prefix.length());
        return QString(localPath).replace(prefix, remoteBase);
    };
    // Without QDir::Hidden and QDir::System in the filter, dot files, FIFOs and sockets are left
    // out.
    const QFileInfoList entries = dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot,
                                                    QDir::DirsFirst | QDir::Name);
    // Each folder is made once: the base and the top folder here, a sub-folder by its parent.
    for (const QString &remote : {remoteBase, remoteOf(dir.absolutePath())}) {
        // In the call for a sub-folder both names are in the set already, the base from the first
        // call and the folder from its parent, so nothing is queued twice.
        if (!m_remoteDirsMade.contains(remote)) {
            m_remoteDirsMade.insert(remote);
            makeRemoteDir(remote);
        }
    }
    // An unreadable folder gives an empty list and would pass for an empty folder, so it is
    // reported. Its remote folder is queued by now.
    if (!dir.isReadable()) {
        refuse(FtpPutError, QStringLiteral("Put: error(%1)"), QStringLiteral("Cannot read %1").arg(folder));
        return true;
    }
    for (const QFileInfo &entry : entries) {
        const QString path = entry.absoluteFilePath();
        if (entry.isDir()) {
            if (entry.isSymLink())
                continue;   // a link back up the tree would never end
            qDebug() << remoteOf(path);
            if (!carriedByGbk(remoteOf(path))) {
                // The sub-folder is refused with what lies in it, and its neighbours go on.
                refuseTree(path, remoteOf(path));
                continue;
            }
            // Entered before the recursion, whose own loop over the base and its folder would
            // otherwise make it again.
            m_remoteDirsMade.insert(remoteOf(path));
            makeRemoteDir(remoteOf(path));
            uploadTree(path, prefix, remoteBase);
        } else {
            // A link to a file also comes here: its content is sent under the link's name.
            putFile(path, remoteOf(path));
        }
    }
    return true;
}

// Queues nothing. It lists with the same filter and passes over links to folders as uploadTree
// does, so the reports name what the upload would have sent.
void QFtpTool::refuseTree(const QString &folder, const QString &remoteFolder)
{
    // The folder and everything below it, each reported on its own.
    const QString why = QString::fromLatin1(kNotSendable);
    refuse(FtpMkdirError, QStringLiteral("Mkdir: error(%1)"), why.arg(remoteFolder));
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot,
                                                             QDir::DirsFirst | QDir::Name);
    for (const QFileInfo &entry : entries) {
        const QString remote = remoteFolder + QLatin1Char('/') + entry.fileName();
        if (!entry.isDir())
            refuse(FtpPutError, QStringLiteral("Put: error(%1)"), why.arg(remote));
        else if (!entry.isSymLink())
            refuseTree(entry.absoluteFilePath(), remote);
    }
}
#endif

// Fetches the files of one level and appends its sub-folders to folderPairs, for the caller to
// fetch in turn. Returns 1 for an empty argument, 2 for a local folder that is relative or
// missing, and 3 when the remote path lacks its closing "/" or does not end in a plain name, as
// "/" or "/a/../".
int QFtpTool::DownloadFiles(const QString &remoteDir, const QString &localDir, QStringList *folderPairs)
{
    if (remoteDir.isEmpty() || localDir.isEmpty())
        return 1;
    if (QDir::isRelativePath(localDir) || !QDir(localDir).exists())
        return 2;
    const QString last = lastSegment(remoteDir);
    if (!remoteDir.endsWith(QLatin1Char('/')) || last.isEmpty() || !isPlainName(last))
        return 3;
    // "/srv/course/" fetched into "/tmp" lands in "/tmp/course".
    const QString target = QStringLiteral("%1/%2").arg(QDir(localDir).absolutePath(), last);

    connectIfConfigured();
    loginIfConfigured();
    // A failure is reported there; the test of target below then keeps the listing from being
    // queued.
    makeLocalFolder(target);
    scanContext.clear();
    folderQueue.clear();
    fileList.clear();

    // The pointer is used when the listing ends, long after this call has returned, so the
    // caller's list must live until then. It may be null.
    connect(this, &QFtpTool::scanFtpFinished, this, [this, folderPairs] { downloadListed(folderPairs); });
    if (QDir(target).exists() && QDir::isAbsolutePath(target)) {
        scanContext = {remoteDir, target};
        // The flag is passed over: a listing that broke off still hands on the entries that came
        // before.
        connect(this, &QFtpTool::listFinished, this, [this](bool) { emit scanFtpFinished(); });
        connect(this, &QFtpTool::listInfo, this, &QFtpTool::downloadEntry);
        listRemote(remoteDir);
    }
    return 0;
}

// Needs no listing and makes no sub-folder: the named files go straight into localDir. The return
// values are those of DownloadFiles, except that 3 stands only for a missing "/" at the end.
int QFtpTool::DownloadNamedFiles(const QString &remoteDir, const QString &localDir, const QStringList &names)
{
    if (remoteDir.isEmpty() || localDir.isEmpty() || names.isEmpty())
        return 1;
    if (QDir::isRelativePath(localDir) || !QDir(localDir).exists())
        return 2;
    if (!remoteDir.endsWith(QLatin1Char('/')))
        return 3;
    const QString target = QDir(localDir).absolutePath();
    connectIfConfigured();
    loginIfConfigured();
    QSet<QString> queued;
    for (const QString &name : names) {
        // A name with a separator or ".." could write outside target, so it is refused with a
        // report, and the other names go on.
        if (!isPlainName(name)) {
            refuse(FtpGetError, QStringLiteral("Get: error(%1)"), QStringLiteral("Not a file name: %1").arg(name));
            continue;
        }
        // A second get of the same name would empty and write the same local file again.
        if (queued.contains(name))
            continue;
        queued.insert(name);
        getFile(remoteDir + name, target + QLatin1Char('/') + name);
    }
    return 0;
}

void QFtpTool::downloadEntry(const FtpUrlInfo &info)
{
    // A download keeps two parts in scanContext, the remote and the local folder, and a removal
    // keeps one. The size thus tells this method and removalEntry whether the entry is theirs.
    if (scanContext.size() != 2 || !info.isValid())
        return;
#ifdef VEMO_FTPTOOL_WEB
    // Looked at again for each entry, so that a cancel in the middle of a listing stops the
    // collecting.
    if (g_bDownloadCancel) {
        removeCancelledCourse();
        return;
    }
#endif
    const QString name = fromWire(info.name());
    // Passed over without a report, as servers may list "." and ".." among the entries.
    if (!isPlainName(name))
        return;
    const QString cur = scanContext.at(0);
    const QString loc = scanContext.at(1);
    // Asking for such a name would send other bytes than the server listed, so the entry is
    // reported and fails the batch.
    if (!listedNameIsGbk(info.name())) {
        const QString remote = cur + name + (info.isDir() ? QStringLiteral("/") : QString());
        refuse(FtpGetError, QStringLiteral("Get: error(%1)"), QString::fromLatin1(kNotGbk).arg(remote));
        return;
    }
    if (info.isDir()) {
        if (!makeLocalFolder(loc + QLatin1Char('/') + name))
            return;   // its files would have nowhere to go
        // The local part is the parent, not the new folder: "b" found in "/a/" for "/d/a" gives
        // "/a/b/" and "/d/a". The pair fits DownloadFiles as it stands, which adds the "b" itself.
        folderQueue << cur + name + QLatin1Char('/') << loc;
    } else if (info.isFile()) {
        // Remote and local stand one after the other in a flat list; downloadListed takes them off
        // in twos and relies on that order.
        fileList << cur + name << loc + QLatin1Char('/') + name;
    }
}

void QFtpTool::downloadListed(QStringList *folderPairs)
{
    QString previous;
    // Both lists are emptied as they are read, so a second scanFtpFinished finds nothing to queue
    // again.
    while (fileList.size() >= 2) {
        const QString remote = fileList.takeFirst();
        const QString local = fileList.takeFirst();
#ifdef VEMO_FTPTOOL_WEB
        CMethodJieXi::writeSystemLog(
            QStringLiteral("scanFtpFinished: getFtpFile(%1), getLocalFile(%2)").arg(remote, local));
#endif
        // Catches a path only when it directly follows itself.
        if (remote != previous) {
            getFile(remote, local);
            previous = remote;
        }
    }
    // Sub-folders are not fetched here: the caller starts a download for each pair, and without a
    // list to fill they are dropped.
    while (folderQueue.size() >= 2) {
        const QString remote = folderQueue.takeFirst();
        const QString local = folderQueue.takeFirst();
#ifdef VEMO_FTPTOOL_WEB
        CMethodJieXi::writeSystemLog(
            QStringLiteral("scanFtpFinished: useFtpPath(%1), useLocalPath(%2)").arg(remote, local));
#endif
        if (folderPairs)
            *folderPairs << remote << local;
    }
}

// Deals with the files directly in remoteDir; the folder itself and its sub-folders stay, and the
// sub-folders' paths are appended to folders when the listing ends, so that list must live until
// then. Returns 1 for an empty path and 3 for one without a closing "/" or without a name, so "/"
// is turned away.
int QFtpTool::RemoveDirectoryFiles(const QString &remoteDir, const QString &unused, QStringList *folders)
{
    Q_UNUSED(unused)
    if (remoteDir.isEmpty())
        return 1;
    if (!remoteDir.endsWith(QLatin1Char('/')) || lastSegment(remoteDir).isEmpty())
        return 3;
    connectIfConfigured();
    loginIfConfigured();
    scanContext.clear();
    folderQueue.clear();
    fileList.clear();

    connect(this, &QFtpTool::scanFtpFinished, this, [this, folders] { removeListed(folders); });
    scanContext = {remoteDir};
    connect(this, &QFtpTool::listFinished, this, [this](bool) { emit scanFtpFinished(); });
    connect(this, &QFtpTool::listInfo, this, &QFtpTool::removalEntry);
    listRemote(remoteDir);
    return 0;
}

void QFtpTool::removalEntry(const FtpUrlInfo &info)
{
    if (scanContext.size() != 1 || !info.isValid())
        return;
    const QString name = fromWire(info.name());
    if (!isPlainName(name))
        return;
    const QString cur = scanContext.at(0);
    // A name that does not encode back to the listed bytes could remove another file, so it is
    // refused.
    if (!listedNameIsGbk(info.name())) {
        const QString remote = cur + name + (info.isDir() ? QStringLiteral("/") : QString());
        refuse(FtpRemoveError, QStringLiteral("Remove: error(%1)"), QString::fromLatin1(kNotGbk).arg(remote));
        return;
    }
    // The closing "/" makes the path fit for a further RemoveDirectoryFiles call. An entry that is
    // neither folder nor file is left alone.
    if (info.isDir())
        folderQueue << cur + name + QLatin1Char('/');
    else if (info.isFile())
        fileList << cur + name;
}

void QFtpTool::removeListed(QStringList *folders)
{
    QString previous;
    while (!fileList.isEmpty()) {
        const QString path = fileList.takeFirst();
        // Like downloadListed, skips a path only when it directly follows itself.
        if (path.isEmpty() || path == previous)
            continue;
#ifdef VEMO_FTPTOOL_WEB
        ++g_iFtpFileCount;   // the web shell only counts what a course download will fetch
#else
        m_ftp->remove(toWire(path));
        qDebug() << "ddddd111:" << path;
#endif
        previous = path;
    }
    qDebug() << "strDeletePath:" << previous;
    while (!folderQueue.isEmpty()) {
        const QString folder = folderQueue.takeFirst();
        if (folders)
            folders->append(folder);
    }
}

// The file leaves the list here, so the caller has to close and delete it.
QIODevice *QFtpTool::takeFile(QList<QIODevice *> &files)
{
    // The file of the command that just ended; after an abort the queue no longer
    // matches the list order, so look it up rather than take the first.
    QIODevice *current = m_ftp->currentDevice();
    const int i = current ? files.indexOf(current) : -1;
    if (i >= 0)
        return files.takeAt(i);
    // Without a device from the client, or with one not in the list, the file queued longest ago
    // is taken; null when none is left.
    return files.isEmpty() ? nullptr : files.takeFirst();
}

void QFtpTool::on_ftpStateChanged(int state)
{
    const Report r = stateReport(state);
    emit reportMessage(r.code, QString::fromLatin1(r.text));
    // A lost connection ends the login too, so both flags fall and both signals go out, the
    // login's first.
    if (state == FtpClient::Unconnected) {
        m_connected = false;
        m_loggedIn = false;
        emit loggedStatus(false);
        emit connectedStatus(false);
    } else if (state == FtpClient::Connected) {
        // Only the flag is set: connectedStatus(true) follows when the connect command finishes,
        // as loggedStatus(true) does for the login.
        m_connected = true;
    } else if (state == FtpClient::LoggedIn) {
        m_loggedIn = true;
    }
}

void QFtpTool::on_ftpCommandStarted(int num)
{
    Q_UNUSED(num)
    // Queued after a stop: it ends as soon as it starts.
    if (m_stopped)
        m_ftp->abort();
    // The client reads or writes the device only after commandStarted has returned; a
    // file that no longer opens makes the command fail with its 4xx report.
    QIODevice *device = m_ftp->currentDevice();
    if (device && !device->isOpen()) {
        if (m_ftp->currentCommand() == FtpClient::Put && putFiles.contains(device))
            device->open(QIODevice::ReadOnly);
        else if (m_ftp->currentCommand() == FtpClient::Get && getFiles.contains(device))
            device->open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
    const Report r = startReport(m_ftp->currentCommand());
    // Sent after the device was opened, so the report of a start precedes the client's use of the
    // file but not its opening.
    emit reportMessage(r.code, QString::fromLatin1(r.text));
}

void QFtpTool::on_ftpCommandFinished(int num, bool error)
{
    Q_UNUSED(num)
    const QString why = m_ftp->errorString();
    // Noted for whichever command failed, since on_ftpDone is told only about the last one.
    if (error)
        noteFailure(why);
    if (error && m_ftp->error() == FtpClient::TimedOut)
        emit serverSilent();
    if (error && m_ftp->currentCommand() == FtpClient::Put && m_ftp->error() == FtpClient::TargetChanged)
        emit targetChanged();
    // Picks the number and text by the outcome; the %1 in an error text takes the client's reason.
    auto report = [&](int okCode, const char *okText, int errorCode, const char *errorText) {
        if (error)
            emit reportMessage(errorCode, QString::fromLatin1(errorText).arg(why));
        else
            emit reportMessage(okCode, QString::fromLatin1(okText));
    };
    switch (m_ftp->currentCommand()) {
    case FtpClient::ConnectToHost:
        m_connected = !error;
        emit connectedStatus(m_connected);
        report(FtpConnectToHostSuccess, "ConnectToHost success", FtpConnectToHostError, "ConnectToHost: error(%1)");
        break;
    case FtpClient::Login:
        m_loggedIn = !error;
        emit loggedStatus(m_loggedIn);
        report(FtpLoginSuccess, "Login success", FtpLoginError, "Login: error(%1)");
        break;
    case FtpClient::List:
        // Goes out before the report: the folder jobs hang on this signal and queue their gets or
        // removes from within it.
        emit listFinished(!error);
        report(FtpListSuccess, "List success", FtpListError, "List: error(%1)");
        break;
    case FtpClient::Cd:
        if (!error) {
            emit reportMessage(FtpCdSuccess, QStringLiteral("Cd success"));
            emit changedDir(true, m_pendingDir);
            m_currentDir = m_pendingDir;
        } else {
            emit reportMessage(FtpCdError, QStringLiteral("Cd: error(%1)").arg(why));
            // The folder that was asked for is named, while m_currentDir stays as it was.
            emit changedDir(false, m_pendingDir);
        }
        break;
    case FtpClient::Get: {
        report(FtpGetSuccess, "Get success", FtpGetError, "Get: error(%1)");
        QIODevice *file = takeFile(getFiles);
        if (file) {
            if (file->isOpen())
                file->close();
            // A broken-off download must not stay behind looking like a whole file.
            if (error)
                if (auto *f = qobject_cast<QFile *>(file))
                    f->remove();
            // takeFile has taken it off the list, so the destructor will not meet it again.
            delete file;
        }
        break;
    }
    case FtpClient::Put: {
        report(FtpPutSuccess, "Put success", FtpPutError, "Put: error(%1)");
        QIODevice *file = takeFile(putFiles);
        if (file) {
            if (file->isOpen())
                file->close();
            delete file;
        }
        break;
    }
    case FtpClient::Remove:
        report(FtpRemoveSuccess, "Remove success", FtpRemoveError, "Remove: error(%1)");
        break;
    case FtpClient::Mkdir:
        report(FtpMkdirSuccess, "Mkdir success", FtpMkdirError, "Mkdir: error(%1)");
        break;
    case FtpClient::Rmdir:
        report(FtpRmdirSuccess, "Rmdir success", FtpRmdirError, "Rmdir: error(%1)");
        break;
    case FtpClient::Rename:
        report(FtpRenameSuccess, "Rename success", FtpRenameError, "Rename: error(%1)");
        break;
    default:
        emit reportMessage(FtpFinishedUnknown, QStringLiteral("ftpCommandFinished: unknown command"));
    }
}

void QFtpTool::on_ftpListInfo(FtpUrlInfo urlInfo)
{
    // Passed on as the object's own signal, which downloadEntry and removalEntry are connected to.
    emit listInfo(urlInfo);
}

void QFtpTool::stop()
{
    // Set before the abort, so that slots running because of it already see the stop: progress is
    // held back, and a queued command that starts is aborted too.
    m_stopped = true;
    m_ftp->abort();
}

void QFtpTool::on_ftpDataTransferProgress(qlonglong value, qlonglong total)
{
    if (m_stopped)
        return;
    emit dataTransferProgress(value, total);
}

void QFtpTool::on_ftpDone(bool status)
{
    // The queue tells only whether its last command failed; any failure fails the batch.
    const bool failed = status || m_batchFailed;
    // The first failure noted, else the client's own text; receivers should judge by the flag, not
    // by whether the text is empty.
    const QString msg = m_batchFailed ? m_batchError : m_ftp->errorString();
    // Cleared before the signal so that the next batch starts clean; a timer still waiting from
    // refuse then finds nothing to tell.
    m_batchFailed = false;
    m_batchError.clear();
    emit batchFinished(failed, msg);
}
