#pragma once

#include "courserecords.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

// Where a file or folder lies in a course, in the words the teacher knows it by: a lesson,
// column and page by their names in the course tree, the course's own files by what they hold
// ("课程目录", "课程的图片文件夹"). Never the machine's path nor a folder's inner name
// ("vemoyw/html/1000001", "backUp"): those go to the log.
class CoursePlace
{
    Q_DECLARE_TR_FUNCTIONS(CoursePlace)

public:
    CoursePlace() = delete;

    // The names of the course open in the editor.
    struct Names
    {
        QString project;                    // its folder
        QHash<int, QString> lessonTitles;   // lesson id -> the lesson's title in the tree
        QList<struKeWenNeiRong> lessons;    // its lessons' columns and pages
    };
    using NamesSource = std::function<Names()>;
    // The editor window gives the names of the course it shows, as the teacher sees them now;
    // any other course (and every course without a source) is named by what its files say.
    static void setNamesSource(const NamesSource &source);

    // The place of path (absolute) in its course: the one the source names, or the one whose
    // folder "vemoyw" it lies in.
    static QString of(const QString &path);
    // The place of name (beneath the course folder project, "vemoyw/html/…").
    static QString of(const QString &project, const QString &name);

    // The same, with where name lies on this computer written to the day's log after what (for
    // whoever is to find it: "not packed").
    static QString logged(const QString &project, const QString &name, const QString &what);

    // The part of name (beneath project) that stands in the way of a write: the first link on
    // the way, or a file where a folder belongs; "" when there is none (or nothing can be seen).
    static QString obstacle(const QString &project, const QString &name);
};
