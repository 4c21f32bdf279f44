#pragma once

#include "courserecords.h"

#include <QList>
#include <QString>

// The records of the pinyin and phonetic pages, as their data files hold them.

// One card of the pinyin picture page: its picture (a file in the page's "images" folder, ""
// for none) and up to two syllables.
struct struPinYinInfo
{
    QString img;
    QString py1;
    QString py2;
};

// One card of the pinyin card page, keyed by its letter. img is what the picture label showed
// when the card was stored: the picture's file name, or the label's placeholder text.
struct struPinYinKaInfo
{
    QString symbols;
    QString img;
    QString txt;
    QString songs;
};

// One item of the letter model-reading page, keyed by its letter (txt). readingSource is what
// the video label showed when the item was stored (the file name or its placeholder text).
struct struZiMuFanDuInfo
{
    QString txt;
    QString readingSource;
    QString readingSourceMp3;
};

// One word group of the phonetic symbol page: its toned symbols (struZiCiInfo's font is the
// symbol, vol its audio file) and the audio of the whole group.
struct struYinBiaoGroup
{
    QList<struZiCiInfo> py;
    QString volume;
};

// One sub-page of the pinyin word and sentence page.
struct struPinYinZiCiInfo
{
    int start = 0;             // 1 when the sub-page has a character or word
    QString biaozhi;           // the sub-page's id (its strip label's name ends in "_" + id)
    QString strZi;
    QString strPinYin;
    QString strTuPian;
    QString strZuCi;
    QString strZuCiYinPin;
    QString strDuYin;
    QString strZaoJu;
    QString strZaoJuYinPin;
};
