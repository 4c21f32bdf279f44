// Pop-up marks of the text pages: the mark before the cursor is found by the number its anchor
// names, as the text box holds it after a mark was inserted.

#include <QtTest>
#include <QTextCursor>
#include <QTextDocument>

#include "popupmark.h"

namespace {

// A picture as the text pages insert it, its id becoming the anchor of the exported HTML.
QString picture(const QString &file, const QVariant &id)
{
    return QStringLiteral("<img src = ':/%1' id=\"%2\"/>").arg(file, id.toString());
}

QString mark(const QVariant &id)
{
    return picture(QStringLiteral("mubanpic/resource/image/mubanpic/tankuang_n.png"), id);
}

} // namespace

class TstPopupMark : public QObject
{
    Q_OBJECT

private slots:
    void numberBefore_data();
    void numberBefore();
};

void TstPopupMark::numberBefore_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<int>("position");   // -1: the end of the text
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("number");

    QTest::newRow("mark at the end") << QStringLiteral("ab") + mark(3) << -1 << true << 3;
    QTest::newRow("mark then text, cursor after the mark") << mark(12) + QStringLiteral("xy") << 1 << true << 12;
    QTest::newRow("cursor after the text behind a mark") << mark(12) + QStringLiteral("xy") << -1 << false << 0;
    QTest::newRow("start of the text") << mark(4) << 0 << false << 0;
    QTest::newRow("plain text") << QStringLiteral("abc") << -1 << false << 0;
    QTest::newRow("another picture with an anchor")
        << QStringLiteral("a") + picture(QStringLiteral("main/resource/image/main/baocun.png"), 5) << -1 << false << 0;
    QTest::newRow("mark with no number") << QStringLiteral("a") + mark(QStringLiteral("x")) << -1 << false << 0;
    // Only the editor's digits name a pop-up.
    QTest::newRow("mark with a negative number") << QStringLiteral("a") + mark(QStringLiteral("-3")) << -1 << false << 0;
    QTest::newRow("mark with a sign") << QStringLiteral("a") + mark(QStringLiteral("+3")) << -1 << false << 0;
    QTest::newRow("mark with a leading zero") << QStringLiteral("a") + mark(QStringLiteral("03")) << -1 << false << 0;
    QTest::newRow("mark without an anchor")
        << QStringLiteral("a<img src=':/mubanpic/resource/image/mubanpic/tankuang_n.png' />") << -1 << false << 0;
}

void TstPopupMark::numberBefore()
{
    QFETCH(QString, html);
    QFETCH(int, position);
    QFETCH(bool, found);
    QFETCH(int, number);

    QTextDocument document;
    QTextCursor(&document).insertHtml(html);
    QTextCursor cursor(&document);
    cursor.setPosition(position < 0 ? document.characterCount() - 1 : position);
    const int at = cursor.position();

    int got = -7;
    QCOMPARE(PopupMark::numberBefore(cursor, &got), found);
    if (found)
        QCOMPARE(got, number);
    else
        QCOMPARE(got, -7);
    // The character before the old place is what the cursor selects; at the start nothing is.
    QCOMPARE(cursor.position(), at);
    QCOMPARE(cursor.anchor(), at == 0 ? 0 : at - 1);
}

QTEST_MAIN(TstPopupMark)
#include "tst_popupmark.moc"
