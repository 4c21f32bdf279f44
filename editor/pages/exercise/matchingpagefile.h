#pragma once

#include "datavalue.h"
#include "pageliteralwriter.h"

#include <QList>
#include <QString>
#include <QStringList>

// The data file of the matching page ("lineData"): rows of two or three texts, the order the
// page shows them in, and a supplement pop-up of a few lines and one picture.
class MatchingPageFile
{
public:
    MatchingPageFile() = delete;

    struct Row
    {
        QString left;
        QString right;
        bool hasThird = false;   // the row was made with a third field
        QString third;
    };
    struct Page
    {
        QString title;               // the title row's text ("title", written when not empty)
        bool storedOrder = false;    // "sort" 0; random order otherwise
        QList<Row> rows;
        QStringList popupLines;      // the pop-up's lines, empty ones left out when written
        QString picture;             // file name in the page's "images" folder, or ""
    };

    // The file's literal (one line). A page with a third field in any row keeps one third
    // text per row (empty for rows without one), so each stays beside its row.
    static PageLiteralWriter write(const Page &page);
    // A picture that is no bare file name reads as none (refusedPicture tells).
    static Page read(const DataValue &value, bool *refusedPicture = nullptr);
};
