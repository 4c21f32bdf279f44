#pragma once

#include "courserecords.h"
#include "datavalue.h"
#include "pageliteralwriter.h"

#include <QList>
#include <QString>
#include <QStringList>

// The new-character page's data file: "szData ={data_arr:[...]}", one record per character
// (font, videoSrc, fontFx, bs, sy, sz_bg, jf, zc, zj, by, sxts). Words and sentences go into the
// page as markup (the first word highlighted, readings in spans), with typed text escaped; on
// reading they come back in the edit form. Media names are kept as the file holds them (written
// back unchanged); the editors use one as a file only when it is a bare name.
class ShengZiCardFile
{
public:
    ShengZiCardFile() = delete;

    // The records written, in the order of the strip's texts: the n-th text of a character
    // takes the n-th record of that character, or its last record when there are fewer.
    static QList<struShengZiInfo> inStripOrder(const QList<struShengZiInfo> &records, const QStringList &order);

    // The data file's literal; records without a character are skipped. The video's folder
    // follows the course variant ("../media/" in a PC course, "media/" otherwise).
    static PageLiteralWriter writer(const QList<struShengZiInfo> &records, int muBanType);
    static QString text(const QList<struShengZiInfo> &records, int muBanType);

    // The records of the file's literal, in file order; elements without a character are
    // dropped.
    static QList<struShengZiInfo> read(const DataValue &root);

    // The picture's file name as "sz_bg" holds it: the part of tupian after its last "/" and
    // before the first ")" after that; "" for the empty picture "upload_image.png".
    static QString pictureName(const QString &tupian);
    // The record's first word (the first word row that is not empty), as the page highlights it.
    static QString firstWord(const QStringList &words);
};
