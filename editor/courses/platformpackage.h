#pragma once

#include "coursepackageversion.h"
#include "ftpfilestate.h"

// What the course file server holds of a course: its package, which names the version the
// platform holds (CoursePackageVersion: the publication id it carries, when and how large the
// server placed it). Asked on the GUI thread in a wait of its own, as the platform's requests
// are, no longer than a request may wait (cut to the current RequestDeadline). A server that
// refuses to tell a file's time or size is never taken to hold no package: its folder's listing
// says whether one is there.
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
        // What the server said of the package file: an upload judged by this look takes the
        // package's name only while the server's file is still so.
        FtpFileState file;

        bool operator==(const Look &other) const { return answer == other.answer && version == other.version; }
        bool operator!=(const Look &other) const { return !(*this == other); }
    };

    static Look look(int projectId);
};
