// Word page one: empty form and a page with content written as read, the introduction
// picture's side as the page's template variant (told to the window), the supplement, rows
// with their pictures and audio, dragging, and bad input.

#include "../wordeditortest.h"

#include "cshengziciyuonedialog.h"
#include "fieldcutandpaste.h"
#include "pagedatafile.h"
#include "picturelabel.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QSignalSpy>
#include <QTextEdit>

#include <algorithm>

using namespace WordPageFixture;

// Besides the content of the page, these tests watch its folder. The introduction picture's side
// is not stored in the page file but follows from the template variant: fight1 has no picture,
// fight2 has it on the right, fight3 on the left. Changing the side therefore moves the page,
// which the dialog reports by a signal. The pictures and audio lie in /fight/images and
// /fight/songs, outside the variant folders.
class TstCShengZiCiYuOneDialog : public EditorTest
{
    Q_OBJECT

public:
    // Tests start in the first variant, the one without an introduction picture. "new.png" is the
    // upload answer unless a test sets nextName.
    TstCShengZiCiYuOneDialog()
        : EditorTest(Page{QString(), "zici1", "fight3001", "/fight/fight1/"}, "new.png", true)
    {
    }

private:
    // Goes by the order of editor.rows(), which is the order of the list and not proof of what
    // stands where on screen; draggingRows checks both.
    static QStringList words(CShengZiCiYuOneDialog &editor)
    {
        QStringList list;
        for (QWidget *row : editor.rows())
            list << child<QTextEdit>(row, "textEdit_")->toPlainText();
        return list;
    }
    // A chosen side is known only by its blue border. The style sheet must begin with the label's
    // own object name as selector, so side has to be that exact name.
    static bool selected(CShengZiCiYuOneDialog &editor, const char *side)
    {
        return editor.findChild<QLabel *>(side)->styleSheet().startsWith(QStringLiteral("#%1{border:1px solid #38adff;").arg(side));
    }

private slots:
    void keepsTheContractAndWritesTheEmptyForm()
    {
        QVERIFY(m_page.write("findData = {}"));
        CShengZiCiYuOneDialog editor;
        editor.load("zici1", m_page.dataFile());
        QVERIFY2(PageEditorContract::problems(&editor).isEmpty(), qPrintable(PageEditorContract::problems(&editor).join("; ")));
        QVERIFY(editor.save("zici1", m_page.dataFile()));
        // Only looked at: the template's file stays; its empty form is what the first edit writes.
        QCOMPARE(m_page.text(), QStringLiteral("findData = {}"));
        // The supplement's title is written even for an empty page.
        QCOMPARE(QString::fromUtf8(editor.builtPage().value(m_page.dataFile())),
                 QString::fromUtf8(R"(findData = {words: [],modal: {title:"补充内容",txt:[],img:""},bg:""})"));
    }

    void pageIsWrittenBackAsItWasRead()
    {
        // The folder is changed before open, so that the page is set up in the second variant,
        // whose picture stands on the right.
        m_page.subDir = "/fight/fight2/";
        m_page.open();
        for (const char *name : {"a.png", "m.png", "b.png"})
            m_page.media("zici1", 1, name);
        m_page.media("zici1", 3, "a.mp3");
        // The word's markup mixes a link to the character page with pinyin. The text box shows
        // only 春天(tiān), so the link has to be kept besides the visible text to be written back.
        const QString text = QString::fromUtf8(
            R"(findData = {words: [{img:"a.png",font:"<a href='../../../../font_src/index.html?font=春' class='zc-py sz_idx' >春</a><span class='zc-py'>天<i>tiān</i></span>",vol:"a.mp3"},{img:"",font:"花朵",vol:""},],modal: {title:"补充内容",txt:["一","二",],img:"m.png"},bg:"b.png"})");
        QVERIFY(m_page.write(text));
        CShengZiCiYuOneDialog editor;
        editor.load("zici1", m_page.dataFile());
        QCOMPARE(words(editor), (QStringList{"春天(tiān)", "花朵"}));
        // Nothing in the file names the side: it comes from fight2 together with the non-empty bg.
        QVERIFY(selected(editor, "label_right_tupian"));
        QVERIFY(!selected(editor, "label_left_tupian"));
        QCOMPARE(PictureLabel::styleSheet(child<QLabel>(editor.rows().first(), "label_tupian_")),
                 "border-image:url(" + m_page.root() + "/fight/images/a.png);");
        QVERIFY(editor.save("zici1", m_page.dataFile()));
        QCOMPARE(m_page.text(), text);
        QVERIFY(PageDataFile::backups(m_page.dataFile()).isEmpty());
    }

    // Moving text: each word (its link to the character page and its pinyin with it) cut whole
    // and pasted back gives the same page file.
    void cutAndPasteKeepsThePage()
    {
        const QString text = QString::fromUtf8(
            R"(findData = {words: [{img:"",font:"<a href='../../../../font_src/index.html?font=春' class='zc-py sz_idx' >春</a><span class='zc-py'>天<i>tiān</i></span>",vol:""},{img:"",font:"花朵",vol:""},],modal: {title:"补充内容",txt:["一",],img:""},bg:""})");
        QVERIFY(m_page.write(text));
        CShengZiCiYuOneDialog editor;
        editor.load("zici1", m_page.dataFile());
        // Two fields, matching the two words of the page. The save that follows must still find
        // link and pinyin in place.
        QCOMPARE(FieldCutAndPaste::everyRichField(&editor).size(), 2);
        QVERIFY(editor.save("zici1", m_page.dataFile()));
        QCOMPARE(m_page.text(), text);
    }

    // The side of a loaded page follows its folder; a page without a picture has none.
    void sideFollowsTheFolder_data()
    {
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("bg");
        QTest::addColumn<QString>("side");
        // Both conditions count: fight3 with a picture selects the left, while fight3 without one
        // selects nothing.
        QTest::newRow("right") << "/fight/fight2/" << "b.png" << "label_right_tupian";
        QTest::newRow("left") << "/fight/fight3/" << "b.png" << "label_left_tupian";
        QTest::newRow("no picture") << "/fight/fight1/" << "" << "";
        QTest::newRow("no picture in a side's folder") << "/fight/fight3/" << "" << "";
    }
    void sideFollowsTheFolder()
    {
        QFETCH(QString, sub);
        QFETCH(QString, bg);
        QFETCH(QString, side);
        m_page.subDir = sub;
        m_page.open();
        m_page.media("zici1", 1, "b.png");
        QVERIFY(m_page.write(QStringLiteral("findData = {bg:\"%1\"}").arg(bg)));
        CShengZiCiYuOneDialog editor;
        editor.load("zici1", m_page.dataFile());
        // An empty side makes both expected values false, so these two lines also cover the rows
        // without a picture.
        QCOMPARE(selected(editor, "label_left_tupian"), side == "label_left_tupian");
        QCOMPARE(selected(editor, "label_right_tupian"), side == "label_right_tupian");
    }

    // An introduction picture selects the left side (the third variant) whatever side was
    // chosen before; removing it selects the first; sides without a picture do nothing.
    void introductionPictureSwitchesTheVariant()
    {
        QVERIFY(m_page.write("findData = {}"));
        CShengZiCiYuOneDialog editor;
        m_window.serve(&editor);
        // The signal carries the new sub folder and the variant number. Its count shows that a
        // press without effect sends nothing.
        QSignalSpy moved(&editor, &CPageEditorBase::updateKeWenNeiRongInfoListSignal);
        editor.load("zici1", m_page.dataFile());
        // No picture has been uploaded yet, so the press must not move the page.
        press(editor.findChild<QLabel *>("label_right_tupian"));
        QCOMPARE(moved.count(), 0);
        press(editor.findChild<QLabel *>("label_upload_tupian"));
        QCOMPARE(m_window.requests.last(), QStringLiteral("zici1|1|addPicJieShao"));
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.last(), (QList<QVariant>{"/fight/fight3/", 3}));
        // The shared current page information must follow the move as well, not just the signal,
        // and the page must exist in its new folder.
        QCOMPARE(curKeWenNeiRongInfo.strHtmlSubDir, QStringLiteral("/fight/fight3/"));
        QVERIFY(QFile::exists(m_page.root() + "/fight/fight3/index.html"));
        QVERIFY(selected(editor, "label_left_tupian"));
        press(editor.findChild<QLabel *>("label_right_tupian"));
        QCOMPARE(moved.last(), (QList<QVariant>{"/fight/fight2/", 2}));
        // The right side is chosen at this point, yet a new upload goes back to the left and the
        // third variant.
        press(editor.findChild<QLabel *>("label_upload_tupian"));
        QCOMPARE(moved.last(), (QList<QVariant>{"/fight/fight3/", 3}));
        press(editor.findChild<QLabel *>("label_delete_jieshao_tupian"));
        QCOMPARE(moved.last(), (QList<QVariant>{"/fight/fight1/", 1}));
        QVERIFY(!selected(editor, "label_left_tupian") && !selected(editor, "label_right_tupian"));
        QVERIFY(!QFile::exists(m_page.root() + "/fight/images/new.png"));
        // One signal for each real move: first upload, right side, second upload, deletion. The
        // first press on the right side added none.
        QCOMPARE(moved.count(), 4);
    }

    // Blank supplement lines are dropped; the title is always the page's own.
    void supplement()
    {
        QVERIFY(m_page.write(QString::fromUtf8(R"(findData = {modal:{title:"别的",txt:["一","","二"]}})")));
        CShengZiCiYuOneDialog editor;
        editor.load("zici1", m_page.dataFile());
        // Each entry of txt is one line of the box, and the blank one is shown too; it is dropped
        // only when the page is written.
        QCOMPARE(editor.findChild<QTextEdit *>("textEdit_buchong")->toPlainText(), QString::fromUtf8("一\n\n二"));
        // Only looked at: the file stays as it was.
        QVERIFY(editor.save("zici1", m_page.dataFile()));
        QCOMPARE(m_page.text(), QString::fromUtf8(R"(findData = {modal:{title:"别的",txt:["一","","二"]}})"));
        // Adding 三 makes this a real edit. The page is then built anew: the blank line goes, and
        // the title 别的 from the file gives way to the fixed one.
        editor.findChild<QTextEdit *>("textEdit_buchong")->setPlainText(QString::fromUtf8("一\n\n二\n三"));
        QVERIFY(editor.save("zici1", m_page.dataFile()));
        QVERIFY2(m_page.text().contains(QString::fromUtf8(R"(modal: {title:"补充内容",txt:["一","二","三",],img:""})")),
                 qPrintable(m_page.text()));
    }

    void rowsPicturesAndAudio()
    {
        QVERIFY(m_page.write("findData = {}"));
        CShengZiCiYuOneDialog editor;
        m_window.serve(&editor);
        editor.load("zici1", m_page.dataFile());
        // Only the second row gets media. The first stays empty and is still saved, unlike an
        // empty explanation line on page four.
        press(editor.findChild<QLabel *>("label_add_ciyu"));
        press(editor.findChild<QLabel *>("label_add_ciyu"));
        QWidget *second = editor.rows().at(1);
        press(child<QLabel>(second, "label_tupian_"));
        // The picture was answered with the default new.png; from here on the window answers with
        // an audio name.
        m_window.nextName = "s.mp3";
        press(child<QLabel>(second, "label_yinpin_"));
        QVERIFY(editor.save("zici1", m_page.dataFile()));
        QVERIFY2(m_page.text().startsWith(
                     R"(findData = {words: [{img:"",font:"",vol:""},{img:"new.png",font:"",vol:"s.mp3"},],)"),
                 qPrintable(m_page.text()));
        // Deleting the audio removes its file at once, without a save.
        press(child<QLabel>(second, "label_delete_yinpin_"));
        QVERIFY(!QFile::exists(m_page.root() + "/fight/songs/s.mp3"));
        press(child<QLabel>(second, "label_shanchu_"));   // the row goes, its picture stays
        QCOMPARE(editor.rows().size(), 1);
        QVERIFY(QFile::exists(m_page.root() + "/fight/images/new.png"));
    }

    // The audio request belongs to the first row, which is deleted before the answer. The answer
    // must neither reach the deleted widget nor land on the row that moved up, so 二 is saved with
    // an empty vol.
    void lateAnswerForADeletedRowDoesNothing()
    {
        QVERIFY(m_page.write(QString::fromUtf8(R"(findData = {words: [{font:"一"},{font:"二"}]})")));
        CShengZiCiYuOneDialog editor;
        m_window.serve(&editor);
        m_window.answerLater = true;
        editor.load("zici1", m_page.dataFile());
        QWidget *first = editor.rows().first();
        press(child<QLabel>(first, "label_yinpin_"));
        press(child<QLabel>(first, "label_shanchu_"));
        // Without an event loop the row would still exist here, and the test would not reach the
        // case it is meant for.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_window.pending();
        QVERIFY(editor.save("zici1", m_page.dataFile()));
        QVERIFY(m_page.text().startsWith(QString::fromUtf8(R"(findData = {words: [{img:"",font:"二",vol:""},],)")));
    }

    // A row dropped at height y of the word area goes to index y / 48, and is shown there at
    // once: a second drag aimed at what the screen shows moves the row the teacher sees there.
    void draggingRows()
    {
        // Three rows of 48 pixels stand at y 0, 48 and 96.
        QVERIFY(m_page.write(QString::fromUtf8(R"(findData = {words: [{font:"一"},{font:"二"},{font:"三"}]})")));
        CShengZiCiYuOneDialog editor;
        editor.resize(1100, 700);
        editor.show();
        editor.load("zici1", m_page.dataFile());
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // The words from the top of the screen down.
        auto onScreen = [&editor] {
            QList<QWidget *> rows = editor.rows();
            std::sort(rows.begin(), rows.end(), [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
            QStringList list;
            for (QWidget *row : rows)
                list << child<QTextEdit>(row, "textEdit_")->toPlainText();
            return list;
        };
        QWidget *first = editor.rows().first();
        QCOMPARE(first->y(), 0);
        // 100 / 48 = 2, so the first row becomes the last and must stand at 2 * 48 = 96 right
        // after the drop.
        drag(child<QLabel>(first, "label_yidong_"), QPoint(5, 100));
        QCOMPARE(words(editor), (QStringList{"二", "三", "一"}));
        QCOMPARE(onScreen(), words(editor));
        QCOMPARE(first->y(), 96);

        // The top row on screen now, dropped on the middle row.
        QWidget *top = editor.childAt(editor.rows().first()->parentWidget()->mapTo(&editor, QPoint(5, 5)));
        while (top && !editor.rows().contains(top))
            top = top->parentWidget();
        QVERIFY(top);
        QCOMPARE(child<QTextEdit>(top, "textEdit_")->toPlainText(), QStringLiteral("二"));
        // 50 / 48 = 1, so 二 changes places with 三, which stood in the middle.
        drag(child<QLabel>(top, "label_yidong_"), QPoint(5, 50));
        QCOMPARE(words(editor), (QStringList{"三", "二", "一"}));
        QCOMPARE(onScreen(), words(editor));
        QVERIFY(editor.save("zici1", m_page.dataFile()));
        // The saved file must have the new order too, not just the widgets.
        QVERIFY2(m_page.text().contains(QStringLiteral(R"(font:"三",vol:""},{img:"",font:"二",vol:""},{img:"",font:"一")")),
                 qPrintable(m_page.text()));
    }

    // A web page's picture pasted into a word: the word keeps its text, the page no address.
    void pastedWebPictureStaysOut()
    {
        QVERIFY(m_page.write("findData = {}"));
        CShengZiCiYuOneDialog editor;
        editor.load("zici1", m_page.dataFile());
        press(editor.findChild<QLabel *>("label_add_ciyu"));
        // Both forms are offered, as a browser does: HTML with the picture between the two
        // characters, and plain text. The clipboard takes ownership of the object, so it is not
        // deleted here.
        auto *mime = new QMimeData;
        mime->setHtml(QStringLiteral("春<img src=\"https://example.invalid/p.png\">天"));
        mime->setText(QStringLiteral("春天"));
        QApplication::clipboard()->setMimeData(mime);
        child<QTextEdit>(editor.rows().first(), "textEdit_")->paste();
        QVERIFY(editor.save("zici1", m_page.dataFile()));
        QVERIFY2(!m_page.text().contains(QLatin1String("example.invalid")), qPrintable(m_page.text()));
        QCOMPARE(words(editor), QStringList{QStringLiteral("春天")});
    }

    void badInput()
    {
        // Signs with a meaning in the page's script text or in markup. They go into a word, which
        // is markup, and into the supplement.
        const QString typed = QStringLiteral("\"引\"\\<b>&amp;");
        QVERIFY(m_page.write("findData = {}"));
        {
            CShengZiCiYuOneDialog editor;
            editor.load("zici1", m_page.dataFile());
            press(editor.findChild<QLabel *>("label_add_ciyu"));
            child<QTextEdit>(editor.rows().first(), "textEdit_")->setPlainText(typed);
            editor.findChild<QTextEdit *>("textEdit_buchong")->setPlainText(typed);
            // Three rounds, because a mistake in escaping grows with each one: an & escaped twice
            // would come back as &amp; and get longer every time.
            for (int round = 0; round < 3; ++round) {
                QVERIFY(editor.save("zici1", m_page.dataFile()));
                editor.load("zici1", m_page.dataFile());
            }
            QCOMPARE(words(editor), QStringList{typed});
            QCOMPARE(editor.findChild<QTextEdit *>("textEdit_buchong")->toPlainText(), typed);
            // The word is page markup: what was typed stands in it escaped.
            QVERIFY2(m_page.text().contains(QStringLiteral(R"(font:"&quot;引&quot;\\&lt;b&gt;&amp;amp;")")), qPrintable(m_page.text()));
        }
        const QString outside = m_page.project + "/x.png";
        QVERIFY(writeFile(outside, "keep"));
        // The same outside name stands in all three picture places: the word, the supplement and
        // the introduction.
        const QString named = QString::fromUtf8(
            R"(findData = {words: [{img:"../../../../../x.png",font:"",vol:""},],modal: {title:"补充内容",txt:[],img:"../../../../../x.png"},bg:"../../../../../x.png"})");
        QVERIFY(m_page.write(named));
        CShengZiCiYuOneDialog editor;
        editor.load("zici1", m_page.dataFile());
        for (const char *name : {"label_delete_buchong_tupian", "label_delete_jieshao_tupian"}) {
            // isVisibleTo tells whether the label would be seen if the editor were shown, which it
            // is not in this test. The press that follows goes to the hidden label on purpose, as
            // it must do no harm even then.
            QVERIFY(!editor.findChild<QLabel *>(name)->isVisibleTo(&editor));
            press(editor.findChild<QLabel *>(name));
        }
        press(child<QLabel>(editor.rows().first(), "label_delete_tupian_"));
        QVERIFY(QFile::exists(outside));
        QVERIFY(editor.save("zici1", m_page.dataFile()));
        // After the three presses the names must still be there, and the page file must be the
        // same to the character.
        QCOMPARE(m_page.text(), named);
    }
};

QTEST_MAIN(TstCShengZiCiYuOneDialog)
#include "tst_cshengziciyuonedialog.moc"
