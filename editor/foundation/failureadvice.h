#pragma once

#include "localcause.h"

#include <QCoreApplication>
#include <QString>

// What a teacher is told when a file of her course could not be read or written: what stood in
// the way and what she can do, by the kind of the system's cause (LocalCause: a read-only medium,
// no rights, a full disk, a link on the way, a file gone, a file taken away while in use, a file
// in use, a step the file system does not have, a server that does not answer). Where the file
// lies on a share of the school's file server (MountAbilities), that is what she reads of, never a
// disk or a stick, and a step its client fails for no other reason is the connection's. The
// system's own words and the machine's paths go to the log, never into a box.
class FailureAdvice
{
    Q_DECLARE_TR_FUNCTIONS(FailureAdvice)

public:
    FailureAdvice() = delete;

    using Kind = LocalCause::Kind;
    static Kind kindOf(int cause);
    // The same, where the file lies on a share (share) or not: on a share a cause of no other kind
    // (EIO) is the connection's.
    static Kind kindOf(int cause, bool share);
    // Two sentences: what stood in the way, and what to do. path, where given, is the file or
    // folder the cause was met at (or one of its course): it tells whether the course lies on a
    // share.
    static QString words(int cause, const QString &path = QString());
    static QString words(Kind kind, bool onShare = false);
    // The same, where what stood in the way is known by its place in the course (the teacher's
    // words for it, "课文“秋天”的文件夹"): a link, or a file where a folder belongs, is named.
    static QString wordsAt(int cause, const QString &where, const QString &path = QString());
    // The same for a folder a course is being put into (a download, an unpack): nothing is there
    // yet to copy, so another folder is what helps.
    static QString placingWords(int cause, const QString &path = QString());
    // Whether path (or the nearest folder of it that is there) lies on another computer's share.
    static bool onShare(const QString &path);
};
