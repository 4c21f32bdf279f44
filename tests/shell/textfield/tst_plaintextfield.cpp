// A plain field takes the text of what is pasted, bounded before it is read: the HTML of a
// clipboard that holds nothing else is read up to its bound and no further, no more is taken
// than the field has room for, and a paste cut so says it on the field.
#include "pastebound.h"
#include "pastedtext.h"
#include "pastenotice.h"
#include "plaintextfield.h"

#include <QApplication>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

namespace {

// Clipboard data that counts how often its HTML is read.
class CountingMimeData : public QMimeData
{
public:
    mutable int htmlReads = 0;

protected:
    QVariant retrieveData(const QString &mimeType, QVariant::Type type) const override
    {
        if (mimeType == QLatin1String("text/html"))
            ++htmlReads;
        return QMimeData::retrieveData(mimeType, type);
    }
};

class Field : public PlainTextField
{
public:
    using PlainTextField::canInsertFromMimeData;
    using PlainTextField::insertFromMimeData;
};

// Paragraphs of HTML up to size characters, the first and the last marked.
QString pageOf(int size)
{
    QString html = QStringLiteral("<p>FIRST</p>");
    const QString paragraph = QStringLiteral("<p style=\"margin:0\"><span>春天来了，小草绿了。</span></p>\n");
    html.reserve(size + 64);
    while (html.size() < size)
        html += paragraph;
    return html + QStringLiteral("<p>LAST</p>");
}

} // namespace

class TstPlainTextField : public QObject
{
    Q_OBJECT

private slots:
    void pasteIsBounded_data();
    void pasteIsBounded();
    void dropIsBoundedAndTold();
    void inputMethodTextIsBounded_data();
    void inputMethodTextIsBounded();
    void dragOverReadsNothing();
};

void TstPlainTextField::pasteIsBounded_data()
{
    QTest::addColumn<QString>("before");     // the field's text, the cursor at its end
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("text");       // on the clipboard ("" for none)
    QTest::addColumn<QString>("html");       // on the clipboard ("" for none)
    QTest::addColumn<QString>("after");      // "*" for a long text checked by its marks
    QTest::addColumn<bool>("notice");

    QTest::newRow("html only") << "x" << -1 << "" << "<p>春天<b>来了</b></p><p>小草</p>" << "x春天来了\n小草" << false;
    QTest::newRow("text beside html") << "" << -1 << "plain" << "<i>marked</i>" << "plain" << false;
    QTest::newRow("html within the room") << "ab" << 6 << "" << "<p>cdef</p>" << "abcdef" << false;
    QTest::newRow("html beyond the room") << "ab" << 5 << "" << "<p>cdef</p>" << "abcde" << true;
    QTest::newRow("text beyond the room") << "ab" << 5 << "cdef" << "" << "abcde" << true;
    QTest::newRow("full field") << "abcde" << 5 << "" << "<p>f</p>" << "abcde" << true;
    QTest::newRow("a page of a few hundred kilobytes") << "" << -1 << "" << pageOf(300'000) << "*" << false;
    QTest::newRow("beyond the bound of html") << "" << -1 << "" << pageOf(3 * PasteBound::maxBytes) << "*"
                                             << true;
    QString styles = QStringLiteral("<style>");
    while (styles.size() <= PasteBound::maxBytes)
        styles += QStringLiteral(".c { color: #123456; margin: 0 0 1px 2px; }\n");
    QTest::newRow("beyond the bound, styles alone") << "" << -1 << "" << styles + "</style><p>LAST</p>" << "" << true;
    QTest::newRow("styles alone") << "" << -1 << "" << "<style>p{}</style>" << "" << true;
    // Plain text is bounded as HTML is: 4 M characters on one line, and a word of a field's
    // width many times over.
    QTest::newRow("plain text beyond the bound") << "" << -1 << "FIRST " + QStringLiteral("ab ").repeated(1'400'000)
                                                 + "LAST" << "" << "*" << true;
    QTest::newRow("a run longer than a field lays out")
        << "" << -1 << "FIRST\n" + QString(PasteBound::maxRun + 1, QLatin1Char('a')) << "" << "FIRST\n"
                                                                                           + QString(PasteBound::maxRun, QLatin1Char('a'))
        << true;
}

void TstPlainTextField::pasteIsBounded()
{
    QFETCH(QString, before);
    QFETCH(int, maxLength);
    QFETCH(QString, text);
    QFETCH(QString, html);
    QFETCH(QString, after);
    QFETCH(bool, notice);
    Field field;
    field.resize(300, 120);
    field.setMaxLength(maxLength);
    field.setPlainText(before);
    field.moveCursor(QTextCursor::End);
    QMimeData data;
    if (!text.isEmpty())
        data.setText(text);
    if (!html.isEmpty())
        data.setHtml(html);
    QVERIFY(field.canInsertFromMimeData(&data));
    field.insertFromMimeData(&data);
    const QString got = field.toPlainText();
    if (after == QLatin1String("*")) {
        QVERIFY(got.startsWith(QStringLiteral("FIRST")));
        // Read up to the bound, and no further.
        QCOMPARE(got.endsWith(QLatin1String("LAST")), !notice);
        QVERIFY(got.size() <= PasteBound::maxBytes);
    } else {
        QCOMPARE(got, after);
    }
    // The notice shows once the edit is whole.
    QTRY_COMPARE(!field.notice().isEmpty(), notice);
    // A paste that gave nothing says so, not that its beginning came.
    if (notice && got.isEmpty())
        QCOMPARE(field.notice(), PasteNotice::nothingTaken());
    else if (notice && maxLength < 0)
        QCOMPARE(field.notice(), PasteNotice::beginningOnly());
    if (notice && maxLength >= 0)
        QVERIFY2(field.notice().contains(QString::number(maxLength)), qPrintable(field.notice()));
    // Typing on takes the notice away.
    field.insertPlainText(QStringLiteral(" "));
    QCOMPARE(field.notice(), QString());
}

// A drop is bounded as a paste is and says so on the field, though the drop's edit ends after
// the text went in.
void TstPlainTextField::dropIsBoundedAndTold()
{
    Field field;
    field.resize(300, 120);
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    QMimeData data;
    data.setText("FIRST " + QStringLiteral("ab ").repeated(PasteBound::maxBytes));
    PastedText::drop(field.viewport(), &data);
    QVERIFY2(field.toPlainText().startsWith(QLatin1String("FIRST ab")), qPrintable(field.toPlainText().left(40)));
    QVERIFY(field.toPlainText().size() <= PasteBound::maxBytes);
    QTRY_COMPARE(field.notice(), PasteNotice::beginningOnly());
}

// An input method's commit goes in as typed text, past the paste; it is held to the same bound,
// told as a paste is; what it composes is left as it is.
void TstPlainTextField::inputMethodTextIsBounded_data()
{
    QTest::addColumn<QString>("commit");
    QTest::addColumn<QString>("kept");

    const QString run(PasteBound::maxRun + 10, QLatin1Char('a'));
    QTest::newRow("a word") << QStringLiteral("春天") << QStringLiteral("x春天");
    QTest::newRow("a run longer than a field lays out") << run << "x" + run.left(PasteBound::maxRun);
    const QString large = QStringLiteral("spring is here\n").repeated(PasteBound::maxBytes / 15 + 100);
    QTest::newRow("more lines than the bound") << large << "x" + large.section(QLatin1Char('\n'), 0, PasteBound::maxLines - 1);
}

void TstPlainTextField::inputMethodTextIsBounded()
{
    QFETCH(QString, commit);
    QFETCH(QString, kept);
    Field field;
    field.setPlainText(QStringLiteral("x"));
    field.moveCursor(QTextCursor::End);
    const QList<QInputMethodEvent::Attribute> composing = {
        QInputMethodEvent::Attribute(QInputMethodEvent::Cursor, 1, 1, QVariant())};
    QInputMethodEvent event(QStringLiteral("ch"), composing);
    event.setCommitString(commit);
    QApplication::sendEvent(&field, &event);
    QCOMPARE(field.textCursor().block().layout()->preeditAreaText(), QStringLiteral("ch"));
    QCOMPARE(field.toPlainText(), kept);
    QTRY_COMPARE(field.notice(), kept.size() == commit.size() + 1 ? QString() : PasteNotice::beginningOnly());
}

// Asked at every move of a drag over the field: it reads no HTML.
void TstPlainTextField::dragOverReadsNothing()
{
    Field field;
    CountingMimeData data;
    data.setHtml(pageOf(3 * PasteBound::maxBytes));
    for (int move = 0; move < 100; ++move)
        QVERIFY(field.canInsertFromMimeData(&data));
    QCOMPARE(data.htmlReads, 0);
    field.insertFromMimeData(&data);
    QCOMPARE(data.htmlReads, 1);
}

QTEST_MAIN(TstPlainTextField)
#include "tst_plaintextfield.moc"
