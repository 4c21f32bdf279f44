#pragma once

#include "datavalue.h"
#include "pageliteralwriter.h"
#include "pinyinrecords.h"

#include <QList>

// The data file of the letter model-reading page:
// readingJson={item:[{txt:'a',readingSource:'a.mp4',readingSourceMp3:'a.mp3'},]} (every item
// followed by ",", values between single quotes, file names without folders).
class ZiMuFanDuPageFile
{
public:
    ZiMuFanDuPageFile() = delete;

    static QList<struZiMuFanDuInfo> read(const DataValue &value);
    static PageLiteralWriter write(const QList<struZiMuFanDuInfo> &items);
};
