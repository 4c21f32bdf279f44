// The pictures shown: a file is opened and its header read once for each picture asked, by the
// thread that decodes it; what decides whether it is shown (the bound, the asker's limits) comes
// back with the picture, and the answer is that of the file decoded.
#include "craftedpictures.h"
#include "craftedpng.h"
#include "fileopens.h"
#include "picturecache.h"
#include "picturefile.h"
#include "picturelayout.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <memory>
#include <vector>

#include <cstdio>

namespace {

const QColor kFill(0, 139, 139);

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray jpeg(const QImage &image)
{
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    QImageWriter(&bytes, "jpeg").write(image);
    return bytes.data();
}

QByteArray png(const QImage &image)
{
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    image.save(&bytes, "PNG");
    return bytes.data();
}

QImage filled(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(kFill);
    return image;
}

// A photo of noise: its file is far larger than a header read at once.
QByteArray noisyPhoto(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    quint32 seed = 7;
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            line[x] = 0xff000000u | (seed >> 8);
        }
    }
    return jpeg(image);
}

// A small JPEG behind megabytes of comments.
QByteArray behindComments(const QSize &size)
{
    const QByteArray plain = jpeg(filled(size));
    const QByteArray comment = CraftedPictures::jpegSegment(0xFE, QByteArray(0xFFFF - 2, 'c'));
    return plain.left(2) + comment.repeated(48) + plain.mid(2);
}

// A PNG whose header claims a size, behind a megabyte of text.
QByteArray claimingBehindText(quint32 side)
{
    const QByteArray claim = CraftedPng::claiming(side, side);
    return claim.left(33) + CraftedPng::chunk("tEXt", QByteArray("Comment", 8) + QByteArray(1024 * 1024, 't'))
           + claim.mid(33);
}

// Decodings that hold both of a cache's threads until their waiters go: each a kilobyte that
// takes seconds to decode.
class BusyCache
{
public:
    BusyCache(PictureCache *cache, const QDir &dir)
    {
        const QByteArray slow = CraftedPictures::arithmeticJpeg(4000, 4000, PictureLayout::maxScans, "\x7f\x7f\x7f\x7f");
        for (int i = 0; i < 2; ++i) {
            const QString path = dir.filePath(QStringLiteral("slow%1.jpg").arg(i));
            writeFile(path, slow);
            m_waiters.emplace_back(new QObject);
            cache->picture(path, QSize(400, 300), PictureCache::Within, PictureFile::NoOptions, QString(),
                           m_waiters.back().get(), PictureCache::OffThisThread);
        }
    }
    void release() { m_waiters.clear(); }

private:
    std::vector<std::unique_ptr<QObject>> m_waiters;
};

} // namespace

class TestPictureCache : public QObject
{
    Q_OBJECT

private slots:
    void aFileIsLookedAtOnce_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("offThisThread");   // asked so (the board, the media library)
        QTest::addColumn<bool>("atOnce");          // answered on the asking thread
        QTest::addColumn<bool>("lookedHere");      // its header read on the asking thread
        QTest::addColumn<QSize>("shown");          // invalid: refused
        QTest::addColumn<QString>("word");         // in the teacher's text of a refusal
        const QString cannot = QStringLiteral("cannot be shown");
        QTest::newRow("small picture, shown at once") << png(filled(QSize(40, 30))) << false << true << true
                                                      << QSize(40, 30) << QString();
        QTest::newRow("small file whose decoding is work") << CraftedPng::flat(2400, 1800, 1, 0) << false << false << true
                                                           << QSize(400, 300) << QString();
        QTest::newRow("small picture off the asking thread") << png(filled(QSize(40, 30))) << true << false << false
                                                             << QSize(40, 30) << QString();
        QTest::newRow("photo") << noisyPhoto(QSize(1600, 1200)) << false << false << false << QSize(400, 300)
                               << QString();
        QTest::newRow("small picture behind 3 MB of comments") << behindComments(QSize(40, 30)) << false << false
                                                               << false << QSize(40, 30) << QString();
        QTest::newRow("the same off the asking thread") << behindComments(QSize(40, 30)) << true << false << false
                                                        << QSize(40, 30) << QString();
        QTest::newRow("PNG claiming 30000 x 30000 off the asking thread")
            << CraftedPng::claiming(30000, 30000) << true << false << false << QSize() << QStringLiteral("30000 x 30000");
        QTest::newRow("PNG claiming 30000 x 30000 behind a megabyte of text")
            << claimingBehindText(30000) << false << false << false << QSize() << QStringLiteral("30000 x 30000");
        QTest::newRow("no picture off the asking thread")
            << QByteArray("../../etc/passwd\n") << true << false << false << QSize() << cannot;
    }

    // Each picture asked is opened once, its header read once: by the decoding thread, unless
    // the asker wants small pictures at once and the file is small enough to be read whole at
    // once. A refusal comes with its word for the teacher as a picture comes.
    void aFileIsLookedAtOnce()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, offThisThread);
        QFETCH(bool, atOnce);
        QFETCH(bool, lookedHere);
        QFETCH(QSize, shown);
        QFETCH(QString, word);
        if (!offThisThread)
            QCOMPARE(bytes.size() <= PictureCache::lookedAtOnce, lookedHere);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture"));
        QVERIFY(writeFile(path, bytes));
        FileOpens opens(path);
        QVERIFY(opens.isWatching());
        PictureCache cache;
        QSignalSpy decoded(&cache, &PictureCache::decoded);
        const PictureCache::Where where = offThisThread ? PictureCache::OffThisThread : PictureCache::SmallAtOnce;
        const qint64 readHere = PictureFile::readerBytesHere();
        const qint64 decodedHere = PictureFile::decodedPixelsHere();
        PictureCache::Picture picture =
            cache.picture(path, QSize(400, 300), PictureCache::Within, PictureFile::NoOptions, QString(), nullptr, where);
        QCOMPARE(picture.coming, !atOnce);
        if (!lookedHere)
            QCOMPARE(PictureFile::readerBytesHere(), readHere);
        if (!atOnce) {
            QCOMPARE(PictureFile::decodedPixelsHere(), decodedHere);
            QTRY_COMPARE_WITH_TIMEOUT(decoded.count(), 1, 60000);
            picture = cache.picture(path, QSize(400, 300), PictureCache::Within, PictureFile::NoOptions, QString(),
                                    nullptr, where);
            QVERIFY(!picture.coming);
        }
        QCOMPARE(opens.count(), 1);
        if (shown.isValid()) {
            QCOMPARE(picture.image.size(), shown);
            QCOMPARE(picture.shown, shown);
            QVERIFY(picture.teacherText.isEmpty());
        } else {
            QVERIFY(picture.image.isNull());
            QVERIFY2(picture.teacherText.contains(word), qPrintable(picture.teacherText));
        }
    }

    void limitsAreKeptWhereTheFileIsLookedAt_data()
    {
        QTest::addColumn<bool>("offThisThread");
        QTest::newRow("looked at on the asking thread") << false;
        QTest::newRow("looked at off it") << true;
    }

    // An asker's limits are kept where the header is read: a picture shown larger than the pixels
    // it has left is not decoded (its size shown is said, with nothing for the teacher), and
    // comes when asked with room for it; a file larger than the bytes it takes is refused.
    void limitsAreKeptWhereTheFileIsLookedAt()
    {
        QFETCH(bool, offThisThread);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("scan.png"));
        QVERIFY(writeFile(path, CraftedPng::flat(2400, 1800, 1, 0)));
        PictureCache cache;
        QSignalSpy decoded(&cache, &PictureCache::decoded);
        const PictureCache::Where where = offThisThread ? PictureCache::OffThisThread : PictureCache::SmallAtOnce;
        const auto ask = [&](const PictureCache::Limits &limits) {
            return cache.picture(path, QSize(400, 300), PictureCache::Within, PictureFile::NoOptions, QString(),
                                 nullptr, where, limits);
        };
        const auto answered = [&](const PictureCache::Limits &limits) {
            PictureCache::Picture picture = ask(limits);
            if (picture.coming) {
                const int before = decoded.count();
                if (!QTest::qWaitFor([&] { return decoded.count() > before; }, 60000))
                    return PictureCache::Picture();
                picture = ask(limits);
            }
            return picture;
        };
        const qint64 before = PictureFile::decodedPixels();
        PictureCache::Limits small;
        small.shownPixels = 400 * 300 - 1;
        PictureCache::Picture picture = answered(small);
        QVERIFY(picture.beyondLimit);
        QVERIFY(picture.image.isNull());
        QCOMPARE(picture.shown, QSize(400, 300));
        QVERIFY(picture.teacherText.isEmpty());
        QCOMPARE(PictureFile::decodedPixels(), before);
        // Asked again within the same limit: known, not looked at again.
        QVERIFY(ask(small).beyondLimit);

        PictureCache::Limits room;
        room.shownPixels = 400 * 300;
        picture = answered(room);
        QVERIFY(!picture.beyondLimit);
        QCOMPARE(picture.image.size(), QSize(400, 300));
        // The decoded picture is beyond a smaller limit still.
        picture = ask(small);
        QVERIFY(picture.beyondLimit);
        QVERIFY(picture.image.isNull());

        PictureCache::Limits bytes;
        bytes.fileBytes = QFileInfo(path).size() - 1;
        picture = answered(bytes);
        QVERIFY(picture.image.isNull());
        QVERIFY2(picture.error.contains(QStringLiteral("bytes")), qPrintable(picture.error));
    }

    void aFileChangedBeforeItsDecodingIsThatFile_data()
    {
        QTest::addColumn<QByteArray>("then");
        QTest::addColumn<QSize>("shown");   // invalid: refused
        QTest::newRow("another picture") << png(filled(QSize(60, 20))) << QSize(60, 20);
        QTest::newRow("a picture too large") << CraftedPng::claiming(30000, 30000) << QSize();
        QTest::newRow("no picture") << QByteArray("no picture") << QSize();
    }

    // A file put in place of the one asked for before its decoding starts: what comes (the
    // picture or its refusal, its size) is the file decoded, read once, and kept as that file's,
    // so that the asker has it when it asks again.
    void aFileChangedBeforeItsDecodingIsThatFile()
    {
        QFETCH(QByteArray, then);
        QFETCH(QSize, shown);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture.png"));
        QVERIFY(writeFile(path, png(filled(QSize(40, 30)))));
        const QString next = dir.filePath(QStringLiteral("next"));
        QVERIFY(writeFile(next, then));
        FileOpens opens(next);
        QVERIFY(opens.isWatching());
        PictureCache cache;
        QSignalSpy decoded(&cache, &PictureCache::decoded);
        BusyCache busy(&cache, QDir(dir.path()));
        QTRY_COMPARE_WITH_TIMEOUT(PictureFile::decoding(), 2, 60000);
        const auto ask = [&] {
            return cache.picture(path, QSize(400, 300), PictureCache::Within, PictureFile::NoOptions, QString(),
                                 nullptr, PictureCache::OffThisThread);
        };
        QVERIFY(ask().coming);
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(next, path));
        busy.release();
        QTRY_VERIFY_WITH_TIMEOUT(decoded.contains(QVariantList{path}), 120000);
        const PictureCache::Picture picture = ask();
        QVERIFY(!picture.coming);
        QCOMPARE(opens.count(), 1);
        if (shown.isValid()) {
            QCOMPARE(picture.image.size(), shown);
            QCOMPARE(picture.size, shown);
        } else {
            QVERIFY(picture.image.isNull());
            QVERIFY(!picture.teacherText.isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestPictureCache)
#include "tst_picturecache.moc"
