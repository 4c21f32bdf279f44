#pragma once

#include "courserecords.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

// A copy of a page of the open course, right after it in its column: where the version of a
// page that someone else saved meanwhile and the teacher's own are both kept, the one that does
// not stay on the page goes into such a copy (PageConflict), a page she can open like any other.
// The copy has an id of its own, the page's title with "（副本）" (numbered where a page of the
// column has that title already, in the window or in the course files on disk: another
// program's save may have added a copy the window has not read yet), a folder copied from the
// page's (its backups left out) beneath the course folder without following a link, and the
// file that was saved holding the version kept. Here only the course model (keWenNeiRongList)
// learns of it: the window shows it in the page strip and saves the course files.
class PageCopy
{
    Q_DECLARE_TR_FUNCTIONS(PageCopy)

public:
    PageCopy() = delete;

    // The page of the open course whose file lies at path; false when there is none.
    struct Found
    {
        int lesson = -1;    // indexes in keWenNeiRongList
        int column = -1;
        int page = -1;
        QString inPage;     // the file beneath the page's folder ("js/json.js")
    };
    static bool find(const QString &path, Found *found);

    // The title the next copy of the page of file takes; "" when file is no page's of the open
    // course.
    static QString nextTitle(const QString &file);

    struct Made
    {
        struKeWenNeiRongInfo page;   // the copy's record
        int lessonId = 0;            // its lesson and column
        int columnId = 0;
        QString file;                // the copy's file that holds the version kept
        QString after;               // the label name of the page it is a copy of
    };
    // Makes the copy, its file holding bytes (null: as copied), titled title (what the teacher
    // was told; the next free one where a page of the column has taken it since, or none was
    // given). False with the reason (for the log) and the system's cause (errno, 0 where none);
    // nothing of the copy is left then.
    static bool make(const QString &file, const QByteArray &bytes, const QString &title, Made *made, QString *error,
                     int *cause);
};
