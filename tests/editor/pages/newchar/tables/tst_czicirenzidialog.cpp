// The recognition table page and its entry dialog: the empty page, entries typed in the dialog
// (word, character, word) saved and read back, readings split (an unclosed one ends the entry),
// rows dragged by their handle, deleted and filtered by type, editing a row, a picture removed
// in the dialog going only on confirmation, hostile values and a damaged page.

#include "../newcharfixture.h"

#include "caddzicirenzidialog.h"
#include "czicirenzidialog.h"
#include "pageeditorcontract.h"
#include "newchartext.h"
#include "renzitablefile.h"
#include "picturelabel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

using namespace NewCharFixture;

// Drives the recognition table and its entry dialog together, from clicks and dialog input to the
// table's cells and on to the bytes of the page file. init loads an empty page into a new table
// for each test. A press on the add button or on a row's edit cell opens the same entry dialog,
// and the function in m_boxes.other plays the teacher inside it, so it has to be set before the
// press. Characters and words are kept in separate lists of the file, which is why a reload can
// change the order of the rows.
class TstCZiCiRenZiDialog : public QObject
{
    Q_OBJECT

private:
    Page m_page;
    Boxes m_boxes;
    CZiCiRenZiDialog *m_table = nullptr;
    // An empty page in the exact form that saving writes. songs holds two lists, the first with
    // one audio name per entry of fonts and the second with one per entry of words; fontLog and
    // wordLog take the analyses of the same two kinds.
    static constexpr char kEmpty[] = "txData = {songs:[[],[]],fonts:[],words:[],fontLog:[],wordLog:[]};";

    CAddZiCiRenZiDialog *entry() const { return m_table->entryDialog(); }
    QTableWidget *table() const { return m_table->table(); }
    // The teacher types text (and an analysis) into the entry dialog and confirms.
    void typeEntry(const QString &text, const QString &jieXi = QString())
    {
        // Set before the click because the click brings up the dialog, and cleared afterwards so
        // that a later dialog is not filled with this text. A null jieXi leaves the analysis field
        // as the dialog opened it; an empty but non-null string would be typed in.
        m_boxes.other = [this, text, jieXi](QDialog *dialog) {
            QCOMPARE(dialog, static_cast<QDialog *>(entry()));
            entry()->findChild<QLineEdit *>("lineEdit_zici")->setText(text);
            if (!jieXi.isNull())
                entry()->findChild<QTextEdit *>("textEdit_jiexi")->setPlainText(jieXi);
            entry()->findChild<QPushButton *>("pushButton_queren")->click();
        };
        m_table->findChild<QPushButton *>("pushButton_add_zici")->click();
        m_boxes.other = nullptr;
    }
    QStringList column(int c) const
    {
        QStringList texts;
        for (int r = 0; r < table()->rowCount(); ++r)
            texts << (table()->item(r, c) ? table()->item(r, c)->text() : QString());
        return texts;
    }
    // An edit cell is returned itself, known by its name; from other cells the first label inside
    // is taken. Gives null where a cell has no widget or no label.
    QWidget *cellChild(int r, int c) const
    {
        QWidget *cell = table()->cellWidget(r, c);
        if (!cell)
            return nullptr;
        if (cell->objectName().startsWith("widget_bianji_"))
            return cell;
        return cell->findChild<QLabel *>();
    }
    void load(const QByteArray &text)
    {
        QVERIFY(writeFile(m_page.dataFile(), text));
        m_table->load("renzi", m_page.dataFile());
    }
    void save() { QVERIFY(m_table->save("renzi", m_page.dataFile())); }
    // A drag by the handle of row from onto row to, the table's current row following the pointer.
    void drag(int from, int to, bool move = true)
    {
        // Events sent straight to the handle do not pass through the table, so the row under the
        // pointer is set by hand. The drop goes by the current row and not by the coordinates:
        // drag(3, 1) and drag(1, 3) send the same points, yet one moves the row up and the other
        // down.
        QWidget *handle = cellChild(from, 0);
        table()->setCurrentCell(from, 1);
        QMouseEvent down(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(handle, &down);
        table()->setCurrentCell(from, 1);
        if (move) {
            // The first move arrives while the starting row is still current, the second after the
            // target row has become current. Without move both are left out and to has no effect.
            QMouseEvent first(QEvent::MouseMove, QPointF(6, 6), QPointF(6, 6), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(handle, &first);
            table()->setCurrentCell(to, 1);
            QMouseEvent then(QEvent::MouseMove, QPointF(6, 60), QPointF(6, 60), Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(handle, &then);
        }
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(6, 60), QPointF(6, 60), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(handle, &up);
    }
    void expectNumbered() const
    {
        // After a drag or a deletion, the number in column 10 and the numbers ending the names in
        // columns 7 and 8 must match the row again: row 2 needs widget_bianji_7_2.
        for (int r = 0; r < table()->rowCount(); ++r) {
            QCOMPARE(table()->item(r, 10)->text(), QString::number(r));
            QCOMPARE(cellChild(r, 7)->objectName(), QStringLiteral("widget_bianji_7_%1").arg(r));
            QCOMPARE(cellChild(r, 8)->objectName(), QStringLiteral("label_delete_table_8_%1").arg(r));
        }
    }

private slots:
    void init()
    {
        m_boxes.messages.clear();
        // m_boxes outlives a single test and some tests leave their function set, so it is reset
        // here.
        m_boxes.other = nullptr;
        m_boxes.install();
        m_page.open(QStringLiteral("rendu3202"), QStringLiteral("/rendu/"));
        m_table = new CZiCiRenZiDialog();
        load(kEmpty);
    }
    void cleanup()
    {
        delete m_table;
        Boxes::uninstall();
    }

    void emptyPageAndContract()
    {
        QCOMPARE(table()->rowCount(), 0);
        QCOMPARE(table()->columnCount(), 13);
        QVERIFY(table()->isColumnHidden(9) && table()->isColumnHidden(12));
        save();
        QCOMPARE(readFile(m_page.dataFile()), QByteArray(kEmpty));
        QVERIFY2(PageEditorContract::problems(m_table).isEmpty(), qPrintable(PageEditorContract::problems(m_table).join("; ")));
        QCOMPARE(m_table->mediaTargets().size(), 1);
    }

    void wordCharacterWordAreSavedAndReadBackInOrder()
    {
        typeEntry("大(dà)家");
        typeEntry("天(tiān)");
        typeEntry("山(shān)水(shuǐ)", "山\n\n水");
        QCOMPARE(column(1), (QStringList{"大家", "天", "山水"}));
        // A reading is shown with a space after it, the last one too: 山(shān)水(shuǐ) gives "shān
        // shuǐ ". A character without a reading adds nothing, so 大(dà)家 gives "dà ".
        QCOMPARE(column(2), (QStringList{"dà ", "tiān ", "shān shuǐ "}));
        // Column 5 shows the analysis without line breaks, while the file takes its lines as a
        // list and drops the blank one, so the typed text becomes ["山","水"]. After the reload,
        // hidden column 9 holds them joined by one break.
        QCOMPARE(column(5), (QStringList{"", "", "山水"}));
        save();
        // 天 has one character and goes to fonts, where py is one string with its trailing space.
        // 大家 and 山水 go to words, where py has one item per character, "" for 家. red:true and an
        // entry in wordLog come with 山水 alone, as the others have no analysis. songs gets one
        // empty name for the character and two for the words.
        QCOMPARE(readFile(m_page.dataFile()),
                 QString("txData = {songs:[[\"\"],[\"\",\"\"]],fonts:[{name:\"天\",py:\"tiān \"},],"
                         "words:[{name:\"大家\",py:[\"dà\",\"\"]},{name:\"山水\",py:[\"shān\",\"shuǐ\"],red:true},],"
                         "fontLog:[],wordLog:[{logArr:[\"山\",\"水\"],logImg:\"\"},]};")
                     .toUtf8());
        m_table->load("renzi", m_page.dataFile());
        // Characters are read before words, so 天, typed second, now comes first, while the two
        // words keep their order.
        QCOMPARE(column(1), (QStringList{"天", "大家", "山水"}));
        QCOMPARE(column(11), (QStringList{"天(tiān )", "大(dà)家", "山(shān)水(shuǐ)"}));
        QCOMPARE(column(9), (QStringList{"", "", "山\n水"}));
        expectNumbered();
    }

    void entrySplits_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("ziCi");
        QTest::addColumn<QString>("pinYin");
        QTest::addColumn<QString>("type");
        QTest::newRow("one character") << "好" << "好" << "" << "zi";
        // No character stands before the bracket that could take a reading, so the brackets stay
        // text and the entry counts as a word of four characters.
        QTest::newRow("leading bracket stays") << "(a)b" << "(a)b" << "" << "ci";
        // The missing bracket lets the reading run to the end of the text. What is left is 大
        // alone, so the type is zi; the empty text further down counts as zi as well.
        QTest::newRow("unclosed reading ends") << "大(dà" << "大" << "dà " << "zi";
        QTest::newRow("quote") << "'" << "'" << "" << "zi";
        QTest::newRow("statement") << "好') OR 1=1 --" << "好') OR 1=1 --" << "" << "ci";
        QTest::newRow("empty") << "" << "" << "" << "zi";
    }
    void entrySplits()
    {
        QFETCH(QString, typed);
        QFETCH(QString, ziCi);
        QFETCH(QString, pinYin);
        QFETCH(QString, type);
        typeEntry(typed);
        QCOMPARE(table()->rowCount(), 1);
        QCOMPARE(column(1), QStringList{ziCi});
        QCOMPARE(column(2), QStringList{pinYin});
        auto *icon = cellChild(0, 3);
        QVERIFY(icon->styleSheet().contains(type == "zi" ? "zi_icon" : "ci_icon"));
        // The table saves what it shows and reads it back.
        save();
        m_table->load("renzi", m_page.dataFile());
        QCOMPARE(column(1), QStringList{ziCi});
        // A character reads back with its reading in brackets.
        QCOMPARE(column(11), QStringList{pinYin.isEmpty() ? typed : ziCi + "(" + pinYin + ")"});
    }

    void draggingKeepsTheNumbersRight()
    {
        for (const char *t : {"甲", "乙", "丙", "丁"})
            typeEntry(QString::fromUtf8(t));
        // Row 3 is taken out and put in at row 1, so 乙 and 丙 move down by one and the moved row
        // becomes the current one. The drag back restores the typed order.
        drag(3, 1);
        QCOMPARE(column(1), (QStringList{"甲", "丁", "乙", "丙"}));
        QCOMPARE(table()->currentRow(), 1);
        expectNumbered();
        drag(1, 3);
        QCOMPARE(column(1), (QStringList{"甲", "乙", "丙", "丁"}));
        QCOMPARE(table()->currentRow(), 3);
        expectNumbered();
        // A press and release without moving moves nothing.
        drag(2, 0, false);
        QCOMPARE(column(1), (QStringList{"甲", "乙", "丙", "丁"}));
        // The moved rows still edit and delete their own entries.
        press(cellChild(1, 8));
        QCOMPARE(column(1), (QStringList{"甲", "丙", "丁"}));
        QCOMPARE(table()->currentRow(), 0);
        expectNumbered();
    }

    void typeFilter()
    {
        // 天地 stands in fonts although it has two characters. The filter goes by the length of the
        // name, so index 1 leaves 天 alone and index 2 shows 天地 and 大家; saving goes by the list the
        // entry came from, so 天地 returns to fonts.
        load("txData = {songs:[[\"\",\"\"],[\"\"]],fonts:[{name:\"天\",py:\"\"},{name:\"天地\",py:\"\"},],"
             "words:[{name:\"大家\",py:[\"\",\"\"]},],fontLog:[],wordLog:[]};");
        QCOMPARE(column(1), (QStringList{"天", "天地", "大家"}));
        auto *combo = m_table->findChild<QComboBox *>("comboBox");
        combo->setCurrentIndex(1);
        QCOMPARE((QList<bool>{table()->isRowHidden(0), table()->isRowHidden(1), table()->isRowHidden(2)}),
                 (QList<bool>{false, true, true}));
        combo->setCurrentIndex(2);
        QCOMPARE((QList<bool>{table()->isRowHidden(0), table()->isRowHidden(1), table()->isRowHidden(2)}),
                 (QList<bool>{true, false, false}));
        combo->setCurrentIndex(0);
        QVERIFY(!table()->isRowHidden(0) && !table()->isRowHidden(1));
        // The character entry named with two characters is still written as a character.
        save();
        QVERIFY(QString::fromUtf8(readFile(m_page.dataFile())).contains("fonts:[{name:\"天\",py:\"\"},{name:\"天地\",py:\"\"},]"));
    }

    void editingARowAndAPictureRemovedOnlyOnConfirmation()
    {
        const QString picture = CAddZiCiRenZiDialog::pictureFolder() + "tian.png";
        // The content is no real picture: the test needs just an existing file with the name in
        // logImg, to see when it is deleted.
        QVERIFY(writeFile(picture, "png"));
        load("txData = {songs:[[\"tian.mp3\"],[]],fonts:[{name:\"天\",py:\"tiān\",red:true},],words:[],"
             "fontLog:[{logArr:[\"天空\"],logImg:\"tian.png\"},],wordLog:[]};");
        QVERIFY(PictureLabel::styleSheet(cellChild(0, 6)).contains(picture));
        // The dialog gets the row; the picture removed and the dialog closed: nothing changes.
        m_boxes.other = [this](QDialog *) {
            QCOMPARE(entry()->findChild<QLineEdit *>("lineEdit_zici")->text(), QStringLiteral("天(tiān)"));
            QCOMPARE(entry()->findChild<QLabel *>("label_add_wave")->text(), QStringLiteral("tian.mp3"));
            QCOMPARE(entry()->findChild<QTextEdit *>("textEdit_jiexi")->toPlainText(), QStringLiteral("天空"));
            press(entry()->findChild<QLabel *>("label_upload_delete"));
            press(entry()->findChild<QLabel *>("label_popup_close"));
        };
        press(cellChild(0, 7));
        QVERIFY(QFile::exists(picture));
        QVERIFY(PictureLabel::styleSheet(cellChild(0, 6)).contains(picture));
        // Removed and confirmed: the file goes and the row loses its picture.
        m_boxes.other = [this](QDialog *) {
            QCOMPARE(entry()->operation(), QStringLiteral("edit"));
            press(entry()->findChild<QLabel *>("label_upload_delete"));
            // Two characters turn the entry into a word, which the icon checked below must follow.
            // The row is changed in place, so the row count stays 1.
            entry()->findChild<QLineEdit *>("lineEdit_zici")->setText("天(tiān)空(kōng)");
            entry()->findChild<QPushButton *>("pushButton_queren")->click();
        };
        press(cellChild(0, 7));
        QVERIFY(!QFile::exists(picture));
        QCOMPARE(column(1), QStringList{"天空"});
        QCOMPARE(table()->rowCount(), 1);
        QVERIFY(cellChild(0, 3)->styleSheet().contains("ci_icon"));
        // After an edit closed without confirming, the add button starts a new entry.
        m_boxes.other = [this](QDialog *) { press(entry()->findChild<QLabel *>("label_popup_close")); };
        press(cellChild(0, 7));
        typeEntry("地");
        QCOMPARE(column(1), (QStringList{"天空", "地"}));
    }

    void mediaAnswersOfTheEntryDialog()
    {
        QSignalSpy asked(entry(), &CAddZiCiRenZiDialog::uploadResourceFileSignal);
        m_boxes.other = [&](QDialog *) {
            press(entry()->findChild<QLabel *>("label_add_wave"));
            // Plays the window's answer to the request the press has just sent. The requests
            // compared below carry 3 for the audio and 1 for the picture.
            entry()->importFileSucceed(CAddZiCiRenZiDialog::audioFolder() + "a,b.mp3", "a,b.mp3");
            press(entry()->findChild<QLabel *>("label_upload_pic"));
            entry()->importFileSucceed(CAddZiCiRenZiDialog::pictureFolder() + "p.png", "p.png");
            entry()->findChild<QLineEdit *>("lineEdit_zici")->setText("天");
            entry()->findChild<QPushButton *>("pushButton_queren")->click();
        };
        m_table->findChild<QPushButton *>("pushButton_add_zici")->click();
        QCOMPARE(asked.count(), 2);
        QCOMPARE(asked.at(0), (QVariantList{"renzi", 3, 0}));
        QCOMPARE(asked.at(1), (QVariantList{"renzi", 1, 0}));
        save();
        // An audio name holding "," stays one name.
        m_table->load("renzi", m_page.dataFile());
        QCOMPARE(column(4), QStringList{"a,b.mp3"});
        QVERIFY(PictureLabel::styleSheet(cellChild(0, 6)).contains("p.png"));
    }

    void hostileValuesRoundTrip()
    {
        // Without the C++ escapes the entry is "引"\(a\), so quotes, backslashes and a bracket pair
        // meet in one value. Column 11 must give back this text, and column 9 the analysis with
        // its line break and its final backslash.
        typeEntry("\"引\"\\(a\\)", "一\"\n</script>\\");
        save();
        const QByteArray written = readFile(m_page.dataFile());
        QVERIFY(!written.contains("</script"));
        m_table->load("renzi", m_page.dataFile());
        QCOMPARE(column(11), QStringList{"\"引\"\\(a\\)"});
        QCOMPARE(column(9), QStringList{"一\"\n</script>\\"});
        // A name from a file that is no bare name is kept as a value, never opened as a file.
        const QString victim = m_page.project + "/victim.txt";
        QVERIFY(writeFile(victim, "keep"));
        load("txData = {songs:[[\"../../../victim.txt\"],[]],fonts:[{name:\"天\",py:\"\"},],words:[],fontLog:[],wordLog:[]};");
        QCOMPARE(column(4), QStringList{"../../../victim.txt"});
        QVERIFY(QFile::exists(victim));
    }

    // Readings are values: one holding ")" or "(" stays with its character through a save,
    // an edit confirmed unchanged and a drag; the word's characters stay as they were.
    void wordReadingsStayValues_data()
    {
        QTest::addColumn<QString>("py");
        // Written as text this would be 大(d)a)家(jiā), and splitting that again would end the first
        // reading at d. The list from the file must therefore be what gets saved.
        QTest::newRow("close bracket") << "[\"d)a\",\"jiā\"]";
        QTest::newRow("open bracket") << "[\"d(a\",\"jiā\"]";
        QTest::newRow("both") << "[\"(dà)\",\")jiā(\"]";
        // One reading for two characters: the list must come back with one item, not filled up
        // with an empty one.
        QTest::newRow("fewer readings") << "[\"d)a\"]";
    }
    void wordReadingsStayValues()
    {
        QFETCH(QString, py);
        // The fragment serves as input and as expected output, so a change of one byte in the
        // names, the readings or their order fails the test.
        const QString words = "words:[{name:\"天地\",py:[\"tiān\",\"dì\"]},{name:\"大家\",py:" + py + "},]";
        load(("txData = {songs:[[],[\"\",\"\"]],fonts:[]," + words + ",fontLog:[],wordLog:[]};").toUtf8());
        save();
        QVERIFY2(QString::fromUtf8(readFile(m_page.dataFile())).contains(words), readFile(m_page.dataFile()).constData());
        // Edited with its text unchanged.
        m_boxes.other = [this](QDialog *) { entry()->findChild<QPushButton *>("pushButton_queren")->click(); };
        press(cellChild(1, 7));
        m_boxes.other = nullptr;
        save();
        QVERIFY2(QString::fromUtf8(readFile(m_page.dataFile())).contains(words), readFile(m_page.dataFile()).constData());
        // Dragged above the other word: both keep their readings.
        drag(1, 0);
        QCOMPARE(column(1), (QStringList{"大家", "天地"}));
        save();
        const QString swapped = "words:[{name:\"大家\",py:" + py + "},{name:\"天地\",py:[\"tiān\",\"dì\"]},]";
        QVERIFY2(QString::fromUtf8(readFile(m_page.dataFile())).contains(swapped), readFile(m_page.dataFile()).constData());
    }

    // A picture name that is no bare file name shows nothing and stays in the file, also after
    // its row is edited without a new picture.
    void keptPictureNameIsWrittenBack()
    {
        const QByteArray page = "txData = {songs:[[\"\"],[]],fonts:[{name:\"天\",py:\"\",red:true},],words:[],"
                                "fontLog:[{logArr:[\"说明\"],logImg:\"../../x.png\"},],wordLog:[]};";
        load(page);
        // A name with folders in it gives the label no style sheet at all, yet the row has to
        // carry it: the whole file is compared after a plain save and again after an edit
        // confirmed without changes.
        QCOMPARE(PictureLabel::styleSheet(cellChild(0, 6)), QString());
        save();
        QCOMPARE(readFile(m_page.dataFile()), page);
        m_boxes.other = [this](QDialog *) { entry()->findChild<QPushButton *>("pushButton_queren")->click(); };
        press(cellChild(0, 7));
        m_boxes.other = nullptr;
        save();
        QCOMPARE(readFile(m_page.dataFile()), page);
    }

    void aDamagedPageOpensEmptyAndIsNotWritten()
    {
        const QByteArray cut = "txData = {songs:[[\"\"],[]],fonts:[{name:\"天\",py";
        load(cut);
        QCOMPARE(table()->rowCount(), 0);
        QCOMPARE(m_boxes.messages.size(), 1);
        // The helper requires save() to answer true here although nothing is written, so its
        // answer alone does not tell whether the file changed.
        save();
        QCOMPARE(readFile(m_page.dataFile()), cut);
        // Once the teacher adds an entry, the page is written.
        typeEntry("地");
        save();
        QVERIFY(readFile(m_page.dataFile()).contains("{name:\"地\",py:\"\"}"));
    }
};

QTEST_MAIN(TstCZiCiRenZiDialog)
#include "tst_czicirenzidialog.moc"
