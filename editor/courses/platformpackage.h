#pragma once

#include "coursepackageversion.h"

// What the course file server holds of a course: its package, whose placing names the version
// the platform holds (CoursePackageVersion). Asked on the GUI thread in a wait of its own, as the
// platform's requests are, no longer than a request may wait (cut to the current
// RequestDeadline).
class PlatformPackage
{
public:
    PlatformPackage() = delete;

    enum class Answer {
        None,        // the server did not answer (or could not be reached, or refused the account)
        NoPackage,   // nothing is published: no package
        Package,     // a package, of version
        Unnamed      // a package whose version the server does not tell
    };
    struct Look
    {
        Answer answer = Answer::None;
        CoursePackageVersion version;

        bool operator==(const Look &other) const { return answer == other.answer && version == other.version; }
        bool operator!=(const Look &other) const { return !(*this == other); }
    };

    static Look look(int projectId);
};
