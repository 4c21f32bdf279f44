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

QString ZipProgressDialog::skippedText(const QList<ZipCompressDirThread::Skipped> &skipped)
{
    const int shown = 10;
    QStringList lines;
    for (int i = 0; i < skipped.size() && i < shown; ++i) {
        QString why;
        switch (skipped.at(i).reason) {
        case ZipCompressDirThread::LinkOutside: why = tr("链接指向课件之外"); break;
        case ZipCompressDirThread::LinkLoop: why = tr("链接指向其上级文件夹"); break;
        case ZipCompressDirThread::Unreadable: why = tr("无法读取"); break;
        case ZipCompressDirThread::NotAFile: why = tr("不是普通文件"); break;
        case ZipCompressDirThread::BackslashInName: why = tr("名称含有反斜杠"); break;
        }
        lines << tr("%1（%2）").arg(skipped.at(i).path, why);
    }
    if (skipped.size() > shown)
        lines << tr("等%1项").arg(skipped.size());
    return tr("以下内容无法打包，课件包未生成：\n%1").arg(lines.join(QLatin1Char('\n')));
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
        } else if (result == 4) {
            QMessageBox::critical(this, tr("Error"), skippedText(thread->m_skipped), QMessageBox::Ok);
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
