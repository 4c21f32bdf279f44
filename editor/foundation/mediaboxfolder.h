#pragma once

#include <QString>

// Where a box that picks a file of the disk for a page starts, by media kind (1 picture, 2 video,
// 3 audio): pictures and videos where the teacher last picked one of that kind (else her own
// Pictures or Videos folder), audio where the last file of this session was.
class MediaBoxFolder
{
public:
    MediaBoxFolder() = delete;

    static QString start(int kind);
    // Remembers the folder of the file picked (empty: nothing picked).
    static void remember(int kind, const QString &file);
};
