#pragma once

#include <QtGlobal>

#include <sys/stat.h>
#include <sys/types.h>

// How long this process has seen a file or folder unchanged, on its own monotonic clock: what lies
// at a name that another computer (or a process this computer cannot tell about) made is judged by
// whether it changes while this process watches it, never by a time another clock wrote.
//
// A look finds a file as it was (its identity, size, time and what the caller read of it) and keeps
// the time it was first seen so; any change starts the watch again. Two looks that far apart that
// find it the same prove that nobody changed it in between, whatever looked in between.
class FileWatch
{
public:
    FileWatch() = delete;

    // A file as this process saw it. Never its change time, which a file system may move for a mere
    // read (ntfs-3g keeps the access time in the record whose change that time tells).
    struct Stamp
    {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = -1;
        struct timespec modified = {};
        uint text = 0;   // a digest of what the caller read of it (0: nothing read)
        bool operator==(const Stamp &other) const;
    };
    static Stamp of(const struct stat &entry, uint text = 0);

    // The watch's clock: ms of this process's monotonic clock.
    static qint64 now();
    // This look at the file as stamped: since when (ms of the watch's clock) it has been seen so.
    static qint64 seenSince(const Stamp &stamp, qint64 now);
    // This look at the entry, found under a name whose digest is text (another file given the same
    // number and times under another name is another): for how long it has been seen so.
    static qint64 unchangedMs(const struct stat &entry, uint text);

    // For tests: the watch's clock runs ms further from now on, as if this process had watched
    // that much longer.
    static void passTimeForTests(qint64 ms);
};
