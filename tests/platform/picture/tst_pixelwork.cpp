// Pixel work that Qt would split across its global pool runs whole on one of the pool's threads
// (where Qt does not split it), whoever asks; small work and work asked for on the pool itself
// run where they are asked for; the results are Qt's own.
#include "askingthreads.h"
#include "pixelwork.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <memory>
#include <vector>

using namespace AskingThreads;

Q_DECLARE_METATYPE(AskingThreads::Asker)

namespace {

// A ramp with stripes and some transparency: any change of the scaling or converting shows.
QImage pattern(const QSize &size, QImage::Format format)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (int x = 0; x < size.width(); ++x)
        painter.fillRect(x, 0, 1, size.height(), QColor::fromHsv(x * 300 / size.width(), 200, 220, 60 + x % 190));
    for (int y = 0; y < size.height(); y += 37)
        painter.fillRect(0, y, size.width(), 5, Qt::black);
    painter.end();
    // Made on a thread of the pool: a conversion this large is split anywhere else.
    return askedBy<QImage>(GlobalPool, [&] { return image.convertToFormat(format); });
}

struct Seen
{
    Answer answer;
    qint64 handedOver = 0;
    QImage result;
};

} // namespace

class TestPixelWork : public QObject
{
    Q_OBJECT
private slots:
    void runsWhereQtDoesNotSplitIt_data()
    {
        QTest::addColumn<Asker>("asker");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("handedOver");
        QTest::newRow("large, from the GUI thread") << TestThread << QSize(1200, 900) << true;
        QTest::newRow("large, from a private pool") << PrivatePool << QSize(1200, 900) << true;
        QTest::newRow("large, from a plain thread") << PlainThread << QSize(1200, 900) << true;
        QTest::newRow("large, from the global pool") << GlobalPool << QSize(1200, 900) << false;
        // 2^17 bytes: Qt splits a conversion from there.
        QTest::newRow("at the bound") << TestThread << QSize(256, 128) << true;
        QTest::newRow("a row short of it") << TestThread << QSize(256, 127) << false;
        QTest::newRow("small, from a private pool") << PrivatePool << QSize(150, 150) << false;
    }

    void runsWhereQtDoesNotSplitIt()
    {
        QFETCH(Asker, asker);
        QFETCH(QSize, size);
        QFETCH(bool, handedOver);
        const QImage picture = pattern(size, QImage::Format_ARGB32_Premultiplied);
        const QSize to(size.width() / 3, size.height() / 3);
        const Seen seen = askedBy<Seen>(asker, [&] {
            const Qt::HANDLE asking = QThread::currentThreadId();
            const qint64 before = PixelWork::handedOver();
            Seen here;
            here.result = PixelWork::run(PixelWork::splits(picture), [&] {
                here.answer = where(asking);
                return picture.scaled(to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            });
            here.handedOver = PixelWork::handedOver() - before;
            return here;
        });
        QCOMPARE(PixelWork::splits(picture), handedOver || asker == GlobalPool);
        QCOMPARE(seen.handedOver, qint64(handedOver ? 1 : 0));
        QCOMPARE(seen.answer.onAsker, !handedOver);
        QCOMPARE(seen.answer.onGlobalPool, handedOver || asker == GlobalPool);
        QCOMPARE(seen.result.size(), to);
    }

    // Every thread of the pool asks for large work at once, the GUI thread too: each does its own,
    // none waits for the pool it holds.
    void theWholePoolAskingAtOnceFinishes()
    {
        struct Gate
        {
            std::mutex mutex;
            std::condition_variable opened;
            int arrived = 0;
            std::atomic<int> finished{0};
        };
        const QImage picture = pattern(QSize(800, 600), QImage::Format_ARGB32_Premultiplied);
        const int count = QThreadPool::globalInstance()->maxThreadCount();
        auto gate = std::make_shared<Gate>();
        for (int i = 0; i < count; ++i) {
            QThreadPool::globalInstance()->start([picture, gate, count] {
                {
                    // Once every thread of the pool holds one of these.
                    std::unique_lock<std::mutex> lock(gate->mutex);
                    ++gate->arrived;
                    gate->opened.notify_all();
                    gate->opened.wait(lock, [&] { return gate->arrived == count; });
                }
                if (PixelWork::smoothScaled(picture, QSize(80, 60)).size() == QSize(80, 60))
                    ++gate->finished;
            });
        }
        QCOMPARE(PixelWork::smoothScaled(picture, QSize(80, 60)).size(), QSize(80, 60));
        QTRY_COMPARE_WITH_TIMEOUT(gate->finished.load(), count, 60000);
    }

    void aBusyPoolDoesNotHoldTheAskers_data()
    {
        QTest::addColumn<int>("askers");
        QTest::newRow("one asker") << 1;
        QTest::newRow("more askers than threads added") << 3 * PixelWork::ceiling();
    }

    // Every thread of the pool busy with other work (pastes made, a course's digests) until the
    // askers have their pictures: they get them all the same, on threads added for pixel work,
    // and the pool is as it was after.
    void aBusyPoolDoesNotHoldTheAskers()
    {
        QFETCH(int, askers);
        struct Gate
        {
            std::mutex mutex;
            std::condition_variable changed;
            int busy = 0;
            bool open = false;
            std::atomic<int> timedOut{0};
        };
        const QImage picture = pattern(QSize(800, 600), QImage::Format_ARGB32_Premultiplied);
        QThreadPool *pool = QThreadPool::globalInstance();
        const int threads = pool->maxThreadCount();
        auto gate = std::make_shared<Gate>();
        for (int i = 0; i < threads; ++i) {
            pool->start([gate] {
                std::unique_lock<std::mutex> lock(gate->mutex);
                ++gate->busy;
                gate->changed.notify_all();
                if (!gate->changed.wait_for(lock, std::chrono::seconds(30), [&] { return gate->open; }))
                    ++gate->timedOut;
            });
        }
        {
            std::unique_lock<std::mutex> lock(gate->mutex);
            gate->changed.wait(lock, [&] { return gate->busy == threads; });
        }
        QThreadPool asking;
        asking.setMaxThreadCount(askers);
        std::atomic<int> scaled{0};
        for (int i = 0; i < askers; ++i) {
            asking.start([&] {
                if (PixelWork::smoothScaled(picture, QSize(80, 60)).size() == QSize(80, 60))
                    ++scaled;
            });
        }
        QVERIFY(asking.waitForDone(60000));
        QCOMPARE(scaled.load(), askers);
        {
            std::lock_guard<std::mutex> lock(gate->mutex);
            gate->open = true;
        }
        gate->changed.notify_all();
        QVERIFY(pool->waitForDone(60000));
        QCOMPARE(gate->timedOut.load(), 0);
        QCOMPARE(pool->maxThreadCount(), threads);
        QCOMPARE(PixelWork::added(), 0);
    }

    // Many askers at once (a page of pictures, each cache and board asking): the pool grows by
    // no more than the threads added for pixel work, which take the work in turn; every asker
    // gets its picture, and the pool is as it was after.
    void manyAskersHoldABoundedPool()
    {
        struct Gate
        {
            std::mutex mutex;
            std::condition_variable opened;
            bool open = false;
        };
        QThreadPool *pool = QThreadPool::globalInstance();
        const int threads = pool->maxThreadCount();
        const int askers = 256;
        auto gate = std::make_shared<Gate>();
        const auto open = [gate] {
            {
                std::lock_guard<std::mutex> lock(gate->mutex);
                gate->open = true;
            }
            gate->opened.notify_all();
        };
        // Opened however the test ends: the askers' work waits for it.
        const auto opening = qScopeGuard(open);
        QThreadPool asking;
        asking.setMaxThreadCount(askers);
        std::atomic<int> done{0};
        const qint64 before = PixelWork::handedOver();
        for (int i = 0; i < askers; ++i) {
            asking.start([gate, &done] {
                // Work that lasts until every asker has asked.
                const QImage made = PixelWork::run(true, [gate] {
                    std::unique_lock<std::mutex> lock(gate->mutex);
                    gate->opened.wait(lock, [&] { return gate->open; });
                    return QImage(8, 8, QImage::Format_RGB32);
                });
                if (!made.isNull())
                    ++done;
            });
        }
        QTRY_COMPARE_WITH_TIMEOUT(PixelWork::handedOver() - before, qint64(askers), 60000);
        const int grown = pool->maxThreadCount();
        const int added = PixelWork::added();
        open();
        QVERIFY2(grown <= threads + PixelWork::ceiling(), qPrintable(QString::number(grown)));
        QVERIFY(added <= PixelWork::ceiling());
        QVERIFY(asking.waitForDone(60000));
        QCOMPARE(done.load(), askers);
        QTRY_COMPARE_WITH_TIMEOUT(PixelWork::added(), 0, 60000);
        QTRY_COMPARE_WITH_TIMEOUT(pool->maxThreadCount(), threads, 60000);
    }

    void piecesRunWhereQtDoesNotSplitThem_data()
    {
        QTest::addColumn<Asker>("asker");
        QTest::newRow("from the GUI thread") << TestThread;
        QTest::newRow("from a private pool") << PrivatePool;
        QTest::newRow("from the global pool") << GlobalPool;
    }

    // Each piece runs once, on the global pool, and all are done when the asker goes on; a
    // carrier runs one piece at a time.
    void piecesRunWhereQtDoesNotSplitThem()
    {
        QFETCH(Asker, asker);
        const int count = 3 * PixelWork::pieces();
        QVector<int> runs(count);
        int *run = runs.data();
        std::vector<std::atomic<int>> carrying(size_t(PixelWork::mostAtOnce()));
        std::atomic<int> elsewhere{0};
        std::atomic<int> carriedTwice{0};
        askedBy<bool>(asker, [&] {
            PixelWork::inPieces(count, [&](int piece, int carrier) {
                if (carrier < 0 || carrier >= PixelWork::mostAtOnce() || ++carrying[size_t(carrier)] > 1)
                    ++carriedTwice;
                ++run[piece];
                if (!QThreadPool::globalInstance()->contains(QThread::currentThread()))
                    ++elsewhere;
                if (carrier >= 0 && carrier < PixelWork::mostAtOnce())
                    --carrying[size_t(carrier)];
            });
            return true;
        });
        QCOMPARE(runs, QVector<int>(count, 1));
        QCOMPARE(elsewhere.load(), 0);
        QCOMPARE(carriedTwice.load(), 0);
    }

    // What comes back is what Qt makes unsplit, in the format asked for.
    void resultsAreQtsOwn_data()
    {
        QTest::addColumn<QString>("work");
        QTest::addColumn<int>("from");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("expected");
        const auto row = [](const char *name, const char *work, QImage::Format from, const QSize &size,
                            QImage::Format expected) {
            QTest::newRow(name) << QString::fromLatin1(work) << int(from) << size << int(expected);
        };
        const QSize large(700, 500);
        const QSize small(90, 90);
        row("scaled", "scale", QImage::Format_ARGB32_Premultiplied, large, QImage::Format_ARGB32_Premultiplied);
        row("scaled from a format converted first", "scale", QImage::Format_RGBA64, large,
            QImage::Format_RGBA64_Premultiplied);
        row("scaled small", "scale", QImage::Format_RGB32, small, QImage::Format_RGB32);
        row("converted", "convert", QImage::Format_ARGB32, large, QImage::Format_RGB888);
        row("converted small", "convert", QImage::Format_ARGB32, small, QImage::Format_RGB888);
        row("for a pixmap: transparent", "pixmap", QImage::Format_ARGB32, large, QImage::Format_ARGB32_Premultiplied);
        row("for a pixmap: deep", "pixmap", QImage::Format_RGBA64, large, QImage::Format_ARGB32_Premultiplied);
        row("for a pixmap: grey", "pixmap", QImage::Format_Grayscale16, large, QImage::Format_RGB32);
        row("for a pixmap: kept", "pixmap", QImage::Format_RGB32, large, QImage::Format_RGB32);
        row("for a pixmap: small kept", "pixmap", QImage::Format_ARGB32, small, QImage::Format_ARGB32);
    }

    void resultsAreQtsOwn()
    {
        QFETCH(QString, work);
        QFETCH(int, from);
        QFETCH(QSize, size);
        QFETCH(int, expected);
        const QImage picture = pattern(size, QImage::Format(from));
        const QSize to(size.width() * 2 / 5, size.height() * 2 / 5);
        const auto format = QImage::Format(expected);
        QImage made;
        QImage qts;
        if (work == QLatin1String("scale")) {
            made = PixelWork::smoothScaled(picture, to);
            qts = askedBy<QImage>(GlobalPool, [&] { return picture.scaled(to, Qt::IgnoreAspectRatio, Qt::SmoothTransformation); });
        } else if (work == QLatin1String("convert")) {
            made = PixelWork::converted(picture, format);
            qts = askedBy<QImage>(GlobalPool, [&] { return picture.convertToFormat(format); });
        } else {
            made = PixelWork::forPixmap(picture);
            qts = askedBy<QImage>(GlobalPool, [&] { return picture.convertToFormat(format); });
        }
        QCOMPARE(made.format(), format);
        QCOMPARE(qts.format(), format);
        QCOMPARE(made, qts);
        if (made.format() == picture.format() && made.size() == picture.size())
            QCOMPARE(made.cacheKey(), picture.cacheKey());
    }

    void opaquePicturesGoToAPixmapAsOpaque_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("inPlace");
        QTest::newRow("ARGB32") << int(QImage::Format_ARGB32) << true;
        QTest::newRow("premultiplied") << int(QImage::Format_ARGB32_Premultiplied) << true;
        QTest::newRow("RGBA8888, converted first") << int(QImage::Format_RGBA8888) << false;
        QTest::newRow("deep, converted first") << int(QImage::Format_RGBA64) << false;
    }

    // A large picture with an alpha channel but no transparent pixel is said to be opaque by its
    // format, with its own pixels where it is not shared: a pixmap would otherwise look at every
    // pixel and copy the picture on the thread that shows it.
    void opaquePicturesGoToAPixmapAsOpaque()
    {
        QFETCH(int, from);
        QFETCH(bool, inPlace);
        QImage opaque(700, 500, QImage::Format_RGB32);
        opaque.fill(QColor(30, 140, 200));
        for (int y = 0; y < opaque.height(); y += 37)
            std::fill_n(reinterpret_cast<QRgb *>(opaque.scanLine(y)), opaque.width(), qRgb(250, 10, 10));
        QImage picture = askedBy<QImage>(GlobalPool, [&] { return opaque.convertToFormat(QImage::Format(from)); });
        const uchar *bits = picture.constBits();
        const QImage made = PixelWork::forPixmap(std::move(picture));
        QCOMPARE(made.format(), QImage::Format_RGB32);
        QCOMPARE(made, opaque);
        QCOMPARE(made.constBits() == bits, inPlace);

        // One transparent pixel, the last, keeps the alpha.
        QImage glass = askedBy<QImage>(GlobalPool, [&] {
            return opaque.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        });
        glass.setPixel(glass.width() - 1, glass.height() - 1, 0);
        QCOMPARE(PixelWork::forPixmap(glass).format(), QImage::Format_ARGB32_Premultiplied);
    }
};

QTEST_GUILESS_MAIN(TestPixelWork)
#include "tst_pixelwork.moc"
