#pragma once

#include "datavalue.h"
#include "pageliteralwriter.h"
#include "picturerecords.h"

// The collection page's data file:
//   findData = {content:{txt:["…"],volume:"…"},words:[{img:"…",font:"…",vol:""}],}
// The introduction has at least one paragraph; an item's audio is always written empty.
class JiHePageFile
{
public:
    JiHePageFile() = delete;

    static struJiHePage read(const DataValue &root);
    static PageLiteralWriter write(const struJiHePage &page);
};
