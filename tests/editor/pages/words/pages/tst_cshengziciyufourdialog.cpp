// Word page four: empty form and a page with content written as read, characters with their
// pinyin, explanation lines with audio, the picture, drops at the page's grid positions, and
// bad input.

#include "../wordeditortest.h"

#include "../../../hostilepictures.h"

#include "cshengziciyufourdialog.h"
#include "flowlayout.h"
#include "pagedatafile.h"
#include "picturefile.h"
#include "picturelabel.h"

#include <QTextEdit>

using namespace WordPageFixture;

// Every test writes a page file, loads it into the dialog, acts through the dialog's own labels
// and text boxes, then saves and compares the file text exactly. The child widgets are found by
// name prefix, so renaming one in the dialog breaks these tests. m_window plays the main window
// that answers upload requests; a test that uploads must call serve on it first.
class TstCShengZiCiYuFourDialog : public EditorTest
{
    Q_OBJECT

public:
    // "new.mp3" is the file name the window answers an upload with, unless a test sets nextName.
    // Media of this page lie under /words/songs and /words/images.
    TstCShengZiCiYuFourDialog()
        : EditorTest(Page{QString(), "zici4", "words3001", "/words/"}, "new.mp3")
    {
    }

private:
    // Reads the text boxes in the order of editor.cells(), so a changed order shows as well as a
    // changed text.
    static QStringList cells(CShengZiCiYuFourDialog &editor)
    {
        QStringList list;
        for (QWidget *cell : editor.cells())
            list << child<QTextEdit>(cell, "textEdit_dange_sz_")->toPlainText();
        return list;
    }

private slots:
    void keepsTheContractAndWritesTheEmptyForm()
    {
        // The tools act on a character or a line: checked on a page that has one.
        QVERIFY(m_page.write(QString::fromUtf8("findData = {fonts:[{font:\"山\"}]}")));
        CShengZiCiYuFourDialog editor;
        editor.load("zici4", m_page.dataFile());
        QVERIFY2(PageEditorContract::problems(&editor).isEmpty(), qPrintable(PageEditorContract::problems(&editor).join("; ")));
        // The same editor is loaded a second time: the character of the first load must be gone,
        // or it would turn up in the fonts of the built page below.
        QVERIFY(m_page.write("findData = {}"));
        editor.load("zici4", m_page.dataFile());
        QVERIFY(editor.save("zici4", m_page.dataFile()));
        // Only looked at: the template's file stays; its empty form is what the first edit writes.
        QCOMPARE(m_page.text(), QStringLiteral("findData = {}"));
        // builtPage gives the new content by file path without writing it, which is how the empty
        // form can be checked while the file stays as it was.
        QCOMPARE(QString::fromUtf8(editor.builtPage().value(m_page.dataFile())), QStringLiteral("findData = {words:[],bg:\"\",fonts:[]}"));
    }

    void pageIsWrittenBackAsItWasRead()
    {
        // The second argument is the kind of media, 3 for audio and 1 for pictures, the same
        // numbers that stand in the upload requests below.
        m_page.media("zici4", 3, "s.mp3");
        m_page.media("zici4", 1, "b.png");
        // The text has to match the writer's form to the character, trailing commas and the space
        // after sz_idx included. It holds two edge cases: a line with audio but no text, and an
        // empty character. Both must survive.
        const QString text = QString::fromUtf8(
            R"(findData = {words:[{font:"<span class='zc-py'>山<i>shān</i></span>上",vol:"s.mp3"},{font:"",vol:"s.mp3"},],bg:"b.png",fonts:[{font:"<a href='javascript:;' class='zc-py sz_idx '>山</a>",py:"shān"},{font:"",py:""},{font:"水",py:""},]})");
        QVERIFY(m_page.write(text));
        CShengZiCiYuFourDialog editor;
        editor.load("zici4", m_page.dataFile());
        QCOMPARE(cells(editor), (QStringList{"山(shān)", "", "水"}));
        QCOMPARE(editor.lines().size(), 2);
        // Pinyin in an explanation line is markup inside the text and is shown in brackets after
        // its character; for a character cell it comes from the separate py field.
        QCOMPARE(child<QTextEdit>(editor.lines().first(), "textEdit_tupian_jieshi_1_")->toPlainText(), QString::fromUtf8("山(shān)上"));
        QCOMPARE(PictureLabel::styleSheet(editor.findChild<QLabel *>("label_upload_buchong")),
                 "border-image:url(" + m_page.root() + "/words/images/b.png);");
        QVERIFY(editor.save("zici4", m_page.dataFile()));
        QCOMPARE(m_page.text(), text);
        // A save that changes nothing must not leave a backup file either.
        QVERIFY(PageDataFile::backups(m_page.dataFile()).isEmpty());
    }

    // A bracket after some text splits the cell: 字(zì) gives the linked 字 and py "zì". Without a
    // bracket, or with nothing before it as in (x), the text stays plain and py is empty.
    void charactersAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("py");
        QTest::newRow("with pinyin") << QString::fromUtf8("字(zì)")
                                     << QString::fromUtf8("<a href='javascript:;' class='zc-py sz_idx '>字</a>") << "zì";
        QTest::newRow("alone") << QString::fromUtf8("字") << QString::fromUtf8("字") << "";
        QTest::newRow("bracket first") << "(x)" << "(x)" << "";
        QTest::newRow("empty") << "" << "" << "";
        // What is typed here is a quote, a backslash and (a). In memory both signs stand unescaped
        // in the link; that the file escapes them properly is shown by the reload at the end of
        // the test.
        QTest::newRow("quotes and backslash") << "\"\\(a)" << "<a href='javascript:;' class='zc-py sz_idx '>\"\\</a>" << "a";
    }
    void charactersAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, font);
        QFETCH(QString, py);
        QVERIFY(m_page.write("findData = {}"));
        CShengZiCiYuFourDialog editor;
        editor.load("zici4", m_page.dataFile());
        press(editor.findChild<QLabel *>("label_add_shengzi"));
        child<QTextEdit>(editor.cells().first(), "textEdit_dange_sz_")->setPlainText(typed);
        // Collects the typed cells, so it has to run before characterList is looked at.
        editor.getZiCiFourList();
        QCOMPARE(editor.characterList().first().font, font);
        QCOMPARE(editor.characterList().first().py, py);
        QVERIFY(editor.save("zici4", m_page.dataFile()));
        editor.load("zici4", m_page.dataFile());
        // The way back: link and py from the file must join to exactly the text that was typed.
        QCOMPARE(cells(editor), QStringList{typed});
    }

    // An empty line is not saved, an empty character is; a typed line break does not reach
    // the file; audio of a line is asked for, shown and deleted.
    void linesAndAudio()
    {
        QVERIFY(m_page.write("findData = {}"));
        CShengZiCiYuFourDialog editor;
        m_window.serve(&editor);
        editor.load("zici4", m_page.dataFile());
        press(editor.findChild<QLabel *>("label_add_shengzi"));
        // Three lines for three cases: the first gets text, the second stays empty, the third gets
        // audio only. Two are saved, since audio alone is enough to keep a line.
        for (int i = 0; i < 3; ++i)
            press(editor.findChild<QLabel *>("label_add_jieshi"));
        child<QTextEdit>(editor.lines().at(0), "textEdit_tupian_jieshi_1_")->setPlainText(QString::fromUtf8("一\n二"));
        press(child<QLabel>(editor.lines().at(2), "label_upload_jieshi_yinpin_"));
        QCOMPARE(m_window.requests.last(), QStringLiteral("zici4|3|addVideoZiCiThree"));
        QVERIFY(editor.save("zici4", m_page.dataFile()));
        QCOMPARE(m_page.text(), QString::fromUtf8(
            R"(findData = {words:[{font:"一二",vol:""},{font:"",vol:"new.mp3"},],bg:"",fonts:[{font:"",py:""},]})"));
        // Index 2 is still right after the save: the empty line was left out of the file, but its
        // widget stays in the editor.
        press(child<QLabel>(editor.lines().at(2), "label_delete_jieshi_yinpin_"));
        QVERIFY(!QFile::exists(m_page.root() + "/words/songs/new.mp3"));
        press(child<QLabel>(editor.lines().at(2), "label_upload_jieshi_yinpin_"));
        press(child<QLabel>(editor.lines().at(2), "label_delete_jieshi_ciyu_"));   // the file stays
        QVERIFY(QFile::exists(m_page.root() + "/words/songs/new.mp3"));
        QCOMPARE(editor.lines().size(), 2);
    }

    void picture()
    {
        QVERIFY(m_page.write("findData = {}"));
        CShengZiCiYuFourDialog editor;
        m_window.serve(&editor);
        // Replaces the default audio name, as this test uploads a picture.
        m_window.nextName = "b.png";
        editor.load("zici4", m_page.dataFile());
        press(editor.findChild<QLabel *>("label_upload_buchong"));
        QCOMPARE(m_window.requests.last(), QStringLiteral("zici4|1|addPicBuChong"));
        QVERIFY(editor.save("zici4", m_page.dataFile()));
        QVERIFY(m_page.text().contains("bg:\"b.png\""));
        // The picture file goes as soon as the label is pressed; the page file loses the name only
        // with the next save.
        press(editor.findChild<QLabel *>("label_delete_buchong_tupian"));
        QVERIFY(!QFile::exists(m_page.root() + "/words/images/b.png"));
        QVERIFY(editor.save("zici4", m_page.dataFile()));
        QVERIFY(m_page.text().contains("bg:\"\""));
    }

    // The page's picture made by another program: nothing from outside the page is shown or
    // read, nothing over the bound decoded, and the page keeps its name.
    void pictureOfAnotherProgram_data()
    {
        HostilePictures::addNameRows();
    }
    void pictureOfAnotherProgram()
    {
        QFETCH(QString, name);
        const HostilePictures hostile(m_page.root() + "/words/images");
        QVERIFY(hostile.isValid());
        const QString text = "findData = {words:[],bg:\"" + name + "\",fonts:[]}";
        QVERIFY(m_page.write(text));
        CShengZiCiYuFourDialog editor;
        // The counter runs on over all tests, so only the difference to this starting value says
        // what this load decoded.
        const qint64 before = PictureFile::decodedPixels();
        editor.load("zici4", m_page.dataFile());
        auto *label = editor.findChild<QLabel *>("label_upload_buchong");
        // The label keeps the name even when the picture is not shown; otherwise the save would
        // lose it.
        QCOMPARE(PictureLabel::fileName(label), hostile.page(name));
        const QImage shown = label->grab().toImage();
        QCOMPARE(HostilePictures::pixelsOf(shown, HostilePictures::forbidden()), 0);
        const bool plain = name == QLatin1String("plain.png");
        // Only plain.png may fill more than half of the label with its colour. For every other row
        // the comparison must come out false.
        QCOMPARE(HostilePictures::pixelsOf(shown, HostilePictures::plain()) > shown.width() * shown.height() / 2, plain);
        // The plain picture may cost at most 40 * 30 = 1200 pixels; the others must be turned down
        // before anything is decoded.
        QVERIFY(PictureFile::decodedPixels() - before <= (plain ? 40 * 30 : 0));
        QVERIFY(editor.save("zici4", m_page.dataFile()));
        QCOMPARE(m_page.text(), text);
    }

    // Dropped on the second column of the first row a character goes to index 1, on the first
    // column of the second row to index 8 (columns 180 wide, rows 48 high, eight to a row).
    void dropsAtTheGridPositions_data()
    {
        // The index is row * 8 + column. (190, 10) is column 190 / 180 = 1 in row 0, so 1; (10,
        // 60) is column 0 in row 60 / 48 = 1, so 8. (10, 200) is row 4, index 32, beyond the ten
        // characters, and -1 stands for an unchanged order.
        QTest::addColumn<QPoint>("drop");
        QTest::addColumn<int>("index");
        QTest::newRow("second column, first row") << QPoint(190, 10) << 1;
        QTest::newRow("first column, second row") << QPoint(10, 60) << 8;
        QTest::newRow("past the last character") << QPoint(10, 200) << -1;
    }
    void dropsAtTheGridPositions()
    {
        QFETCH(QPoint, drop);
        QFETCH(int, index);
        QString fonts;
        QStringList order;
        // Ten characters fill the first row of eight and put two in the second, so index 8 exists.
        for (int i = 0; i < 10; ++i) {
            fonts += QStringLiteral("{font:\"%1\",py:\"\"},").arg(i);
            order << QString::number(i);
        }
        QVERIFY(m_page.write("findData = {fonts:[" + fonts + "]}"));
        CShengZiCiYuFourDialog editor;
        // Eight columns need 8 * 180 = 1440 pixels; in a narrower window the rows would break
        // earlier and the indexes would differ.
        editor.resize(1700, 700);
        editor.show();
        editor.load("zici4", m_page.dataFile());
        // Positions are only meaningful once the window is shown and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QWidget *first = editor.cells().first();
        QCOMPARE(first->pos(), QPoint(0, 0));
        drag(child<QLabel>(first, "label_yidong_dange_ciyu_"), drop);
        // The index is the place after the move: for 8 the expected order is 1 to 8, then 0, then
        // 9.
        if (index >= 0)
            order.move(0, index);
        QCOMPARE(cells(editor), order);
    }

    void badInput()
    {
        // Holds quotes, a backslash, a tag and an entity, all of which must come back as plain
        // typed text.
        const QString typed = QStringLiteral("\"引\"\\<i>x</i>&amp;");
        QVERIFY(m_page.write("findData = {}"));
        CShengZiCiYuFourDialog editor;
        m_window.serve(&editor);
        // The window holds its answer back until pending is called, so the line can be deleted
        // between request and answer.
        m_window.answerLater = true;
        editor.load("zici4", m_page.dataFile());
        press(editor.findChild<QLabel *>("label_add_jieshi"));
        press(editor.findChild<QLabel *>("label_add_jieshi"));
        child<QTextEdit>(editor.lines().first(), "textEdit_tupian_jieshi_1_")->setPlainText(typed);
        press(child<QLabel>(editor.lines().at(1), "label_upload_jieshi_yinpin_"));
        press(child<QLabel>(editor.lines().at(1), "label_delete_jieshi_ciyu_"));
        // deleteLater acts only when deferred deletes are processed. Forcing that here makes sure
        // the line is really gone when the answer arrives.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_window.pending();
        QVERIFY(editor.save("zici4", m_page.dataFile()));
        editor.load("zici4", m_page.dataFile());
        QCOMPARE(editor.lines().size(), 1);
        QCOMPARE(child<QTextEdit>(editor.lines().first(), "textEdit_tupian_jieshi_1_")->toPlainText(), typed);
        const QString outside = m_page.project + "/x.png";
        QVERIFY(writeFile(outside, "keep"));
        // The name leads out of the page's picture folder. Deleting the picture must leave that
        // file alone, and the name must stay in the page as it was read.
        const QString named = QStringLiteral("findData = {words:[],bg:\"../../../../x.png\",fonts:[]}");
        QVERIFY(m_page.write(named));
        editor.load("zici4", m_page.dataFile());
        press(editor.findChild<QLabel *>("label_delete_buchong_tupian"));
        QVERIFY(QFile::exists(outside));
        QVERIFY(editor.save("zici4", m_page.dataFile()));
        QCOMPARE(m_page.text(), named);
    }
};

// The class is defined in this source file, so its moc output has to be included after it, or the
// Q_OBJECT code would be missing at link time.
QTEST_MAIN(TstCShengZiCiYuFourDialog)
#include "tst_cshengziciyufourdialog.moc"
