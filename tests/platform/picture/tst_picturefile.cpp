// The one reader of pictures: the size a file claims is checked before anything is decoded,
// against one bound that takes the pictures a class scans and photographs; a picture is decoded
// at the size it is shown, turned upright; a link leads only inside its folder; the pictures
// shown are decoded once for their size, large ones off the asking thread.
#include "askingthreads.h"
#include "chunkedpng.h"
#include "craftedpictures.h"
#include "craftedpng.h"
#include "metadatapictures.h"
#include "orientedjpeg.h"
#include "picturecache.h"
#include "picturefile.h"
#include "picturelayout.h"
#include "pixelwork.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <cstring>
#include <functional>

#include <sys/stat.h>

namespace {

const QColor kFill(0, 139, 139);

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray photo(const QSize &size, bool progressive)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(kFill);
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    QImageWriter writer(&bytes, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes.data();
}

QByteArray png(const QImage &image)
{
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    image.save(&bytes, "PNG");
    return bytes.data();
}

// Stripes and a ramp: any seam or shift of the scaling shows.
QImage pattern(const QSize &size, QImage::Format format)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    for (int x = 0; x < size.width(); ++x)
        painter.fillRect(x, 0, 1, size.height(), QColor::fromHsv(x * 300 / size.width(), 200, 220));
    for (int y = 0; y < size.height(); y += 37)
        painter.fillRect(0, y, size.width(), 5, Qt::black);
    painter.end();
    return PixelWork::converted(image, format);
}

// A file read without a buffer of its own, as the walk reads a picture file (one system read for
// each of its reads), counting them.
class CountedReads : public QBuffer
{
public:
    explicit CountedReads(const QByteArray &bytes)
    {
        setData(bytes);
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    int reads = 0;
    qint64 bytesRead = 0;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        ++reads;
        const qint64 read = QBuffer::readData(data, maxSize);
        bytesRead += qMax<qint64>(0, read);
        return read;
    }
};

// A PNG as libpng writes it: its picture data in chunks of 8 KB.
QByteArray pngInChunks()
{
    QImage image(1200, 900, QImage::Format_RGB32);
    const QByteArray bytes = CraftedPictures::noise(image.sizeInBytes());
    std::memcpy(image.bits(), bytes.constData(), size_t(bytes.size()));
    return png(image);
}

using Walk = std::function<PictureLayout(QIODevice *)>;

PictureLayout walked(const Walk &walk, const QByteArray &file)
{
    QBuffer device;
    device.setData(file);
    device.open(QIODevice::ReadOnly);
    return walk(&device);
}

// A small photo with segments after its start.
QByteArray jpegWith(const QByteArray &segments)
{
    const QByteArray plain = photo(QSize(64, 48), false);
    return plain.left(2) + segments + plain.mid(2);
}

// A small PNG with chunks after its header.
QByteArray pngWith(const QByteArray &chunks)
{
    const QByteArray plain = CraftedPng::flat(40, 30);
    return plain.left(33) + chunks + plain.mid(33);
}

// A small GIF with blocks before its image.
QByteArray gifWith(const QByteArray &blocks)
{
    const QByteArray plain = CraftedPictures::gif(QSize(16, 16), {QSize(16, 16)});
    return plain.left(19) + blocks + plain.mid(19);
}

// count tags the reader does not know, each of one short.
QVector<CraftedPictures::TiffTag> unknownTags(int count)
{
    QVector<CraftedPictures::TiffTag> tags;
    for (int i = 0; i < count; ++i)
        tags.append({quint16(40000 + i), 3, QByteArray(2, '\1')});
    return tags;
}

bool readsTiff()
{
    return QImageReader::supportedImageFormats().contains("tiff");
}

} // namespace

Q_DECLARE_METATYPE(AskingThreads::Asker)
Q_DECLARE_METATYPE(Walk)

class TestPictureFile : public QObject
{
    Q_OBJECT
private slots:
    void boundsAndScaling_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QSize>("fit");
        QTest::addColumn<QSize>("read");
        QTest::addColumn<bool>("refused");
        QTest::newRow("small picture as it is") << QByteArray("png 40x30") << QSize(640, 480) << QSize(40, 30) << false;
        QTest::newRow("no place given") << QByteArray("png 2400x1800") << QSize() << QSize(2400, 1800) << false;
        QTest::newRow("large picture to the board") << QByteArray("png 2400x1800") << QSize(800, 600) << QSize(800, 600)
                                                    << false;
        QTest::newRow("photo to the screen") << QByteArray("jpg 3200x2400") << QSize(1600, 900) << QSize(1200, 900)
                                             << false;
        // What a class scans and photographs, decoded whole (PNG) and shown on a page.
        QTest::newRow("A3 sheet scanned at 300 dpi") << QByteArray("grey 3508x4961") << QSize(800, 600)
                                                     << QSize(424, 600) << false;
        QTest::newRow("A4 sheet scanned at 600 dpi") << QByteArray("grey 4961x7016") << QSize(800, 600)
                                                     << QSize(424, 600) << false;
        QTest::newRow("5000 x 5000") << QByteArray("png 5000x5000") << QSize(800, 600) << QSize(600, 600) << false;
        QTest::newRow("6000 x 4000") << QByteArray("png 6000x4000") << QSize(800, 600) << QSize(800, 533) << false;
        QTest::newRow("A3 sheet scanned at 600 dpi") << QByteArray("grey 7016x9921") << QSize(800, 600)
                                                     << QSize(424, 600) << false;
        QTest::newRow("claims just beyond the bound") << QByteArray("claims 8500x8500x8") << QSize(800, 600) << QSize()
                                                      << true;
        QTest::newRow("claims 30000 x 30000") << QByteArray("claims 30000x30000x8") << QSize(1600, 900) << QSize()
                                              << true;
        QTest::newRow("16-bit beyond the memory bound") << QByteArray("claims 8000x5000x16") << QSize(1600, 900)
                                                        << QSize() << true;
        QTest::newRow("no picture") << QByteArray("text") << QSize(1600, 900) << QSize() << false;
    }

    void boundsAndScaling()
    {
        QFETCH(QByteArray, kind);
        QFETCH(QSize, fit);
        QFETCH(QSize, read);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("picture.png"));
        const QList<QByteArray> words = kind.split(' ');
        const QList<QByteArray> size = words.value(1).split('x');
        if (words.first() == "png" || words.first() == "jpg" || words.first() == "grey") {
            QImage image(size.at(0).toInt(), size.at(1).toInt(),
                         words.first() == "grey" ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
            image.fill(words.first() == "grey" ? QColor(qGray(kFill.rgb()), qGray(kFill.rgb()), qGray(kFill.rgb())) : kFill);
            if (words.first() == "jpg")
                path = dir.filePath(QStringLiteral("photo.jpg"));
            QVERIFY(image.save(path));
        } else if (words.first() == "claims") {
            QVERIFY(writeFile(path, CraftedPng::claiming(size.at(0).toUInt(), size.at(1).toUInt(), quint8(size.at(2).toUInt()))));
        } else {
            QVERIFY(writeFile(path, "not a picture\n"));
        }
        const PictureFile header(path);
        QCOMPARE(header.tooLarge(fit), refused);
        const qint64 before = PictureFile::decodedPixels();
        QString error;
        const QImage image = PictureFile::read(path, fit, PictureFile::maxPixels, &error);
        QCOMPARE(image.isNull() ? QSize() : image.size(), read);
        if (refused) {
            QCOMPARE(PictureFile::decodedPixels(), before);
            QVERIFY(!error.isEmpty());
            // The teacher is told the size.
            QVERIFY2(header.teacherText().contains(QString::fromLatin1(size.at(0))), qPrintable(header.teacherText()));
        } else if (read.isValid()) {
            QVERIFY(error.isEmpty());
            QVERIFY(header.teacherText().isEmpty());
            const QColor shown = image.pixelColor(read.width() / 2, read.height() / 2);
            if (words.first() == "grey")
                QVERIFY(qAbs(qGray(shown.rgb()) - qGray(kFill.rgb())) < 8);
            else
                QCOMPARE(shown.rgb() & 0xF0F0F0, kFill.rgb() & 0xF0F0F0);
        } else {
            QVERIFY(!error.isEmpty());
            QVERIFY(!header.teacherText().isEmpty());
        }
    }

    // What the decoder holds and works through comes from the file's structure, not from the size
    // its header names: JPEG headers of huge sizes and progressive coefficients are refused at
    // once, scans beyond any writer's are refused before a decoder sees them, a GIF image larger
    // than its screen is refused, and a file whose decoder works through much (many GIF images,
    // an XPM's colours) is decoded off the asking thread. Ordinary pictures are shown.
    void structureDecides_data()
    {
        using namespace CraftedPictures;
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("atOnce");
        QTest::addColumn<QString>("word");   // in the teacher's text: refused
        QTest::addColumn<QSize>("shown");    // decoded at this size: shown
        QTest::addColumn<bool>("teal");
        const QByteArray grey("\x11", 1);
        const QString tooLarge = QStringLiteral("too large");
        const QString cannot = QStringLiteral("cannot be shown");
        QTest::newRow("progressive JPEG header of 30000 x 30000")
            << "huge.jpg" << jpeg(30000, 30000, true) << true << tooLarge << QSize() << false;
        QTest::newRow("baseline JPEG header of 65500 x 65500")
            << "huge.jpg" << jpeg(65500, 65500, false) << true << QStringLiteral("65500") << QSize() << false;
        QTest::newRow("progressive 4:4:4 JPEG header of 8485 x 8485: its coefficients")
            << "square.jpg" << jpeg(8485, 8485, true) << true << QStringLiteral("8485") << QSize() << false;
        QTest::newRow("baseline 4:4:4 JPEG header of 8485 x 8485")
            << "square.jpg" << jpeg(8485, 8485, false) << false << QString() << QSize(300, 300) << false;
        QTest::newRow("progressive JPEG of 2000 empty scans")
            << "scans.jpg" << jpeg(2000, 2000, true, 2000, grey) << false << cannot << QSize() << false;
        QTest::newRow("progressive JPEG of 20000 empty scans")
            << "scans.jpg" << jpeg(2000, 2000, true, 20000, grey) << false << cannot << QSize() << false;
        QTest::newRow("small progressive JPEG of 1000 empty scans")
            << "scans.jpg" << jpeg(64, 64, true, 1000, grey) << true << cannot << QSize() << false;
        QTest::newRow("progressive JPEG of 100 empty scans")
            << "scans.jpg" << jpeg(2000, 2000, true, 100, grey) << false << QString() << QSize(300, 300) << false;
        QTest::newRow("photo") << "photo.jpg" << photo(QSize(1600, 1200), false) << false << QString() << QSize(400, 300)
                               << true;
        QTest::newRow("progressive photo")
            << "photo.jpg" << photo(QSize(1600, 1200), true) << false << QString() << QSize(400, 300) << true;
        QTest::newRow("GIF of a small screen holding a huge image")
            << "huge.gif" << gif(QSize(16, 16), {QSize(65535, 65535)}, 100000) << true << cannot << QSize() << false;
        QTest::newRow("GIF image one row taller than its screen")
            << "taller.gif" << gif(QSize(16, 16), {QSize(16, 17)}) << true << cannot << QSize() << false;
        QTest::newRow("GIF of a small screen holding many images")
            << "many.gif" << gif(QSize(16, 16), QVector<QSize>(5000, QSize(16, 16))) << false << QString() << QSize(16, 16)
            << true;
        QTest::newRow("GIF") << "plain.gif" << gif(QSize(64, 48), {QSize(64, 48)}) << true << QString() << QSize(64, 48)
                             << true;
        // Its decoder makes a picture of the whole screen, however small the image on it.
        QTest::newRow("GIF of a 16000 x 16000 screen holding a 16 x 16 image")
            << "screen.gif" << gif(QSize(16000, 16000), {QSize(16, 16)}) << true << QStringLiteral("16000 x 16000")
            << QSize() << false;
        QTest::newRow("GIF of a 3000 x 2000 screen holding a 16 x 16 image")
            << "screen.gif" << gif(QSize(3000, 2000), {QSize(16, 16)}) << false << QString() << QSize(400, 266) << false;
        QTest::newRow("XPM claiming ten million colours")
            << "claims.xpm" << xpmClaiming(10'000'000) << true << cannot << QSize() << false;
        QTest::newRow("XPM of a small picture with many colours")
            << "colours.xpm" << xpm(16, 16, 100000) << false << QString() << QSize(16, 16) << true;
        QTest::newRow("XPM") << "plain.xpm" << xpm(16, 16, 2) << true << QString() << QSize(16, 16) << true;
        QImage small(40, 30, QImage::Format_RGB32);
        small.fill(kFill);
        QTest::newRow("PNG") << "plain.png" << png(small) << true << QString() << QSize(40, 30) << true;
    }

    void structureDecides()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, atOnce);
        QFETCH(QString, word);
        QFETCH(QSize, shown);
        QFETCH(bool, teal);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(writeFile(path, bytes));
        PictureCache cache;
        QSignalSpy decoded(&cache, &PictureCache::decoded);
        const qint64 before = PictureFile::decodedPixels();
        PictureCache::Picture picture = cache.picture(path, QSize(400, 300));
        QCOMPARE(picture.coming, !atOnce);
        if (!atOnce) {
            QTRY_COMPARE_WITH_TIMEOUT(decoded.count(), 1, 60000);
            picture = cache.picture(path, QSize(400, 300));
        }
        QCOMPARE(picture.image.isNull() ? QSize() : picture.image.size(), shown);
        if (!shown.isValid()) {
            QVERIFY2(picture.teacherText.contains(word), qPrintable(picture.teacherText));
            QCOMPARE(PictureFile::decodedPixels(), before);
            // Read alone, refused alike.
            QString error;
            QVERIFY(PictureFile::read(path, QSize(400, 300), PictureFile::maxPixels, &error).isNull());
            QVERIFY(!error.isEmpty());
        } else if (teal) {
            const QColor middle = picture.image.pixelColor(shown.width() / 2, shown.height() / 2);
            QCOMPARE(middle.rgb() & 0xF0F0F0, kFill.rgb() & 0xF0F0F0);
        }
    }

    // A progressive JPEG, or one whose first scan leaves components out, keeps the coefficients
    // of the whole stored picture whatever size it is decoded at: 128 bytes for each block of
    // each component; a baseline one keeps a few rows.
    void decoderHoldsCoefficients_data()
    {
        QTest::addColumn<bool>("progressive");
        QTest::addColumn<QByteArray>("sampling");
        QTest::addColumn<qint64>("coefficients");
        QTest::newRow("baseline 4:4:4") << false << QByteArray("\x11\x11\x11", 3) << qint64(0);
        QTest::newRow("progressive grey") << true << QByteArray("\x11", 1) << qint64(500 * 500 * 128);
        QTest::newRow("progressive 4:2:0") << true << QByteArray("\x22\x11\x11", 3) << qint64(500 * 500 * 128 * 3 / 2);
        QTest::newRow("progressive 4:4:4") << true << QByteArray("\x11\x11\x11", 3) << qint64(500 * 500 * 128 * 3);
    }

    void decoderHoldsCoefficients()
    {
        QFETCH(bool, progressive);
        QFETCH(QByteArray, sampling);
        QFETCH(qint64, coefficients);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("header.jpg"));
        QVERIFY(writeFile(path, CraftedPictures::jpeg(4000, 4000, progressive, 1, sampling)));
        const PictureFile file(path);
        QVERIFY2(file.isPicture(), qPrintable(file.error()));
        // Shown at an eighth: the decoder produces 500 x 500, and scales them to 300 x 300.
        const qint64 produced = 500 * 500 * (sampling.size() == 1 ? 1 : 4) + 300 * 300 * 4;
        const qint64 bytes = file.decodeBytes(QSize(400, 300));
        QVERIFY2(bytes >= coefficients + produced && bytes < coefficients + 2 * produced + 500 * 500 * 4,
                 qPrintable(QString::number(bytes)));
    }

    // A GIF's first image on a larger screen is decoded alone, and put on its screen as the
    // decoder itself would have made it: the rest cleared to the background, or to nothing.
    void gifImageOnALargerScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QRect>("image");
        QTest::addColumn<bool>("transparent");
        QTest::newRow("small image on a large screen") << QSize(2000, 1500) << QRect(600, 300, 200, 150) << false;
        QTest::newRow("the same, transparent around it") << QSize(2000, 1500) << QRect(600, 300, 200, 150) << true;
        QTest::newRow("image at the screen's corner") << QSize(1600, 1200) << QRect(0, 0, 800, 600) << false;
        QTest::newRow("image running off the screen") << QSize(1600, 1200) << QRect(1200, 900, 800, 600) << true;
    }

    void gifImageOnALargerScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(QRect, image);
        QFETCH(bool, transparent);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("screen.gif"));
        QVERIFY(writeFile(path, CraftedPictures::gifOnScreen(screen, image, transparent)));
        const qint64 before = PictureFile::decodedPixels();
        PictureFile file(path);
        QCOMPARE(file.size(), screen);
        const QImage shown = file.read(QSize(400, 300));
        QVERIFY2(!shown.isNull(), qPrintable(file.error()));
        QCOMPARE(shown.size(), screen.scaled(QSize(400, 300), Qt::KeepAspectRatio));
        // The decoder made the image and a row and a column beside it, not the screen.
        QCOMPARE(PictureFile::decodedPixels() - before, qint64(image.width() + 1) * (image.height() + 1));
        // As the decoder makes the whole screen.
        const QImage whole = PixelWork::converted(QImageReader(path).read(), QImage::Format_ARGB32);
        const qreal scale = qreal(shown.width()) / screen.width();
        const QPoint inside = QRect(image.topLeft() * scale, image.size() * scale).center();
        const QPoint outside(2, shown.height() - 3);
        for (const QPoint &at : {inside, outside}) {
            const QColor ours = shown.pixelColor(at);
            const QColor theirs = whole.pixelColor(QPoint(int(at.x() / scale), int(at.y() / scale)));
            QVERIFY2(qAbs(ours.alpha() - theirs.alpha()) < 8
                         && (theirs.alpha() == 0 || (ours.rgb() & 0xF0F0F0) == (theirs.rgb() & 0xF0F0F0)),
                     qPrintable(QStringLiteral("at %1,%2: %3 instead of %4")
                                    .arg(at.x()).arg(at.y()).arg(ours.name(QColor::HexArgb), theirs.name(QColor::HexArgb))));
        }
        QCOMPARE(shown.pixelColor(inside).rgb() & 0xF0F0F0, kFill.rgb() & 0xF0F0F0);
    }

    // The XPM reader keeps a table of every colour the file lists, whatever the picture's size.
    void colourTableIsCounted()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("colours.xpm"));
        const int colours = 200'000;
        QVERIFY(writeFile(path, CraftedPictures::xpm(16, 16, colours)));
        const PictureFile file(path);
        QVERIFY2(file.isPicture(), qPrintable(file.error()));
        QVERIFY(!file.tooLarge());
        // About 48 bytes a colour, as measured of the reader.
        QVERIFY2(file.decodeBytes(QSize()) >= qint64(colours) * 48, qPrintable(QString::number(file.decodeBytes(QSize()))));
    }

    // A decoding nobody waits for ends while it runs, before it has made its picture: the cache
    // that goes (as at the program's end) returns with its decoder stopped, and a waiter that
    // goes (a page or board left) stops it. The picture: a kilobyte of arithmetic-coded scans
    // that takes seconds to decode, reading nothing more after its first read.
    void aDecodingEndsWithWhoWaits_data()
    {
        QTest::addColumn<bool>("cacheGoes");
        QTest::newRow("the cache goes") << true;
        QTest::newRow("the waiter goes") << false;
    }

    void aDecodingEndsWithWhoWaits()
    {
        QFETCH(bool, cacheGoes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("slow.jpg"));
        QVERIFY(writeFile(path, CraftedPictures::arithmeticJpeg(4000, 4000, PictureLayout::maxScans, "\x7f\x7f\x7f\x7f")));
        QVERIFY(QFileInfo(path).size() < 2000);
        auto *cache = new PictureCache;
        auto *waiter = new QObject;
        const qint64 before = PictureFile::decodedPixels();
        QVERIFY(cache->picture(path, QSize(400, 300), PictureCache::Within, PictureFile::NoOptions, QString(), waiter)
                    .coming);
        QTRY_COMPARE_WITH_TIMEOUT(PictureFile::decoding(), 1, 60000);
        if (cacheGoes) {
            delete cache;
            QCOMPARE(PictureFile::decoding(), 0);
            delete waiter;
        } else {
            delete waiter;
            QTRY_COMPARE_WITH_TIMEOUT(PictureFile::decoding(), 0, 60000);
            delete cache;
        }
        // Ended before its picture was made.
        QCOMPARE(PictureFile::decodedPixels(), before);
    }

    // A large picture is scaled across a band of rows at a time, then down a band of columns at
    // a time, in pieces side by side, whatever its format (the scaler's own, converted in place,
    // or converted a band at a time): the same picture as the two passes made whole, with no
    // seam between bands, and within a few levels of Qt's scaling of it whole.
    void scaledInBandsAsWhole_data()
    {
        QTest::addColumn<int>("format");
        QTest::newRow("grey") << int(QImage::Format_Grayscale8);
        QTest::newRow("palette") << int(QImage::Format_Indexed8);
        QTest::newRow("16-bit grey") << int(QImage::Format_Grayscale16);
        QTest::newRow("with alpha") << int(QImage::Format_ARGB32);
        QTest::newRow("colour") << int(QImage::Format_RGB32);
        QTest::newRow("16-bit colour with alpha") << int(QImage::Format_RGBA64);
    }

    void scaledInBandsAsWhole()
    {
        QFETCH(int, format);
        // Wide enough for a band of a few hundred rows: several bands.
        const QImage stored = pattern(QSize(3000, 2000), QImage::Format(format));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pattern.png"));
        QVERIFY(stored.save(path));
        // Scaled and converted where Qt does not split the work, as PictureFile does.
        const QImage whole =
            PixelWork::converted(PixelWork::smoothScaled(QImage(path), QSize(450, 300)), QImage::Format_ARGB32);
        PictureFile file(path);
        const QImage banded = PixelWork::converted(file.read(QSize(450, 300)), QImage::Format_ARGB32);
        QCOMPARE(banded.size(), whole.size());
        int worst = 0;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                const QRgb a = whole.pixel(x, y);
                const QRgb b = banded.pixel(x, y);
                worst = std::max({worst, qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)),
                                  qAbs(qBlue(a) - qBlue(b)), qAbs(qAlpha(a) - qAlpha(b))});
            }
        }
        QVERIFY2(worst <= 3, qPrintable(QString::number(worst)));
        // Exactly the picture scaled across whole and then down whole: no seam between bands.
        const QImage twoPasses = AskingThreads::askedBy<QImage>(AskingThreads::GlobalPool, [&] {
            QImage picture(path);
            picture = picture.convertToFormat(picture.depth() == 64        ? QImage::Format_RGBA64_Premultiplied
                                              : picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                          : QImage::Format_RGB32);
            return picture.scaled(450, picture.height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .scaled(450, 300, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_ARGB32);
        });
        QCOMPARE(banded, twoPasses);
    }

    // A photo taken upright with a phone: stored across, marked to be turned. It is sized and
    // shown upright, and fits a landscape box as a portrait picture.
    void photoTakenUpright_data()
    {
        QTest::addColumn<QSize>("stored");
        QTest::addColumn<QSize>("fit");
        QTest::addColumn<QSize>("shown");
        QTest::newRow("phone photo on a landscape label") << QSize(4032, 3024) << QSize(400, 300) << QSize(225, 300);
        QTest::newRow("small photo into a square") << QSize(400, 300) << QSize(200, 200) << QSize(150, 200);
        QTest::newRow("box larger than the photo") << QSize(400, 300) << QSize(800, 600) << QSize(300, 400);
        QTest::newRow("no box") << QSize(400, 300) << QSize() << QSize(300, 400);
    }

    void photoTakenUpright()
    {
        QFETCH(QSize, stored);
        QFETCH(QSize, fit);
        QFETCH(QSize, shown);
        // Stored: red at the left, blue at the right; upright the left comes to the top.
        QImage image(stored, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QPainter(&image).fillRect(0, 0, stored.width() / 2, stored.height(), Qt::red);
        QBuffer jpeg;
        jpeg.open(QIODevice::WriteOnly);
        QVERIFY(image.save(&jpeg, "JPEG", 95));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("upright.jpg"));
        QVERIFY(writeFile(path, OrientedJpeg::withOrientation(jpeg.data(), 6)));

        PictureFile file(path);
        QVERIFY2(file.isPicture(), qPrintable(file.error()));
        QCOMPARE(file.size(), stored.transposed());
        QCOMPARE(file.shownSize(fit), shown);
        const QImage read = file.read(fit);
        QCOMPARE(read.size(), shown);
        QCOMPARE(read.pixelColor(shown.width() / 2, shown.height() / 8).red() > 200, true);
        QCOMPARE(read.pixelColor(shown.width() / 2, shown.height() * 7 / 8).blue() > 200, true);
    }

    // A name leads through a link only to a file inside the folder when its real place is asked
    // (a text field's pictures); a name read beneath a folder (a label's) is reached through no
    // link at all, in any part.
    void linksStayInTheirFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("inPage");
        QTest::addColumn<bool>("beneath");
        QTest::newRow("picture of the folder") << "page/plain.png" << true << true;
        QTest::newRow("link to a picture of the folder") << "page/same.png" << true << false;
        QTest::newRow("link to a picture outside") << "page/away.png" << false << false;
        QTest::newRow("dangling link") << "page/dangling.png" << false << false;
        QTest::newRow("picture of a linked page folder") << "linkedpage/plain.png" << true << false;
        QTest::newRow("picture of a folder linked to one outside") << "page/elsewhere/secret.png" << false << false;
        // ".." is taken by the name, as an address of the page is: the picture of the page.
        QTest::newRow("link to a folder outside, then back up") << "page/elsewhere/../plain.png" << false << true;
        // A page names its other folders so ("../imgData/"): taken by the name.
        QTest::newRow("dot dot to another folder") << "page/../outside/secret.png" << false << true;
        QTest::newRow("dot dot out of the folder") << "page/../../secret.png" << false << false;
        QTest::newRow("pipe") << "page/pipe.png" << false << false;
    }

    void linksStayInTheirFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, inPage);
        QFETCH(bool, beneath);
        // The course, and beside it a folder and a picture of someone else.
        QTemporaryDir top;
        const QDir dir(top.filePath(QStringLiteral("course")));
        const QString stranger = top.filePath(QStringLiteral("stranger"));
        QVERIFY(dir.mkpath(QStringLiteral("page")));
        QVERIFY(dir.mkpath(QStringLiteral("outside")));
        QVERIFY(QDir().mkpath(stranger));
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(kFill);
        QVERIFY(picture.save(dir.filePath(QStringLiteral("page/plain.png"))));
        QVERIFY(picture.save(dir.filePath(QStringLiteral("outside/secret.png"))));
        QVERIFY(picture.save(stranger + QStringLiteral("/secret.png")));
        QVERIFY(picture.save(top.filePath(QStringLiteral("secret.png"))));
        QVERIFY(QFile::link(QStringLiteral("plain.png"), dir.filePath(QStringLiteral("page/same.png"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("outside/secret.png")), dir.filePath(QStringLiteral("page/away.png"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("outside/none.png")), dir.filePath(QStringLiteral("page/dangling.png"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("page")), dir.filePath(QStringLiteral("linkedpage"))));
        QVERIFY(QFile::link(stranger, dir.filePath(QStringLiteral("page/elsewhere"))));
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("page/pipe.png"))).constData(), 0600), 0);

        const QString path = dir.filePath(name);
        const QString page = dir.filePath(name.section(QLatin1Char('/'), 0, 0));
        if (!name.endsWith(QLatin1String("pipe.png")))
            QCOMPARE(!PictureFile::realPlaceIn(path, page).isEmpty(), inPage);
        PictureFile named(path, 0, PictureFile::NoOptions, dir.path());
        QVERIFY2(named.isPicture() == beneath, qPrintable(named.error()));
        if (named.isPicture())
            QCOMPARE(named.read(QSize(20, 20)).size(), QSize(20, 15));
        // Through the cache alike.
        const PictureCache::Picture shown =
            PictureCache::instance()->picture(path, QSize(20, 20), PictureCache::Within, PictureFile::NoOptions, dir.path());
        QCOMPARE(shown.image.isNull(), !beneath);
    }

    // Every picture within the bound is decoded, also one taking the whole memory of decodings
    // (a decoding never waits for more room than there is); none beyond it is. Real pictures of
    // one colour, whole: each decoded one is white in its middle.
    void decodesEveryPictureWithinTheBound_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("bitDepth");
        QTest::addColumn<bool>("decoded");
        QTest::newRow("square just within") << 8485 << 8485 << 8 << true;
        QTest::newRow("square just beyond") << 8486 << 8486 << 8 << false;
        QTest::newRow("at the bound exactly") << 9000 << 8000 << 8 << true;
        QTest::newRow("one column fewer") << 8999 << 8000 << 8 << true;
        QTest::newRow("one column more") << 9001 << 8000 << 8 << false;
        QTest::newRow("16-bit at the memory bound") << 6000 << 6000 << 16 << true;
        QTest::newRow("16-bit one column more") << 6001 << 6000 << 16 << false;
    }

    void decodesEveryPictureWithinTheBound()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, bitDepth);
        QFETCH(bool, decoded);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("flat.png"));
        QVERIFY(writeFile(path, CraftedPng::flat(quint32(width), quint32(height), quint8(bitDepth))));
        const qint64 before = PictureFile::decodedPixels();
        PictureFile file(path);
        QVERIFY2(file.isPicture(), qPrintable(file.error()));
        QCOMPARE(file.size(), QSize(width, height));
        const QSize fit(800, 600);
        QCOMPARE(file.tooLarge(fit), !decoded);
        const QImage image = file.read(fit);
        if (!decoded) {
            QVERIFY(image.isNull());
            QCOMPARE(PictureFile::decodedPixels(), before);
            QVERIFY(file.teacherText().contains(QString::number(width)));
            return;
        }
        QVERIFY2(!image.isNull(), qPrintable(file.error()));
        QCOMPARE(image.size(), QSize(width, height).scaled(fit, Qt::KeepAspectRatio));
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::white));
        QCOMPARE(PictureFile::decodedPixels() - before, qint64(width) * height);
    }

    // Qt splits the scaling of a large picture across its global pool, and the split can smash
    // the asker's stack: the scaling goes to threads of that pool (whole, or in pieces it does
    // not split), from any other thread (the GUI thread, the cache's own) and whether the JPEG
    // decoder or the reader scales. What Qt does not split stays on the asking thread.
    void largeScalingRunsWhereQtDoesNotSplitIt_data()
    {
        using namespace AskingThreads;
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("fit");
        QTest::addColumn<AskingThreads::Asker>("asker");
        QTest::addColumn<bool>("handedOver");
        QTest::newRow("large PNG, the GUI thread") << QByteArray("png") << QSize(1200, 900) << QSize(400, 300) << TestThread << true;
        QTest::newRow("large PNG, a private pool") << QByteArray("png") << QSize(1200, 900) << QSize(400, 300) << PrivatePool << true;
        QTest::newRow("large PNG, the global pool") << QByteArray("png") << QSize(1200, 900) << QSize(400, 300) << GlobalPool << false;
        QTest::newRow("small PNG") << QByteArray("png") << QSize(170, 170) << QSize(100, 100) << TestThread << false;
        QTest::newRow("JPEG scaled by its decoder, the GUI thread") << QByteArray("jpeg") << QSize(2000, 1500) << QSize(400, 300) << TestThread << true;
        QTest::newRow("JPEG scaled by its decoder, a private pool") << QByteArray("jpeg") << QSize(2000, 1500) << QSize(400, 300) << PrivatePool << true;
        QTest::newRow("JPEG at an eighth: nothing left to scale") << QByteArray("jpeg") << QSize(3200, 2400) << QSize(400, 300) << TestThread << false;
    }

    void largeScalingRunsWhereQtDoesNotSplitIt()
    {
        QFETCH(QByteArray, format);
        QFETCH(QSize, size);
        QFETCH(QSize, fit);
        QFETCH(AskingThreads::Asker, asker);
        QFETCH(bool, handedOver);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture.") + QString::fromLatin1(format));
        const QByteArray bytes = format == "png" ? CraftedPng::flat(quint32(size.width()), quint32(size.height()))
                                                : photo(size, false);
        QVERIFY(writeFile(path, bytes));
        struct Seen
        {
            QImage image;
            qint64 handedOver = 0;
        };
        const Seen seen = AskingThreads::askedBy<Seen>(asker, [&] {
            const qint64 before = PixelWork::handedOver();
            Seen here;
            here.image = PictureFile::read(path, fit);
            here.handedOver = PixelWork::handedOver() - before;
            return here;
        });
        QCOMPARE(seen.image.size(), size.scaled(fit, Qt::KeepAspectRatio));
        QCOMPARE(seen.handedOver > 0, handedOver);
    }

    // Two decodings at the bound at once, as the cache's two threads run them: each waits for
    // the other's memory, and both come.
    void twoDecodingsAtTheBoundBothCome()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("flat.png"));
        QVERIFY(writeFile(path, CraftedPng::flat(8485, 8485)));
        PictureCache cache;
        QSignalSpy decoded(&cache, &PictureCache::decoded);
        QVERIFY(cache.picture(path, QSize(400, 300)).coming);
        QVERIFY(cache.picture(path, QSize(300, 200)).coming);
        QTRY_COMPARE_WITH_TIMEOUT(decoded.count(), 2, 120000);
        QCOMPARE(cache.picture(path, QSize(400, 300)).image.size(), QSize(300, 300));
        QCOMPARE(cache.picture(path, QSize(300, 200)).image.size(), QSize(200, 200));
    }

    // An icon names in its directory a size that is not that of the picture it holds: icons are
    // not read, whatever the file is called, and nothing of them is decoded.
    void iconsAreNotRead_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("side");
        QTest::newRow("icon holding a 16000 x 16000 PNG") << "large.ico" << 1 << 16000;
        QTest::newRow("the same under a picture's name") << "large.png" << 1 << 16000;
        QTest::newRow("cursor holding a 16000 x 16000 PNG") << "large.cur" << 2 << 16000;
        QTest::newRow("small icon") << "small.ico" << 1 << 32;
    }

    void iconsAreNotRead()
    {
        QFETCH(QString, name);
        QFETCH(int, type);
        QFETCH(int, side);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(writeFile(path, CraftedPng::iconHolding(CraftedPng::flat(quint32(side), quint32(side), 1, 0), type)));
        const qint64 before = PictureFile::decodedPixels();
        const PictureFile file(path);
        QVERIFY(!file.isPicture());
        QVERIFY(!file.teacherText().isEmpty());
        QVERIFY(PictureFile::read(path, QSize(400, 300)).isNull());
        QSignalSpy decoded(PictureCache::instance(), &PictureCache::decoded);
        PictureCache::Picture shown = PictureCache::instance()->picture(path, QSize(400, 300));
        // A file larger than is read at once is looked at off the asking thread.
        if (shown.coming) {
            QTRY_COMPARE_WITH_TIMEOUT(decoded.count(), 1, 60000);
            shown = PictureCache::instance()->picture(path, QSize(400, 300));
        }
        QVERIFY(!shown.coming);
        QVERIFY(shown.image.isNull());
        QVERIFY(!shown.teacherText.isEmpty());
        QCOMPARE(PictureFile::decodedPixels(), before);
    }

    void metadataBeyondTheBoundIsHidden_data() { MetadataPictures::addRows(); }

    // A file's metadata beyond the bound is hidden from its reader before the header is read: the
    // reader of the header (on the asking thread) and the decoder are each given little of it,
    // what the reader keeps of it as text stays within the bound, and the picture is read all
    // the same; through the cache, the asking thread reads no more of it.
    void metadataBeyondTheBoundIsHidden()
    {
        QFETCH(QByteArray, file);
        const qint64 given = MetadataPictures::given(PictureLayout::maxMetadataBytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture"));
        QVERIFY(writeFile(path, file));
        const qint64 before = PictureFile::readerBytesHere();
        PictureFile picture(path);
        QVERIFY2(picture.isPicture(), qPrintable(picture.error()));
        QCOMPARE(picture.size(), MetadataPictures::size());
        QVERIFY2(PictureFile::readerBytesHere() - before <= given,
                 qPrintable(QString::number(PictureFile::readerBytesHere() - before)));
        const QImage image = picture.read();
        QCOMPARE(image.size(), MetadataPictures::size());
        QVERIFY2(PictureFile::readerBytesHere() - before <= 2 * given,
                 qPrintable(QString::number(PictureFile::readerBytesHere() - before)));
        qint64 text = 0;
        const QStringList keys = image.textKeys();
        for (const QString &key : keys)
            text += key.size() + image.text(key).size();
        QVERIFY2(text <= PictureLayout::maxMetadataBytes, qPrintable(QString::number(text)));

        PictureCache cache;
        QSignalSpy decoded(&cache, &PictureCache::decoded);
        const qint64 asking = PictureFile::readerBytesHere();
        const PictureCache::Picture asked = cache.picture(path, QSize(400, 300));
        // The header, and the decoding where it is small.
        QVERIFY2(PictureFile::readerBytesHere() - asking <= 2 * given,
                 qPrintable(QString::number(PictureFile::readerBytesHere() - asking)));
        if (asked.coming)
            QTRY_COMPARE_WITH_TIMEOUT(decoded.count(), 1, 60000);
        QCOMPARE(cache.picture(path, QSize(400, 300)).image.size(), MetadataPictures::size());
    }

    void metadataHiddenInManyPartsIsRefused_data()
    {
        QTest::addColumn<int>("parts");
        QTest::addColumn<bool>("read");
        QTest::newRow("a few parts short of the most") << PictureLayout::maxHiddenParts - 10 << true;
        QTest::newRow("more parts than the most") << PictureLayout::maxHiddenParts + 10 << false;
    }

    // Metadata beyond the bound between other segments is hidden part by part; a file of more
    // such parts than any writer makes is refused before its reader is given anything.
    void metadataHiddenInManyPartsIsRefused()
    {
        QFETCH(int, parts);
        QFETCH(bool, read);
        const auto segment = [](int code, const QByteArray &body) {
            QByteArray out = QByteArray("\xff", 1) + char(code) + QByteArray(2, '\0') + body;
            qToBigEndian(quint16(body.size() + 2), out.data() + 2);
            return out;
        };
        // Three full segments of metadata and most of a fourth fill the bound; then each comment
        // is beyond what is left, and a table between two keeps them apart.
        const QByteArray full = segment(0xE3, QByteArray(65533, 'a'));
        const int left = int(PictureLayout::maxMetadataBytes - 3 * full.size()) - 100;
        const QByteArray table = QByteArray(1, '\0') + QByteArray(64, '\1');
        const QByteArray between = segment(0xFE, QByteArray(8200, 'c')) + segment(0xDB, table);
        const QByteArray plain = photo(QSize(64, 48), false);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("scattered.jpg"));
        QVERIFY(writeFile(path, plain.left(2) + full.repeated(3) + segment(0xE3, QByteArray(left - 4, 'a'))
                                    + between.repeated(parts) + plain.mid(2)));
        const qint64 before = PictureFile::readerBytesHere();
        PictureFile file(path);
        QVERIFY2(file.isPicture() == read, qPrintable(file.error()));
        if (read) {
            QCOMPARE(file.read().size(), QSize(64, 48));
        } else {
            QVERIFY2(file.error().contains(QStringLiteral("parts")), qPrintable(file.error()));
            QCOMPARE(PictureFile::readerBytesHere(), before);
            QVERIFY(file.read().isNull());
            QCOMPARE(file.teacherText(), PictureFile::tr("This file cannot be shown as a picture."));
        }
    }

    // Metadata within the bound reaches the reader, in file order while it fits: a comment, and
    // the orientation of a photo behind more than the bound of comments.
    void metadataWithinTheBoundIsRead()
    {
        QTemporaryDir dir;
        const QByteArray plain = photo(QSize(64, 48), false);
        const auto comment = [](const QByteArray &text) {
            QByteArray out = QByteArray("\xff\xfe", 2) + QByteArray(2, '\0') + text;
            qToBigEndian(quint16(text.size() + 2), out.data() + 2);
            return out;
        };
        const QString commented = dir.filePath(QStringLiteral("commented.jpg"));
        QVERIFY(writeFile(commented, plain.left(2) + comment("Taken at the class trip") + plain.mid(2)));
        QCOMPARE(PictureFile(commented).read().text(QStringLiteral("Description")), QStringLiteral("Taken at the class trip"));

        const QString upright = dir.filePath(QStringLiteral("upright.jpg"));
        QVERIFY(writeFile(upright, plain.left(2) + comment(QByteArray(60000, 'c')).repeated(20)
                                       + OrientedJpeg::withOrientation(plain, 6).mid(2)));
        PictureFile file(upright);
        QCOMPARE(file.size(), QSize(48, 64));
        QCOMPARE(file.read().size(), QSize(48, 64));
    }

    // The walk over a file's structure reads it in reads of full size whatever it skips: a GIF's
    // sub-blocks of at most 255 bytes, a PNG's chunks of picture data, small segments; over a
    // file of large segments it seeks, and reads little of it.
    void walkReadsInReadsOfFullSize_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Walk>("walk");
        QTest::addColumn<int>("largeParts");   // how many; none: a walk in small steps
        const Walk gif = [](QIODevice *device) { return PictureLayout::gif(device); };
        const Walk wholePng = [](QIODevice *device) { return PictureLayout::png(device, true); };
        const Walk wholeJpeg = [](QIODevice *device) { return PictureLayout::jpeg(device, true); };
        const auto comment = [](int bytes) { return CraftedPictures::jpegSegment(0xFE, QByteArray(bytes, 'c')); };
        const QByteArray plain = photo(QSize(64, 48), false);
        QTest::newRow("animated GIF of 60 frames") << CraftedPictures::animatedGif(QSize(640, 480), 60, 200'000) << gif
                                                   << 0;
        QTest::newRow("GIF after 20,000 comments of 255 bytes") << CraftedPictures::gifAfterComments(20'000, 255) << gif
                                                                << 0;
        QTest::newRow("PNG of picture data in chunks of 8 KB") << pngInChunks() << wholePng << 0;
        QTest::newRow("JPEG after 2,000 comments of 1 KB")
            << plain.left(2) + comment(1000).repeated(2000) + plain.mid(2) << wholeJpeg << 0;
        // Large segments one after another, of any length: each is sought over, however many
        // follow (the largest a segment holds too, which runs on just past a read of full size).
        for (const int bytes : {20'000, 65'000, 65'533})
            QTest::newRow(qPrintable(QStringLiteral("JPEG after 1,000 comments of %1 bytes").arg(bytes)))
                << plain.left(2) + comment(bytes).repeated(1000) + plain.mid(2) << wholeJpeg << 1000;
        QTest::newRow("PNG of picture data in chunks of 64 KB")
            << pngWith(CraftedPng::chunk("IDAT", QByteArray(65'524, 'd')).repeated(200)) << wholePng << 200;
    }

    void walkReadsInReadsOfFullSize()
    {
        QFETCH(QByteArray, file);
        QFETCH(Walk, walk);
        QFETCH(int, largeParts);
        CountedReads device(file);
        const PictureLayout layout = walk(&device);
        QVERIFY2(layout.error().isEmpty(), qPrintable(layout.error()));
        const QString counted = QStringLiteral("%1 reads, %2 bytes of %3").arg(device.reads).arg(device.bytesRead).arg(file.size());
        if (largeParts) {
            // A read for each part's header, a small one.
            QVERIFY2(device.bytesRead <= file.size() / 32, qPrintable(counted));
            QVERIFY2(device.reads <= largeParts + 4, qPrintable(counted));
        } else {
            QVERIFY2(device.reads <= file.size() / PictureLayout::readBytes + 2, qPrintable(counted));
            QVERIFY2(device.bytesRead <= file.size() + PictureLayout::readBytes, qPrintable(counted));
        }
    }

    // Each format's parts are counted as its reader walks them: a file of the most is read, one
    // of a part more is not.
    void partsBeyondTheMostAreRefused_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Walk>("walk");
        QTest::addColumn<bool>("refused");
        const Walk wholeJpeg = [](QIODevice *device) { return PictureLayout::jpeg(device, true); };
        const Walk wholePng = [](QIODevice *device) { return PictureLayout::png(device, true); };
        const Walk gif = [](QIODevice *device) { return PictureLayout::gif(device); };
        const Walk tiff = [](QIODevice *device) { return PictureLayout::tiff(device); };
        const int jpegParts = walked(wholeJpeg, jpegWith({})).parts();
        const int pngParts = walked(wholePng, pngWith({})).parts();
        const int gifParts = walked(gif, gifWith({})).parts();
        const int tiffParts = walked(tiff, CraftedPictures::tiff(false, false, {})).parts();
        const QByteArray app0("\xff\xe0\x00\x02", 4);
        const QByteArray chunk = CraftedPng::chunk("ruNs", QByteArray());
        const QByteArray extension("\x21\xfe\x00", 3);
        const QByteArray emptyData = CraftedPng::chunk("IDAT", QByteArray());
        for (const int over : {0, 1}) {
            const QByteArray name = over ? "a part more than the most" : "the most parts";
            QTest::newRow("JPEG: " + name) << jpegWith(app0.repeated(PictureLayout::maxJpegParts - jpegParts + over))
                                           << wholeJpeg << bool(over);
            QTest::newRow("PNG: " + name) << pngWith(chunk.repeated(PictureLayout::maxPngParts - pngParts + over))
                                          << wholePng << bool(over);
            QTest::newRow("PNG of empty data chunks: " + name)
                << pngWith(emptyData.repeated(PictureLayout::maxPngParts - pngParts + over)) << wholePng << bool(over);
            QTest::newRow("GIF: " + name) << gifWith(extension.repeated(PictureLayout::maxGifParts - gifParts + over))
                                          << gif << bool(over);
            QTest::newRow("TIFF: " + name)
                << CraftedPictures::tiff(true, false, unknownTags(PictureLayout::maxTiffParts - tiffParts + over)) << tiff
                << bool(over);
        }
        // The picture's data, in chunks of any size its writer likes but next to nothing, is not
        // counted, however many chunks.
        const int more = PictureLayout::maxPngParts - pngParts + 1;
        const int least = PictureLayout::minPngDataChunkBytes;
        QTest::newRow("PNG of data chunks just too small, a part more than the most")
            << pngWith(CraftedPng::chunk("IDAT", QByteArray(least - 1, 'd')).repeated(more)) << wholePng << true;
        QTest::newRow("PNG of data chunks large enough, as many")
            << pngWith(CraftedPng::chunk("IDAT", QByteArray(least, 'd')).repeated(more)) << wholePng << false;
    }

    void partsBeyondTheMostAreRefused()
    {
        QFETCH(QByteArray, file);
        QFETCH(Walk, walk);
        QFETCH(bool, refused);
        const PictureLayout layout = walked(walk, file);
        QCOMPARE(layout.error().contains(QStringLiteral("parts")), refused);
        QVERIFY2(refused || layout.error().isEmpty(), qPrintable(layout.error()));
    }

    // The metadata a reader is given is counted to the byte: a file of metadata at the bound
    // gives it all, one of a byte more hides a part.
    void metadataCountedToTheByte_data()
    {
        using CraftedPictures::jpegSegment;
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Walk>("walk");
        QTest::addColumn<bool>("given");
        const Walk jpeg = [](QIODevice *device) { return PictureLayout::jpeg(device, true); };
        const Walk png = [](QIODevice *device) { return PictureLayout::png(device, true); };
        const Walk tiff = [](QIODevice *device) { return PictureLayout::tiff(device); };
        const qint64 most = PictureLayout::maxMetadataBytes;
        // A segment or chunk counted as bytes bytes: its marker and length, or its length, type
        // and check, are counted with it.
        const auto exif = [](qint64 bytes) { return jpegSegment(0xE1, QByteArray(int(bytes) - 4, 'e')); };
        const auto comment = [](qint64 bytes) { return jpegSegment(0xFE, QByteArray(int(bytes) - 4, 'c')); };
        const auto chunk = [](const char *type, qint64 bytes) { return CraftedPng::chunk(type, QByteArray(int(bytes) - 12, 't')); };
        // A compressed text whose chunk and inflated text come to bytes.
        const auto compressed = [](qint64 bytes) {
            const QByteArray keyword("Comment\0\0", 9);   // and the method
            for (qint64 text = bytes - 12 - 9;; --text) {
                const QByteArray deflated = qCompress(QByteArray(int(text), 'z'), 9).mid(4);
                if (12 + keyword.size() + deflated.size() + text == bytes)
                    return CraftedPng::chunk("zTXt", keyword + deflated);
            }
        };
        for (const int over : {0, 1}) {
            const QByteArray name = over ? "a byte over the bound" : "at the bound";
            QTest::newRow("JPEG Exif: " + name) << jpegWith(exif(0x10000).repeated(3) + exif(0x10000 + over)) << jpeg
                                                << !over;
            // A comment is kept eight times over.
            QTest::newRow("JPEG comment: " + name)
                << jpegWith(exif(0x10000 + over) + comment((most - 0x10000) / 8)) << jpeg << !over;
            QTest::newRow("PNG chunk: " + name) << pngWith(chunk("ruNs", most + over)) << png << !over;
            QTest::newRow("PNG text: " + name) << pngWith(chunk("ruNs", 64 + over) + chunk("tEXt", (most - 64) / 8))
                                               << png << !over;
            QTest::newRow("PNG compressed text: " + name) << pngWith(compressed(most / 8 + over)) << png << !over;
            QTest::newRow("TIFF description: " + name)
                << CraftedPictures::tiff(false, false, {{270, 2, QByteArray(int(most + over), 'd')}}) << tiff << !over;
        }
    }

    void metadataCountedToTheByte()
    {
        QFETCH(QByteArray, file);
        QFETCH(Walk, walk);
        QFETCH(bool, given);
        const PictureLayout layout = walked(walk, file);
        QVERIFY2(layout.error().isEmpty(), qPrintable(layout.error()));
        QCOMPARE(layout.hidden().isEmpty() && layout.patches().isEmpty(), given);
        if (given)
            QCOMPARE(layout.metadataBytes(), PictureLayout::maxMetadataBytes);
    }

    // Small parts cost a reader more than their bytes: each kept one counts as the string it
    // makes of it, and a chunk that shapes the picture, which the reader takes once and warns
    // of each time again, is hidden when it comes again.
    void smallPartsCountAsTheReaderKeepsThem_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<Walk>("walk");
        QTest::addColumn<qint64>("hiddenAtLeast");
        const Walk jpeg = [](QIODevice *device) { return PictureLayout::jpeg(device, true); };
        const Walk png = [](QIODevice *device) { return PictureLayout::png(device, true); };
        // A kept text counts eight times over.
        const qint64 texts = PictureLayout::maxMetadataBytes / (8 * PictureLayout::minKeptPartBytes);
        QTest::newRow("JPEG of 5,000 empty comments")
            << jpegWith(QByteArray("\xff\xfe\x00\x02", 4).repeated(5000)) << jpeg << (5000 - texts) * 4;
        QTest::newRow("PNG of 2,000 short texts")
            << pngWith(CraftedPng::chunk("tEXt", QByteArray("a\0", 2)).repeated(2000)) << png << (2000 - texts) * 14;
        QTest::newRow("PNG of 10,000 empty gamma chunks")
            << pngWith(CraftedPng::chunk("gAMA", QByteArray()).repeated(10'000)) << png << qint64(9999 * 12);
    }

    void smallPartsCountAsTheReaderKeepsThem()
    {
        QFETCH(QByteArray, file);
        QFETCH(Walk, walk);
        QFETCH(qint64, hiddenAtLeast);
        const PictureLayout layout = walked(walk, file);
        QVERIFY2(layout.error().isEmpty(), qPrintable(layout.error()));
        qint64 hidden = 0;
        for (const auto &part : layout.hidden())
            hidden += part.second - part.first;
        QVERIFY2(hidden >= hiddenAtLeast, qPrintable(QString::number(hidden)));
        QVERIFY(layout.metadataBytes() <= PictureLayout::maxMetadataBytes);
    }

    // Files of a million small parts are refused before their reader is given any of them.
    void fileOfAMillionPartsIsRefused_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("tiff");
        QTest::newRow("PNG of a million empty chunks")
            << pngWith(CraftedPng::chunk("ruNs", QByteArray()).repeated(1'000'000)) << false;
        QTest::newRow("JPEG of a million empty segments")
            << jpegWith(QByteArray("\xff\xe0\x00\x02", 4).repeated(1'000'000)) << false;
        QTest::newRow("GIF of a million comments of a byte")
            << gifWith(QByteArray("\x21\xfe\x01\x63\x00", 5).repeated(1'000'000)) << false;
        QTest::newRow("TIFF of 65,535 tags") << CraftedPictures::tiff(false, false, unknownTags(65'525)) << true;
    }

    void fileOfAMillionPartsIsRefused()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, tiff);
        if (tiff && !readsTiff())
            QSKIP("no TIFF reader here");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("parts"));
        QVERIFY(writeFile(path, file));
        const qint64 before = PictureFile::readerBytesHere();
        PictureFile picture(path);
        QVERIFY(!picture.isPicture());
        QVERIFY2(picture.error().contains(QStringLiteral("parts")), qPrintable(picture.error()));
        QCOMPARE(PictureFile::readerBytesHere(), before);
        QVERIFY(picture.read().isNull());
        QCOMPARE(picture.teacherText(), PictureFile::tr("This file cannot be shown as a picture."));
        // The cache looks at a large file off the asking thread: its answer follows.
        PictureCache cache;
        QSignalSpy decoded(&cache, &PictureCache::decoded);
        PictureCache::Picture asked = cache.picture(path, QSize(400, 300));
        if (asked.coming) {
            QVERIFY(decoded.wait());
            asked = cache.picture(path, QSize(400, 300));
        }
        QVERIFY(!asked.coming);
        QVERIFY(asked.image.isNull());
        QCOMPARE(asked.teacherText, PictureFile::tr("This file cannot be shown as a picture."));
        QCOMPARE(PictureFile::readerBytesHere(), before);
    }

    // A PNG whose writer split its data into small chunks is shown, however many the chunks (a
    // 16-bit photo of 4000 x 3000 rewritten by pngcrush -max 512); one of a million chunks that
    // carry nothing is refused when it is read, before its reader is given any.
    void pictureDataInSmallChunks_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("shown");
        QTest::newRow("16-bit photo of 4000 x 3000 in data chunks of 512 bytes")
            << ChunkedPng::photo16(QSize(4000, 3000), 512) << QSize(4000, 3000) << true;
        const QByteArray plain = CraftedPng::flat(40, 30);
        QTest::newRow("a million empty data chunks")
            << plain.left(33) + CraftedPng::chunk("IDAT", QByteArray()).repeated(1'000'000) + plain.mid(33)
            << QSize(40, 30) << false;
    }

    void pictureDataInSmallChunks()
    {
        QFETCH(QByteArray, file);
        QFETCH(QSize, size);
        QFETCH(bool, shown);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("chunks.png"));
        QVERIFY(writeFile(path, file));
        PictureFile picture(path);
        QVERIFY2(picture.isPicture(), qPrintable(picture.error()));
        QCOMPARE(picture.size(), size);
        const qint64 before = PictureFile::readerBytesHere();
        const QImage image = picture.read(QSize(400, 300));
        if (shown) {
            QVERIFY2(!image.isNull(), qPrintable(picture.error()));
            QCOMPARE(image.size(), QSize(400, 300));
            QCOMPARE(image.pixelColor(200, 150).rgb() & 0xF0F0F0, kFill.rgb() & 0xF0F0F0);
        } else {
            QVERIFY(image.isNull());
            QVERIFY2(picture.error().contains(QStringLiteral("parts")), qPrintable(picture.error()));
            QCOMPARE(PictureFile::readerBytesHere() - before, qint64(0));
        }
    }

    // A tag beyond the bound is hidden from the reader: the picture is shown (where the system
    // reads TIFF), its reader given little; in either byte order, classic or big. A tag claiming
    // more values than the file holds counts as the whole file, however many it claims, and the
    // tags after it are still counted.
    void tiffTagsBeyondTheBoundAreHidden_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("hides");
        const QByteArray large(8 * 1024 * 1024, 'm');
        QTest::newRow("description") << CraftedPictures::tiff(false, false, {{270, 2, large}}) << true;
        QTest::newRow("description, most significant byte first")
            << CraftedPictures::tiff(true, false, {{270, 2, large}}) << true;
        QTest::newRow("XMP") << CraftedPictures::tiff(false, false, {{700, 1, large}}) << true;
        QTest::newRow("colour profile") << CraftedPictures::tiff(true, false, {{34675, 7, large}}) << true;
        QTest::newRow("a tag the reader does not know") << CraftedPictures::tiff(false, false, {{40000, 7, large}})
                                                        << true;
        QTest::newRow("description and XMP within the bound, a profile beyond") << CraftedPictures::tiff(
            false, false, {{270, 2, QByteArray(1000, 'd')}, {700, 1, QByteArray(1000, 'x')}, {34675, 7, large}}) << true;
        QTest::newRow("big TIFF") << CraftedPictures::tiff(false, true, {{270, 2, large}}) << true;
        QTest::newRow("big TIFF, most significant byte first") << CraftedPictures::tiff(true, true, {{700, 1, large}})
                                                               << true;
        // A description within the bound, then a tag whose claim alone would pass any count.
        const QVector<CraftedPictures::TiffTag> claims{
            {270, 2, QByteArray(1000, 'd')}, {40000, 16, QByteArray(16, 'v'), (quint64(1) << 60) - 1}, {40001, 7, large}};
        QTest::newRow("big TIFF: a tag claiming 2^60 - 1 values, then one beyond the bound")
            << CraftedPictures::tiff(false, true, claims) << true;
        QTest::newRow("big TIFF, most significant byte first: a tag claiming 2^64 - 1 values")
            << CraftedPictures::tiff(true, true, {claims.at(0), {40000, 16, QByteArray(16, 'v'), ~quint64(0)}, claims.at(2)})
            << true;
        QTest::newRow("a tag claiming 2^32 - 1 values, then one beyond the bound")
            << CraftedPictures::tiff(false, false, {claims.at(0), {40000, 12, QByteArray(16, 'v'), 0xFFFFFFFFu}, claims.at(2)})
            << true;
        // Where the system writes TIFF: a file as its writer makes it, compressed, shown whole.
        QImage teal(16, 16, QImage::Format_RGB32);
        teal.fill(kFill);
        QBuffer written;
        written.open(QIODevice::WriteOnly);
        QImageWriter writer(&written, "tiff");
        writer.setCompression(1);
        if (writer.write(teal))
            QTest::newRow("as the system's writer makes it") << written.data() << false;
    }

    void tiffTagsBeyondTheBoundAreHidden()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, hides);
        const PictureLayout layout = walked([](QIODevice *device) { return PictureLayout::tiff(device); }, file);
        QVERIFY2(layout.error().isEmpty(), qPrintable(layout.error()));
        QCOMPARE(!layout.patches().isEmpty(), hides);
        QVERIFY2(layout.metadataBytes() >= 0 && layout.metadataBytes() <= PictureLayout::maxMetadataBytes,
                 qPrintable(QString::number(layout.metadataBytes())));
        if (!readsTiff())
            QSKIP("no TIFF reader here");
        const qint64 given = MetadataPictures::given(PictureLayout::maxMetadataBytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture.tif"));
        QVERIFY(writeFile(path, file));
        const qint64 before = PictureFile::readerBytesHere();
        PictureFile picture(path);
        QVERIFY2(picture.isPicture(), qPrintable(picture.error()));
        QCOMPARE(picture.size(), QSize(16, 16));
        const QImage image = picture.read();
        QCOMPARE(image.size(), QSize(16, 16));
        QCOMPARE(image.pixelColor(8, 8).rgb() & 0xF0F0F0, kFill.rgb() & 0xF0F0F0);
        QVERIFY2(PictureFile::readerBytesHere() - before <= 2 * given,
                 qPrintable(QString::number(PictureFile::readerBytesHere() - before)));
    }

    // A phone photo shown small: the JPEG decoder makes an eighth of it, but reads and turns all
    // of its data; that is done off the asking thread.
    void photoDecodedOffTheAskingThread()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("photo.jpg"));
        QImage photo(4032, 3024, QImage::Format_RGB32);
        photo.fill(kFill);
        QVERIFY(photo.save(path, "JPEG"));
        PictureCache cache;
        QSignalSpy decoded(&cache, &PictureCache::decoded);
        const qint64 before = PictureFile::decodedPixels();
        const qint64 beforeHere = PictureFile::decodedPixelsHere();
        const PictureCache::Picture asked = cache.picture(path, QSize(240, 180));
        QVERIFY(asked.coming);
        QTRY_COMPARE_WITH_TIMEOUT(decoded.count(), 1, 60000);
        QCOMPARE(cache.picture(path, QSize(240, 180)).image.size(), QSize(240, 180));
        QCOMPARE(cache.picture(path, QSize(240, 180)).size, QSize(4032, 3024));
        // At an eighth each way, once, and not on this thread (whenever the cache's thread ran).
        QCOMPARE(PictureFile::decodedPixels() - before, qint64(504 * 378));
        QCOMPARE(PictureFile::decodedPixelsHere(), beforeHere);
    }

    // A decoding nobody waits for any more is dropped: the waiters go, or the cache itself. The
    // decodings are counted in pixels; of many asked, only those already running may finish.
    void decodingsNobodyWaitsForAreDropped_data()
    {
        QTest::addColumn<bool>("cacheGoes");
        QTest::newRow("the waiters go") << false;
        QTest::newRow("the cache goes") << true;
    }

    void decodingsNobodyWaitsForAreDropped()
    {
        QFETCH(bool, cacheGoes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("scan.png"));
        const QSize size(5000, 5000);
        QVERIFY(writeFile(path, CraftedPng::flat(quint32(size.width()), quint32(size.height()))));
        const qint64 pixels = qint64(size.width()) * size.height();
        const int asked = 20;
        auto *cache = new PictureCache;
        QSignalSpy decoded(cache, &PictureCache::decoded);
        const qint64 before = PictureFile::decodedPixels();
        QObject waiters;
        for (int i = 0; i < asked; ++i) {
            // Each size its own decoding.
            auto *waiter = new QObject(&waiters);
            QVERIFY(cache->picture(path, QSize(100 + i, 100), PictureCache::Within, PictureFile::NoOptions, QString(),
                                   cacheGoes ? nullptr : waiter)
                        .coming);
        }
        QCOMPARE(cache->coming(), asked);
        if (cacheGoes) {
            delete cache;
        } else {
            qDeleteAll(waiters.children());
            QCOMPARE(cache->coming(), 0);
            // One more, asked by no one in particular, comes after every one asked before has
            // been taken up by the cache's threads.
            const QString small = dir.filePath(QStringLiteral("small.png"));
            QVERIFY(writeFile(small, CraftedPng::flat(1200, 1000)));
            QVERIFY(cache->picture(small, QSize(100, 100)).coming);
            QTRY_COMPARE_WITH_TIMEOUT(decoded.count(), 1, 120000);
            QCOMPARE(decoded.first().first().toString(), small);
            delete cache;
        }
        const qint64 done = (PictureFile::decodedPixels() - before) / pixels;
        // Two threads: at most two had started when the asking ended (half, for a machine that
        // paused this thread long).
        QVERIFY2(done <= asked / 2, qPrintable(QString::number(done)));
    }

    // A picture shown is decoded once for its size; a large one off the asking thread.
    void cacheDecodesOnceAtTheSizeShown()
    {
        QTemporaryDir dir;
        const QString small = dir.filePath(QStringLiteral("small.png"));
        const QString large = dir.filePath(QStringLiteral("large.png"));
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(kFill);
        QVERIFY(picture.save(small));
        picture = QImage(2400, 1800, QImage::Format_RGB32);
        picture.fill(kFill);
        QVERIFY(picture.save(large));
        PictureCache *cache = PictureCache::instance();
        QSignalSpy decoded(cache, &PictureCache::decoded);

        const PictureCache::Picture at_once = cache->picture(small, QSize(400, 300));
        QVERIFY(!at_once.coming);
        QCOMPARE(at_once.image.size(), QSize(40, 30));

        qint64 before = PictureFile::decodedPixels();
        PictureCache::Picture shown = cache->picture(large, QSize(400, 300));
        QVERIFY(shown.coming);
        QVERIFY(shown.image.isNull());
        QCOMPARE(shown.size, QSize(2400, 1800));
        QVERIFY(cache->picture(large, QSize(400, 300)).coming);   // asked twice, decoded once
        QTRY_COMPARE_WITH_TIMEOUT(decoded.count(), 1, 60000);
        QCOMPARE(decoded.first().first().toString(), large);
        QCOMPARE(cache->coming(), 0);
        shown = cache->picture(large, QSize(400, 300));
        QVERIFY(!shown.coming);
        QCOMPARE(shown.image.size(), QSize(400, 300));
        QCOMPARE(PictureFile::decodedPixels() - before, qint64(2400 * 1800));
        // Covering a box: at least as large as the box both ways.
        before = PictureFile::decodedPixels();
        QVERIFY(cache->picture(large, QSize(400, 400), PictureCache::Covering).coming);
        QTRY_COMPARE_WITH_TIMEOUT(decoded.count(), 2, 60000);
        QCOMPARE(cache->picture(large, QSize(400, 400), PictureCache::Covering).image.size(), QSize(533, 400));
        QCOMPARE(PictureFile::decodedPixels() - before, qint64(2400 * 1800));
        // Written anew under the same name: decoded anew.
        picture.fill(Qt::red);
        QVERIFY(picture.save(large));
        QVERIFY(cache->picture(large, QSize(400, 300)).coming);
        QTRY_COMPARE_WITH_TIMEOUT(decoded.count(), 3, 60000);
        QCOMPARE(cache->picture(large, QSize(400, 300)).image.pixelColor(200, 150), QColor(Qt::red));
    }

    // A picture beyond the bound is refused at once with a word for the teacher; a missing one
    // is nothing to tell.
    void cacheRefusals()
    {
        QTemporaryDir dir;
        const QString huge = dir.filePath(QStringLiteral("huge.png"));
        QVERIFY(writeFile(huge, CraftedPng::claiming(30000, 30000)));
        const qint64 before = PictureFile::decodedPixels();
        const PictureCache::Picture refused = PictureCache::instance()->picture(huge, QSize(400, 300));
        QVERIFY(!refused.coming);
        QVERIFY(refused.image.isNull());
        QVERIFY(refused.teacherText.contains(QStringLiteral("30000")));
        QCOMPARE(PictureFile::decodedPixels(), before);
        const PictureCache::Picture missing = PictureCache::instance()->picture(dir.filePath("none.png"), QSize(400, 300));
        QVERIFY(!missing.coming);
        QVERIFY(!missing.error.isEmpty());
        QVERIFY(missing.teacherText.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPictureFile)
#include "tst_picturefile.moc"
