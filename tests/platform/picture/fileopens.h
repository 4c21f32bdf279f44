#pragma once

// The opens of one file by anyone in the program, as the kernel tells them (inotify): how often a
// picture's file is opened to be looked at or decoded. Every open made before count() is
// counted, on whatever thread it was made.

#include <QFile>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

class FileOpens
{
public:
    explicit FileOpens(const QString &path)
        : m_descriptor(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (m_descriptor >= 0)
            m_watch = inotify_add_watch(m_descriptor, QFile::encodeName(path).constData(), kSeen);
    }
    ~FileOpens()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    FileOpens(const FileOpens &) = delete;
    FileOpens &operator=(const FileOpens &) = delete;

    bool isWatching() const { return m_watch >= 0; }

    int count()
    {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t got = ::read(m_descriptor, buffer, sizeof buffer);
            if (got <= 0)
                return m_opens;
            for (const char *at = buffer; at < buffer + got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                if (event->mask & IN_OPEN)
                    ++m_opens;
                at += sizeof(inotify_event) + event->len;
            }
        }
    }

private:
    // The kernel merges an event with the one queued before it when they are alike: the reads
    // and closes between two opens keep them apart.
    static constexpr uint32_t kSeen = IN_OPEN | IN_ACCESS | IN_CLOSE_NOWRITE | IN_CLOSE_WRITE;

    int m_descriptor;
    int m_watch = -1;
    int m_opens = 0;
};
