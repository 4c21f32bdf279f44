// The text field of page markup: pictures named by stored or pasted markup come only from the
// page's own folder and within the size bound; pasting brings no foreign picture and no object
// mark into the page.

#include <QtTest>

#include "pastes.h"
#include "../../../shell/textfield/pastedtext.h"
#include "../../../platform/picture/glasspictures.h"
#include "../../../platform/picture/metadatapictures.h"
#include "../../../platform/picture/fileopens.h"

using namespace Pastes;
#include "editorglobals.h"
#include <QApplication>
#include <QDialog>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QImage>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QAbstractTextDocumentLayout>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include "pagelayouttools.h"
#include "endingboxes.h"
#include "pagetextedit.h"
#include "pastebound.h"
#include "pastemarkup.h"
#include "pasteinsertion.h"
#include "pastenotice.h"
#include "picturecache.h"
#include "picturefile.h"
#include "picturelayout.h"
#include "pixelwork.h"
#include "tankuangbook.h"

#include <cstdio>
#include <memory>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A field whose paste entry the test reaches.
class Field : public PageTextEdit
{
public:
    using PageTextEdit::canInsertFromMimeData;
    using PageTextEdit::insertFromMimeData;
};

// The size of the picture the field shows for a name of its markup (1 x 1: nothing).
QSize shownSize(PageTextEdit &edit, const QString &name)
{
    const QVariant picture = edit.document()->resource(QTextDocument::ImageResource, QUrl(name));
    return qvariant_cast<QImage>(picture).size();
}

// What the field shows for each picture of its markup, in text order: "shown" (a picture),
// "box" (the grey box of a picture beyond the field's budget) or "nothing".
QStringList shownPictures(PageTextEdit &edit)
{
    QStringList out;
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QImage image = qvariant_cast<QImage>(
                edit.document()->resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name())));
            if (image.size() == QSize(1, 1))
                out << "nothing";
            else if (image.size() == QSize(24, 24) && image.pixelColor(0, 0) == QColor(0xa0, 0xa0, 0xa0))
                out << "box";
            else
                out << "shown";
        }
    }
    return out;
}

QByteArray svgNaming(const QString &name)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
                          "width=\"64\" height=\"64\"><image xlink:href=\"%1\" width=\"64\" height=\"64\"/></svg>")
        .arg(name)
        .toUtf8();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Clipboard data that counts how often its content is read.
class CountingMimeData : public QMimeData
{
public:
    mutable int reads = 0;

protected:
    QVariant retrieveData(const QString &mimeType, QVariant::Type type) const override
    {
        ++reads;
        return QMimeData::retrieveData(mimeType, type);
    }
};


// The rows of the first table of a document (0: none).
int firstTableRows(QTextDocument *document)
{
    for (QTextFrame *child : document->rootFrame()->childFrames()) {
        if (auto *table = qobject_cast<QTextTable *>(child))
            return table->rows();
    }
    return 0;
}

} // namespace

class TstPageTextEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void storedPictures_data();
    void storedPictures();
    void hostilePictures_data();
    void hostilePictures();
    void nameSwappedWithAPipe();
    void linkedPageFolderShowsNothingOfAnotherCourse();
    void markupOfThePageShowsWithoutForeignPictures();
    void shownPictureMadeReadyWhole_data();
    void shownPictureMadeReadyWhole();
    void picturesBehindMetadata_data();
    void picturesBehindMetadata();
    void paste_data();
    void paste();
    void pasteIsBounded_data();
    void pasteIsBounded();
    void pastedFormatting();
    void plainTextIsBounded_data();
    void plainTextIsBounded();
    void dropIsBoundedAndTold();
    void largePasteGoesInOverTurns();
    void largeTableGoesInByBands();
    void aPasteFinishedInsideItsOwnStep_data();
    void aPasteFinishedInsideItsOwnStep();
    void dragOverReadsNothing();
    void copyIntoALine();
    void pasteFromElsewhereIntoALine();
    void programPicturesComeOnlyFromTheProgram();

private:
    QTemporaryDir m_dir;
    QString m_page;
    QString m_outside;
};

void TstPageTextEdit::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_page = m_dir.filePath(QStringLiteral("page"));
    m_outside = m_dir.filePath(QStringLiteral("outside"));
    QVERIFY(QDir().mkpath(m_page + QStringLiteral("/images")));
    QVERIFY(QDir().mkpath(m_outside));
    QImage small(7, 5, QImage::Format_ARGB32);
    small.fill(Qt::red);
    QVERIFY(small.save(m_page + QStringLiteral("/pic.png")));
    QVERIFY(small.save(m_page + QStringLiteral("/images/sub.png")));
    QVERIFY(small.save(m_outside + QStringLiteral("/secret.png")));
    QVERIFY(QFile::link(m_outside + QStringLiteral("/secret.png"), m_page + QStringLiteral("/link.png")));
    // Too many pixels: a small file of a huge picture.
    QImage wide(9000, 9000, QImage::Format_Mono);
    wide.fill(0);
    QVERIFY(wide.save(m_page + QStringLiteral("/wide.png")));
    // A phone photo kept as PNG, and a worksheet scanned at 300 dpi.
    QImage phone(4032, 3024, QImage::Format_Mono);
    phone.fill(1);
    QVERIFY(phone.save(m_page + "/phone0.png"));
    for (int i = 1; i < 3; ++i)
        QVERIFY(QFile::copy(m_page + "/phone0.png", m_page + QStringLiteral("/phone%1.png").arg(i)));
    QImage scan(3508, 4961, QImage::Format_Mono);
    scan.fill(1);
    QVERIFY(scan.save(m_page + "/scan.png"));
    // Too many bytes, whatever it holds.
    QFile big(m_page + QStringLiteral("/big.png"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.resize(PageTextEdit::maxPictureBytes + 1));

    // Pictures that would reach outside the page, or cost the field more than it may spend.
    QVERIFY(writeFile(m_page + "/outside.svg", svgNaming("../outside/secret.png")));
    QVERIFY(writeFile(m_page + "/absolute.svg", svgNaming(m_outside + "/secret.png")));
    QVERIFY(writeFile(m_page + "/disguised.png", svgNaming("../outside/secret.png")));
    QVERIFY(writeFile(m_page + "/huge.svg", svgNaming("../outside/huge.png")));
    QVERIFY(writeFile(m_page + "/pipe.svg", svgNaming("../outside/pipe")));
    QImage huge(8000, 8000, QImage::Format_Mono);
    huge.fill(1);
    QVERIFY(huge.save(m_outside + "/huge.png"));
    QCOMPARE(::mkfifo(QFile::encodeName(m_outside + "/pipe").constData(), 0600), 0);
    QCOMPARE(::mkfifo(QFile::encodeName(m_page + "/pipe.png").constData(), 0600), 0);
    QImage large(4096, 4096, QImage::Format_Mono);
    large.fill(1);
    QVERIFY(large.save(m_page + "/large0.png"));
    for (int i = 1; i < 40; ++i)
        QVERIFY(QFile::copy(m_page + "/large0.png", m_page + QStringLiteral("/large%1.png").arg(i)));
    QImage photo(3200, 2400, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    QVERIFY(photo.save(m_page + "/photo.jpg", "JPEG"));
}

void TstPageTextEdit::hostilePictures_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<qint64>("maxDecoded");   // pixels the decoders may produce for the whole text
    QTest::addColumn<int>("maxWidth");        // of the pictures the field keeps to show

    QTest::newRow("svg naming a picture outside") << "<img src='outside.svg'>" << QStringList{"nothing"} << qint64(0) << 0;
    QTest::newRow("svg naming an absolute path") << "<img src='absolute.svg'>" << QStringList{"nothing"} << qint64(0) << 0;
    QTest::newRow("svg under a picture's name") << "<img src='disguised.png'>" << QStringList{"nothing"} << qint64(0) << 0;
    QTest::newRow("svg naming a huge picture outside") << "<img src='huge.svg'>" << QStringList{"nothing"} << qint64(0) << 0;
    QTest::newRow("svg naming a pipe outside") << "<img src='pipe.svg'>" << QStringList{"nothing"} << qint64(0) << 0;
    QTest::newRow("pipe under a picture's name") << "<img src='pipe.png'>" << QStringList{"nothing"} << qint64(0) << 0;
    QString many;
    QStringList manyShown;
    for (int i = 0; i < 40; ++i) {
        many += QStringLiteral("<img src='large%1.png'>").arg(i);
        manyShown << (qint64(i + 1) * 4096 * 4096 <= PageTextEdit::maxDocumentPixels ? "shown" : "box");
    }
    QTest::newRow("forty large pictures") << many << manyShown << PageTextEdit::maxDocumentPixels << 4096;
    // A PNG decoder makes the whole picture, however small it is shown; the field keeps and
    // counts it at the size shown.
    QTest::newRow("large pictures shown small")
        << "<img src='large0.png' width='50'><img src='large1.png' width='50'><img src='large2.png' width='50'>"
        << QStringList{"shown", "shown", "shown"} << qint64(3) * 4096 * 4096 << 50;
    QTest::newRow("three phone photos as picture blocks")
        << "<img src='phone0.png' width='50' height='50'><img src='phone1.png' width='50' height='50'>"
           "<img src='phone2.png' width='50' height='50'>"
        << QStringList{"shown", "shown", "shown"} << qint64(3) * 4032 * 3024 << 50;
    QTest::newRow("worksheet scanned at 300 dpi") << "<img src='scan.png' width='300'>" << QStringList{"shown"}
                                                   << qint64(3508) * 4961 << 300;
    // The decoder of a photo makes it no larger than an eighth each way of what it is.
    QTest::newRow("photo shown small") << "<img src='photo.jpg' width='100'>" << QStringList{"shown"}
                                       << qint64(400 * 300) << 100;
    QTest::newRow("one picture twice, shown small and whole")
        << "<img src='pic.png' width='3'><img src='pic.png'>" << QStringList{"shown", "shown"} << qint64(7 * 5) << 7;
}

void TstPageTextEdit::hostilePictures()
{
    QFETCH(QString, html);
    QFETCH(QStringList, shown);
    QFETCH(qint64, maxDecoded);
    QFETCH(int, maxWidth);

    // A pipe is turned away by a look that cannot wait: the field is given one only after that.
    for (const QString &pipe : {m_page + "/pipe.png", m_outside + "/pipe"})
        QCOMPARE(PictureFile(pipe).error(), QStringLiteral("not a regular file"));

    const qint64 before = PictureFile::decodedPixels();
    PageTextEdit edit;
    edit.setPageFolder(m_page);
    edit.resize(400, 300);
    edit.setHtml(html);
    QVERIFY(!edit.grab().isNull());
    // Large pictures come off the GUI thread; the text is laid out again with them.
    QTRY_COMPARE_WITH_TIMEOUT(PictureCache::instance()->coming(), 0, 120000);
    QVERIFY(!edit.grab().isNull());
    QCOMPARE(shownPictures(edit), shown);
    QVERIFY2(PictureFile::decodedPixels() - before <= maxDecoded,
             qPrintable(QString::number(PictureFile::decodedPixels() - before)));
    // Kept at the size shown.
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat())
                QVERIFY(shownSize(edit, format.toImageFormat().name()).width() <= qMax(maxWidth, 24));
        }
    }
    // Shown again, nothing is decoded again.
    const qint64 after = PictureFile::decodedPixels();
    QVERIFY(!edit.grab().isNull());
    QCOMPARE(shownPictures(edit), shown);
    QCOMPARE(PictureFile::decodedPixels(), after);
}

void TstPageTextEdit::shownPictureMadeReadyWhole_data()
{
    GlassPictures::addRows();
}

// A transparent picture is converted for the pixmap the field keeps; Qt would split a large
// conversion across its global pool from the GUI thread, which can smash the GUI thread's stack.
void TstPageTextEdit::shownPictureMadeReadyWhole()
{
    QFETCH(QSize, size);
    QFETCH(int, alpha);
    QFETCH(bool, channel);
    QFETCH(qint64, handedOver);
    const QString name =
        QStringLiteral("glass%1x%2_%3_%4.png").arg(size.width()).arg(size.height()).arg(alpha).arg(channel);
    QVERIFY(GlassPictures::write(m_page + QLatin1Char('/') + name, size, alpha, channel));
    PageTextEdit edit;
    edit.setPageFolder(m_page);
    edit.resize(600, 500);
    const qint64 before = PixelWork::handedOver();
    edit.setHtml(QStringLiteral("<img src='%1'>").arg(name));
    QVERIFY(!edit.grab().isNull());
    QCOMPARE(PictureCache::instance()->coming(), 0);
    QCOMPARE(shownPictures(edit), QStringList{"shown"});
    QCOMPARE(PixelWork::handedOver() - before, handedOver);
    const QImage shown = qvariant_cast<QImage>(edit.document()->resource(QTextDocument::ImageResource, QUrl(name)));
    QCOMPARE(shown.size(), size);
    QCOMPARE(shown.pixelColor(size.width() / 2, size.height() / 2).alpha(), alpha);
}

void TstPageTextEdit::picturesBehindMetadata_data()
{
    MetadataPictures::addRows();
}

// Four pictures behind megabytes of metadata on one page: the GUI thread's readers are given
// little of each (the header of a small file, with its decoding where it is small), each file is
// opened once, and all are shown.
void TstPageTextEdit::picturesBehindMetadata()
{
    QFETCH(QByteArray, file);
    const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(QRegularExpression("[^A-Za-z0-9]"), "_");
    QString html;
    std::vector<std::unique_ptr<FileOpens>> opens;
    for (int i = 0; i < 4; ++i) {
        const QString picture = QStringLiteral("%1_%2").arg(name).arg(i);
        QVERIFY(writeFile(m_page + QLatin1Char('/') + picture, file));
        opens.emplace_back(new FileOpens(m_page + QLatin1Char('/') + picture));
        QVERIFY(opens.back()->isWatching());
        html += QStringLiteral("<img src='%1'>").arg(picture);
    }
    PageTextEdit edit;
    edit.setPageFolder(m_page);
    edit.resize(600, 500);
    const qint64 before = PictureFile::readerBytesHere();
    edit.setHtml(html);
    QVERIFY(!edit.grab().isNull());
    const qint64 given = file.size() <= PictureCache::lookedAtOnce ? 2 * MetadataPictures::given(PictureLayout::maxMetadataBytes) : 0;
    QVERIFY2(PictureFile::readerBytesHere() - before <= 4 * given,
             qPrintable(QString::number(PictureFile::readerBytesHere() - before)));
    QTRY_COMPARE_WITH_TIMEOUT(PictureCache::instance()->coming(), 0, 120000);
    QVERIFY(!edit.grab().isNull());
    QCOMPARE(shownPictures(edit), QStringList({"shown", "shown", "shown", "shown"}));
    for (const auto &each : opens)
        QCOMPARE(each->count(), 1);
}

void TstPageTextEdit::storedPictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("shown");

    const QString page = m_dir.filePath(QStringLiteral("page"));
    const QString outside = m_dir.filePath(QStringLiteral("outside"));
    QTest::newRow("bare name in the page's folder") << "pic.png" << true;
    QTest::newRow("path inside the page's folder") << page + "/pic.png" << true;
    QTest::newRow("file address inside the page's folder") << QUrl::fromLocalFile(page + "/pic.png").toString() << true;
    QTest::newRow("compiled-in picture") << ":/qt-project.org/styles/commonstyle/images/file-16.png" << true;
    QTest::newRow("no address, not compiled in") << "1:/../outside/secret.png" << false;
    QTest::newRow("absolute path elsewhere") << outside + "/secret.png" << false;
    QTest::newRow("file address elsewhere") << QUrl::fromLocalFile(outside + "/secret.png").toString() << false;
    QTest::newRow("dot dot out of the folder") << "../outside/secret.png" << false;
    QTest::newRow("dot dot inside an absolute path") << page + "/../outside/secret.png" << false;
    QTest::newRow("relative path, not a bare name") << "images/sub.png" << false;
    QTest::newRow("link out of the folder") << "link.png" << false;
    QTest::newRow("device") << "/dev/zero" << false;
    QTest::newRow("device as a file address") << "file:///dev/zero" << false;
    QTest::newRow("remote address") << "https://example.invalid/pic.png" << false;
    QTest::newRow("data address") << "data:image/png;base64,iVBORw0KGgo=" << false;
    QTest::newRow("missing file") << "none.png" << false;
    QTest::newRow("too many pixels") << "wide.png" << false;
    QTest::newRow("too many bytes") << "big.png" << false;
}

void TstPageTextEdit::storedPictures()
{
    QFETCH(QString, name);
    QFETCH(bool, shown);

    PageTextEdit edit;
    edit.setPageFolder(m_page);
    edit.setHtml(QStringLiteral("<p>甲<img src=\"%1\" />乙</p>").arg(name.toHtmlEscaped()));
    QCOMPARE(edit.toPlainText(), QStringLiteral("甲\uFFFC乙"));   // the markup is kept as it is
    const QSize size = shownSize(edit, name);
    if (shown)
        QVERIFY2(size.width() > 1 && size.height() > 1, qPrintable(name));
    else
        QCOMPARE(size, QSize(1, 1));
}

void TstPageTextEdit::markupOfThePageShowsWithoutForeignPictures()
{
    // Without a page open nothing but the program's own pictures shows; the layout of a field
    // holding a device and a foreign file finishes and shows the text.
    PageTextEdit edit;
    edit.resize(300, 200);
    edit.setHtml(QStringLiteral("<img src='/dev/zero'>甲<img src='%1'>").arg(m_outside + QStringLiteral("/secret.png")));
    QVERIFY(!edit.grab().isNull());
    QCOMPARE(shownSize(edit, m_outside + QStringLiteral("/secret.png")), QSize(1, 1));
    QCOMPARE(shownSize(edit, QStringLiteral("/dev/zero")), QSize(1, 1));
    QCOMPARE(shownSize(edit, QStringLiteral("pic.png")), QSize(1, 1));
}

void TstPageTextEdit::paste_data()
{
    QTest::addColumn<bool>("rich");
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");     // the field's text after the paste
    QTest::addColumn<int>("pictures");      // pictures the field holds after the paste

    const QString remote = QStringLiteral("甲<img src=\"https://example.invalid/p.png\">乙");
    const QString own = QStringLiteral("甲<img src=\"pic.png\">乙");
    QTest::newRow("plain field, markup with a picture") << false << remote << QStringLiteral("甲\uFFFC乙") << "甲乙" << 0;
    QTest::newRow("plain field, text with an object mark") << false << QString() << QStringLiteral("甲\uFFFC乙") << "甲乙" << 0;
    QTest::newRow("rich field, web picture") << true << remote << QStringLiteral("甲乙") << "甲乙" << 0;
    QTest::newRow("rich field, picture elsewhere")
        << true << QStringLiteral("甲<img src=\"%1\">乙").arg(m_dir.filePath(QStringLiteral("outside/secret.png")))
        << QStringLiteral("甲乙") << "甲乙" << 0;
    QTest::newRow("rich field, picture of the page") << true << own << QStringLiteral("甲乙") << "甲\uFFFC乙" << 1;
    QTest::newRow("rich field, text with an object mark") << true << QString() << QStringLiteral("甲\uFFFC乙") << "甲乙" << 0;
}

void TstPageTextEdit::paste()
{
    QFETCH(bool, rich);
    QFETCH(QString, html);
    QFETCH(QString, text);
    QFETCH(QString, plain);
    QFETCH(int, pictures);

    Field field;
    field.setPageFolder(m_page);
    field.setAcceptRichText(rich);
    QMimeData mime;
    if (!html.isEmpty())
        mime.setHtml(html);
    mime.setText(text);
    QVERIFY(field.canInsertFromMimeData(&mime));
    field.insertFromMimeData(&mime);
    QCOMPARE(field.toPlainText(), plain);
    QCOMPARE(pictureCount(field.document()), pictures);
    QVERIFY(!field.toHtml().contains(QLatin1String("example.invalid")));
}

// What a teacher pastes from any web page or word processor, through the clipboard: the field
// reads a paste in one bounded pass, beyond its bound takes the text of the beginning alone and
// says so, keeps no picture from outside the page, and tables nested deeper than a few go on as
// text; what is pasted of ordinary pages comes whole with its formatting.
void TstPageTextEdit::pasteIsBounded_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("whole");        // the end of the paste is in the field
    QTest::addColumn<QString>("notice");
    QTest::addColumn<int>("pictures");      // in the field after the paste
    QTest::addColumn<int>("tables");        // the deepest nesting of tables in the field
    QTest::addColumn<int>("rows");          // of its first table (0: none; -1: cut by the pieces of tables)

    const QString beginning = PasteNotice::beginningOnly();
    const QString nothing = PasteNotice::nothingTaken();
    const QString foreign = m_outside + QStringLiteral("/secret.png");
    QTest::newRow("2 MB table of a web page") << webTable(2 * 1024 * 1024) << false << beginning << 0 << 0 << 0;
    QTest::newRow("200,000 cells") << cells(200'000) << false << beginning << 0 << 0 << 0;
    QTest::newRow("20,000 pictures outside the page") << pictures(20'000, QStringLiteral("../outside/secret.png"))
                                                      << true << "" << 0 << 0 << 0;
    QTest::newRow("10,000 pictures by absolute path") << pictures(10'000, foreign) << true << "" << 0 << 0 << 0;
    QTest::newRow("pictures of the page by file address")
        << pictures(10, QUrl::fromLocalFile(m_page + "/pic.png").toString()) << true << "" << 0 << 0 << 0;
    QTest::newRow("tables nested 2,000 deep") << nestedTables(2000) << true << "" << 0 << PasteMarkup::maxTableDepth
                                              << 1;
    QTest::newRow("a megabyte of styles first") << styles(PasteBound::maxBytes + 100) << false << nothing << 0
                                                << 0 << 0;
    QTest::newRow("styles alone") << styles(1000).replace(QLatin1String("<p>FIRST LAST</p>"), QString()) << false
                                  << nothing << 0 << 0 << 0;
    QTest::newRow("a picture from the web alone") << "<img src=\"https://example.invalid/p.png\">" << false << nothing
                                                  << 0 << 0 << 0;
    const QString paragraphs = QStringLiteral("<p>a</p>").repeated(PasteBound::maxLines + 10);
    QTest::newRow("paragraphs beyond the lines a paste brings")
        << "<p>FIRST</p>" + paragraphs + "<p>LAST</p>" << false << beginning << 0 << 0 << 0;
    QTest::newRow("line breaks beyond the lines a paste brings")
        << "FIRST" + QStringLiteral("a<br>").repeated(PasteBound::maxLines + 10) + "LAST" << false << beginning
        << 0 << 0 << 0;
    QTest::newRow("table beyond the pieces of tables")
        << cells(PasteMarkup::maxTablePieces + 5000) << true << PasteNotice::tableAsText() << 0 << 1 << -1;
    QTest::newRow("ordinary web page of 300 KB") << webPage(300'000) << true << "" << 0 << 1 << 5;
    QTest::newRow("table of 400 rows") << rows(400) << true << "" << 0 << 1 << 400;
    QTest::newRow("pictures of the page") << pictures(3, QStringLiteral("pic.png")) << true << "" << 3 << 0 << 0;
}

void TstPageTextEdit::pasteIsBounded()
{
    QFETCH(QString, html);
    QFETCH(bool, whole);
    QFETCH(QString, notice);
    QFETCH(int, pictures);
    QFETCH(int, tables);
    QFETCH(int, rows);

    PageTextEdit field;
    field.setPageFolder(m_page);
    field.resize(600, 400);
    field.show();
    auto *mime = new QMimeData;
    mime->setHtml(html);
    QApplication::clipboard()->setMimeData(mime);
    QSignalSpy pasted(&field, &PageTextEdit::pasted);
    field.paste();
    QVERIFY(pasted.count() == 1 || pasted.wait(60000));
    const QString text = field.toPlainText();
    if (whole || !notice.isEmpty() && notice != PasteNotice::nothingTaken())
        QVERIFY2(text.startsWith(QLatin1String("FIRST")), qPrintable(text.left(80)));
    QCOMPARE(text.contains(QLatin1String("LAST")), whole);
    if (notice == PasteNotice::nothingTaken())
        QCOMPARE(text, QString());
    // The notice, if any, shows at the next turn.
    bool turned = false;
    QTimer::singleShot(0, [&turned] { turned = true; });
    QTRY_VERIFY(turned);
    QCOMPARE(field.notice(), notice);
    QCOMPARE(pictureCount(field.document()), pictures);
    QCOMPARE(tableDepth(field.document()->rootFrame()), tables);
    if (rows < 0) {
        // A row and its ten cells are eleven pieces.
        const int kept = firstTableRows(field.document());
        QVERIFY2(qAbs(kept - PasteMarkup::maxTablePieces / 11) <= 1, qPrintable(QString::number(kept)));
    } else {
        QCOMPARE(firstTableRows(field.document()), rows);
    }
    QVERIFY(!field.toHtml().contains(m_outside));
    // Beyond the bound the text of the beginning alone, no more than a megabyte of markup gives,
    // in no more lines than a paste brings.
    QVERIFY(text.size() <= PasteBound::maxBytes);
    QVERIFY(field.document()->blockCount() + text.count(QChar::LineSeparator) <= PasteBound::maxLines + 2);
    // Typing on takes the notice away.
    field.insertPlainText(QStringLiteral(" "));
    QCOMPARE(field.notice(), QString());
}

// Bold, colour and size of pasted text come with it, and so does a paste of a field of the page.
void TstPageTextEdit::pastedFormatting()
{
    PageTextEdit source;
    source.setPageFolder(m_page);
    source.setHtml(QStringLiteral("<p>前<b>粗体</b> <span style=\"color:#ff0000\">红色</span> "
                                  "<span style=\"font-size:20pt\">大字</span> <i>斜体</i><img src=\"pic.png\"></p>"
                                  "<ul><li>一</li><li>二</li></ul>"));
    source.selectAll();
    source.copy();
    Field field;
    field.setPageFolder(m_page);
    field.paste();
    QCOMPARE(field.toPlainText(), QStringLiteral("前粗体 红色 大字 斜体\uFFFC\n一\n二"));
    const auto formatAt = [&field](const QString &word) {
        QTextCursor cursor(field.document());
        cursor.setPosition(field.toPlainText().indexOf(word) + 1);
        return cursor.charFormat();
    };
    QVERIFY(formatAt(QStringLiteral("粗体")).fontWeight() >= QFont::Bold);
    QVERIFY(formatAt(QStringLiteral("前")).fontWeight() < QFont::Bold);
    QCOMPARE(formatAt(QStringLiteral("红色")).foreground().color(), QColor(0xff, 0, 0));
    QCOMPARE(formatAt(QStringLiteral("大字")).fontPointSize(), 20.0);
    QVERIFY(formatAt(QStringLiteral("斜体")).fontItalic());
    QCOMPARE(pictureCount(field.document()), 1);
    QTextCursor list(field.document());
    list.setPosition(field.toPlainText().indexOf(QStringLiteral("二")));
    QVERIFY(list.currentList());
    QCOMPARE(list.currentList()->count(), 2);
    QCOMPARE(field.notice(), QString());
}

// Plain text is bounded as HTML is, in both kinds of field: more lines than a paste brings, 4 M
// characters on one line, a word longer than a field lays out; each gives its beginning with the
// notice.
void TstPageTextEdit::plainTextIsBounded_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("blocks");   // in the field after the paste
    QTest::addColumn<int>("length");   // of the field's text at most

    QTest::newRow("lines beyond the lines a paste brings")
        << QStringLiteral("FIRST\n") + QStringLiteral("a\n").repeated(2 * PasteBound::maxLines) + "LAST"
        << PasteBound::maxLines << 2 * PasteBound::maxLines + 6;
    QTest::newRow("4 M characters on one line") << "FIRST " + QStringLiteral("spring is here ").repeated(280'000) << 1
                                                << PasteBound::maxParagraph;
    QTest::newRow("4 M characters of Chinese on one line") << "FIRST " + QStringLiteral("春天来了小草绿了").repeated(500'000)
                                                           << 1 << PasteBound::maxParagraph;
    QTest::newRow("a word a field lays out in the square of its length")
        << "FIRST\n" + QString(100'000, QLatin1Char('a')) << 2 << 6 + PasteBound::maxRun;
}

void TstPageTextEdit::plainTextIsBounded()
{
    QFETCH(QString, text);
    QFETCH(int, blocks);
    QFETCH(int, length);
    // A paste, or an input method's commit (typed text, past the paste), into either kind of field.
    for (const bool rich : {true, false}) {
        for (const bool commit : {false, true}) {
            Field field;
            field.setAcceptRichText(rich);
            if (commit) {
                QInputMethodEvent event;
                event.setCommitString(text);
                QApplication::sendEvent(&field, &event);
            } else {
                QMimeData data;
                data.setText(text);
                QSignalSpy pasted(&field, &PageTextEdit::pasted);
                field.insertFromMimeData(&data);
                QVERIFY(pasted.count() == 1 || pasted.wait(60000));
            }
            QVERIFY(field.toPlainText().startsWith(QLatin1String("FIRST")));
            QCOMPARE(field.document()->blockCount(), blocks);
            QVERIFY2(field.toPlainText().size() <= length, qPrintable(QString::number(field.toPlainText().size())));
            QTRY_COMPARE(field.notice(), PasteNotice::beginningOnly());
        }
    }
}

// A drop is bounded as a paste is and says so on the field, though the drop's edit ends after the
// text went in.
void TstPageTextEdit::dropIsBoundedAndTold()
{
    for (const bool rich : {true, false}) {
        Field field;
        field.setAcceptRichText(rich);
        field.resize(400, 300);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QMimeData data;
        data.setHtml(webTable(3 * PasteBound::maxBytes));
        QSignalSpy pasted(&field, &PageTextEdit::pasted);
        PastedText::drop(field.viewport(), &data);
        QVERIFY(pasted.count() == 1 || pasted.wait(60000));
        QVERIFY(field.toPlainText().startsWith(QLatin1String("FIRST")));
        QTRY_COMPARE(field.notice(), PasteNotice::beginningOnly());
    }
}

// A large paste goes in over turns of the event loop, the field showing it is busy; it is one step
// to undo; a key pressed while it goes in comes after it; a field given another page meanwhile
// gets nothing of it.
void TstPageTextEdit::largePasteGoesInOverTurns()
{
    const QString html = webPage(300'000);
    Field field;
    field.setPageFolder(m_page);
    field.resize(600, 400);
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    field.setPlainText(QStringLiteral("前后"));
    field.moveCursor(QTextCursor::Start);
    field.moveCursor(QTextCursor::NextCharacter);
    QMimeData data;
    data.setHtml(html);
    QSignalSpy pasted(&field, &PageTextEdit::pasted);
    field.insertFromMimeData(&data);
    QVERIFY(field.isPasting());
    QCOMPARE(field.viewport()->cursor().shape(), Qt::BusyCursor);
    QVERIFY(pasted.wait(60000));
    QVERIFY(!field.isPasting());
    QCOMPARE(field.viewport()->cursor().shape(), Qt::IBeamCursor);
    const QString whole = field.toPlainText();
    QVERIFY(whole.startsWith(QStringLiteral("前FIRST")) && whole.endsWith(QStringLiteral("LAST后")));
    field.undo();
    QCOMPARE(field.toPlainText(), QStringLiteral("前后"));

    // A key while it goes in: the paste is whole first, the key after it.
    field.insertFromMimeData(&data);
    QVERIFY(field.isPasting());
    QTest::keyClick(&field, Qt::Key_X);
    QVERIFY(!field.isPasting());
    QCOMPARE(field.toPlainText(), QString(whole).replace(QStringLiteral("LAST后"), QStringLiteral("LASTx后")));

    // The field given another page while the paste is made: nothing of it comes.
    field.setPlainText(QStringLiteral("前后"));
    field.moveCursor(QTextCursor::End);
    field.insertFromMimeData(&data);
    field.setPlainText(QStringLiteral("另一页"));
    QVERIFY(pasted.wait(60000));
    QCOMPARE(field.toPlainText(), QStringLiteral("另一页"));
}

// A large table goes in by bands of rows, each laid out in a turn of its own, and ends laid out
// as the same table laid out whole; a key while it goes in lays out the rest once.
void TstPageTextEdit::largeTableGoesInByBands()
{
    Field field;
    field.setPageFolder(m_page);
    field.resize(600, 400);
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QMimeData data;
    data.setHtml(browserTable(300));
    QSignalSpy pasted(&field, &PageTextEdit::pasted);
    QList<int> seen;   // the table's rows at each change the field lays out
    const auto watch = connect(field.document(), &QTextDocument::contentsChange, &field,
                               [&] { seen << firstTableRows(field.document()); });
    field.insertFromMimeData(&data);
    QVERIFY(pasted.wait(30000));
    QCOMPARE(firstTableRows(field.document()), 302);
    QVERIFY2(seen.size() > 3 && seen.first() > 0 && seen.first() < 100, qPrintable(QString::number(seen.first())));
    for (int i = 1; i < seen.size(); ++i)
        QVERIFY(seen.at(i) > seen.at(i - 1));

    // Laid out as the table put whole would be.
    QTextDocument *whole = field.document()->clone(&field);
    QTextEdit other;
    other.setDocument(whole);
    other.resize(field.size());
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    QCOMPARE(whole->blockCount(), field.document()->blockCount());
    for (QTextBlock a = field.document()->begin(), b = whole->begin(); a.isValid(); a = a.next(), b = b.next())
        QCOMPARE(field.document()->documentLayout()->blockBoundingRect(a),
                 whole->documentLayout()->blockBoundingRect(b));
    // One step to undo and to redo.
    field.undo();
    QCOMPARE(firstTableRows(field.document()), 0);
    field.redo();
    QCOMPARE(firstTableRows(field.document()), 302);
    field.undo();

    // A key, an input method's text or a drop while it goes in: the rest in one change, then
    // what came in, whole.
    data.setHtml(browserTable(800));
    enum Input { Key, InputMethod, Drop };
    for (const Input input : {Key, InputMethod, Drop}) {
        field.clear();
        seen.clear();
        QSignalSpy changed(field.document(), &QTextDocument::contentsChange);
        field.insertFromMimeData(&data);
        QVERIFY(changed.wait(30000));
        QVERIFY(field.isPasting());
        const int before = seen.size();
        QMimeData dropped;
        dropped.setText(QStringLiteral("落下"));
        QInputMethodEvent composed;
        composed.setCommitString(QStringLiteral("输入"));
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        switch (input) {
        case Key:
            QTest::keyClick(&field, Qt::Key_X);
            break;
        case InputMethod:
            QApplication::sendEvent(&field, &composed);
            break;
        case Drop: {
            // Qt delivers a drop only where a drag entered.
            QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(field.viewport(), &enter);
            QApplication::sendEvent(field.viewport(), &drop);
            break;
        }
        }
        QVERIFY(!field.isPasting());
        QCOMPARE(seen.value(before), 802);   // the rest at once
        QCOMPARE(firstTableRows(field.document()), 802);
        const QString text = field.toPlainText();
        QVERIFY(text.contains(QStringLiteral("LAST")));
        QVERIFY(text.contains(QStringList{"x", "输入", "落下"}.at(input)));
    }
    disconnect(watch);
}

// What finishes a paste from inside a box that a piece of it opened (the field's cursor moved):
// a key, an input method's text or a click in the box, or the ending settling the box.
enum class Finisher { Key, InputMethod, Click, Ending };

void TstPageTextEdit::aPasteFinishedInsideItsOwnStep_data()
{
    QTest::addColumn<int>("finisher");
    QTest::newRow("Esc in the box") << int(Finisher::Key);
    QTest::newRow("an input method's text in the box") << int(Finisher::InputMethod);
    QTest::newRow("a click in the box") << int(Finisher::Click);
    QTest::newRow("the ending settles the box") << int(Finisher::Ending);
}

// A large paste going in over turns, and a box opened from the loop of the box by the first
// cursor move of its first piece: whatever finishes the paste in there puts it in whole and ends
// it once; the step the box ran inside goes no further, after it nothing of the paste goes in,
// and it is one step to undo.
void TstPageTextEdit::aPasteFinishedInsideItsOwnStep()
{
    QFETCH(int, finisher);
    QMimeData data;
    data.setHtml(webPage(300'000));
    Field field;
    field.setPageFolder(m_page);
    field.resize(600, 400);
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QSignalSpy pasted(&field, &PageTextEdit::pasted);
    int changes = 0;   // the field's edits, and how many had come when the paste told it was in
    int changesAtItsEnd = -1;
    connect(field.document(), &QTextDocument::contentsChange, &field, [&] { ++changes; });
    connect(&field, &PageTextEdit::pasted, &field, [&] { changesAtItsEnd = changes; });
    QDialog box;
    int boxes = 0;
    connect(&field, &QTextEdit::cursorPositionChanged, &box, [&] {
        if (boxes > 0)
            return;
        ++boxes;
        QTimer::singleShot(0, &box, [&] {
            QVERIFY(field.isPasting());
            QInputMethodEvent typed;
            typed.setCommitString(QStringLiteral("输入"));
            switch (Finisher(finisher)) {
            case Finisher::Key:
                QTest::keyClick(&box, Qt::Key_Escape);
                break;
            case Finisher::InputMethod:
                QApplication::sendEvent(&box, &typed);
                break;
            case Finisher::Click:
                QTest::mouseClick(&box, Qt::LeftButton);
                break;
            case Finisher::Ending:
                EndingBoxes::settle(&box);
                break;
            }
            box.reject();
        });
        box.exec();
    });
    field.insertFromMimeData(&data);
    QTRY_VERIFY(boxes > 0 && !box.isVisible());
    QVERIFY(!field.isPasting());
    QCOMPARE(boxes, 1);
    QCOMPARE(pasted.count(), 1);
    // Freed once its steps are over: nothing of it comes after.
    QTRY_VERIFY(!field.findChild<PasteInsertion *>());
    QCOMPARE(changes, changesAtItsEnd);
    const QString text = field.toPlainText();
    QVERIFY(text.startsWith(QStringLiteral("FIRST")) && text.endsWith(QStringLiteral("LAST")));
    QCOMPARE(text.count(QStringLiteral("FIRST")), 1);
    QCOMPARE(text.count(QStringLiteral("LAST")), 1);
    field.undo();
    QVERIFY(field.document()->isEmpty());
}

// Asked at every move of a drag over the field: it reads nothing; a drop reads the markup once.
void TstPageTextEdit::dragOverReadsNothing()
{
    for (const bool rich : {true, false}) {
        Field field;
        field.setAcceptRichText(rich);
        CountingMimeData data;
        data.setHtml(webTable(3 * PasteBound::maxBytes));
        for (int move = 0; move < 100; ++move)
            QVERIFY(field.canInsertFromMimeData(&data));
        QCOMPARE(data.reads, 0);
        QSignalSpy pasted(&field, &PageTextEdit::pasted);
        field.insertFromMimeData(&data);
        QCOMPARE(data.reads, 1);
        QVERIFY(pasted.count() == 1 || pasted.wait(60000));
        QVERIFY(field.toPlainText().startsWith(QLatin1String("FIRST")));
        QTRY_COMPARE(field.notice(), PasteNotice::beginningOnly());
    }
}

void TstPageTextEdit::copyIntoALine()
{
    // A picture of the page copied with its text: a line of the page gets the text alone.
    PageTextEdit edit;
    edit.setPageFolder(m_page);
    edit.setHtml(QStringLiteral("甲<img src=\"pic.png\">乙"));
    edit.selectAll();
    edit.copy();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("甲乙"));
    QVERIFY(QApplication::clipboard()->mimeData()->html().contains(QLatin1String("pic.png")));
    QLineEdit line;
    line.paste();
    QCOMPARE(line.text(), QStringLiteral("甲乙"));
}

void TstPageTextEdit::pasteFromElsewhereIntoALine()
{
    // Another program's plain text with a picture's object mark: a field of the page takes the
    // text alone, where the teacher pasted it; a text set from a file is kept as it is.
    QLineEdit line;
    PageLayoutTools::wholeText(&line);
    PageLayoutTools::wholeText(&line);   // the base applies it again at every load
    line.setText(QStringLiteral("前\uFFFC后"));
    QCOMPARE(line.text(), QStringLiteral("前\uFFFC后"));
    line.setText(QStringLiteral("前后"));
    line.setCursorPosition(1);
    QApplication::clipboard()->setText(QStringLiteral("甲\uFFFC乙"));
    line.paste();
    QCOMPARE(line.text(), QStringLiteral("前甲乙后"));
    QCOMPARE(line.cursorPosition(), 3);
}

// A copy of a field of the program brings the program's own pictures with the number of a mark;
// the same markup from another program brings neither.
void TstPageTextEdit::programPicturesComeOnlyFromTheProgram()
{
    const QString mark = QStringLiteral(":/mubanpic/resource/image/mubanpic/tankuang_n.png");
    const QString space = QStringLiteral(":/main/resource/image/main/baocun.png");
    PageTextEdit source;
    source.setPageFolder(m_page);
    source.setHtml(QStringLiteral("<p><img src='%1' />疑是地上霜<img src='%2' id='2' />。<img src='pic.png'></p>").arg(space, mark));
    source.selectAll();
    source.copy();
    const QString copied = QApplication::clipboard()->mimeData()->html();
    for (const bool own : {true, false}) {
        if (!own) {
            auto *mime = new QMimeData;
            mime->setHtml(copied);
            QApplication::clipboard()->setMimeData(mime);
        }
        // A field of a page whose marks name pop-ups.
        Field field;
        field.setPageFolder(m_page);
        QList<struTanKuangInfo> popups;
        TanKuangBook book(&popups, QStringLiteral("wenzhangTanKuang"), {&field});
        field.paste();
        const QString html = field.toHtml();
        QCOMPARE(html.contains(space), own);
        QCOMPARE(html.contains(QStringLiteral("<a name=\"2\"></a><img src=\"%1\"").arg(mark)), own);
        QVERIFY(html.contains(QLatin1String("pic.png")));
        QVERIFY(field.toPlainText().contains(QStringLiteral("疑是地上霜")));
    }
}

void TstPageTextEdit::nameSwappedWithAPipe()
{
    // Another process swaps a picture's name between the picture and a pipe as fast as it can;
    // the field looks at the name once, so it shows the picture or nothing, and never waits.
    QTemporaryDir dir;
    QImage small(7, 5, QImage::Format_ARGB32);
    small.fill(Qt::red);
    QVERIFY(small.save(dir.filePath("pic.png")));
    QVERIFY(QFile::copy(dir.filePath("pic.png"), dir.filePath("swap.png")));
    QProcess swapper;
    swapper.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--swap"), dir.path()});
    QVERIFY(swapper.waitForStarted());
    QTRY_VERIFY(swapper.canReadLine());
    QCOMPARE(swapper.readLine(), QByteArray("ready\n"));

    const qint64 before = PictureFile::decodedPixels();
    int shown = 0;
    const int rounds = 600;
    for (int round = 0; round < rounds; ++round) {
        PageTextEdit edit;
        edit.setPageFolder(dir.path());
        edit.setHtml(QStringLiteral("<img src='swap.png'>"));
        const QStringList seen = shownPictures(edit);
        QVERIFY2(seen == QStringList{"shown"} || seen == QStringList{"nothing"}, qPrintable(seen.join(',')));
        shown += seen == QStringList{"shown"} ? 1 : 0;
    }
    swapper.kill();
    QVERIFY(swapper.waitForFinished());
    QVERIFY(shown > 0 || rounds == 0);
    // A round decodes the picture at most when the text is laid out and when it is asked for.
    QVERIFY(PictureFile::decodedPixels() - before <= qint64(rounds) * 2 * 7 * 5);
}

// The child of nameSwappedWithAPipe: swaps dir/swap.png between a link of dir/pic.png and a
// new pipe, each by one rename, until it is killed (or after a bounded number of swaps).
static int swapNames(const QString &dir)
{
    const QByteArray name = QFile::encodeName(dir + "/swap.png");
    const QByteArray picture = QFile::encodeName(dir + "/pic.png");
    const QByteArray pipe = QFile::encodeName(dir + "/next.pipe");
    const QByteArray link = QFile::encodeName(dir + "/next.png");
    for (int i = 0; i < 5000000; ++i) {
        if (i % 2) {
            if (::mkfifo(pipe.constData(), 0600) != 0 || ::rename(pipe.constData(), name.constData()) != 0)
                return 1;
        } else if (::link(picture.constData(), link.constData()) != 0
                   || ::rename(link.constData(), name.constData()) != 0) {
            return 1;
        }
        if (i == 1) {
            std::fputs("ready\n", stdout);
            std::fflush(stdout);
        }
    }
    return 0;
}

// A page folder of the open course that is a link to another course's page: its pictures are
// not shown through it; the course's own page shows its own.
void TstPageTextEdit::linkedPageFolderShowsNothingOfAnotherCourse()
{
    QTemporaryDir dir;
    const QString course = dir.filePath("course");
    const QString other = dir.filePath("other/vemoyw/html/1/2/p");
    QVERIFY(QDir().mkpath(other));
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(other + "/a.png"));
    QVERIFY(QDir().mkpath(course + "/vemoyw/html/1/2/own"));
    QVERIFY(picture.save(course + "/vemoyw/html/1/2/own/a.png"));
    QVERIFY(QFile::link(other, course + "/vemoyw/html/1/2/p"));
    const QString was = strCurProjectPath;
    strCurProjectPath = course;
    const QString linked = PageTextEdit::pagePicture("a.png", course + "/vemoyw/html/1/2/p");
    const QString own = PageTextEdit::pagePicture("a.png", course + "/vemoyw/html/1/2/own");
    strCurProjectPath = was;
    QCOMPARE(linked, QString());
    QCOMPARE(own, course + "/vemoyw/html/1/2/own/a.png");
}

int main(int argc, char **argv)
{
    if (argc == 3 && qstrcmp(argv[1], "--swap") == 0)
        return swapNames(QString::fromLocal8Bit(argv[2]));
    QApplication app(argc, argv);
    TstPageTextEdit test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_pagetextedit.moc"
