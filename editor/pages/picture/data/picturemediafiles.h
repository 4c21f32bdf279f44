#pragma once

#include <QString>

// The media files of the open page: where the window copies a target key's media kind, which
// names read from a data file may name a file there, and the removal of such a file when the
// teacher deletes it.
class PictureMediaFiles
{
public:
    PictureMediaFiles() = delete;

    // The folder the window copies a media kind of a target key into, for the open page ("" when
    // the key or kind has none). Ends with "/".
    static QString folderOf(const QString &targetKey, int mediaKind);

    // A name from a data file (or the window) names a file of a media folder only when it is
    // one bare file name: never "..", a separator or a control character.
    static bool isBareName(const QString &name);

    // Removes folder + fileName when fileName is bare, reached beneath the open course (a link
    // there is removed itself, a link on the way refuses). True when the file was there and is gone.
    static bool removeInside(const QString &folder, const QString &fileName);

    // The path as the address of a style sheet's url(): as it stands when it holds nothing that
    // could end the address, else quoted.
    static QString styleUrl(const QString &path);
};
