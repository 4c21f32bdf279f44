#pragma once

#include "localcause.h"

#include <QCoreApplication>
#include <QString>

// What a teacher is told when a file of her course could not be read or written: what stood in
// the way and what she can do, by the kind of the system's cause (LocalCause: a read-only medium,
// no rights, a full disk, a link on the way, a file gone, a file taken away while in use). The
// system's own words and the machine's paths go to the log, never into a box.
class FailureAdvice
{
    Q_DECLARE_TR_FUNCTIONS(FailureAdvice)

public:
    FailureAdvice() = delete;

    using Kind = LocalCause::Kind;
    static Kind kindOf(int cause);
    // Two sentences: what stood in the way, and what to do.
    static QString words(int cause);
    static QString words(Kind kind);
    // The same, where what stood in the way is known by its place in the course (the teacher's
    // words for it, "课文“秋天”的文件夹"): a link, or a file where a folder belongs, is named.
    static QString words(int cause, const QString &where);
    // The same for a folder a course is being put into (a download, an unpack): nothing is there
    // yet to copy, so another folder is what helps.
    static QString placingWords(int cause);
};
