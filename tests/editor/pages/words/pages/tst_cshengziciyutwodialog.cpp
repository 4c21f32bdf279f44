// Word page two: empty form and a page with content written as read, a new group, related
// words added and removed, pinyin in a main word, the introduction picture's side, the
// supplement picture, and bad input.

#include "../wordeditortest.h"

#include "cshengziciyutwodialog.h"
#include "pagedatafile.h"
#include "picturelabel.h"

#include <QSignalSpy>
#include <QTextEdit>

using namespace WordPageFixture;

// Drives the word page editor as a teacher would and compares what it writes. Each test puts its
// own findData text in m_page, loads it into a fresh editor, presses labels or fills word boxes,
// then checks the widgets, the saved text or both. m_window stands in for the main window: a test
// that uploads something calls serve() before its first press, so that the editor's requests are
// recorded and answered. groups() reduces the word boxes to short strings for comparison.
class TstCShengZiCiYuTwoDialog : public EditorTest
{
    Q_OBJECT

public:
    // "new.png" is the file name introductionPictureAndSupplement expects in the saved page after
    // an upload, as that test sets no nextName itself.
    TstCShengZiCiYuTwoDialog()
        : EditorTest(Page{QString(), "zici2", "find3001", "/find/find1/"}, "new.png", true)
    {
    }

private:
    // "main:related,related" of every group.
    static QStringList groups(CShengZiCiYuTwoDialog &editor)
    {
        QStringList list;
        for (QWidget *row : editor.rows()) {
            QStringList words;
            for (QTextEdit *edit : editor.wordEdits(row))
                words << edit->toPlainText();
            // An empty related word still counts: boxes 春天, 春风, 春雨 and an empty one give
            // "春天:春风,春雨,". value(0) yields an empty string if a row has no boxes.
            list << words.value(0) + ":" + words.mid(1).join(',');
        }
        return list;
    }

private slots:
    void keepsTheContractAndWritesTheEmptyForm()
    {
        QVERIFY(m_page.write("findData = {}"));
        CShengZiCiYuTwoDialog editor;
        editor.load("zici2", m_page.dataFile());
        QVERIFY2(PageEditorContract::problems(&editor).isEmpty(), qPrintable(PageEditorContract::problems(&editor).join("; ")));
        QVERIFY(editor.save("zici2", m_page.dataFile()));
        // Only looked at: the template's file stays; its empty form is what the first edit writes.
        QCOMPARE(m_page.text(), QStringLiteral("findData = {}"));
        // builtPage() maps a file path to the bytes the editor would write, so the empty form can
        // be checked although save() left the file alone.
        QCOMPARE(QString::fromUtf8(editor.builtPage().value(m_page.dataFile())),
                 QString::fromUtf8(R"(findData = {words: [],modal:{title:"补充内容",txt:[],img:""},bg:""})"));
        // A new group: an empty main word, one empty related word, no audio.
        press(editor.findChild<QLabel *>("label_add_ciyu"));
        // Adding the group counts as an edit, so this save does replace the file.
        QVERIFY(editor.save("zici2", m_page.dataFile()));
        QVERIFY(m_page.text().startsWith(R"(findData = {words: [{main:"",wArr:["",],vol:"",},],)"));
    }

    void pageIsWrittenBackAsItWasRead()
    {
        // Set before open(), media() and dataFile() are used. A page with an introduction picture
        // (bg) belongs in find3, one without in find1.
        m_page.subDir = "/find/find3/";
        m_page.open();
        m_page.media("zici2", 3, "a.mp3");
        m_page.media("zici2", 1, "m.png");
        m_page.media("zici2", 1, "b.png");
        // Spelled exactly as the editor writes it, trailing commas included, because the text is
        // later compared whole.
        const QString text = QString::fromUtf8(
            R"(findData = {words: [{main:"<span class='zc-py'>春<i>chūn</i></span>天",wArr:["春风","春雨","",],vol:"a.mp3",},{main:"花",wArr:["",],vol:"",},],modal:{title:"补充内容",txt:["一",],img:"m.png"},bg:"b.png"})");
        QVERIFY(m_page.write(text));
        CShengZiCiYuTwoDialog editor;
        editor.load("zici2", m_page.dataFile());
        // The pinyin markup is shown as 春(chūn), and the empty third entry of wArr keeps its own
        // box, hence the comma at the end.
        QCOMPARE(groups(editor), (QStringList{"春(chūn)天:春风,春雨,", "花:"}));
        QVERIFY(editor.findChild<QLabel *>("label_left_tupian")->styleSheet().startsWith("#label_left_tupian{border:1px solid #38adff;"));
        QVERIFY(editor.save("zici2", m_page.dataFile()));
        QCOMPARE(m_page.text(), text);
        // A save that replaces a page leaves a backup, so an empty list shows that nothing was
        // rewritten.
        QVERIFY(PageDataFile::backups(m_page.dataFile()).isEmpty());
    }

    // "+" adds a related word ("textEdit_name_2..." and shows "-"); "-" removes the focused
    // related word, else the last one, and hides itself when two words are left.
    void relatedWordsAddedAndRemoved()
    {
        QVERIFY(m_page.write(QString::fromUtf8(R"(findData = {words: [{main:"主",wArr:["一"],vol:""}]})")));
        CShengZiCiYuTwoDialog editor;
        editor.resize(1200, 600);
        // isVisible() is false for every child of a hidden window, so without show() the checks on
        // "-" would mean nothing.
        editor.show();
        editor.load("zici2", m_page.dataFile());
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QWidget *row = editor.rows().first();
        QLabel *minus = child<QLabel>(row, "label_textEdit_delete_");
        QVERIFY(!minus->isVisible());
        press(child<QLabel>(row, "label_textEdit_add_"));
        QVERIFY(editor.wordEdits(row).last()->objectName().startsWith("textEdit_name_2_"));
        QVERIFY(minus->isVisible());
        editor.wordEdits(row).at(2)->setPlainText("二");
        press(child<QLabel>(row, "label_textEdit_add_"));
        editor.wordEdits(row).at(3)->setPlainText("三");
        QCOMPARE(groups(editor), QStringList{"主:一,二,三"});
        editor.activateWindow();
        editor.wordEdits(row).at(1)->setFocus();
        // Window activation arrives through the event loop. Pressed before the focus is there, "-"
        // would take the last word and leave "主:一,二".
        QVERIFY(QTest::qWaitFor([&] { return editor.wordEdits(row).at(1)->hasFocus(); }));
        press(minus);
        QCOMPARE(groups(editor), QStringList{"主:二,三"});
        QVERIFY(minus->isVisible());
        // With the focus in the main word, "-" falls back to the last related word, so 三 goes and
        // 二 stays.
        editor.wordEdits(row).first()->setFocus();   // the main word is never removed
        press(minus);
        QCOMPARE(groups(editor), QStringList{"主:二"});
        QVERIFY(!minus->isVisible());
        // A press that reaches the hidden label must still leave the group its one related word.
        press(minus);
        QCOMPARE(groups(editor), QStringList{"主:二"});
        QVERIFY(editor.save("zici2", m_page.dataFile()));
        QVERIFY(m_page.text().startsWith(QString::fromUtf8(R"(findData = {words: [{main:"主",wArr:["二",],vol:"",},],)")));
    }

    void introductionPictureAndSupplement()
    {
        QVERIFY(m_page.write("findData = {}"));
        CShengZiCiYuTwoDialog editor;
        m_window.serve(&editor);
        QSignalSpy moved(&editor, &CPageEditorBase::updateKeWenNeiRongInfoListSignal);
        editor.load("zici2", m_page.dataFile());
        press(editor.findChild<QLabel *>("label_upload_tupian"));
        // The arguments are the template folder and its number. last() ignores whatever load() may
        // have emitted before.
        QCOMPARE(moved.last(), (QList<QVariant>{"/find/find3/", 3}));
        press(editor.findChild<QLabel *>("label_delete_jieshao_tupian"));
        QCOMPARE(moved.last(), (QList<QVariant>{"/find/find1/", 1}));
        press(editor.findChild<QLabel *>("label_upload_buchong"));
        QCOMPARE(m_window.requests.last(), QStringLiteral("zici2|1|addPicBuChong"));
        QVERIFY(editor.save("zici2", m_page.dataFile()));
        // The closing brace ends modal, which ties this img to the supplement picture.
        QVERIFY(m_page.text().contains("img:\"new.png\"}"));
        press(editor.findChild<QLabel *>("label_delete_buchong_tupian"));
        QCOMPARE(PictureLabel::styleSheet(editor.findChild<QLabel *>("label_upload_buchong")),
                 QStringLiteral("border-image: url(:/main/resource/image/main/upload_image.png);"));
        QVERIFY(editor.save("zici2", m_page.dataFile()));
        QVERIFY(m_page.text().contains("img:\"\"}"));
    }

    void groupAudioAndLateAnswers()
    {
        // Groups without wArr and vol must load too.
        QVERIFY(m_page.write(QString::fromUtf8(R"(findData = {words: [{main:"一"},{main:"二"}]})")));
        CShengZiCiYuTwoDialog editor;
        m_window.serve(&editor);
        m_window.nextName = "a.mp3";
        editor.load("zici2", m_page.dataFile());
        press(child<QLabel>(editor.rows().at(1), "label_yinpin_"));
        // The request reads key, media number and purpose; 3 is audio and 1 a picture, the same
        // numbers media() takes.
        QCOMPARE(m_window.requests.last(), QStringLiteral("zici2|3|addVideoZiCiTwo"));
        QCOMPARE(child<QLabel>(editor.rows().at(1), "label_yinpin_")->text(), QStringLiteral("a.mp3"));
        press(child<QLabel>(editor.rows().at(1), "label_delete_yinpin_"));
        QVERIFY(!QFile::exists(m_page.root() + "/find/songs/a.mp3"));
        // Holds the answer back until pending(), so the row that asked can be deleted in between.
        m_window.answerLater = true;
        press(child<QLabel>(editor.rows().first(), "label_yinpin_"));
        press(child<QLabel>(editor.rows().first(), "label_delete_ciyu_"));
        // deleteLater() takes effect only when its event is processed, and no event loop runs
        // here. Without this line the row would still exist when the answer arrives.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_window.pending();
        QCOMPARE(groups(editor), QStringList{"二:"});
        // 二 is now the first row and its audio was removed above, so a late "a.mp3" landing on the
        // wrong row would show here.
        QCOMPARE(child<QLabel>(editor.rows().first(), "label_yinpin_")->text(), QString());
    }

    void typedWordsComeBackAsTyped()
    {
        // A quote, a backslash, a tag and an entity: characters that would end the string in
        // findData or be read as markup if written unescaped.
        const QString typed = QStringLiteral("\"引\"\\<b>&amp;");
        QVERIFY(m_page.write("findData = {}"));
        CShengZiCiYuTwoDialog editor;
        editor.load("zici2", m_page.dataFile());
        press(editor.findChild<QLabel *>("label_add_ciyu"));
        editor.wordEdits(editor.rows().first()).at(0)->setPlainText(typed);
        editor.wordEdits(editor.rows().first()).at(1)->setPlainText(QString::fromUtf8("学(xué)"));
        // The first round writes the edit; the other two save a freshly loaded page, which must
        // not alter the words.
        for (int round = 0; round < 3; ++round) {
            QVERIFY(editor.save("zici2", m_page.dataFile()));
            editor.load("zici2", m_page.dataFile());
        }
        QCOMPARE(groups(editor), QStringList{typed + ":" + QString::fromUtf8("学(xué)")});
        QVERIFY(m_page.text().contains(QString::fromUtf8("wArr:[\"<span class='zc-py'>学<i>xué</i></span>\",]")));
    }
};

// Supplies main() with the QApplication that widgets need. The .moc include must follow because
// the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(TstCShengZiCiYuTwoDialog)
#include "tst_cshengziciyutwodialog.moc"
