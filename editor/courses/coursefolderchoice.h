#pragma once

#include <QString>

// The folder in which the new-course dialog proposes to put a new course: the folder the
// teacher chose last, as long as it is there, else the user's documents folder. The choice is
// kept in "course_folder.ini" in the user data folder, so that it outlives the program.
class CourseFolderChoice
{
public:
    CourseFolderChoice() = delete;

    static QString proposed();
    // Remembers a folder the teacher chose (empty text is ignored).
    static void remember(const QString &folder);

    // Where the choice is kept; tests point it elsewhere (empty: the user data folder).
    static void setStoreFile(const QString &path);
    static QString storeFile();
};
