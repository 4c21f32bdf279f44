#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Records of the word pages (struZiCiInfo, shared with other pages, is in courserecords.h).

// One word or explanation line with its audio file name (empty: none).
struct struCiYuYinPin
{
    QString font;
    QString vol;
};

// One group of word page three: its number and its words in display order.
struct struFenZuInfo
{
    int iNum = 0;
    QList<struCiYuYinPin> words;
};

// One word group of word page two: the main word, the related words (page markup) and the
// group's audio file name.
struct struZiCiTwoInfo
{
    QString main;
    QStringList wArr;
    QString vol;
};
