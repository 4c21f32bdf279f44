#pragma once

#include "datavalue.h"
#include "pageliteralwriter.h"
#include "picturerecords.h"

#include <QList>

// The evaluation sheet's data file, gridData:
//   gridData={header:"口语交际评价单",footer:"来给星涂色：…",main:[{left:"…",content:["…","…"]},]}
// Every row object is followed by ","; the title and the rating hint are fixed. A cell is one
// value, whatever it holds; empty cells are not written; line feeds are dropped.
class PingJiaDanPageFile
{
public:
    PingJiaDanPageFile() = delete;

    static QString header();
    static QString footer();

    // The rows of main, in order (a row element without left reads an empty left text; cells
    // are the string values of content's elements).
    static QList<struPingJiaDanInfo> read(const DataValue &root);
    static PageLiteralWriter write(const QList<struPingJiaDanInfo> &rows);
};
