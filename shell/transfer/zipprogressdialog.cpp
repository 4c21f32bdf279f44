#include "zipprogressdialog.h"
#include "ui_zipprogressdialog.h"

#include "zipcompressdirthread.h"
#include "zipextractdirthread.h"

#include <QDebug>
#include <QMessageBox>

bool g_zipSucceeded = true;

ZipProgressDialog::ZipProgressDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::ZipProgressDialog)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
}

ZipProgressDialog::~ZipProgressDialog()
{
    delete ui;
}

void ZipProgressDialog::startCompress(const QString &srcDirPath, const QString &zipFilePath)
{
    qDebug() << "compressed4:";
    ui->label->setText(tr("正在压缩..."));
    auto *thread = new ZipCompressDirThread(srcDirPath, zipFilePath);
    connect(thread, &ZipCompressDirThread::compressProgress, this, &ZipProgressDialog::updateProgressBar);
    // started comes from the worker thread: queued, so the dialog turns modal on the GUI thread.
    connect(thread, &QThread::started, this, &QDialog::exec);
    connect(thread, &QThread::finished, this, &ZipProgressDialog::onZipCompressDirThreadFinished);
    thread->start(QThread::InheritPriority);
}

void ZipProgressDialog::startExtract(const QString &zipFilePath, const QString &destDirPath)
{
    ui->label->setText(tr("正在提取文件..."));
    auto *thread = new ZipExtractDirThread(zipFilePath, destDirPath);
    connect(thread, &ZipExtractDirThread::extractProgress, this, &ZipProgressDialog::updateProgressBar);
    connect(thread, &QThread::started, this, &QDialog::exec);
    connect(thread, &QThread::finished, this, &ZipProgressDialog::onZipExtractDirThreadFinished);
    thread->start(QThread::InheritPriority);
}

void ZipProgressDialog::updateProgressBar(int finished, int total)
{
    ui->progressBar->setMaximum(total);
    ui->progressBar->setValue(finished);
}

void ZipProgressDialog::onZipCompressDirThreadFinished()
{
    auto *thread = qobject_cast<ZipCompressDirThread *>(sender());
    const int result = thread ? thread->m_result : 3;
    if (result != 0) {
        if (result == 1) {
            QMessageBox::critical(this, tr("Error"), tr("需要拷贝的文件不存在%1").arg(thread->m_srcDirPath),
                                  QMessageBox::Ok);
        } else {
            QMessageBox::critical(this, tr("Error"), tr("An error ocurred when compress file!"), QMessageBox::Ok);
        }
        g_zipSucceeded = false;
    }
    close();
    if (thread)
        thread->deleteLater();
    emit compressedFinishedSignal();
}

void ZipProgressDialog::onZipExtractDirThreadFinished()
{
    auto *thread = qobject_cast<ZipExtractDirThread *>(sender());
    const int result = thread ? thread->m_result : 3;
    if (result != 0) {
        qDebug() << "error:" << result;
        QMessageBox::critical(this, tr("Error"), tr("An error ocurred when extract file!%1").arg(result),
                              QMessageBox::Ok);
        g_zipSucceeded = false;
    }
    close();
    if (thread)
        thread->deleteLater();
    emit zipExtractDirFinishedSignal();
}
