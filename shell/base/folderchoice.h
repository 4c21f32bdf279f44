#pragma once

#include <QString>

// The folder a file or folder box proposes: the one the user chose last for that kind of thing,
// as long as it is there, else the user's own folder for it (XDG): documents for course projects,
// pictures for pictures, videos for videos. Never the program's own folder. The choices are kept in
// "course_folder.ini" in the user data folder, so that they outlive the program.
class FolderChoice
{
public:
    enum Kind { Projects, Pictures, Videos };

    FolderChoice() = delete;

    // Where a new thing of the kind goes (its folder is made when it is used).
    static QString proposed(Kind kind);
    // Where a file or folder box of the kind opens: the proposed folder, the home folder where
    // that one is not there.
    static QString boxStart(Kind kind);
    // Remembers a folder the user chose (empty text is ignored).
    static void remember(Kind kind, const QString &folder);
    // Remembers the folder of a file the user chose.
    static void rememberFileFolder(Kind kind, const QString &file);

    // The name filter of a box that picks a picture, with the kinds every part of the programs
    // shows; offered first, so that the box lists the pictures of the folder and nothing else.
    static QString pictureFilter();

    // Where the choices are kept; tests point it elsewhere (empty: the user data folder).
    static void setStoreFile(const QString &path);
    static QString storeFile();
};
