// The text appreciation editor: its data file written and read as the page's format says, the
// marks placed with its tools and stored in the paragraphs, the pop-up opened for the mark
// before the cursor, hostile text, damaged files and what the window's tools need of it.

#include "../articlefixture.h"
#include "clessonpinxidialog.h"
#include "cpinxijiexiinfodialog.h"
#include "fieldcutandpaste.h"
#include "pageeditorcontract.h"
#include "pagetextedit.h"
#include "pinxipagefile.h"
#include "pinxirecords.h"
#include "scriptdatareader.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

using namespace articlefixture;

namespace {

// What four empty boxes give when saved: the first three entries of szTxt belong to the boxes
// above the body, and the body starts at the fourth. The test compares bytes, so the commas before
// the closing brackets are part of the form.
const QByteArray kEmptyPage =
    "szData = {szTxt: [{content:\"\",iconTxt:[],},{content:\"\",iconTxt:[],},{content:\"\",iconTxt:[],},"
    "{content:\"\",iconTxt:[],},],underLineTxt: {title:'品句',lineArr:[]},redTxt: {title:'品词',redArr:[]},"
    "footer:\"\"};";

} // namespace

// Drives CLessonPinXiDialog over a szData file and checks the text, the marks in it and their
// records together. A mark in the text carries only a number; its lines and pictures are in
// g_pinXiIconTxtList, g_pinXiRedList or g_pinXiLineList, and saving brings the two together.
// Placing a mark, or putting the cursor behind one, runs a CPinXiJieXiInfoDialog, which the script
// in m_boxes handles before the call returns. In the box each mark has a picture that counts as
// one character, so positions after a mark are one higher than in the bare text.
class TstCLessonPinXiDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_file;
    Boxes *m_boxes = nullptr;
    CLessonPinXiDialog *m_editor = nullptr;
    // The pop-ups the editor ran: kind, number, paragraph.
    QStringList m_popUps;

    QTextEdit *box(const char *name) { return m_editor->findChild<QTextEdit *>(name); }
    QLabel *label(const char *name) { return m_editor->findChild<QLabel *>(name); }
    // Goes straight to the writer, past the decision save() makes for a damaged page. An empty
    // result means that the writing failed.
    QString saved()
    {
        m_editor->setKeWenPinXiValue(m_file);
        return QString::fromUtf8(readBytes(m_file));
    }
    // The focus comes first because the tools work on the box being edited. Moving the cursor to
    // the end also drops an old selection, which insertPlainText() would otherwise replace.
    void typeAtEnd(QTextEdit *edit, const QString &text)
    {
        focus(edit);
        QTextCursor end = edit->textCursor();
        end.movePosition(QTextCursor::End);
        edit->setTextCursor(end);
        edit->insertPlainText(text);
    }
    int end(QTextEdit *edit) { return edit->document()->characterCount() - 1; }
    // The fixture with the files of its annotation pictures (yue.png of 思考, shuang.png of the
    // underline's hidden part).
    void loadFixture()
    {
        // pictureFolder() depends on the page opened in init(), so the pictures land beside that
        // page. The two files get different colours so that their bytes can be told apart later.
        QVERIFY(writePicture(CPinXiJieXiInfoDialog::pictureFolder() + "yue.png"));
        QVERIFY(writePicture(CPinXiJieXiInfoDialog::pictureFolder() + "shuang.png", QColor(240, 240, 255)));
        QVERIFY(writeBytes(m_file, readBytes(QStringLiteral(VEMO_TEST_DATA_DIR "/pinxi_page.js"))));
        m_editor->load("pinxi", m_file);
    }
    // Copies the body's text whole and pastes it into a new paragraph after it, as the teacher's
    // keys do, waiting until it is in.
    void copyTheBodyToItsEnd()
    {
        auto *body = qobject_cast<PageTextEdit *>(box("textEdit_zhengwen"));
        focus(body);
        body->selectAll();
        body->copy();
        QTextCursor at = body->textCursor();
        at.movePosition(QTextCursor::End);
        // Without a new paragraph the first pasted one would run into the last paragraph of the
        // body.
        at.insertBlock();
        body->setTextCursor(at);
        body->paste();
        // Pasting goes on after paste() has returned, so the event loop runs here until it is
        // done; saving earlier could miss marks or their pictures.
        QTRY_VERIFY(!body->isPasting());
    }
    // An unreadable file gives an empty page, so the size checks that tests make first fail before
    // an entry is taken from it.
    PinXiPageFile::Page savedPage()
    {
        ScriptDataReader reader;
        return reader.loadFile(m_file) ? PinXiPageFile::read(reader.value()) : PinXiPageFile::Page();
    }

private slots:
    void init()
    {
        m_file = openPage(m_dir.path(), "pinXi3001", "/keWen/pinXi1/");
        QFile::remove(m_file);
        // The three lists are global and outlive the editor, so records of the test before would
        // mix with those of this one.
        g_pinXiIconTxtList.clear();
        g_pinXiLineList.clear();
        g_pinXiRedList.clear();
        m_popUps.clear();
        m_boxes = new Boxes;
        // The default script only notes the kind shown in the pop-up and enters nothing. Dialogs
        // of another class fail the cast and are passed over.
        m_boxes->script = [this](QDialog *dialog) {
            if (auto *popUp = qobject_cast<CPinXiJieXiInfoDialog *>(dialog))
                m_popUps << popUp->findChild<QLabel *>("label_gongneng_0")->text();
        };
        m_editor = new CLessonPinXiDialog();
        m_editor->resize(1004, 745);
        m_editor->show();
    }
    void cleanup()
    {
        delete m_editor;
        delete m_boxes;
    }

    void emptyPageWritesTheEmptyForm()
    {
        QVERIFY(writeBytes(m_file, kEmptyPage));
        m_editor->load("pinxi", m_file);
        QVERIFY(m_boxes->notices.isEmpty());
        // The page is removed first, so the bytes compared below must have been written by this
        // call and cannot be the ones loaded.
        QFile::remove(m_file);
        m_editor->setKeWenPinXiValue(m_file);
        QCOMPARE(readBytes(m_file), kEmptyPage);
    }

    void redCharacterWithPinYinAndIcon()
    {
        m_editor->load("pinxi", m_file);
        QTextEdit *body = box("textEdit_zhengwen");
        typeAtEnd(body, "春花");
        // Takes the second character only: positions 1 to 2 are 花, and 春 stays outside the red
        // span.
        select(body, 1, 2);
        press(label("label_zici"));
        // The pinyin is typed after the red word has been made, yet it belongs to 花: the saved
        // text has both inside the one red span.
        typeAtEnd(body, "(huā)");
        press(label("label_beisong"));
        QCOMPARE(m_popUps, QStringList({"字词", "背诵"}));
        const QString text = saved();
        // data-index is the place of the paragraph in szTxt counted from 0, so the first paragraph
        // of the body has 3. data-name is the number of the annotation and must equal the name of
        // its entry in iconTxt, or the icon loses its record.
        QVERIFY2(text.contains("{content:\"春<span class=' main-color' red_index='1' ><span class='font_py'>花<i>huā</i>"
                               "</span></span><img title='背诵' src='images/beisong.png' data-index='3' data-name='1' "
                               "class='icon_img'  />\",iconTxt:[{name:\"1\",title:\"背诵\",iconArr:[],img:\"\",hideTxt:[\"\"],img1:\"\"}],}"),
                 qPrintable(text));
        QVERIFY2(text.contains("redArr:[{red_index:\"1\",textArr:[],img:\"\",hideTxt:[\"\"],img1:\"\"}]"), qPrintable(text));

        // Read back: the mark and the icon are pictures after their anchors again.
        m_editor->load("pinxi", m_file);
        // The box's HTML is checked because the plain text shows every picture as the same
        // character and hides the number kept in the anchor.
        const QString html = box("textEdit_zhengwen")->toHtml();
        QVERIFY2(html.contains("<a name=\"1\"></a><img src=\":/pinxi/resource/image/pinxi/zici_n.png\" />"), qPrintable(html));
        QVERIFY2(html.contains("<a name=\"1\"></a><img src=\":/pinxi/resource/image/pinxi/beisong_icon.png\" />"), qPrintable(html));
        QCOMPARE(box("textEdit_zhengwen")->toPlainText().remove(QChar::ObjectReplacementCharacter), QString("春花(huā)"));
        QCOMPARE(g_pinXiIconTxtList.size(), 1);
        QCOMPARE(g_pinXiRedList.size(), 1);
    }

    void fixtureLoadsAndSavesBackByteForByte()
    {
        const QByteArray fixture = readBytes(QStringLiteral(VEMO_TEST_DATA_DIR "/pinxi_page.js"));
        // readBytes() marks an absent file with this text. Without the check, a wrong path would
        // load the marker as if it were a page.
        QVERIFY(!fixture.startsWith("<missing>"));
        QVERIFY(writeBytes(m_file, fixture));
        m_editor->load("pinxi", m_file);
        QCOMPARE(box("textEdit_dabiaoti")->toPlainText(), QString("静夜思"));
        QCOMPARE(m_editor->findChild<QLineEdit *>("lineEdit_footer")->text(), QString("选自《唐诗三百首》"));
        QFile::remove(m_file);
        QVERIFY(m_editor->save("pinxi", m_file));
        QCOMPARE(QString::fromUtf8(readBytes(m_file)), QString::fromUtf8(fixture));
    }

    // Each text of the page, with its icon, red and line marks, cut whole and pasted back: the
    // same page file.
    void cutAndPasteKeepsThePage()
    {
        const QByteArray fixture = readBytes(QStringLiteral(VEMO_TEST_DATA_DIR "/pinxi_page.js"));
        QVERIFY(writeBytes(m_file, fixture));
        m_editor->load("pinxi", m_file);
        const QStringList fields = FieldCutAndPaste::everyRichField(m_editor);
        QVERIFY2(fields.contains("textEdit_zhengwen:3"), qPrintable(fields.join(' ')));
        QVERIFY(m_editor->save("pinxi", m_file));
        // The paste must bring back the numbers as well as the text: as the marks were cut and not
        // copied, they keep their own numbers.
        QCOMPARE(QString::fromUtf8(readBytes(m_file)), QString::fromUtf8(fixture));
    }

    void aCopiedMarkIsOfItsOwn_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("kind");
        QTest::newRow("annotation") << "光" << "思考";
        QTest::newRow("red word") << "明月" << "字词";
        QTest::newRow("underline") << "疑是地上霜" << "品句";
    }

    // The body copied and pasted after itself, one copied mark's pop-up opened from its mark and
    // given other lines: the copies are marks of their own (their own numbers and picture files),
    // the originals keep their lines and pictures.
    void aCopiedMarkIsOfItsOwn()
    {
        QFETCH(QString, marked);
        QFETCH(QString, kind);
        loadFixture();
        // Read before the copying, so the later comparisons are made with what the pictures held
        // at the start.
        const QByteArray yue = readBytes(CPinXiJieXiInfoDialog::pictureFolder() + "yue.png");
        const QByteArray shuang = readBytes(CPinXiJieXiInfoDialog::pictureFolder() + "shuang.png");
        copyTheBodyToItsEnd();
        // Replaces the script of init(): this one also changes the first text of the pop-up and
        // confirms it, so exactly the record behind the opened mark gets new lines.
        m_boxes->script = [this](QDialog *dialog) {
            if (auto *popUp = qobject_cast<CPinXiJieXiInfoDialog *>(dialog)) {
                m_popUps << popUp->findChild<QLabel *>("label_gongneng_0")->text();
                popUp->findChild<QTextEdit *>("textEdit_jieshi_0")->setPlainText("只改了副本的弹框");
                popUp->findChild<QPushButton *>("pushButton_queren")->click();
            }
        };
        QTextEdit *body = box("textEdit_zhengwen");
        const QString plain = body->toPlainText();
        // The last occurrence of the text is the pasted copy. From there the next picture
        // character is the copy's mark, and one position further the cursor stands right behind
        // it, which opens the pop-up.
        cursorTo(body, plain.indexOf(QChar::ObjectReplacementCharacter, plain.lastIndexOf(marked)) + 1);
        // One entry also shows that neither loading nor pasting ran a pop-up.
        QCOMPARE(m_popUps, QStringList{kind});
        QVERIFY(m_editor->save("pinxi", m_file));

        const QString text = QString::fromUtf8(readBytes(m_file));
        const QString fixture = QString::fromUtf8(readBytes(QStringLiteral(VEMO_TEST_DATA_DIR "/pinxi_page.js")));
        const PinXiPageFile::Page page = savedPage();
        // Three entries for the boxes above the body, two paragraphs of the body and two pasted
        // ones make 7. So entry 5 is the copy with the annotation and the red word, and entry 6
        // the copy with the underline.
        QCOMPARE(page.paragraphs.size(), 7);
        QCOMPARE(page.paragraphs.at(5).iconTxt.size(), 1);
        const struPinXiIconTxt icon = page.paragraphs.at(5).iconTxt.first();
        QCOMPARE(page.lines.size(), 2);
        QCOMPARE(page.reds.size(), 2);
        // The originals, as the fixture has them.
        QVERIFY2(text.contains("iconTxt:[{name:\"2\",title:\"思考\",iconArr:[\"&emsp;&emsp;想一想\",\"&emsp;为什么\"],"
                               "img:\"yue.png\",hideTxt:[\"  两个空格起头\"],img1:\"\"}]"),
                 qPrintable(text));
        QVERIFY2(text.contains("{line_index:\"1\",textArr:[\"&emsp;比喻\"],img:\"\",hideTxt:[\"&emsp;&emsp;霜是月光\"],"
                               "img1:\"shuang.png\"}"),
                 qPrintable(text));
        QVERIFY2(text.contains("{red_index:\"1\",textArr:[\"&emsp;&emsp;明亮的月\",\"月&emsp;光\"]"), qPrintable(text));
        // Compares everything up to the end of szTxt in the fixture: the first paragraphs must be
        // unchanged, and the pasted ones may only follow them.
        QVERIFY2(text.startsWith(fixture.left(fixture.indexOf("},],underLineTxt"))), qPrintable(text));
        // The copies: numbers and pictures of their own, the one edited with its new lines.
        QCOMPARE(icon.id, 3);
        QCOMPARE(page.lines.at(1).index, 2);
        QCOMPARE(page.reds.at(1).index, 2);
        const QStringList edited{"只改了副本的弹框"};
        // Each line compares two truths: the new lines must be in the edited kind and must not be
        // in the other two.
        QCOMPARE(icon.iconArr == edited, kind == "思考");
        QCOMPARE(page.reds.at(1).textArr == edited, kind == "字词");
        QCOMPARE(page.lines.at(1).textArr == edited, kind == "品句");
        // The annotation keeps its picture in img, the underline the one of its hidden part in
        // img1. Both copies need file names of their own, since deleting a shared picture through
        // one mark would take it from the other.
        QVERIFY(icon.img != "yue.png" && page.lines.at(1).img1 != "shuang.png");
        QCOMPARE(readBytes(CPinXiJieXiInfoDialog::pictureFolder() + icon.img), yue);
        QCOMPARE(readBytes(CPinXiJieXiInfoDialog::pictureFolder() + page.lines.at(1).img1), shuang);
        QVERIFY2(page.paragraphs.at(5).content.contains("red_index='2'") && page.paragraphs.at(6).content.contains("line_index='2'"),
                 qPrintable(text));
    }

    // The body copied into a page of another course that has marks of the same numbers: the pasted
    // marks get numbers of their own there, with the lines and pictures they had; the page's own
    // marks keep theirs.
    void copiedMarksGoIntoAPageWithMarksOfTheirNumbers()
    {
        loadFixture();
        const QByteArray yue = readBytes(CPinXiJieXiInfoDialog::pictureFolder() + "yue.png");
        auto *body = qobject_cast<PageTextEdit *>(box("textEdit_zhengwen"));
        focus(body);
        body->selectAll();
        body->copy();

        // From here on pictureFolder() means the second course, while the clipboard still holds
        // marks from the first.
        m_file = openPage(m_dir.path() + "/another course", "pinXi3001", "/keWen/pinXi1/");
        // Same file name, other colour: if the paste stored its picture under the old name, this
        // page's own picture would be lost, which the comparison with own would show.
        QVERIFY(writePicture(CPinXiJieXiInfoDialog::pictureFolder() + "yue.png", QColor(20, 40, 90)));
        const QByteArray own = readBytes(CPinXiJieXiInfoDialog::pictureFolder() + "yue.png");
        // The same marks and numbers as in the copied page, but other words in the records, so a
        // record taken from the wrong page is seen at once.
        const QString colleague = QString::fromUtf8(readBytes(QStringLiteral(VEMO_TEST_DATA_DIR "/pinxi_page.js")))
                                      .replace("想一想", "冬天")
                                      .replace("明亮的月", "雪")
                                      .replace("比喻", "寒冷");
        QVERIFY(writeBytes(m_file, colleague.toUtf8()));
        // Loading fills the global lists with this page's records, so the lines of the pasted
        // marks have to come along with the copy.
        m_editor->load("pinxi", m_file);
        QTextCursor at = body->textCursor();
        at.movePosition(QTextCursor::End);
        at.insertBlock();
        body->setTextCursor(at);
        body->paste();
        QTRY_VERIFY(!body->isPasting());
        QVERIFY(m_editor->save("pinxi", m_file));

        const QString text = QString::fromUtf8(readBytes(m_file));
        QVERIFY2(text.startsWith(colleague.left(colleague.indexOf("},],underLineTxt"))), qPrintable(text));
        QVERIFY2(text.contains("lineArr:[{line_index:\"1\",textArr:[\"&emsp;寒冷\"]"), qPrintable(text));
        QVERIFY2(text.contains("redArr:[{red_index:\"1\",textArr:[\"&emsp;&emsp;雪\""), qPrintable(text));
        ScriptDataReader reader;
        QVERIFY(reader.loadFile(QStringLiteral(VEMO_TEST_DATA_DIR "/pinxi_page.js")));
        // The expected records are read from the fixture with the same reader, so both sides have
        // gone through the same decoding.
        const PinXiPageFile::Page source = PinXiPageFile::read(reader.value());
        const PinXiPageFile::Page page = savedPage();
        QCOMPARE(page.paragraphs.size(), 7);
        // value(0) gives an empty record when the annotation is missing, so the test fails at the
        // next comparison and does not stop on a bad index.
        const struPinXiIconTxt icon = page.paragraphs.at(5).iconTxt.value(0);
        QCOMPARE(icon.id, 3);
        QCOMPARE(icon.iconArr, source.paragraphs.at(3).iconTxt.value(0).iconArr);
        QVERIFY(icon.img != "yue.png");
        QCOMPARE(readBytes(CPinXiJieXiInfoDialog::pictureFolder() + icon.img), yue);
        QCOMPARE(readBytes(CPinXiJieXiInfoDialog::pictureFolder() + "yue.png"), own);
        QCOMPARE(page.reds.size(), 2);
        QCOMPARE(page.reds.at(1).index, 2);
        QCOMPARE(page.reds.at(1).textArr, source.reds.at(0).textArr);
        QCOMPARE(page.lines.size(), 2);
        QCOMPARE(page.lines.at(1).index, 2);
        QCOMPARE(page.lines.at(1).textArr, source.lines.at(0).textArr);
        QCOMPARE(page.lines.at(1).hideTxt, source.lines.at(0).hideTxt);
        // The left side is read from the second course's folder and the right side from the
        // first's: the picture must have been copied over with its mark.
        QCOMPARE(readBytes(CPinXiJieXiInfoDialog::pictureFolder() + page.lines.at(1).img1),
                 readBytes(m_dir.path() + "/vemoyw/html/11/22/pinXi3001/keWen/pinXi/imgData/shuang.png"));
    }

    // Return pressed right behind an annotation, a word typed and an annotation added in the new
    // paragraph: the word carries the first one's anchor, and both keep their pop-ups (as on the
    // fill-in page).
    void markInAParagraphBegunBehindAMark()
    {
        loadFixture();
        QTextEdit *body = box("textEdit_zhengwen");
        const QString plain = body->toPlainText();
        // Placing the cursor here already opens the annotation's pop-up; the script of init() only
        // notes it, so the record stays as it was.
        cursorTo(body, plain.indexOf(QChar::ObjectReplacementCharacter, plain.indexOf("光")) + 1);
        QTest::keyClick(body, Qt::Key_Return);
        // QTest::keyClick() takes a key or a plain char, and 乙 is neither, so the key event is
        // built by hand with the character as its text.
        QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("乙"));
        QApplication::sendEvent(body, &typed);
        press(label("label_tishi"));
        QVERIFY(m_editor->save("pinxi", m_file));
        const QString text = QString::fromUtf8(readBytes(m_file));
        // The fixture's highest annotation number is 2, so the new one gets 3. Its data-index is 4
        // because Return has put the word into a new paragraph behind entry 3.
        QVERIFY2(text.contains("{content:\"乙<img title='提示' src='images/tishi.png' data-index='4' data-name='3' "
                               "class='icon_img'  />\",iconTxt:[{name:\"3\",title:\"提示\""),
                 qPrintable(text));
        QVERIFY2(text.contains("data-name='2' class='icon_img'  />\",iconTxt:[{name:\"2\",title:\"思考\""), qPrintable(text));
    }

    // A mark's lines, indented with the placeholder pictures or typed spaces, opened from the page
    // and confirmed unchanged: the same page file.
    void confirmingAPopUpUnchangedKeepsThePage_data()
    {
        QTest::addColumn<QString>("marked");
        QTest::newRow("annotation") << "光";
        QTest::newRow("red word") << "明月";
        QTest::newRow("underline") << "疑是地上霜";
    }
    // Confirming sends the lines from the record into the box and back again. An &emsp; and a pair
    // of typed spaces look alike there, so each has to return in the form it had in the file.
    void confirmingAPopUpUnchangedKeepsThePage()
    {
        QFETCH(QString, marked);
        const QByteArray fixture = readBytes(QStringLiteral(VEMO_TEST_DATA_DIR "/pinxi_page.js"));
        QVERIFY(writeBytes(m_file, fixture));
        m_editor->load("pinxi", m_file);
        // Confirms without touching a field, so whatever differs in the file afterwards was
        // changed by the pop-up itself.
        m_boxes->script = [this](QDialog *dialog) {
            if (auto *popUp = qobject_cast<CPinXiJieXiInfoDialog *>(dialog)) {
                m_popUps << popUp->findChild<QLabel *>("label_gongneng_0")->text();
                popUp->findChild<QPushButton *>("pushButton_queren")->click();
            }
        };
        QTextEdit *body = box("textEdit_zhengwen");
        const QString plain = body->toPlainText();
        cursorTo(body, plain.indexOf(QChar::ObjectReplacementCharacter, plain.indexOf(marked)) + 1);
        QCOMPARE(m_popUps.size(), 1);
        QVERIFY(m_editor->save("pinxi", m_file));
        // Item by item, so that a difference shows.
        const QString separator("\",");
        QCOMPARE(QString::fromUtf8(readBytes(m_file)).split(separator), QString::fromUtf8(fixture).split(separator));
    }

    void annotationNumbersGoOn()
    {
        m_editor->load("pinxi", m_file);
        QTextEdit *body = box("textEdit_zhengwen");
        typeAtEnd(body, "甲");
        press(label("label_sikao"));
        QCOMPARE(g_pinXiIconTxtList.last().id, 1);
        // A deleted icon's number is not given again while the page is open.
        body->clear();
        typeAtEnd(body, "乙");
        press(label("label_tishi"));
        // The box was cleared, so no mark 1 is left in the text, but its number is still used up
        // and the next one is 2.
        QCOMPARE(g_pinXiIconTxtList.last().id, 2);

        // A shorter form than the editor writes: single quotes, entries without iconTxt, and no
        // lists for red words or underlines. The reader has to accept it.
        QVERIFY(writeBytes(m_file, "szData = {szTxt:[{content:'',iconTxt:[]},{content:''},{content:''},"
                                   "{content:\"a<img title='提示' src='images/tishi.png' data-index='3' data-name='7' class='icon_img'  />\","
                                   "iconTxt:[{name:'7',title:'提示',iconArr:['x']}]}]}"));
        m_editor->load("pinxi", m_file);
        QCOMPARE(g_pinXiIconTxtList.size(), 1);
        typeAtEnd(box("textEdit_zhengwen"), "丙");
        press(label("label_yuce"));
        // After a load the count goes on from the page's own numbers: the highest is 7, so the new
        // annotation gets 8 and not 3, which would follow from the page before.
        QCOMPARE(g_pinXiIconTxtList.last().id, 8);
        QCOMPARE(g_pinXiIconTxtList.last().key, QString("yuce"));
        QCOMPARE(g_pinXiIconTxtList.last().title, QString("预测"));
    }

    // A page as the build before wrote it on a paste of marked lines: marks 2 of each kind with no
    // pop-up. A new mark of each kind takes a number no mark of its kind holds, and the old marks
    // are saved as they were.
    void aNewMarkPassesEmptyMarksOfTheBuildBefore_data()
    {
        QTest::addColumn<QString>("tool");   // what the teacher presses, over "乙" for the red and underline
        QTest::addColumn<QString>("made");   // the new mark as it is saved
        QTest::newRow("annotation") << "label_sikao" << "data-name='3'";
        QTest::newRow("red word") << "label_zici" << "red_index='3'";
        QTest::newRow("underline") << "pushButton_pinju" << "line_index='3'";
    }
    void aNewMarkPassesEmptyMarksOfTheBuildBefore()
    {
        QFETCH(QString, tool);
        QFETCH(QString, made);
        // One mark of each kind with number 2 that has no record. They are kept as whole strings
        // because the saved file must contain them unchanged.
        const QStringList emptyMarks = {
            "<img title='' src='images/tishi.png' data-index='3' data-name='2' class='icon_img'  />",
            "<span class=' main-color' red_index='2' >光</span>", "<span class=' text_line' line_index='2' >地上</span>"};
        // Each kind has a mark 1 with a record and a mark 2 without one. The records alone would
        // suggest 2 as the next number, so the numbers in the text have to be looked at too.
        QVERIFY(writeBytes(
            m_file, ("szData = {szTxt: [{content:\"\",iconTxt:[],},{content:\"\",iconTxt:[],},{content:\"\",iconTxt:[],},"
                     "{content:\"甲<img title='思考' src='images/sikao.png' data-index='3' data-name='1' class='icon_img'  />"
                     + emptyMarks.at(0) + "<span class=' main-color' red_index='1' >明月</span>" + emptyMarks.at(1)
                     + "<span class=' text_line' line_index='1' >疑是</span>" + emptyMarks.at(2)
                     + "乙\",iconTxt:[{name:\"1\",title:\"思考\",iconArr:[\"想\"],img:\"\",hideTxt:[\"\"],img1:\"\"}],},],"
                       "underLineTxt: {title:'品句',lineArr:[{line_index:\"1\",textArr:[\"句\"],img:\"\",hideTxt:[\"\"],img1:\"\"}]},"
                       "redTxt: {title:'品词',redArr:[{red_index:\"1\",textArr:[\"词\"],img:\"\",hideTxt:[\"\"],img1:\"\"}]},"
                       "footer:\"\"};")
                        .toUtf8()));
        m_editor->load("pinxi", m_file);
        QTextEdit *body = box("textEdit_zhengwen");
        // The position is looked up, not counted, because the marks before 乙 add their pictures to
        // the text.
        const int at = body->toPlainText().indexOf("乙");
        QVERIFY(at > 0);
        if (tool.startsWith("label_sikao")) {
            // An annotation goes in at the cursor, while red and underline need a selection, so
            // the two branches prepare the box differently.
            cursorTo(body, at + 1);
            press(label("label_sikao"));
        } else {
            select(body, at, at + 1);
            if (tool.startsWith("label"))
                press(label(qPrintable(tool)));
            else
                m_editor->findChild<QPushButton *>(tool)->click();
        }
        // Only the tool has run a pop-up; moving past the marks without records has not.
        QCOMPARE(m_popUps.size(), 1);

        const QString text = saved();
        QVERIFY2(text.contains(made), qPrintable(text));
        for (const QString &old : emptyMarks)
            QVERIFY2(text.contains(old), qPrintable(old + "\n" + text));
        const PinXiPageFile::Page page = savedPage();
        QStringList numbers;
        for (const struPinXiTxt &paragraph : page.paragraphs) {
            for (const struPinXiIconTxt &icon : paragraph.iconTxt)
                numbers << "icon " + QString::number(icon.id);
        }
        for (const struPinXiMarkTxt &red : page.reds)
            numbers << "red " + QString::number(red.index);
        for (const struPinXiMarkTxt &line : page.lines)
            numbers << "line " + QString::number(line.index);
        QVERIFY2(!numbers.join(' ').contains("2"), qPrintable(numbers.join(' ')));
    }

    void cursorAfterAMarkOpensItsPopUp()
    {
        QVERIFY(writeBytes(m_file, readBytes(QStringLiteral(VEMO_TEST_DATA_DIR "/pinxi_page.js"))));
        m_editor->load("pinxi", m_file);
        QVERIFY2(m_popUps.isEmpty(), "loading opens no pop-up");
        QTextEdit *body = box("textEdit_zhengwen");
        const QString plain = body->toPlainText();
        // Finds the picture of the annotation behind 光; the checks below need the position right
        // after it.
        const int icon = plain.indexOf(QChar::ObjectReplacementCharacter, plain.indexOf("光"));
        QVERIFY(icon > 0);
        cursorTo(body, icon + 1);
        QCOMPARE(m_popUps, QStringList{"思考"});
        cursorTo(body, 0);
        // The selection ends exactly where a bare cursor opened the pop-up, so only the selection
        // can be what keeps it closed this time.
        select(body, 0, icon + 1);
        QCOMPARE(m_popUps.size(), 1);   // selecting never opens it
        cursorTo(body, 3);
        QCOMPARE(m_popUps.size(), 1);
    }

    // The two labels take turns: the one that opens the row is hidden while the row is open, and
    // closing it has to bring that label back.
    void moreAndLessAlternate()
    {
        QLabel *more = label("label_gengduo");
        QLabel *less = label("label_shouqi");
        QWidget *row = m_editor->findChild<QWidget *>("frame_gengduo");
        QVERIFY(more->isVisible() && !row->isVisible());
        press(more);
        QVERIFY(!more->isVisible() && row->isVisible() && less->isVisible());
        press(less);
        QVERIFY(more->isVisible() && !row->isVisible());
    }

    void redAndUnderlineToggle()
    {
        m_editor->load("pinxi", m_file);
        QTextEdit *body = box("textEdit_zhengwen");
        typeAtEnd(body, "一二三四");
        auto *underline = m_editor->findChild<QPushButton *>("pushButton_pinju");
        // Enabled follows the selection. Typing leaves none, so the button has to be off until
        // select() is called.
        QVERIFY(!underline->isEnabled());
        select(body, 0, 2);
        QVERIFY(underline->isEnabled());
        underline->click();
        QCOMPARE(g_pinXiLineList.size(), 1);
        // Red on the underlined words keeps the underline.
        select(body, 0, 2);
        press(label("label_zici"));
        QCOMPARE(g_pinXiRedList.size(), 1);
        const QString text = saved();
        // Both classes stand on one span, so the same words carry the two marks at once and
        // neither has replaced the other.
        QVERIFY2(text.contains("text_line main-color"), qPrintable(text));
        QCOMPARE(g_pinXiRedList.size(), 1);
        // Red again turns grey, which the next save stores without colour; its record stays.
        select(body, 0, 2);
        press(label("label_zici"));
        QCOMPARE(g_pinXiRedList.size(), 1);
        const QString grey = saved();
        QVERIFY2(!grey.contains("main-color"), qPrintable(grey));
        // The entry stays because the words are still in the text. When the marked text itself is
        // gone, the entry is dropped, as aDeletedMarkIsNotWritten() shows.
        QVERIFY2(grey.contains("redArr:[{red_index:\"1\""), qPrintable(grey));
        // Without a selection the tools do nothing.
        cursorTo(body, 1);
        QVERIFY(!underline->isEnabled());
        press(label("label_zici"));
        QCOMPARE(g_pinXiRedList.size(), 1);
    }

    void bothMarksKeepTheirRecords_data()
    {
        QTest::addColumn<bool>("underlineFirst");
        QTest::newRow("underline, then red") << true;
        QTest::newRow("red, then underline") << false;
    }

    // A passage underlined and red: each mark keeps its number and what the teacher wrote in its
    // pop-up, also after the page is opened again and saved.
    void bothMarksKeepTheirRecords()
    {
        QFETCH(bool, underlineFirst);
        m_boxes->script = [this](QDialog *dialog) {
            if (auto *popUp = qobject_cast<CPinXiJieXiInfoDialog *>(dialog)) {
                const QString kind = popUp->findChild<QLabel *>("label_gongneng_0")->text();
                m_popUps << kind;
                // The kind is part of the text, so a record stored under the other kind would be
                // noticed although both marks have number 1.
                popUp->findChild<QTextEdit *>("textEdit_jieshi_0")->setPlainText(kind + "的解析");
                popUp->findChild<QPushButton *>("pushButton_queren")->click();
            }
        };
        m_editor->load("pinxi", m_file);
        QTextEdit *body = box("textEdit_zhengwen");
        typeAtEnd(body, "一二三四");
        for (int i = 0; i < 2; ++i) {
            select(body, 0, 2);
            // Comparing the two truths picks the tool: with underlineFirst the first pass
            // underlines and the second makes red, and without it the order turns round.
            if ((i == 0) == underlineFirst)
                m_editor->findChild<QPushButton *>("pushButton_pinju")->click();
            else
                press(label("label_zici"));
        }
        QCOMPARE(m_popUps.size(), 2);
        const QString first = saved();
        // The second round loads what the first has saved, so a change that creeps in with each
        // opening is found as well.
        for (int round = 0; round < 2; ++round) {
            m_editor->load("pinxi", m_file);
            QCOMPARE(body->toPlainText().remove(QChar::ObjectReplacementCharacter), QString("一二三四"));
            const QString text = saved();
            QVERIFY2(text.contains("red_index='1'") && text.contains("line_index='1'"), qPrintable(text));
            QVERIFY2(text.contains("lineArr:[{line_index:\"1\",textArr:[\"品句的解析\"]"), qPrintable(text));
            QVERIFY2(text.contains("redArr:[{red_index:\"1\",textArr:[\"字词的解析\"]"), qPrintable(text));
            QCOMPARE(text, first);
        }
    }

    // A mark inside a wider selection of the other kind, or overlapping it: the second mark
    // covers its whole selection, the first keeps its own, and both keep their numbers and
    // what the teacher wrote in their pop-ups, also after the page is opened again.
    void markWithinOrAcrossTheOtherKeepsBoth_data()
    {
        QTest::addColumn<bool>("redFirst");
        QTest::addColumn<int>("firstFrom");
        QTest::addColumn<int>("firstTo");
        QTest::addColumn<int>("secondFrom");   // counted with the first mark's picture
        QTest::addColumn<int>("secondTo");
        QTest::addColumn<QString>("red");
        QTest::addColumn<QString>("underlined");
        // Worked through: in 甲乙丙丁戊 the positions 2 to 3 are 丙, and its picture then takes position
        // 3. The second selection from 1 to 5 is therefore 乙, 丙, the picture and 丁.
        QTest::newRow("red inside the underline") << true << 2 << 3 << 1 << 5 << "丙" << "乙丙丁";
        // The first mark covers 乙丙 and puts its picture at 3, so 2 to 5 is 丙, the picture and 丁:
        // the marks share 丙 only.
        QTest::newRow("red across the underline's start") << true << 1 << 3 << 2 << 5 << "乙丙" << "丙丁";
        // The picture of the underline comes at 4, behind the three underlined characters, so 丙 is
        // still at 2 to 3.
        QTest::newRow("red inside the underlined") << false << 1 << 4 << 2 << 3 << "丙" << "乙丙丁";
        QTest::newRow("red across the underlined end") << false << 2 << 4 << 1 << 3 << "乙丙" << "丙丁";
    }
    void markWithinOrAcrossTheOtherKeepsBoth()
    {
        QFETCH(bool, redFirst);
        QFETCH(int, firstFrom);
        QFETCH(int, firstTo);
        QFETCH(int, secondFrom);
        QFETCH(int, secondTo);
        QFETCH(QString, red);
        QFETCH(QString, underlined);
        m_boxes->script = [this](QDialog *dialog) {
            if (auto *popUp = qobject_cast<CPinXiJieXiInfoDialog *>(dialog)) {
                const QString kind = popUp->findChild<QLabel *>("label_gongneng_0")->text();
                m_popUps << kind;
                popUp->findChild<QTextEdit *>("textEdit_jieshi_0")->setPlainText(kind + "的解析");
                popUp->findChild<QPushButton *>("pushButton_queren")->click();
            }
        };
        m_editor->load("pinxi", m_file);
        QTextEdit *body = box("textEdit_zhengwen");
        typeAtEnd(body, "甲乙丙丁戊");
        for (int i = 0; i < 2; ++i) {
            if (i == 0)
                select(body, firstFrom, firstTo);
            else
                select(body, secondFrom, secondTo);
            if ((i == 0) == redFirst)
                press(label("label_zici"));
            else
                m_editor->findChild<QPushButton *>("pushButton_pinju")->click();
        }
        QCOMPARE(m_popUps.size(), 2);
        // The characters of the box in a format, pictures left out.
        const auto marked = [body](bool underline) {
            QString out;
            for (QTextBlock b = body->document()->begin(); b.isValid(); b = b.next()) {
                for (auto it = b.begin(); !it.atEnd(); ++it) {
                    const QTextCharFormat f = it.fragment().charFormat();
                    if (f.isImageFormat())
                        continue;
                    if (underline ? f.fontUnderline() : f.foreground().color() == QColor(0xff, 0, 0))
                        out += it.fragment().text();
                }
            }
            return out;
        };
        QCOMPARE(marked(true), underlined);
        QCOMPARE(marked(false), red);
        const QString first = saved();
        for (int round = 0; round < 2; ++round) {
            m_editor->load("pinxi", m_file);
            // Takes a picture of each row after loading, with a file name made from the row's
            // name.
            shoot(m_editor, QStringLiteral("pinxi-marks-%1").arg(QTest::currentDataTag()).replace(' ', '-'));
            QCOMPARE(body->toPlainText().remove(QChar::ObjectReplacementCharacter), QString("甲乙丙丁戊"));
            QCOMPARE(marked(true), underlined);
            QCOMPARE(marked(false), red);
            const QString text = saved();
            QVERIFY2(text.contains("red_index='1'") && text.contains("line_index='1'"), qPrintable(text));
            QVERIFY2(text.contains("lineArr:[{line_index:\"1\",textArr:[\"品句的解析\"]"), qPrintable(text));
            QVERIFY2(text.contains("redArr:[{red_index:\"1\",textArr:[\"字词的解析\"]"), qPrintable(text));
            QCOMPARE(text, first);
        }
    }

    void markOverPlaceholderStaysWhole_data()
    {
        QTest::addColumn<bool>("red");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<QString>("stored");
        // Each pair is what is typed and what the file holds. Three are stored as typed, while six
        // plain dots are stored as the two ellipsis characters.
        const QList<QPair<QString, QString>> placeholders = {{"……", "……"}, {"——", "——"}, {"__", "__"}, {"......", "……"}};
        for (const bool red : {true, false}) {
            for (const auto &p : placeholders)
                QTest::newRow(qPrintable((red ? "red " : "underline ") + p.first)) << red << p.first << p.second;
        }
    }

    // A mark over text holding a placeholder covers all the teacher marked, through reopening.
    void markOverPlaceholderStaysWhole()
    {
        QFETCH(bool, red);
        QFETCH(QString, placeholder);
        QFETCH(QString, stored);
        m_editor->load("pinxi", m_file);
        QTextEdit *body = box("textEdit_zhengwen");
        typeAtEnd(body, "甲" + placeholder + "乙丙");
        // The selection takes 甲, the placeholder and 乙, and leaves 丙 out: for six dots it runs
        // from 0 to 8.
        select(body, 0, placeholder.size() + 2);
        if (red)
            press(label("label_zici"));
        else
            m_editor->findChild<QPushButton *>("pushButton_pinju")->click();
        const QString mark = red ? QString("<span class=' main-color' red_index='1' >")
                                 : QString("<span class=' text_line' line_index='1' >");
        // The placeholder has a span of its own inside the span of the mark. If the mark were
        // closed and opened again around it, one mark would become two.
        const QString paragraph = "{content:\"" + mark + "甲<span class='letter_0'>" + stored + "</span>乙</span>丙\"";
        const QString first = saved();
        QVERIFY2(first.contains(paragraph), qPrintable(first));
        for (int round = 0; round < 2; ++round) {
            m_editor->load("pinxi", m_file);
            const QString text = saved();
            QVERIFY2(text.contains(paragraph), qPrintable(text));
            QCOMPARE(text, first);
        }
    }

    void annotationTitlesAreNoMarkup_data()
    {
        QTest::addColumn<QString>("stored");   // the title as the file holds it in the paragraph
        QTest::addColumn<QString>("title");    // and in the annotation's entry (a literal)
        QTest::newRow("ends in a backslash") << "思考\\" << "思考\\\\";
        QTest::newRow("names a mark") << "看 red_index=&#39;3&#39; line_index=&#39;2&#39;" << "看 red_index='3' line_index='2'";
        QTest::newRow("names a mark, quoted") << "a red_index='3'" << "a red_index='3'";
    }

    // An annotation icon keeps its place and its entry however its title reads: attributes are
    // the tag's own, never text inside another attribute's value.
    void annotationTitlesAreNoMarkup()
    {
        QFETCH(QString, stored);
        QFETCH(QString, title);
        // A title with a bare apostrophe needs double quotes round the attribute. They are written
        // with a backslash because the whole paragraph is itself a string in double quotes.
        const QString quote = stored.contains('\'') ? "\\\"" : "'";
        // The red entry 3 is there as bait: no red word stands in the text, only titles that
        // mention red_index='3'. If a title were read as a mark, the entry would be kept on
        // saving.
        const QString page = "szData = {szTxt:[{content:''},{content:''},{content:''},{content:\"甲<img title="
                             + quote + stored + quote
                             + " src='images/sikao.png' data-index='3' data-name='1' class='icon_img'  />乙\","
                               "iconTxt:[{name:'1',title:\"" + QString(title).replace("\"", "\\\"")
                             + "\",iconArr:['想一想']}]}],redTxt:{redArr:[{red_index:'3',textArr:['红']}]}}";
        QVERIFY(writeBytes(m_file, page.toUtf8()));
        // The first round reads the page built above, the later ones read what the editor itself
        // has written, so its own way of quoting the title is tested too.
        for (int round = 0; round < 3; ++round) {
            m_editor->load("pinxi", m_file);
            QVERIFY(m_boxes->notices.isEmpty());
            QCOMPARE(g_pinXiIconTxtList.size(), 1);
            QVERIFY2(box("textEdit_zhengwen")->toHtml().contains("sikao_icon.png"), qPrintable(box("textEdit_zhengwen")->toHtml()));
            const QString text = saved();
            QVERIFY2(text.contains("src='images/sikao.png' data-index='3' data-name='1' class='icon_img'  />乙\""),
                     qPrintable(text));
            QVERIFY2(text.contains("iconTxt:[{name:\"1\""), qPrintable(text));
            QVERIFY2(text.contains("iconArr:[\"想一想\"]"), qPrintable(text));
            // No mark was placed: the red entry is not written.
            QVERIFY2(text.contains("redArr:[]"), qPrintable(text));
        }
    }

    void hostileTextComesBack()
    {
        m_editor->load("pinxi", m_file);
        const char *names[] = {"textEdit_dabiaoti", "textEdit_fubiaoti", "textEdit_zuozhe", "textEdit_zhengwen"};
        for (const char *name : names)
            typeAtEnd(box(name), hostile());
        // The source line is a single-line field, but its value is set with a line break and an
        // apostrophe, and both have to come back.
        m_editor->findChild<QLineEdit *>("lineEdit_footer")->setText(hostile() + "\n'");
        const QString text = saved();
        // When nothing was written, the message of the failed save is shown in place of an empty
        // text.
        QVERIFY2(!text.isEmpty(), qPrintable(m_editor->lastSaveError()));
        QVERIFY(!text.contains("</script"));
        // The paragraphs hold the typed markup as text; the source line is a plain value.
        QCOMPARE(text.count("<img src=x"), 1);
        QVERIFY(text.contains("footer:\"<img src=x"));
        m_boxes->notices.clear();
        m_editor->load("pinxi", m_file);
        QVERIFY(m_boxes->notices.isEmpty());
        for (const char *name : names)
            QCOMPARE(box(name)->toPlainText(), hostile());
        QCOMPARE(m_editor->findChild<QLineEdit *>("lineEdit_footer")->text(), hostile() + "\n'");
    }

    void aDeletedMarkIsNotWritten()
    {
        m_editor->load("pinxi", m_file);
        QTextEdit *body = box("textEdit_zhengwen");
        typeAtEnd(body, "甲乙");
        select(body, 0, 1);
        press(label("label_zici"));
        body->clear();
        typeAtEnd(body, "丙");
        // Clearing the text leaves the record in the list; it is the save that looks for marks in
        // the text and leaves out records without one.
        QCOMPARE(g_pinXiRedList.size(), 1);
        QVERIFY(saved().contains("redArr:[]"));
    }

    void truncatedFileOpensEmptyAndIsKept()
    {
        const QByteArray truncated = "szData = {szTxt: [{content:\"静夜";
        QVERIFY(writeBytes(m_file, truncated));
        m_editor->load("pinxi", m_file);
        QCOMPARE(m_boxes->notices.size(), 1);
        // The damage is remembered by the editor after the notice is gone, and save() below
        // returns true and leaves the bytes alone.
        QVERIFY(m_editor->pageDataDamaged());
        QCOMPARE(box("textEdit_dabiaoti")->toPlainText(), QString());
        QVERIFY(m_editor->save("pinxi", m_file));
        QCOMPARE(readBytes(m_file), truncated);
    }

    void toolsGetTheBoxBeingEdited()
    {
        QVERIFY(writeBytes(m_file, kEmptyPage));
        // The same editor serves two page keys, and the contract has to hold under both.
        for (const char *key : {"pinxi", "ydShigepinxi"}) {
            m_editor->load(key, m_file);
            const QStringList problems = PageEditorContract::problems(m_editor);
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        }
        QVERIFY(m_editor->textTools().testFlag(CPageEditorBase::PlaceholderTool));
        QVERIFY(!m_editor->textTools().testFlag(CPageEditorBase::CheckBoxTool));
        focus(box("textEdit_fubiaoti"));
        QCOMPARE(m_editor->toolTextEdit(CPageEditorBase::PinYinTool), box("textEdit_fubiaoti"));
        // The focus in the source line: no box for the tools.
        m_editor->findChild<QLineEdit *>("lineEdit_footer")->setFocus();
        // setFocus() delivers a focus event only in an active window, which a test run may not
        // have, so the event is also sent by hand.
        QFocusEvent in(QEvent::FocusIn);
        QCoreApplication::sendEvent(m_editor->findChild<QLineEdit *>("lineEdit_footer"), &in);
        // The source line takes no rich text. Handing out the box edited before would put pinyin
        // into a field the teacher has already left.
        QCOMPARE(m_editor->toolTextEdit(CPageEditorBase::PinYinTool), nullptr);
    }

    // The page as the teacher sees it: title, poet, lines and the more-tools row open.
    void shownPage()
    {
        QVERIFY(writeBytes(m_file, readBytes(QStringLiteral(VEMO_TEST_DATA_DIR "/pinxi_page.js"))));
        m_editor->load("pinxi", m_file);
        // Opens the second row of tools before the picture is taken; the label that closes it is
        // among the texts looked for.
        press(label("label_gengduo"));
        const QImage shot = screenshot(m_editor, "pinxi-page");
        // The open tools row may widen the page, never narrow it.
        QCOMPARE(shotSize(shot).height(), 745);
        QVERIFY(shotSize(shot).width() >= 1004);
        QVERIFY(hasContent(shot));
        const QString texts = shownTexts(m_editor).join(" | ");
        for (const QString &shown : {QString("静夜思"), QString("李(lǐ)白"), QString("疑是地上霜"), QString("选自《唐诗三百首》"),
                                     QString("收起")})
            QVERIFY2(texts.contains(shown), qPrintable(shown + " not in: " + texts));
    }
};

QTEST_MAIN(TstCLessonPinXiDialog)
#include "tst_clessonpinxidialog.moc"
