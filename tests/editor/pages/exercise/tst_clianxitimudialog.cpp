// The exercise page editor with its new-question wizard (platform replies faked per request
// code): cards, adding, editing and deleting, rebuilding from a file, saving, and the page table.

#include <QtTest>

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QCheckBox>
#include <QSet>
#include <QTemporaryDir>
#include <QTextEdit>

#include "caddpanduantidialog.h"
#include "caddtiankongtidialog.h"
#include "caddtimuinfodialog.h"
#include "caddtimustackdialog.h"
#include "caddxuanzetiankongdialog.h"
#include "caddxuanzetidialog.h"
#include "cdatainterface.h"
#include "clianxitimudialog.h"
#include "exercisefixture.h"
#include "exerciseglobals.h"
#include "exercisepagefile.h"
#include "pageeditorcontract.h"
#include "pageeditortable.h"
#include "pagetemplates.h"
#include "pixelwork.h"

using namespace exercisefixture;

namespace {

// Grades 1 and 2; grade 1 has two lessons, grade 2 none.
QString fakeReply(int code, const struSqlParam &param)
{
    // The grade list is the same whatever the parameters hold. Its ids, 1 and 2, are what a lesson
    // request then carries in iParam1.
    if (code == 6017)
        return QStringLiteral("{\"Code\":0,\"Info\":[{\"id\":1,\"name\":\"一年级\"},{\"id\":2,\"name\":\"二年级\"}]}");
    // Lessons are given for grade id 1 only. The same request for grade 2 falls through to the
    // empty list below, which makes it the grade without lessons.
    if (code == 6021 && param.iParam1 == 1)
        return QStringLiteral("{\"Code\":0,\"Info\":[{\"id\":101,\"name\":\"天地人\"},{\"id\":102,\"name\":\"小小的船\"}]}");
    // A request with any other code also succeeds, with Code 0 and an empty Info array, so an
    // unexpected request looks like "nothing found" and not like an error.
    return QStringLiteral("{\"Code\":0,\"Info\":[]}");
}

// One question as a test types it into the wizard. The tests build it from brace lists, so the
// order of the members is part of its use: {kPanDuan, "甲", {}, {}, true} sets type, text, options,
// answers and yes. Members left out at the end keep their defaults.
struct Question
{
    int type = kPanDuan;
    QString text;
    QStringList options;       // choice: option texts; choice fill-in: sentences
    QStringList answers;       // choice: 1-based marks; fill-in: one text; choice fill-in: per sentence
    bool yes = true;           // true/false
};

// Fields of the rows on show (removed rows wait for their deletion hidden).
template <typename T>
QList<T *> shown(QWidget *step, const char *pattern)
{
    // Both checks use isHidden(), which reports an explicit hide. isVisible() would be false for
    // each field of a wizard that is not on screen, and the list would then be empty. Only the
    // field and its direct parent are looked at.
    QList<T *> out;
    // The pattern matches anywhere in the object name unless it is anchored, so "_xuanze_" also
    // finds names with something in front of it, while "^lineEdit_wenti_" must match from the
    // start.
    for (T *w : step->findChildren<T *>(QRegularExpression(QLatin1String(pattern)))) {
        if (!w->parentWidget()->isHidden() && !w->isHidden())
            out << w;
    }
    // The fields keep the order in which findChildren() meets them. fillStep() relies on that when
    // it pairs field i with mark i, or sentence i with answer i.
    return out;
}

// Gives null when the wizard has no label of that name. Callers hand the result straight to
// press(), so the row has to exist by then.
QLabel *rowLabel(QWidget *wizard, const QString &name)
{
    return wizard->findChild<QLabel *>(name);
}

// Fills the content step of the type on show and presses its finish label.
void fillStep(CAddTiMuStackDialog *wizard, const Question &q)
{
    // Each branch works directly on the step widget of its type and does not check that the wizard
    // has reached it. Callers get there first, through classify() or by pressing "label_xiayibu"
    // themselves.
    switch (q.type) {
    case kPanDuan: {
        CAddPanDuanTiDialog *step = wizard->panDuanTiDialog();
        child<QLineEdit>(step, "lineEdit")->setText(q.text);
        child<QRadioButton>(step, q.yes ? "radioButton_ok" : "radioButton_no")->setChecked(true);
        press(child<QLabel>(step, "label_wancheng"));
        break;
    }
    case kTianKong: {
        CAddTianKongTiDialog *step = wizard->tianKongTiDialog();
        child<QTextEdit>(step, "textEdit_timu")->setPlainText(q.text);
        // value(0) gives an empty text when the question has no answers, where at(0) would assert.
        child<QTextEdit>(step, "textEdit_xuanxiang")->setPlainText(q.answers.value(0));
        press(child<QLabel>(step, "label_wancheng"));
        break;
    }
    case kDanXuan:
    case kDuoXuan: {
        CAddXuanZeTiDialog *step = wizard->xuanZeTiDialog();
        child<QLineEdit>(step, "lineEdit")->setText(q.text);
        // Rows are added until there are enough; surplus rows are not removed. The loop ends only
        // if each press adds a row, and the step stops adding at ExercisePageFile::kMaxLetters, so
        // a question must not have more options than that.
        while (step->optionCount() < q.options.size())
            press(child<QLabel>(step, "label_add_xuanxiang"));
        // Collected after the rows were added, since the list is a snapshot and would miss rows
        // made later.
        const QList<QLineEdit *> fields = shown<QLineEdit>(step, "^lineEdit_xuanxiang_");
        const QList<QAbstractButton *> marks = shown<QAbstractButton>(step, "_xuanze_");
        for (int i = 0; i < q.options.size(); ++i) {
            fields.at(i)->setText(q.options.at(i));
            // Answers count from 1 and the loop from 0: with answers {"1", "3"} the marks at 0 and
            // 2 are set. The others are cleared explicitly, so marks left from an edited question
            // do not survive.
            marks.at(i)->setChecked(q.answers.contains(QString::number(i + 1)));
        }
        press(child<QLabel>(step, "label_wancheng"));
        break;
    }
    case kXuanZeTianKong: {
        CAddXuanZeTianKongDialog *step = wizard->xuanZeTianKongDialog();
        child<QLineEdit>(step, "lineEdit")->setText(q.text);
        // As with the choice options, rows are only ever added here, and the fields are looked up
        // afterwards so that the new rows are among them.
        while (step->rowCount() < q.options.size())
            press(child<QLabel>(step, "label_add_xuanxiang"));
        const QList<QLineEdit *> questions = shown<QLineEdit>(step, "^lineEdit_wenti_");
        const QList<QLineEdit *> answers = shown<QLineEdit>(step, "^lineEdit_daan_");
        for (int i = 0; i < q.options.size(); ++i) {
            questions.at(i)->setText(q.options.at(i));
            // A sentence without an answer of its own gets an empty text, because value(i)
            // tolerates a list shorter than the sentences.
            answers.at(i)->setText(q.answers.value(i));
        }
        press(child<QLabel>(step, "label_wancheng"));
        break;
    }
    }
}

// Classification: the type, the grade and lesson at the given rows; then "下一步".
void classify(CAddTiMuStackDialog *wizard, int type, int grade = 0, int lesson = 0)
{
    // The grade goes first because the lessons offered depend on it. Rows count from 0, so the
    // defaults pick "一年级" and then "天地人", the first entries of fakeReply().
    press(rowLabel(wizard, QStringLiteral("label_comboBox_nianji_%1").arg(grade)));
    press(rowLabel(wizard, QStringLiteral("label_comboBox_kewen_%1").arg(lesson)));
    // The type's numeric value doubles as its row number in the type list, so the rows must stand
    // in the order of those values.
    press(rowLabel(wizard, QStringLiteral("label_comboBox_leiXing_%1").arg(type)));
    press(child<QLabel>(wizard->tiMuInfoDialog(), "label_xiayibu"));
}

} // namespace

// Each test drives one editor through its buttons and compares two views of the page: the cards,
// and the global g_lianXiTiMuList the editor fills. Qt Test runs the private slots in order of
// declaration, with init() and cleanup() around each test and each data row.
class TestCLianXiTiMuDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Shared by all tests. A script stays in place until another is assigned, and some scripts
    // capture a test's local variables by reference, so a test that opens a wizard must set its
    // own script first.
    Boxes m_boxes;
    // Made anew by init() and deleted by cleanup(), so no test sees another's cards.
    CLianXiTiMuDialog *m_editor = nullptr;

    // Adds a question the way a user does. The script is stored first; the click then opens the
    // wizard, and the dialog runner calls the script in place of an event loop. When click()
    // returns the wizard is done and the list can be checked.
    void add(const Question &q)
    {
        m_boxes.script = [q](QDialog *dialog) {
            auto *wizard = qobject_cast<CAddTiMuStackDialog *>(dialog);
            // Inside a lambda QVERIFY returns from the lambda only: the failure is recorded, the
            // wizard is left unfilled and the calling test carries on.
            QVERIFY(wizard);
            classify(wizard, q.type);
            fillStep(wizard, q);
        };
        child<QPushButton>(m_editor, "pushButton_add_timu")->click();
    }
    // Opens the wizard on the card at index and lets steps work it. The steps run while press() is
    // still being handled, so they may capture the caller's local variables by reference and the
    // caller can read the results right after.
    void edit(int index, const std::function<void(CAddTiMuStackDialog *)> &steps)
    {
        m_boxes.script = [steps](QDialog *dialog) { steps(qobject_cast<CAddTiMuStackDialog *>(dialog)); };
        QFrame *card = m_editor->cards().at(index);
        // The label is found by the start of its name, because the rest of the name differs from
        // card to card.
        press(card->findChildren<QLabel *>(QRegularExpression("^label_bianJi_")).value(0));
    }
    // Question texts in page order, read from the global list and not from the cards. Together
    // with cardTitle() this shows whether list and cards still agree.
    QStringList texts() const
    {
        QStringList out;
        for (const struLianXiTiMu &q : g_lianXiTiMuList)
            out << q.strTiMu;
        return out;
    }
    // The title as the card shows it, including the type in front: a true/false question "甲" reads
    // "【判断题】甲". The index must be below cards().size().
    QString cardTitle(int index) const
    {
        return m_editor->cards().at(index)->findChildren<QLabel *>(QRegularExpression("^label_timu_")).value(0)->text();
    }

private slots:
    // Runs once, before init() builds the first editor, so no wizard or platform request gets past
    // the replacements set here.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_boxes.install();
        CDataInterface::setReplySource(fakeReply);
    }
    // The reply source is set on the class, not on an editor, so it has to be taken back by hand.
    // The dialog runner is taken back by the destructor of Boxes.
    void cleanupTestCase() { CDataInterface::setReplySource({}); }

    void init()
    {
        // Template types, the wizard mode and the question list are global and outlive an editor.
        // Some tests change them, for example to two option columns or to mode "edit", so each
        // test starts by resetting them.
        PageTemplates::clearMuBanTypes();
        g_tiMuMode.clear();
        m_boxes.notices.clear();
        m_editor = new CLianXiTiMuDialog();
        // Empties the global question list, which may still hold the previous test's questions. It
        // also changes the new editor's header, which is why headers() looks at an editor of its
        // own.
        m_editor->clearLianXiTiMuLayout();
    }
    void cleanup()
    {
        delete m_editor;
        m_editor = nullptr;
        // Widgets released with deleteLater() wait for an event loop, which these tests do not
        // return to. Delivering the deletions here keeps them out of the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void headers()
    {
        // A separate editor is needed: init() has already cleared m_editor, and the header of an
        // untouched editor ends in "：" while a cleared one, or one rebuilt from an empty list,
        // does not.
        CLianXiTiMuDialog fresh;
        QCOMPARE(fresh.headerText(), QStringLiteral("全部题目（共0题）："));
        fresh.clearLianXiTiMuLayout();
        QCOMPARE(fresh.headerText(), QStringLiteral("全部题目（共0题）"));
        fresh.setLianXiTiMuLayout({});
        QCOMPARE(fresh.headerText(), QStringLiteral("全部题目（共0题）"));
    }

    void addThreeDeleteTheSecond()
    {
        // One question of each of three types, so that after the deletion the titles also tell
        // which card is left, not just how many.
        add({kPanDuan, "地球是圆的", {}, {}, true});
        add({kTianKong, "_是春天", {}, {"绿"}});
        add({kDanXuan, "春天来了（）", {"花开", "雪下"}, {"1"}});
        QCOMPARE(m_editor->cards().size(), 3);
        QCOMPARE(m_editor->headerText(), QStringLiteral("全部题目（共3题）："));
        QCOMPARE(texts(), (QStringList{"地球是圆的", "_是春天", "春天来了（）"}));
        // The classification came from the first grade and lesson the platform gave.
        QCOMPARE(g_lianXiTiMuList.first().strNianJi, QStringLiteral("一年级"));
        // Row 0 of both lists in classify() stands for these two names; the question stores the
        // names themselves.
        QCOMPARE(g_lianXiTiMuList.first().strKeWen, QStringLiteral("天地人"));

        // Index 1 is the fill-in question. Once it is gone the choice question moves from index 2
        // to index 1, in the cards as well as in the list.
        press(m_editor->cards().at(1)->findChildren<QLabel *>(QRegularExpression("^label_shanchu_")).value(0));
        QCOMPARE(m_editor->headerText(), QStringLiteral("全部题目（共2题）："));
        QCOMPARE(m_editor->cards().size(), 2);
        QCOMPARE(texts(), (QStringList{"地球是圆的", "春天来了（）"}));
        QCOMPARE(cardTitle(0), QStringLiteral("【判断题】地球是圆的"));
        QCOMPARE(cardTitle(1), QStringLiteral("【单选题】春天来了（）"));
        // The Boxes runner records each message box it meets, so a confirmation would have left a
        // notice here.
        QVERIFY(m_boxes.notices.isEmpty());   // no confirmation asked
    }

    void rebuildGivesDistinctIds()
    {
        QList<struLianXiTiMu> list;
        // The values 0 to 4 are the five known types, ten questions of each. An unknown value
        // would be dropped by the rebuild and the counts below would not reach 50.
        for (int i = 0; i < 50; ++i) {
            struLianXiTiMu q;
            q.iLeiXing = i % 5;
            q.strTiMu = QStringLiteral("题%1").arg(i);
            list << q;
        }
        m_editor->setLianXiTiMuLayout(list);
        // Sets swallow duplicates, so a size of 50 proves that no id and no object name occurs
        // twice.
        QSet<int> ids;
        QSet<QString> names;
        for (const struLianXiTiMu &q : g_lianXiTiMuList)
            ids << q.iTiMuId;
        for (QFrame *card : m_editor->cards())
            names << card->objectName();
        QCOMPARE(ids.size(), 50);
        QCOMPARE(names.size(), 50);
        // A delete takes exactly the card pressed and its question.
        press(m_editor->cards().at(17)->findChildren<QLabel *>(QRegularExpression("^label_shanchu_")).value(0));
        QCOMPARE(m_editor->cards().size(), 49);
        QCOMPARE(g_lianXiTiMuList.size(), 49);
        QVERIFY(!texts().contains(QStringLiteral("题17")));
        // The neighbours on both sides are checked as well, since a deletion that is off by one
        // would still leave 49 questions.
        QVERIFY(texts().contains(QStringLiteral("题16")) && texts().contains(QStringLiteral("题18")));
    }

    // A long page file on a shown editor: every question becomes a card on show, in file order,
    // each with the card look (grey border, white face), and the header counts them all.
    void aLongPageShowsEveryCard()
    {
        QList<struLianXiTiMu> file;
        for (int i = 0; i < 120; ++i) {
            struLianXiTiMu q;
            // Odd numbers become true/false and even ones fill-in, 60 of each in alternation, so
            // the grouping done by the file shows up in the order.
            q.iLeiXing = i % 2 ? kPanDuan : kTianKong;
            q.strTiMu = QStringLiteral("第%1题_").arg(i);
            q.strDaAn = QStringLiteral("答");
            file << q;
        }
        const QString path = m_dir.filePath(QStringLiteral("long/js/json.js"));
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The page text comes from the same writer the editor's saving is compared with, so load()
        // below has to read back a full page file and not a list handed over in memory.
        out.write(ExercisePageFile::write(file, 1, 1).text().toUtf8());
        out.close();

        // The editor is shown before the page is loaded, because isVisible() on a card is true
        // only when the editor and everything between them are shown too.
        m_editor->resize(1100, 700);
        m_editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_editor));
        m_editor->load(QStringLiteral("lianxi"), path);
        const QList<QFrame *> cards = m_editor->cards();
        QCOMPARE(cards.size(), 120);
        QCOMPARE(g_lianXiTiMuList.size(), 120);
        QCOMPARE(m_editor->headerText(), QStringLiteral("全部题目（共120题）："));
        // The file keeps the questions by type: true/false first, then fill-in.
        QStringList order;
        // Two passes give the expected order: first 第1题_, 第3题_ and so on up to 第119题_, then 第0题_
        // to 第118题_. Within a type the original order stays.
        for (const int type : {int(kPanDuan), int(kTianKong)}) {
            for (const struLianXiTiMu &q : qAsConst(file)) {
                if (q.iLeiXing == type)
                    order << q.strTiMu;
            }
        }
        QCOMPARE(texts(), order);
        for (int i = 0; i < cards.size(); ++i) {
            QVERIFY2(cards.at(i)->isVisible(), qPrintable(QString::number(i)));
            QVERIFY(cardTitle(i).endsWith(order.at(i)));
        }
        const QImage face = cards.first()->grab().toImage();
        // The leftmost column at half height lies on the border, away from the corners. The second
        // point, 160 in from the right and 5 up from the bottom, lies inside the card on its white
        // face.
        QCOMPARE(face.pixelColor(0, face.height() / 2), QColor(0xbc, 0xbc, 0xbc));
        QCOMPARE(face.pixelColor(face.width() - 160, face.height() - 5), QColor(Qt::white));
    }

    // Questions of a long page: choices with four options, true/false and fill-in in turn.
    static QList<struLianXiTiMu> longPage(int count)
    {
        QList<struLianXiTiMu> list;
        for (int i = 0; i < count; ++i) {
            struLianXiTiMu q;
            // The type follows from the number: 57 % 3 is 0, a single choice; 58 gives 1,
            // true/false; 59 gives 2, fill-in. Tests that name these questions depend on this.
            q.iLeiXing = i % 3 == 0 ? kDanXuan : i % 3 == 1 ? kPanDuan : kTianKong;
            q.strTiMu = QStringLiteral("题%1").arg(i);
            if (q.iLeiXing == kDanXuan) {
                // The number in the first option makes each card's options recognisable, so a card
                // showing another question's options is noticed.
                q.xuanXiangList = QStringList{"甲" + QString::number(i), "乙", "丙", "丁"};
                // Answers are 1-based, so "2" marks the option "乙".
                q.daAnList = QStringList{"2"};
            } else if (q.iLeiXing == kPanDuan) {
                // 1 stands for "true"; an answer of "false" entered in the wizard is stored as 2.
                q.iPanDuanDaAn = 1;
            } else {
                q.strDaAn = QStringLiteral("答%1").arg(i);
            }
            list << q;
        }
        return list;
    }

    // A long page on a shown editor: the cards past the first screen come into the page by
    // themselves once it is painted, without anyone asking for them, and each of them shows
    // and edits its own question.
    void cardsPastTheFirstScreenFollowOnTheirOwn()
    {
        m_editor->resize(1100, 700);
        m_editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_editor));
        m_editor->setLianXiTiMuLayout(longPage(60));
        QCOMPARE(m_editor->headerText(), QStringLiteral("全部题目（共60题）："));
        QCOMPARE(g_lianXiTiMuList.size(), 60);
        // Counts the card frames by object name and deliberately not through cards(), so that the
        // test itself does not ask the editor for the cards it is waiting for.
        auto visibleCards = [this] {
            int n = 0;
            for (QFrame *frame : m_editor->findChildren<QFrame *>(QRegularExpression("^frame_\\d+$")))
                n += frame->isVisible() ? 1 : 0;
            return n;
        };
        // Keeps handling events until all 60 are visible or the time runs out. A plain comparison
        // would leave no room for the painting that brings in the later cards.
        QTRY_COMPARE(visibleCards(), 60);

        // 57 % 3 is 0, so this late card is a single choice and has options to check: its first
        // one is "甲57" and the second carries the mark of the right answer.
        QFrame *late = m_editor->cards().at(57);
        QCOMPARE(cardTitle(57), QStringLiteral("【单选题】题57"));
        QStringList options;
        for (QLabel *label : late->findChildren<QLabel *>(QRegularExpression("^label_daan_\\d+_\\d$")))
            options << label->text();
        QCOMPARE(options, (QStringList{"甲57", "乙（正确答案）", "丙", "丁"}));
        // Named by its place in the page, as a card placed at once would be.
        QVERIFY(late->findChild<QLabel *>(QStringLiteral("label_daan_58_1")));
        QString shownText;
        // Question 58 is a true/false one. The type is left as it is, by going on without
        // classify(), and the text is read before fillStep() overwrites it.
        edit(58, [&](CAddTiMuStackDialog *wizard) {
            press(child<QLabel>(wizard->tiMuInfoDialog(), "label_xiayibu"));
            shownText = child<QLineEdit>(wizard->panDuanTiDialog(), "lineEdit")->text();
            fillStep(wizard, {kPanDuan, "题58改", {}, {}, false});
        });
        QCOMPARE(shownText, QStringLiteral("题58"));
        QCOMPARE(cardTitle(58), QStringLiteral("【判断题】题58改"));
        QCOMPARE(texts().at(58), QStringLiteral("题58改"));
        // The edit replaced a card, so the count must still be 60.
        QCOMPARE(m_editor->cards().size(), 60);
    }

    // Cards placed on a shown page stand one below the other at their full height as soon as
    // they are there, before any event is handled: never painted squeezed into the card area's
    // earlier height.
    void placedCardsHaveTheirHeightAtOnce()
    {
        m_editor->resize(1100, 700);
        m_editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_editor));
        m_editor->setLianXiTiMuLayout(longPage(60));
        // Nothing between the rebuild and the measuring handles events, so the heights seen here
        // do not come from a layout pass done later by the event loop.
        const QList<QFrame *> cards = m_editor->cards();
        QCOMPARE(cards.size(), 60);
        for (int i = 0; i < cards.size(); ++i) {
            QVERIFY2(cards.at(i)->height() >= 95, qPrintable(QString::number(i)));
            // bottom() is the last row of pixels inside the card above, so a larger y means the
            // two do not overlap. The first card has none above it and is skipped.
            QVERIFY2(i == 0 || cards.at(i)->y() > cards.at(i - 1)->geometry().bottom(), qPrintable(QString::number(i)));
        }
    }

    // While cards of a rebuild still wait for their place (the page not painted yet), the
    // page's cards and questions stay in step: a question added goes last, a new rebuild or a
    // clearing takes the waiting cards away.
    void cardsWaitingKeepStepWithTheQuestions_data()
    {
        // Each row names what happens after a first rebuild with 60 questions, the titles expected
        // at the very end of the page, and the total number of cards.
        QTest::addColumn<QString>("then");
        QTest::addColumn<QStringList>("lastTitles");
        QTest::addColumn<int>("count");
        // longPage(60) ends with number 59, a fill-in question, so the added one follows it and
        // makes 61. Listing two titles checks the join between the waiting cards and the new one.
        QTest::newRow("question added") << "add" << QStringList{"【填空题】题59", "【判断题】新"} << 61;
        QTest::newRow("rebuilt again") << "rebuild" << QStringList{"【判断题】题58", "【填空题】题59"} << 60;
        QTest::newRow("cleared") << "clear" << QStringList{} << 0;
    }
    void cardsWaitingKeepStepWithTheQuestions()
    {
        QFETCH(QString, then);
        QFETCH(QStringList, lastTitles);
        QFETCH(int, count);
        // The editor is not shown in this test, so it is never painted before the next step is
        // taken.
        m_editor->setLianXiTiMuLayout(longPage(60));
        if (then == QLatin1String("add")) {
            add({kPanDuan, "新", {}, {}, true});
        } else if (then == QLatin1String("rebuild")) {
            m_editor->clearLianXiTiMuLayout();
            m_editor->setLianXiTiMuLayout(longPage(60));
        } else {
            m_editor->clearLianXiTiMuLayout();
        }
        QCOMPARE(g_lianXiTiMuList.size(), count);
        const QList<QFrame *> cards = m_editor->cards();
        QCOMPARE(cards.size(), count);
        // No card of an earlier rebuild is left in the page.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Searched by name among all child frames, since cards() gives only what the editor counts
        // as its cards. Cards queued for deletion remain children until the deletion is delivered,
        // hence the call just before.
        QCOMPARE(m_editor->findChildren<QFrame *>(QRegularExpression("^frame_\\d+$")).size(), count);
        for (int i = 0; i < count; ++i)
            QVERIFY(cardTitle(i).endsWith(g_lianXiTiMuList.at(i).strTiMu));
        // Compares from the end: with 61 cards and two titles the indices are 59 and 60. For a
        // cleared page the list is empty and nothing is compared.
        for (int i = 0; i < lastTitles.size(); ++i)
            QCOMPARE(cardTitle(count - lastTitles.size() + i), lastTitles.at(i));
    }

    void rebuildKeepsFileOrderAndDropsUnknownTypes()
    {
        QList<struLianXiTiMu> list;
        // 9 is no known type. Its question is left out without disturbing the order of the other
        // three, which are not sorted by type value: 2, 1, 3.
        for (const int type : {int(kPanDuan), int(kDuoXuan), 9, int(kTianKong)}) {
            struLianXiTiMu q;
            q.iLeiXing = type;
            q.strTiMu = QString::number(type);
            list << q;
        }
        g_tiMuMode = QStringLiteral("edit");   // a rebuild appends whatever the wizard last did
        m_editor->setLianXiTiMuLayout(list);
        QCOMPARE(texts(), (QStringList{"2", "1", "3"}));
        QCOMPARE(m_editor->cards().size(), 3);
        // The list was given only the numeric type; the type's name is filled in by the rebuild.
        QCOMPARE(g_lianXiTiMuList.at(1).strLeiXing, QStringLiteral("多选题"));
    }

    void editReplacesInPlace()
    {
        add({kPanDuan, "甲", {}, {}, true});
        add({kPanDuan, "乙", {}, {}, true});
        add({kPanDuan, "丙", {}, {}, true});
        // The id is kept to show that an edited question gets a new one although its place in the
        // page stays the same.
        const int oldId = g_lianXiTiMuList.at(1).iTiMuId;
        edit(1, [](CAddTiMuStackDialog *wizard) {
            // The step shows the question being changed.
            press(child<QLabel>(wizard->tiMuInfoDialog(), "label_xiayibu"));
            QCOMPARE(child<QLineEdit>(wizard->panDuanTiDialog(), "lineEdit")->text(), QStringLiteral("乙"));
            fillStep(wizard, {kPanDuan, "乙改", {}, {}, false});
        });
        QCOMPARE(texts(), (QStringList{"甲", "乙改", "丙"}));
        // The edit switched the answer from "true" to "false", which is stored as 2.
        QCOMPARE(g_lianXiTiMuList.at(1).iPanDuanDaAn, 2);
        QVERIFY(g_lianXiTiMuList.at(1).iTiMuId != oldId);
        QCOMPARE(cardTitle(1), QStringLiteral("【判断题】乙改"));
        QCOMPARE(m_editor->headerText(), QStringLiteral("全部题目（共3题）："));

        // Another type takes the same place.
        edit(1, [](CAddTiMuStackDialog *wizard) {
            // Choosing another type here leads to a different step, so the finished question is a
            // new kind at the old index and its neighbours must not move.
            classify(wizard, kTianKong);
            child<QTextEdit>(wizard->tianKongTiDialog(), "textEdit_timu")->clear();
            fillStep(wizard, {kTianKong, "新_", {}, {"答"}});
        });
        QCOMPARE(texts(), (QStringList{"甲", "新_", "丙"}));
        QCOMPARE(cardTitle(1), QStringLiteral("【填空题】新_"));
        QCOMPARE(m_editor->cards().size(), 3);
    }

    // Entering the choice step of an edited question again (back and forth, or a second
    // opening) shows its options once.
    void editedOptionsAreNotDoubled()
    {
        add({kDuoXuan, "会飞的（）", {"鸟", "鱼", "蜂"}, {"1", "3"}});
        // Option counts from three entries into the choice step: the first, the one after going
        // back and forward again, and one in a newly opened wizard. Options appended without
        // clearing the old ones would show as 6 in the second.
        int counts[3] = {0, 0, 0};
        edit(0, [&counts](CAddTiMuStackDialog *wizard) {
            press(child<QLabel>(wizard->tiMuInfoDialog(), "label_xiayibu"));
            counts[0] = wizard->xuanZeTiDialog()->optionCount();
            press(child<QLabel>(wizard->xuanZeTiDialog(), "label_shangyibu"));
            press(child<QLabel>(wizard->tiMuInfoDialog(), "label_xiayibu"));
            counts[1] = wizard->xuanZeTiDialog()->optionCount();
            // Closed without finishing.
            press(child<QLabel>(wizard, "label_popup_close"));
        });
        // The first wizard was closed unfinished, so this one must start from the stored question.
        // It is finished without a change, and the checks below expect options and answers exactly
        // as they were added.
        edit(0, [&counts](CAddTiMuStackDialog *wizard) {
            press(child<QLabel>(wizard->tiMuInfoDialog(), "label_xiayibu"));
            counts[2] = wizard->xuanZeTiDialog()->optionCount();
            QCOMPARE(child<QLineEdit>(wizard->xuanZeTiDialog(), "lineEdit")->text(), QStringLiteral("会飞的（）"));
            press(child<QLabel>(wizard->xuanZeTiDialog(), "label_wancheng"));
        });
        QCOMPARE(counts[0], 3);
        QCOMPARE(counts[1], 3);
        QCOMPARE(counts[2], 3);
        QCOMPARE(g_lianXiTiMuList.size(), 1);
        QCOMPARE(g_lianXiTiMuList.first().xuanXiangList, (QStringList{"鸟", "鱼", "蜂"}));
        QCOMPARE(g_lianXiTiMuList.first().daAnList, (QStringList{"1", "3"}));
    }

    // An edited choice fill-in question shows its sentences once and its answers as stored.
    void editedChoiceFillKeepsItsAnswers()
    {
        // An answer belongs to a whole sentence: "蓝,大" covers the two blanks of the first. The
        // comma and the slash are part of the stored text and must not be normalised on the way
        // through the wizard.
        add({kXuanZeTianKong, "选字", {"（）天（）地", "小（）"}, {"蓝,大", "鸟/雀"}});
        QStringList answers;
        edit(0, [&answers](CAddTiMuStackDialog *wizard) {
            press(child<QLabel>(wizard->tiMuInfoDialog(), "label_xiayibu"));
            for (QLineEdit *e : shown<QLineEdit>(wizard->xuanZeTianKongDialog(), "^lineEdit_daan_"))
                answers << e->text();
            // Finishing untouched writes back what the fields show, so the stored list is compared
            // as well as the fields.
            press(child<QLabel>(wizard->xuanZeTianKongDialog(), "label_wancheng"));
        });
        QCOMPARE(answers, (QStringList{"蓝,大", "鸟/雀"}));
        QCOMPARE(g_lianXiTiMuList.first().xuanTianDaAnList, (QStringList{"蓝,大", "鸟/雀"}));
    }

    // "、" separates a question's answers in the file: an answer holding it comes back whole
    // when the page is opened again, and the wizard shows it as typed.
    void choiceFillAnswerHoldingTheSeparatorReopens()
    {
        const QString file = m_dir.path() + "/separator/js/json.js";
        QVERIFY(writeBytes(file, "lx_Data = {}"));
        // The page is loaded first so that the added question belongs to this file; save() and the
        // second load() then take the answers through the file's text.
        m_editor->load("lianxi", file);
        add({kXuanZeTianKong, "选词", {"（）", "（）（）"}, {"甲、乙", "丙,丁、戊"}});
        QVERIFY(m_editor->save("lianxi", file));
        m_editor->load("lianxi", file);
        // Two sentences, so two entries. Splitting at each "、" would give four pieces: 甲, 乙, "丙,丁"
        // and 戊.
        QCOMPARE(g_lianXiTiMuList.first().xuanTianDaAnList, (QStringList{"甲、乙", "丙,丁、戊"}));
        QStringList answers;
        edit(0, [&answers](CAddTiMuStackDialog *wizard) {
            press(child<QLabel>(wizard->tiMuInfoDialog(), "label_xiayibu"));
            for (QLineEdit *e : shown<QLineEdit>(wizard->xuanZeTianKongDialog(), "^lineEdit_daan_"))
                answers << e->text();
            press(child<QLabel>(wizard->xuanZeTianKongDialog(), "label_wancheng"));
        });
        QCOMPARE(answers, (QStringList{"甲、乙", "丙,丁、戊"}));
    }

    void choiceOptionsStopAtTheLastLetter()
    {
        int count = 0;
        m_boxes.script = [&count](QDialog *dialog) {
            auto *wizard = qobject_cast<CAddTiMuStackDialog *>(dialog);
            classify(wizard, kDanXuan);
            // 40 presses are more than the step accepts; the surplus ones have no effect and the
            // count stays at the limit.
            for (int i = 0; i < 40; ++i)
                press(child<QLabel>(wizard->xuanZeTiDialog(), "label_add_xuanxiang"));
            count = wizard->xuanZeTiDialog()->optionCount();
            press(child<QLabel>(wizard, "label_popup_close"));
        };
        // Calls the slot directly, without the button. The wizard is closed without finishing, so
        // no question may reach the list.
        m_editor->onPushButtonAddTiMu();
        QCOMPARE(count, ExercisePageFile::kMaxLetters);
        QVERIFY(g_lianXiTiMuList.isEmpty());
    }

    void cardsShowTheirAnswers_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("judge");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("true") << int(kPanDuan) << "t" << QStringList{} << QStringList{} << 1 << "【判断题】t"
                              << QStringList{"A.正确（正确答案）", "B.错误"};
        // Here the stored answer is 3 and not the 2 the wizard writes; it is shown as "false" all
        // the same.
        QTest::newRow("false") << int(kPanDuan) << "t" << QStringList{} << QStringList{} << 3 << "【判断题】t"
                               << QStringList{"A.正确", "B.错误（正确答案）"};
        // Two changes are covered. The blank "()" becomes "_" in the stored text too, while the
        // slash in "a/b,c" turns into a comma only on the card; the stored answer keeps it.
        QTest::newRow("fill-in") << int(kTianKong) << "x()y" << QStringList{} << QStringList{"a/b,c"} << 0
                                 << "【填空题】x_y" << QStringList{"答案：a,b,c"};
        QTest::newRow("eight options") << int(kDuoXuan) << "q" << QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}
                                       << QStringList{"2", "8"} << 0 << "【多选题】q"
                                       << QStringList{"1", "2（正确答案）", "3", "4", "5", "6", "7", "8（正确答案）"};
        // The first label is the pool of words: "a,b" and "c" are taken apart at the comma and
        // each word is followed by a space, giving "a b c ". The sentences come after it.
        QTest::newRow("choice fill-in") << int(kXuanZeTianKong) << "c" << QStringList{"（）", "（）"}
                                        << QStringList{"a,b", "c"} << 0 << "【选择填空题】c"
                                        << QStringList{"a b c ", "（）", "（）"};
        // Tags and entities must appear as typed. The check on textFormat() below covers the
        // card's other labels with text in them.
        QTest::newRow("markup stays text") << int(kPanDuan) << "<b>粗</b>&amp;" << QStringList{} << QStringList{} << 1
                                           << "【判断题】<b>粗</b>&amp;" << QStringList{"A.正确（正确答案）", "B.错误"};
    }
    void cardsShowTheirAnswers()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QStringList, options);
        QFETCH(QStringList, answers);
        QFETCH(int, judge);
        QFETCH(QString, title);
        QFETCH(QStringList, labels);
        struLianXiTiMu q;
        q.iLeiXing = type;
        q.strTiMu = text;
        q.iPanDuanDaAn = judge;
        // The answers live in different fields depending on the type: choice fill-in has its own
        // two lists, fill-in a single text, and the choice types share xuanXiangList and daAnList.
        // True/false uses only iPanDuanDaAn.
        if (type == kXuanZeTianKong) {
            q.xuanTianNeiRongList = options;
            q.xuanTianDaAnList = answers;
        } else if (type == kTianKong) {
            q.strDaAn = answers.value(0);
        } else {
            q.xuanXiangList = options;
            q.daAnList = answers;
        }
        m_editor->setLianXiTiMuLayout({q});
        QFrame *card = m_editor->cards().first();
        QCOMPARE(cardTitle(0), title);
        QStringList shown;
        for (QLabel *label : card->findChildren<QLabel *>(QRegularExpression("^label_daan_")))
            shown << label->text();
        QCOMPARE(shown, labels);
        for (QLabel *label : card->findChildren<QLabel *>()) {
            if (!label->text().isEmpty())
                QCOMPARE(label->textFormat(), Qt::PlainText);
        }
        if (type == kTianKong) {
            QCOMPARE(g_lianXiTiMuList.first().strTiMu, QStringLiteral("x_y"));
            QCOMPARE(g_lianXiTiMuList.first().strDaAn, QStringLiteral("a/b,c"));
        }
    }

    // One card of each type in the page: each shows its type, text and classification.
    // In the editor's page area (870 wide in the editor's form, the size of a small screen),
    // every card keeps its edit and delete buttons in view, without a sideways scroll.
    void cardButtonsStayInView()
    {
        // Sets the options in two columns, which makes the choice card wider in content than a
        // single column would. init() clears the setting for the next test.
        PageTemplates::setMuBanType(QStringLiteral("xuanzeti"), 2);
        add({kPanDuan, "地球绕着太阳转。", {}, {}, true});
        add({kDuoXuan, "下面会飞的动物有（）", {"燕子", "金鱼", "蜻蜓", "小狗"}, {"1", "3"}});
        m_editor->resize(870, 600);
        m_editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_editor));
        auto *area = m_editor->findChild<QScrollArea *>("scrollArea");
        QVERIFY(area);
        // The scroll range is settled by the layout, so it is waited for. A maximum of 0 means
        // that nothing reaches beyond the right edge.
        QTRY_COMPARE(area->horizontalScrollBar()->maximum(), 0);
        const QRect view = area->viewport()->rect();
        for (QFrame *card : m_editor->cards()) {
            for (const char *button : {"^label_bianJi_", "^label_shanchu_"}) {
                QLabel *label = card->findChildren<QLabel *>(QRegularExpression(button)).value(0);
                QVERIFY(label);
                const QRect at(label->mapTo(area->viewport(), QPoint(0, 0)), label->size());
                // A button may lie wholly below or above the visible part, since scrolling down is
                // allowed. One that is at a visible height must be inside entirely, so a button
                // cut off at the side fails.
                QVERIFY2(view.contains(at) || at.top() >= view.bottom() || at.bottom() <= 0,
                         qPrintable(QStringLiteral("%1 at %2,%3, view %4 wide").arg(label->objectName())
                                        .arg(at.x()).arg(at.y()).arg(view.width())));
                // Checked against the card too, because a button could be inside the page area and
                // still be clipped by its own card.
                QVERIFY(card->rect().contains(QRect(label->mapTo(card, QPoint(0, 0)), label->size())));
            }
        }
    }

    void oneCardOfEachType()
    {
        PageTemplates::setMuBanType(QStringLiteral("xuanzeti"), 2);
        add({kPanDuan, "地球绕着太阳转。", {}, {}, true});
        add({kDanXuan, "“春眠不觉晓”的下一句是（）", {"处处闻啼鸟", "夜来风雨声", "花落知多少"}, {"1"}});
        add({kDuoXuan, "下面会飞的动物有（）", {"燕子", "金鱼", "蜻蜓", "小狗"}, {"1", "3"}});
        add({kTianKong, "春天来了，小草_了，桃花_了。", {}, {"绿,红"}});
        add({kXuanZeTianKong, "选词填空", {"（）的天空", "（）的草地"}, {"蓝蓝", "绿绿"}});
        QCOMPARE(m_editor->cards().size(), 5);
        const QStringList titles = {"【判断题】地球绕着太阳转。", "【单选题】“春眠不觉晓”的下一句是（）",
                                    "【多选题】下面会飞的动物有（）", "【填空题】春天来了，小草_了，桃花_了。",
                                    "【选择填空题】选词填空"};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(cardTitle(i), titles.at(i));
            QCOMPARE(m_editor->cards().at(i)->findChildren<QLabel *>(QRegularExpression("^label_kewen_")).value(0)->text(),
                     QStringLiteral("天地人"));
        }
        // Two columns of options: the third option stands in the second row.
        auto *grid = m_editor->cards().at(1)->findChildren<QGridLayout *>(QRegularExpression("^gridLayoutTiMu_")).value(0);
        // One variable takes both the row span and the column span, as neither is looked at. Row
        // and column start at -1 so that an unfilled result cannot pass for a position.
        int row = -1, column = -1, span = 0;
        grid->getItemPosition(grid->indexOf(m_editor->cards().at(1)->findChildren<QLabel *>(QRegularExpression("^label_daan_\\d+_3$")).value(0)),
                              &row, &column, &span, &span);
        // The options begin in grid row 1: the first two fill it, and the third goes to row 2,
        // column 0.
        QCOMPARE(row, 2);
        QCOMPARE(column, 0);
        m_editor->resize(1150, 900);
        m_editor->show();
        shoot(m_editor, "exercise-page");
    }

    // The classification line shows each caption in the place before its value, in the
    // line's grey, and each value beside it.
    void footerShowsCaptionsBeforeValues()
    {
        add({kPanDuan, "地球绕着太阳转。", {}, {}, true});
        m_editor->resize(1150, 600);
        m_editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_editor));
        QFrame *card = m_editor->cards().first();
        auto *footer = card->findChildren<QFrame *>(QRegularExpression("^horizontalFrameXiaBiao_")).value(0);
        QVERIFY(footer);
        QLabel *grade = card->findChildren<QLabel *>(QRegularExpression("^label_nianji_")).value(0);
        QLabel *lesson = card->findChildren<QLabel *>(QRegularExpression("^label_kewen_")).value(0);
        QVERIFY(grade && lesson);
        // Waits for the layout to move the grade to its place; before that, its x says nothing
        // about the room left for the caption.
        QTRY_VERIFY_WITH_TIMEOUT(grade->x() >= 80, 5000);
        QCOMPARE(lesson->text(), QStringLiteral("天地人"));
        const QImage shot = footer->grab().toImage();
        // Ink of the caption between the line's start and the grade, and between the grade
        // and the lesson.
        auto inkIn = [&shot](int from, int to) {
            int ink = 0;
            // The range is clamped to the picture, since a start such as lesson->x() - 80 could be
            // negative and pixelColor() takes only points inside the image.
            for (int x = qMax(0, from); x < qMin(to, shot.width()); ++x) {
                for (int y = 0; y < shot.height(); ++y) {
                    const QColor c = shot.pixelColor(x, y);
                    // Counts a pixel that is clearly darker than white and nearly grey: red below
                    // 235 and within 30 of blue. White, with red 255, is not counted, nor is a
                    // strongly tinted colour.
                    ink += c.red() < 235 && qAbs(c.red() - c.blue()) < 30 ? 1 : 0;
                }
            }
            return ink;
        };
        // A few stray pixels are not enough; more than 20 are asked for, so that an empty stretch
        // does not pass as a caption.
        QVERIFY(inkIn(0, grade->x()) > 20);
        QVERIFY(inkIn(lesson->x() - 80, lesson->x()) > 20);
    }

    // A card's edit and delete buttons show their picture on the white card, and their other
    // picture while the pointer is on them.
    void cardButtonsShowTheirPictures_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("hoverPicture");
        QTest::newRow("edit") << "^label_bianJi_" << ":/zici/resource/image/zici/edit_n.png"
                              << ":/zici/resource/image/zici/edit_s.png";
        QTest::newRow("delete") << "^label_shanchu_" << ":/zici/resource/image/zici/del_table_n.png"
                                << ":/zici/resource/image/zici/del_table_s.png";
    }
    void cardButtonsShowTheirPictures()
    {
        QFETCH(QString, button);
        QFETCH(QString, picture);
        QFETCH(QString, hoverPicture);
        add({kPanDuan, "地球绕着太阳转。", {}, {}, true});
        m_editor->resize(1150, 600);
        m_editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_editor));
        QFrame *card = m_editor->cards().first();
        QLabel *label = card->findChildren<QLabel *>(QRegularExpression(button)).value(0);
        QVERIFY(label);
        // The button gets its size from the layout. Both its place and its size go into the
        // picture taken below, so the test waits for them to settle.
        QTRY_COMPARE(label->size(), QSize(52, 22));
        // Grabs the button's area from the card and not the button alone, so that the card's white
        // shows through its transparent parts. Each call paints anew and thus sees the current
        // hover state.
        auto shown = [&] {
            return PixelWork::converted(
                card->grab(QRect(label->mapTo(card, QPoint(0, 0)), label->size())).toImage(), QImage::Format_RGB32);
        };
        // The expected look: the picture drawn on white at its own size. near() rejects images of
        // different sizes, so a scaled or cropped picture fails as well.
        auto onWhite = [](const QString &path) {
            const QImage source(path);
            QImage out(source.size(), QImage::Format_RGB32);
            out.fill(Qt::white);
            QPainter painter(&out);
            painter.drawImage(0, 0, source);
            return out;
        };
        // Blending may round a channel by one.
        auto near = [](const QImage &a, const QImage &b) {
            if (a.size() != b.size())
                return false;
            for (int y = 0; y < a.height(); ++y) {
                for (int x = 0; x < a.width(); ++x) {
                    const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
                    if (qAbs(p.red() - q.red()) > 2 || qAbs(p.green() - q.green()) > 2
                        || qAbs(p.blue() - q.blue()) > 2)
                        return false;
                }
            }
            return true;
        };
        // Makes sure that the two pictures can be told apart at all; if they were alike, the hover
        // checks below would prove nothing.
        QVERIFY(!near(onWhite(picture), onWhite(hoverPicture)));
        QVERIFY(near(shown(), onWhite(picture)));
        // Sets the state Qt keeps for a widget under the pointer, so no real pointer has to be
        // moved. It is taken back afterwards to show that the normal picture returns.
        label->setAttribute(Qt::WA_UnderMouse, true);
        QVERIFY(near(shown(), onWhite(hoverPicture)));
        label->setAttribute(Qt::WA_UnderMouse, false);
        QVERIFY(near(shown(), onWhite(picture)));
    }

    void emptyPageIsBuiltInTheEmptyForm()
    {
        const QString file = m_dir.path() + "/empty/js/json.js";
        QVERIFY(writeBytes(file, "lx_Data = {}"));
        m_editor->load("lianxi", file);
        // save() reports success although the page was not changed and the file is left untouched.
        QVERIFY(m_editor->save("lianxi", file));
        // Only looked at: the template's file stays; its empty form is what the first edit writes.
        QCOMPARE(readBytes(file), QByteArray("lx_Data = {}"));
        // builtPage() maps a file's path to the text the editor would write for it, which makes
        // the empty form visible without an edit.
        QCOMPARE(m_editor->builtPage().value(file), ExercisePageFile::write({}, 1, 1).text().toUtf8());
    }

    // Saved and opened again in another editor: same questions, names restored; a loaded
    // question is found by its names in the wizard.
    void savedPageOpensAgain()
    {
        // These three are added before any file is open. load() replaces them with the empty page,
        // so they are added again below and the file ends up with three questions, not six.
        add({kPanDuan, "甲", {}, {}, true});
        add({kXuanZeTianKong, "选", {"（）（）"}, {"a,b"}});
        add({kDanXuan, "乙（）", {"x,y", "z"}, {"2"}});
        const QString file = m_dir.path() + "/round/js/json.js";
        QVERIFY(writeBytes(file, "lx_Data = {}"));
        m_editor->load("lianxi", file);
        add({kPanDuan, "甲", {}, {}, true});
        add({kXuanZeTianKong, "选", {"（）（）"}, {"a,b"}});
        add({kDanXuan, "乙（）", {"x,y", "z"}, {"2"}});
        QVERIFY(m_editor->save("lianxi", file));
        const QByteArray written = readBytes(file);

        // A second editor while the first still exists. Both work on the same global list, so from
        // here on the list holds what this one loaded.
        CLianXiTiMuDialog other;
        other.load("lianxi", file);
        // Opened and saved unchanged: the same bytes (the answer pool keeps its order).
        QVERIFY(other.save("lianxi", file));
        QCOMPARE(readBytes(file), written);
        // Added as true/false, choice fill-in, single choice, but read back by type: the choice
        // fill-in question now comes last.
        QCOMPARE(texts(), (QStringList{"甲", "乙（）", "选"}));
        QCOMPARE(g_lianXiTiMuList.at(1).xuanXiangList, (QStringList{"x,y", "z"}));
        QCOMPARE(g_lianXiTiMuList.at(2).xuanTianDaAnList, QStringList{"a,b"});
        for (const struLianXiTiMu &q : g_lianXiTiMuList) {
            // fakeReply() supplies the names again on loading, so this also covers the way back
            // from the file to a grade and lesson name.
            QCOMPARE(q.strNianJi, QStringLiteral("一年级"));
            QCOMPARE(q.strKeWen, QStringLiteral("天地人"));
        }
        QLabel *grade = other.cards().first()->findChildren<QLabel *>(QRegularExpression("^label_nianji_")).value(0);
        QCOMPARE(grade->text(), QStringLiteral("一年级"));

        // The wizard of the loaded question shows its grade and lesson by name.
        QString gradeShown, lessonShown;
        // This script only reads the two boxes and presses nothing, so the question stays as it
        // was loaded.
        m_boxes.script = [&](QDialog *dialog) {
            auto *wizard = qobject_cast<CAddTiMuStackDialog *>(dialog);
            gradeShown = child<QComboBox>(wizard->tiMuInfoDialog(), "comboBox_nianji")->currentText();
            lessonShown = child<QComboBox>(wizard->tiMuInfoDialog(), "comboBox_kewen")->currentText();
        };
        // Pressed by hand, since edit() works on the cards of m_editor and this card belongs to
        // the other editor.
        press(other.cards().first()->findChildren<QLabel *>(QRegularExpression("^label_bianJi_")).value(0));
        QCOMPARE(gradeShown, QStringLiteral("一年级"));
        QCOMPARE(lessonShown, QStringLiteral("天地人"));
    }

    void keepsTheEditorContract()
    {
        const QString file = m_dir.path() + "/contract/js/json.js";
        QVERIFY(writeBytes(file, "lx_Data = {}"));
        // The contract is checked on an editor that has a page open, not on one that was just
        // created.
        m_editor->load("lianxi", file);
        const QStringList problems = PageEditorContract::problems(m_editor);
        // The problems found become the failure message, so a broken rule is named in the test's
        // output.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
    }

    void pageKeysOpenTheirEditors_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("editorClass");
        QTest::newRow("lianxi") << "lianxi" << "CLianXiTiMuDialog";
        // Two keys lead to the same editor class, so the table cannot be read backwards from class
        // to key.
        QTest::newRow("wNull1") << "wNull1" << "CTianKongTwoDialog";
        QTest::newRow("wNull2") << "wNull2" << "CTianKongTwoDialog";
        QTest::newRow("lianyilian") << "lianyilian" << "CLianYiLianDialog";
        QTest::newRow("tianyitian") << "tianyitian" << "CTianYiTianDialog";
    }
    void pageKeysOpenTheirEditors()
    {
        QFETCH(QString, key);
        QFETCH(QString, editorClass);
        QCOMPARE(PageEditorTable::editorFor(key), editorClass);
        QVERIFY(PageEditorTable::isBuilt(editorClass));
        // create() hands over an editor without a parent owning it here, so the scoped pointer
        // deletes it at the end of the row, also when a check returns early.
        QScopedPointer<CPageEditorBase> editor(PageEditorTable::create(editorClass));
        QCOMPARE(editor->objectName(), editorClass);
        // The object name is plain data, while className() comes from the meta-object, so this
        // shows that the object really is of that class and not a base under its name.
        QCOMPARE(QString(editor->metaObject()->className()), editorClass);
    }
};

// Supplies main() with an application object, which the widgets need before the first editor is
// built, and runs the tests of the class.
QTEST_MAIN(TestCLianXiTiMuDialog)
#include "tst_clianxitimudialog.moc"
