#pragma once

#include "datavalue.h"
#include "pageliteralwriter.h"
#include "picturerecords.h"

#include <QList>

// The knowledge accumulation page's data file:
//   spokenArrData = {spokenArr:[{content:"…",img:"…"},{content:"…",img:""},]}
// A word is written as page markup: the typed text escaped, then the pinyin in brackets as
// font-py spans; line feeds are dropped.
class ZhiShiJiLeiPageFile
{
public:
    ZhiShiJiLeiPageFile() = delete;

    static QList<struZhiShiJiLei> read(const DataValue &root);
    static PageLiteralWriter write(const QList<struZhiShiJiLei> &words);
};
