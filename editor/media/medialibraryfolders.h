#pragma once

#include <QString>

// Where the media library lives: its folder on the course file server, the mirror of it below
// the working folder, and the sub-folder of one list (a search of the media library dialog,
// or the page backgrounds). Sub-folders are built from server values (subject, lesson and
// module names), so one becomes a path only when every part is a plain name.
class MediaLibraryFolders
{
public:
    MediaLibraryFolders() = delete;

    // "/work/project_resource/education_res/": the server folder, and the mirror's place
    // relative to the working folder.
    static QString serverRoot();
    // QDir::currentPath() + serverRoot().
    static QString mirrorRoot();

    // The filter values of a search, as its sub-folder names them.
    struct Search
    {
        int appTypeId = -1;
        QString subject;
        int year = -1;
        int gradeId = -1;
        int termId = -1;
        int unit = -1;
        QString lesson;
        QString module;
        int kindId = -1;
    };
    // application type / subject / year / grade and term / unit / lesson / module / kind,
    // every number in decimal (-1 and 0 as they stand), grade 3 with term 1 giving "31".
    static QString searchFolder(const Search &search);
    // "1/sorla/backgroundImg/1" for a PC course (muBanType 1), else "1/ydsorla/backgroundImg/1".
    static QString backgroundFolder(int muBanType);

    // Whether a sub-folder stays below the root: every part a plain name ("..", ".", "\",
    // ":" and control characters refused); an empty part, as an empty filter gives, names no
    // folder and is allowed.
    static bool isSafe(const QString &subFolder);
    // Removes the mirror's copy of a sub-folder, never anything outside the mirror (a link is
    // removed as a link); logs "delete empty name7:<folder>". True when it is gone.
    static bool removeMirrorFolder(const QString &subFolder);

    // A media name as a tile shows it: a line break before every eighth character, but none
    // inside a short extension (its line begins at its dot).
    static QString caption(const QString &mediaName);
};
