// Lines a text box was saved as, put back into a box: saved again unchanged, they are the same
// lines, whatever their indents.

#include "cmethodjiexi.h"
#include "storedlines.h"

#include <QTextEdit>
#include <QtTest>

namespace {

const QString kIndent = QStringLiteral("<img src=\":/main/resource/image/main/baocun.png\" />");

} // namespace

class TstStoredLines : public QObject
{
    Q_OBJECT

private slots:
    void savedAgainTheyAreTheSame_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("saved");
        const QStringList indented{kIndent + kIndent + "第一段", "第" + kIndent + "二段"};
        QTest::newRow("indent pictures") << indented << indented;
        // As the page reader writes them.
        QTest::newRow("indent pictures, page reader's form")
            << QStringList{"<img src = ':/main/resource/image/main/baocun.png' />第一段"} << QStringList{kIndent + "第一段"};
        const QStringList spaced{"  两个空格起头", "中间  两个", "末尾 "};
        QTest::newRow("typed spaces") << spaced << spaced;
        const QStringList empty{"", "甲", "", ""};
        QTest::newRow("empty lines") << empty << empty;
        const QStringList marked{"a &lt;b&gt; &amp; <span style=\" font-weight:600;\">粗</span>"};
        QTest::newRow("characters and formatting") << marked << marked;
        // A break within a line was a space to the box, not a second line.
        QTest::newRow("line break within a line") << QStringList{"甲\n乙\r\n丙"} << QStringList{"甲 乙 丙"};
    }
    void savedAgainTheyAreTheSame()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, saved);
        QTextEdit box;
        box.setPlainText("before");
        StoredLines::show(&box, lines);
        QCOMPARE(box.document()->blockCount(), saved.size());
        QCOMPARE(CMethodJieXi::getBlockTextList(box.toHtml()), saved);
        // And once more.
        StoredLines::show(&box, CMethodJieXi::getBlockTextList(box.toHtml()));
        QCOMPARE(CMethodJieXi::getBlockTextList(box.toHtml()), saved);
    }
};

QTEST_MAIN(TstStoredLines)
#include "tst_storedlines.moc"
