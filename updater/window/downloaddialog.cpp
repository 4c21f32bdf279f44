#include "downloaddialog.h"
#include "ui_downloaddialog.h"

#include "updatedownloader.h"
#include "updaterglobals.h"

#include <QEvent>
#include <QMouseEvent>

#include <limits>

static void initUpdaterResources()
{
    Q_INIT_RESOURCE(updater);
}

DownloadDialog::DownloadDialog(const QString &folder, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::DownloadDialog)
    , m_downloader(new UpdateDownloader(folder, this))
{
    initUpdaterResources();
    ui->setupUi(this);
    setFixedSize(510, 360);
    setWindowFlags(Qt::FramelessWindowHint);
    retranslate();
    ui->label_min->hide();
    ui->label_login->installEventFilter(this);
    ui->label_tuichu->installEventFilter(this);
    ui->label_close->installEventFilter(this);
    connect(m_downloader, &UpdateDownloader::dataReadProgress, this, &DownloadDialog::updateDataReadProgress);
}

DownloadDialog::~DownloadDialog()
{
    delete ui;
}

void DownloadDialog::retranslate()
{
    ui->retranslateUi(this);
    ui->label->setText(m_filesArriving ? tr("系统正在升级文件,请稍候") : tr("系统正在升级,请稍后"));
}

void DownloadDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void DownloadDialog::startDownloadList()
{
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
    if (totalBytes < 0) {
        ui->progressBar->setRange(0, 0);
    } else {
        ui->progressBar->setRange(0, int(totalBytes / scale));
        ui->progressBar->setValue(int(qMin(bytesRead, totalBytes) / scale));
    }
    if (bytesRead == totalBytes) {
        m_filesArriving = true;
        ui->label->setText(tr("系统正在升级文件,请稍候"));
    }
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
