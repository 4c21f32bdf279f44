#pragma once

#include "courserecords.h"
#include "datavalue.h"
#include "pageliteralwriter.h"

#include <QList>
#include <QString>

// The data file of the fill-in text pages ("spokeData"): one block per paragraph in page form,
// each with the pop-ups of its marks.
class FillInPageFile
{
public:
    FillInPageFile() = delete;

    // The file's literal (one line) from the blocks' content and pop-ups.
    static PageLiteralWriter write(const QList<struWenZhangInfo> &blocks);

    struct Loaded
    {
        bool hasBlocks = false;                 // the file holds a "spokeTxt" array
        QList<struWenZhangInfo> blocks;         // content as stored; iconTxt stays empty
        QList<struTanKuangInfo> popups;         // every block's pop-ups, in file order
        // Mark numbers in another form than the editor's digits were given fresh numbers, in
        // the blocks' marks and the pop-ups alike.
        int refusedPictures = 0;                // picture names that were no bare file name
    };
    static Loaded read(const DataValue &value);

    // One pop-up of an "iconTxt" array: its number as decimal text (0 when it is none), its
    // title, lines and picture; a picture that is no bare file name reads as none.
    static struTanKuangInfo readPopup(const DataValue &entry, bool *refusedPicture = nullptr);
};
