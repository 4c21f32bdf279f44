#pragma once

#include "courserecords.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QString>

// A course copy on this computer held against the platform's publication of the course
// before it is opened or published: the teacher learns that a colleague published a newer
// version, may fetch it (her copy kept aside under a name that says what it is), and is
// asked before her older copy replaces it. What a copy was made from is CourseCopyRecord's.
class CourseVersionCheck
{
    Q_DECLARE_TR_FUNCTIONS(CourseVersionCheck)

public:
    CourseVersionCheck() = delete;

    // The publication the course's row names now (its completion time); the course's own when
    // the platform does not answer or lists the course no more.
    static QString platformPublication(const struProjectCourse &course);

    // Opening the copy in folder: when the platform holds a newer publication the teacher is
    // told and may fetch it. True when she chose to: her copy now lies at *keptAside, the folder
    // is free, and course carries the publication to fetch. False: open the copy as it is.
    static bool offerNewer(struProjectCourse &course, const QString &folder, QString *keptAside);
    // Publishing the copy in folder: true when it may replace the platform's version (nothing
    // newer there, or the teacher chose to); the question's default keeps the platform's.
    static bool mayReplace(const struProjectCourse &course, const QString &folder);

    // A copy kept aside goes back to its folder after a fetch that did not come, while that
    // folder is free. True when it did.
    static bool putBack(const QString &keptAside, const QString &folder);
    // The name a copy is kept aside under, in the folder that holds it.
    static QString asideName(const QString &name, const QDateTime &when);
};
