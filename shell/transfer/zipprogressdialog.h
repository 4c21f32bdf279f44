#pragma once

#include "zipcompressdirthread.h"

#include <QDialog>

namespace Ui {
class ZipProgressDialog;
}

// Outcome of the last packing or unpacking run through ZipProgressDialog. Callers set it
// true before a start and read it in their slot for the finished signal.
extern bool g_zipSucceeded;

// Modal progress of a zip thread: turns modal once the worker runs, closes when it ends.
class ZipProgressDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ZipProgressDialog(QWidget *parent = nullptr);
    ~ZipProgressDialog() override;

    void startCompress(const QString &srcDirPath, const QString &zipFilePath);
    void startExtract(const QString &zipFilePath, const QString &destDirPath);

    // What a packing left out and why, as the teacher is told.
    static QString skippedText(const QList<ZipCompressDirThread::Skipped> &skipped);

signals:
    void compressedFinishedSignal();
    void zipExtractDirFinishedSignal();

public slots:
    void updateProgressBar(int finished, int total);
    void onZipCompressDirThreadFinished();
    void onZipExtractDirThreadFinished();

private:
    Ui::ZipProgressDialog *ui;
};
