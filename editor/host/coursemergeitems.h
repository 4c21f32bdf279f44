#pragma once

#include "coursemergetypes.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// The lists below a lesson in a merge (CourseMerge): a lesson's columns, known by their ids, and
// a column's pages, known by their folders; and what every level of the merge shares (the order
// of a list, the pick of a value one side changed).
class CourseMergeItems
{
public:
    CourseMergeItems() = delete;

    // What a merge hands on from level to level: the events it tells, and the ids taken.
    struct Context
    {
        QList<CourseMergeTypes::Event> *events = nullptr;
        CourseMergeTypes::NewId newId;
        QSet<int> taken;
        int take(const CourseMergeTypes::Place &where);
    };

    // Tells an event (the one returned, for its other fields).
    static CourseMergeTypes::Event &tell(Context &context, CourseMergeTypes::Event::Kind kind, CourseMergeTypes::Side by,
                                    const CourseMergeTypes::Place &place);

    // A lesson: its entry in the tree file and its record (columns and pages).
    struct Lesson
    {
        CourseOutline::Lesson outline;
        struKeWenNeiRong record;
    };

    // Alike as the files hold it, with everything under it.
    static bool sameLesson(const Lesson &a, const Lesson &b);
    // A lesson both sides have (base null where base has none), made one.
    static Lesson mergeLesson(const Lesson *base, const Lesson &mine, const Lesson &theirs, Context &context,
                              const CourseMergeTypes::Place &place);

    // The value one side changed since base; hers where both did (or base has none).
    template <typename V>
    static V pick(const V *base, const V &mine, const V &theirs)
    {
        return !base || !(mine == *base) ? mine : theirs;
    }
    // The same for a name, with NameOverridden told where both changed it apart.
    static QString pickName(const QString *base, const QString &mine, const QString &theirs, Context &context,
                            const CourseMergeTypes::Place &place);
    // The kept keys of a list in order: where one side reordered what base has, its order (hers
    // where both did: her save is the later, and OrderOverridden is told of the list where the
    // two orders differ; theirs where neither did); what the other side alone has follows the
    // item it follows there.
    static QStringList order(const QStringList &base, const QStringList &mine, const QStringList &theirs,
                             const QSet<QString> &kept, Context &context, const CourseMergeTypes::Place &list);

    // The folder word of a page folder ("line" of "line1617171717").
    static QString folderWord(const QString &pageDir);
    // A column (with its pages) and a page under a new id, a page in a new folder.
    static void giveColumnId(struKeWenLanMu &column, int id);
    static void givePageFolder(struKeWenNeiRongInfo &page, int id, const QString &dir);
};
