#pragma once

#include <QString>

#include <optional>

// Which of the platform's publications a course's copy on this computer was made from: the
// one it was fetched as, or the one it was last published as. A publication is named by the
// completion time its course row got (each publication sets it). The record is kept per
// project folder in the editor's own file of folder choices, beside the folder last chosen
// for courses: the platform, the pages and the other programs never read it, and the folder
// choices read only their own keys.
class CourseCopyRecord
{
public:
    CourseCopyRecord() = delete;

    // What the copy in folder was made from; none when this computer does not know.
    static std::optional<QString> madeFrom(const QString &folder, int projectId);
    static void remember(const QString &folder, int projectId, const QString &publication);
    // The folder now holds something else (an import, a deletion).
    static void forget(const QString &folder, int projectId);

    enum class Standing {
        Current,           // made from the platform's publication
        PlatformNewer,     // the platform holds a publication the copy was not made from
        Unknown,           // the platform holds one; whether the copy has it is not known
        NothingPublished   // the platform names no publication
    };
    static Standing standing(const std::optional<QString> &madeFrom, const QString &platformPublication);
};
