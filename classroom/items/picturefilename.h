#pragma once

#include <QString>

// The file name a picture is saved under from a save dialog.
class PictureFileName
{
public:
    // A name typed without a suffix takes the one of the chosen filter ("JPG File(*.jpg)"),
    // since the picture writer picks the format from the suffix and writes nothing without one.
    static QString withFilterSuffix(const QString &fileName, const QString &nameFilter);
};
