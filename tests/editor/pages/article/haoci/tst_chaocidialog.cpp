// The good-words editor: the ni_data file, words with pinyin and red words with their analyses,
// cards added, deleted and dragged, each page's own analyses, hostile text, damaged files and
// the window's pinyin and tone tools.

#include "../articlefixture.h"
#include "chaocidialog.h"
#include "chaocijiexidialog.h"
#include "flowlayout.h"
#include "haocipagefile.h"
#include "pagedatafile.h"
#include "pageeditorcontract.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

using namespace articlefixture;

// Drives a real CHaoCiDialog over a ni_data file on disk: a test writes the file, loads it, works
// the cards through their object names, then compares words, identities and the bytes saved again.
// The analyses live beside the editor in the global g_haoCiJieXiList, which loading fills and
// saving writes out, so each test starts by clearing it. A card is found by its position in
// identities(), whose entry ends the names of the card's widgets. Pop-ups and messages are
// answered by Boxes: its script gets the dialog while the press that opened it is still running,
// and its notices are kept for checking.
class TstCHaoCiDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_file;
    Boxes *m_boxes = nullptr;
    CHaoCiDialog *m_editor = nullptr;

    // Writes through setHaoCiValue() and not save(), because save() may leave the file as it is
    // and still return true, as the truncated-file test shows. It overwrites m_file, so a later
    // load of m_file reads this output.
    QByteArray saved()
    {
        m_editor->setHaoCiValue(m_file);
        return readBytes(m_file);
    }
    // Looked up anew on every call, since loading and deleting change the cards and an identity is
    // part of the widget's name. The position must be below identities().size(), as at() does not
    // accept another.
    QTextEdit *wordBox(int i)
    {
        return m_editor->findChild<QTextEdit *>("textEdit_zici_" + m_editor->identities().at(i));
    }
    // The role is the middle part of the name: "delete" for the first fixture card, whose identity
    // is 0_001, finds label_delete_0_001.
    QLabel *cardLabel(const QString &role, int i)
    {
        return m_editor->findChild<QLabel *>("label_" + role + "_" + m_editor->identities().at(i));
    }
    // QVERIFY in a helper leaves only the helper: after a failed write the test is marked as
    // failed but its remaining lines still run, on an editor that was not loaded.
    void load(const QByteArray &bytes)
    {
        QVERIFY(writeBytes(m_file, bytes));
        m_editor->load("nice", m_file);
        // Handles the events the load has queued, such as layout requests, before a test reads a
        // card's position or drags it.
        QCoreApplication::processEvents();
    }

private slots:
    // Runs before each test and, in a data-driven test, before each row, so no card, analysis or
    // file passes from one row to the next.
    void init()
    {
        m_file = openPage(m_dir.path(), "nice3003", "/nice/");
        // The temporary folder lasts as long as the test object, so the file of the test before
        // would still be there.
        QFile::remove(m_file);
        g_haoCiJieXiList.clear();
        m_boxes = new Boxes;
        m_editor = new CHaoCiDialog();
        // The drag rows give their release points in pixels and shownPage() expects this very
        // size, so changing it means measuring both again.
        m_editor->resize(1054, 575);
        m_editor->show();
    }
    // Runs after a failed test too. The editor goes first, while the Boxes object that answers its
    // dialogs still exists.
    void cleanup()
    {
        delete m_editor;
        delete m_boxes;
    }

    // The empty form has no comma inside its brackets, while a saved word is followed by one, as
    // in eachPageHasItsOwnAnalyses().
    void emptyGridWritesTheEmptyForm()
    {
        load("ni_data = {word:[],redTxt:{title:'',redArr:[]}}");
        QCOMPARE(m_editor->identities(), QStringList());
        QCOMPARE(saved(), QByteArray("ni_data = {word:[],redTxt:{title:'',redArr:[]}}"));
    }

    void fixtureLoadsAndSavesBackByteForByte()
    {
        const QByteArray fixture = readBytes(QStringLiteral(VEMO_TEST_DATA_DIR "/haoci_page.js"));
        load(fixture);
        // The third word is empty on purpose: an empty card has to be kept, or the file would lose
        // an entry when saved.
        QCOMPARE(m_editor->words(), QStringList({"鸟(niǎo)语花香", "春(chūn)暖花开", ""}));
        // The red word keeps its identity, so its analysis still names it; the others get new ones.
        QCOMPARE(m_editor->identities().first(), QString("0_001"));
        // Words without an analysis have no identity in the file. Their fresh ones must differ,
        // because two cards with the same identity would have widgets of the same name and a
        // lookup would find only one.
        QVERIFY(m_editor->identities().at(1) != m_editor->identities().at(2));
        QCOMPARE(wordBox(2)->placeholderText(), QString("请输入词语"));
        // Two analyses are read although only the first card brings an identity from the file. The
        // byte comparison below therefore also proves that an analysis without a card is written
        // back.
        QCOMPARE(g_haoCiJieXiList.size(), 2);
        // Backed up as the window's opening does, then gone: written anew, no colleague's save to ask about.
        QVERIFY(!PageDataFile::backUp(m_file).isEmpty());
        QFile::remove(m_file);
        QVERIFY(m_editor->save("nice", m_file));
        QCOMPARE(QString::fromUtf8(readBytes(m_file)), QString::fromUtf8(fixture));
    }

    void wordsInPageForm_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("analysed");
        QTest::addColumn<QString>("page");
        // Pinyin in brackets belongs to the one character before it: 学(xué)习 puts 学 and xué in the
        // font_py span and leaves 习 outside.
        QTest::newRow("pinyin") << "学(xué)习" << false << "<span class='font_py'>学<i>xué</i></span>习";
        QTest::newRow("brackets without pinyin stay") << "学(学习)" << false << "学(学习)";
        // The red span goes round the whole word and carries the identity, and the pinyin span
        // inside it repeats the redColor class.
        QTest::newRow("red word") << "学(xué)习" << true
                                  << "<span class='redColor' nIndex='ID'><span class='font_py redColor'>学<i>xué</i></span>习</span>";
        // Angle brackets are stored as entities, so reading the word back cannot take the typed b
        // for a tag of the page.
        QTest::newRow("typed markup is text") << "<b>x</b>" << true << "<span class='redColor' nIndex='ID'>&lt;b&gt;x&lt;/b&gt;</span>";
    }
    // Takes each word to its page form and back without an editor. The way back must give the
    // typed text and also tell whether the word was red, which only the identity in nIndex shows.
    void wordsInPageForm()
    {
        QFETCH(QString, typed);
        QFETCH(bool, analysed);
        QFETCH(QString, page);
        QCOMPARE(HaoCiPageFile::wordToPage("ID", typed, analysed), page);
        const QPair<QString, QString> back = HaoCiPageFile::wordFromPage(page);
        // A word without an analysis has no nIndex in its page form, so an empty identity comes
        // back for it.
        QCOMPARE(back.first, analysed ? QString("ID") : QString());
        QCOMPARE(back.second, typed);
        // An identity that would end its attribute stays inside it.
        const QString hostileId = HaoCiPageFile::wordToPage("a'>b", "w", true);
        QCOMPARE(HaoCiPageFile::wordFromPage(hostileId).first, QString("a'>b"));
    }

    void dragsMoveCardsAsTheGridSays_data()
    {
        QTest::addColumn<QPoint>("release");   // in the grid's frame
        QTest::addColumn<int>("target");
        QTest::addColumn<QStringList>("order");
        // The target counts places after the dragged card is taken out: without "a" the row is b,
        // c, d, e, and putting "a" in at 3 gives b, c, d, a, e.
        QTest::newRow("(500, 60) asks for 3") << QPoint(500, 60) << 3 << QStringList{"b", "c", "d", "a", "e"};
        // 30 pixels left of and 10 above the point before, the release still means the card's own
        // place, so the order stays.
        QTest::newRow("(470, 50) asks for 0") << QPoint(470, 50) << 0 << QStringList{"a", "b", "c", "d", "e"};
        // Five cards have places 0 to 4. targetIndex() reports 7 here and -2 in the next row as
        // computed, and the move has to be dropped for both.
        QTest::newRow("past the last card changes nothing") << QPoint(500, 200) << 7 << QStringList{"a", "b", "c", "d", "e"};
        QTest::newRow("above the grid changes nothing") << QPoint(10, -60) << -2 << QStringList{"a", "b", "c", "d", "e"};
    }
    void dragsMoveCardsAsTheGridSays()
    {
        QFETCH(QPoint, release);
        QFETCH(int, target);
        QFETCH(QStringList, order);
        // The comma after the last word and the absent redTxt are both accepted by the reader.
        load("ni_data = {word:['a','b','c','d','e',]}");
        QLabel *handle = cardLabel("yidong", 0);
        QWidget *card = handle->parentWidget();
        mouse(handle, QEvent::MouseButtonPress, QPoint(5, 5));
        // The move between press and release is what makes this a drag; the end of the test
        // releases without one and expects no change.
        mouse(handle, QEvent::MouseMove, QPoint(40, 40));
        // The release position is given in the handle's coordinates and read in the card's
        // parent through the card.
        mouse(handle, QEvent::MouseButtonRelease, release - card->pos());
        QCOMPARE(m_editor->targetIndex(), target);
        QCOMPARE(m_editor->words(), order);
        // A release without a move drags nothing.
        mouse(cardLabel("yidong", 1), QEvent::MouseButtonPress, QPoint(5, 5));
        mouse(cardLabel("yidong", 1), QEvent::MouseButtonRelease, QPoint(-400, 300));
        QCOMPARE(m_editor->words(), order);
    }

    void eachPageHasItsOwnAnalyses()
    {
        load(readBytes(QStringLiteral(VEMO_TEST_DATA_DIR "/haoci_page.js")));
        QCOMPARE(g_haoCiJieXiList.size(), 2);
        // A page without analyses after a page with analyses saves none.
        load("ni_data = {word:['鸟语花香']}");
        QVERIFY(g_haoCiJieXiList.isEmpty());
        QCOMPARE(saved(), QByteArray("ni_data = {word:[\"鸟语花香\",],redTxt:{title:'',redArr:[]}}"));
    }

    void deletingACardKeepsItsAnalysisForItAlone()
    {
        load(readBytes(QStringLiteral(VEMO_TEST_DATA_DIR "/haoci_page.js")));
        press(cardLabel("delete", 0));
        QCOMPARE(m_editor->identities().size(), 2);
        // The two checks look for different places of the same identity: with the closing bracket
        // it is the span of a red word, with the opening brace the next line finds the entry in
        // redArr. saved() must run first, as the next line only reads the file.
        QVERIFY(!saved().contains("nIndex='0_001'>"));
        QVERIFY(readBytes(m_file).contains("{nIndex:'0_001'"));
        // New cards never take an identity an analysis carries.
        for (int i = 0; i < 3; ++i)
            press(m_editor->findChild<QLabel *>("label_add_shengzi"));
        QSet<QString> ids;
        for (const QString &id : m_editor->identities()) {
            QVERIFY(id != "0_001" && id != "9_999");
            ids.insert(id);
        }
        // Two cards were left and three were added; a set of five means that no identity was given
        // twice.
        QCOMPARE(ids.size(), 5);
        // Had a new card taken the identity of an analysis left behind, its word would be saved as
        // a red one.
        QVERIFY(!saved().contains("redColor"));
    }

    void analysisMakesARedWord()
    {
        load("ni_data = {word:['鸟(niǎo)语']}");
        // Set before the press, because the pop-up is filled in and confirmed before press()
        // returns; the checks right after it rely on that.
        m_boxes->script = [](QDialog *dialog) {
            dialog->findChild<QPlainTextEdit *>("textEdit_neirong")->setPlainText("解析");
            dialog->findChild<QPushButton *>("pushButton_queren")->click();
        };
        press(cardLabel("jiexi", 0));
        QCOMPARE(g_haoCiJieXiList.size(), 1);
        // The word had no analysis in the file, so this identity was made by the editor. It has to
        // be the same in the card, the analysis and the saved span, and must survive the reload
        // below.
        const QString id = m_editor->identities().first();
        QCOMPARE(g_haoCiJieXiList.first().nIndex, id);
        const QString text = QString::fromUtf8(saved());
        QVERIFY2(text.contains("<span class='redColor' nIndex='" + id + "'><span class='font_py redColor'>鸟"),
                 qPrintable(text));
        m_editor->load("nice", m_file);
        QCOMPARE(m_editor->identities(), QStringList{id});
    }

    // An identity becomes the end of widget names. With label_delete_1 the analysis label would be
    // called label_jiexi_label_delete_1, a name that also contains the name of a delete label.
    void identitiesFromTheFileAreTheEditorsOwn_data()
    {
        QTest::addColumn<QString>("identity");
        QTest::newRow("a delete label's name") << "label_delete_1";
        QTest::newRow("a delete label's name alone") << "label_delete_";
        QTest::newRow("a drag handle's name") << "label_yidong_2";
        QTest::newRow("a sign") << "-1";
    }

    // An identity in another form than the editor's gets a fresh one when read, the same for
    // its word and its analysis: its "解析" label opens its analysis and never deletes the card.
    void identitiesFromTheFileAreTheEditorsOwn()
    {
        QFETCH(QString, identity);
        // The marker %1 stands in the word and in the analysis, and a single arg() replaces both,
        // so the two start out with the same identity.
        load(QString("ni_data = {word:[\"<span class='redColor' nIndex='%1'>鸟语</span>\",\"春暖\"],"
                     "redTxt:{title:'',redArr:[{nIndex:'%1',textArr:['形容'],img:''}]}}")
                 .arg(identity)
                 .toUtf8());
        QCOMPARE(m_editor->identities().size(), 2);
        const QString taken = m_editor->identities().first();
        QVERIFY2(HaoCiPageFile::isOwnIdentity(taken), qPrintable(taken));
        // Replacing the identity in the word alone would cut the tie to its analysis, and the word
        // would lose its red colour on the next save.
        QCOMPARE(g_haoCiJieXiList.first().nIndex, taken);
        QStringList shown;
        m_boxes->script = [&shown](QDialog *dialog) {
            shown << dialog->findChild<QPlainTextEdit *>("textEdit_neirong")->toPlainText();
        };
        press(cardLabel("jiexi", 0));
        QCOMPARE(shown, QStringList{"形容"});
        // Both cards are still there, so the press on the analysis label was not taken for a press
        // on a delete label.
        QCOMPARE(m_editor->words(), QStringList({"鸟语", "春暖"}));
        const QString text = QString::fromUtf8(saved());
        QVERIFY2(text.contains("<span class='redColor' nIndex='" + taken + "'>鸟语</span>"), qPrintable(text));
        QVERIFY2(text.contains("redArr:[{nIndex:'" + taken + "',textArr:[\"形容\"]"), qPrintable(text));
    }

    void hostileTextComesBack()
    {
        load("ni_data = {word:['']}");
        wordBox(0)->setPlainText(hostile() + "\n第二行");
        // The analysis is put straight into the global list under the card's identity, which makes
        // the word a red one without running the pop-up.
        g_haoCiJieXiList = {struTanKuangInfo()};
        g_haoCiJieXiList.first().nIndex = m_editor->identities().first();
        // A single backslash is the hard case for a quoted literal: written as it is, it would
        // escape the closing quote.
        g_haoCiJieXiList.first().iconArr = QStringList{hostile(), "\\"};
        const QByteArray file = saved();
        QVERIFY(!file.contains("</script"));
        // The word contains a line break, yet the file must stay on one line, so the break has to
        // be stored in another form and turned back on reading.
        QVERIFY(!file.contains('\n'));
        m_editor->load("nice", m_file);
        // A notice here would mean that the editor could not read its own output, as a damaged
        // file gives one.
        QVERIFY(m_boxes->notices.isEmpty());
        QCOMPARE(m_editor->words(), QStringList{hostile() + "\n第二行"});
        QCOMPARE(g_haoCiJieXiList.first().iconArr, QStringList({hostile(), "\\"}));
    }

    void truncatedFileOpensEmptyAndIsKept()
    {
        const QByteArray truncated = "ni_data = {word:[\"鸟";
        load(truncated);
        QCOMPARE(m_boxes->notices.size(), 1);
        QCOMPARE(m_editor->identities(), QStringList());
        // save() returns true although it writes nothing: the empty grid came from the damage, and
        // writing it would destroy what is left of the file.
        QVERIFY(m_editor->save("nice", m_file));
        QCOMPARE(readBytes(m_file), truncated);
    }

    void toolsGetTheWordBoxUntilItsCardGoes()
    {
        load("ni_data = {word:['春','秋']}");
        const QStringList problems = PageEditorContract::problems(m_editor);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        // The selection also makes the second card's box the one being edited, which is the box
        // the tools are to get.
        select(wordBox(1), 0, 1);
        QCOMPARE(m_editor->toolTextEdit(CPageEditorBase::ToneTool), wordBox(1));
        press(cardLabel("delete", 1));
        // Objects given to deleteLater() go only when their DeferredDelete event is handled, so it
        // is sent here by force. After that the editor must no longer hand out a pointer to the
        // deleted box.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(m_editor->toolTextEdit(CPageEditorBase::ToneTool), nullptr);
    }

    // The page as the teacher sees it: every word in its card, typed markup as text.
    void shownPage()
    {
        load(readBytes(QStringLiteral(VEMO_TEST_DATA_DIR "/haoci_page.js")));
        wordBox(2)->setPlainText(hostile());
        const QImage shot = screenshot(m_editor, "haoci-page");
        QCOMPARE(shotSize(shot), QSize(1054, 575));
        QVERIFY(hasContent(shot));
        const QStringList texts = shownTexts(m_editor);
        for (const QString &shown : {QString("鸟(niǎo)语花香"), QString("春(chūn)暖花开"), hostile(), QString("添加生字")})
            QVERIFY2(texts.contains(shown), qPrintable(shown + " not in: " + texts.join(" | ")));
        QCOMPARE(texts.count(QString("解析")), 3);   // one analysis label per card
    }
};

// QTEST_MAIN makes the application object that widgets need before the first one is built. The moc
// file is included below because the Q_OBJECT class stands in a .cpp file.
QTEST_MAIN(TstCHaoCiDialog)
#include "tst_chaocidialog.moc"
