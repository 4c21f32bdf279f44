/*
 * Passes each call on to FolderChoice, naming its Projects choice to propose and remember; the
 * store file is set without naming a choice.
 */
#include "coursefolderchoice.h"

#include "folderchoice.h"

void CourseFolderChoice::setStoreFile(const QString &path)
{
    FolderChoice::setStoreFile(path);
}

QString CourseFolderChoice::storeFile()
{
    return FolderChoice::storeFile();
}

QString CourseFolderChoice::proposed()
{
    return FolderChoice::proposed(FolderChoice::Projects);
}

void CourseFolderChoice::remember(const QString &folder)
{
    FolderChoice::remember(FolderChoice::Projects, folder);
}
