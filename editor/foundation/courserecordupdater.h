#pragma once

#include "courserecords.h"

// Writes changed column and page records back into the open course's globals
// (keWenNeiRongList, curKeWenLanMu, curNeiRongList). Records are values: each update works
// on a copy and stores the copy; a record that is not found changes nothing.
class CourseRecordUpdater
{
public:
    CourseRecordUpdater() = delete;

    // curKeWenLanMu := the selected column (iCurKeWenId, iCurLanMuId) of keWenNeiRongList,
    // with no task user; unchanged when that column is not there.
    static void updateCurLanMuInfo();
    // In the selected lesson, the column lanMuId takes the name of column and, when its
    // status is 0 or more, its status. Nothing else changes.
    static void updateKeWenLanMuInfo(struKeWenLanMu column, int lanMuId);
    // The page of the selected lesson and column with the id of page is replaced by page.
    static void updateKeWenNeiRongInfo(struKeWenNeiRongInfo page);
    // The same in curNeiRongList.
    static void updateCurNeiRongInfo(struKeWenNeiRongInfo page);
};
