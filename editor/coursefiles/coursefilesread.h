#pragma once

#include "insidefolder.h"

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

// The three course files of a course read once for a piece of work that looks at them again and
// again (an opening checks them, notes what it read, backs each up and reads it): while a Scope of
// the course lives, every look at one of its course files, on any thread, is served from one read
// of it, as on a share each read is a round trip to the server, and the folder the three lie in is
// walked to once. What this process changes of them meanwhile (a save, a repair) is read anew at
// the next look. Outside a scope each look reads.
class CourseFilesRead
{
public:
    CourseFilesRead() = delete;

    class Scope
    {
    public:
        explicit Scope(const QString &projectPath);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        QString m_project;
    };

    struct File
    {
        bool opened = false;    // it could be opened (else cause says why)
        bool regular = false;   // a regular file, read whole (bytes), of at most maxBytes
        int cause = 0;          // errno where it could not be opened or read
        struct stat st = {};
        QByteArray bytes;
    };
    static constexpr qint64 kMaxBytes = 32 * 1024 * 1024;

    // The file at path (any file: one that is no course file is read now). Opened without waiting:
    // a pipe at the name is no file.
    static File of(const QString &path);
    // The file at path read now, its size as this computer holds it (InsideFolder::Look::AsHeld),
    // kept in no scope: for a look that, where it finds anything but what it knows, looks again
    // the careful way (a share's client saves a round trip a file). A course file whose lookup
    // tells the version last read of it (its number, size and times) is not read again: those
    // bytes are given (on a share its open and reads are several round trips).
    static File glance(const QString &path);
    // The course's folder "vemoyw", where the three lie, reached beneath the course's folder: while
    // a Scope of the course lives, a second handle on the one walked to first.
    static InsideFolder courseFolder(const QString &projectPath);
    // What was read of the course's files goes: they were written or repaired.
    static void forget(const QString &projectPath);
};
