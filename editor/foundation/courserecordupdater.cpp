/*
 * Ids tie the course tree keWenNeiRongList to the selected column and page list. The selection
 * globals iCurKeWenId and iCurLanMuId steer the walks through the tree, so they must be set before
 * a call. The tree and curNeiRongList hold separate copies of a page: a changed page reaches both
 * only through updateKeWenNeiRongInfo and updateCurNeiRongInfo together.
 */
#include "courserecordupdater.h"

#include "editorglobals.h"

void CourseRecordUpdater::updateCurLanMuInfo()
{
    // qAsConst keeps the loop from detaching the implicitly shared list, which would copy it for a
    // mere read.
    for (const struKeWenNeiRong &keWen : qAsConst(keWenNeiRongList)) {
        if (keWen.iKeWenId != iCurKeWenId)
            continue;
        for (const struKeWenLanMu &lanMu : keWen.lanMuList) {
            if (lanMu.iLanMuId == iCurLanMuId) {
                curKeWenLanMu = lanMu;
                // Only the selected copy loses its task user; the column in the tree keeps its
                // own.
                curKeWenLanMu.iTaskUserId = 0;
                break;
            }
        }
    }
}

void CourseRecordUpdater::updateKeWenLanMuInfo(struKeWenLanMu column, int lanMuId)
{
    QList<struKeWenNeiRong> course = keWenNeiRongList;
    for (struKeWenNeiRong &keWen : course) {
        if (keWen.iKeWenId != iCurKeWenId)
            continue;
        for (struKeWenLanMu &lanMu : keWen.lanMuList) {
            if (lanMu.iLanMuId != lanMuId)
                continue;
            lanMu.strLanMuText = column.strLanMuText;
            // A negative status only renames.
            if (column.iStatus >= 0)
                lanMu.iStatus = column.iStatus;
        }
    }
    keWenNeiRongList = course;
}

void CourseRecordUpdater::updateKeWenNeiRongInfo(struKeWenNeiRongInfo page)
{
    QList<struKeWenNeiRong> course = keWenNeiRongList;
    for (struKeWenNeiRong &keWen : course) {
        if (keWen.iKeWenId != iCurKeWenId)
            continue;
        for (struKeWenLanMu &lanMu : keWen.lanMuList) {
            if (lanMu.iLanMuId != iCurLanMuId)
                continue;
            for (struKeWenNeiRongInfo &info : lanMu.neiRongList) {
                // The whole record is overwritten at its old place in the list, so page must
                // arrive with all its fields filled, iNeiRongIndex included.
                if (info.iNeiRongId == page.iNeiRongId)
                    info = page;
            }
        }
    }
    keWenNeiRongList = course;
}

void CourseRecordUpdater::updateCurNeiRongInfo(struKeWenNeiRongInfo page)
{
    QList<struKeWenNeiRongInfo> pages = curNeiRongList;
    for (struKeWenNeiRongInfo &info : pages) {
        if (info.iNeiRongId == page.iNeiRongId)
            info = page;
    }
    curNeiRongList = pages;
}
