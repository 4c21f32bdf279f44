#pragma once

#include "datavalue.h"
#include "pageliteralwriter.h"
#include "picturerecords.h"

// The video page's data file:
//   videoData = {align:"center",src:"media/a.mp4",title:"T"}
// With no video the source is "media/" alone; the title is written trimmed, without line feeds.
class ShiPinPageFile
{
public:
    ShiPinPageFile() = delete;

    static struShiPinInfo read(const DataValue &root);
    // The file name of a source: the part after its first "/" (the whole text when it has
    // none); "" for no video (empty, or "media/" alone).
    static QString videoName(const QString &src);
    // iAlign 1 is "left", anything else "center".
    static PageLiteralWriter write(int align, const QString &videoName, const QString &title);
};
