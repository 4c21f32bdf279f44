#pragma once

#include <QString>

// Removing a page's media file when the teacher deletes it: only a bare file name, and only
// when the file (links followed) lies inside the given folder of the open page.
class PageMediaFiles
{
public:
    PageMediaFiles() = delete;

    // Removes folder + fileName (a bare name) reached beneath the open course: a link there is
    // removed itself, a link on the way refuses. True when the file was there and is gone.
    static bool removeInside(const QString &folder, const QString &fileName);
    // The folder the window copies a media kind of a target key into, for the open page
    // ("" when the key or kind has none).
    static QString folderOf(const QString &targetKey, int mediaKind);
};
