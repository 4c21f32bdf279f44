// Pictures picked for the whiteboard: the size a file claims is checked before anything is
// decoded, and a large picture is held only as large as the board.
#include "craftedpng.h"
#include "picturereader.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>


class TestPictureReader : public QObject
{
    Q_OBJECT
private slots:
    // The first column tells the test which file to make, fit is the room offered, and read is the
    // size expected back, invalid if nothing can be read. The last column says whether check()
    // already turns the file down.
    void boundsAndScaling_data()
    {
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QSize>("fit");
        QTest::addColumn<QSize>("read");
        QTest::addColumn<bool>("refused");
        QTest::newRow("small picture as it is") << QByteArray("png 40x30") << QSize(640, 480) << QSize(40, 30) << false;
        // An invalid size sets no limit, so the picture comes back in full.
        QTest::newRow("no place given") << QByteArray("png 2400x1800") << QSize() << QSize(2400, 1800) << false;
        QTest::newRow("large picture to the board") << QByteArray("png 2400x1800") << QSize(800, 600) << QSize(800, 600)
                                                    << false;
        // The proportions are kept and the height decides: 900 / 2400 = 0.375, and 3200 * 0.375 =
        // 1200.
        QTest::newRow("photo to the screen") << QByteArray("jpg 3200x2400") << QSize(1600, 900) << QSize(1200, 900)
                                             << false;
        QTest::newRow("claims 30000 x 30000") << QByteArray("claims 30000x30000") << QSize(1600, 900) << QSize()
                                              << true;
        // 8000 x 5000 is 40 million pixels; at 64 bits each they would take 320 million bytes.
        QTest::newRow("16-bit beyond the memory bound") << QByteArray("claims 8000x5000x64") << QSize(1600, 900)
                                                        << QSize() << true;
        // Not refused, because check() objects to size only; the failure comes from read().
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
        // Both prefixes are four characters long, so mid(4) leaves "2400x1800" to be split.
        if (kind.startsWith("png ") || kind.startsWith("jpg ")) {
            const QList<QByteArray> size = kind.mid(4).split('x');
            QImage image(size.at(0).toInt(), size.at(1).toInt(), QImage::Format_RGB32);
            image.fill(Qt::darkCyan);
            if (kind.startsWith("jpg "))
                path = dir.filePath(QStringLiteral("photo.jpg"));
            QVERIFY(image.save(path));
        } else {
            // Closed by its destructor at the end of this block, so the bytes are on disk before
            // the reader opens the path.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (kind == "claims 30000x30000")
                file.write(CraftedPng::claiming(30000, 30000));
            else if (kind == "claims 8000x5000x64")
                file.write(CraftedPng::claiming(8000, 5000, 16));
            else
                file.write("not a picture\n");
        }
        QString checkError;
        QCOMPARE(PictureReader::check(path, &checkError), !refused);
        QString error;
        const QImage image = PictureReader::read(path, fit, &error);
        // A null image reports 0 x 0, which differs from the invalid QSize() in the table, so it
        // is translated first.
        QCOMPARE(image.isNull() ? QSize() : image.size(), read);
        if (refused) {
            QVERIFY(image.isNull());
            QCOMPARE(error, checkError);
            QVERIFY2(error.contains(QStringLiteral("太大")), qPrintable(error));
        } else if (read.isValid()) {
            QVERIFY(error.isEmpty());
            // Only the upper four bits of each channel count, which hides small JPEG and scaling
            // differences: 0x008583 would still match 0x008080.
            QCOMPARE(image.pixelColor(read.width() / 2, read.height() / 2).rgb() & 0xF0F0F0,
                     QColor(Qt::darkCyan).rgb() & 0xF0F0F0);
        } else {
            QVERIFY(!error.isEmpty());
        }
    }
};

// Runs without a GUI application, which is enough for QImage; a QPixmap would need one.
QTEST_GUILESS_MAIN(TestPictureReader)
#include "tst_picturereader.moc"
