#pragma once

#include "datavalue.h"
#include "pageliteralwriter.h"
#include "pinyinrecords.h"

#include <QList>
#include <QStringList>

// The data file of the pinyin card page: pyJson={itemList:[...],content:[...],itemTxt:[...]}.
// The letter groups (itemList) and the three letter tables (content) are the same on every
// page and written in full; the cards (itemTxt) follow, each followed by ",", values between
// single quotes, the picture as "images/" + its name.
class PinYinKaPageFile
{
public:
    PinYinKaPageFile() = delete;

    struct LetterTable
    {
        QString img;
        QStringList letters;
    };
    // The 18 letter groups, in order.
    static const QList<QStringList> &letterGroups();
    // The tables of initials, finals and whole syllables, with their pictures.
    static const QList<LetterTable> &letterTables();

    // The cards of "itemTxt"; a card's picture is the text after the first "/" of its "img"
    // (all of it when there is none). The groups and tables are not read.
    static QList<struPinYinKaInfo> read(const DataValue &value);
    static PageLiteralWriter write(const QList<struPinYinKaInfo> &cards);
};
