#pragma once

#include "datavalue.h"
#include "pageliteralwriter.h"
#include "picturerecords.h"

#include <QList>

// The picture pages' data file: a page whose data file path holds "imgslide" (key tupian1) is
//   slide_data = {slideArr: [{title:"…",img:"…",name:"…"},],}
// any other (key tupian2)
//   imgShow_data={imgArr: [{title:"…",img:"…",name:"…"},],}
// Titles and names are written as page markup: the typed text escaped, then the pinyin in
// brackets as zc-py spans; line feeds are dropped.
class TuPianPageFile
{
public:
    TuPianPageFile() = delete;

    static bool isSlidePage(const QString &dataFile);

    // The cards of imgArr and then those of slideArr, texts back in the typed form.
    static QList<struTuPianInfo> read(const DataValue &root);
    static PageLiteralWriter write(const QList<struTuPianInfo> &cards, bool slide);

    // A typed text and its page markup.
    static QString toMarkup(const QString &typed);
    static QString fromMarkup(const QString &markup);
};
