/*
 * Remembers in one process-wide table how each file last looked and since when, to tell how long
 * it has stayed unchanged. unchangedMs reads the clock, builds a Stamp from the stat entry and
 * subtracts the start time seenSince returns. A mutex guards the table, and the clock's test
 * offset is atomic.
 */
#include "filewatch.h"

#include <QHash>
#include <QMutex>
#include <QPair>

#include <atomic>
#include <chrono>

namespace {

// The files looked at, by their identity (device, inode): as each was last seen and since when. A
// process looks at a few such files; the least recently looked at goes past that.
class Watches
{
public:
    static Watches &instance()
    {
        static Watches *const watches = new Watches;   // used until the process ends
        return *watches;
    }

    qint64 now() const
    {
        const auto sinceBoot = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::milliseconds>(sinceBoot).count() + m_passed.load();
    }
    void pass(qint64 ms) { m_passed += ms; }

    // First seen at 1000 and the same at 4000, a file yields 1000 both times; changed at 5000, it
    // yields 5000.
    qint64 seenSince(const FileWatch::Stamp &stamp, qint64 now)
    {
        QMutexLocker locker(&m_mutex);
        const auto key = qMakePair(quint64(stamp.device), quint64(stamp.inode));
        auto seen = m_seen.find(key);
        if (seen == m_seen.end() || !(seen->stamp == stamp)) {
            forgetOldest();
            // Erasing or inserting can invalidate the iterator, so it is taken anew; insert
            // overwrites an entry with the same key.
            seen = m_seen.insert(key, {stamp, now, now});
        }
        seen->lookedAtMs = now;
        return seen->sinceMs;
    }

private:
    struct Seen
    {
        FileWatch::Stamp stamp;
        qint64 sinceMs;
        qint64 lookedAtMs;
    };
    static constexpr int kMaxWatched = 64;
    // Runs before an insert, so the table stays within 64 entries. A file dropped here starts its
    // watch from zero when looked at again.
    void forgetOldest()
    {
        if (m_seen.size() < kMaxWatched)
            return;
        auto oldest = m_seen.begin();
        for (auto it = m_seen.begin(); it != m_seen.end(); ++it) {
            if (it->lookedAtMs < oldest->lookedAtMs)
                oldest = it;
        }
        m_seen.erase(oldest);
    }

    QMutex m_mutex;
    std::atomic<qint64> m_passed{0};
    QHash<QPair<quint64, quint64>, Seen> m_seen;
};

} // namespace

bool FileWatch::Stamp::operator==(const Stamp &other) const
{
    return device == other.device && inode == other.inode && size == other.size
           && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec && text == other.text;
}

FileWatch::Stamp FileWatch::of(const struct stat &entry, uint text)
{
    Stamp stamp;
    stamp.device = entry.st_dev;
    stamp.inode = entry.st_ino;
    stamp.size = entry.st_size;
    stamp.modified = entry.st_mtim;
    stamp.text = text;
    return stamp;
}

qint64 FileWatch::now()
{
    return Watches::instance().now();
}

qint64 FileWatch::seenSince(const Stamp &stamp, qint64 now)
{
    return Watches::instance().seenSince(stamp, now);
}

qint64 FileWatch::unchangedMs(const struct stat &entry, uint text)
{
    // One clock reading serves both uses, so a first look gives exactly 0.
    const qint64 at = now();
    return at - seenSince(of(entry, text), at);
}

void FileWatch::passTimeForTests(qint64 ms)
{
    // Stored start times stay put, so passing 5000 makes each watched file count as unchanged 5000
    // ms longer.
    Watches::instance().pass(ms);
}
