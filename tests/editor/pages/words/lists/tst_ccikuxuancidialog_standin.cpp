// The lexicon word choice against the platform stand-in: grades and their lessons from the
// platform, the lexicon's words that stand in the chosen lesson's text, the chosen words
// added to the new-word test and the dictation page; closing chooses nothing; a platform that
// does not answer leaves the selectors empty.

#include "../wordpagefixture.h"

#include "ccikuxuancidialog.h"
#include "cciyutingxiedialog.h"
#include "cdatainterface.h"
#include "cshengciceyandialog.h"

#include <QComboBox>
#include <QLineEdit>

using namespace WordPageFixture;

class TstCCiKuXuanCiDialogStandin : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // What the user does in the next lexicon dialog a page opens. Tests set it just before the
    // click that opens the dialog; empty means nothing is pressed.
    std::function<void(CCiKuXuanCiDialog *)> m_choose;

    // Works through the dialog's own selectors. A name that is not found gives index -1, which
    // leaves the selector without a choice, so the words checked afterwards would not match.
    static void chooseLesson(CCiKuXuanCiDialog *dialog, const QString &grade, const QString &lesson)
    {
        auto *grades = dialog->findChild<QComboBox *>("comboBox_nianji");
        // The grade has to come first, because it decides which lessons the second selector holds;
        // only then can the lesson be looked up by name.
        grades->setCurrentIndex(grades->findText(grade));
        auto *lessons = dialog->findChild<QComboBox *>("comboBox_kecheng");
        lessons->setCurrentIndex(lessons->findText(lesson));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        DialogRunner::setRunner([this](QDialog *dialog) {
            if (auto *lexicon = qobject_cast<CCiKuXuanCiDialog *>(dialog)) {
                if (m_choose)
                    m_choose(lexicon);
            }
            // The result is 0 whether m_choose saved or closed, so the two cases differ only in
            // what was pressed.
            return 0;
        });
        const Page page{m_dir.path() + "/project", "ceyan", "test3001", "/test/"};
        page.open();
    }
    // The runner holds a pointer to this test object and must not outlive it.
    void cleanupTestCase() { DialogRunner::setRunner({}); }

    // The platform's words are shown as text on their tiles, whatever they hold.
    void platformWordsShowAsText()
    {
        const QString word = QStringLiteral("<h1>月</h1>");
        CDataInterface::setReplySource([&word](int code, const struSqlParam &) {
            switch (code) {
            case KEY_SQL_QUERYNIANJI:
                return QStringLiteral("{\"Code\":0,\"Info\":[{\"id\":1,\"name\":\"一年级\"}]}");
            case KEY_SQL_QUERYKEWEN:
                return QStringLiteral("{\"Code\":0,\"Info\":[{\"kewen_id\":7,\"kewenName\":\"课\"}]}");
            case KEY_SQL_QUERYKEWENTXT:
                // The lesson's text is the word itself, because the dialog shows only words that
                // stand in the text; with any other text there would be no tile to check.
                return QStringLiteral("{\"Code\":0,\"Info\":[{\"id\":1,\"grade\":\"1\",\"kw_name\":\"课\",\"Content\":\"%1\"}]}")
                    .arg(word);
            case KEY_SQL_QUERYSHENGCI:
                return QStringLiteral("{\"Code\":0,\"Info\":[{\"shengci\":\"%1\",\"zaoju\":\"\"}]}").arg(word);
            default:
                return QStringLiteral("{\"Code\":0,\"Info\":[]}");
            }
        });
        CCiKuXuanCiDialog dialog;
        dialog.prepare();
        // Cleared before the first check, since a failing check leaves the function at once and
        // the source refers to the local word. The tiles are already filled by prepare().
        CDataInterface::setReplySource({});
        QCOMPARE(dialog.shownWords(), QStringList{word});
        QList<QLabel *> tiles;
        // Tiles are told from the dialog's other labels by the start of their object name.
        for (QLabel *label : dialog.findChildren<QLabel *>()) {
            if (label->objectName().startsWith(QLatin1String("label_ciyu_")))
                tiles << label;
        }
        QCOMPARE(tiles.size(), 1);
        QCOMPARE(tiles.first()->text(), word);
        // The text alone would be equal even if the label drew it as a heading, so the format is
        // checked too.
        QCOMPARE(tiles.first()->textFormat(), Qt::PlainText);
    }

    void gradesLessonsAndTheirWords()
    {
        CCiKuXuanCiDialog dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("CCiKuXuanCiDialog"));
        dialog.prepare();
        auto *grades = dialog.findChild<QComboBox *>("comboBox_nianji");
        QStringList gradeNames;
        for (int i = 0; i < grades->count(); ++i)
            gradeNames << grades->itemText(i);
        QVERIFY2(gradeNames.contains(QString::fromUtf8("一年级")), qPrintable(gradeNames.join(',')));
        chooseLesson(&dialog, QString::fromUtf8("一年级"), QString::fromUtf8("小小的船"));
        auto *lessons = dialog.findChild<QComboBox *>("comboBox_kecheng");
        QStringList lessonNames;
        for (int i = 0; i < lessons->count(); ++i)
            lessonNames << lessons->itemText(i);
        // The whole list is compared, order included, so lessons of another grade left in the
        // selector would fail here.
        QCOMPARE(lessonNames, (QStringList{"天地人", "金木水火土", "小小的船"}));
        const QStringList shown = dialog.shownWords();
        for (const char *word : {"弯弯", "月儿", "两头", "看见", "闪闪", "星星", "蓝蓝"})
            QVERIFY2(shown.contains(QString::fromUtf8(word)), word);
        QVERIFY(!shown.contains(QString::fromUtf8("池塘")));   // a word of another lesson
        // The counter must follow the words shown for this lesson, not the size of the whole
        // lexicon.
        QCOMPARE(dialog.findChild<QLabel *>("label_4")->text(), QString::fromUtf8("共%1个").arg(shown.size()));
        // The line breaks of a text do not split its words: "天\n地\n人" holds 天地.
        chooseLesson(&dialog, QString::fromUtf8("一年级"), QString::fromUtf8("天地人"));
        QCOMPARE(dialog.shownWords(), QStringList{QString::fromUtf8("天地")});
    }

    // Words chosen and saved join the page (a word already there is not added twice);
    // closing the dialog adds nothing.
    void chosenWordsJoinThePage()
    {
        const Page page{m_dir.path() + "/project", "ceyan", "test3001", "/test/"};
        QVERIFY(page.write(QString::fromUtf8(R"(txData={contents:["星星"]};)")));
        CShengCiCeYanDialog test;
        test.load("ceyan", page.dataFile());
        // The page is never shown on screen, so isVisible() would be false for any button;
        // isVisibleTo() asks whether it would show along with the page.
        QVERIFY(test.findChild<QPushButton *>("pushButton_load_ciyu")->isVisibleTo(&test));
        m_choose = [](CCiKuXuanCiDialog *dialog) {
            chooseLesson(dialog, QString::fromUtf8("一年级"), QString::fromUtf8("小小的船"));
            press(dialog->tile(QString::fromUtf8("星星")));
            press(dialog->tile(QString::fromUtf8("弯弯")));
            press(dialog->tile(QString::fromUtf8("看见")));
            press(dialog->tile(QString::fromUtf8("看见")));   // pressed again: not chosen
            dialog->findChild<QPushButton *>("pushButton_baocun")->click();
        };
        // The click returns only after the runner has pressed the tiles and the save button, so
        // the word fields can be read straight away.
        test.findChild<QPushButton *>("pushButton_load_ciyu")->click();
        QStringList words;
        for (QLineEdit *edit : test.wordFields())
            words << edit->text();
        // Of the three tiles pressed, 星星 was already on the page and 看见 was pressed twice and so
        // taken back, which leaves 弯弯 as the only new word.
        QCOMPARE(words, (QStringList{"星星", "弯弯"}));

        // No lesson is chosen this time: 蓝蓝 belongs to the lesson picked in the first run, which
        // must still be the one shown.
        m_choose = [](CCiKuXuanCiDialog *dialog) {
            press(dialog->tile(QString::fromUtf8("蓝蓝")));
            press(dialog->findChild<QLabel *>("label_popup_close"));
        };
        test.findChild<QPushButton *>("pushButton_load_ciyu")->click();
        QCOMPARE(test.wordFields().size(), 2);
        // Closing also clears the choice, so 蓝蓝 cannot slip in with a later save.
        QCOMPARE(test.lexiconDialog()->chosenWords(), QStringList());

        // The dictation page takes them as rows without audio.
        const Page dictation{m_dir.path() + "/project", "tingxie", "tingxie3001", "/tingxie/"};
        QVERIFY(dictation.write("txData = {}"));
        CCiYuTingXieDialog list;
        list.load("tingxie", dictation.dataFile());
        m_choose = [](CCiKuXuanCiDialog *dialog) {
            chooseLesson(dialog, QString::fromUtf8("二年级"), QString::fromUtf8("小蝌蚪找妈妈"));
            press(dialog->tile(QString::fromUtf8("池塘")));
            press(dialog->tile(QString::fromUtf8("尾巴")));
            dialog->findChild<QPushButton *>("pushButton_baocun")->click();
        };
        list.findChild<QPushButton *>("pushButton_load_ciyu")->click();
        QVERIFY(list.save("tingxie", dictation.dataFile()));
        // Each added word brings an empty song, since both lists must have the same length to be
        // read as rows. The file held an empty object, so times, video and bg are the page's
        // defaults.
        QCOMPARE(dictation.text(), QString::fromUtf8(R"(txData={times:2,video:"",bg:"",songs:["",""],contents:["池塘","尾巴"]};)"));
        m_choose = {};
    }

    void platformWithoutAnswerLeavesItEmpty()
    {
        // An empty reply to every query stands for a platform that cannot be reached, unlike a
        // valid reply with an empty list.
        CDataInterface::setReplySource([](int, const struSqlParam &) { return QString(); });
        CCiKuXuanCiDialog dialog;
        dialog.prepare();
        CDataInterface::setReplySource({});
        QCOMPARE(dialog.findChild<QComboBox *>("comboBox_nianji")->count(), 0);
        QCOMPARE(dialog.findChild<QComboBox *>("comboBox_kecheng")->count(), 0);
        QVERIFY(dialog.shownWords().isEmpty());
        QCOMPARE(dialog.findChild<QLabel *>("label_4")->text(), QString::fromUtf8("共0个"));
        // Opened again once the platform answers, it asks again.
        dialog.prepare();
        // The same dialog is used on purpose: a failed first attempt must not be remembered as an
        // empty but finished list of grades.
        QVERIFY(dialog.findChild<QComboBox *>("comboBox_nianji")->count() > 0);
    }
};

QTEST_MAIN(TstCCiKuXuanCiDialogStandin)
#include "tst_ccikuxuancidialog_standin.moc"
