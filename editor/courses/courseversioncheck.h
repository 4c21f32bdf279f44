#pragma once

#include "courserecords.h"
#include "platformpackage.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QString>

// A course copy on this computer held against what the platform holds of the course before it
// is opened or published: the teacher learns that a colleague published a newer version, may
// fetch it (her copy kept aside under a name that says what it is, and opened again from the
// course's card), and is asked before her copy replaces a version it was not made from. What a
// copy was made from is CourseCopyRecord's; what the platform holds, PlatformPackage's.
class CourseVersionCheck
{
    Q_DECLARE_TR_FUNCTIONS(CourseVersionCheck)

public:
    CourseVersionCheck() = delete;

    // Opening the copy in folder: when the platform holds a newer version the teacher is told and
    // may fetch it. True when she chose to: her copy now lies at *keptAside and the folder is
    // free. False: open the copy as it is (also when the platform does not answer).
    static bool offerNewer(const struProjectCourse &course, const QString &folder, QString *keptAside);
    // Publishing the copy in folder over what the platform holds (looked up by the caller, who
    // stops when the platform did not answer): true when it may replace it (the copy was made from
    // it, nothing is published, or the teacher chose to). The question's default keeps the
    // platform's version. Meanwhile: the platform's version changed while the copy was packed
    // and sent, after the first look (the question says so).
    enum class When { Before, Meanwhile };
    static bool mayReplace(const struProjectCourse &course, const QString &folder,
                           const PlatformPackage::Look &platform, When when = When::Before);

    // A copy kept aside goes back to its folder after a fetch that did not come, while that
    // folder is free. True when it did.
    static bool putBack(const QString &keptAside, const QString &folder);
    // The name a copy is kept aside under, in the folder that holds it.
    static QString asideName(const QString &name, const QDateTime &when);
    // Moves the copy in folder to a free name beside it, base or base-<n>; its new path, "" when it
    // could not be moved (logged).
    static QString keepAside(const QString &folder, const QString &base);

    // A copy of the course kept aside, beside its folder.
    struct KeptCopy
    {
        QString path;
        QDateTime when;   // when it was kept aside
    };
    // The copies of the course whose folder is given kept aside beside it, the newest first.
    static QList<KeptCopy> keptCopies(const QString &folder);
    // Whether folder is one of the copies of the course named name kept aside.
    static bool isKeptCopyOf(const QString &folder, const QString &name);
    // What a teacher who worked in the kept copy at folder is told where she would publish it or
    // leave it: where her edits are (in that copy alone, neither in the course nor on the
    // platform; it is not published) and how they get into the course.
    static QString keptCopyText(const QString &folder);

    // A two-way question (TwoWayQuestion): its default (Enter, Escape, the close mark) is the
    // second answer, and the first, which acts, never comes up under the pointer, where the click
    // that led here (or the second click of a double click) would take it.
    static bool ask(const QString &text, const QString &act, const QString &keep);
};
