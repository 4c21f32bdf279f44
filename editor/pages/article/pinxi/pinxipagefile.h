#pragma once

#include "datavalue.h"
#include "pageliteralwriter.h"
#include "pinxirecords.h"

#include <QList>
#include <QString>

// The data file of a text appreciation page (szData): its paragraphs with their annotations,
// the underlined sentences, the red words and the source line.
class PinXiPageFile
{
public:
    PinXiPageFile() = delete;

    struct Page
    {
        QList<struPinXiTxt> paragraphs;
        QList<struPinXiMarkTxt> lines;
        QList<struPinXiMarkTxt> reds;
        QString footer;
        int refusedPictures = 0;   // read: picture names that are no bare file name, left out
    };

    // The file's literal: one line; content items of annotations pass through the placeholder
    // conversions of the page form.
    static PageLiteralWriter write(const Page &page);
    // What the file holds; a missing key reads empty. Placeholders come back in edit form; the
    // annotation's key comes from its title.
    static Page read(const DataValue &value);
};
