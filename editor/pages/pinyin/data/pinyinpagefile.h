#pragma once

#include "datavalue.h"
#include "pageliteralwriter.h"
#include "pinyinrecords.h"

#include <QList>

// The data file of the pinyin picture page: pData = [{img:"a.png",py:["ba","ma"]},...,] (every
// card followed by ","; the second syllable only when there is one).
class PinYinPageFile
{
public:
    PinYinPageFile() = delete;

    // The cards of the page's literal: an array of cards; anything else holds none. A card
    // reads its first two syllables; a missing "img" or "py" reads empty.
    static QList<struPinYinInfo> read(const DataValue &value);
    static PageLiteralWriter write(const QList<struPinYinInfo> &cards);
};
