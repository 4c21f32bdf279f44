#pragma once

#include "datavalue.h"
#include "pageliteralwriter.h"

// The radical page's data file: bsData={img:"a.png"} (empty for no picture).
class PianPangBuShouPageFile
{
public:
    PianPangBuShouPageFile() = delete;

    static QString read(const DataValue &root);
    static PageLiteralWriter write(const QString &img);
};
