#include "zipdownloadcontroller.h"

#include "filedownloadera.h"
#include "filelock.h"
#include "folderswap.h"
#include "jsliteral.h"
#include "packagefailure.h"
#include "shellutils.h"
#include "xmltext.h"
#include "zipextractdirthread.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QUrl>

#include <cerrno>

namespace {
const QString kWorkFolderPrefix = QStringLiteral(".vemo-unpack-");
const QString kPackageFolder = QStringLiteral("package");

QString jsonText(const QJsonObject &obj, const char *key)
{
    const QJsonValue v = obj.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}
} // namespace

ZipDownloadController::ZipDownloadController(const QString &downloadDir, const QString &recordFilePath,
                                             QObject *parent)
    : QObject(parent)
    , m_downloadDir(downloadDir)
    , m_recordFilePath(recordFilePath)
{
}

ZipDownloadController::~ZipDownloadController()
{
    // The window is going away: nobody listens any more.
    blockSignals(true);
    cancelAndSave();
    // A running extraction is waited for and its end handled as usual: the package goes,
    // and a failure leaves the record failed instead of finished.
    const QList<ZipExtractDirThread *> threads = m_extractions.keys();
    for (ZipExtractDirThread *thread : threads) {
        thread->disconnect(this);
        thread->wait();
        extractionEnded(thread);
        delete thread;
    }
}

void ZipDownloadController::cancelAndSave()
{
    if (m_zipDownloader)
        m_zipDownloader->cancelDownload();
    writeZipDownloadRecordFile();
}

QString ZipDownloadController::pageTextCall(const QString &function, const QString &text)
{
    return function + QLatin1Char('(') + JsLiteral::quote(text, QLatin1Char('\'')) + QLatin1Char(')');
}

QString ZipDownloadController::pageNumbersCall(const QString &function, qint64 first, qint64 second)
{
    return QStringLiteral("%1(%2, %3)").arg(function).arg(first).arg(second);
}

void ZipDownloadController::jsMessageBox(const QString &text)
{
    emit pageScript(pageTextCall(QStringLiteral("jsMessageBox"), text));
}

void ZipDownloadController::readZipDownloadRecordFile()
{
    ::readZipDownloadRecordFile(m_recordFilePath, m_zipDownloadRecordList);
    // A work folder no extraction holds is a killed run's; a course it held between the two
    // renames of a swap gets its name back before the folder goes.
    FolderSwap::removeWorkFolders(m_downloadDir, kWorkFolderPrefix);
    if (!m_extractions.isEmpty())
        return;
    // Nothing is extracted yet: the package of a finished course is a killed run's unless an
    // unfinished download still fills that file.
    QSet<QString> inUse;
    for (const ZipDownloadRecord &r : qAsConst(m_zipDownloadRecordList)) {
        if (r.status != ZipDownloadRecord::Finished)
            inUse.insert(r.saveFilePath);
    }
    for (const ZipDownloadRecord &r : qAsConst(m_zipDownloadRecordList)) {
        if (r.status == ZipDownloadRecord::Finished && !inUse.contains(r.saveFilePath) && isPackagePath(r.saveFilePath)
            && QFileInfo::exists(r.saveFilePath))
            QFile::remove(r.saveFilePath);
    }
}

bool ZipDownloadController::writeZipDownloadRecordFile()
{
    const bool ok = ::writeZipDownloadRecordFile(m_recordFilePath, m_zipDownloadRecordList);
    if (!ok)
        qWarning() << "cannot write the download records" << m_recordFilePath;
    else
        emit recordsWritten();
    return ok;
}

bool ZipDownloadController::findZipDownloadRecord(const QString &url, const QString &userId,
                                                  const QString &edition, ZipDownloadRecord &record) const
{
    for (const ZipDownloadRecord &r : m_zipDownloadRecordList) {
        if (r.downloadUrl == url && r.userId == userId && r.courseVersion == edition) {
            record = r;
            return true;
        }
    }
    return false;
}

void ZipDownloadController::updateZipDownloadRecord(const ZipDownloadRecord &record)
{
    for (ZipDownloadRecord &r : m_zipDownloadRecordList) {
        if (r.isSameDownload(record)) {
            r = record;
            return;
        }
    }
}

qint64 ZipDownloadController::availableBytes() const
{
    if (freeDiskBytes)
        return freeDiskBytes();
    qint64 total = 0;
    qint64 free = 0;
    QDir().mkpath(m_downloadDir);
    if (!getDriveSpace(m_downloadDir, total, free))
        return 0;
    return free;
}

bool ZipDownloadController::isPackageFileName(const QString &name)
{
    if (name.size() <= 4 || name.size() > 200 || !name.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    // The stem becomes the extraction folder: "." and ".." (from "..zip", "...zip") name
    // the download folder and the user data folder themselves.
    const QString stem = name.left(name.size() - 4);
    bool onlyDotsAndBlanks = true;
    for (const QChar c : stem) {
        if (c != QLatin1Char('.') && !c.isSpace())
            onlyDotsAndBlanks = false;
    }
    return !onlyDotsAndBlanks;
}

bool ZipDownloadController::isPackagePath(const QString &path) const
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!isPackageFileName(info.fileName()))
        return false;
    const QString folder = QDir::cleanPath(QFileInfo(m_downloadDir).absoluteFilePath());
    if (QDir::cleanPath(info.absolutePath()) != folder)
        return false;
    if (QDir::cleanPath(info.absoluteFilePath()) == QDir::cleanPath(QFileInfo(m_recordFilePath).absoluteFilePath()))
        return false;
    // What is there must be a plain file: a link would carry the writes somewhere else.
    if (info.isSymLink() || (info.exists() && !info.isFile()))
        return false;
    return true;
}

bool ZipDownloadController::makeRecord(const QString &url, const QString &userId, const QString &courseNo,
                                       const QString &edition, ZipDownloadRecord &record) const
{
    if (url.size() > maxUrlLength || userId.size() > maxFieldLength || courseNo.size() > maxFieldLength
        || edition.size() > maxFieldLength) {
        qWarning() << "cppDownloadZip: refused an over-long course text";
        return false;
    }
    const QString name = QUrl(url, QUrl::TolerantMode).fileName();
    if (!isPackageFileName(name)) {
        qWarning() << "cppDownloadZip: refused a package name that is not a plain \".zip\" file name:" << name;
        return false;
    }
    record = ZipDownloadRecord();
    record.userId = XmlText::cleaned(userId);
    record.downloadUrl = XmlText::cleaned(url);
    record.courseId = XmlText::cleaned(courseNo);
    record.courseVersion = XmlText::cleaned(edition);
    record.saveFilePath = QDir(m_downloadDir).filePath(name);
    record.rootDirPath = QDir(m_downloadDir).filePath(fileNameWithoutSuffix(name));
    record.status = ZipDownloadRecord::Running;
    return isPackagePath(record.saveFilePath);
}

void ZipDownloadController::pruneUnfinishedRecords()
{
    int unfinished = 0;
    for (const ZipDownloadRecord &r : qAsConst(m_zipDownloadRecordList)) {
        if (r.status != ZipDownloadRecord::Finished)
            ++unfinished;
    }
    // Oldest first; the running download (the current identity) and packages being
    // extracted stay.
    for (int i = 0; i < m_zipDownloadRecordList.size() && unfinished > maxUnfinishedRecords - 1;) {
        const ZipDownloadRecord &r = m_zipDownloadRecordList.at(i);
        const bool current = m_isDownloadingZip && r.downloadUrl == m_curZipUrl && r.userId == m_curZipUserId
                             && r.courseVersion == m_curZipEdition;
        if (r.status == ZipDownloadRecord::Finished || current || isBeingExtracted(r.saveFilePath)) {
            ++i;
            continue;
        }
        if (isPackagePath(r.saveFilePath))
            QFile::remove(r.saveFilePath);
        qDebug() << "download record expired:" << r.downloadUrl;
        m_zipDownloadRecordList.removeAt(i);
        --unfinished;
    }
}

void ZipDownloadController::makeRoomForRecord()
{
    // A full list never stops downloads: the oldest finished records go, those whose course
    // folder is gone first.
    for (const bool folderGoneOnly : {true, false}) {
        for (int i = 0; i < m_zipDownloadRecordList.size() && m_zipDownloadRecordList.size() >= maxRecords;) {
            const ZipDownloadRecord &r = m_zipDownloadRecordList.at(i);
            if (r.status != ZipDownloadRecord::Finished || (folderGoneOnly && QFileInfo(r.rootDirPath).isDir())) {
                ++i;
                continue;
            }
            qDebug() << "download record dropped to make room:" << r.downloadUrl;
            m_zipDownloadRecordList.removeAt(i);
        }
    }
}

bool ZipDownloadController::isBeingExtracted(const QString &zipFilePath) const
{
    for (const Extraction &e : m_extractions) {
        if (e.record.saveFilePath == zipFilePath)
            return true;
    }
    return false;
}

void ZipDownloadController::downloadZipFile(const QString &courseJsonStr)
{
    if (m_isDownloadingZip) {
        jsMessageBox(QCoreApplication::translate("VEMOMainWindow", "A download task is already running!"));
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(courseJsonStr.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        const QString title = QCoreApplication::translate("VEMOMainWindow", "Error");
        const QString text = QCoreApplication::translate("VEMOMainWindow", "Parse json error while download course zip.");
        if (showInformation)
            showInformation(title, text);
        else
            qWarning() << text;
        return;
    }
    const QJsonObject course = doc.object();
    const QString url = XmlText::cleaned(jsonText(course, "Url"));
    const QString userId = XmlText::cleaned(jsonText(course, "UserID"));
    const QString courseNo = XmlText::cleaned(jsonText(course, "CourseNo"));
    const QString edition = XmlText::cleaned(jsonText(course, "Edition"));

    ZipDownloadRecord fresh;
    const bool valid = makeRecord(url, userId, courseNo, edition, fresh);
    ZipDownloadRecord record;
    const bool haveRecord = findZipDownloadRecord(url, userId, edition, record);
    if (!valid) {
        // Nothing is fetched or written for an address that does not name a package.
        jsMessageBox(QCoreApplication::translate("VEMOMainWindow", "An error ocurred when download file!"));
        return;
    }
    if (isBeingExtracted(fresh.saveFilePath)) {
        // The package file is still being read: a new download into it would cut it short.
        jsMessageBox(QCoreApplication::translate("VEMOMainWindow", "A download task is already running!"));
        return;
    }
    m_curZipUrl = url;
    m_curZipUserId = userId;
    m_curZipEdition = edition;

    if (haveRecord) {
        qDebug() << "haveRecord";
        if (record.status == ZipDownloadRecord::Finished) {
            jsMessageBox(QCoreApplication::translate("VEMOMainWindow",
                                                     "This download task already exists, and it's finished!"));
            qDebug() << "and it is download succeed";
            return;
        }
        if (!isPackagePath(record.saveFilePath)) {
            // A record whose file lies elsewhere was not written by us: its file is never
            // resumed, extracted or deleted; the package starts over where it belongs.
            qWarning() << "download record with a file outside the download folder:" << record.saveFilePath;
            fresh.courseId = record.courseId;
            record = fresh;
            updateZipDownloadRecord(record);
            startDownload(record);
            return;
        }
        // The file on disk says how far an earlier run got, whatever the record says.
        const QFileInfo saved(record.saveFilePath);
        const qint64 onDisk = saved.isFile() ? saved.size() : 0;
        if (record.totalSize > 0 && onDisk == record.totalSize) {
            record.savedSize = onDisk;
            finishDownloaded(record, record.saveFilePath);
            return;
        }
        startDownload(record);
        return;
    }

    const qint64 freeBytes = availableBytes();
    if (freeBytes < minimumFreeBytes) {
        const QString text = QCoreApplication::translate(
            "VEMOMainWindow",
            "Free space of disk is not enough,\nPlease ensure that the hard disk has at least 500 MB of free space!");
        if (showMessage)
            showMessage(QCoreApplication::translate("VEMOMainWindow", "Message"), text,
                        QCoreApplication::translate("VEMOMainWindow", "I Got It"));
        else
            qWarning() << text;
        return;
    }

    pruneUnfinishedRecords();
    makeRoomForRecord();
    m_zipDownloadRecordList.append(fresh);
    startDownload(fresh);
}

void ZipDownloadController::startDownload(const ZipDownloadRecord &record)
{
    // Where the folder cannot be made the teacher reads why, not that a file of it is missing.
    if (!QDir().mkpath(m_downloadDir)) {
        const int error = errno ? errno : EIO;
        qWarning() << "no download folder" << m_downloadDir << error;
        ZipDownloadRecord failed = record;
        failed.status = ZipDownloadRecord::Failed;
        updateZipDownloadRecord(failed);
        jsMessageBox(PackageFailure::words(PackageFailure::Stage::Download, PackageFailure::ofFile(error), m_downloadDir));
        return;
    }
    auto *downloader = new FileDownloaderA();
    downloader->m_downloadUrl = record.downloadUrl;
    downloader->m_saveFilePath = record.saveFilePath;
    downloader->m_stallTimeoutMs = downloadStallMs;
    connect(downloader, &FileDownloaderA::downloadProgress, this, &ZipDownloadController::onDownloadZipProgress);
    connect(downloader, &FileDownloaderA::downloadFinished, this, &ZipDownloadController::onDownloadZipFinished);
    // Set before the start: a download that fails at once reports its end from inside it.
    m_zipDownloader = downloader;
    m_isDownloadingZip = true;
    emit progressIndicatorShown();

    const QFileInfo saved(record.saveFilePath);
    const qint64 onDisk = saved.isFile() ? saved.size() : 0;
    if (record.totalSize <= 0 || onDisk <= 0 || onDisk >= record.totalSize) {
        // No valid range to ask for: start the package over.
        downloader->download();
    } else {
        downloader->keepDownload(onDisk, record.totalSize);
    }
}

void ZipDownloadController::stopDownloadZipFile()
{
    if (!m_zipDownloader)
        return;
    m_zipDownloader->cancelDownload();
    emit progressIndicatorHidden();
    m_isDownloadingZip = false;
}

void ZipDownloadController::onDownloadZipProgress(qlonglong finished, qlonglong total)
{
    emit pageScript(pageNumbersCall(QStringLiteral("jsSetDownloadZipProgress"), finished, total));
    if (total > 0 && total >= finished)
        emit progressIndicatorValue(double(finished) / double(total));
}

void ZipDownloadController::onDownloadZipFinished(bool succeed, const QString &errMsg)
{
    qDebug().noquote() << QStringLiteral("VEMOMainWindow::onDownloadZipFinished(%1,%2)")
                              .arg(succeed ? 1 : 0)
                              .arg(errMsg);
    emit progressIndicatorHidden();
    auto *downloader = qobject_cast<FileDownloaderA *>(sender());
    if (!downloader)
        downloader = m_zipDownloader;

    ZipDownloadRecord record;
    if (!findZipDownloadRecord(m_curZipUrl, m_curZipUserId, m_curZipEdition, record)) {
        record.downloadUrl = m_curZipUrl;
        record.userId = m_curZipUserId;
        record.courseVersion = m_curZipEdition;
    }
    if (downloader) {
        record.savedSize = downloader->m_savedSize;
        record.totalSize = downloader->m_totalSize;
    }

    if (downloader) {
        downloader->disconnect(this);
        downloader->deleteLater();
    }
    m_zipDownloader = nullptr;
    m_isDownloadingZip = false;

    if (succeed) {
        finishDownloaded(record, downloader ? downloader->m_saveFilePath : record.saveFilePath);
        return;
    }
    if (downloader && downloader->m_status == FileDownloaderA::Cancelled) {
        record.status = ZipDownloadRecord::Cancelled;
    } else {
        record.status = ZipDownloadRecord::Failed;
        // The record keeps what came: the next request goes on from there. The box names what the
        // downloader found in the way.
        const PackageFailure::Cause cause = downloader ? downloader->m_failure : PackageFailure::Cause::ConnectionCut;
        jsMessageBox(PackageFailure::words(PackageFailure::Stage::Download, cause, m_downloadDir));
    }
    updateZipDownloadRecord(record);
    writeZipDownloadRecordFile();
}

void ZipDownloadController::finishDownloaded(ZipDownloadRecord record, const QString &zipFilePath)
{
    // Finished only once the course folder is whole: until then a new request (also after a
    // kill) finds the whole package and extracts it again.
    record.status = ZipDownloadRecord::Running;
    updateZipDownloadRecord(record);
    writeZipDownloadRecordFile();
    jsMessageBox(QCoreApplication::translate("VEMOMainWindow", "Download finished!"));
    startExtraction(record, zipFilePath);
}

void ZipDownloadController::startExtraction(const ZipDownloadRecord &record, const QString &zipFilePath)
{
    // Only our own packages, each into its own folder beside it: never into the download
    // folder itself, where the records file lives. The package goes into a folder inside a work
    // folder first, which then takes the course folder's place whole (an older edition's files
    // do not stay); on a file system that cannot exchange two folders in one step the old
    // course waits in the work folder meanwhile.
    QString courseFolder;
    QString work;
    std::unique_ptr<FileLock> workLock;
    if (isPackagePath(zipFilePath)) {
        const QFileInfo zipInfo(zipFilePath);
        const QFileInfo folder(zipInfo.absoluteDir().filePath(fileNameWithoutSuffix(zipInfo.fileName())));
        if (!folder.isSymLink() && (folder.isDir() || !folder.exists())) {
            courseFolder = folder.absoluteFilePath();
            work = FolderSwap::makeWorkFolder(zipInfo.absolutePath(), kWorkFolderPrefix, &workLock);
        }
    }
    if (work.isEmpty()) {
        const int cause = errno ? errno : EIO;
        qWarning() << "no extraction folder for" << zipFilePath;
        extractionFailed(record, cause);
        return;
    }
    auto *thread = new ZipExtractDirThread(zipFilePath, QDir(work).filePath(kPackageFolder));
    connect(thread, &QThread::started, this, &ZipDownloadController::onExtractZipStarted);
    connect(thread, &QThread::finished, this, &ZipDownloadController::onExtractZipFinished);
    connect(thread, &ZipExtractDirThread::extractProgress, this, &ZipDownloadController::onExtractZipProgress);
    m_extractions.insert(thread, {record, courseFolder, work, std::shared_ptr<FileLock>(std::move(workLock))});
    thread->start(QThread::InheritPriority);
}

void ZipDownloadController::onExtractZipStarted()
{
    qDebug() << "ExtractDirThread started";
}

void ZipDownloadController::onExtractZipProgress(int finished, int total)
{
    emit pageScript(pageNumbersCall(QStringLiteral("jsSetExtractZipProgress"), finished, total));
}

void ZipDownloadController::onExtractZipFinished()
{
    qDebug() << "ExtractDirThread finished";
    auto *thread = qobject_cast<ZipExtractDirThread *>(sender());
    if (!thread)
        return;
    extractionEnded(thread);
    thread->deleteLater();
}

void ZipDownloadController::extractionEnded(ZipExtractDirThread *thread)
{
    const Extraction extraction = m_extractions.take(thread);
    bool whole = thread->m_result == 0;
    int cause = thread->m_cause;
    if (whole) {
        QString why;
        whole = FolderSwap::replaceFolder(thread->m_destDirPath, extraction.courseFolder, &why);
        if (!whole) {
            cause = errno ? errno : EIO;
            qWarning().noquote() << "course folder not replaced:" << why;
        }
    }
    // While its lock is held: a swap cut short in the middle gives the course its name back first.
    FolderSwap::removeWorkFolder(extraction.workFolder);
    if (whole) {
        ZipDownloadRecord record;
        if (findZipDownloadRecord(extraction.record.downloadUrl, extraction.record.userId,
                                  extraction.record.courseVersion, record)) {
            record.status = ZipDownloadRecord::Finished;
            updateZipDownloadRecord(record);
            writeZipDownloadRecordFile();
        }
    }
    // After the record: a kill before this leaves the package, which the next start removes
    // (the course is whole) or the next request extracts again (it is not).
    if (isPackagePath(thread->m_zipFilePath))
        QFile::remove(thread->m_zipFilePath);
    if (!whole) {
        extractionFailed(extraction.record, cause);
    } else {
        const QString text = QCoreApplication::translate("VEMOMainWindow", "Extract file finished");
        emit pageScript(pageTextCall(QStringLiteral("jsSetExtractZipFinished"), text));
        jsMessageBox(text);
    }
    emit extractionFinished();
}

void ZipDownloadController::extractionFailed(const ZipDownloadRecord &extracted, int cause)
{
    // The package is gone and the course is not there: the next request downloads again.
    ZipDownloadRecord record;
    if (findZipDownloadRecord(extracted.downloadUrl, extracted.userId, extracted.courseVersion, record)) {
        record.status = ZipDownloadRecord::Failed;
        record.savedSize = 0;
        updateZipDownloadRecord(record);
        writeZipDownloadRecordFile();
    }
    // The page's progress line keeps its short word; the box says what happened and what to do.
    const QString text = QCoreApplication::translate("VEMOMainWindow", "An error ocurred when extract file!");
    emit pageScript(pageTextCall(QStringLiteral("jsSetExtractZipFinished"), text));
    jsMessageBox(ZipExtractDirThread::failureText(cause, m_downloadDir));
}
