// Times durable replaces through the program's own code against the minimum durable replace of
// the same bytes in the same process (each new file written and fsynced, renamed over the old
// one, then each folder fsynced once):
//   bench_durable PROJECT_BIG PROJECT_SMALL WORK_FOLDER [--rounds N] [--only ROW]
// Rows: a course save of PROJECT_BIG's and of PROJECT_SMALL's three navigation files through
// CourseFileSet::write (the editor's save of the course structure), and an update placing of
// 50 files / 29 MiB: each file written into the staging folder as the downloader writes it
// (hashed as the bytes pass, its write to the disk started) while the installed files are read beside it, as the
// downloader reads them while its downloads run, then UpdatePlacing::place. Each save alternates between
// two versions of the files, so that every one replaces an old file. Ours and the minimum run
// in turn (which goes first alternates), in folders of their own on the same file system.
// Prints SHA-256 throughput of libcrypto and of Qt, then one line per row:
// "row=<name> files=<n> bytes=<n> ours_ms=<median> minimum_ms=<median> ratio=<median of ours/minimum of each round>".
#include "coursefileset.h"
#include "navigationfiles.h"
#include "updateplacing.h"

#if __has_include("insidefolder.h")
#include "sha256.h"
#define BENCH_LIBCRYPTO 1
#endif

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThreadPool>
#include <QtConcurrent>

#include <algorithm>
#include <cstdio>
#include <functional>

#include <fcntl.h>
#include <unistd.h>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writePlain(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool fsyncPath(const QString &path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// The minimum: each new file written and synced, renamed over the old one; each folder synced.
bool minimumReplace(const QList<QPair<QString, QByteArray>> &files)
{
    QStringList folders;
    for (const auto &file : files) {
        const QString temp = file.first + QStringLiteral(".tmp");
        const int fd = ::open(QFile::encodeName(temp).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        const char *data = file.second.constData();
        qint64 left = file.second.size();
        while (left > 0) {
            const ssize_t put = ::write(fd, data, size_t(left));
            if (put <= 0) {
                ::close(fd);
                return false;
            }
            data += put;
            left -= put;
        }
        const bool synced = ::fsync(fd) == 0;
        ::close(fd);
        if (!synced || ::rename(QFile::encodeName(temp).constData(), QFile::encodeName(file.first).constData()) != 0)
            return false;
        const QString folder = QFileInfo(file.first).path();
        if (!folders.contains(folder))
            folders << folder;
    }
    for (const QString &folder : qAsConst(folders)) {
        if (!fsyncPath(folder, O_RDONLY | O_DIRECTORY))
            return false;
    }
    return true;
}

// A staged file as the downloader writes it: in parts as they arrive, hashed on the way.
bool stageAsDownloaded(const UpdatePlacing &placing, const QString &staged, const QByteArray &bytes, QString *hex)
{
#ifdef BENCH_LIBCRYPTO
    QFile file;
    const int fd = placing.createStaged(staged);
    if (fd < 0 || !file.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
        return false;
    Sha256::Hasher hash;
#else
    QFile file(placing.stagedPath(staged));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return false;
    QCryptographicHash hash(QCryptographicHash::Sha256);
#endif
    const int chunk = 64 * 1024;
    for (int at = 0; at < bytes.size(); at += chunk) {
        const QByteArray part = QByteArray::fromRawData(bytes.constData() + at, qMin(chunk, bytes.size() - at));
#ifdef BENCH_LIBCRYPTO
        hash.add(part);
#else
        hash.addData(part);
#endif
        if (file.write(part) != part.size())
            return false;
    }
    // Its write to the disk started; the placing syncs it with its journal.
    ::sync_file_range(file.handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
    file.close();
#ifdef BENCH_LIBCRYPTO
    *hex = QString::fromLatin1(hash.hex());
#else
    *hex = QString::fromLatin1(hash.result().toHex());
#endif
    return true;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

struct Row
{
    QString name;
    int files = 0;
    qint64 bytes = 0;
    std::function<bool(int version)> ours;
    std::function<bool(int version)> minimum;
    QList<double> oursMs;
    QList<double> minimumMs;
    QList<double> ratios;
};

double timed(const std::function<bool(int)> &run, int version, bool *ok)
{
    QElapsedTimer timer;
    timer.start();
    *ok = run(version) && *ok;
    return timer.nsecsElapsed() / 1e6;
}

// Of a buffer of `mib` MiB, the best of three, in MiB/s.
void hashThroughput()
{
    QByteArray bytes(64 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator random(7);
    random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
    auto best = [&](const std::function<QByteArray()> &hash) {
        double fastest = 1e9;
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer timer;
            timer.start();
            if (hash().size() != 64)
                return 0.0;
            fastest = qMin(fastest, timer.nsecsElapsed() / 1e9);
        }
        return 64 / fastest;
    };
    const double qt = best([&] { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex(); });
#ifdef BENCH_LIBCRYPTO
    const double libcrypto = best([&] { return Sha256::hex(bytes); });
    std::printf("sha256 MiB/s: libcrypto=%.0f qt=%.0f\n", libcrypto, qt);
#else
    std::printf("sha256 MiB/s: qt=%.0f\n", qt);
#endif
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int rounds = 15;
    const int at = args.indexOf(QStringLiteral("--rounds"));
    if (at >= 0 && at + 1 < args.size()) {
        rounds = qMax(1, args.at(at + 1).toInt());
        args.erase(args.begin() + at, args.begin() + at + 2);
    }
    // --only NAME: that row alone (for a profile of one kind of replace).
    QString only;
    const int onlyAt = args.indexOf(QStringLiteral("--only"));
    if (onlyAt >= 0 && onlyAt + 1 < args.size()) {
        only = args.at(onlyAt + 1);
        args.erase(args.begin() + onlyAt, args.begin() + onlyAt + 2);
    }
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: bench_durable PROJECT_BIG PROJECT_SMALL WORK_FOLDER [--rounds N] [--only ROW]\n");
        return 2;
    }
    const QString work = QDir(args.at(2)).absolutePath();
    QDir(work).removeRecursively();
    hashThroughput();

    QList<Row> rows;
    // A course save: the three navigation files of the project, in two versions.
    for (const QString &source : {args.at(0), args.at(1)}) {
        Row row;
        // Named after its folder ("course1000").
        row.name = QDir(source).dirName();
        const QString ours = work + QLatin1Char('/') + row.name + QStringLiteral("-ours");
        const QString minimum = work + QLatin1Char('/') + row.name + QStringLiteral("-minimum");
        QList<QByteArray> versions[2];
        QStringList relative;
        for (const auto path : {&NavigationFiles::treeFilePath, &NavigationFiles::frameFilePath,
                                &NavigationFiles::minFrameFilePath}) {
            const QByteArray bytes = readAll(path(source));
            if (bytes.isEmpty()) {
                std::fprintf(stderr, "no navigation files in %s\n", qPrintable(source));
                return 1;
            }
            // The second version differs as an edit would (a lesson renamed), at the same size.
            QByteArray other = bytes;
            other[other.size() / 2] = other.at(other.size() / 2) == 'x' ? 'y' : 'x';
            versions[0] << bytes;
            versions[1] << other;
            relative << QDir(source).relativeFilePath(path(source));
            row.bytes += bytes.size();
            if (!writePlain(path(ours), bytes) || !writePlain(path(minimum), bytes))
                return 1;
        }
        row.files = relative.size();
        row.ours = [ours, relative, versions](int version) {
            QList<CourseFileSet::File> files;
            for (int i = 0; i < relative.size(); ++i)
                files << CourseFileSet::File{ours + QLatin1Char('/') + relative.at(i), versions[version].at(i)};
            QString error;
            if (!CourseFileSet::write(ours, files, &error)) {
                std::fprintf(stderr, "save failed: %s\n", qPrintable(error));
                return false;
            }
            return true;
        };
        row.minimum = [minimum, relative, versions](int version) {
            QList<QPair<QString, QByteArray>> files;
            for (int i = 0; i < relative.size(); ++i)
                files << qMakePair(minimum + QLatin1Char('/') + relative.at(i), versions[version].at(i));
            return minimumReplace(files);
        };
        rows << row;
    }

    // An update: one large file, two middle ones and 47 small ones, 29 MiB in all.
    {
        Row row;
        row.name = QStringLiteral("update50");
        const QString ours = work + QStringLiteral("/update-ours");
        const QString minimum = work + QStringLiteral("/update-minimum");
        QList<QPair<QString, QByteArray>> versions[2];
        QRandomGenerator random(29);
        const qint64 small = (5LL << 20) / 47;
        for (int i = 0; i < 50; ++i) {
            const qint64 size = i == 0 ? (16LL << 20) : i < 3 ? (4LL << 20) : small;
            QByteArray bytes(int(size), Qt::Uninitialized);
            random.fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
            QByteArray other = bytes;
            other[0] = char(other.at(0) + 1);
            const QString name = QStringLiteral("lib%1.so").arg(i);
            versions[0] << qMakePair(name, bytes);
            versions[1] << qMakePair(name, other);
            row.bytes += size;
            if (!writePlain(ours + QLatin1Char('/') + name, bytes) || !writePlain(minimum + QLatin1Char('/') + name, bytes))
                return 1;
        }
        row.files = 50;
        row.ours = [ours, versions](int version) {
            UpdatePlacing placing(ours);
            if (!placing.makeStagingFolder())
                return false;
            QThreadPool reading;
            reading.setMaxThreadCount(qBound(1, QThread::idealThreadCount(), 4));
            QList<QFuture<UpdatePlacing::Entry>> installed;
            for (const auto &file : versions[version]) {
                const QString name = file.first;
                installed << QtConcurrent::run(&reading, [ours, name] {
                    UpdatePlacing::Entry entry;
                    entry.name = name;
                    UpdatePlacing(ours).readInstalled(&entry);
                    return entry;
                });
            }
            QList<UpdatePlacing::Entry> entries;
            for (int i = 0; i < versions[version].size(); ++i) {
                const auto &file = versions[version].at(i);
                UpdatePlacing::Entry entry{file.first, QStringLiteral("%1.part").arg(i + 1), file.second.size(), QString()};
                if (!stageAsDownloaded(placing, entry.staged, file.second, &entry.sha256))
                    return false;
                entries << entry;
            }
            for (int i = 0; i < entries.size(); ++i) {
                const UpdatePlacing::Entry old = installed.at(i).result();
                entries[i].oldSize = old.oldSize;
                entries[i].oldSha256 = old.oldSha256;
                entries[i].oldIdentity = old.oldIdentity;
            }
            QString error;
            if (!placing.place(entries, &error)) {
                std::fprintf(stderr, "placing failed: %s\n", qPrintable(error));
                return false;
            }
            placing.discardStaging();
            return true;
        };
        row.minimum = [minimum, versions](int version) {
            QList<QPair<QString, QByteArray>> files;
            for (const auto &file : versions[version])
                files << qMakePair(minimum + QLatin1Char('/') + file.first, file.second);
            return minimumReplace(files);
        };
        rows << row;
    }

    if (!only.isEmpty()) {
        for (int i = rows.size() - 1; i >= 0; --i) {
            if (rows.at(i).name != only)
                rows.removeAt(i);
        }
    }
    bool ok = true;
    for (int round = 0; round < rounds; ++round) {
        const int version = 1 - round % 2;
        for (Row &row : rows) {
            double oursMs = 0;
            double minimumMs = 0;
            if (round % 2) {
                oursMs = timed(row.ours, version, &ok);
                minimumMs = timed(row.minimum, version, &ok);
            } else {
                minimumMs = timed(row.minimum, version, &ok);
                oursMs = timed(row.ours, version, &ok);
            }
            if (!ok)
                return 1;
            row.oursMs << oursMs;
            row.minimumMs << minimumMs;
            row.ratios << oursMs / minimumMs;
        }
    }
    for (const Row &row : qAsConst(rows)) {
        std::printf("row=%s files=%d bytes=%lld ours_ms=%.2f minimum_ms=%.2f ratio=%.2f\n", qPrintable(row.name), row.files,
                    row.bytes, median(row.oursMs), median(row.minimumMs), median(row.ratios));
    }
    QDir(work).removeRecursively();
    return 0;
}
