#pragma once

#include "courseoutline.h"

#include "datavalue.h"
#include <QList>
#include <QString>

// The course tree file "vemoyw/js/json.js": course name, background and about-us picture
// names, and the units with their lessons ("title/id"), assigned to mlData. Unit ids are not
// kept in the file.
class CourseTreeFile
{
public:
    CourseTreeFile() = delete;

    struct Lesson
    {
        QString title;
        int id = 0;
    };

    struct Unit
    {
        QString title;
        QList<Lesson> lessons;
        // Entries of content that name no lesson id after their last "/"; written back
        // where they stood.
        QList<struKeptEntry> kept;
    };

    struct Content
    {
        QString option;          // course name; read back but not used
        QString bg;
        QString aboutUs;
        QList<Unit> units;
    };

    // The file's text. An empty background is written "bg.png"; line feeds in the course
    // name and the titles are dropped; texts are quoted so that any name reads back as written.
    // A unit's kept entries go back among its lessons as they stood.
    static QString write(const CourseOutline &outline, const QString &courseName, const QString &bg,
                         const QString &aboutUs);

    // The content of the file's object; anything that is not the file's shape reads as nothing.
    // A lesson is "title/id" with the id after the last "/"; an entry that gives none is kept
    // (and logged), not dropped.
    static Content read(const DataValue &root);
    static Content readText(const QString &text);
    // A missing or broken file gives an empty content.
    static Content readFile(const QString &path);
};
