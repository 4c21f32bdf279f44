// The tone chooser: its choices from the server's phonetic table (the first 24, made once rows
// arrived), confirming and closing, and the dialog row the window finds it by.

#include "pinyinfixture.h"

#include "cdatainterface.h"
#include "cshengdiaochoosedialog.h"
#include "pageeditortable.h"
#include "pinyinlookups.h"

#include <QRadioButton>

using namespace PinYinFixture;

namespace {

// The chooser gets its tones in one of two ways: from the service, where the statement log shows
// how often it asked, or from a reply source set in the test, which fixes the number of rows.
// setShengDiaoLayout asks and builds the radio buttons; once they exist, calling it again changes
// nothing, while an empty reply leaves it free to ask again. Confirming passes the checked tone on
// through the global g_shengDiaoText, and the dialog's result tells confirming from closing. The
// statement here is matched whole, so it has to be spelled exactly as the program sends it.
const QString kAllTones = QStringLiteral("SELECT id, yinbiao, shengdiao from yinbiao_info where 1=1");

// A reply of n phonetic rows, "t1" .. "tn".
QString rows(int n)
{
    // For n = 2 the list becomes {"id":1,...,"shengdiao":"t1"},{"id":2,...,"shengdiao":"t2"}. The
    // separator goes in as %1 and is empty for the first row; %2 occurs twice and one arg call
    // fills both. The numbered tones let a test see which rows were taken.
    QString list;
    for (int i = 1; i <= n; ++i)
        list += QStringLiteral("%1{\"id\":%2,\"yinbiao\":\"a\",\"shengdiao\":\"t%2\"}").arg(i > 1 ? "," : "").arg(i);
    return QStringLiteral("{\"Code\":0,\"Info\":[%1]}").arg(list);
}

QStringList texts(const QList<QRadioButton *> &radios)
{
    QStringList list;
    for (QRadioButton *r : radios)
        list << r->text();
    return list;
}

} // namespace

class TstShengDiaoChooserStandin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ServiceSettings::instance().reload();
        QVERIFY(!apiBase().isEmpty());
    }
    void init() { resetFaults(); }
    // An empty source takes the test's lambda out again, also after a failure. One of them refers
    // to a local counter, which is gone once its test returns.
    void cleanup() { CDataInterface::setReplySource({}); }

    void theServersTableGivesTheFirst24AndIsAskedOnce()
    {
        const QList<struYinBiaoInfo> table = PinYinLookups::allTones();
        // The table must hold more than 24 rows, or the limit would not be put to the test.
        QVERIFY(table.size() > 24);
        QStringList first24;
        for (int i = 0; i < 24; ++i)
            first24 << table.at(i).shengdiao;

        // The window finds the chooser by name in the page table's dialog rows.
        std::unique_ptr<QDialog> made(PageEditorTable::createDialog("CShengDiaoChooseDialog"));
        // The table returns a plain QDialog. The cast gives null if the name is tied to another
        // class, while made remains the owner.
        auto *chooser = qobject_cast<CShengDiaoChooseDialog *>(made.get());
        QVERIFY(chooser);
        QCOMPARE(chooser->objectName(), QStringLiteral("CShengDiaoChooseDialog"));
        // Read after allTones, so a statement sent by that call is already counted and only the
        // two openings add to the difference.
        const int before = loggedExactly(kAllTones);
        PageEditorTable::prepareDialog("CShengDiaoChooseDialog", chooser);
        QCOMPARE(texts(chooser->choices()), first24);
        QCOMPARE(chooser->choices().first()->objectName().left(6), QStringLiteral("radio_"));
        // Serves two ends: it appears in the screenshot, and it shows later whether the buttons
        // were kept, since rebuilt ones would come back unchecked.
        chooser->choices().at(2)->setChecked(true);
        chooser->resize(527, 403);
        screenshot(chooser, "tone-chooser");

        // A second opening sends no request and keeps the earlier check.
        PageEditorTable::prepareDialog("CShengDiaoChooseDialog", chooser);
        QCOMPARE(loggedExactly(kAllTones) - before, 1);
        QCOMPARE(chooser->choices().size(), 24);
        QVERIFY(chooser->choices().at(2)->isChecked());
    }

    void anEmptyReplyLetsTheNextOpeningAskAgain()
    {
        // The fault holds for the first matching query only: the first call below gets no rows and
        // the second gets the table.
        QVERIFY(switchFault("no_rows", "from yinbiao_info where 1=1", 1));
        CShengDiaoChooseDialog chooser;
        const int before = loggedStatements("from yinbiao_info where 1=1").size();
        chooser.setShengDiaoLayout();
        QVERIFY(chooser.choices().isEmpty());
        // An answer without rows does not count as made. If it did, one bad reply would leave the
        // chooser empty for as long as it lives.
        QVERIFY(!chooser.choicesMade());
        chooser.setShengDiaoLayout();
        QCOMPARE(chooser.choices().size(), 24);
        QVERIFY(chooser.choicesMade());
        QCOMPARE(loggedStatements("from yinbiao_info where 1=1").size() - before, 2);
    }

    void atMost24Choices_data()
    {
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<int>("shown");
        // One row count above the limit, one exactly on it and one below, where all the rows are
        // shown.
        QTest::newRow("30 rows") << 30 << 24;
        QTest::newRow("24 rows") << 24 << 24;
        QTest::newRow("3 rows") << 3 << 3;
    }
    void atMost24Choices()
    {
        QFETCH(int, rowCount);
        QFETCH(int, shown);
        int asked = 0;
        // Every request is counted, whatever its code, but only the phonetic query without a final
        // gets rows. Any other request gets an empty string, so a wrong query shows up as missing
        // choices.
        CDataInterface::setReplySource([&asked, rowCount](int code, const struSqlParam &p) {
            ++asked;
            return code == KEY_SQL_QUERYYINBIAO && p.strParam1.isEmpty() ? rows(rowCount) : QString();
        });
        CShengDiaoChooseDialog chooser;
        chooser.setShengDiaoLayout();
        chooser.setShengDiaoLayout();
        QCOMPARE(asked, 1);
        const QStringList got = texts(chooser.choices());
        QCOMPARE(got.size(), shown);
        QCOMPARE(got.first(), QStringLiteral("t1"));
        // With 30 rows the last choice is t24, so the rows are taken from the start and in the
        // order of the reply.
        QCOMPARE(got.last(), QStringLiteral("t%1").arg(shown));
    }

    void confirmingAndClosing()
    {
        CDataInterface::setReplySource([](int, const struSqlParam &) { return rows(4); });
        CShengDiaoChooseDialog chooser;
        chooser.setShengDiaoLayout();
        auto pressLabel = [&chooser](const char *name) { press(chooser.findChild<QLabel *>(name)); };

        // Confirmed without a choice: an empty text, accepted.
        g_shengDiaoText = "old";
        pressLabel("label_queding");
        // The dialog is never run with exec. Pressing the label sets the result, which can be read
        // directly afterwards.
        QCOMPARE(chooser.result(), int(QDialog::Accepted));
        QCOMPARE(g_shengDiaoText, QString());

        chooser.choices().at(1)->setChecked(true);
        chooser.choices().at(3)->setChecked(true);   // one choice at a time
        QVERIFY(!chooser.choices().at(1)->isChecked());
        // The first confirmation left the result at Accepted. It is set back so that the next
        // check can only pass if the second press sets it anew.
        chooser.setResult(QDialog::Rejected);
        pressLabel("label_queding");
        QCOMPARE(chooser.result(), int(QDialog::Accepted));
        // Index 3 is the fourth row, t4. The choice at index 1 was checked first and has left
        // nothing behind.
        QCOMPARE(g_shengDiaoText, QStringLiteral("t4"));

        // Closed: rejected, the text as it was.
        pressLabel("label_popup_close");
        QCOMPARE(chooser.result(), int(QDialog::Rejected));
        QCOMPARE(g_shengDiaoText, QStringLiteral("t4"));
    }
};

QTEST_MAIN(TstShengDiaoChooserStandin)
#include "tst_shengdiaochooser_standin.moc"
