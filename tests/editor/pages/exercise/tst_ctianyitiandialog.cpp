// The fill-one-fill page: its example written byte for byte, making a blank, the grid style,
// deleting a card and hostile texts.

#include <QtTest>

#include <QLabel>
#include <QTemporaryDir>
#include <QTextEdit>

#include "ctianyitiandialog.h"
#include "exercisefixture.h"
#include "fillonefillpagefile.h"
#include "pageeditorcontract.h"
#include "scriptdatareader.h"

using namespace exercisefixture;

namespace {

// The 'answer' array backs the options field, one entry per character here, while "result" holds
// the texts of the blanks after the card number. Each <ul></ul> stands for one blank, so
// 天<ul></ul> with 地 reads 天地 and 大<ul></ul> with 雨 reads 大雨. The comma after the card's closing
// brace belongs to the compared bytes, so tidying it breaks the exact comparisons.
const QByteArray kExample = "lx_Data = {fill_txt: [{'answer':[\"地\",\"雨\"],'content':['天<ul></ul>','大<ul></ul>']},],"
                            "result:[\"1：地、雨\"]}";

} // namespace

// Each test drives a new dialog through its child widgets, found by object name, then checks the
// saved text or what a second dialog loads from it. Renaming a widget in the dialog therefore
// breaks these tests at run time, not at compile time.
class TestCTianYiTianDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    Boxes m_boxes;
    QString m_file;
    CTianYiTianDialog *m_editor = nullptr;

    QList<QWidget *> cards() const
    {
        QList<QWidget *> out;
        // Hidden cards are skipped, so the index given to field() counts the cards still on show,
        // in findChildren order.
        for (QWidget *w : child<QWidget>(m_editor, "widget")->findChildren<QWidget *>(QRegularExpression("^widget_ciyu_"))) {
            if (!w->isHidden())
                out << w;
        }
        return out;
    }
    QTextEdit *field(int card, const char *prefix) const
    {
        // A prefix is matched because the names carry a further suffix. value(0) gives null when
        // nothing matches and callers use the result unchecked, so the card must exist first.
        return cards().at(card)->findChildren<QTextEdit *>(QRegularExpression(QLatin1String(prefix))).value(0);
    }
    QString saved()
    {
        if (!m_editor->save("tianyitian", m_file))
            return QStringLiteral("<save failed>");
        return QString::fromUtf8(readBytes(m_file));
    }
    // Selects characters [from, to) of a word field with the focus in it, as the teacher does.
    void select(QTextEdit *edit, int from, int to)
    {
        edit->setFocus();
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(from);
        // The first setPosition drops the anchor at from, and KeepAnchor stretches the selection
        // to to. textCursor() returns a copy, so nothing changes in the field until setTextCursor.
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        edit->setTextCursor(cursor);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_boxes.install();
    }
    void init()
    {
        // The folder is named after the running test, so no test reads a file left by another.
        const QString page = openPage(m_dir.path() + "/" + QTest::currentTestFunction(), "fill55", "/fill/");
        m_file = page + "js/json.js";
        // An empty object gives a page without cards, which is why tests press label_add_ciyu
        // before asking for field(0, ...).
        QVERIFY(writeBytes(m_file, "lx_Data = {}"));
        m_editor = new CTianYiTianDialog();
        m_editor->show();
        m_editor->load("tianyitian", m_file);
    }
    void cleanup()
    {
        delete m_editor;
        // Objects released with deleteLater would otherwise wait for an event loop; this destroys
        // them before the next test starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The window's pinyin and tone tools act on the word field chosen last.
    void keepsTheEditorContract()
    {
        QVERIFY(writeBytes(m_file, kExample));
        m_editor->load("tianyitian", m_file);
        const QStringList problems = PageEditorContract::problems(m_editor);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        QTextEdit *word2 = field(0, "^textEdit_ciyu_2_");
        select(word2, 0, 1);
        QCOMPARE(m_editor->toolTextEdit(CPageEditorBase::PinYinTool), word2);
        QCOMPARE(m_editor->textToolKey(CPageEditorBase::ToneTool), QStringLiteral("tianyitian"));
    }

    void exampleFileStaysByteForByte()
    {
        QVERIFY(writeBytes(m_file, kExample));
        m_editor->load("tianyitian", m_file);
        QCOMPARE(cards().size(), 1);
        QCOMPARE(m_editor->style(), int(FillOneFillPageFile::kTianZiGe));
        // In this grid the answers are joined with no separator, unlike the comma of the pinyin
        // grid.
        QCOMPARE(field(0, "^textEdit_xuanxiang_")->toPlainText(), QStringLiteral("地雨"));
        QVERIFY(field(0, "^textEdit_ciyu_1_")->toHtml().contains("color:#38adff;\">地</span>"));
        QCOMPARE(saved().toUtf8(), kExample);
    }

    void blankMadeByTheTeacher()
    {
        press(child<QLabel>(m_editor, "label_tianzige"));
        press(child<QLabel>(m_editor, "label_add_ciyu"));
        QTextEdit *word1 = field(0, "^textEdit_ciyu_1_");
        QTextEdit *word2 = field(0, "^textEdit_ciyu_2_");
        word1->setPlainText("天地");
        word2->setPlainText("大雨");
        // Characters [1, 2) of 天地 are just 地. Pressing label_tiankongxiang turns them into the
        // blank and adds them to the options, so the order of the two presses yields 地雨.
        select(word1, 1, 2);
        press(child<QLabel>(m_editor, "label_tiankongxiang"));
        select(word2, 1, 2);
        press(child<QLabel>(m_editor, "label_tiankongxiang"));
        QCOMPARE(field(0, "^textEdit_xuanxiang_")->toPlainText(), QStringLiteral("地雨"));
        QCOMPARE(saved().toUtf8(), kExample);
        // The second card comes after the byte comparison, since it would change the saved text;
        // it only fills the screenshot.
        press(child<QLabel>(m_editor, "label_add_ciyu"));
        field(1, "^textEdit_ciyu_1_")->setPlainText("春风");
        select(field(1, "^textEdit_ciyu_1_"), 1, 2);
        press(child<QLabel>(m_editor, "label_tiankongxiang"));
        m_editor->resize(700, 560);
        shoot(m_editor, "fill-one-fill-page");
    }

    void pinYinGridReadsBackJoined()
    {
        press(child<QLabel>(m_editor, "label_pinyin"));
        QVERIFY(child<QLabel>(m_editor, "label_pinyin")->styleSheet().contains("pinyinge_h.png"));
        press(child<QLabel>(m_editor, "label_add_ciyu"));
        // The comma splits the options, so this text must be saved as two answers, and loading
        // must join them with a comma again.
        field(0, "^textEdit_xuanxiang_")->setPlainText("chūn,qiū");
        const QString text = saved();
        QVERIFY2(text.startsWith("lx_Data = {fill_py: [{'answer':[\"chūn\",\"qiū\"],"), qPrintable(text));
        CTianYiTianDialog again;
        again.load("tianyitian", m_file);
        QCOMPARE(again.style(), int(FillOneFillPageFile::kPinYinGe));
        QCOMPARE(again.getTianYiTianInfo().first().options, QStringLiteral("chūn,qiū"));
    }

    void deletingACardTakesThatCardOnly()
    {
        for (int i = 0; i < 3; ++i) {
            press(child<QLabel>(m_editor, "label_add_ciyu"));
            // Each card carries its own index as text, so after the middle one goes, 0 and 2 show
            // which cards survived.
            field(i, "^textEdit_xuanxiang_")->setPlainText(QString::number(i));
        }
        press(cards().at(1)->findChildren<QLabel *>(QRegularExpression("^label_delete_")).value(0));
        const QList<struTianYiTianInfo> info = m_editor->getTianYiTianInfo();
        QCOMPARE(info.size(), 2);
        QCOMPARE(info.at(0).options, QStringLiteral("0"));
        QCOMPARE(info.at(1).options, QStringLiteral("2"));
    }

    void answersNeedOneResultPerCard()
    {
        // Two cards face a single result line, so 丙 cannot be matched to a card and must not land
        // in the first one's blank.
        QVERIFY(writeBytes(m_file, "lx_Data = {fill_txt: [{'answer':[],'content':['<ul></ul>甲']},{'answer':[],"
                                   "'content':['乙']},],result:[\"1：丙\"]}"));
        m_editor->load("tianyitian", m_file);
        QCOMPARE(cards().size(), 2);
        // No answer text for the blank: it stays an empty blue part.
        QVERIFY(!field(0, "^textEdit_ciyu_1_")->toPlainText().contains(QStringLiteral("丙")));
    }

    void hostileTextsRoundTrip()
    {
        const QString h = QStringLiteral("q\"b\\s</script>'<i>");
        press(child<QLabel>(m_editor, "label_add_ciyu"));
        QTextEdit *word1 = field(0, "^textEdit_ciyu_1_");
        word1->setPlainText(h + "X");
        // The 18 characters of h come first, so the selection [18, 19) covers only the X.
        select(word1, h.size(), h.size() + 1);
        press(child<QLabel>(m_editor, "label_tiankongxiang"));
        field(0, "^textEdit_ciyu_2_")->setPlainText(h);
        // This replaces the X that the blank added to the options, so the X checked after loading
        // has to come from the blank's own result.
        field(0, "^textEdit_xuanxiang_")->setPlainText(h + "\n");
        const QString text = saved();
        QVERIFY(!text.contains("</script"));
        ScriptDataReader reader;
        QVERIFY2(reader.loadText(text), qPrintable(reader.error()));
        CTianYiTianDialog again;
        again.load("tianyitian", m_file);
        const QList<struTianYiTianInfo> info = again.getTianYiTianInfo();
        QCOMPARE(info.size(), 1);
        QCOMPARE(info.first().options, h + "\n");
        // The options came back with their line break, yet the file has no raw one, so it must be
        // stored in escaped form.
        QVERIFY(!text.contains(QLatin1Char('\n')));
        QCOMPARE(info.first().answer.first(), QStringLiteral("X"));
        QCOMPARE(again.findChildren<QTextEdit *>(QRegularExpression("^textEdit_ciyu_2_")).value(0)->toPlainText(), h);
        QCOMPARE(again.findChildren<QTextEdit *>(QRegularExpression("^textEdit_ciyu_1_")).value(0)->toPlainText(), h + "X");
    }
};

QTEST_MAIN(TestCTianYiTianDialog)
#include "tst_ctianyitiandialog.moc"
