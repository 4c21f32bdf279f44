// The editor window's text tools against the platform stand-in (its character dictionary for
// the pinyin tool), on stand-in editors that carry the class names the tools know: pinyin,
// dots, underline, red marking and its removal, tone marks, pop-up marks, the picture block,
// paste without format, and the link target picker of the character table.

#include "stripwindowfixture.h"

#include "texttools.h"
#include "mediaimport.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

using namespace StripFixture;

namespace {

// The tone chooser and the paste dialog of families not built here: a dialog with the slot the
// window calls before running it.
class ChooserDialog : public QDialog
{
    Q_OBJECT
public:
    // One class serves for two dialogs. The class name is kept as the object name, by which the
    // runner below tells them apart, as a cast could not.
    explicit ChooserDialog(const QString &className)
    {
        setObjectName(className);
        paste = new QPlainTextEdit(this);
    }
    QPlainTextEdit *paste;
    int prepared = 0;
public slots:
    void setShengDiaoLayout() { ++prepared; }
    // Empties the field before each run, so text pasted the last time is not taken again.
    void InitDialog()
    {
        ++prepared;
        paste->clear();
    }
};

void selectAll(QTextEdit *edit)
{
    // textCursor returns a copy, so the selection takes effect when the cursor is set back on the
    // field.
    QTextCursor cursor = edit->textCursor();
    cursor.select(QTextCursor::Document);
    edit->setTextCursor(cursor);
}

// The underline and colour of every character of the field, "u" for underlined.
QStringList looks(QTextEdit *edit)
{
    // A fragment is a run of characters with one format, so its format is looked up once and
    // written out for each character. An underlined red 春 gives "春u#ff0000"; one without a colour
    // of its own gets no colour part, which keeps it apart from text set to black.
    QStringList out;
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            for (int i = 0; i < fragment.length(); ++i)
                out << fragment.text().mid(i, 1) + (format.fontUnderline() ? "u" : "")
                           + (format.hasProperty(QTextFormat::ForegroundBrush) ? format.foreground().color().name() : "");
        }
    }
    return out;
}

} // namespace

// Presses the text tools of the editor window on pages whose editors hold plain text fields, and
// compares the fields afterwards. openText brings up a page, fills its field and selects it all;
// the press then works on that selection. A tool that opens a dialog runs it before the press
// returns, so the answers in m_tone, m_confirm, m_pasted and m_picker have to be set beforehand.
// The handler installed in initTestCase hands them over. Each test has its own course, opened in
// init and closed in cleanup.
class TstTextToolsStandin : public QObject
{
    Q_OBJECT

private:
    WindowFixture f;
    // The tone that the chooser leaves in the global g_shengDiaoText.
    QString m_tone;
    // Whether the tone chooser and the paste dialog are closed as accepted or as rejected.
    bool m_confirm = true;
    QString m_pasted;
    // Works the link picker while it is open. It is set for one test, whose local variables it
    // refers to, and cleared again there.
    std::function<void(CDaKaiLianJieDialog *)> m_picker;

    // The text is set before the selection, since setPlainText replaces the document and drops
    // what was selected. With an empty text the selection is empty too, and a tool just inserts.
    TextEditor *openText(int lanMuId, const QString &key, const QString &text)
    {
        f.openPage(lanMuId, key);
        TextEditor *editor = f.editor(key);
        editor->edit->setPlainText(text);
        selectAll(editor->edit);
        return editor;
    }

private slots:
    void initTestCase()
    {
        ServiceSettings::instance().reload();
        QVERIFY(!ServiceSettings::instance().apiBase().isEmpty());
        WindowFixture::registerEditors();
        // The window's own pick of local files: the media library dialog is left out here
        // (tests/editor/media runs it).
        PageEditorTable::setTestDialogFactory("CImportResourceDialog", []() -> QDialog * { return nullptr; });
        // The first function makes the dialog, the second prepares it before it is run. The cast
        // in the second is sound because the first makes nothing but a ChooserDialog.
        PageEditorTable::setTestDialogFactory(
            "CShengDiaoChooseDialog", [] { return new ChooserDialog("CShengDiaoChooseDialog"); },
            [](QDialog *d) { static_cast<ChooserDialog *>(d)->setShengDiaoLayout(); });
        PageEditorTable::setTestDialogFactory(
            "CClearformatDialog", [] { return new ChooserDialog("CClearformatDialog"); },
            [](QDialog *d) { static_cast<ChooserDialog *>(d)->InitDialog(); });
        f.installRunners();
        f.otherDialog = [this](QDialog *dialog) {
            // The link picker is the real class and is known by its type. The other two share
            // ChooserDialog and are known by object name.
            if (auto *picker = qobject_cast<CDaKaiLianJieDialog *>(dialog)) {
                if (m_picker)
                    m_picker(picker);
            } else if (dialog->objectName() == "CShengDiaoChooseDialog") {
                // The tone is stored even when the dialog is then rejected. A cancelled chooser
                // thus leaves a tone lying ready, and the window has to go by the dialog's result
                // to keep it out of the text.
                g_shengDiaoText = m_tone;
                dialog->done(m_confirm ? QDialog::Accepted : QDialog::Rejected);
            } else if (dialog->objectName() == "CClearformatDialog") {
                static_cast<ChooserDialog *>(dialog)->paste->setPlainText(m_pasted);
                dialog->done(m_confirm ? QDialog::Accepted : QDialog::Rejected);
            }
        };
    }
    void cleanupTestCase()
    {
        WindowFixture::removeRunners();
        PageEditorTable::setTestDialogFactory("CShengDiaoChooseDialog", {});
        PageEditorTable::setTestDialogFactory("CClearformatDialog", {});
        PageEditorTable::setTestDialogFactory("CImportResourceDialog", {});
    }
    void init()
    {
        QVERIFY(f.open(QTest::currentTestFunction() + QString(QTest::currentDataTag()).replace(' ', '_')));
        f.openLesson(0, 0);
        // pasteWithoutFormat ends with this set to false; without the reset a test after it would
        // have its dialogs cancelled.
        m_confirm = true;
    }
    void cleanup() { f.close(); }

    void pinyinFromTheDictionary_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("once");
        // The second column is the text after one press, the first is also what a second press
        // must bring back.
        QTest::newRow("two characters") << "学习" << "学(xué)习(xí)";
        QTest::newRow("a letter is not bracketed") << "学a" << "学(xué)a";
        QTest::newRow("a repeated character") << "天学天" << "天(tiān)学(xué)天(tiān)";
        // A character that the dictionary does not have still gets its brackets, with nothing
        // inside: 学龘 becomes 学(xué)龘(). The second press has to take such an empty pair out as
        // well.
        QTest::newRow("unknown to the dictionary") << "学龘" << "学(xué)龘()";
    }
    void pinyinFromTheDictionary()
    {
        QFETCH(QString, text);
        QFETCH(QString, once);
        TextEditor *article = openText(2001, "wenzhang", text);
        press(f.child("label_add_pinyin"));
        QCOMPARE(article->edit->toPlainText(), once);
        // Pressed again on the bracketed text, the tool takes the pinyin out.
        selectAll(article->edit);
        // The same button does both: it goes by whether the selected text has the brackets
        // already. The selection is made anew because the text was replaced and has grown.
        press(f.child("label_add_pinyin"));
        QCOMPARE(article->edit->toPlainText(), text);
    }

    void pinyinLeavesOtherEditorsAlone()
    {
        TextEditor *line = openText(2001, "lianyilian", "学习");
        // Called on the window itself, past the tool bar, so it is the tool that has to leave this
        // page alone and not a button that is switched off.
        f.window->addPinYinToEdit();
        QCOMPARE(line->edit->toPlainText(), QStringLiteral("学习"));
        // Neither does an editor of the list without a current field.
        TextEditor *article = openText(2001, "wenzhang", "学习");
        // The page is of a kind the tool knows, and yet there is no field to write into. The text
        // set before must come through unchanged.
        article->hasField = false;
        press(f.child("label_add_pinyin"));
        QCOMPARE(article->edit->toPlainText(), QStringLiteral("学习"));
    }

    void dotsGoOnAndOff()
    {
        TextEditor *article = openText(2001, "wenzhang", "春天");
        press(f.child("label_add_yuandian"));
        // Each character is followed by its own mark, so two characters give two marks.
        QCOMPARE(article->edit->toPlainText(), QStringLiteral("春[.]天[.]"));
        // The name the tool keeps depends on the page: yuanDianWenZhang for the article,
        // yuanDianThree for the word table zici3 below.
        QCOMPARE(f.window->textTools()->toolMuBan(), QStringLiteral("yuanDianWenZhang"));
        selectAll(article->edit);
        press(f.child("label_add_yuandian"));
        QCOMPARE(article->edit->toPlainText(), QStringLiteral("春天"));

        // The word table's dots, and a selection split by formatting that stays as it was.
        TextEditor *table = openText(2003, "zici3", "春天");
        f.window->addYuanDianToEdit();
        QCOMPARE(table->edit->toPlainText(), QStringLiteral("春[.]天[.]"));
        QCOMPARE(f.window->textTools()->toolMuBan(), QStringLiteral("yuanDianThree"));
        // With 春 in bold the selection consists of two pieces of different format. Without the
        // bold the same two characters got their dots a few lines above.
        table->edit->setHtml("<b>春</b>天");
        selectAll(table->edit);
        f.window->addYuanDianToEdit();
        QCOMPARE(table->edit->toPlainText(), QStringLiteral("春天"));
    }

    void underlineTwiceLeavesTheTextAsItWas()
    {
        TextEditor *article = openText(2001, "wenzhang", "春天来了");
        QTextCursor cursor = article->edit->textCursor();
        cursor.setPosition(0);
        // The anchor stays at 0 while the position goes to 2, which selects 春天 and leaves 来了 to
        // show that the tool keeps to the selection.
        cursor.setPosition(2, QTextCursor::KeepAnchor);
        article->edit->setTextCursor(cursor);
        press(f.child("label_xiahuaxian"));
        QCOMPARE(looks(article->edit), (QStringList{"春u", "天u", "来", "了"}));
        // This is the format that the next typed character takes, so it has to agree with the
        // marked text.
        QVERIFY(article->edit->currentCharFormat().fontUnderline());
        // Nothing is selected again here: the first press must leave the selection in place, or
        // the second would have nothing to take the line from.
        press(f.child("label_xiahuaxian"));
        QCOMPARE(looks(article->edit), (QStringList{"春", "天", "来", "了"}));
        QVERIFY(!article->edit->currentCharFormat().fontUnderline());
    }

    void redMarkingAndItsRemoval()
    {
        TextEditor *fillIn = openText(2001, "wNull1", "春天来了");
        // The red tool puts the remembered text in place of the selection, so it has to equal the
        // selected 春天 for the wording to stay the same.
        fillIn->remembered = "春天";
        QTextCursor cursor = fillIn->edit->textCursor();
        cursor.setPosition(0);
        cursor.setPosition(2, QTextCursor::KeepAnchor);
        fillIn->edit->setTextCursor(cursor);
        // The red tools are off on fill-in pages' tool bar for this key; the workers act alone.
        f.window->addRedToEdit();
        QCOMPARE(f.window->textTools()->toolMuBan(), QStringLiteral("tiankongtwo"));
        // The last two characters have no colour part: they were outside the selection and keep
        // the default colour.
        QCOMPARE(looks(fillIn->edit), (QStringList{"春#ff0000", "天#ff0000", "来", "了"}));

        selectAll(fillIn->edit);
        f.window->deleteRedToEdit();
        // Removal does not clear the colour but sets #828282, and on the red characters alone. 来
        // and 了 were selected as well and still have no colour of their own.
        QCOMPARE(looks(fillIn->edit), (QStringList{"春#828282", "天#828282", "来", "了"}));

        // The article page: its tool bar has the red tools; a remembered "<" stays a character.
        TextEditor *article = openText(2001, "wenzhang", "x");
        // The text goes in as part of a red element. Put in unescaped, "<b" would be read as the
        // start of a tag and part of the text would be lost.
        article->remembered = "a<b&c";
        press(f.child("label_add_red"));
        QCOMPARE(article->edit->toPlainText(), QStringLiteral("a<b&c"));
        // Nothing remembered: an empty red element, the text stays as it is.
        article->edit->setPlainText("春天");
        selectAll(article->edit);
        // With nothing remembered the selected text must not be replaced by nothing; 春天 has to be
        // there afterwards.
        article->remembered.clear();
        press(f.child("label_add_red"));
        QCOMPARE(article->edit->toPlainText(), QStringLiteral("春天"));
    }

    void toneMarks()
    {
        TextEditor *find = openText(2003, "zici2", "");
        m_tone = "ā";
        press(f.child("label_add_shengdiao"));
        QCOMPARE(find->edit->toPlainText(), QStringLiteral("ā"));
        // The chooser closed without confirming puts nothing in.
        m_confirm = false;
        press(f.child("label_add_shengdiao"));
        QCOMPARE(find->edit->toPlainText(), QStringLiteral("ā"));

        // The card asks for a tone itself: it goes into its reading line edit.
        m_confirm = true;
        m_tone = "ǎ";
        f.openPage(2002, "shengzi");
        CardEditor *card = f.editor<CardEditor>("shengzi");
        card->reading->setText("n");
        // The signal is sent by its name, as the card itself would send it, with the page's key.
        // The tone goes in after the n that is there, which gives nǎ.
        QMetaObject::invokeMethod(card, "setShengDiaoSignal", Q_ARG(QString, "shengzi"));
        QCOMPARE(card->reading->text(), QStringLiteral("nǎ"));
    }

    void popUpMarks()
    {
        TextEditor *article = openText(2001, "wenzhang", "");
        press(f.child("label_tanchuang_wenzhang"));
        // One button serves both kinds of page. The editors note the slots called on them, and the
        // article's is another than the fill-in page's, tianKongJieShiSlot.
        QVERIFY(article->calls.contains("addTanKuangWenZhang"));
        TextEditor *fillIn = openText(2001, "wNull1", "");
        press(f.child("label_tanchuang_wenzhang"));
        QVERIFY(fillIn->calls.contains("tianKongJieShiSlot"));
    }

    void aPictureBlockStandsBetweenTwoNewParagraphs()
    {
        TextEditor *goals = openText(2003, "ydMubiao", "目标");
        // openText leaves the whole text selected. Moving to the end drops that selection, so the
        // picture comes after 目标 and does not replace it.
        QTextCursor end = goals->edit->textCursor();
        end.movePosition(QTextCursor::End);
        goals->edit->setTextCursor(end);
        // The apostrophe is there because it could end a quoted attribute if the path were put
        // into markup as it is.
        const QString picture = f.dir.path() + "/it's.png";
        QVERIFY(HostFixture::writeFile(picture, "png"));
        // Answers with the file in place of a file box, so the pick needs nobody to work it.
        f.window->mediaImport()->setChooser([&picture](const QString &, int, bool) { return QStringList{picture}; });
        f.window->uploadResourceFileSlot("ydMuBiao", 1, 0);

        QTextDocument *doc = goals->edit->document();
        // The three paragraphs are the old text, the picture, and an empty one in which typing can
        // go on.
        QCOMPARE(doc->blockCount(), 3);
        QCOMPARE(doc->findBlockByNumber(0).text(), QStringLiteral("目标"));
        QCOMPARE(doc->findBlockByNumber(2).text(), QString());
        const QTextBlock middle = doc->findBlockByNumber(1);
        // A picture in a document is a character with an image format, so the first fragment of
        // the middle paragraph carries its path and size.
        const QTextCharFormat format = middle.begin().fragment().charFormat();
        QVERIFY(format.isImageFormat());
        // The copied picture, its quote kept in the name.
        QCOMPARE(format.toImageFormat().name(), f.window->m_strImportFilePath);
        QVERIFY(f.window->m_strImportFilePath.endsWith("it's.png"));
        // The file holds just the letters png and has no size to read, so the 50 must have been
        // set on insertion.
        QCOMPARE(int(format.toImageFormat().width()), 50);
        QVERIFY(goals->calls.contains("textEditFocusIn"));
    }

    void pasteWithoutFormat()
    {
        TextEditor *article = openText(2001, "wenzhang", "");
        // The tags are part of the text here. They must appear in the field as typed, which shows
        // that the paste is taken as plain text and not as HTML.
        m_pasted = "<b>纯文本</b>";
        press(f.child("label_clear_geshi"));
        QCOMPARE(article->edit->toPlainText(), QStringLiteral("<b>纯文本</b>"));
        QVERIFY(article->calls.contains("textEditFocusIn"));
        // The same text is offered again and refused; had it gone in, the field would hold it
        // twice.
        m_confirm = false;
        press(f.child("label_clear_geshi"));
        QCOMPARE(article->edit->toPlainText(), QStringLiteral("<b>纯文本</b>"));
    }

    void theLinkPickerListsTheCourseAndSetsTheLink()
    {
        f.openPage(2002, "shizibiao");
        auto *table = f.editor<CharacterTableEditor>("shizibiao");
        QVERIFY(table);
        QStringList seen;
        // The texts of one column of the picker in order, found by the name of its layout.
        auto column = [](CDaKaiLianJieDialog *picker, const char *layout) {
            QStringList texts;
            for (QLabel *label : WindowFixture::labelsOf(picker->findChild<QLayout *>(layout)))
                texts << label->text();
            return texts;
        };
        // Presses the label with this text. If there is none nothing is pressed, and the next
        // column read would then differ from the list expected at the end.
        auto pressIn = [](CDaKaiLianJieDialog *picker, const char *layout, const QString &text) {
            for (QLabel *label : WindowFixture::labelsOf(picker->findChild<QLayout *>(layout))) {
                if (label->text() == text)
                    press(label);
            }
        };
        // A column is filled by the choice made in the one before it, so the steps have to go from
        // unit to lesson to column to page. Each is read before its own choice is made, and
        // label_queren confirms at the end.
        m_picker = [&](CDaKaiLianJieDialog *picker) {
            seen << column(picker, "verticalLayout_danyuan").join(",");
            pressIn(picker, "verticalLayout_danyuan", "第一单元");
            seen << column(picker, "verticalLayout_kewen").join(",");
            pressIn(picker, "verticalLayout_kewen", "古诗二首");
            seen << column(picker, "verticalLayout_lanmu").join(",");
            pressIn(picker, "verticalLayout_lanmu", "预习");
            seen << column(picker, "verticalLayout_neirong").join(",");
            pressIn(picker, "verticalLayout_neirong", "填空");
            press(picker->findChild<QLabel *>("label_queren"));
        };
        // The picker is opened, worked and closed within this press, so the list is complete when
        // it is compared.
        press(table->link);
        m_picker = nullptr;
        QCOMPARE(seen, (QStringList{"第一单元,第二单元", "古诗二首,找春天", "预习,生字,阅读", "课文,填空,连线"}));
        // The table's link shows the text of the chosen page, while its target keeps the column's
        // id and an object name built from the page's key wNull1.
        QCOMPARE(table->link->text(), QStringLiteral("填空"));
        QCOMPARE(table->link->styleSheet(), QStringLiteral("border:1px solid #d1d1d1;color:#646464;"));
        QCOMPARE(table->target.iLanMuId, 2001);
        // The start of the name is compared and what follows the last underscore is left open.
        QVERIFY(table->target.strObjName.startsWith("label_tupian_wNull1_"));
        // The picker is emptied after it closed.
        QVERIFY(WindowFixture::labelsOf(table->picker->findChild<QLayout *>("verticalLayout_danyuan")).isEmpty());
    }
};

// The .moc is included below because two classes with Q_OBJECT, ChooserDialog and the test itself,
// are declared in this source and not in a header.
QTEST_MAIN(TstTextToolsStandin)
#include "tst_texttools_standin.moc"
