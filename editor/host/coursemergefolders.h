#pragma once

#include "coursemerge.h"

#include <QList>
#include <QPair>
#include <QString>

// What a merge of the course files (CourseMerge) asks of the course's folders, done by the saver
// under the course files' lock, so that no entry is left without its folder and no folder
// without its entry: an item kept whole over a removal gets its folders back from where the
// removal put them (RemovedFolders), hers renumbered gets folders of her own (moved where only
// she had them, copied where both sides had one of that name), and a removed item's folder that
// is on disk again goes where a removal puts it. No widget: what cannot be brought back is
// handed back for the saver to ask about.
class CourseMergeFolders
{
public:
    CourseMergeFolders() = delete;

    struct Done
    {
        QList<CourseMerge::Place> missing;     // kept over a removal, a folder of it not to be had
        QList<QPair<int, QString>> lessonsBack;  // lessons kept over a removal: id, title
    };
    static Done apply(const QString &projectPath, const CourseMerge::Result &result);
    // What apply() could not bring back, looked at before it acts: the folders of items kept over
    // a removal that are neither on disk nor kept where removals put them.
    static QList<CourseMerge::Place> missing(const QString &projectPath, const CourseMerge::Result &result);
    // The folders made for hers renumbered go again while nothing is in them (the merge was not
    // written).
    static void letGo(const QString &projectPath, const CourseMerge::Result &result);

    // The course as she chose where a kept item's folders are missing: without the entries whose
    // folders are not there (places: those missing; keep what is there), or (removeItems; places:
    // the items kept over a removal) without the items, as the removal had them.
    static CourseMerge::Course withoutMissing(const QString &projectPath, const CourseMerge::Course &course,
                                              const QList<CourseMerge::Place> &missing, bool removeItems);

    // Whether the course holds the item a place names (a unit by its title).
    static bool holds(const CourseMerge::Course &course, const CourseMerge::Place &place);

    // The folder of the item a place names beneath the project ("" for a unit).
    static QString folderOf(const CourseMerge::Place &place);
};
