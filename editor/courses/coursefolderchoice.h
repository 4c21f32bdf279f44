#pragma once

#include <QString>

// The folder in which the new-course dialog and the project download box propose to put a
// course: the folder the teacher chose last, as long as it is there, else the user's documents
// folder (FolderChoice's choice for projects).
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
