// What a paste puts into a rich field, made in pieces: the pieces put in one after another give
// the field what the whole markup gives it, wherever the cursor stands, with its paragraphs,
// lists, tables and pictures (their sizes, styles and floats); an anchor named just before a
// picture stays on the picture.

#include <QtTest>

#include "pasteddocument.h"
#include "pastemarkup.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QtConcurrent>

namespace {

// Paragraphs of a few kinds, n of them, for markup long enough to give several pieces.
QString paragraphs(int n)
{
    QString html;
    for (int i = 0; i < n; ++i)
        html += QStringLiteral("<p style=\"margin-left:%1px\"><b>粗%1</b> text <span style=\"color:#ff0000\">红</span></p>")
                    .arg(i % 7);
    return html;
}

QString listOf(int n)
{
    QString html = QStringLiteral("<ol start=\"3\">");
    for (int i = 0; i < n; ++i)
        html += QStringLiteral("<li>项目 %1 of the list</li>").arg(i);
    return html + QStringLiteral("</ol>");
}

QString tableOf(int rows)
{
    QString html = QStringLiteral("<table border=\"1\" cellpadding=\"2\" width=\"80%\" bgcolor=\"#eeeeee\">"
                                  "<tr><th rowspan=\"2\">表头</th><td colspan=\"2\" bgcolor=\"#ffcc00\">合并</td></tr>"
                                  "<tr><td valign=\"bottom\" style=\"padding:6px\"><p>一段</p><p align=\"right\">二段</p>"
                                  "</td><td><table border=\"1\"><tr><td>里</td><td><b>面</b></td></tr></table></td></tr>");
    // Now and then a cell down five rows, across where the table is cut to go in.
    for (int row = 0; row < rows; ++row) {
        const QString first = row % 31 == 27 ? QStringLiteral("<td rowspan=\"5\">跨%1</td>").arg(row)
                              : row % 31 > 27 || (row % 31 < 1 && row > 27) ? QString()
                                                                            : QStringLiteral("<td>%1</td>").arg(row);
        html += QStringLiteral("<tr>%1<td colspan=\"2\"><i>单元格</i> cell</td></tr>").arg(first);
    }
    return html + QStringLiteral("<tr><td></td><td></td><td>尾</td></tr></table>");
}

// The document made of before with html put in at position at, through the whole markup or
// through the pieces.
QString put(const QString &before, int at, const QString &html, bool inPieces)
{
    QTextDocument document;
    document.setHtml(before);
    QTextCursor cursor(&document);
    cursor.setPosition(qMin(at, document.characterCount() - 1));
    const PasteMarkup::Result markup = PasteMarkup::of(html, [](const QString &) { return true; });
    if (inPieces) {
        const PastedDocument::Result pasted = PastedDocument::ofHtml(html, [](const QString &) { return true; });
        for (const PastedDocument::Piece &piece : pasted.pieces)
            PastedDocument::put(cursor, piece);
    } else {
        cursor.insertFragment(QTextDocumentFragment::fromHtml(markup.withPictures()));
    }
    return document.toHtml();
}

// The warnings given while it lives.
class Warnings
{
public:
    Warnings() { m_previous = qInstallMessageHandler(&Warnings::take); }
    ~Warnings() { qInstallMessageHandler(m_previous); }
    static QStringList &given()
    {
        static QStringList list;
        return list;
    }

private:
    static void take(QtMsgType type, const QMessageLogContext &, const QString &text)
    {
        if (type == QtWarningMsg)
            given() << text;
    }
    QtMessageHandler m_previous = nullptr;
};

} // namespace

class TstPastedDocument : public QObject
{
    Q_OBJECT

private slots:
    void piecesGiveTheWhole_data();
    void piecesGiveTheWhole();
    void anchorStaysOnItsPicture();
    void plainTextInPieces();
    void madeOnAnotherThread();
};

void TstPastedDocument::piecesGiveTheWhole_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("pieces");   // at least

    QTest::newRow("a line") << "前<b>粗</b>后" << 1;
    QTest::newRow("paragraphs") << paragraphs(2000) << 3;
    QTest::newRow("lists amid paragraphs") << paragraphs(300) + listOf(900) + paragraphs(300) + listOf(5) << 2;
    QTest::newRow("tables amid paragraphs") << paragraphs(300) + tableOf(400) + paragraphs(300) + tableOf(2) + "尾"
                                            << 5;
    QTest::newRow("a table first and last") << tableOf(500) + paragraphs(600) + tableOf(500) << 3;
    QTest::newRow("tables one after another") << tableOf(3) + tableOf(2) + "<p>后</p>" + tableOf(1) << 3;
    QTest::newRow("line breaks and a heading") << "<h2>标题</h2>" + QStringLiteral("一行<br>").repeated(3000) << 1;
    QTest::newRow("pictures with sizes, styles and floats")
        << "<p>甲<img src=\"a.png\" width=\"20\" height=\"10\">乙<span style=\"color:#00ff00\"><img src=\"b.png\" "
           "style=\"vertical-align:middle\"></span></p><p><img src=\"c.png\" align=\"right\">丙</p>"
               + paragraphs(1500) + "<p>" + QStringLiteral("<img src=\"a.png\">字").repeated(3000) + "</p>"
        << 2;
}

void TstPastedDocument::piecesGiveTheWhole()
{
    QFETCH(QString, html);
    QFETCH(int, pieces);
    const int made = PastedDocument::ofHtml(html, [](const QString &) { return true; }).pieces.size();
    QVERIFY2(made >= pieces, qPrintable(QString::number(made)));
    // Into an empty field, inside a paragraph, at the end of a list item and at the end.
    const QString before = QStringLiteral("<p>开头一段</p><ul><li>项</li></ul><p>结尾</p>");
    for (const int at : {0, 2, 7, 1000})
        QCOMPARE(put(at == 0 ? QString() : before, at, html, true), put(at == 0 ? QString() : before, at, html, false));
}

// The number of a pop-up mark stands on the mark's picture, as the editor put it there, also at
// the end of a paragraph where no character follows it.
void TstPastedDocument::anchorStaysOnItsPicture()
{
    const QString mark = QStringLiteral(":/mubanpic/resource/image/mubanpic/tankuang_n.png");
    const QString html = QStringLiteral("<p>疑是地上霜<a name=\"2\"></a><img src=\"%1\" />。</p><p>诗题<a name=\"1\"></a>"
                                        "<img src=\"%1\" /></p>")
                             .arg(mark);
    QTextDocument document;
    QTextCursor cursor(&document);
    for (const PastedDocument::Piece &piece : PastedDocument::ofHtml(html, [](const QString &) { return true; }).pieces)
        PastedDocument::put(cursor, piece);
    QStringList anchored;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isImageFormat() && format.isAnchor())
                anchored << format.anchorNames().join(',') + QLatin1Char('=') + format.toImageFormat().name();
        }
    }
    QCOMPARE(anchored, QStringList({"2=" + mark, "1=" + mark}));
}

// Plain text goes in pieces that end at line ends, within the bounds of lines and runs, without
// the object marks of pictures.
void TstPastedDocument::plainTextInPieces()
{
    const QString text = QStringLiteral("第一行\uFFFC\n") + QStringLiteral("一行文字 words\n").repeated(5000);
    const PastedDocument::Result pasted = PastedDocument::ofText(text);
    QVERIFY(pasted.pieces.size() > 2);
    QString joined;
    for (const PastedDocument::Piece &piece : pasted.pieces) {
        joined += piece.text.toPlainText();
        QVERIFY(piece.text.toPlainText().endsWith(QLatin1Char('\n')) || &piece == &pasted.pieces.last());
    }
    QCOMPARE(joined, QString(text).remove(QChar(QChar::ObjectReplacementCharacter)));
    QVERIFY(!pasted.cut);
    QVERIFY(PastedDocument::ofText(QString(100'000, QLatin1Char('a'))).cut);
    QVERIFY(PastedDocument::ofText(QStringLiteral("\uFFFC")).nothing);
}

// Pieces made on another thread go in on this one whole, and what their documents make as they
// are read belongs to them (Qt warns of an object made for a document of another thread, and
// makes it without its document).
void TstPastedDocument::madeOnAnotherThread()
{
    const QString html = paragraphs(1500) + tableOf(100) + paragraphs(10);
    const PastedDocument::Result rich =
        QtConcurrent::run([html] { return PastedDocument::ofHtml(html, [](const QString &) { return true; }); })
            .result();
    const PastedDocument::Result plain =
        QtConcurrent::run([] { return PastedDocument::ofText(QStringLiteral("一行文字 words\n").repeated(5000)); })
            .result();
    QVERIFY(rich.pieces.size() > 3 && plain.pieces.size() > 3);
    Warnings::given().clear();
    QTextDocument document;
    {
        const Warnings watch;
        QTextCursor cursor(&document);
        for (const PastedDocument::Result &pasted : {rich, plain}) {
            for (const PastedDocument::Piece &piece : pasted.pieces)
                PastedDocument::put(cursor, piece);
        }
    }
    QCOMPARE(Warnings::given(), QStringList());
    QVERIFY(document.toPlainText().endsWith(QStringLiteral("一行文字 words\n")));
}

QTEST_MAIN(TstPastedDocument)
#include "tst_pasteddocument.moc"
