#pragma once

#include <QString>

// The file name a picture is saved under from a save dialog.
class PictureFileName
{
public:
    // A name typed without a suffix takes the one of the chosen filter ("JPG File(*.jpg)"),
    // since the picture writer picks the format from the suffix and writes nothing without one.
    static QString withFilterSuffix(const QString &fileName, const QString &nameFilter);
    // Where a save dialog opens: the user's pictures folder (XDG), made when missing; the home
    // folder when there is none. Never the program's folder, which users may not write.
    static QString saveFolder();
    // What the user is told when the picture could not be written.
    static QString saveFailedText(const QString &fileName);
};
