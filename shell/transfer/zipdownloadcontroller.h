#pragma once

#include "zipdownloadrecord.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class FileDownloaderA;
class FileLock;
class ZipExtractDirThread;

// The main window's course package downloads: one package at a time fetched (or resumed)
// into the download folder, one record per package in the records file, extraction into
// a folder beside the package on a worker thread. A record says finished only once its
// course folder is whole: the package stays until then, and a later request extracts it
// again. The window connects the signals to its browser view and progress indicator and
// sets the message box hooks.
class ZipDownloadController : public QObject
{
    Q_OBJECT
public:
    ZipDownloadController(const QString &downloadDir, const QString &recordFilePath, QObject *parent = nullptr);
    // Cancels a running download (reported as cancelled) and writes the records file.
    ~ZipDownloadController() override;

    static constexpr qint64 minimumFreeBytes = 524288000; // 500 MiB
    // Bounds on what a page can make us keep: records that have not finished (failed,
    // cancelled) beyond this many go, oldest first, with their partial packages.
    static constexpr int maxUnfinishedRecords = 20;
    static constexpr int maxRecords = 1000;
    static constexpr int maxUrlLength = 4096;
    static constexpr int maxFieldLength = 256;

    // A package file name of the expected kind: a plain file name (no separators, no "..")
    // ending in ".zip" with a stem that names a folder.
    static bool isPackageFileName(const QString &name);
    // path names a package file directly in the download folder: only such files are
    // written, resumed, extracted or deleted for a record.
    bool isPackagePath(const QString &path) const;

    QList<ZipDownloadRecord> m_zipDownloadRecordList;
    FileDownloaderA *m_zipDownloader = nullptr;
    bool m_isDownloadingZip = false;
    QString m_curZipUrl;
    QString m_curZipUserId;
    QString m_curZipEdition;
    // How long a package download may go without a byte before it fails.
    int downloadStallMs = 60000;

    // The window's one-button message box (MsgBox::showMessage with the window as parent).
    std::function<void(const QString &title, const QString &text, const QString &button)> showMessage;
    // The modal information box with an OK button.
    std::function<void(const QString &title, const QString &text)> showInformation;
    // Free bytes where packages are stored; by default those of the download folder's drive.
    std::function<qint64()> freeDiskBytes;

    QString downloadDir() const { return m_downloadDir; }
    QString recordFilePath() const { return m_recordFilePath; }

    // Also clears what an extraction killed half way left in the download folder.
    void readZipDownloadRecordFile();
    bool writeZipDownloadRecordFile();
    bool findZipDownloadRecord(const QString &url, const QString &userId, const QString &edition,
                               ZipDownloadRecord &record) const;
    void updateZipDownloadRecord(const ZipDownloadRecord &record);

    // The window's destructor calls this: a running download is cancelled and reported
    // like any other cancellation, then the records are written.
    void cancelAndSave();

    // Page calls in the script forms of the page function table.
    static QString pageTextCall(const QString &function, const QString &text);
    static QString pageNumbersCall(const QString &function, qint64 first, qint64 second);

signals:
    void pageScript(const QString &script);   // run in the browser view's main frame
    void progressIndicatorShown();            // show and place the round indicator
    void progressIndicatorHidden();
    void progressIndicatorValue(double value);
    void recordsWritten();                    // the records file now holds m_zipDownloadRecordList
    void extractionFinished();                // a package has been extracted (or failed to)

public slots:
    void downloadZipFile(const QString &courseJsonStr);
    void stopDownloadZipFile();
    void onDownloadZipProgress(qlonglong finished, qlonglong total);
    void onDownloadZipFinished(bool succeed, const QString &errMsg);
    void onExtractZipStarted();
    void onExtractZipProgress(int finished, int total);
    void onExtractZipFinished();

private:
    void jsMessageBox(const QString &text);
    // A new record for the course of the page's call; false when the page's texts are not
    // of the expected kind or there is no room for another record.
    bool makeRecord(const QString &url, const QString &userId, const QString &courseNo, const QString &edition,
                    ZipDownloadRecord &record) const;
    void pruneUnfinishedRecords();
    void makeRoomForRecord();
    bool isBeingExtracted(const QString &zipFilePath) const;
    void startDownload(const ZipDownloadRecord &record);
    void finishDownloaded(ZipDownloadRecord record, const QString &zipFilePath);
    void startExtraction(const ZipDownloadRecord &record, const QString &zipFilePath);
    void extractionEnded(ZipExtractDirThread *thread);   // thread has finished
    // The package did not come out whole (the system's cause where writing failed, 0 where the
    // package did): the teacher is told, and the next request downloads again.
    void extractionFailed(const ZipDownloadRecord &record, int cause);
    qint64 availableBytes() const;

    // A package is unpacked into a work folder beside the course folder, which it then
    // replaces whole.
    struct Extraction {
        ZipDownloadRecord record;
        QString courseFolder;
        QString workFolder;                     // of FolderSwap, the package extracted inside it
        std::shared_ptr<FileLock> workLock;   // held while the work folder is in use
    };

    QString m_downloadDir;
    QString m_recordFilePath;
    QHash<ZipExtractDirThread *, Extraction> m_extractions; // of each running extraction
};
