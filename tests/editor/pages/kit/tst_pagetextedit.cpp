// The text field of page markup: pictures named by stored or pasted markup come only from the
// page's own folder and within the size bound; pasting brings no foreign picture and no object
// mark into the page.

#include <QtTest>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include "pagelayouttools.h"
#include "pagetextedit.h"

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

int pictureCount(const QTextDocument *document)
{
    int count = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
            count += it.fragment().charFormat().isImageFormat() ? 1 : 0;
    }
    return count;
}

} // namespace

class TstPageTextEdit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void storedPictures_data();
    void storedPictures();
    void markupOfThePageShowsWithoutForeignPictures();
    void paste_data();
    void paste();
    void copyIntoALine();
    void pasteFromElsewhereIntoALine();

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
    QImage wide(5000, 4000, QImage::Format_Mono);
    wide.fill(0);
    QVERIFY(wide.save(m_page + QStringLiteral("/wide.png")));
    // Too many bytes, whatever it holds.
    QFile big(m_page + QStringLiteral("/big.png"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.resize(PageTextEdit::maxPictureBytes + 1));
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

QTEST_MAIN(TstPageTextEdit)
#include "tst_pagetextedit.moc"
