#include "downloaddialog.h"
#include "ui_downloaddialog.h"

#include "lockholder.h"
#include "updatedownloader.h"
#include "updaterglobals.h"

#include <QEvent>
#include <QMouseEvent>

#include <limits>

static void initUpdaterResources()
{
    Q_INIT_RESOURCE(updater);
}

namespace {
// The window's size while the status is one line.
constexpr int kWidth = 510;
constexpr int kHeight = 360;
} // namespace

DownloadDialog::DownloadDialog(const QString &folder, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DownloadDialog)
    , m_downloader(new UpdateDownloader(folder, this))
{
    initUpdaterResources();
    ui->setupUi(this);
    setFixedSize(kWidth, kHeight);
    // A name of no spaces (a computer's may have 64 characters) never claims more than the
    // window's width: the status keeps its width and its lines all show, the name cut at the edge.
    ui->label->setMinimumWidth(1);
    setWindowFlags(Qt::FramelessWindowHint);
    retranslate();
    ui->label_min->hide();
    ui->label_login->installEventFilter(this);
    ui->label_tuichu->installEventFilter(this);
    ui->label_close->installEventFilter(this);
    connect(m_downloader, &UpdateDownloader::dataReadProgress, this, &DownloadDialog::updateDataReadProgress);
    connect(m_downloader, &UpdateDownloader::allDownloadsFinished, this, &DownloadDialog::onDownloadsEnded);
}

DownloadDialog::~DownloadDialog()
{
    delete ui;
}

void DownloadDialog::retranslate()
{
    ui->retranslateUi(this);
    setStatus(m_status);
}

QString DownloadDialog::waitedText(qint64 seconds)
{
    // By this computer's clock alone: the other computer's may be hours off.
    return seconds < 1 ? tr("刚开始等") : tr("这里已经等了 %1 秒").arg(seconds);
}

void DownloadDialog::setStatus(Status status)
{
    m_status = status;
    switch (status) {
    case Status::Checking:
        ui->label->setText(tr("正在向服务器查询升级文件,请稍候"));
        break;
    case Status::CheckFailed:
        ui->label->setText(tr("没有收到服务器对升级查询的回答,请检查网络后再次升级"));
        break;
    case Status::OtherUpdater:
        if (m_other.known)
            ui->label->setText(tr("用户 %1 在电脑 %2 上的升级程序正在运行,请等它结束后再次升级")
                                   .arg(m_other.user, m_other.computer));
        else
            ui->label->setText(tr("另一个升级程序正在运行,请等它结束后再次升级"));
        break;
    case Status::WaitingForUpdater:
        if (!m_other.known)
            ui->label->setText(tr("正在等待另一个升级程序结束,请稍候"));
        else if (m_other.quietSeconds >= 0)
            ui->label->setText(tr("用户 %1 在电脑 %2 上的升级程序已经 %3 秒没有动静(%4),那台电脑可能关机了;"
                                  "它再没有动静的话,%5 秒内这里就接着升级,请稍候")
                                   .arg(m_other.user, m_other.computer)
                                   .arg(m_other.quietSeconds)
                                   .arg(waitedText(m_other.waitedSeconds))
                                   .arg(m_other.goesInSeconds));
        else
            ui->label->setText(tr("正在等待用户 %1 在电脑 %2 上的升级程序结束(%3),请稍候")
                                   .arg(m_other.user, m_other.computer, waitedText(m_other.waitedSeconds)));
        break;
    case Status::Starting:
        ui->label->setText(tr("系统正在升级,请稍后"));
        break;
    case Status::FilesArriving:
        ui->label->setText(tr("系统正在升级文件,请稍候"));
        break;
    case Status::Done:
        ui->label->setText(tr("升级完成,请点击“启动软件”"));
        break;
    case Status::Failed:
        ui->label->setText(tr("有文件下载失败,升级未完成,请稍后再次升级"));
        break;
    case Status::UpToDate:
        ui->label->setText(tr("软件已是最新版本,请点击“启动软件”"));
        break;
    case Status::NoFilesYet:
        ui->label->setText(tr("服务器上还没有新版本的升级文件,请稍后再次升级"));
        break;
    }
    if (m_needsRepair)
        ui->label->setText(ui->label->text() + QLatin1Char('\n')
                           + tr("An earlier update was cut off and its record cannot be read: the program's files may "
                                "be of two versions. If the program does not start properly, install it again."));
    // The status wraps, and the window grows downwards until all of it shows: its frame is
    // measured anew now (it would tell its size by its new text only once its layout ran).
    ui->frame_2->updateGeometry();
    setFixedSize(kWidth, qMax(kHeight, layout()->totalHeightForWidth(kWidth)));
}

// An empty package list keeps the words said before it: why there was nothing to fetch.
void DownloadDialog::onDownloadsEnded()
{
    if (m_downloader->downloadSize() == 0)
        return;
    const bool whole = m_downloader->allComplete();
    setStatus(whole ? Status::Done : Status::Failed);
    if (whole) {
        ui->progressBar->setRange(0, qMax(1, ui->progressBar->maximum()));
        ui->progressBar->setValue(ui->progressBar->maximum());
    } else {
        // The last file's bytes may have filled the bar before its check failed: the bar shows
        // what was put in place, which after a failure is nothing.
        ui->progressBar->setRange(0, m_downloader->downloadSize());
        ui->progressBar->setValue(m_downloader->completeCount());
    }
}

void DownloadDialog::showCheckStatus(bool checking)
{
    setStatus(checking ? Status::Checking : Status::CheckFailed);
}

void DownloadDialog::showNothingToFetch(bool newerVersionNamed)
{
    setStatus(newerVersionNamed ? Status::NoFilesYet : Status::UpToDate);
    if (!newerVersionNamed) {
        ui->progressBar->setRange(0, 1);
        ui->progressBar->setValue(1);
    }
}

void DownloadDialog::showInstallationNeedsRepair()
{
    m_needsRepair = true;
    setStatus(m_status);
}

namespace {
DownloadDialog::OtherUpdater otherUpdater(const LockHolder &holder, qint64 waitedMs)
{
    DownloadDialog::OtherUpdater other;
    other.known = holder.known;
    other.user = holder.user;
    other.computer = holder.host;
    other.waitedSeconds = waitedMs / 1000;
    if (holder.stoppedFreshening()) {
        other.quietSeconds = holder.unchangedMs / 1000;
        other.goesInSeconds = (holder.staleInMs() + 999) / 1000;
    }
    return other;
}
} // namespace

void DownloadDialog::showOtherUpdaterRuns(const LockHolder &holder)
{
    m_other = otherUpdater(holder, 0);
    setStatus(Status::OtherUpdater);
}

void DownloadDialog::showWaitingForOtherUpdater(const LockHolder &holder, qint64 waitedMs)
{
    // Said again only when the words change (a second at a time).
    const OtherUpdater other = otherUpdater(holder, waitedMs);
    if (m_status == Status::WaitingForUpdater && other == m_other)
        return;
    m_other = other;
    setStatus(Status::WaitingForUpdater);
}

void DownloadDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void DownloadDialog::startDownloadList()
{
    if (m_status == Status::Checking)
        setStatus(Status::Starting);
    m_downloader->startDownloadList(updatePackageList);
}

void DownloadDialog::startDownload(const QUrl &url)
{
    m_downloader->startDownload(url);
}

void DownloadDialog::updateDataReadProgress(qlonglong bytesRead, qlonglong totalBytes)
{
    // The bar counts in ints: a file past 2 GB is shown in kilobytes.
    const bool large = totalBytes > std::numeric_limits<int>::max();
    const qlonglong scale = large ? 1024 : 1;
    // A late progress report of a file does not take back the last word on the whole update.
    if (m_status == Status::Done || m_status == Status::Failed)
        return;
    if (totalBytes < 0) {
        ui->progressBar->setRange(0, 0);
    } else {
        ui->progressBar->setRange(0, int(totalBytes / scale));
        ui->progressBar->setValue(int(qMin(bytesRead, totalBytes) / scale));
    }
    if (bytesRead == totalBytes && (m_status == Status::Starting || m_status == Status::FilesArriving))
        setStatus(Status::FilesArriving);
}

void DownloadDialog::reject()
{
    // Escape and the window manager's close: the same as "退出"; the ending closes the updater.
    if (m_endingChosen) {
        QDialog::reject();
        return;
    }
    m_endingChosen = true;
    emit closeDownloadDlg();
}

bool DownloadDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && !m_endingChosen) {
        const QString name = watched->objectName();
        if (name == QLatin1String("label_login")) {
            m_endingChosen = true;
            close();
            emit downloadExeSucceed();
        } else if (name == QLatin1String("label_tuichu") || name == QLatin1String("label_close")) {
            m_endingChosen = true;
            emit closeDownloadDlg();
        }
    }
    return false;
}
