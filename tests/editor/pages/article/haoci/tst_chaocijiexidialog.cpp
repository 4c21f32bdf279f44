// The good-word analysis pop-up: the analysis of one word kept under its identity, texts as
// typed (spaces, empty lines), the picture in the page's own folder, deleting the analysis.

#include "../articlefixture.h"
#include "chaocijiexidialog.h"
#include "haocipagefile.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace articlefixture;

// Works the analysis pop-up on its own, without the editor behind it. open() gives it an identity,
// the pop-up shows the entry of g_haoCiJieXiList with that identity, and confirming writes the
// entry back, so the tests read their results from that global list. One pop-up object serves
// several visits in a test, which is how leftovers of an earlier visit would show. The pictures
// are real files in pictureFolder(), which depends on the opened page, so init() opens a page
// before anything else.
class TstCHaoCiJieXiDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_folder;
    Boxes *m_boxes = nullptr;
    CHaoCiJieXiDialog *m_popUp = nullptr;

    QPlainTextEdit *text() { return m_popUp->findChild<QPlainTextEdit *>("textEdit_neirong"); }
    QLabel *label(const char *name) { return m_popUp->findChild<QLabel *>(name); }
    // InitDialog() has to come before show() on every visit, since it changes the word and must
    // drop what the last visit left, such as the error hint.
    void open(const QString &id)
    {
        m_popUp->InitDialog(id);
        m_popUp->show();
    }
    // Clicking does not always close the pop-up: with neither text nor picture it stays open and
    // shows its hint.
    void save() { m_popUp->findChild<QPushButton *>("pushButton_queren")->click(); }

private slots:
    void init()
    {
        openPage(m_dir.path(), "nice3003", "/nice/");
        m_folder = CHaoCiJieXiDialog::pictureFolder();
        QVERIFY(m_folder.endsWith("/nice3003/nice/images/"));
        g_haoCiJieXiList.clear();
        m_boxes = new Boxes;
        m_popUp = new CHaoCiJieXiDialog();
    }
    void cleanup()
    {
        delete m_popUp;
        delete m_boxes;
    }

    void textsAreStoredAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("lines");
        // Spaces count as text, so this is stored and not refused like the empty box in
        // emptyAnalysisIsRefused().
        QTest::newRow("spaces only") << "   " << QStringList{"   "};
        // The text is split at line breaks and empty lines are kept: two breaks in a row give
        // three entries with an empty one in the middle.
        QTest::newRow("three lines, the middle empty") << "一\n\n三" << QStringList({"一", "", "三"});
        QTest::newRow("hostile") << hostile() << QStringList{hostile()};
    }
    void textsAreStoredAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, lines);
        open("1_000001");
        text()->setPlainText(typed);
        // Accepted is 1 and Rejected is 0, so a result of -1 proves that the value checked next
        // was set by this visit.
        m_popUp->setResult(-1);   // not answered yet
        save();
        QCOMPARE(m_popUp->result(), int(QDialog::Accepted));
        QVERIFY(!m_popUp->isVisible());
        QCOMPARE(g_haoCiJieXiList.size(), 1);
        QCOMPARE(g_haoCiJieXiList.first().iconArr, lines);
        QCOMPARE(g_haoCiJieXiList.first().nIndex, QString("1_000001"));
        // Saved again for the same word: the one entry changes.
        open("1_000001");
        QCOMPARE(text()->toPlainText(), typed);
        text()->setPlainText("改");
        save();
        // Saving under an identity that is already in the list replaces its entry; a second entry
        // would leave two analyses for one word.
        QCOMPARE(g_haoCiJieXiList.size(), 1);
        QCOMPARE(g_haoCiJieXiList.first().iconArr, QStringList{"改"});
    }

    void emptyAnalysisIsRefused()
    {
        open("w");
        save();
        QVERIFY(g_haoCiJieXiList.isEmpty());
        QVERIFY(label("label_error")->isVisible());
        QVERIFY(m_popUp->isVisible());
        // The hint belongs to that visit.
        open("w");
        QVERIFY(!label("label_error")->isVisible());
    }

    void pictureWithoutText()
    {
        open("w");
        QSignalSpy asks(m_popUp, &CHaoCiJieXiDialog::uploadResourceFileSignal);
        press(label("label_tupian_upload"));
        QCOMPARE(asks.first(), QVariantList({"nice", 1, 0}));
        QVERIFY(writePicture(m_folder + "p.png"));
        // A path outside the page's picture folder must not be taken, because the entry stores
        // only the file name and the page could not find the picture.
        m_popUp->importFileSucceed(m_dir.path() + "/outside.png", "outside.png");
        QCOMPARE(m_popUp->pictureName(), QString());
        m_popUp->importFileSucceed(m_folder + "p.png", "p.png");
        // isVisibleTo() asks whether the label would show inside the pop-up, whatever the state of
        // the window itself.
        QVERIFY(label("label_delete_tupian")->isVisibleTo(m_popUp));
        save();
        // A picture is enough to pass the check for an empty analysis, and the empty text is then
        // stored as one empty line, not as an empty list.
        QCOMPARE(g_haoCiJieXiList.first().iconArr, QStringList{""});
        QCOMPARE(g_haoCiJieXiList.first().img, QString("p.png"));
        // Deleting the picture and closing: the file goes, the entry still names it.
        open("w");
        press(label("label_delete_tupian"));
        // The file is removed at the press, before the pop-up is answered, so closing does not
        // bring it back.
        QVERIFY(!QFile::exists(m_folder + "p.png"));
        m_popUp->setResult(-1);
        press(label("label_popup_close"));
        QCOMPARE(m_popUp->result(), int(QDialog::Rejected));
        QCOMPARE(g_haoCiJieXiList.first().img, QString("p.png"));
    }

    void deleteAsksFirst()
    {
        struTanKuangInfo a;
        a.nIndex = "w";
        a.iconArr = QStringList{"解析"};
        g_haoCiJieXiList = {a};
        open("w");
        // With this setting the question is answered with no. The pop-up closes all the same, but
        // the entry stays.
        m_boxes->okBoxes = false;
        press(label("label_shanchu"));
        QCOMPARE(m_boxes->notices, QStringList{"是否删除?"});
        QVERIFY(!m_popUp->isVisible());
        QCOMPARE(g_haoCiJieXiList.size(), 1);
        open("w");
        m_boxes->okBoxes = true;
        press(label("label_shanchu"));
        QVERIFY(g_haoCiJieXiList.isEmpty());
        // A word without an analysis: the list stays as it was.
        g_haoCiJieXiList = {a};
        open("other");
        // Deleting goes by identity: "other" has no entry, so the one of "w" must not be taken in
        // its place.
        press(label("label_shanchu"));
        QCOMPARE(g_haoCiJieXiList.size(), 1);
    }

    // The pop-up as the teacher sees it: the lines as typed, markup as text, its picture.
    void shownPopUp()
    {
        QVERIFY(writePicture(m_folder + "niao.png"));
        struTanKuangInfo a;
        a.nIndex = "w";
        a.iconArr = QStringList{"形容春天的美好景象。", "", "<b>不是粗体</b>"};
        a.img = "niao.png";
        g_haoCiJieXiList = {a};
        open("w");
        const QImage shot = screenshot(m_popUp, "haoci-popup");
        QCOMPARE(shotSize(shot), QSize(400, 426));
        QVERIFY(hasContent(shot));
        const QStringList texts = shownTexts(m_popUp);
        // The three stored lines are joined with line breaks, so the empty middle one appears as a
        // blank line.
        for (const QString &shown : {QString("好词解析"), QString("形容春天的美好景象。\n\n<b>不是粗体</b>")})
            QVERIFY2(texts.contains(shown), qPrintable(shown + " not in: " + texts.join(" | ")));
    }
};

QTEST_MAIN(TstCHaoCiJieXiDialog)
#include "tst_chaocijiexidialog.moc"
