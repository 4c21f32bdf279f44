// The new-question wizard against the local platform stand-in: grades and lessons come from
// the platform (requests 6017 and 6021), and the content steps refuse what they must.

#include <QtTest>

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTextEdit>

#include "caddpanduantidialog.h"
#include "caddtiankongtidialog.h"
#include "caddtimuinfodialog.h"
#include "caddtimustackdialog.h"
#include "caddxuanzetidialog.h"
#include "clianxitimudialog.h"
#include "exercisefixture.h"
#include "exerciseglobals.h"
#include "servicesettings.h"

using namespace exercisefixture;

// Drives the question wizard the way a user would, by pressing its labels and filling its fields,
// and checks what the steps show and what ends up in the global question records. Each test gets a
// fresh wizard from init(), already set up for a new question, and cleanup() destroys it. The
// small helpers act on that wizard: one picks a row, one reads a box, one moves on to the content
// step of a question type. The last test goes through the editor instead, which opens a wizard of
// its own that a script fills in.
class TestExerciseWizardStandin : public QObject
{
    Q_OBJECT

    Boxes m_boxes;
    CAddTiMuStackDialog *m_wizard = nullptr;

    // Asked of the wizard on every call, because m_wizard points to a new object in each test.
    CAddTiMuInfoDialog *info() const { return m_wizard->tiMuInfoDialog(); }
    QString box(const char *name) const { return child<QComboBox>(info(), name)->currentText(); }
    // Rows are labels named after their box plus a zero-based index, so label_comboBox_nianji_1 is
    // the second grade, 二年级.
    void row(const QString &name) { press(m_wizard->findChild<QLabel *>(name)); }
    // Leaves the classification step: the type must be picked before 下一步 is pressed, since it
    // decides which content step follows.
    void next(int type)
    {
        row(QStringLiteral("label_comboBox_leiXing_%1").arg(type));
        press(child<QLabel>(info(), "label_xiayibu"));
    }

private slots:
    void initTestCase()
    {
        // A failure in initTestCase makes Qt Test skip the tests, so a missing platform address
        // shows up here once and not as many odd mismatches.
        ServiceSettings::instance().reload();
        QVERIFY(!ServiceSettings::instance().apiBase().isEmpty());
        m_boxes.install();
    }
    void init()
    {
        m_wizard = new CAddTiMuStackDialog();
        // The mode is a global that outlives a wizard, so it is set again before each set-up.
        g_tiMuMode = QStringLiteral("new");
        m_wizard->initAddTiMu();
    }
    void cleanup()
    {
        delete m_wizard;
        // No event loop runs between the tests to carry out deleteLater() calls, so they are
        // flushed here and nothing leaks into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void gradesAndLessonsComeFromThePlatform()
    {
        QCOMPARE(info()->nianJiNames(), (QStringList{"一年级", "二年级", "三年级", "四年级", "五年级", "六年级"}));
        QCOMPARE(box("comboBox_nianji"), QStringLiteral("一年级"));
        QCOMPARE(info()->keWenNames(), (QStringList{"天地人", "金木水火土", "小小的船"}));
        QCOMPARE(box("comboBox_kewen"), QStringLiteral("天地人"));
        QCOMPARE(box("comboBox_leixing"), QStringLiteral("单选题"));
        QCOMPARE(box("comboBox_nandu"), QString());
        QCOMPARE(box("comboBox_kaodian"), QString());
        // A change of grade must replace the lessons too: row 1 gives 二年级 and its two lessons in
        // place of the three of 一年级.
        row("label_comboBox_nianji_1");
        QCOMPARE(box("comboBox_nianji"), QStringLiteral("二年级"));
        QCOMPARE(info()->keWenNames(), (QStringList{"小蝌蚪找妈妈", "我是什么"}));
        row("label_comboBox_nandu_4");
        QCOMPARE(box("comboBox_nandu"), QStringLiteral("简单"));
        m_wizard->show();
        shoot(m_wizard, "wizard-classification");
    }

    void gradeWithoutLessonsShowsNoLesson()
    {
        row("label_comboBox_nianji_3");
        QCOMPARE(box("comboBox_nianji"), QStringLiteral("四年级"));
        QCOMPARE(box("comboBox_kewen"), QStringLiteral("暂无课文"));
        // The box shows a placeholder text while the list behind it has no entries.
        QCOMPARE(info()->findChild<QListWidget *>("keWenListWidget")->count(), 0);
        QCOMPARE(box("comboBox_kaodian"), QString());
        // "下一步" still goes on, with these names.
        next(kPanDuan);
        // QCOMPARE wants the same type on both sides, hence the cast to the base class.
        QCOMPARE(m_wizard->currentStep(), static_cast<QWidget *>(m_wizard->panDuanTiDialog()));
        QCOMPARE(g_curTiMuInfo.strKeWen, QStringLiteral("暂无课文"));
        QCOMPARE(g_curTiMuInfo.strNianJi, QStringLiteral("四年级"));
    }

    void fillInWithMismatchedBlanksIsRefused()
    {
        next(kTianKong);
        CAddTianKongTiDialog *step = m_wizard->tianKongTiDialog();
        // Two blanks against the single answer 绿 below: 2 is not 1, so the step must refuse.
        child<QTextEdit>(step, "textEdit_timu")->setPlainText("春天_，秋天_");
        child<QTextEdit>(step, "textEdit_xuanxiang")->setPlainText("绿");
        press(child<QLabel>(step, "label_wancheng"));
        QLabel *message = child<QLabel>(step, "label_msg_error");
        // The wizard is not shown yet, so isVisible() would be false whatever the step did;
        // isHidden() tells whether the label itself was hidden.
        QVERIFY(!message->isHidden());
        QCOMPARE(message->text(), QStringLiteral("题目内容中的“_”与题目答案的数量不匹配，请重新输入"));
        // A refusal must leave what the teacher typed untouched.
        QCOMPARE(child<QTextEdit>(step, "textEdit_timu")->toPlainText(), QStringLiteral("春天_，秋天_"));
        QCOMPARE(child<QTextEdit>(step, "textEdit_xuanxiang")->toPlainText(), QStringLiteral("绿"));
        m_wizard->show();
        shoot(m_wizard, "wizard-fillin");
    }

    void choiceWithoutAnswerPlaceIsRefused()
    {
        next(kDanXuan);
        CAddXuanZeTiDialog *step = m_wizard->xuanZeTiDialog();
        child<QLineEdit>(step, "lineEdit")->setText("没有答案位置");
        // An option is filled in and marked as the answer, so that the missing （） in the question
        // is what gets reported.
        step->findChildren<QLineEdit *>(QRegularExpression("^lineEdit_xuanxiang_")).first()->setText("甲");
        step->findChildren<QAbstractButton *>(QRegularExpression("^radioButton_xuanze_")).first()->setChecked(true);
        press(child<QLabel>(step, "label_wancheng"));
        QLabel *message = child<QLabel>(step, "label_error_msg");
        QVERIFY(!message->isHidden());
        QCOMPARE(message->text(), QStringLiteral("答案输入区域必须是\"（）\""));
        press(child<QLabel>(step, "label_add_xuanxiang"));
        step->findChildren<QLineEdit *>(QRegularExpression("^lineEdit_xuanxiang_")).last()->setText("乙");
        m_wizard->show();
        // Taken before the wait below, while the message is still up.
        shoot(m_wizard, "wizard-choice");
        // Hidden again after a while.
        QTRY_VERIFY_WITH_TIMEOUT(message->isHidden(), 5000);
    }

    // The choice step at its fixed size shows 插入答案位置 whole, inside the box.
    void choiceStepShowsItsAnswerPlaceButtonWhole()
    {
        next(kDanXuan);
        CAddXuanZeTiDialog *step = m_wizard->xuanZeTiDialog();
        m_wizard->show();
        // Geometry is measured once the window is exposed, when the layout has been applied.
        QVERIFY(QTest::qWaitForWindowExposed(m_wizard));
        auto *place = child<QLabel>(step, "label_daan_position");
        // The label's position is relative to its parent, so it is mapped to the wizard before the
        // two rectangles are compared.
        const QRect inWizard(place->mapTo(m_wizard, QPoint(0, 0)), place->size());
        QVERIFY2(m_wizard->rect().contains(inWizard),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 in %5 wide").arg(inWizard.x()).arg(inWizard.y())
                                .arg(inWizard.width()).arg(inWizard.height()).arg(m_wizard->width())));
        // A little room on both sides: the text does not run into the border.
        const int text = place->fontMetrics().horizontalAdvance(place->text());
        // Four pixels more than the text: a text 80 wide needs a content width of at least 84.
        QVERIFY2(place->contentsRect().width() >= text + 4,
                 qPrintable(QStringLiteral("%1 for a text of %2").arg(place->contentsRect().width()).arg(text)));
        shoot(m_wizard, "wizard-choice-step");
    }

    // A question finished through the editor carries the platform's grade and lesson.
    void finishedQuestionCarriesThePlatformsNames()
    {
        CLianXiTiMuDialog editor;
        editor.clearLianXiTiMuLayout();
        // The script must be in place before onPushButtonAddTiMu(), as the question is expected to
        // be finished when that call returns. It works on the wizard it is handed; row() and
        // next() would press labels in m_wizard, which the editor does not use.
        m_boxes.script = [this](QDialog *dialog) {
            auto *wizard = qobject_cast<CAddTiMuStackDialog *>(dialog);
            // Grade before lesson, because the lesson rows depend on it: row 1 is 我是什么 under 二年级
            // but 金木水火土 under 一年级.
            press(wizard->findChild<QLabel *>("label_comboBox_nianji_1"));
            press(wizard->findChild<QLabel *>("label_comboBox_kewen_1"));
            press(wizard->findChild<QLabel *>("label_comboBox_leiXing_2"));
            press(child<QLabel>(wizard->tiMuInfoDialog(), "label_xiayibu"));
            child<QLineEdit>(wizard->panDuanTiDialog(), "lineEdit")->setText("小蝌蚪会变成青蛙");
            press(child<QLabel>(wizard->panDuanTiDialog(), "label_wancheng"));
        };
        editor.onPushButtonAddTiMu();
        QCOMPARE(g_lianXiTiMuList.size(), 1);
        QCOMPARE(g_lianXiTiMuList.first().strNianJi, QStringLiteral("二年级"));
        QCOMPARE(g_lianXiTiMuList.first().strKeWen, QStringLiteral("我是什么"));
        // Both indexes are zero-based, matching the rows pressed in the script.
        QCOMPARE(g_lianXiTiMuList.first().iNianJiIndex, 1);
        QCOMPARE(g_lianXiTiMuList.first().iKeWenIndex, 1);
        // The card in the editor must show the same lesson as the stored record.
        QCOMPARE(editor.cards().first()->findChildren<QLabel *>(QRegularExpression("^label_kewen_")).value(0)->text(),
                 QStringLiteral("我是什么"));
    }
};

QTEST_MAIN(TestExerciseWizardStandin)
#include "tst_exercisewizard_standin.moc"
