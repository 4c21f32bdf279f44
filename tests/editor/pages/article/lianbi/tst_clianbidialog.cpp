// The writing-practice editor: the lbData file as the page's format writes it, paragraphs read
// one by one (a comma stays inside its paragraph), placeholders and check boxes, hostile text,
// damaged files and the window's two tools.

#include "../articlefixture.h"
#include "clianbidialog.h"
#include "fieldcutandpaste.h"
#include "pageeditorcontract.h"

#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

using namespace articlefixture;

// Checks CLianBiDialog by what it writes to an lbData file and what its one text box holds after
// reading that file again. Each paragraph of the box is one string of the content array, and
// pictures in the text stand for the page's placeholders and inputs. saved() writes and returns
// the bytes, paragraphs() reads the box block by block, and type() fills it the way a typed text
// would look. A normal round is load, type, save, load, so that both directions of the conversion
// are covered.
class TstCLianBiDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_file;
    Boxes *m_boxes = nullptr;
    CLianBiDialog *m_editor = nullptr;

    // Calls the writer directly, so the file is written whatever save() would decide. The
    // truncated-file test uses save() because that decision is what it checks.
    QByteArray saved()
    {
        m_editor->setLianBiValue(m_file);
        return readBytes(m_file);
    }
    // Goes through the blocks instead of splitting the plain text, so every paragraph gives one
    // entry. An empty document still has one block, hence a list with one empty string for an
    // empty box.
    QStringList paragraphs()
    {
        QStringList list;
        for (QTextBlock b = m_editor->textEdit()->document()->begin(); b.isValid(); b = b.next())
            list << b.text();
        return list;
    }
    // The box holds the paragraphs (as typed).
    void type(const QStringList &lines)
    {
        QTextEdit *edit = m_editor->textEdit();
        // A cleared document keeps one empty block. The first line goes into it, and only the
        // later lines add a block, so the box ends with exactly as many paragraphs as there are
        // lines.
        edit->clear();
        QTextCursor cursor(edit->document());
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0)
                cursor.insertBlock();
            cursor.insertText(lines.at(i));
        }
    }

private slots:
    void init()
    {
        m_file = openPage(m_dir.path(), "lianbi3002", "/lianbi/");
        // With the file gone, a test can load m_file as a page not yet written and start from
        // there.
        QFile::remove(m_file);
        m_boxes = new Boxes;
        m_editor = new CLianBiDialog();
        m_editor->show();
    }
    void cleanup()
    {
        delete m_editor;
        delete m_boxes;
    }

    void formShowsTheTaskTextBox()
    {
        QCOMPARE(m_editor->objectName(), QString("CLianBiDialog"));
        // This is what the form holds before a page is loaded; the load below has to replace it
        // and not add to it.
        QCOMPARE(m_editor->textEdit()->toPlainText(), QString("123"));
        QVERIFY(writeBytes(m_file, "lbData = {content:[\"写一写\"]}"));
        m_editor->load("lianbi", m_file);
        QCOMPARE(paragraphs(), QStringList{"写一写"});
    }

    void paragraphsAsTheFormatWritesThem_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("readBack");
        // One empty paragraph is written as no entry at all, and an array without entries is read
        // as one empty paragraph again.
        QTest::newRow("empty box") << QStringList{""} << QByteArray("lbData = {content:[]}") << QStringList{""};
        // Here the text changes for good: three paragraphs are typed and two come back.
        QTest::newRow("an empty paragraph after the first vanishes")
            << QStringList{"a", "", "b"} << QByteArray("lbData = {content:[\"a\",\"b\"]}") << QStringList{"a", "b"};
        // The first place stays empty before the comma. The reader has to count that hole as a
        // paragraph, or "b" would move up to the first place.
        QTest::newRow("an empty first paragraph leaves a hole")
            << QStringList{"", "b"} << QByteArray("lbData = {content:[,\"b\"]}") << QStringList{"", "b"};
        // The reader must separate the strings by their quotes: cutting at commas would make three
        // paragraphs of these two.
        QTest::newRow("a comma stays in its paragraph")
            << QStringList{"春天来了,花开了", "二"} << QByteArray("lbData = {content:[\"春天来了,花开了\",\"二\"]}")
            << QStringList{"春天来了,花开了", "二"};
    }
    void paragraphsAsTheFormatWritesThem()
    {
        QFETCH(QStringList, typed);
        QFETCH(QByteArray, file);
        QFETCH(QStringList, readBack);
        m_editor->load("lianbi", m_file);
        type(typed);
        QCOMPARE(saved(), file);
        m_editor->load("lianbi", m_file);
        QCOMPARE(paragraphs(), readBack);
        // And written the same way again.
        if (QTest::currentDataTag() != QLatin1String("an empty paragraph after the first vanishes"))
            QCOMPARE(saved(), file);
    }

    void placeholdersAndCheckBoxesSurvive()
    {
        m_editor->load("lianbi", m_file);
        QTextEdit *edit = m_editor->textEdit();
        edit->clear();
        QTextCursor cursor(edit->document());
        cursor.insertText("空");
        cursor.insertHtml("<img src = ':/main/resource/image/main/baocun.png' />");
        cursor.insertHtml("<img src = ':/main/resource/image/main/fuxuankuang.png' />");
        cursor.insertHtml("<img src = ':/main/resource/image/main/xiahuaxian.png' />");
        const QByteArray file = saved();
        QCOMPARE(file, QByteArray("lbData = {content:[\"空&emsp;<input type='checkbox' class='selectCheck' />"
                                  "<input type='text' class='xhx_w' > </input>\"]}"));
        m_editor->load("lianbi", m_file);
        const QString html = edit->toHtml();
        QVERIFY(html.contains("baocun.png"));
        QVERIFY(html.contains("fuxuankuang.png"));
        // The underline input does not come back as its picture.
        QVERIFY(!html.contains("xiahuaxian.png"));
    }

    // Moving text: the task's paragraphs, with an indent, a check box and a blank, cut whole and
    // pasted back give the same page file.
    void cutAndPasteKeepsThePage()
    {
        const QByteArray file("lbData = {content:[\"&emsp;&emsp;读一读，<input type='checkbox' class='selectCheck' />"
                              "\",\"填一填：<input type='text' class='xhx_w' > </input>\"]}");
        QVERIFY(writeBytes(m_file, file));
        m_editor->load("lianbi", m_file);
        // The helper works through the rich text fields of the editor and lists them by name; this
        // page has one, its text box.
        QCOMPARE(FieldCutAndPaste::everyRichField(m_editor), QStringList({"textEdit:3"}));
        // Saving over the same file is wanted here, because the comparison is between the page
        // before the cut and the page after the paste.
        QVERIFY(m_editor->save("lianbi", m_file));
        QCOMPARE(readBytes(m_file), file);
    }

    void hostileTextComesBack()
    {
        m_editor->load("lianbi", m_file);
        type({hostile(), "第二段"});
        const QByteArray file = saved();
        // Typed markup has to be stored in escaped form, so neither a tag nor the end of a script
        // block may appear in the bytes.
        QVERIFY(!file.contains("<img src=x"));
        QVERIFY(!file.contains("</script"));
        // Only notices from the reloads below count, and the check at the end covers both of them.
        m_boxes->notices.clear();
        m_editor->load("lianbi", m_file);
        QCOMPARE(paragraphs(), QStringList({hostile(), "第二段"}));
        // Formatted text (a style attribute in double quotes) keeps the file readable.
        QTextCursor cursor(m_editor->textEdit()->document());
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        cursor.insertText("粗", bold);
        // Called only to write the file; the bytes it returns are not needed.
        saved();
        m_editor->load("lianbi", m_file);
        QCOMPARE(paragraphs().first(), QString("粗") + hostile());
        QVERIFY(m_boxes->notices.isEmpty());
    }

    void truncatedFileOpensEmptyAndIsKept()
    {
        const QByteArray truncated = "lbData = {content:[\"写";
        QVERIFY(writeBytes(m_file, truncated));
        m_editor->load("lianbi", m_file);
        // One notice tells the teacher about the damage, while the box opens empty and no longer
        // shows the text of the form.
        QCOMPARE(m_boxes->notices.size(), 1);
        QCOMPARE(m_editor->textEdit()->toPlainText(), QString());
        // True is returned here although the bytes stay as they were, so the result alone does not
        // tell whether the file was written.
        QVERIFY(m_editor->save("lianbi", m_file));
        QCOMPARE(readBytes(m_file), truncated);
        // Once the teacher writes, the page is written.
        type({"新的"});
        QVERIFY(m_editor->save("lianbi", m_file));
        QCOMPARE(readBytes(m_file), QByteArray("lbData = {content:[\"新的\"]}"));
    }

    void toolsGetTheBox()
    {
        QVERIFY(writeBytes(m_file, "lbData = {content:[]}"));
        m_editor->load("lianbi", m_file);
        const QStringList problems = PageEditorContract::problems(m_editor);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        // The key is the one given to load(), not the name of the class or of the box.
        QCOMPARE(m_editor->textToolKey(CPageEditorBase::PasteTool), QString("lianbi"));
    }

    // The page as the teacher sees it: placeholders and check boxes as text, escaped markup read back.
    void shownPage()
    {
        QVERIFY(writeBytes(m_file, "lbData = {content:[\"以“我的妈妈”为题写一段话，不少于&emsp;100&emsp;字。\","
                                   "\"<input type='checkbox' class='selectCheck' />写清外貌,<input type='checkbox' class='selectCheck' />写一件事\","
                                   "\"&lt;img src=x onerror=alert(1)&gt;\"]}"));
        m_editor->load("lianbi", m_file);
        const QImage shot = screenshot(m_editor, "lianbi-page");
        QCOMPARE(shotSize(shot), QSize(824, 615));
        QVERIFY(hasContent(shot));
        // The whole text box is one entry among the shown texts, so they are joined and searched
        // for parts.
        const QString texts = shownTexts(m_editor).join(" | ");
        // Placeholders and check boxes are pictures in the text (U+FFFC).
        for (const QString &shown : {QString("练笔要求："), QString("以“我的妈妈”为题写一段话，不少于\uFFFC100\uFFFC字。"),
                                     QString("\uFFFC写清外貌,\uFFFC写一件事"), QString("<img src=x onerror=alert(1)>")})
            QVERIFY2(texts.contains(shown), qPrintable(shown + " not in: " + texts));
    }
};

QTEST_MAIN(TstCLianBiDialog)
#include "tst_clianbidialog.moc"
