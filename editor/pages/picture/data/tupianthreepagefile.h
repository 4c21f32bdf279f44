#pragma once

#include "datavalue.h"
#include "pageliteralwriter.h"
#include "picturerecords.h"

// The picture-audio-text page's data file:
//   slide_data = {content:{txt:["…","…"],volume:"…"},slideArr:['…','…']}
// Every paragraph is written, an empty one too (an empty text is one empty paragraph); the
// pictures' file names stand between single quotes.
class TuPianThreePageFile
{
public:
    TuPianThreePageFile() = delete;

    static struTuPianThreeInfo read(const DataValue &root);
    static PageLiteralWriter write(const struTuPianThreeInfo &page);
};
