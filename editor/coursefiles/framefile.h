#pragma once

#include "courseoutline.h"
#include "courserecords.h"

#include "datavalue.h"
#include <QList>
#include <QString>

#include <functional>

// The frame file "vemoyw/frame/js/json.js": for every lesson of the tree its columns, assigned
// to frameHref. PC courses list "name/id" texts, mobile courses {img, txt} objects.
class FrameFile
{
public:
    FrameFile() = delete;

    enum Variant { Pc, Mobile };
    // 1 is a PC course, any other value a mobile one.
    static Variant variantOf(int muBanType);

    // The platform status of a column (0 when it has none).
    using ColumnStatus = std::function<int(int lanMuId)>;

    // Lessons in tree order; each takes the columns of every lesson record with its id.
    static QString write(Variant variant, const CourseOutline &outline, const QList<struKeWenNeiRong> &lessons,
                         const QString &bg);

    // One lesson record per entry with a lesson id ("time"), its columns with name, id,
    // position, picture name (mobile) and the status that status() gives, asked once per
    // column in file order. Anything else reads as nothing.
    static QList<struKeWenNeiRong> read(Variant variant, const DataValue &root, const ColumnStatus &status);
    static QList<struKeWenNeiRong> readText(Variant variant, const QString &text, const ColumnStatus &status);
    // A missing or broken file gives no lessons.
    static QList<struKeWenNeiRong> readFile(Variant variant, const QString &path, const ColumnStatus &status);

    // Gives the columns the pages the minFrame file lists: a column with a minFrame
    // counterpart of the same id takes all its fields except id, name and status (and, for
    // a mobile course, picture) and is marked as carrying its pages.
    static void mergeMinFrame(Variant variant, QList<struKeWenNeiRong> &lessons,
                              const QList<struKeWenLanMu> &minFrameColumns);

    // The picture name in an img text: between its last "/" and its last ".".
    static QString pictureName(const QString &img);
};
