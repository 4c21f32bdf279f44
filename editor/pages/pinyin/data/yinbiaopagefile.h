#pragma once

#include "datavalue.h"
#include "pageliteralwriter.h"
#include "pinyinrecords.h"

#include <QList>
#include <QStringList>

// The data file of the phonetic symbol pages ("yinbiao", "ydYinbiao"):
// findData={ybImg:[...],words:[{py:[{font:"ā",vol:""},...,],volume:""},...,],modal:"",bg:"",}
// Every member, group and symbol is followed by ","; a symbol with an audio file is written
// wrapped in <span class='sz_idx'>...</span>.
class YinBiaoPageFile
{
public:
    YinBiaoPageFile() = delete;

    struct Page
    {
        QStringList pictures;              // the symbol pictures' names, in label order
        QList<struYinBiaoGroup> groups;
        QString video;                     // the page video's name (without "media/")
        QString background;                // the background picture's name
    };

    // The pictures element by element (a text is split at ","), the symbols without their
    // wrapping, the video without "media/".
    static Page read(const DataValue &value);
    // Pictures are written only when one of them has a name (then all of them); a mobile
    // course writes no video and no background.
    static PageLiteralWriter write(const Page &page, bool mobile);

    static QString wrapFont(const QString &font, bool withAudio);
    static QString unwrapFont(QString font);
};
