#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// One course package download, kept in "record.downloadrecord" in the download folder.
struct ZipDownloadRecord
{
    enum Status { Finished = 0, Running = 1, Failed = 2, Cancelled = 3 };

    QString userId;          // UserId
    QString downloadUrl;     // DownloadUrl
    QString courseId;        // CourseId
    QString courseVersion;   // CourseVersion
    QString saveFilePath;    // SaveFilePath: the local package file
    qint64 totalSize = 0;    // TotalSize
    qint64 savedSize = 0;    // SavedSize
    int status = Running;    // Status
    QString rootDirPath;     // RootDirPath: folder the package is extracted into
    int courseType = 0;      // CourseType

    // Same download: url, user and course version agree (the course id does not count).
    bool isSameDownload(const ZipDownloadRecord &other) const
    {
        return downloadUrl == other.downloadUrl && userId == other.userId && courseVersion == other.courseVersion;
    }
};

// Records file in the program's "userdata/zipdownload" folder; no folder is created.
QString zipDownloadRecordFilePathOfProgram();

// Appends the records of the program's records file, first eight attributes only.
void loadZipDownloadRecordList(QList<ZipDownloadRecord> &list);

// Appends every record of filePath (all ten attributes). Reading stops at the end of the
// document or at its first error; records read before stay. False when the file cannot
// be opened or is not well-formed.
bool readZipDownloadRecordFile(const QString &filePath, QList<ZipDownloadRecord> &list);

// Replaces filePath by the records, all or nothing. False when it cannot be written.
bool writeZipDownloadRecordFile(const QString &filePath, const QList<ZipDownloadRecord> &list);

// The record as the page sees it: no root folder, no course type.
void zipDownloadRecordToJsonObject(const ZipDownloadRecord &record, QJsonObject &obj);
QString zipDownloadRecordListToJsonString(const QList<ZipDownloadRecord> &list);
