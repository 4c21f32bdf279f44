#pragma once

#include "datavalue.h"
#include "pageliteralwriter.h"
#include "pinyinrecords.h"

#include <QList>

// The data file of the pinyin word and sentence page:
// pyziciJson={item:[{start:"1",biaozhi:"id",content:[{...},{...}]},...,]}
// A sub-page with start 0 writes its first element (picture, word list and its audio); with
// start 1 also the second (character, pinyin, reading audio, sentence and its audio); any
// other start writes none.
class PinYinZiCiPageFile
{
public:
    PinYinZiCiPageFile() = delete;

    // Every item, whatever its content; "start" not a decimal number reads 0.
    static QList<struPinYinZiCiInfo> read(const DataValue &value);
    static PageLiteralWriter write(const QList<struPinYinZiCiInfo> &subPages);
};
