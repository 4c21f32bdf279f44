#pragma once

#include "courserecords.h"
#include "datavalue.h"
#include "pageliteralwriter.h"
#include "wordrecords.h"

#include <QList>
#include <QString>
#include <QStringList>

// The data files of the word pages, as plain values: read from the reader's value (arrays
// element by element; a missing key reads "" or empty) and written through the literal writer
// in each page's own order and spacing. Texts are held in their page form; the editors turn
// them into what a teacher edits. Writers that drop line breaks from every value say so.

// New-word test (txData, "ceyan" and "ydRendu"); its writer removes line breaks; tail ";".
struct CeYanPageData
{
    QString picture;      // tx_bg
    QStringList words;    // contents
    QString background;   // bg

    static CeYanPageData read(const DataValue &value);
    PageLiteralWriter write() const;
};

// Word dictation (txData, "tingxie" and "ydTingxie"); line breaks removed; tail ";".
struct TingXiePageData
{
    QString video;        // "media/" + file name, or ""
    QString background;   // bg
    QStringList songs;    // one audio name per row ("" none)
    QStringList contents; // one word per row

    // songs and contents belong together row by row.
    bool rowsFit() const { return songs.size() == contents.size(); }
    static TingXiePageData read(const DataValue &value);
    PageLiteralWriter write() const;
};

// Character writing (wData): rows of character (font), guidance lines (txt), row picture (img)
// and row audio (vol); the introduction picture and audio only when introduction is set.
struct ShuXiePageData
{
    bool introduction = false;
    QString img;
    QString vol;
    QList<struZiCiInfo> rows;

    static ShuXiePageData read(const DataValue &value);
    PageLiteralWriter write() const;
};

// Word page one (findData): words with picture (img), markup (font) and audio (vol), the
// supplement lines and picture, the introduction picture.
struct CiYuOnePageData
{
    QList<struZiCiInfo> words;
    QStringList txt;
    QString modalImg;
    QString bg;

    static CiYuOnePageData read(const DataValue &value);
    PageLiteralWriter write() const;
};

// Word page two (findData): word groups, the supplement lines and picture, the introduction
// picture.
struct CiYuTwoPageData
{
    QList<struZiCiTwoInfo> groups;
    QStringList txt;
    QString modalImg;
    QString bg;

    static CiYuTwoPageData read(const DataValue &value);
    PageLiteralWriter write() const;
};

// Word page three: the PC form (findData: columns, groups by position, supplement) and the
// mobile form (cyJson: numbered groups of words without audio).
struct CiYuThreePageData
{
    int column = 0;       // 1 one column, 2 two columns (0: not in the file)
    QList<struFenZuInfo> groups;
    QStringList txt;
    QString img;

    static CiYuThreePageData read(const DataValue &value);
    static CiYuThreePageData readMobile(const DataValue &value);
    PageLiteralWriter write() const;
    PageLiteralWriter writeMobile() const;
};

// Word page four (findData): explanation lines with audio, the picture, the characters with
// their pinyin (font, py).
struct CiYuFourPageData
{
    QList<struCiYuYinPin> lines;
    QString bg;
    QList<struZiCiInfo> characters;

    static CiYuFourPageData read(const DataValue &value);
    PageLiteralWriter write() const;
};
