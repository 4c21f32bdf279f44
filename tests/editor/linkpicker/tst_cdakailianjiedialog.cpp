// The link target picker on a course given in the globals: the four columns fill as units,
// lessons and columns are pressed; confirming hands over the page picked last with the column
// pressed last; closing hands over nothing.

#include <QtTest>
#include <QLabel>
#include <QLayout>

#include "cdakailianjiedialog.h"
#include "editorglobals.h"

namespace {

// The id goes into both the record and its object name, so page(3003, …) is named
// label_tupian_wenzhang_3003. lanMuId is what the record itself claims, which need not be the
// column that holds it.
struKeWenNeiRongInfo page(int id, const QString &text, int lanMuId)
{
    struKeWenNeiRongInfo p;
    p.iNeiRongId = id;
    p.strNeiRongText = text;
    p.strObjName = "label_tupian_wenzhang_" + QString::number(id);
    p.iLanMuId = lanMuId;
    return p;
}

// Overwrites both global lists, so each test starts from the same course whatever an earlier one
// changed.
void setCourse()
{
    struDanYuanInfo one;
    one.iDanYuanNo = 1;
    one.strDanYuanTitle = "第一单元";
    // Titles and ids pair up by position: 找春天 is second in both lists, so its id is 1002. The ids
    // are strings here and numbers in iKeWenId below.
    one.keWenTitleList = {"古诗二首", "找春天"};
    one.keWenIdList = {"1001", "1002"};
    // Has no lessons, for the test of empty columns and for emptying the columns after a pick.
    struDanYuanInfo two;
    two.iDanYuanNo = 2;
    two.strDanYuanTitle = "第二单元";
    danYuanInfoList = {one, two};

    struKeWenLanMu preview;
    preview.iLanMuId = 2001;
    preview.strLanMuText = "预习";
    // A page whose record names another column: the picked column counts.
    preview.neiRongList = {page(3001, "课文", 9999), page(3002, "填空", 2001)};
    struKeWenLanMu practice;
    practice.iLanMuId = 2002;
    practice.strLanMuText = "练习";
    practice.neiRongList = {page(3003, "连线", 2002)};
    struKeWenNeiRong lesson;
    lesson.iKeWenId = 1001;
    lesson.lanMuList = {preview, practice};
    struKeWenNeiRong empty;
    empty.iKeWenId = 1002;
    keWenNeiRongList = {lesson, empty};
}

} // namespace

// QtTest calls init and cleanup around every test function and every data row, so no pick or
// emitted record carries over from one to the next.
class TstCDaKaiLianJieDialog : public QObject
{
    Q_OBJECT

private:
    CDaKaiLianJieDialog *m_picker = nullptr;
    // Records received from setKeWenLianJieSignal since init, oldest first.
    QList<struKeWenNeiRongInfo> m_emitted;

    // The labels of a layout in layout order. Spacers and other items that are not labels are
    // skipped. The name must be that of a layout in the picker, as the result of the search is
    // used directly.
    QList<QLabel *> labels(const char *layout) const
    {
        QList<QLabel *> list;
        QLayout *l = m_picker->findChild<QLayout *>(layout);
        for (int i = 0; i < l->count(); ++i) {
            if (auto *label = qobject_cast<QLabel *>(l->itemAt(i)->widget()))
                list << label;
        }
        return list;
    }
    QStringList texts(const char *layout) const
    {
        QStringList list;
        for (QLabel *label : labels(layout))
            list << label->text();
        return list;
    }
    // Clicks the first label with exactly this text and returns at once, since a click may refill
    // columns. QFAIL leaves only this helper: the test is marked failed, but its next lines still
    // run.
    void press(const char *layout, const QString &text)
    {
        for (QLabel *label : labels(layout)) {
            if (label->text() == text) {
                QTest::mouseClick(label, Qt::LeftButton);
                return;
            }
        }
        QFAIL(qPrintable("no label " + text));
    }
    void pressNamed(const char *name) { QTest::mouseClick(m_picker->findChild<QLabel *>(name), Qt::LeftButton); }
    // What the owner does on each opening.
    void open()
    {
        m_picker->clearAllLayout();
    }

private slots:
    // The course is set before the picker exists, and a test that alters it must do so before
    // open(). The picker has no parent, so cleanup deletes it.
    void init()
    {
        setCourse();
        m_emitted.clear();
        m_picker = new CDaKaiLianJieDialog();
        connect(m_picker, &CDaKaiLianJieDialog::daKaiLianJieSignal, m_picker, &CDaKaiLianJieDialog::addDanYuanInfo);
        // Both objects live in the same thread, so the record is in m_emitted by the time a press
        // returns and no test has to wait for it.
        connect(m_picker, &CDaKaiLianJieDialog::setKeWenLianJieSignal, this,
                [this](struKeWenNeiRongInfo info) { m_emitted << info; });
    }
    void cleanup()
    {
        delete m_picker;
        danYuanInfoList.clear();
        keWenNeiRongList.clear();
    }

    void theFormAndItsLook()
    {
        QCOMPARE(m_picker->objectName(), QStringLiteral("CDaKaiLianJieDialog"));
        QCOMPARE(m_picker->windowTitle(), QStringLiteral("打开链接"));
        QVERIFY(m_picker->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(m_picker->findChild<QLabel *>("label_3")->text(), QStringLiteral("链接到当前项目的某个页面"));
        QCOMPARE(m_picker->findChild<QLabel *>("label_queren")->text(), QStringLiteral("确认"));
    }

    // Unit, lesson and page names come from the course files: a name is drawn as written.
    void namesShowAsText()
    {
        danYuanInfoList[0].strDanYuanTitle = QStringLiteral("<h1>第一单元</h1>");
        open();
        QLabel *first = labels("verticalLayout_danyuan").first();
        QCOMPARE(first->text(), QStringLiteral("<h1>第一单元</h1>"));
        // text() returns the tags either way, so only the drawing can tell. The label is grabbed
        // as the picker made it, then again with plain text forced. Equal images mean it was plain
        // already; under Qt's default automatic format the h1 would be drawn as a heading.
        const QImage shown = first->grab().toImage();
        first->setTextFormat(Qt::PlainText);
        QCOMPARE(shown, first->grab().toImage());
    }

    void drillingDownToAPage()
    {
        open();
        QCOMPARE(texts("verticalLayout_danyuan"), (QStringList{"第一单元", "第二单元"}));
        QLabel *first = labels("verticalLayout_danyuan").first();
        QCOMPARE(first->size(), QSize(121, 40));
        // Row 0 and unit number 1; the lesson name checked below, kewen_1_1002, likewise joins row
        // 1 and lesson id 1002.
        QCOMPARE(first->objectName(), QStringLiteral("danyuan_0_1"));

        press("verticalLayout_danyuan", "第一单元");
        // The pointer was taken before the press, so this also relies on a press keeping the unit
        // labels and only restyling them.
        QCOMPARE(first->styleSheet(), QStringLiteral("background-color:#CEE5FF;color:#3394FF;"));
        QCOMPARE(labels("verticalLayout_danyuan").at(1)->styleSheet(), QStringLiteral("color:#646464"));
        QCOMPARE(texts("verticalLayout_kewen"), (QStringList{"古诗二首", "找春天"}));
        QCOMPARE(labels("verticalLayout_kewen").at(1)->objectName(), QStringLiteral("kewen_1_1002"));
        press("verticalLayout_kewen", "古诗二首");
        QCOMPARE(texts("verticalLayout_lanmu"), (QStringList{"预习", "练习"}));
        press("verticalLayout_lanmu", "预习");
        QCOMPARE(texts("verticalLayout_neirong"), (QStringList{"课文", "填空"}));
        press("verticalLayout_neirong", "课文");
        pressNamed("label_queren");

        QCOMPARE(m_emitted.size(), 1);
        QCOMPARE(m_emitted.first().iNeiRongId, 3001);
        QCOMPARE(m_emitted.first().strNeiRongText, QStringLiteral("课文"));
        // The column pressed, not the one the record named.
        QCOMPARE(m_emitted.first().iLanMuId, 2001);
    }

    // Covers two kinds of empty: a unit without lessons, and a lesson that has a record but no
    // columns in it.
    void emptyUnitsAndLessonsGiveEmptyColumns()
    {
        open();
        press("verticalLayout_danyuan", "第二单元");
        QVERIFY(texts("verticalLayout_kewen").isEmpty());
        press("verticalLayout_danyuan", "第一单元");
        press("verticalLayout_kewen", "找春天");
        QVERIFY(texts("verticalLayout_lanmu").isEmpty());
    }

    void confirmingKeepsThePagePickedLast()
    {
        // Before any pick: an empty record.
        open();
        pressNamed("label_queren");
        QCOMPARE(m_emitted.size(), 1);
        // Confirming still emits without a pick; the record then has no text and id 0.
        QCOMPARE(m_emitted.last().strNeiRongText, QString());
        QCOMPARE(m_emitted.last().iNeiRongId, 0);

        open();
        press("verticalLayout_danyuan", "第一单元");
        press("verticalLayout_kewen", "古诗二首");
        press("verticalLayout_lanmu", "练习");
        press("verticalLayout_neirong", "连线");
        // Another unit empties the columns but keeps the pick.
        press("verticalLayout_danyuan", "第二单元");
        QVERIFY(texts("verticalLayout_neirong").isEmpty());
        pressNamed("label_queren");
        QCOMPARE(m_emitted.last().iNeiRongId, 3003);

        // A later opening without a new pick hands the same page over.
        open();
        // Opening again empties the columns but not the pick: page 3003 and its column 2002 both
        // outlast it.
        QVERIFY(texts("verticalLayout_kewen").isEmpty());
        pressNamed("label_queren");
        QCOMPARE(m_emitted.last().iNeiRongId, 3003);
        QCOMPARE(m_emitted.last().iLanMuId, 2002);
    }

    void closingHandsNothingOver_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("close") << "label_popup_close";
        QTest::newRow("cancel") << "label_quxiao";
    }
    // A page is picked first, so an empty m_emitted shows that closing withheld it and not that
    // there was nothing to hand over.
    void closingHandsNothingOver()
    {
        QFETCH(QString, button);
        open();
        press("verticalLayout_danyuan", "第一单元");
        press("verticalLayout_kewen", "古诗二首");
        press("verticalLayout_lanmu", "预习");
        press("verticalLayout_neirong", "填空");
        QSignalSpy finished(m_picker, &QDialog::finished);
        // QDialog turns a close event into a rejection only while it is visible, so the picker is
        // shown before the click.
        m_picker->show();
        QTest::mouseClick(m_picker->findChild<QLabel *>(button), Qt::LeftButton);
        QVERIFY(m_emitted.isEmpty());
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(TstCDaKaiLianJieDialog)
#include "tst_cdakailianjiedialog.moc"
