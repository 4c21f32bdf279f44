#pragma once

#include "datavalue.h"
#include "exerciserecords.h"
#include "pageliteralwriter.h"

#include <QList>
#include <QString>

// The data file of the fill-one-fill page ("lx_Data" with "fill_txt" or "fill_py"): cards of two
// words with one blank each, the options offered on each card and the answers.
class FillOneFillPageFile
{
public:
    FillOneFillPageFile() = delete;

    enum Style { kNoStyle = 0, kTianZiGe = 1, kPinYinGe = 2 };

    struct Page
    {
        int style = kNoStyle;
        QList<struTianYiTianInfo> cards;
    };

    // The file's literal (one line): "fill_py" for the pinyin grid, "fill_txt" otherwise.
    static PageLiteralWriter write(const Page &page);
    // A file with neither card array reads as the pinyin grid without cards.
    static Page read(const DataValue &value);

    // The options of a character-grid card: each character (a whole code point) on its own.
    static QStringList characters(const QString &options);
};
