// Word page three: empty forms of both keys and pages with content written as read, groups
// saved in the order of their numbers, words with audio and with dots surviving load and save
// rounds, the mobile form, the supplement and column choice, word area heights, dragging, and
// bad input.

#include "../wordeditortest.h"

#include "cshengziciyuthreedialog.h"
#include "pagedatafile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>

using namespace WordPageFixture;

class TstCShengZiCiYuThreeDialog : public EditorTest
{
    Q_OBJECT

public:
    TstCShengZiCiYuThreeDialog()
        : EditorTest(Page{QString(), "zici3", "spot3001", "/spot/"}, "new.mp3")
    {
    }

private:
    // "number:word,word" of every group.
    static QStringList groups(CShengZiCiYuThreeDialog &editor)
    {
        QStringList list;
        for (QWidget *group : editor.groupFrames()) {
            QStringList words;
            for (QWidget *word : editor.groupWords(group))
                words << child<QTextEdit>(word, "textEdit_dange_ciyu_")->toPlainText();
            list << editor.groupNumberEdit(group)->text() + ":" + words.join(',');
        }
        return list;
    }

private slots:
    void keepsTheContractAndWritesTheEmptyForms()
    {
        QVERIFY(m_page.write("findData = {}"));
        CShengZiCiYuThreeDialog editor;
        editor.load("zici3", m_page.dataFile());
        QVERIFY2(PageEditorContract::problems(&editor).isEmpty(), qPrintable(PageEditorContract::problems(&editor).join("; ")));
        QVERIFY(editor.save("zici3", m_page.dataFile()));
        // Only looked at: the template's file stays; its empty form is what the first edit writes.
        QCOMPARE(m_page.text(), QStringLiteral("findData = {}"));
        QCOMPARE(QString::fromUtf8(editor.builtPage().value(m_page.dataFile())), QStringLiteral("findData = {column:1,words:[],modal:\"\",}"));
        const Page mobile{m_page.project, "ydCiyubiao", "ydCiyubiao3002", "/ydCiyubiao/"};
        mobile.open(2);
        QVERIFY(mobile.write("cyJson = {}"));
        editor.load("ydCiyubiao", mobile.dataFile());
        QVERIFY(editor.save("ydCiyubiao", mobile.dataFile()));
        QCOMPARE(mobile.text(), QStringLiteral("cyJson = {}"));
        QCOMPARE(QString::fromUtf8(editor.builtPage().value(mobile.dataFile())), QStringLiteral("cyJson = {cyContent:[]}"));
    }

    void pageIsWrittenBackAsItWasRead()
    {
        m_page.media("zici3", 3, "a.mp3");
        m_page.media("zici3", 1, "m.png");
        const QString text = QString::fromUtf8(
            R"(findData = {column:2,words:[[{font:"<a href='javascript:;' class='sz_idx'>春天</a>",vol:"a.mp3"},{font:"<span class='zc-py spot'>花<i>huā</i></span>朵",vol:""},],[],],modal:{title:"",txt:["一","二"],img:"m.png"}})");
        QVERIFY(m_page.write(text));
        CShengZiCiYuThreeDialog editor;
        editor.load("zici3", m_page.dataFile());
        QCOMPARE(groups(editor), (QStringList{"1:春天,花[.](huā)朵", "2:"}));
        QCOMPARE(editor.findChild<QComboBox *>("comboBox")->currentIndex(), 1);
        QVERIFY(editor.save("zici3", m_page.dataFile()));
        QCOMPARE(m_page.text(), text);
        QVERIFY(PageDataFile::backups(m_page.dataFile()).isEmpty());
    }

    // Groups numbered 3, 1, 2 are saved in the order 1, 2, 3; the file keeps no numbers, so
    // they come back numbered by their place; a number that is no number counts as 0.
    void groupsAreSavedInTheOrderOfTheirNumbers()
    {
        QVERIFY(m_page.write("findData = {}"));
        CShengZiCiYuThreeDialog editor;
        editor.load("zici3", m_page.dataFile());
        const QStringList numbers{"3", "1", "2", "x"};
        const QStringList words{"三", "一", "二", "零"};
        for (int i = 0; i < numbers.size(); ++i) {
            QWidget *group = editor.addFenZuWidget(struFenZuInfo());
            editor.groupNumberEdit(group)->setText(numbers.at(i));
            press(editor.addWordLabel(group));
            child<QTextEdit>(editor.groupWords(group).first(), "textEdit_dange_ciyu_")->setPlainText(words.at(i));
        }
        QVERIFY(editor.save("zici3", m_page.dataFile()));
        QCOMPARE(m_page.text(), QString::fromUtf8(
            R"(findData = {column:1,words:[[{font:"零",vol:""},],[{font:"一",vol:""},],[{font:"二",vol:""},],[{font:"三",vol:""},],],modal:"",})"));
        editor.load("zici3", m_page.dataFile());
        QCOMPARE(groups(editor), (QStringList{"1:零", "2:一", "3:二", "4:三"}));
        // The mobile form keeps the numbers.
        QVERIFY(editor.save("ydCiyubiao", m_page.dataFile()));
        QCOMPARE(m_page.text(), QString::fromUtf8(
            R"(cyJson = {cyContent:[{num:"1",content:["零"]},{num:"2",content:["一"]},{num:"3",content:["二"]},{num:"4",content:["三"]},]})"));
    }

    // A word with audio and a word with dots read back as typed after three rounds.
    void wordsSurviveLoadAndSaveRounds()
    {
        m_page.media("zici3", 3, "chun.mp3");
        QVERIFY(m_page.write("findData = {}"));
        CShengZiCiYuThreeDialog editor;
        m_window.serve(&editor);
        m_window.nextName = "chun.mp3";
        editor.load("zici3", m_page.dataFile());
        QWidget *group = editor.addFenZuWidget(struFenZuInfo());
        press(editor.addWordLabel(group));
        press(editor.addWordLabel(group));
        press(editor.addWordLabel(group));
        const QStringList typed{QString::fromUtf8("春(chūn)天"), QString::fromUtf8("花[.](huā)朵[.]"),
                                QString::fromUtf8("草(cǎo)[.]地")};
        for (int i = 0; i < typed.size(); ++i)
            child<QTextEdit>(editor.groupWords(group).at(i), "textEdit_dange_ciyu_")->setPlainText(typed.at(i));
        press(child<QLabel>(editor.groupWords(group).first(), "label_upload_dange_yinpin_"));
        QCOMPARE(m_window.requests.last(), QStringLiteral("zici3|3|addVideoZiCiThree"));
        for (int round = 0; round < 3; ++round) {
            QVERIFY(editor.save("zici3", m_page.dataFile()));
            editor.load("zici3", m_page.dataFile());
        }
        QCOMPARE(groups(editor), QStringList{"1:" + typed.join(',')});
        QCOMPARE(child<QLabel>(editor.groupWords(editor.groupFrames().first()).first(), "label_upload_dange_yinpin_")->text(),
                 QStringLiteral("chun.mp3"));
        QVERIFY(m_page.text().contains(QString::fromUtf8(
            R"({font:"<a href='javascript:;' class='sz_idx'><span class='zc-py'>春<i>chūn</i></span>天</a>",vol:"chun.mp3"})")));
    }

    // Empty words are not saved; a group without words is saved empty and comes back; the
    // word area is one row of two words per 48 px, at least one row.
    void emptyWordsGroupsAndHeights()
    {
        QVERIFY(m_page.write("findData = {}"));
        CShengZiCiYuThreeDialog editor;
        editor.load("zici3", m_page.dataFile());
        press(editor.findChild<QLabel *>("label_add_fenzu"));
        QWidget *group = editor.groupFrames().first();
        QWidget *area = child(group, "frame_widget_fenzu_ciyu_");
        QCOMPARE(area->height(), 48);
        for (int i = 0; i < 3; ++i)
            press(editor.addWordLabel(group));
        QCOMPARE(area->height(), 96);
        press(child<QLabel>(editor.groupWords(group).at(2), "label_delete_dange_ciyu_"));
        press(child<QLabel>(editor.groupWords(group).at(1), "label_delete_dange_ciyu_"));
        press(child<QLabel>(editor.groupWords(group).at(0), "label_delete_dange_ciyu_"));
        QCOMPARE(area->height(), 48);
        press(editor.addWordLabel(group));
        QVERIFY(editor.save("zici3", m_page.dataFile()));
        QCOMPARE(m_page.text(), QStringLiteral("findData = {column:1,words:[[],],modal:\"\",}"));
        editor.load("zici3", m_page.dataFile());
        QCOMPARE(groups(editor), QStringList{"1:"});
    }

    // The supplement: written only when it has text or a picture; its first empty line goes.
    void supplementAndColumns()
    {
        QVERIFY(m_page.write("findData = {}"));
        CShengZiCiYuThreeDialog editor;
        m_window.serve(&editor);
        m_window.nextName = "m.png";
        editor.load("zici3", m_page.dataFile());
        editor.findChild<QTextEdit *>("textEdit_buchong")->setPlainText(QString::fromUtf8("\n一\n二"));
        editor.findChild<QComboBox *>("comboBox")->setCurrentIndex(1);
        press(editor.findChild<QLabel *>("label_upload_buchong"));
        QVERIFY(editor.save("zici3", m_page.dataFile()));
        QCOMPARE(m_page.text(), QString::fromUtf8(
            R"(findData = {column:2,words:[],modal:{title:"",txt:["一","二"],img:"m.png"}})"));
        press(editor.findChild<QLabel *>("label_delete_buchong_tupian"));
        QVERIFY(!QFile::exists(m_page.root() + "/spot/images/m.png"));
    }

    // A mobile course: no audio, no supplement, no column choice.
    void mobileCourse()
    {
        const Page mobile{m_page.project, "ydCiyubiao", "ydCiyubiao3002", "/ydCiyubiao/"};
        mobile.open(2);
        const QString text = QString::fromUtf8(R"(cyJson = {cyContent:[{num:"3",content:["春天"]},{num:"1",content:[]},]})");
        QVERIFY(mobile.write(text));
        CShengZiCiYuThreeDialog editor;
        editor.show();
        editor.load("ydCiyubiao", mobile.dataFile());
        QCOMPARE(groups(editor), (QStringList{"3:春天", "1:"}));
        QVERIFY(!child<QLabel>(editor.groupWords(editor.groupFrames().first()).first(), "label_upload_dange_yinpin_"));
        for (const char *name : {"widget", "textEdit_buchong", "label_3", "comboBox"})
            QVERIFY2(!editor.findChild<QWidget *>(name)->isVisible(), name);
        // Only looked at: the groups stay in the file's order until the teacher changes the page.
        QVERIFY(editor.save("ydCiyubiao", mobile.dataFile()));
        QCOMPARE(mobile.text(), text);
    }

    // The first word of a two-word row dropped on the right half of the row goes to index 1.
    void draggingAWordWithinItsGroup()
    {
        QVERIFY(m_page.write(QString::fromUtf8(R"(findData = {words:[[{font:"一"},{font:"二"},{font:"三"}]]})")));
        CShengZiCiYuThreeDialog editor;
        editor.resize(1200, 600);
        editor.show();
        editor.load("zici3", m_page.dataFile());
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QWidget *first = editor.groupWords(editor.groupFrames().first()).first();
        QCOMPARE(first->pos(), QPoint(0, 0));
        drag(child<QLabel>(first, "label_yidong_dange_ciyu_"), QPoint(380, 10));
        QCOMPARE(groups(editor), QStringList{"1:二,一,三"});
    }

    void badInput()
    {
        const QString typed = QStringLiteral("\"引\"\\<img src=x onerror=alert(1)>&amp;");
        QVERIFY(m_page.write("findData = {}"));
        CShengZiCiYuThreeDialog editor;
        m_window.serve(&editor);
        m_window.answerLater = true;
        editor.load("zici3", m_page.dataFile());
        QWidget *group = editor.addFenZuWidget(struFenZuInfo());
        press(editor.addWordLabel(group));
        press(editor.addWordLabel(group));
        child<QTextEdit>(editor.groupWords(group).first(), "textEdit_dange_ciyu_")->setPlainText(typed);
        // The second word asks for audio and goes before the answer comes.
        press(child<QLabel>(editor.groupWords(group).at(1), "label_upload_dange_yinpin_"));
        press(child<QLabel>(editor.groupWords(group).at(1), "label_delete_dange_ciyu_"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_window.pending();
        QVERIFY(editor.save("zici3", m_page.dataFile()));
        QVERIFY(!m_page.text().contains("<img"));
        editor.load("zici3", m_page.dataFile());
        QCOMPARE(groups(editor), QStringList{"1:" + typed});
        const QString outside = m_page.project + "/x.mp3";
        QVERIFY(writeFile(outside, "keep"));
        const QString named = QString::fromUtf8(R"(findData = {column:1,words:[[{font:"<a href='javascript:;' class='sz_idx'>甲</a>",vol:"../../../../../x.mp3"},],],modal:"",})");
        QVERIFY(m_page.write(named));
        editor.load("zici3", m_page.dataFile());
        press(child<QLabel>(editor.groupWords(editor.groupFrames().first()).first(), "label_delete_dange_yinpin_"));
        QVERIFY(QFile::exists(outside));
        QVERIFY(editor.save("zici3", m_page.dataFile()));
        QCOMPARE(m_page.text(), named);
    }
};

QTEST_MAIN(TstCShengZiCiYuThreeDialog)
#include "tst_cshengziciyuthreedialog.moc"
