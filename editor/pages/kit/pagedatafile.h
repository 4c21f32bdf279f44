#pragma once

#include "datavalue.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// A page's data file "js/json.js": one statement assigning a literal to the page's data
// variable. Read as data (never run), written whole, backed up before it is replaced.
class PageDataFile
{
public:
    PageDataFile() = delete;

    struct Content
    {
        bool opened = false;     // the file was there and could be read
        bool parsed = false;     // its text is a data literal
        QByteArray bytes;        // the file as it is
        DataValue value;         // the literal; undefined unless parsed
        QString error;
    };

    static Content read(const QString &path);

    // Replaces the file with text (UTF-8) or bytes in one step; a failure keeps the old file
    // and puts the reason into *error. A file without its owner's write permission is not
    // replaced.
    static bool write(const QString &path, const QString &text, QString *error = nullptr);
    static bool writeBytes(const QString &path, const QByteArray &bytes, QString *error = nullptr);

    // The backup folder of a data file: its folder + "/backUp".
    static QString backupFolder(const QString &dataFile);
    // Copies the data file into its backup folder as "<yyyyMMddHHmmsszzz>.js" ("-<n>" added
    // when that name is taken, so no backup replaces another). Returns the backup's path, or
    // "" when there is no data file or the copy failed.
    static QString backUp(const QString &dataFile, const QDateTime &now = QDateTime::currentDateTime());

    // "variable = literal", the statement a page editor writes.
    static QString statement(const QString &variable, const QString &literal);
};
