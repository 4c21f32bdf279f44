#pragma once

#include "courserecords.h"

#include "datavalue.h"
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

// The minFrame file "vemoyw/minFrame/js/json.js": for every column of every lesson record
// its pages, each as a page address and a page text, assigned to frameHref.
class MinFrameFile
{
public:
    MinFrameFile() = delete;

    // Hands out the page ids of a reading; each call a new one, none of the given ids.
    using PageIdSource = std::function<int(const QSet<int> &taken)>;

    // Lessons and columns in list order, whether or not the tree shows the lesson.
    static QString write(const QList<struKeWenNeiRong> &lessons);

    // One column per entry with at least one usable page address: its id, its lesson (from
    // the addresses), its label name and its pages in file order. Page ids come from
    // nextPageId (the course id source when none is given). An address whose folder is not a
    // plain name below the column's folder is refused and its page left out.
    static QList<struKeWenLanMu> read(const DataValue &root, const PageIdSource &nextPageId = PageIdSource());
    static QList<struKeWenLanMu> readText(const QString &text, const PageIdSource &nextPageId = PageIdSource());
    // A missing or broken file gives no columns.
    static QList<struKeWenLanMu> readFile(const QString &path, const PageIdSource &nextPageId = PageIdSource());
};
