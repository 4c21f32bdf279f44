// Benchmark of pictures put on the board and on a page text, in a window of its own.
// Cases:
//   bound: a picture at the bound (a PNG of 8485 x 8485, as the tests write it) placed on a
//     board of BOARD (1920x1080 by default): from the press until it is on the board, the GUI
//     thread's longest stall meanwhile (a 2 ms timer's largest gap, less its interval), and its
//     work of taking the decoded picture onto the board;
//   decode: the same PNG decoded to the board's size by PictureFile on a plain thread;
//   askers (COUNT, 256 by default): COUNT threads at once each hand PixelWork large work that
//     lasts until every one of them has handed it over: the global pool's thread ceiling, its
//     active threads and the process's threads at that moment (a build without PixelWork says so);
//   com, app1, text (COUNT, 1 by default): COUNT files at once, each a small picture behind
//     megabytes of metadata (a 16 x 16 JPEG after 1,000 comments or Exif segments of 64 KB; a
//     1 x 1 PNG with 50 text chunks of 1 MB; plain: the JPEG alone, to compare with), put on the
//     board through its picture tool, or (in
//     a process of its own) shown on a page: on the labels of a picture page ("labels") or in a
//     page text ("page", which takes files of 16 MB at most): how long the GUI thread was held
//     at most, and until every picture was shown or refused, with the most opens of one file
//     (opens=, where the build counts them: one look at each is the goal); or ("look") the look
//     at the file alone (PictureFile's header), ten times, with the read calls and bytes read of
//     the ten (reads=, read_bytes=) and of a decoding after them (decode_read_bytes=);
//   anim, gifcomments, gifmillion, pngmillion, jpegmillion, tifftag, pngchunks, bigtiffclaim:
//     files of many parts (see manyPartsFile), as the cases above.
// The files are made once in FOLDER and reused, so that two builds read the same files. Peak
// memory: run under /usr/bin/time -v (tools/bench/bench_boardpicture.sh does).
// Usage: bench_boardpicture FOLDER CASE [COUNT] [labels|page|look]
#include "chunkedpng.h"
#include "craftedpictures.h"
#include "craftedpng.h"
#if __has_include("fileopens.h")
#include "fileopens.h"
#endif
#include "pagetextedit.h"
#include "picturecache.h"
#include "picturefile.h"
#include "picturelabel.h"
#if __has_include("pixelwork.h")
#include "pixelwork.h"
#endif
#include "stallclock.h"
#include "vemowhiteboardscene.h"
#include "vemowhiteboardtoolbar.h"
#include "vemowhiteboardview.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

class BenchView : public VEMOWhiteBoardView
{
public:
    QString answer;
    int refused = 0;

protected:
    QString choosePictureFile() override { return answer; }
    void reportPictureRefused(const QString &) override { ++refused; }
};

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray segment(int code, const QByteArray &body)
{
    QByteArray out = QByteArray("\xff", 1) + char(code) + QByteArray(2, '\0') + body;
    out[2] = char((body.size() + 2) >> 8);
    out[3] = char((body.size() + 2) & 0xff);
    return out;
}

// Files of many parts, made once: each case's file name and its bytes. The animated GIF is made
// by ImageMagick (tools/bench/bench_boardpicture.sh), as a teacher's would be.
QString manyPartsFile(const QDir &folder, const QString &name)
{
    const auto littleEndian16 = [](int value) { return QByteArray(1, char(value & 0xff)) + char(value >> 8); };
    // A GIF of one teal pixel after the blocks given.
    const auto gifAfter = [&](const QByteArray &blocks) {
        QByteArray gif("GIF89a");
        gif += littleEndian16(1) + littleEndian16(1) + QByteArray("\x80\x00\x00\x00\x8b\x8b\xff\xff\xff", 9);
        gif += blocks;
        gif += char(0x2C) + littleEndian16(0) + littleEndian16(0) + littleEndian16(1) + littleEndian16(1) + char(0);
        return gif + QByteArray("\x02\x02\x44\x01\x00\x3b", 6);   // clear, colour 0, end
    };
    const auto comments = [](int count, int bytes) {
        return (QByteArray("\x21\xfe", 2) + char(bytes) + QByteArray(bytes, 'c') + char(0)).repeated(count);
    };
    const auto jpeg = [] {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG");
        return bytes;
    };
    const auto tiffWithText = [](qint64 bytes) {
        // A 16 x 16 RGB TIFF, one strip, its description (text) of bytes bytes after its pixels.
        const auto u16 = [](int v) { return QByteArray(1, char(v & 0xff)) + char(v >> 8); };
        const auto u32 = [&](qint64 v) { return u16(int(v & 0xffff)) + u16(int(v >> 16)); };
        const auto entry = [&](int tag, int type, qint64 count, qint64 value) {
            return u16(tag) + u16(type) + u32(count) + (type == 3 && count == 1 ? u16(int(value)) + u16(0) : u32(value));
        };
        const qint64 pixelsAt = 8 + 2 + 11 * 12 + 4 + 8;
        const qint64 textAt = pixelsAt + 768;
        QByteArray out = QByteArray("II*\0", 4) + u32(8) + u16(11);
        out += entry(256, 3, 1, 16) + entry(257, 3, 1, 16) + entry(258, 3, 3, pixelsAt - 8) + entry(259, 3, 1, 1);
        out += entry(262, 3, 1, 2) + entry(270, 2, bytes, textAt) + entry(273, 4, 1, pixelsAt) + entry(277, 3, 1, 3);
        out += entry(278, 3, 1, 16) + entry(279, 4, 1, 768) + entry(284, 3, 1, 1) + u32(0);
        out += u16(8) + u16(8) + u16(8) + u16(0);
        return out + QByteArray("\x00\x8b\x8b", 3).repeated(256) + QByteArray(int(bytes - 1), 'd') + char(0);
    };
    struct Case
    {
        const char *file;
        std::function<QByteArray()> bytes;
    };
    const QHash<QString, Case> cases{
        {QStringLiteral("anim"), {"anim60.gif", {}}},
        {QStringLiteral("gifcomments"), {"comments200k.gif", [&] { return gifAfter(comments(200'000, 255)); }}},
        {QStringLiteral("gifmillion"), {"comments1m.gif", [&] { return gifAfter(comments(1'000'000, 1)); }}},
        {QStringLiteral("pngmillion"), {"chunks1m.png", [] {
             const QByteArray png = CraftedPng::flat(16, 16);
             return png.left(33) + CraftedPng::chunk("ruNs", QByteArray()).repeated(1'000'000) + png.mid(33);
         }}},
        {QStringLiteral("jpegmillion"), {"app0s1m.jpg", [&] {
             const QByteArray plain = jpeg();
             return plain.left(2) + QByteArray("\xff\xe0\x00\x02", 4).repeated(1'000'000) + plain.mid(2);
         }}},
        {QStringLiteral("tifftag"), {"tag50m.tif", [&] { return tiffWithText(50 * 1024 * 1024); }}},
        // A 16-bit photo of 4000 x 3000 whose data pngcrush -max 512 split: 140,000 chunks.
        {QStringLiteral("pngchunks"), {"chunks512.png", [] { return ChunkedPng::photo16(QSize(4000, 3000), 512); }}},
        // A BigTIFF of a short description, a tag claiming 2^60 - 1 values, and a 50 MB tag.
        {QStringLiteral("bigtiffclaim"), {"claim60.tif", [] {
             return CraftedPictures::tiff(false, true, {{270, 2, QByteArray(1000, 'd')},
                                                        {40000, 16, QByteArray(16, 'v'), (quint64(1) << 60) - 1},
                                                        {40001, 7, QByteArray(50 * 1024 * 1024, 'm')}});
         }}},
    };
    const auto found = cases.constFind(name);
    if (found == cases.constEnd())
        return QString();
    const QString path = folder.filePath(QString::fromLatin1(found->file));
    if (QFileInfo::exists(path) || !found->bytes)
        return QFileInfo::exists(path) ? path : QString();
    return write(path, found->bytes()) ? path : QString();
}

// What this process read so far: its read calls ("syscr") or the bytes they read ("rchar").
qint64 readSoFar(const QByteArray &key = "syscr")
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().toLongLong();
    return -1;
}

// The file of a case, made once.
QString caseFile(const QDir &folder, const QString &name)
{
    const QString path = folder.filePath(name == QLatin1String("text") ? name + QStringLiteral(".png")
                                         : name == QLatin1String("bound") ? QStringLiteral("bound.png")
                                                                          : name + QStringLiteral(".jpg"));
    if (QFileInfo::exists(path))
        return path;
    QByteArray bytes;
    if (name == QLatin1String("bound")) {
        bytes = CraftedPng::flat(8485, 8485);
    } else if (name == QLatin1String("text")) {
        const QByteArray png = CraftedPng::flat(1, 1);
        const QByteArray chunk = CraftedPng::chunk("tEXt", QByteArray("Comment", 8) + QByteArray(1024 * 1024, 't'));
        bytes = png.left(33) + chunk.repeated(50) + png.mid(33);
    } else {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG");
        const QByteArray head = name == QLatin1String("app1") ? QByteArray("Exif\0\0", 6) : QByteArray();
        const QByteArray body = head + QByteArray(0xFFFF - 2 - head.size(), 'm');
        const int segments = name == QLatin1String("plain") ? 0 : 1000;
        bytes = bytes.left(2) + segment(name == QLatin1String("app1") ? 0xE1 : 0xFE, body).repeated(segments) + bytes.mid(2);
    }
    return write(path, bytes) ? path : QString();
}

// Waits, the event loop running (not spinning: it would take a core from the decoding), until
// done says so (or for ms).
void waitUntil(const std::function<bool()> &done, qint64 ms = 60000)
{
    QElapsedTimer waiting;
    waiting.start();
    QTimer tick;
    tick.start(5);
    while (!done() && waiting.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void click(QWidget *widget, const QPoint &at)
{
    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Counts the opens of each file while it lives: "opens=" the most of any one file (one look at
// each is the goal), "" where the build has no counter.
class Opens
{
public:
    explicit Opens(const QStringList &files)
    {
#if __has_include("fileopens.h")
        for (const QString &file : files)
            m_files.emplace_back(new FileOpens(file));
#else
        Q_UNUSED(files)
#endif
    }
    QString most()
    {
#if __has_include("fileopens.h")
        int most = 0;
        for (const auto &file : m_files)
            most = qMax(most, file->count());
        return QStringLiteral(" opens=%1").arg(most);
#else
        return QString();
#endif
    }

private:
#if __has_include("fileopens.h")
    std::vector<std::unique_ptr<FileOpens>> m_files;
#endif
};

// The threads of this process now.
int processThreads()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    return -1;
}

// COUNT askers at once, each on a thread of its own (a page of pictures, each cache and board
// asking), each handing over work that lasts until every one of them has handed it over.
int askers(int count)
{
#if __has_include("pixelwork.h")
    QThreadPool *pool = QThreadPool::globalInstance();
    const int ceilingBefore = pool->maxThreadCount();
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    std::atomic<int> done{0};
    const qint64 before = PixelWork::handedOver();
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i) {
        threads.emplace_back([&] {
            const QImage made = PixelWork::run(true, [&] {
                std::unique_lock<std::mutex> lock(mutex);
                opened.wait(lock, [&] { return open; });
                return QImage(8, 8, QImage::Format_RGB32);
            });
            if (!made.isNull())
                ++done;
        });
    }
    QElapsedTimer waiting;
    waiting.start();
    while (PixelWork::handedOver() - before < count && waiting.elapsed() < 60000)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const int ceiling = pool->maxThreadCount();
    const int active = pool->activeThreadCount();
    const int processAt = processThreads();
    {
        const std::lock_guard<std::mutex> lock(mutex);
        open = true;
    }
    opened.notify_all();
    for (std::thread &thread : threads)
        thread.join();
    std::printf("askers x%d: pool_ceiling_before=%d pool_ceiling=%d pool_active=%d process_threads=%d done=%d\n",
                count, ceilingBefore, ceiling, active, processAt, done.load());
    return done.load() == count ? 0 : 1;
#else
    std::printf("askers x%d: no PixelWork in this build\n", count);
    return 0;
#endif
}

QSize boardSize()
{
    const QStringList size = qEnvironmentVariable("BOARD", QStringLiteral("1920x1080")).split(QLatin1Char('x'));
    return QSize(size.value(0).toInt(), size.value(1).toInt());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_boardpicture FOLDER bound|decode|askers|com|app1|text|plain [COUNT] [labels|page|look]\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(folder.path());
    const QString name = QString::fromLocal8Bit(argv[2]);
    if (name == QLatin1String("askers"))
        return askers(argc > 3 ? qMax(1, atoi(argv[3])) : 256);
    const int count = argc > 3 ? qMax(1, atoi(argv[3])) : 1;
    const QByteArray where = argc > 4 ? QByteArray(argv[4]) : QByteArray("board");
    // A case, or any file named by its path.
    const QString many = QFileInfo(name).isFile() ? name : manyPartsFile(folder, name);
    const QString file = !many.isEmpty() ? many : caseFile(folder, name == QLatin1String("decode") ? QStringLiteral("bound") : name);
    if (file.isEmpty()) {
        std::fprintf(stderr, "cannot write the file of %s\n", qPrintable(name));
        return 1;
    }
    const QSize board = boardSize();

    if (name == QLatin1String("decode")) {
        QImage made;
        QElapsedTimer clock;
        clock.start();
        std::thread([&] { made = PictureFile::read(file, board); }).join();
        std::printf("decode %dx%d to %dx%d: %lld ms\n", 8485, 8485, made.width(), made.height(), clock.elapsed());
        return made.isNull() ? 1 : 0;
    }

    // Copies of the file, one a picture: each decoded on its own.
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString copy = folder.filePath(QStringLiteral("copy%1-%2").arg(i).arg(QFileInfo(file).fileName()));
        if (!QFileInfo::exists(copy) && !QFile::copy(file, copy))
            return 1;
        files.append(copy);
    }

    if (where == "look") {
        QVector<double> times;
        const qint64 readsBefore = readSoFar();
        const qint64 bytesBefore = readSoFar("rchar");
        QString error;
        for (int i = 0; i < 10; ++i) {
            QElapsedTimer look;
            look.start();
            const PictureFile picture(files.first());
            times.append(look.nsecsElapsed() / 1e6);
            error = picture.error();
        }
        const qint64 reads = readSoFar() - readsBefore;
        const qint64 bytes = readSoFar("rchar") - bytesBefore;
        std::sort(times.begin(), times.end());
        // Then decoded once, at the board's size.
        QElapsedTimer decoding;
        decoding.start();
        const QImage decoded = PictureFile::read(files.first(), board);
        const qint64 decodeMs = decoding.elapsed();
        std::printf("%s look: min_ms=%.2f median_ms=%.2f max_ms=%.2f reads=%lld read_bytes=%lld %s decode_ms=%lld "
                    "decode_read_bytes=%lld %s\n",
                    qPrintable(QFileInfo(name).fileName()), times.first(), times.at(5), times.last(), reads, bytes,
                    error.isEmpty() ? "read" : qPrintable("refused: " + error), decodeMs,
                    readSoFar("rchar") - bytesBefore - bytes, decoded.isNull() ? "not decoded" : "decoded");
        return 0;
    }

    Opens opens(files);
    StallClock clock;
    if (where == "labels") {
        // A picture page: cards of 240 x 180.
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        QList<QLabel *> labels;
        for (int i = 0; i < files.size(); ++i) {
            auto *label = new QLabel;
            label->setFixedSize(240, 180);
            row->addWidget(label);
            labels.append(label);
        }
        window.show();
        waitUntil([] { return false; }, 300);
        clock.start();
        QElapsedTimer held;
        held.start();
        for (int i = 0; i < files.size(); ++i)
            PictureLabel::setStyleSheet(labels.at(i), QStringLiteral("image: url(%1);").arg(files.at(i)));
        window.grab();
        const qint64 setMs = held.elapsed();
        waitUntil([] { return PictureCache::instance()->coming() == 0; });
        window.grab();
        int refused = 0;
        for (QLabel *label : labels)
            refused += PictureLabel::error(label).isEmpty() ? 0 : 1;
        std::printf("%s x%d labels: set_ms=%lld longest_stall_ms=%lld all_ms=%lld refused=%d%s\n", qPrintable(name),
                    count, setMs, clock.longest(), clock.elapsed(), refused, qPrintable(opens.most()));
        return 0;
    }
    if (where == "page") {
        PageTextEdit field;
        field.setPageFolder(folder.path());
        field.resize(800, 600);
        field.show();
        waitUntil([] { return false; }, 300);
        QString html;
        for (const QString &copy : files)
            html += QStringLiteral("<img src='%1'>").arg(QFileInfo(copy).fileName());
        clock.start();
        QElapsedTimer held;
        held.start();
        field.setHtml(html);
        field.grab();
        const qint64 setMs = held.elapsed();
        waitUntil([] { return PictureCache::instance()->coming() == 0; });
        field.grab();
        std::printf("%s x%d page: set_ms=%lld longest_stall_ms=%lld all_ms=%lld%s\n", qPrintable(name), count, setMs,
                    clock.longest(), clock.elapsed(), qPrintable(opens.most()));
        return 0;
    }

    // The GUI thread's work of taking the decoded picture onto the board: from the cache's word,
    // before the board hears it, until after.
    QElapsedTimer taking;
    qint64 takingUs = -1;
    QObject::connect(PictureCache::instance(), &PictureCache::decoded, [&] { taking.start(); });
    BenchView view;
    auto *scene = new VEMOWhiteBoardScene(&view);
    scene->setSceneRect(QRectF(QPointF(0, 0), QSizeF(board)));
    view.setWhiteBoardScene(scene);
    view.resize(board);
    view.show();
    waitUntil([] { return false; }, 300);
    QToolButton *tool = view.toolBar()->button("toolButton_toolPixmap");
    qint64 decodedMs = -1;
    QObject::connect(PictureCache::instance(), &PictureCache::decoded, [&] {
        decodedMs = clock.elapsed();
        takingUs = taking.nsecsElapsed() / 1000;
    });
    clock.start();
    QElapsedTimer held;
    held.start();
    qint64 longestClick = 0;
    for (int i = 0; i < files.size(); ++i) {
        QElapsedTimer one;
        one.start();
        view.answer = files.at(i);
        tool->click();
        click(view.viewport(), QPoint(40 + 60 * i, 40));
        longestClick = qMax(longestClick, one.elapsed());
    }
    const qint64 askedMs = held.elapsed();
    waitUntil([&] { return scene->undoStack()->count() + view.refused >= files.size(); });
    const qint64 placedMs = clock.elapsed();
    std::printf("%s x%d board %dx%d: click_ms=%lld asked_ms=%lld longest_stall_ms=%lld placed_ms=%lld placed=%d "
                "refused=%d decoded_ms=%lld taking_us=%lld%s\n",
                qPrintable(name), count, board.width(), board.height(), longestClick, askedMs, clock.longest(),
                placedMs, scene->undoStack()->count(), view.refused, decodedMs, takingUs, qPrintable(opens.most()));
    return 0;
}
