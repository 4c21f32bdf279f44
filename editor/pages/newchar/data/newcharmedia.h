#pragma once

#include "mediafilecopy.h"

#include <QString>

// Media files of the new-character pages: which names from a data file or a pick may stand for
// a file, the card's media folders, and removing a page's file.
class NewCharMedia
{
public:
    NewCharMedia() = delete;

    // A name that stands for one file of a media folder: one plain component, never "..", a
    // separator or a control character. Names read from a data file are used only when bare.
    static QString bareOrEmpty(const QString &name);
    static bool isBare(const QString &name);

    // The card's picture, video and audio folders below the project's "/vemoyw/html" folder:
    // "/<lesson>/<column>/<part 1>" + ("/keWen/shiZi/" in a PC course, "/xiezi/" otherwise) +
    // "imgData/", "media/", "songs/"; with fontSource "/font_src/images/", "/font_src/media/",
    // "/font_src/songs/". "" when part 1 is not one plain name.
    struct Folders
    {
        QString picture;
        QString video;
        QString audio;
        QString ofKind(int mediaKind) const;
    };
    static Folders cardFolders(bool fontSource, int keWenId, int lanMuId, const QString &part1, int muBanType);

    // The page's media root of the open course: strCurProjectPath + "/vemoyw/html".
    static QString htmlRoot();

    // A name for fileName that is free in folder: fileName itself, else the kit's time-stamp
    // name that is free there.
    static QString freeName(const QString &folder, const QString &fileName, int index = 0);
    // Copies source into folder (made when missing) under a free name; the name used, or ""
    // when the copy failed (nothing is left at the target then; errno is the system's cause,
    // 0 where none).
    static QString copyInto(const QString &source, const QString &folder, MediaFileCopy::Failure *failure = nullptr);
    // Moves folder/name into target folder (made when missing) under a free name; the name
    // used, or "" when nothing was moved.
    static QString moveInto(const QString &folder, const QString &name, const QString &targetFolder);

    // Removes folder + name when name is bare and lies beneath root as written, reached beneath
    // the open course (a link there is removed itself, a link on the way refuses); false when
    // nothing was removed.
    static bool removeInside(const QString &folder, const QString &name, const QString &root);
};
