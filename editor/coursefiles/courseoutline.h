#pragma once

#include "courserecords.h"

#include <QList>
#include <QString>

// The units and lessons of a course as the course tree shows them, in tree order, without
// the about-us item. The tree file and the frame files are written from it.
struct CourseOutline
{
    struct Lesson
    {
        QString title;
        QString idText;          // the lesson id as the tree item holds it (decimal text)
        int id() const { return idText.toInt(); }
    };

    struct Unit
    {
        QString title;
        QList<Lesson> lessons;
        QList<struKeptEntry> kept;   // lesson entries of the file that could not be read
    };

    QList<Unit> units;
};
