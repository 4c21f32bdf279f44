/*
 * Moves download records between an XML file, a list in memory and JSON text for the page. Both
 * loading functions share readRecords(), which appends to the caller's list; writing replaces the
 * whole file, so changing one record means reading all, editing the list and writing it back. JSON
 * is only produced here, not read.
 */
#include "zipdownloadrecord.h"

#include "atomicfile.h"
#include "userdatalocation.h"
#include "xmltext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {
// Without allAttributes the root folder stays empty and the course type 0. A list read that way
// and written back would store those blanks over the real values.
bool readRecords(const QString &filePath, QList<ZipDownloadRecord> &list, bool allAttributes)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader reader(&file);
    while (!reader.atEnd()) {
        reader.readNext();
        // Leaves the loop before a broken element can be taken for a record; those appended
        // earlier stay in the list.
        if (reader.hasError())
            break;
        // The element is matched by name alone, at any depth, so the document element's name
        // doesn't matter.
        if (!reader.isStartElement() || reader.name() != QLatin1String("DownloadRecord"))
            continue;
        const QXmlStreamAttributes a = reader.attributes();
        ZipDownloadRecord r;
        r.userId = a.value(QLatin1String("UserId")).toString();
        r.downloadUrl = a.value(QLatin1String("DownloadUrl")).toString();
        r.courseId = a.value(QLatin1String("CourseId")).toString();
        r.courseVersion = a.value(QLatin1String("CourseVersion")).toString();
        r.saveFilePath = a.value(QLatin1String("SaveFilePath")).toString();
        // A missing or unreadable number becomes 0, not the struct's default: a record without
        // Status reads as Finished (0), not Running (1).
        r.totalSize = a.value(QLatin1String("TotalSize")).toLongLong();
        r.savedSize = a.value(QLatin1String("SavedSize")).toLongLong();
        r.status = a.value(QLatin1String("Status")).toInt();
        if (allAttributes) {
            r.rootDirPath = a.value(QLatin1String("RootDirPath")).toString();
            r.courseType = a.value(QLatin1String("CourseType")).toInt();
        } else {
            r.courseType = 0;
        }
        // Duplicates are not looked for; a caller that loads twice into one list gets each record
        // twice.
        list.append(r);
    }
    return !reader.hasError();
}
} // namespace

QString zipDownloadRecordFilePathOfProgram()
{
    return QDir(UserDataLocation::path()).filePath(QStringLiteral("zipdownload/record.downloadrecord"));
}

void loadZipDownloadRecordList(QList<ZipDownloadRecord> &list)
{
    // The result is dropped: if the file can't be opened the list stays as it was, and if it is
    // damaged the list gains the records before the error.
    readRecords(zipDownloadRecordFilePathOfProgram(), list, false);
}

bool readZipDownloadRecordFile(const QString &filePath, QList<ZipDownloadRecord> &list)
{
    return readRecords(filePath, list, true);
}

bool writeZipDownloadRecordFile(const QString &filePath, const QList<ZipDownloadRecord> &list)
{
    // The document is completed in memory first, so an error in the writer leaves the existing
    // file untouched.
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("DownloadRecords"));
    for (const ZipDownloadRecord &r : list) {
        // The attributes belong to this element only while nothing else is written, so they must
        // follow at once.
        writer.writeEmptyElement(QStringLiteral("DownloadRecord"));
        writer.writeAttribute(QStringLiteral("UserId"), XmlText::cleaned(r.userId));
        writer.writeAttribute(QStringLiteral("DownloadUrl"), XmlText::cleaned(r.downloadUrl));
        writer.writeAttribute(QStringLiteral("CourseId"), XmlText::cleaned(r.courseId));
        writer.writeAttribute(QStringLiteral("CourseVersion"), XmlText::cleaned(r.courseVersion));
        writer.writeAttribute(QStringLiteral("SaveFilePath"), XmlText::cleaned(r.saveFilePath));
        writer.writeAttribute(QStringLiteral("TotalSize"), QString::number(r.totalSize));
        writer.writeAttribute(QStringLiteral("SavedSize"), QString::number(r.savedSize));
        writer.writeAttribute(QStringLiteral("Status"), QString::number(r.status));
        writer.writeAttribute(QStringLiteral("RootDirPath"), XmlText::cleaned(r.rootDirPath));
        writer.writeAttribute(QStringLiteral("CourseType"), QString::number(r.courseType));
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    if (writer.hasError())
        return false;
    return AtomicFile::writePrivateBytes(filePath, bytes);
}

void zipDownloadRecordToJsonObject(const ZipDownloadRecord &record, QJsonObject &obj)
{
    // insert() replaces a key that obj already has; other keys in obj stay.
    obj.insert(QStringLiteral("user_id"), record.userId);
    obj.insert(QStringLiteral("download_url"), record.downloadUrl);
    obj.insert(QStringLiteral("course_id"), record.courseId);
    obj.insert(QStringLiteral("course_version"), record.courseVersion);
    obj.insert(QStringLiteral("save_file_path"), record.saveFilePath);
    // Qt's JSON conversion is given a double, which is exact for whole numbers up to 2^53, or
    // 9007199254740992 bytes.
    obj.insert(QStringLiteral("total_size"), double(record.totalSize));
    obj.insert(QStringLiteral("saved_size"), double(record.savedSize));
    obj.insert(QStringLiteral("status"), record.status);
}

QString zipDownloadRecordListToJsonString(const QList<ZipDownloadRecord> &list)
{
    QJsonArray array;
    for (const ZipDownloadRecord &r : list) {
        // A new object for each record, so nothing carries over from the one before.
        QJsonObject obj;
        zipDownloadRecordToJsonObject(r, obj);
        array.append(obj);
    }
    // An empty list gives the text of an empty array, not an empty string.
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
}
