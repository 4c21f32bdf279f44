#pragma once

#include <QDateTime>
#include <QSet>
#include <QString>

#include <functional>

class InsideFolder;
class QFile;

// Copying a chosen media file into a page: the whole file or nothing (the copy is written
// beside the target and renamed into place, so a failure never leaves a half file), the
// target's modes readable like any file of the course, an existing file never replaced, and
// the progress in percent for the video editor's bar (64-bit counts, any size). Into a course
// the copy goes beneath the course folder without following a link in any part of its name,
// so a link inside the course never takes it elsewhere. A copy that fails leaves errno at the
// system's cause of it (0 where it was none of the system's).
class MediaFileCopy
{
public:
    MediaFileCopy() = delete;

    static constexpr qint64 kBlockSize = 4096;

    // Why a copy failed: the disk (or the user's share of it) is full, or anything else.
    enum class Failure { None, DiskFull, Other };

    // percent: 0..100, called when the percent changes (100 once the file is in place).
    using Progress = std::function<void(int percent)>;
    static bool copy(const QString &source, const QString &target, const Progress &progress = Progress(),
                     QString *error = nullptr, Failure *failure = nullptr);
    // The same into root's folder under name (relative to it; its folders are made, each a real
    // folder beneath root, never a link).
    static bool copyInto(const QString &source, const InsideFolder &root, const QString &name,
                         const Progress &progress = Progress(), QString *error = nullptr, Failure *failure = nullptr);
    // The same from the regular file at sourceName beneath sourceRoot, reached without a link in
    // any part (a link, a folder or a pipe there is refused).
    static bool copyInto(const InsideFolder &sourceRoot, const QString &sourceName, const InsideFolder &root,
                         const QString &name, QString *error = nullptr, Failure *failure = nullptr);

    // The teacher's words for a failed copy of fileName: a full disk is named as such, any
    // other failure gets the caller's own words. Where the copy went to target on a share of the
    // file server and the system gave a cause (errno right after a copy that failed, 0 where the
    // failure was none of the system's: a file there already, the chosen file unreadable), the
    // caller's words are followed by what the share refused and what helps.
    static QString teacherText(Failure failure, const QString &fileName, const QString &otherwise, int cause = 0,
                               const QString &target = QString());

    // done of total in percent, 0 for an empty total, never above 100.
    static int percent(qint64 done, qint64 total);

    // The new name of a file whose name is taken in a folder: "yyddHHmmss" of now read as a
    // number, plus index, then the extension of fileName from its last "." (the whole name
    // when it has none). stampName() is that name; freeName() tests it and the next numbers
    // until one is neither in the folder nor in taken.
    static QString stampName(const QString &fileName, qint64 index, const QDateTime &now);
    static QString freeName(const QString &folder, const QString &fileName, int index, const QDateTime &now,
                            const QSet<QString> &taken = QSet<QString>());

    // Whether the regular file at name beneath root (reached without a link) holds the bytes of
    // the file at source: a file of that name that is another picture (a colleague's) does not,
    // nor one either side of which cannot be read.
    static bool holdsSame(const InsideFolder &root, const QString &name, const QString &source);
    // The same for the file at target.
    static bool holdsSame(const QString &target, const QString &source);

    // A name from a server row or a file dialog that may become a local file name: one plain
    // component ("a.png"), never "..", a separator or a control character.
    static bool isBareFileName(const QString &name);

private:
    static bool copyFrom(const InsideFolder &sourceRoot, const QString &sourceName, const InsideFolder &root,
                         const QString &name, const Progress &progress, QString *error, Failure *failure);
    static bool copyOpened(QFile &in, const QString &source, const InsideFolder &root, const QString &name,
                           const Progress &progress, QString *error, Failure *failure);
};
