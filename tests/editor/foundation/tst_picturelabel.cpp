#include "picturecache.h"
#include "picturefile.h"
#include "picturelabel.h"

#include "editorglobals.h"

#include "../hostilepictures.h"
#include "../../platform/picture/craftedpictures.h"
#include "../../platform/picture/fileopens.h"
#include "../../platform/picture/orientedjpeg.h"

#include <QBuffer>

#include <QLabel>
#include <QPainter>
#include <QtTest>

class TstPictureLabel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void hostilePictures_data();
    void hostilePictures();
    void looksAsTheStyleSheetWould_data();
    void looksAsTheStyleSheetWould();
    void sheetAsSetIsReadBack_data();
    void sheetAsSetIsReadBack();
    void anotherLookSetDirectlyEndsThePicture();
    void decodedAtTheSizeShown();
    void classroomPicturesShow_data();
    void classroomPicturesShow();
    void refusedPictureSaysWhy_data();
    void refusedPictureSaysWhy();
    void uprightPhotoFitsItsBox();
    void onlyPicturesInsideTheCourse_data();
    void onlyPicturesInsideTheCourse();
    void labelsThatGoDropTheirDecodings();
    void aPictureIsOpenedOnce_data();
    void aPictureIsOpenedOnce();

private:
    HostilePictures m_pictures;
    QString m_halves;   // red left half, blue right half: smoothing shows only along the middle
};

void TstPictureLabel::initTestCase()
{
    QVERIFY(m_pictures.isValid());
    QImage halves(300, 200, QImage::Format_RGB32);
    halves.fill(Qt::blue);
    QPainter(&halves).fillRect(0, 0, 150, 200, Qt::red);
    m_halves = m_pictures.page(QStringLiteral("halves.png"));
    QVERIFY(halves.save(m_halves));
}

void TstPictureLabel::hostilePictures_data()
{
    QTest::addColumn<QString>("sheet");
    for (const auto &picture : HostilePictures::hostile()) {
        const QString path = m_pictures.page(picture.first);
        QTest::addRow("%s, border-image", picture.second) << QStringLiteral("border-image: url(%1);").arg(path);
        QTest::addRow("%s, image", picture.second) << QStringLiteral("border:1px solid #dcdcdc;image: url(%1);").arg(path);
        QTest::addRow("%s, quoted in a rule", picture.second)
            << QStringLiteral("#label_upload{border-image: url(\"%1\")}").arg(path);
    }
}

// Each ends at once, shows nothing from outside and decodes nothing.
void TstPictureLabel::hostilePictures()
{
    QFETCH(QString, sheet);
    const qint64 before = PictureFile::decodedPixels();
    QLabel label;
    label.setObjectName(QStringLiteral("label_upload"));
    label.resize(120, 90);
    PictureLabel::setStyleSheet(&label, sheet);
    QVERIFY(!PictureLabel::fileName(&label).isEmpty());
    QCOMPARE(HostilePictures::pixelsOf(label.grab().toImage(), HostilePictures::forbidden()), 0);
    // A file larger than is read at once is looked at off the GUI thread: shown once it is there.
    QTRY_COMPARE_WITH_TIMEOUT(PictureCache::instance()->coming(), 0, 60000);
    const QImage grab = label.grab().toImage();
    QCOMPARE(HostilePictures::pixelsOf(grab, HostilePictures::forbidden()), 0);
    QCOMPARE(PictureFile::decodedPixels(), before);
    QVERIFY(!PictureLabel::error(&label).isEmpty());
}

void TstPictureLabel::looksAsTheStyleSheetWould_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QSize>("size");

    QTest::newRow("border-image stretched") << "border-image: url(%1);" << QSize(120, 90);
    QTest::newRow("border-image, radius") << "border-image:url(%1);border-radius:0px;" << QSize(200, 60);
    QTest::newRow("border-image larger than the picture") << "border-image: url(%1)" << QSize(400, 400);
    QTest::newRow("image fitted") << "image: url(%1);" << QSize(120, 160);
    QTest::newRow("image with a border") << "border:1px solid #dcdcdc;image: url(%1);" << QSize(160, 60);
    QTest::newRow("image smaller than the label") << "image: url(%1);" << QSize(400, 300);
    QTest::newRow("image at the left") << "image: url(%1);image-position:left;" << QSize(200, 60);
    QTest::newRow("image in a rule") << "#label_upload{image: url(%1)}" << QSize(90, 90);
}

// The same picture shown by the style sheet engine from a plain file, and through the label.
void TstPictureLabel::looksAsTheStyleSheetWould()
{
    QFETCH(QString, sheet);
    QFETCH(QSize, size);
    QLabel byEngine;
    QLabel byLabel;
    for (QLabel *label : {&byEngine, &byLabel}) {
        label->setObjectName(QStringLiteral("label_upload"));
        label->resize(size);
    }
    byEngine.setStyleSheet(sheet.arg(m_halves));
    PictureLabel::setStyleSheet(&byLabel, sheet.arg(m_halves));
    const QImage expected = PixelWork::converted(byEngine.grab().toImage(), QImage::Format_RGB32);
    const QImage shown = PixelWork::converted(byLabel.grab().toImage(), QImage::Format_RGB32);
    QCOMPARE(shown.size(), expected.size());
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor a = shown.pixelColor(x, y);
            const QColor b = expected.pixelColor(x, y);
            if (qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) > 60)
                ++differing;
        }
    }
    // Only the seam between the halves may be smoothed differently: two columns at most.
    QVERIFY2(differing <= 2 * size.height(), qPrintable(QString::number(differing)));
    QVERIFY(HostilePictures::pixelsOf(shown, Qt::red) > 0);
}

void TstPictureLabel::sheetAsSetIsReadBack_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("file");

    const QString spaced = m_pictures.page(QStringLiteral("with \"quote\" and space.png"));
    QTest::newRow("plain") << "border-image: url(" + m_halves + ");border-radius:0px;" << m_halves;
    QTest::newRow("quoted with escapes") << "border-image: url(\"" + QString(spaced).replace('"', "\\\"") + "\");"
                                         << spaced;
    QTest::newRow("single quotes, spaces inside") << "image: url( '" + m_halves + "' );" << m_halves;
    QTest::newRow("own picture stays in the sheet") << "border-image: url(:/qt-project.org/styles/commonstyle/images/file-16.png);"
                                                   << QString();
    QTest::newRow("no picture") << "color: rgb(100, 100, 100);" << QString();
    QTest::newRow("empty address") << "image: url();" << QString();
}

void TstPictureLabel::sheetAsSetIsReadBack()
{
    QFETCH(QString, sheet);
    QFETCH(QString, file);
    if (!file.isEmpty() && !QFile::exists(file))
        QVERIFY(QFile::copy(m_halves, file));
    QLabel label;
    label.resize(60, 40);
    PictureLabel::setStyleSheet(&label, sheet);
    QCOMPARE(PictureLabel::styleSheet(&label), sheet);
    QCOMPARE(PictureLabel::fileName(&label), file);
    QCOMPARE(PictureLabel::urlIn(sheet), file.isEmpty() ? PictureLabel::urlIn(label.styleSheet()) : file);
    // What the label wears names no file of the page.
    if (!file.isEmpty())
        QVERIFY(!label.styleSheet().contains(QFileInfo(file).fileName()));
    else
        QCOMPARE(label.styleSheet(), sheet);
    label.grab();
    QCOMPARE(PictureLabel::error(&label), QString());
}

void TstPictureLabel::anotherLookSetDirectlyEndsThePicture()
{
    QLabel label;
    label.resize(60, 40);
    PictureLabel::setStyleSheet(&label, "border-image: url(" + m_pictures.page(QStringLiteral("plain.png")) + ");");
    QVERIFY(HostilePictures::pixelsOf(label.grab().toImage(), HostilePictures::plain()) > 0);
    const QString empty = QStringLiteral("background-color: rgb(255, 255, 255);");
    label.setStyleSheet(empty);
    QCOMPARE(PictureLabel::styleSheet(&label), empty);
    QCOMPARE(PictureLabel::fileName(&label), QString());
    QCOMPARE(HostilePictures::pixelsOf(label.grab().toImage(), HostilePictures::plain()), 0);
    // Given the same look again, it is no picture's any more.
    PictureLabel::setStyleSheet(&label, "border-image: url(" + m_pictures.page(QStringLiteral("plain.png")) + ");");
    const QString worn = label.styleSheet();
    label.setStyleSheet(empty);
    label.setStyleSheet(worn);
    QCOMPARE(PictureLabel::styleSheet(&label), worn);
    QCOMPARE(HostilePictures::pixelsOf(label.grab().toImage(), HostilePictures::plain()), 0);
}

void TstPictureLabel::decodedAtTheSizeShown()
{
    // A photo the decoder can make smaller itself: a label never costs more than eight times
    // its size each way, and is not decoded again while it does not grow.
    const QString photo = m_pictures.page(QStringLiteral("photo.jpg"));
    QImage picture(3200, 2400, QImage::Format_RGB32);
    picture.fill(HostilePictures::plain());
    QVERIFY(picture.save(photo, "JPEG"));
    QLabel label;
    label.resize(100, 75);
    qint64 before = PictureFile::decodedPixels();
    PictureLabel::setStyleSheet(&label, "border-image: url(" + photo + ");");
    QCOMPARE(PictureFile::decodedPixels(), before);   // nothing before it is shown
    // Decoding a photo is work even at an eighth: it comes off the GUI thread.
    label.grab();
    QCOMPARE(PictureFile::decodedPixels(), before);
    QTRY_VERIFY_WITH_TIMEOUT(HostilePictures::pixelsOf(label.grab().toImage(), HostilePictures::plain()) > 0, 60000);
    QVERIFY(PictureFile::decodedPixels() - before <= 400 * 300);
    before = PictureFile::decodedPixels();
    label.resize(50, 40);
    label.grab();
    QCOMPARE(PictureFile::decodedPixels(), before);
    label.resize(800, 600);
    // The larger copy comes off the GUI thread; the smaller one is shown meanwhile.
    QVERIFY(HostilePictures::pixelsOf(label.grab().toImage(), HostilePictures::plain()) > 800 * 590);
    QTRY_VERIFY_WITH_TIMEOUT(PictureFile::decodedPixels() > before, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(PictureCache::instance()->coming(), 0, 60000);
    QVERIFY(PictureFile::decodedPixels() - before <= 1600 * 1200);
    QVERIFY(HostilePictures::pixelsOf(label.grab().toImage(), HostilePictures::plain()) > 800 * 590);
}

void TstPictureLabel::classroomPicturesShow_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("sheet");
    QTest::newRow("A3 sheet scanned at 300 dpi, fitted") << QSize(3508, 4961) << "image: url(%1);";
    QTest::newRow("A4 sheet scanned at 600 dpi, stretched") << QSize(4961, 7016) << "border-image: url(%1);";
    QTest::newRow("5000 x 5000, fitted") << QSize(5000, 5000) << "border:1px solid #dcdcdc;image: url(%1);";
    QTest::newRow("6000 x 4000, stretched") << QSize(6000, 4000) << "border-image: url(%1);";
}

// Scans and photos a class uses are shown; decoded whole (PNG), they are decoded off the GUI
// thread: painting the label decodes nothing, the picture comes afterwards.
void TstPictureLabel::classroomPicturesShow()
{
    QFETCH(QSize, size);
    QFETCH(QString, sheet);
    QImage picture(size, QImage::Format_Indexed8);
    picture.setColorTable({HostilePictures::plain().rgb()});
    picture.fill(0);
    const QString path = m_pictures.page(QStringLiteral("scan%1x%2.png").arg(size.width()).arg(size.height()));
    QVERIFY(picture.save(path));
    QLabel label;
    label.resize(200, 150);
    const qint64 before = PictureFile::decodedPixels();
    PictureLabel::setStyleSheet(&label, sheet.arg(path));
    label.grab();
    QCOMPARE(PictureFile::decodedPixels(), before);
    QVERIFY(PictureCache::instance()->coming() > 0);
    const QSize shown = sheet.startsWith(QLatin1String("border-image")) ? QSize(200, 150) : size.scaled(198, 148, Qt::KeepAspectRatio);
    // Decoding a scan whole takes seconds on a busy machine.
    QTRY_VERIFY_WITH_TIMEOUT(HostilePictures::pixelsOf(label.grab().toImage(), HostilePictures::plain())
                                 >= shown.width() * shown.height() * 9 / 10,
                             120000);
    QCOMPARE(PictureLabel::error(&label), QString());
    // Decoded once: shown again, nothing is decoded.
    const qint64 after = PictureFile::decodedPixels();
    QCOMPARE(after - before, qint64(size.width()) * size.height());
    label.grab();
    QCOMPARE(PictureFile::decodedPixels(), after);
}

void TstPictureLabel::refusedPictureSaysWhy_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("word");
    QTest::newRow("beyond the bound") << "huge.png" << true;
    QTest::newRow("svg under a picture's name") << "disguised.png" << true;
    QTest::newRow("link to a picture outside") << "link.png" << true;
    QTest::newRow("no file") << "none.png" << false;
}

// A picture that is there but not shown leaves a word on the label instead of an empty frame.
void TstPictureLabel::refusedPictureSaysWhy()
{
    QFETCH(QString, name);
    QFETCH(bool, word);
    QLabel label;
    label.resize(200, 150);
    PictureLabel::setStyleSheet(&label, QStringLiteral("border:1px solid #dcdcdc;image: url(%1);").arg(m_pictures.page(name)));
    label.grab();
    QTRY_COMPARE_WITH_TIMEOUT(PictureCache::instance()->coming(), 0, 60000);
    const QImage grab = label.grab().toImage();
    QVERIFY(!PictureLabel::error(&label).isEmpty());
    QCOMPARE(HostilePictures::pixelsOf(grab, QColor(0x99, 0x99, 0x99)) > 0, word);
    QCOMPARE(HostilePictures::pixelsOf(grab, HostilePictures::forbidden()), 0);
}

// A photo taken upright (stored across, marked to be turned) on a fitted label: upright, and
// sized as a portrait picture, not squeezed into the landscape box.
void TstPictureLabel::uprightPhotoFitsItsBox()
{
    QImage stored(4032, 3024, QImage::Format_RGB32);
    stored.fill(Qt::blue);
    QPainter(&stored).fillRect(0, 0, 2016, 3024, HostilePictures::plain());
    QBuffer jpeg;
    QVERIFY(jpeg.open(QIODevice::WriteOnly));
    QVERIFY(stored.save(&jpeg, "JPEG", 95));
    const QString path = m_pictures.page(QStringLiteral("upright.jpg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(OrientedJpeg::withOrientation(jpeg.data(), 6));
    file.close();

    QLabel label;
    label.resize(400, 300);
    PictureLabel::setStyleSheet(&label, QStringLiteral("image: url(%1);").arg(path));
    QTRY_VERIFY(HostilePictures::pixelsOf(label.grab().toImage(), Qt::blue) > 0);
    const QImage grab = label.grab().toImage();
    // 225 x 300 in the middle: the upper half red, the lower half blue, nothing beside it.
    QVERIFY(HostilePictures::pixelsOf(grab.copy(90, 0, 220, 145), HostilePictures::plain()) > 220 * 140);
    QVERIFY(HostilePictures::pixelsOf(grab.copy(90, 155, 220, 145), Qt::blue) > 220 * 140);
    QCOMPARE(HostilePictures::pixelsOf(grab.copy(0, 0, 80, 300), HostilePictures::plain()), 0);
    QCOMPARE(HostilePictures::pixelsOf(grab.copy(0, 0, 80, 300), Qt::blue), 0);
    QCOMPARE(HostilePictures::pixelsOf(grab.copy(320, 0, 80, 300), Qt::blue), 0);
}

void TstPictureLabel::onlyPicturesInsideTheCourse_data()
{
    QTest::addColumn<QString>("name");      // beneath the course folder
    QTest::addColumn<QString>("course");    // the open course: "course", or "" for none
    QTest::addColumn<QString>("folder");    // given to the label ("" for none)
    QTest::addColumn<bool>("shown");
    QTest::newRow("picture of the page") << "vemoyw/html/page/plain.png" << "course" << "" << true;
    QTest::newRow("a page's other folder, by ..") << "vemoyw/html/page/../imgData/plain.png" << "course" << "" << true;
    QTest::newRow("page folder linked to a folder outside") << "vemoyw/html/page/images/secret.png" << "course" << ""
                                                            << false;
    QTest::newRow("course part linked to a folder outside") << "vemoyw/html/linked/secret.png" << "course" << ""
                                                            << false;
    QTest::newRow("link to a picture of the page") << "vemoyw/html/page/same.png" << "course" << "" << false;
    QTest::newRow("another course, its folder given") << "vemoyw/html/page/images/secret.png" << "" << "course"
                                                      << false;
    QTest::newRow("another course, its picture, its folder given") << "vemoyw/html/page/plain.png" << "" << "course"
                                                                   << true;
    // No course known: the picture's own folder, as the caller gave it.
    QTest::newRow("no course: a folder reached through a link") << "vemoyw/html/page/images/secret.png" << "" << ""
                                                                << true;
    QTest::newRow("no course: a link beside the picture") << "vemoyw/html/page/away.png" << "" << "" << false;
}

// A course from a stick may hold links to anywhere: a label shows a picture of the course only
// when it is reached without a link, in any part of its name beneath the course folder.
void TstPictureLabel::onlyPicturesInsideTheCourse()
{
    QFETCH(QString, name);
    QFETCH(QString, course);
    QFETCH(QString, folder);
    QFETCH(bool, shown);
    QTemporaryDir top;
    const QDir root(top.filePath(QStringLiteral("course")));
    const QString outside = top.filePath(QStringLiteral("outside"));
    QVERIFY(root.mkpath(QStringLiteral("vemoyw/html/page")));
    QVERIFY(root.mkpath(QStringLiteral("vemoyw/html/imgData")));
    QVERIFY(QDir().mkpath(outside));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(HostilePictures::plain());
    QVERIFY(picture.save(root.filePath(QStringLiteral("vemoyw/html/page/plain.png"))));
    QVERIFY(picture.save(root.filePath(QStringLiteral("vemoyw/html/imgData/plain.png"))));
    picture.fill(HostilePictures::forbidden());
    QVERIFY(picture.save(outside + QStringLiteral("/secret.png")));
    QVERIFY(QFile::link(outside, root.filePath(QStringLiteral("vemoyw/html/page/images"))));
    QVERIFY(QFile::link(outside, root.filePath(QStringLiteral("vemoyw/html/linked"))));
    QVERIFY(QFile::link(QStringLiteral("plain.png"), root.filePath(QStringLiteral("vemoyw/html/page/same.png"))));
    QVERIFY(QFile::link(outside + QStringLiteral("/secret.png"), root.filePath(QStringLiteral("vemoyw/html/page/away.png"))));

    const QString before = strCurProjectPath;
    strCurProjectPath = course.isEmpty() ? QString() : root.path();
    QLabel label;
    label.resize(120, 90);
    PictureLabel::setStyleSheet(&label, QStringLiteral("border-image: url(%1);").arg(root.filePath(name)),
                                folder.isEmpty() ? QString() : root.path());
    const QImage grab = label.grab().toImage();
    strCurProjectPath = before;
    QCOMPARE(HostilePictures::pixelsOf(grab, HostilePictures::plain()) > 0, shown && !name.contains(QLatin1String("secret")));
    QCOMPARE(HostilePictures::pixelsOf(grab, HostilePictures::forbidden()) > 0, shown && name.contains(QLatin1String("secret")));
    QCOMPARE(PictureLabel::error(&label).isEmpty(), shown);
    // A picture there but refused says so.
    if (!shown)
        QVERIFY(HostilePictures::pixelsOf(grab, QColor(0x99, 0x99, 0x99)) > 0);
}

// Labels closed while their pictures were still to come (a page left, the editor closed): the
// decodings not started yet are dropped. Counted in pixels decoded; a picture asked by no label
// after them comes once every one before it has been taken up by the cache's threads.
void TstPictureLabel::labelsThatGoDropTheirDecodings()
{
    QTemporaryDir dir;
    QImage scan(5000, 5000, QImage::Format_Indexed8);
    scan.setColorTable({HostilePictures::plain().rgb()});
    scan.fill(0);
    const QString path = dir.filePath(QStringLiteral("scan.png"));
    QVERIFY(scan.save(path));
    const qint64 pixels = qint64(scan.width()) * scan.height();
    const int count = 20;
    const qint64 before = PictureFile::decodedPixels();
    {
        QWidget page;
        for (int i = 0; i < count; ++i) {
            auto *label = new QLabel(&page);
            // Each its own size: a decoding of its own.
            label->resize(100 + i, 100);
            PictureLabel::setStyleSheet(label, QStringLiteral("border-image: url(%1);").arg(path));
            label->grab();
        }
        QCOMPARE(PictureCache::instance()->coming(), count);
    }
    QCOMPARE(PictureCache::instance()->coming(), 0);
    const QString small = dir.filePath(QStringLiteral("small.png"));
    QImage(1200, 1000, QImage::Format_RGB32).save(small);
    QSignalSpy decoded(PictureCache::instance(), &PictureCache::decoded);
    QVERIFY(PictureCache::instance()->picture(small, QSize(100, 100)).coming);
    QTRY_COMPARE_WITH_TIMEOUT(decoded.count(), 1, 120000);
    const qint64 done = (PictureFile::decodedPixels() - before) / pixels;
    // Two threads: at most two had started (half, for a machine that paused this thread long).
    QVERIFY2(done <= count / 2, qPrintable(QString::number(done)));
}

void TstPictureLabel::aPictureIsOpenedOnce_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("lookedHere");   // small enough to be looked at on the GUI thread
    QTest::addColumn<int>("look");
    const QByteArray plain = CraftedPictures::plain(40, 30, Qt::blue, "JPEG");
    QTest::newRow("small picture") << plain << true << int(PictureLabel::LookedAtOnce);
    const QByteArray exif = CraftedPictures::jpegSegment(0xE1, QByteArray("Exif\0\0", 6) + QByteArray(0xFFFF - 8, 'e'));
    QTest::newRow("small picture behind 3 MB of Exif") << plain.left(2) + exif.repeated(48) + plain.mid(2) << false
                                                        << int(PictureLabel::LookedAtOnce);
    // A course's picture on a share: not even a small one is read on the GUI thread.
    QTest::newRow("small picture looked at off") << plain << false << int(PictureLabel::LookedAtOff);
}

// A label's picture is opened and its header read once; a file of more than a few kilobytes is
// read off the GUI thread alone.
void TstPictureLabel::aPictureIsOpenedOnce()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, lookedHere);
    QFETCH(int, look);
    const QString path = m_pictures.page(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')) + QStringLiteral(".jpg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
    file.close();
    FileOpens opens(path);
    QVERIFY(opens.isWatching());
    const qint64 read = PictureFile::readerBytesHere();
    QLabel label;
    label.resize(120, 90);
    PictureLabel::setStyleSheet(&label, QStringLiteral("border-image: url(%1);").arg(path), QString(),
                                PictureLabel::Look(look));
    label.grab();
    if (!lookedHere)
        QCOMPARE(PictureFile::readerBytesHere(), read);
    // Blue, not the label's grey: the picture came.
    QTRY_VERIFY_WITH_TIMEOUT(QColor(label.grab().toImage().pixel(60, 45)).red() < 100, 60000);
    QTRY_COMPARE_WITH_TIMEOUT(PictureCache::instance()->coming(), 0, 60000);
    const QImage shown = label.grab().toImage();
    QVERIFY(PictureLabel::error(&label).isEmpty());
    QVERIFY2(QColor(shown.pixel(60, 45)).blue() > 200, qPrintable(QColor(shown.pixel(60, 45)).name()));
    QCOMPARE(opens.count(), 1);
}

QTEST_MAIN(TstPictureLabel)
#include "tst_picturelabel.moc"
