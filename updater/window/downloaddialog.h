#pragma once

#include <QDialog>
#include <QUrl>

namespace Ui {
class DownloadDialog;
}
class LockHolder;
class UpdateDownloader;

// The updater's one visible window: the downloads of the update with their progress, and the
// two labels that end the run: "启动软件" (downloadExeSucceed) and "退出" or the close mark
// (closeDownloadDlg). Escape and the window manager's close count as "退出". Only the first
// choice counts. Once every file of the update has ended, the status says whether the update
// is whole or which way it failed, so that the teacher knows what "启动软件" will start.
class DownloadDialog : public QDialog
{
    Q_OBJECT
public:
    // Files are downloaded into folder (the updater's current folder).
    explicit DownloadDialog(const QString &folder, QWidget *parent = nullptr);
    ~DownloadDialog() override;

    // One download per record of updatePackageList.
    void startDownloadList();
    void startDownload(const QUrl &url);

    UpdateDownloader *downloader() const { return m_downloader; }
    // Whether the teacher has chosen how the run ends.
    bool endingChosen() const { return m_endingChosen; }
    // What the status says before the downloads: the update query runs, or got no answer.
    void showCheckStatus(bool checking);
    // The server answered with no file to fetch: the program is up to date (the bar full, as after
    // a whole update), or, where the server names a newer version than the installed one, its
    // files are not there yet.
    void showNothingToFetch(bool newerVersionNamed);
    // Another updater holds the folder: this run changes nothing. It is named (its user, its
    // computer) where its lock file says who it is.
    void showOtherUpdaterRuns(const LockHolder &holder);
    // Another computer's updater holds the folder and this run has waited waitedMs: for it to
    // end, or, where it stopped keeping its lock fresh (its computer is off), until its lock
    // counts no more. Times are this computer's alone (that computer's clock may be hours off).
    void showWaitingForOtherUpdater(const LockHolder &holder, qint64 waitedMs);
    // An earlier update was cut off and its journal could not be trusted: every status from now
    // on also says that the installation may need a repair.
    void showInstallationNeedsRepair();

    // The other updater as its lock file names it.
    struct OtherUpdater
    {
        bool known = false;
        QString user;
        QString computer;
        qint64 waitedSeconds = 0;   // this run has waited for it
        qint64 quietSeconds = -1;   // its lock file unchanged since; -1 while it keeps it fresh
        qint64 goesInSeconds = 0;   // then its lock counts no more
        bool operator==(const OtherUpdater &o) const
        {
            return known == o.known && user == o.user && computer == o.computer && waitedSeconds == o.waitedSeconds
                   && quietSeconds == o.quietSeconds && goesInSeconds == o.goesInSeconds;
        }
    };

signals:
    void downloadExeSucceed();
    void closeDownloadDlg();

public slots:
    void updateDataReadProgress(qlonglong bytesRead, qlonglong totalBytes);
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum class Status { Checking, CheckFailed, OtherUpdater, WaitingForUpdater, Starting, FilesArriving, Done, Failed, UpToDate,
                        NoFilesYet };

    void retranslate();
    void setStatus(Status status);
    // How long this run has waited for the other updater.
    static QString waitedText(qint64 seconds);
    void onDownloadsEnded();

    Ui::DownloadDialog *ui;
    UpdateDownloader *m_downloader;
    bool m_endingChosen = false;
    bool m_needsRepair = false;
    Status m_status = Status::Starting;
    OtherUpdater m_other;
};
