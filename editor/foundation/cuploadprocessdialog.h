#pragma once

#include <QDialog>

namespace Ui {
class CUploadProcessDialog;
}

// Progress popup of publishing, uploads, task downloads and task details.
class CUploadProcessDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CUploadProcessDialog(QWidget *parent = nullptr);
    ~CUploadProcessDialog() override;

    // "fabu", "upload", "download" or "detail"; any other text changes nothing.
    void setProcessType(const QString &type);
    void setProgressValue(const int &value);
    // The transfer has ended and another party is still at work (the platform placing a
    // published course): the message, the bar where the transfer left it, short of full, and
    // no finished mark.
    void setWaiting(const QString &message);
    void setFinished();

signals:
    void Closed();
    // Each change of what the box shows (its message, bar or finished mark), however short
    // it lasts.
    void shownStateChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    Ui::CUploadProcessDialog *ui;
};
