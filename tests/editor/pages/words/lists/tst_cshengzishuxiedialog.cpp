// The character writing page: its empty form and a page with content written as read, what
// a character field saves, guidance lines and pictures, the introduction picture switching the
// page between its template folders (and telling the window), dragging rows, and bad input.

#include "../wordeditortest.h"

#include "cshengzishuxiedialog.h"
#include "pagedatafile.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTextEdit>

using namespace WordPageFixture;

// A test writes a page's data through m_page, loads it into an editor, works it through labels and
// fields looked up by object name, and compares the outcome with exact text. Tests in which the
// editor asks for a file call m_window.serve() before the first press; m_window.nextName then sets
// the name the next request is answered with.
class TstCShengZiShuXieDialog : public EditorTest
{
    Q_OBJECT

public:
    // The page starts in "/write/bihua/", the folder that shows no introduction. A test that needs
    // one sets m_page.subDir and calls m_page.open() again before it writes its data.
    TstCShengZiShuXieDialog()
        : EditorTest(Page{QString(), "shuxie", "write3001", "/write/bihua/"}, "new.png", true)
    {
    }

private:
    // Reads the raw field text in the order of editor.rows(), so one comparison covers both the
    // content and the order of the rows. It isn't the saved character: a field holding "字词" is
    // listed whole here, while getShengZiShuXieInfo() gives "字".
    static QStringList characters(CShengZiShuXieDialog &editor)
    {
        QStringList list;
        for (QWidget *row : editor.rows())
            list << child<QLineEdit>(row, "lineEdit_shuxie_")->text();
        return list;
    }

private slots:
    void keepsTheContractAndWritesTheEmptyForm()
    {
        QVERIFY(m_page.write("wData = {}"));
        CShengZiShuXieDialog editor;
        editor.load("shuxie", m_page.dataFile());
        QVERIFY2(PageEditorContract::problems(&editor).isEmpty(), qPrintable(PageEditorContract::problems(&editor).join("; ")));
        QVERIFY(editor.save("shuxie", m_page.dataFile()));
        // Only looked at: the template's file stays; its empty form is what the first edit writes.
        QCOMPARE(m_page.text(), QStringLiteral("wData = {}"));
        // The comparison is exact: the empty form has no img or vol and ends without a semicolon.
        QCOMPARE(QString::fromUtf8(editor.builtPage().value(m_page.dataFile())), QStringLiteral("wData={words:[]}"));
    }

    void pageIsWrittenBackAsItWasRead()
    {
        // The folder decides how the introduction is read, so it is set before the page is opened
        // and written. "/write/bihua1/" gives state 1, the picture on the right; with the same
        // kind of data in "/write/bihua/" the state would be 0.
        m_page.subDir = "/write/bihua1/";
        m_page.open();
        for (const char *name : {"i.png", "p.png"})
            m_page.media("shuxie", 1, name);
        for (const char *name : {"v.mp3", "z.mp3"})
            m_page.media("shuxie", 3, name);
        // The two rows cover both forms of modal: an object with title, lines and picture, and ''
        // for a row without guidance. The comma after the last row belongs to the format too,
        // since the saved text must match this byte for byte.
        const QString text = QString::fromUtf8(
            R"(wData={img:"i.png",vol:"v.mp3",words:[{font:"字",modal:{title:"指导内容",txt:["先横","后竖"],img:"p.png"},vol:"z.mp3"},{font:"天",modal:'',vol:""},]})");
        QVERIFY(m_page.write(text));
        CShengZiShuXieDialog editor;
        editor.load("shuxie", m_page.dataFile());
        QCOMPARE(characters(editor), (QStringList{"字", "天"}));
        QCOMPARE(editor.introductionState(), 1);
        QVERIFY(editor.findChild<QLabel *>("label_right_tupian")->styleSheet().contains("#38adff; color:#38adff;}"));
        QCOMPARE(editor.findChild<QLabel *>("label_upload_voice")->text(), QStringLiteral("v.mp3"));
        // Each entry of txt becomes one line of the guidance field, so two entries are joined by a
        // single line break.
        QCOMPARE(child<QTextEdit>(editor.rows().first(), "textEdit_shuxie_")->toPlainText(), QString::fromUtf8("先横\n后竖"));
        QVERIFY(editor.save("shuxie", m_page.dataFile()));
        QCOMPARE(m_page.text(), text);
        // The text comparison alone would also pass if the same bytes were written again. The
        // missing backup shows that save() returned true without touching the file.
        QVERIFY(PageDataFile::backups(m_page.dataFile()).isEmpty());
    }

    // A page in "/write/bihua/" shows its rows but no introduction.
    void pageWithoutIntroductionFolderShowsNoIntroduction()
    {
        // The picture exists and the data names both img and vol, so the folder is what keeps the
        // introduction away: the state stays 0 and the audio label stays empty.
        m_page.media("shuxie", 1, "i.png");
        QVERIFY(m_page.write(QString::fromUtf8(R"(wData={img:"i.png",vol:"v.mp3",words:[{font:"字",modal:'',vol:""},]})")));
        CShengZiShuXieDialog editor;
        editor.load("shuxie", m_page.dataFile());
        QCOMPARE(characters(editor), QStringList{"字"});
        QCOMPARE(editor.introductionState(), 0);
        QVERIFY(!editor.findChild<QLabel *>("label_delete_jieshao_tupian")->isVisibleTo(&editor));
        QCOMPARE(editor.findChild<QLabel *>("label_upload_voice")->text(), QString());
    }

    void characterFieldSavesTheCharacter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        QTest::newRow("with pinyin") << QString::fromUtf8("字(zì)") << QString::fromUtf8("字");
        QTest::newRow("two characters") << QString::fromUtf8("字词") << QString::fromUtf8("字");
        QTest::newRow("bracket first") << "(x)" << "(";
        // This character takes two UTF-16 units in a QString. Keeping only the first QChar would
        // save half a surrogate pair, so the cut has to follow whole code points: three units
        // typed, two saved.
        QTest::newRow("outside the basic plane") << QString::fromUtf8("𠀀字") << QString::fromUtf8("𠀀");
        QTest::newRow("empty") << "" << "";
    }
    void characterFieldSavesTheCharacter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QVERIFY(m_page.write("wData = {}"));
        CShengZiShuXieDialog editor;
        editor.load("shuxie", m_page.dataFile());
        press(editor.findChild<QLabel *>("label_add_shuxie"));
        child<QLineEdit>(editor.rows().first(), "lineEdit_shuxie_")->setText(typed);
        // Taken from the collected row data rather than from a saved file, so the shortening is
        // checked apart from the writing and escaping of the text.
        QCOMPARE(editor.getShengZiShuXieInfo().first().font, saved);
    }

    // Guidance paragraphs are lines; a row with a picture and no lines has an empty list; a
    // row with neither writes ''.
    void guidanceAndPictures()
    {
        QVERIFY(m_page.write("wData = {}"));
        CShengZiShuXieDialog editor;
        m_window.serve(&editor);
        editor.load("shuxie", m_page.dataFile());
        // One row for each form a modal can take here: row 0 gets lines only, row 1 a picture
        // only, and row 2 stays untouched.
        for (int i = 0; i < 3; ++i)
            press(editor.findChild<QLabel *>("label_add_shuxie"));
        // This list is a copy taken before a row is deleted. Once row 1 has gone its pointer must
        // not be used again, so the later steps work on rows.at(0) alone.
        const QList<QWidget *> rows = editor.rows();
        child<QTextEdit>(rows.at(0), "textEdit_shuxie_")->setPlainText(QString::fromUtf8("一\n二\n三"));
        press(child<QLabel>(rows.at(1), "label_tupian_shuxie_"));
        // A request reads as page key, kind and purpose. Kind 1 is a picture, and the purpose
        // tells a row's picture from other pictures of the page.
        QCOMPARE(m_window.requests.last(), QStringLiteral("shuxie|1|addTuPianShuXie"));
        QVERIFY(editor.save("shuxie", m_page.dataFile()));
        QCOMPARE(m_page.text(), QString::fromUtf8(
            R"(wData={words:[{font:"",modal:{title:"指导内容",txt:["一","二","三"],img:""},vol:""},{font:"",modal:{title:"指导内容",txt:[],img:"new.png"},vol:""},{font:"",modal:'',vol:""},]})"));
        // Deleting the picture removes its file at once; deleting a row leaves its files.
        const QString picture = m_page.root() + "/write/images/new.png";
        QVERIFY(QFile::exists(picture));
        // Row 1 now gets audio as well, so that deleting the row can be checked against both
        // folders, images and songs.
        m_window.nextName = "v.mp3";
        press(child<QLabel>(rows.at(1), "label_yinpin_shuxie_"));
        press(child<QLabel>(rows.at(1), "label_delete_shuxie_"));
        QVERIFY(QFile::exists(picture));
        QVERIFY(QFile::exists(m_page.root() + "/write/songs/v.mp3"));
        m_window.nextName = "p0.png";
        press(child<QLabel>(rows.at(0), "label_tupian_shuxie_"));
        QVERIFY(QFile::exists(m_page.root() + "/write/images/p0.png"));
        press(child<QLabel>(rows.at(0), "label_delete_tupian_shuxie_"));
        QVERIFY(!QFile::exists(m_page.root() + "/write/images/p0.png"));
        QVERIFY(!child<QLabel>(rows.at(0), "label_delete_tupian_shuxie_")->isVisibleTo(&editor));
    }

    // Placing an introduction picture moves the page to "/write/bihua2/" (picture on the left)
    // and tells the window; deleting it moves the page back to "/write/bihua/".
    void introductionPictureSwitchesTheTemplate()
    {
        QVERIFY(m_page.write(QString::fromUtf8(R"(wData={words:[{font:"字",modal:'',vol:""},]})")));
        CShengZiShuXieDialog editor;
        m_window.serve(&editor);
        // The spy is attached before load(), so a move announced by merely opening the page would
        // be counted and fail the next check.
        QSignalSpy moved(&editor, &CPageEditorBase::updateKeWenNeiRongInfoListSignal);
        editor.load("shuxie", m_page.dataFile());
        QCOMPARE(moved.count(), 0);

        // An empty name stands for a closed file dialog. The page must stay in its folder, as a
        // move without a picture would leave it in a template that expects one.
        m_window.nextName = "";   // cancelled: nothing changes
        press(editor.findChild<QLabel *>("label_upload_tupian"));
        QCOMPARE(moved.count(), 0);
        QCOMPARE(editor.introductionState(), 0);

        m_window.nextName = "intro.png";
        press(editor.findChild<QLabel *>("label_upload_tupian"));
        QCOMPARE(moved.count(), 1);
        // The second value is the side of the picture, 2 for left and 1 for right. It isn't
        // introductionState(): when the picture is deleted below, the signal carries 1 while the
        // state is 0.
        QCOMPARE(moved.last(), (QList<QVariant>{"/write/bihua2/", 2}));
        // The move also changes the shared record of the current page, not just the editor, so
        // code reading curKeWenNeiRongInfo sees the new folder at once.
        QCOMPARE(curKeWenNeiRongInfo.strHtmlSubDir, QStringLiteral("/write/bihua2/"));
        QVERIFY(QFile::exists(m_page.root() + "/write/bihua2/index.html"));   // filled from the template
        QCOMPARE(editor.introductionState(), 2);
        QVERIFY(editor.findChild<QLabel *>("label_left_tupian")->styleSheet().startsWith("#label_left_tupian{border:1px solid #38adff;"));
        // The window would now save the page into its new folder.
        editor.pageFolderMoved(m_page.dataFileIn("/write/bihua2/"));
        // The row typed under the old folder has to arrive in the new one together with the
        // picture's name. That is why the text is read back from "/write/bihua2/".
        QVERIFY(editor.save("shuxie", m_page.dataFileIn("/write/bihua2/")));
        QVERIFY(QString::fromUtf8(readFile(m_page.dataFileIn("/write/bihua2/"))).startsWith("wData={img:\"intro.png\",vol:\"\",words:[{font:\"字\""));

        // Changing sides keeps the picture and only changes the folder, from bihua2 to bihua1,
        // which brings the state from 2 to 1.
        press(editor.findChild<QLabel *>("label_right_tupian"));
        QCOMPARE(moved.last(), (QList<QVariant>{"/write/bihua1/", 1}));
        QCOMPARE(editor.introductionState(), 1);

        press(editor.findChild<QLabel *>("label_delete_jieshao_tupian"));
        QCOMPARE(moved.last(), (QList<QVariant>{"/write/bihua/", 1}));
        QCOMPARE(editor.introductionState(), 0);
        // Pictures lie in "/write/images/", beside the template folders and not inside them, so
        // the file has the same path before and after each move.
        QVERIFY(!QFile::exists(m_page.root() + "/write/images/intro.png"));
    }

    // The introduction audio: asked for (state 3), deleted (the side of the picture stays).
    void introductionAudio()
    {
        m_page.subDir = "/write/bihua2/";
        m_page.open();
        m_page.media("shuxie", 1, "i.png");
        QVERIFY(m_page.write(QString::fromUtf8(R"(wData={img:"i.png",vol:"",words:[]})")));
        CShengZiShuXieDialog editor;
        m_window.serve(&editor);
        editor.load("shuxie", m_page.dataFile());
        m_window.nextName = "intro.mp3";
        press(editor.findChild<QLabel *>("label_upload_voice"));
        // State 3 takes the place of the side while the audio is the part in hand. The side isn't
        // lost: after the deletion below the state is 2 again, matching "/write/bihua2/".
        QCOMPARE(editor.introductionState(), 3);
        QCOMPARE(editor.findChild<QLabel *>("label_upload_voice")->text(), QStringLiteral("intro.mp3"));
        press(editor.findChild<QLabel *>("label_delete_voice"));
        QVERIFY(!QFile::exists(m_page.root() + "/write/songs/intro.mp3"));
        QCOMPARE(editor.introductionState(), 2);
        QVERIFY(editor.save("shuxie", m_page.dataFile()));
        // Adding and deleting the audio cancel out, so the saved text equals the text the test
        // began with, including the picture's name.
        QCOMPARE(m_page.text(), QStringLiteral("wData={img:\"i.png\",vol:\"\",words:[]}"));
    }

    // A row released at a container height of 200 moves to index 2; below the last row it
    // does not move.
    void draggingRows()
    {
        QVERIFY(m_page.write(QString::fromUtf8(
            R"(wData={words:[{font:"一",modal:'',vol:""},{font:"二",modal:'',vol:""},{font:"三",modal:'',vol:""},{font:"四",modal:'',vol:""},]})")));
        CShengZiShuXieDialog editor;
        editor.resize(900, 700);
        editor.show();
        editor.load("shuxie", m_page.dataFile());
        // Row positions come from the layout, so the window has to be exposed before y() is read
        // or a drag is mapped to a row.
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // The release point is taken as a point of the dragged row, mapped into the rows'
        // container (row 0 lies at its top).
        QWidget *first = editor.rows().first();
        // With row 0 at height 0, a release at y = 200 in the row is also 200 in the container,
        // which makes the expected index predictable.
        QCOMPARE(first->y(), 0);
        // Index 2 is counted with the dragged row already taken out: 二, 三, 四 remain, and 一 goes in
        // after 三.
        drag(child<QLabel>(first, "label_shuxie_yidong_"), QPoint(20, 200));
        QCOMPARE(characters(editor), (QStringList{"二", "三", "一", "四"}));
        // The rows are asked for again because the first one is now 二. Height 2000 lies far below
        // the four rows, so the order must stay.
        drag(child<QLabel>(editor.rows().first(), "label_shuxie_yidong_"), QPoint(20, 2000));
        QCOMPARE(characters(editor), (QStringList{"二", "三", "一", "四"}));
    }

    void badInput()
    {
        // Quotes, a backslash and a closing script tag all have to survive being written into a
        // JavaScript string and read back.
        const QString typed = QStringLiteral("\"说\"\\ </script>");
        QVERIFY(m_page.write("wData = {}"));
        {
            CShengZiShuXieDialog editor;
            editor.load("shuxie", m_page.dataFile());
            press(editor.findChild<QLabel *>("label_add_shuxie"));
            child<QLineEdit>(editor.rows().first(), "lineEdit_shuxie_")->setText("\"");
            child<QTextEdit>(editor.rows().first(), "textEdit_shuxie_")->setPlainText(typed);
            QVERIFY(editor.save("shuxie", m_page.dataFile()));
            editor.load("shuxie", m_page.dataFile());
            QCOMPARE(characters(editor), QStringList{"\""});
            QCOMPARE(child<QTextEdit>(editor.rows().first(), "textEdit_shuxie_")->toPlainText(), typed);
        }
        const QString outside = m_page.project + "/x.png";
        QVERIFY(writeFile(outside, "keep"));
        const QString named = QString::fromUtf8(
            R"(wData={words:[{font:"字",modal:{title:"指导内容",txt:[],img:"../../../../../x.png"},vol:"../x.mp3"},]})");
        QVERIFY(m_page.write(named));
        CShengZiShuXieDialog editor;
        editor.load("shuxie", m_page.dataFile());
        QWidget *row = editor.rows().first();
        QVERIFY(!child<QLabel>(row, "label_delete_tupian_shuxie_")->isVisibleTo(&editor));
        press(child<QLabel>(row, "label_delete_tupian_shuxie_"));
        QVERIFY(QFile::exists(outside));
        QVERIFY(editor.save("shuxie", m_page.dataFile()));
        // Names containing "../" stay in the data as they were read; opening and saving the page
        // neither cleans nor drops them.
        QCOMPARE(m_page.text(), named);
    }

    void lateAnswerForADeletedRowDoesNothing()
    {
        QVERIFY(m_page.write(QString::fromUtf8(R"(wData={words:[{font:"一",modal:'',vol:""},{font:"二",modal:'',vol:""},]})")));
        CShengZiShuXieDialog editor;
        m_window.serve(&editor);
        // The answer is held back until m_window.pending(), which leaves time to delete the row
        // that asked for it.
        m_window.answerLater = true;
        editor.load("shuxie", m_page.dataFile());
        QWidget *first = editor.rows().first();
        press(child<QLabel>(first, "label_tupian_shuxie_"));
        press(child<QLabel>(first, "label_delete_shuxie_"));
        // A widget given to deleteLater() lives until its deferred delete event is handled, and no
        // event loop runs here. Sending these events now makes the row really gone before the
        // answer arrives; "first" must not be used after this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_window.pending();
        QVERIFY(editor.save("shuxie", m_page.dataFile()));
        // The remaining row keeps modal:'' and an empty vol, so the late picture wasn't handed to
        // the neighbour that moved up into the deleted row's place.
        QCOMPARE(m_page.text(), QString::fromUtf8(R"(wData={words:[{font:"二",modal:'',vol:""},]})"));
    }
};

QTEST_MAIN(TstCShengZiShuXieDialog)
#include "tst_cshengzishuxiedialog.moc"
