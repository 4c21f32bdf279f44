/*
 * Packs one folder tree into a ZIP file on a worker thread, writing the format's records itself
 * and leaving compression and checksums to zlib. run() checks the source folder, has collect()
 * walk it into one ordered list of nodes, and feeds that list to a Writer, which sends headers and
 * data through one buffer and notes what the central directory needs. finish() comes last, since
 * it writes that directory from the notes. What cannot be packed goes into m_skipped, which turns
 * an otherwise good result into 4; a package whose writing began is removed on failure.
 */
#include "zipcompressdirthread.h"

#include "ownworkfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

#include <zlib.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>

namespace {

const quint16 kUtf8NameFlag = 0x0800;
// In a 32-bit size or offset field this value sends the reader to the 64-bit extra field. It can't
// stand for itself, which is why the tests against it use >= and not >.
const quint32 kMax32 = 0xFFFFFFFFu;
// Files at least this large get 64-bit sizes in their local header from the start.
const qint64 kLocalZip64From = qint64(0xFFFF0000u);
const int kReadBlock = 256 * 1024;
const int kFlushAt = 1 << 20;

// A sequence cut off at the end of the bytes counts as not UTF-8, just like an invalid one.
bool isUtf8(const QByteArray &bytes)
{
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

QString nameText(const QByteArray &bytes)
{
    return QFile::decodeName(bytes);
}

// Name order without regard to case; names equal but for case keep a fixed order.
bool nameLess(const QByteArray &a, const QByteArray &b)
{
    const int c = QString::compare(nameText(a), nameText(b), Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

// Gives an empty array when the path cannot be resolved; collect() then treats a link as leading
// outside. realpath() allocates the result itself, so it is released with free().
QByteArray realPath(const QByteArray &path)
{
    char *resolved = ::realpath(path.constData(), nullptr);
    if (!resolved)
        return QByteArray();
    QByteArray out(resolved);
    std::free(resolved);
    return out;
}

// Low byte first, as the ZIP format wants it whatever the machine's byte order. put32() and
// put64() build on this, low half first: 0x04034b50 goes out as the bytes 50 4b 03 04.
void put16(QByteArray &b, quint32 v)
{
    b.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
}

void put32(QByteArray &b, quint32 v)
{
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

void put64(QByteArray &b, quint64 v)
{
    put32(b, quint32(v & kMax32));
    put32(b, quint32(v >> 32));
}

// The date sits in the high 16 bits and the time in the low 16, with years counted from 1980 and
// seconds halved. 2024-03-05 10:20:30 local time packs year 44, month 3, day 5, hour 10, minute 20
// and 15 for the seconds.
quint32 dosDateTime(time_t t)
{
    struct tm local;
    if (!localtime_r(&t, &local) || local.tm_year < 80)
        return (1u << 21) | (1u << 16);   // 1980-01-01 00:00
    return quint32(local.tm_year - 80) << 25 | quint32(local.tm_mon + 1) << 21 | quint32(local.tm_mday) << 16
            | quint32(local.tm_hour) << 11 | quint32(local.tm_min) << 5 | quint32(local.tm_sec / 2);
}

} // namespace

struct ZipCompressDirThread::Node
{
    QByteArray abs;     // what to open
    QByteArray rel;     // entry name without the trailing "/" of folders
    bool folder = false;
    // Taken during the walk, not when the file is packed. For a followed link it describes the
    // target, while abs and rel keep the link's own path.
    struct stat st;
};

// Writes the package: local headers, data, central directory (64-bit records where
// needed). One deflate stream serves every file.
class ZipCompressDirThread::Writer
{
public:
    // Cleans up after a run that stopped early. finish() sets m_fd to -1 before it closes the
    // file, so the descriptor is not closed twice.
    ~Writer()
    {
        if (m_deflating)
            deflateEnd(&m_z);
        if (m_fd >= 0)
            ::close(m_fd);
    }

    bool open(const QByteArray &path)
    {
        m_fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (m_fd < 0)
            return false;
        std::memset(&m_z, 0, sizeof m_z);
        // Negative window bits make raw deflate data, without zlib's own header and checksum,
        // which is what a ZIP entry holds.
        m_deflating = deflateInit2(&m_z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
        m_in.resize(kReadBlock);
        m_buffer.reserve(2 * kFlushAt);   // kept across flushes
        m_out.resize(kReadBlock + kReadBlock / 8 + 64);
        return m_deflating;
    }

    bool addFolder(const Node &n) { return addEntry(n, -1); }

    // -1: the file could not be opened (nothing written); 0: write error; 1: written.
    int addFile(const Node &n)
    {
        // Without waiting, and only what is still a regular file: a pipe put at the name since
        // the folder was read would hold the packing for ever.
        const int fd = ::open(n.abs.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return -1;
        // Asks the open descriptor, not the path, so the answer is about the very file that will
        // be read.
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return -1;
        }
        // A read error also gives 0, because the entry's header is already written by then and the
        // package can't go on without its data.
        const int ok = addEntry(n, fd) ? 1 : 0;
        ::close(fd);
        return ok;
    }

    // Call it once, after the last entry. It writes one directory record for each entry, then the
    // end records and the comment, and closes the file.
    bool finish(const QByteArray &comment)
    {
        const quint64 cdStart = quint64(offset());
        for (const Central &c : qAsConst(m_central)) {
            QByteArray extra;
            // The extra field holds only the values that do not fit, in this fixed order. An entry
            // with small sizes at offset 5 GiB gets the tag, the length 8 and the offset, 12 bytes
            // in all, while its size fields keep their real values.
            if (c.usize >= kMax32)
                put64(extra, c.usize);
            if (c.csize >= kMax32)
                put64(extra, c.csize);
            if (c.offset >= kMax32)
                put64(extra, c.offset);
            if (!extra.isEmpty()) {
                QByteArray head;
                put16(head, 0x0001);
                put16(head, quint32(extra.size()));
                extra.prepend(head);
            }
            QByteArray h;
            put32(h, 0x02014b50);
            put16(h, (3u << 8) | 45);     // made on Unix, so the mode bits count
            put16(h, extra.isEmpty() ? 20 : 45);
            put16(h, c.flags);
            put16(h, c.method);
            put32(h, c.dosTime);
            put32(h, c.crc);
            put32(h, quint32(qMin<quint64>(c.csize, kMax32)));
            put32(h, quint32(qMin<quint64>(c.usize, kMax32)));
            put16(h, quint32(c.name.size()));
            put16(h, quint32(extra.size()));
            put16(h, 0);
            put16(h, 0);
            put16(h, 0);
            put32(h, c.attributes);
            put32(h, quint32(qMin<quint64>(c.offset, kMax32)));
            if (!write(h) || !write(c.name) || !write(extra))
                return false;
        }
        const quint64 cdEnd = quint64(offset());
        const quint64 count = quint64(m_central.size());
        // The plain end record has 16-bit counts and 32-bit sizes, and their highest values are
        // reserved as marks. So 65,534 entries still fit the plain form, and 65,535 call for the
        // 64-bit records.
        const bool zip64 = count >= 0xFFFF || cdStart >= kMax32 || cdEnd - cdStart >= kMax32;
        QByteArray e;
        if (zip64) {
            put32(e, 0x06064b50);
            // The length of what follows this field in the record: 2+2+4+4+8+8+8+8 = 44 bytes. It
            // has to change with any field added here.
            put64(e, 44);
            put16(e, (3u << 8) | 45);
            put16(e, 45);
            put32(e, 0);
            put32(e, 0);
            put64(e, count);
            put64(e, count);
            put64(e, cdEnd - cdStart);
            put64(e, cdStart);
            put32(e, 0x07064b50);
            put32(e, 0);
            // The 64-bit end record begins right where the directory ended, and this locator is
            // how a reader finds it.
            put64(e, cdEnd);
            put32(e, 1);
        }
        put32(e, 0x06054b50);
        put16(e, 0);
        put16(e, 0);
        put16(e, quint32(qMin<quint64>(count, 0xFFFF)));
        put16(e, quint32(qMin<quint64>(count, 0xFFFF)));
        put32(e, quint32(qMin<quint64>(cdEnd - cdStart, kMax32)));
        put32(e, quint32(qMin<quint64>(cdStart, kMax32)));
        put16(e, quint32(comment.size()));
        e += comment;
        if (!write(e) || !flush())
            return false;
        const int fd = m_fd;
        m_fd = -1;
        // Some file systems report a failed write only on close, so its result decides too.
        return ::close(fd) == 0;
    }

private:
    struct Central {
        QByteArray name;
        quint32 flags = 0;
        quint32 method = 0;
        quint32 dosTime = 0;
        quint32 crc = 0;
        quint64 csize = 0;
        quint64 usize = 0;
        quint64 offset = 0;
        quint32 attributes = 0;
    };

    // Where the next byte will land in the finished file, counting what still waits in the buffer:
    // 1,048,600 bytes flushed and 30 buffered give 1,048,630.
    qint64 offset() const { return m_flushed + m_buffer.size(); }

    bool flush()
    {
        const char *p = m_buffer.constData();
        qint64 left = m_buffer.size();
        // write() may take fewer bytes than offered or be interrupted by a signal; the loop goes
        // on with the rest.
        while (left > 0) {
            const ssize_t n = ::write(m_fd, p, size_t(left));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            p += n;
            left -= n;
        }
        m_flushed += m_buffer.size();
        // clear() would give up the memory reserved in open().
        m_buffer.resize(0);
        return true;
    }

    bool write(const QByteArray &data) { return write(data.constData(), data.size()); }

    // True may mean only that the bytes are buffered; a disk error can show in a later call or in
    // finish(). The cast to int holds because callers pass small records or at most one output
    // block.
    bool write(const char *data, qint64 size)
    {
        m_buffer.append(data, int(size));
        return m_buffer.size() < kFlushAt || flush();
    }

    // Overwrites bytes written before, in the buffer or in the file.
    bool patch(qint64 at, const QByteArray &data)
    {
        // Each byte picks its side of m_flushed by itself, so a range may cross the border between
        // file and buffer. pwrite() leaves the file position alone, so later flushes still append.
        for (int i = 0; i < data.size(); ++i) {
            const qint64 pos = at + i;
            if (pos >= m_flushed) {
                m_buffer[int(pos - m_flushed)] = data.at(i);
            } else if (::pwrite(m_fd, data.constData() + i, 1, pos) != 1) {
                return false;
            }
        }
        return true;
    }

    // fd < 0: a folder entry.
    bool addEntry(const Node &n, int fd)
    {
        Central c;
        c.name = n.folder ? n.rel + '/' : n.rel;
        c.flags = isUtf8(c.name) ? kUtf8NameFlag : 0;
        c.method = n.folder ? 0 : Z_DEFLATED;
        c.dosTime = dosDateTime(n.st.st_mtime);
        c.offset = quint64(offset());
        const quint32 mode = (n.folder ? quint32(S_IFDIR) : quint32(S_IFREG)) | (quint32(n.st.st_mode) & 07777);
        // The Unix mode goes into the high 16 bits and the DOS folder flag into the low ones. A
        // folder with rights 0755 gives 040755 << 16 | 0x10 = 0x41ED0010.
        c.attributes = mode << 16 | (n.folder ? 0x10 : 0);
        // Decided from the listed size before any data is read, because room for 64-bit sizes has
        // to be in the header ahead of the data and can't be added later.
        const bool local64 = !n.folder && n.st.st_size >= kLocalZip64From;

        QByteArray h;
        put32(h, 0x04034b50);
        put16(h, local64 ? 45 : 20);
        put16(h, c.flags);
        put16(h, c.method);
        put32(h, c.dosTime);
        put32(h, 0);   // crc and sizes follow once known
        put32(h, local64 ? kMax32 : 0);
        put32(h, local64 ? kMax32 : 0);
        put16(h, quint32(c.name.size()));
        put16(h, local64 ? 20 : 0);
        QByteArray extra;
        if (local64) {
            put16(extra, 0x0001);
            put16(extra, 16);
            put64(extra, 0);
            put64(extra, 0);
        }
        const qint64 headerAt = offset();
        if (!write(h) || !write(c.name) || !write(extra))
            return false;
        if (fd >= 0) {
            // Starts a fresh stream in the memory already allocated; each entry has to unpack
            // without the ones before it.
            if (deflateReset(&m_z) != Z_OK)
                return false;
            uLong crc = crc32(0, nullptr, 0);
            quint64 usize = 0;
            quint64 csize = 0;
            for (;;) {
                ssize_t got;
                do {
                    got = ::read(fd, m_in.data(), size_t(m_in.size()));
                } while (got < 0 && errno == EINTR);
                if (got < 0)
                    return false;
                crc = crc32(crc, reinterpret_cast<const Bytef *>(m_in.constData()), uInt(got));
                usize += quint64(got);
                m_z.next_in = reinterpret_cast<Bytef *>(m_in.data());
                m_z.avail_in = uInt(got);
                // The read that returns 0 bytes makes one last pass to finish the stream, so an
                // empty file also gets a complete one.
                const int flushMode = got == 0 ? Z_FINISH : Z_NO_FLUSH;
                int status;
                // A completely filled output block may mean that more is waiting, so deflate()
                // runs again until it leaves room.
                do {
                    m_z.next_out = reinterpret_cast<Bytef *>(m_out.data());
                    m_z.avail_out = uInt(m_out.size());
                    status = deflate(&m_z, flushMode);
                    // Z_BUF_ERROR is let through: it only says there was nothing to do, as can
                    // happen after a block that was filled exactly.
                    if (status == Z_STREAM_ERROR)
                        return false;
                    const qint64 produced = m_out.size() - qint64(m_z.avail_out);
                    csize += quint64(produced);
                    if (produced > 0 && !write(m_out.constData(), produced))
                        return false;
                } while (m_z.avail_out == 0);
                if (got == 0) {
                    if (status != Z_STREAM_END)
                        return false;
                    break;
                }
            }
            c.crc = quint32(crc);
            c.usize = usize;
            c.csize = csize;
            if (!local64 && (usize >= kMax32 || csize >= kMax32))
                return false;   // grew past 4 GiB while it was packed
            QByteArray sizes;
            put32(sizes, c.crc);
            put32(sizes, local64 ? kMax32 : quint32(csize));
            put32(sizes, local64 ? kMax32 : quint32(usize));
            // The checksum lies at byte 14 of the header, after 4+2+2+2+4 bytes, and the two sizes
            // follow it with the compressed one first.
            if (!patch(headerAt + 14, sizes))
                return false;
            if (local64) {
                QByteArray big;
                put64(big, usize);
                put64(big, csize);
                // Skips the 30 fixed bytes, the name, and the tag and length of the extra field.
                // With a name of 10 bytes the sizes start at headerAt + 44. Here the uncompressed
                // size comes first, the reverse of the 32-bit fields.
                if (!patch(headerAt + 30 + c.name.size() + 4, big))
                    return false;
            }
        }
        m_central.append(c);
        return true;
    }

    int m_fd = -1;
    z_stream m_z;
    bool m_deflating = false;
    QByteArray m_in;
    QByteArray m_out;
    QByteArray m_buffer;
    qint64 m_flushed = 0;
    QList<Central> m_central;
};

ZipCompressDirThread::ZipCompressDirThread(const QString &srcDirPath, const QString &zipFilePath, QObject *parent)
    : QThread(parent)
    , m_srcDirPath(srcDirPath)
    , m_zipFilePath(zipFilePath)
{
}

void ZipCompressDirThread::skip(const QByteArray &rel, SkipReason reason)
{
    m_skipped.append({nameText(rel), reason});
}

// Adds the contents of one folder to out, depth first: a folder "a" with b.txt and a sub-folder c
// holding d.txt adds a/b.txt, a/c, a/c/d.txt. chain holds device and inode of the folders from the
// root down to this one, which is how a link back up is recognized.
void ZipCompressDirThread::collect(const QByteArray &absDir, const QByteArray &relDir,
                                   QList<QPair<quint64, quint64>> &chain, QList<Node> &out)
{
    DIR *dir = ::opendir(absDir.constData());
    if (!dir) {
        skip(relDir, Unreadable);
        return;
    }
    QList<Node> files;
    QList<Node> folders;
    // What lies beside an entry, as the folder read holds it (a page's json.js).
    const OwnWorkFiles::FileBeside fileBeside = [dir](const QString &name) {
        struct stat st;
        return ::fstatat(dirfd(dir), QFile::encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0
               && S_ISREG(st.st_mode);
    };
    // A listing cut off by an error (a WebDAV client, davfs2, answers every one with EINVAL) is no
    // listing: what it left out would be missing from the package.
    for (;;) {
        // readdir() returns null both at the end and on an error, and only errno tells them apart,
        // so it is cleared before each call.
        errno = 0;
        struct dirent *e = ::readdir(dir);
        if (!e) {
            if (errno != 0)
                skip(relDir, Unlistable);
            break;
        }
        const QByteArray name(e->d_name);
        if (name == "." || name == "..")
            continue;
        Node n;
        n.abs = absDir + '/' + name;
        n.rel = relDir + '/' + name;
        if (name.contains('\\')) {
            // A folder so named is left out with all it holds.
            skip(n.rel, BackslashInName);
            continue;
        }
        if (::fstatat(dirfd(dir), e->d_name, &n.st, AT_SYMLINK_NOFOLLOW) != 0) {
            skip(n.rel, Unreadable);
            continue;
        }
        // The program's own work of a moment (a lock, a journal, a temporary) and what it moved
        // out of its way, where it makes them, are no part of the course.
        if (OwnWorkFiles::isOwn(nameText(n.rel.mid(n.rel.indexOf('/') + 1)), S_ISREG(n.st.st_mode), fileBeside))
            continue;
        if (S_ISLNK(n.st.st_mode)) {
            // Followed only to what lies inside the folder packed.
            const QByteArray target = realPath(n.abs);
            // The added "/" keeps out a neighbour whose name merely begins alike: with the root
            // /x/a/, the target /x/ab does not match, but /x/a itself does. stat() then replaces
            // the link's data in n.st with the target's.
            if (target.isEmpty() || !(target + '/').startsWith(m_rootReal) || ::stat(target.constData(), &n.st) != 0) {
                skip(n.rel, LinkOutside);
                continue;
            }
            if (S_ISDIR(n.st.st_mode)) {
                const QPair<quint64, quint64> id(quint64(n.st.st_dev), quint64(n.st.st_ino));
                // Only folders above the link count as a loop. A link to another folder inside the
                // tree is packed as a second copy under the link's name.
                if (chain.contains(id)) {
                    skip(n.rel, LinkLoop);
                    continue;
                }
            }
        }
        if (S_ISDIR(n.st.st_mode)) {
            n.folder = true;
            folders.append(n);
        } else if (S_ISREG(n.st.st_mode)) {
            files.append(n);
        } else {
            skip(n.rel, NotAFile);
        }
    }
    ::closedir(dir);
    // The folder is already closed here, so a deep tree does not hold one descriptor open for each
    // level.
    auto byName = [](const Node &a, const Node &b) { return nameLess(a.rel, b.rel); };
    std::sort(files.begin(), files.end(), byName);
    std::sort(folders.begin(), folders.end(), byName);
    out.append(files);
    for (const Node &f : qAsConst(folders)) {
        out.append(f);
        chain.append(qMakePair(quint64(f.st.st_dev), quint64(f.st.st_ino)));
        collect(f.abs, f.rel, chain, out);
        // Undoes the append above, so chain again names only this folder and those above it.
        chain.removeLast();
    }
}

void ZipCompressDirThread::run()
{
    m_skipped.clear();
    m_result = 0;
    m_total = 0;
    m_finished = 0;
    const QString source = QDir::cleanPath(QDir(m_srcDirPath).absolutePath());
    const QByteArray top = QFile::encodeName(source);
    Node root;
    // Returns before the package path is touched, so a package already there stays when the source
    // folder is missing.
    if (m_srcDirPath.isEmpty() || ::stat(top.constData(), &root.st) != 0 || !S_ISDIR(root.st.st_mode)) {
        m_result = 1;
        return;
    }
    m_rootReal = realPath(top);
    if (!m_rootReal.endsWith('/'))
        m_rootReal += '/';
    m_packagePath = QFile::encodeName(QDir::cleanPath(QFileInfo(m_zipFilePath).absoluteFilePath()));

    // One listing of each folder gives both the count and the order.
    root.abs = top;
    root.rel = QFile::encodeName(QFileInfo(source).fileName());
    root.folder = true;
    if (root.rel.contains('\\')) {
        skip(root.rel, BackslashInName);
        m_result = 4;
        return;
    }
    // The root goes in first, so its entry comes before everything it holds.
    QList<Node> nodes{root};
    QList<QPair<quint64, quint64>> chain{qMakePair(quint64(root.st.st_dev), quint64(root.st.st_ino))};
    collect(top, root.rel, chain, nodes);
    for (const Node &n : qAsConst(nodes))
        m_total += n.folder ? 0 : 1;

    QDir().mkpath(QFileInfo(m_zipFilePath).absolutePath());
    Writer writer;
    // Opened only after the walk, so a package newly made inside the folder is not in the list.
    // One that was there before is listed, and is passed over below.
    if (!writer.open(m_packagePath)) {
        QFile::remove(m_zipFilePath);
        m_result = 2;
        return;
    }
    for (const Node &n : qAsConst(nodes)) {
        if (n.folder) {
            if (!writer.addFolder(n)) {
                m_result = 3;
                break;
            }
            continue;
        }
        if (n.abs == m_packagePath)
            continue;   // the package itself, when it is made inside the folder
        const int added = writer.addFile(n);
        // After 0 the package holds a broken entry and packing stops. After -1 nothing was
        // written, so the loop goes on and gathers the other unreadable files for m_skipped.
        if (added == 0) {
            m_result = 3;
            break;
        }
        if (added < 0) {
            skip(n.rel, Unreadable);
            continue;
        }
        ++m_finished;
        emit compressProgress(m_finished, m_total);
    }
    // The comment's length field has 16 bits, so longer text is cut to 65,535 bytes to match it.
    if (m_result == 0 && !writer.finish(m_comment.left(0xFFFF)))
        m_result = 3;
    // A write error keeps its 3 even when entries were skipped as well.
    if (m_result == 0 && !m_skipped.isEmpty())
        m_result = 4;
    if (m_result != 0)
        QFile::remove(m_zipFilePath);
}
