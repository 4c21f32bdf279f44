#pragma once

#include <QString>

// Files and folders the editor removes, moves and makes in the open course (strCurProjectPath).
// A course comes from a stick, a share or a copied tree and may hold links into another course:
// each name is reached beneath the course folder without following a link (InsideFolder), a
// link at the end of a name is removed as the link it is, and a link on the way refuses the
// act, with the log naming it. A path outside the open course is reached beneath the folder it
// lies in the same way.
class CourseEntries
{
public:
    CourseEntries() = delete;

    // Removes the file at path, or the link there; never a folder.
    static bool removeFile(const QString &path, QString *error = nullptr);
    // The same for the file name (a name beneath folder) in folder.
    static bool removeFileIn(const QString &folder, const QString &name, QString *error = nullptr);
    // Makes folder and the folders on the way, each a real folder (as GroupRights gives).
    static bool makePath(const QString &folder, QString *error = nullptr);
    // Moves the file at from to to, where nothing may be yet.
    static bool rename(const QString &from, const QString &to, QString *error = nullptr);
};
