#pragma once

#include <QString>

// Names that become folders. A course name comes from a teacher or a server row, and a page
// folder part from a course file or a template row: each may hold anything, so it becomes a
// folder only as plain names below a folder we chose.
class CourseFolderName
{
public:
    CourseFolderName() = delete;

    // Longest folder name in UTF-8 bytes (file systems take 255).
    static constexpr int kMaxBytes = 240;

    // One safe path component for a course name: separators, characters Windows refuses and
    // control characters become "_", leading dots and blanks and trailing blanks and dots go,
    // and the name is cut to kMaxBytes on a character boundary. Empty when nothing is left.
    static QString fromCourseName(const QString &name);

    // A name that is one component as it stands: not empty, not "." or "..", without "/",
    // "\", ":" or control characters.
    static bool isPlainName(const QString &name);
    // "/"-separated plain names, optionally with a leading and a trailing "/"; at least one.
    static bool isPlainSubPath(const QString &path);

    // root + subPath, each folder of subPath spelled as the folder that is there when its
    // name differs only in case (courses come from a platform that ignores case in file
    // names, so a page folder may be spelled either way); a name that is there as given, or
    // not there in any case, stays as given. Separators are kept as they are. Only real
    // folders are walked: when a part of subPath (as given or in another case) is a link, the
    // answer is empty and link says where that link lies, since what it reaches is no part
    // of root.
    static QString spelledAsOnDisk(const QString &root, const QString &subPath, QString *link = nullptr);
};
