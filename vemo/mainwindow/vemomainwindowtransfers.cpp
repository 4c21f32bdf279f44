/*
 * Downloads a file over FTP and uploads a profile photo over HTTP when the page asks. Both check
 * the page's address against the configured server first, then let the user choose a local file,
 * and only then start a transfer that runs on after the method returns. Each transfer has its own
 * client object, which is released when it ends and reaches the window through a QPointer, since
 * the window may be gone by then. The page learns the outcome through script calls; a failed
 * upload opens a message box instead.
 */
#include "vemomainwindow.h"

#include "application.h"
#include "fileuploader.h"
#include "ftpclient.h"
#include "picturebox.h"
#include "servicesettings.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QTextCodec>
#include <QUrl>
#include <QUuid>

#include <cerrno>

// Single files between the page's user and the course server: a download over FTP, a profile
// photo upload to the HTTP file server. The account never leaves for another address.

// --- single file transfers ----------------------------------------------------------------

bool VEMOMainWindow::isCourseServerAddress(const QUrl &url)
{
    // Only the host is compared, since downloadFile takes nothing but the path from the address
    // and connects to the configured host and port. With no host configured every address is
    // refused.
    const QString host = ServiceSettings::instance().courseFtp().host;
    if (!host.isEmpty() && url.isValid() && url.host().compare(host, Qt::CaseInsensitive) == 0)
        return true;
    qWarning() << "refused an address outside the course server:" << url.toString();
    callPageFunction(QStringLiteral("jsMessageBox"), tr("The address is not on the course server!"));
    return false;
}

bool VEMOMainWindow::isCourseFileServerAddress(const QUrl &url)
{
    // Scheme, host and port of the configured HTTP file server: the account must not travel to
    // another port of the same host, or over plain http where https is configured.
    const QUrl server(ServiceSettings::instance().filesBase(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    const int serverDefaultPort = server.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
    if (url.isValid() && server.isValid() && !server.host().isEmpty() && url.userInfo().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && scheme == server.scheme().toLower() && url.host().compare(server.host(), Qt::CaseInsensitive) == 0
        && url.port(defaultPort) == server.port(serverDefaultPort))
        return true;
    // A name or password inside the address is kept out of the log.
    qWarning() << "refused an address outside the course file server:" << url.toString(QUrl::RemoveUserInfo);
    callPageFunction(QStringLiteral("jsMessageBox"), tr("The address is not on the course server!"));
    return false;
}

QString VEMOMainWindow::chooseSaveFileName(const QString &filter, const QString &fileName)
{
    return QFileDialog::getSaveFileName(this, QString(), fileName, filter);
}

QString VEMOMainWindow::chooseOpenFileName(const QString &folder, const QString &filter)
{
    return QFileDialog::getOpenFileName(this, QString(), folder, filter);
}

// Turns the errno of a failed open into advice the user can act on; causes with the same remedy
// share a text, and unknown ones get the general advice to choose another folder.
QString VEMOMainWindow::saveRefusedText(const QString &fileName, int cause)
{
    switch (cause) {
    case ENOSPC:
    case EDQUOT:
        return tr("“%1”没有下载：磁盘已满。请在磁盘上腾出空间，或另选一个磁盘上的文件夹，再下载一次。").arg(fileName);
    case EISDIR:
        return tr("“%1”没有下载：选中的名称是一个文件夹。请换一个文件名，再下载一次。").arg(fileName);
    case EACCES:
    case EPERM:
    case EROFS:
        return tr("“%1”没有下载：选中的文件夹不能写入（它可能是只读的，或者你没有写入权限）。"
                  "请另选一个你能写入的文件夹（例如“下载”或桌面），再下载一次。")
            .arg(fileName);
    default:
        return tr("“%1”没有下载：文件不能保存到选中的位置。请另选一个文件夹（例如“下载”或桌面），再下载一次。").arg(fileName);
    }
}

void VEMOMainWindow::downloadFile(QString url)
{
    const QUrl address(url, QUrl::TolerantMode);
    if (!isCourseServerAddress(address))
        return;
    const ServiceAccount account = ServiceSettings::instance().courseFtp();
    const QString path = address.path();
    // The server takes names in GBK: each byte of the path travels as one Latin-1 character.
    // A name GBK cannot carry would go out with "?" in it and could fetch another file.
    QTextCodec *gbk = QTextCodec::codecForName("GBK");
    const QByteArray gbkPath = gbk ? gbk->fromUnicode(path) : path.toLatin1();
    // Converting back and comparing shows whether the name survived; a missing codec is refused
    // here too, so the Latin-1 fallback above is not sent.
    if (!gbk || gbk->toUnicode(gbkPath) != path) {
        qWarning() << "FTP download refused: the name cannot be sent in GBK";
        callPageFunction(QStringLiteral("jsMessageBox"), tr("An error ocurred when download file!"));
        return;
    }
    // Keeps the bytes unchanged: a Chinese character of two GBK bytes becomes two Latin-1
    // characters.
    const QString remotePath = QString::fromLatin1(gbkPath);
    const QString fileName = QFileInfo(path).fileName();
    // Only the last dot counts, so lesson.tar.gz offers gz files; a name without a dot gives an
    // empty suffix.
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString suffix = dot >= 0 ? fileName.mid(dot + 1) : QString();
    QString target;
    // False means another file dialog is already open and target was not set. An empty target
    // after it means the user cancelled.
    if (!runModal(QStringLiteral("file dialog"), [&]() {
            target = chooseSaveFileName(tr("%1 File(*.%1)").arg(suffix), fileName);
        }))
        return;
    if (target.isEmpty())
        return;

    // Every transfer has its own client and file, so a second download cannot write into the first.
    auto *ftp = new FtpClient();
    // The client is the file's parent, so deleting the client also closes and deletes the file.
    auto *file = new QFile(target, ftp);
    // Opened before connecting, so a place that cannot be written is reported without any network
    // traffic.
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // Read at once, because later calls may overwrite errno.
        const int cause = errno;
        // The system's words and the path are for the log; the teacher reads what to do.
        Application::logInfo(QStringLiteral("download not saved: %1: %2").arg(QDir::toNativeSeparators(target), file->errorString()));
        delete ftp;
        const QString text = saveRefusedText(QFileInfo(target).fileName(), cause);
        runModal(QStringLiteral("file error message"), [this, text]() {
            QMessageBox box(QMessageBox::Information, tr("提示"), text, QMessageBox::NoButton, this);
            box.addButton(tr("确定"), QMessageBox::AcceptRole);
            box.exec();
        });
        return;
    }
    connect(ftp, &FtpClient::stateChanged, ftp, [](int state) { qDebug() << "QFtp::stateChanged" << "state=" << state; });
    connect(ftp, &FtpClient::dataTransferProgress, ftp, [](qint64 done, qint64 total) {
        qDebug() << "QFtp::dataTransferProgress" << done << total;
    });
    QPointer<VEMOMainWindow> window(this);
    connect(ftp, &FtpClient::done, ftp, [ftp, window](bool error) {
        // The property is set when the file's own command finishes, so a queue that ends earlier
        // does not release the client. The client is its own receiver here, which lets the cleanup
        // run even after the window is gone.
        qDebug() << "QFtp::done" << "ok=" << !error;
        // The queue ends with the QUIT sent after the file's own end.
        if (ftp->property("vemoTransferEnded").toBool()) {
            ftp->deleteLater();
            if (window)
                emit window->fileDownloadEnded();
        }
    });

    ftp->connectToHost(account.host, account.port);
    ftp->login(account.user, account.password);
    qDebug() << "remote file path" << remotePath;
    // The id tells this command apart from the connect, login and quit commands, which report
    // through the same signal. The handler below is connected after the id is known and relies on
    // the signal coming later.
    const int getId = ftp->get(remotePath, file, FtpClient::Binary);

    QPointer<VEMOMainWindow> self(this);
    connect(ftp, &FtpClient::commandFinished, ftp, [self, ftp, file, getId](int id, bool error) {
        qDebug() << "QFtp::commandFinished" << "id=" << id << "ok=" << !error;
        if (id != getId)
            return;
        // Closed before the page hears of success, so that buffered bytes have been written by
        // then.
        file->close();
        // Set before close(), whose end of queue is what the done handler waits for.
        ftp->setProperty("vemoTransferEnded", true);
        ftp->close();
        if (!self)
            return;
        if (error) {
            qWarning() << "FTP download failed:" << ftp->errorString();
            self->callPageFunction(QStringLiteral("jsMessageBox"), tr("An error ocurred when download file!"));
        } else {
            self->callPageFunction(QStringLiteral("jsMessageBox"), tr("Download file finished!"));
        }
    });
}

void VEMOMainWindow::uploadProfilePhoto(const QString &folderUrl)
{
    if (!isCourseFileServerAddress(QUrl(folderUrl, QUrl::StrictMode)))
        return;
    QString localFile;
    // Shares its kind with the download's save dialog, so only one of the two can be open at a
    // time.
    if (!runModal(QStringLiteral("file dialog"), [&]() {
            // The picture box every part of the editor opens: the pictures folder, pictures first.
            localFile = PictureBox::getOpenFileName(
                this, QString(), [this](QWidget *, const QString &, const QString &folder, const QString &filter) {
                    return chooseOpenFileName(folder, filter);
                });
        }))
        return;
    if (localFile.isEmpty())
        return;
    // A fresh UUID keeps one upload from replacing another and leaves the user's own file name out
    // of the address; only the suffix is kept, so cat.png still ends in .png.
    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('.') + QFileInfo(localFile).suffix();
    // The slash is added here, so the page gives the folder address without one at the end.
    const QString remoteUrl = folderUrl + QLatin1Char('/') + name;
    const ServiceAccount account = ServiceSettings::instance().courseFtp();

    auto *uploader = new FileUploader();
    uploader->m_userName = account.user;
    uploader->m_password = account.password;
    uploader->m_localFilePath = localFile;
    uploader->m_remoteUrl = remoteUrl;
    QPointer<VEMOMainWindow> self(this);
    // The uploader is its own receiver, so it is released even if the window has gone. On success
    // the page gets the full address of the new photo.
    connect(uploader, &FileUploader::uploadFinished, uploader, [self, uploader, remoteUrl](bool succeed, QString errorMsg) {
        uploader->deleteLater();
        if (!self)
            return;
        if (!succeed) {
            VEMOMainWindow *window = self.data();
            window->runModal(QStringLiteral("upload message"), [window, errorMsg]() {
                QMessageBox::information(window, tr("An error ocurred when upload head picture!"), errorMsg,
                                         QMessageBox::Ok);
            });
        } else
            self->callPageFunction(QStringLiteral("jsSetUploadedProfilePhotoUrl"), remoteUrl);
    });
    uploader->upload();
}
