#pragma once

#include "courserecords.h"
#include "datavalue.h"
#include "newcharrecords.h"
#include "pageliteralwriter.h"

#include <QList>
#include <QString>

// The character table's data file: "szData = {content:[{title:"..",txt:[{order,url,name,word},
// ...]},...]}" (every group and row followed by ","). A row's word goes into the page as markup
// (readings in spans, typed text escaped) and comes back as the rich text of its field.
class ShiZiBiaoFile
{
public:
    ShiZiBiaoFile() = delete;

    // Rows carry their word as the field's plain text (edit form, "山(shān)").
    static PageLiteralWriter writer(const QList<struShiZiFenZu> &groups);
    static QString text(const QList<struShiZiFenZu> &groups);
    // Rows carry their word as rich text for the field.
    static QList<struShiZiFenZu> read(const DataValue &root);

    static QString wordToPage(const QString &plain);
    static QString wordToEdit(const QString &page);

    // The address of a picked page as a link of the table: "../../../../../html/<lesson>/<column>/"
    // + folder part 1 + part 2 + "dialog.html" (PC course) or "index.html"; "" when part 1 is
    // empty or a folder part is not plain.
    static QString linkUrl(const struKeWenNeiRongInfo &page, int muBanType);
};
