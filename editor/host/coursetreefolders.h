#pragma once

#include <QString>

// The folders the course tree removes and copies: a lesson's folder is
// "<project>/vemoyw/html/<lesson id>", a page folder lies below it in "<column id>/<folder
// part 1>". Ids and folder parts come from the course files, so each is checked to be one
// plain name before a path is made of it, and nothing outside the project's html folder is
// touched.
class CourseTreeFolders
{
public:
    CourseTreeFolders() = delete;

    // "<project>/vemoyw/html/<id>", or "" when the project or the id cannot name that folder
    // (no project, an id that is not a positive number).
    static QString itemFolder(const QString &projectPath, const QString &idText);
    // Removes the folder of a tree item with everything in it. A link in its place is removed
    // itself, never followed; a missing folder counts as removed. False when there is no such
    // folder to name or it could not be removed.
    static bool removeItemFolder(const QString &projectPath, const QString &idText);

    // "<project>/vemoyw/html/<lesson>/<column>/<folder part 1>", or "" when a part is not plain.
    static QString pageFolderRoot(const QString &projectPath, int lessonId, int columnId, const QString &dirPart1);
    // Makes the folder to and copies the files of the page folder from into it, with the
    // folders on the way; files already there are kept, links are not followed. Returns the
    // number of files copied.
    static int copyPageFolder(const QString &from, const QString &to);
};
