#pragma once

#include "savedby.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <functional>

class PageFileVersions;

// A save of a page file that someone else saved since its editor read it (a write failed with
// PageDataFile::Failure::Changed): the teacher is asked, named who saved it and when, and
// whichever she presses both versions are kept. "保留两份" (the default: Enter, Escape, the
// box closed) leaves the page as the other saved it and keeps hers as a copy of the page right
// after it in its column; "用我的" puts hers on the page and keeps the other's as that copy. The
// box says where the copy goes; the reader holds the version the page's file has then.
class PageConflict
{
    Q_DECLARE_TR_FUNCTIONS(PageConflict)

public:
    PageConflict() = delete;

    // How the window keeps a version apart: a copy of the page of file beside it in its column
    // (made with the window: without one nothing is kept apart, and the save fails, her edit
    // still on screen).
    struct Copies
    {
        // The title the next copy of the page of file takes ("" when none can be made).
        std::function<QString(const QString &file)> nextTitle;
        // Makes that copy, titled title (the one she was told), its file holding bytes (its other
        // files as the page's are now); its place in the course, or "" with the reason in *error
        // and the system's cause in *cause.
        std::function<QString(const QString &file, const QByteArray &bytes, const QString &title, QString *error,
                               int *cause)>
            make;
    };
    static void setCopies(const Copies &copies);

    struct Outcome
    {
        bool kept = false;         // both versions are kept
        bool mineOnPage = false;   // the page's file holds hers
        QString copyPlace;         // where the other one is, by its place in the course
        QString error;             // why not kept, for the log
        int cause = 0;             // its system's cause (errno), 0 where none
    };
    // file was saved by someone else since versions' reader read it; mine is her version.
    static Outcome resolve(const QString &file, const QByteArray &mine, PageFileVersions &versions);

    // Who saved a file, in the teacher's words.
    static QString whoText(const SavedBy::Writer &writer);
};
