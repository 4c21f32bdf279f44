// The one reader of pictures: the size a file claims is checked before anything is decoded,
// against one bound that takes the pictures a class scans and photographs; a picture is decoded
// at the size it is shown, turned upright; a link leads only inside its folder; the pictures
// shown are decoded once for their size, large ones off the asking thread.
#include "craftedpng.h"
#include "orientedjpeg.h"
#include "picturecache.h"
#include "picturefile.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

const QColor kFill(0, 139, 139);

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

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

    // A name leads through a link only to a file inside the folder: the page's folder for a
    // text field, the folder the name lies in for a label (which knows no page).
    void linksStayInTheirFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("inPage");
        QTest::addColumn<bool>("onLabel");
        QTest::newRow("picture of the folder") << "page/plain.png" << true << true;
        QTest::newRow("link to a picture of the folder") << "page/same.png" << true << true;
        QTest::newRow("link to a picture outside") << "page/away.png" << false << false;
        QTest::newRow("dangling link") << "page/dangling.png" << false << false;
        QTest::newRow("picture of a linked page folder") << "linkedpage/plain.png" << true << true;
        // A page names its other folders so ("../imgData/"); no link is passed.
        QTest::newRow("dot dot out of the folder") << "page/../outside/secret.png" << false << true;
    }

    void linksStayInTheirFolder()
    {
        QFETCH(QString, name);
        QFETCH(bool, inPage);
        QFETCH(bool, onLabel);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("page")));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("outside")));
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(kFill);
        QVERIFY(picture.save(dir.filePath(QStringLiteral("page/plain.png"))));
        QVERIFY(picture.save(dir.filePath(QStringLiteral("outside/secret.png"))));
        QVERIFY(QFile::link(QStringLiteral("plain.png"), dir.filePath(QStringLiteral("page/same.png"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("outside/secret.png")), dir.filePath(QStringLiteral("page/away.png"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("outside/none.png")), dir.filePath(QStringLiteral("page/dangling.png"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("page")), dir.filePath(QStringLiteral("linkedpage"))));

        const QString path = dir.filePath(name);
        const QString page = dir.filePath(name.section(QLatin1Char('/'), 0, 0));
        QCOMPARE(!PictureFile::realPlaceIn(path, page).isEmpty(), inPage);
        PictureFile named(path, 0, PictureFile::InItsFolder);
        QCOMPARE(named.isPicture(), onLabel);
        if (named.isPicture())
            QCOMPARE(named.read(QSize(20, 20)).size(), QSize(20, 15));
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
