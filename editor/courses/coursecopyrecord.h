#pragma once

#include "coursepackageversion.h"
#include "platformpackage.h"

#include <QString>

#include <optional>

// Which of the platform's publications a copy of a course was made from: the package it was
// fetched as, or the one it was last published as (CoursePackageVersion). The record lies in the
// copy itself, beside its course files ("vemoyw/coursecopy.record", one of the program's own
// files, never packed), so it goes wherever the copy goes: a copy kept aside and put back by
// hand, moved or copied carries its own record, and a folder never speaks for a copy that was
// there before. Read as data, beneath the copy's folder, never through a link.
class CourseCopyRecord
{
public:
    CourseCopyRecord() = delete;

    // Its name beneath the course folder.
    static QString fileName();

    // What the copy in folder was made from: none when that is not known (no record, another
    // course's, unreadable); a null version when it was made while nothing was published.
    static std::optional<CoursePackageVersion> madeFrom(const QString &folder, int projectId);
    // False when it could not be written; the copy then has none (forget).
    static bool remember(const QString &folder, int projectId, const CoursePackageVersion &madeFrom);
    // What the folder holds was made from something not known (an import, a package from elsewhere).
    static void forget(const QString &folder);

    enum class Standing {
        Current,            // made from the platform's version
        PlatformNewer,      // the platform holds a version the copy was not made from
        Unknown,            // the platform holds one; whether the copy has it is not known
        NothingPublished,   // the platform holds none
        NoAnswer            // the platform did not say what it holds
    };
    static Standing standing(const std::optional<CoursePackageVersion> &madeFrom,
                             const PlatformPackage::Look &platform);
};
