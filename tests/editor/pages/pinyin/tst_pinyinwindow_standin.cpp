// The pinyin editors through the real editor window against the platform stand-in: each page
// kind opens in its editor, is edited, saved when the teacher goes to another page and shows
// the edit when opened again; the word and sentence pages keep their sub-pages in the window's
// character strip (adding, switching, the delete menu, dragging, going from one such page to
// another); the window's tone tool runs the tone chooser of the page table's dialog row.

#include "pinyinwindowfixture.h"

#include "cpinyindialog.h"
#include "cpinyinkadialog.h"
#include "cpinyinzicidialog.h"
#include "cshengdiaochoosedialog.h"
#include "cyinbiaodialog.h"
#include "czimufandudialog.h"
#include "pinyinlettertables.h"

#include <QLineEdit>
#include <QRadioButton>

using namespace PinYinWindow;

namespace {

// Finds the label whose text is exactly the given letter, so "a" does not match a longer text that
// contains it. It returns null when the tables have no such label.
QLabel *letter(PinYinLetterTables *tables, const QString &text)
{
    for (QLabel *label : tables->labels()) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

// Press on a strip label, move with the button held, release at a point of the strip.
void drag(QLabel *label, QWidget *strip, const QPoint &dropInStrip)
{
    const QPoint start(5, 5);
    QTest::mousePress(label, Qt::LeftButton, {}, start);
    // mapFrom needs the strip to be an ancestor of the label. The drop point is turned into label
    // coordinates because mouse events carry positions relative to the widget that receives them.
    const QPoint end = label->mapFrom(strip, dropInStrip);
    // A move during a drag has no button that caused it but does have the left one held, so the
    // two button arguments differ. The global position is given as well, for handlers that use it.
    QMouseEvent move(QEvent::MouseMove, end, label->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, {});
    // sendEvent delivers at once, so the move has been handled before the release, and the event
    // may live on the stack.
    QApplication::sendEvent(label, &move);
    QTest::mouseRelease(label, Qt::LeftButton, {}, end);
}

} // namespace

// Each test gets a freshly opened window with a course in it, under a name made from the test and
// its data row. Control runs through f.openPage: going to another page makes the window save the
// one being left, so tests switch pages first and then read the data file. The runners that answer
// dialogs and menus are installed once for the whole class, and tests steer them through members
// of f such as answerOk and otherDialog.
class TstPinYinWindowStandin : public QObject
{
    Q_OBJECT

    Window f;
    // It lives as long as the test object, so the picked files exist through all tests; they lie
    // outside the course, and an import has to copy them.
    QTemporaryDir m_files;

    // The editor is looked up anew at each call, so no pointer is carried from one test's window
    // to the next.
    CPinYinZiCiDialog *words() const { return f.editor<CPinYinZiCiDialog>("ydPinYinZiCi"); }
    QLineEdit *wordsField(const char *name) const { return words()->findChild<QLineEdit *>(QLatin1String(name)); }
    // The teacher picks a file of the local disk in the window's media road.
    void pick(const QString &name)
    {
        const QString path = m_files.path() + "/" + name;
        writeFile(path, "media");
        // The path is captured by value because the chooser is called later, when this function
        // has returned. It has to be set before the label that asks for a file is pressed.
        f.window->mediaImport()->setChooser([path](const QString &, int, bool) { return QStringList{path}; });
    }

private slots:
    void initTestCase()
    {
        ServiceSettings::instance().reload();
        // A failed check in initTestCase makes Qt Test skip all the tests, so without a service
        // address none of them runs.
        QVERIFY(!apiBase().isEmpty());
        f.installRunners();
    }
    void cleanupTestCase() { Window::removeRunners(); }
    void init()
    {
        // Faults set by an earlier test are reset before the window opens, so that opening it is
        // not affected by them.
        resetFaults();
        // Spaces in the row's tag become underscores: the row "pinyin card" gives a name ending in
        // "pinyin_card". Without a row the tag is empty and the function name stands alone.
        QVERIFY(f.open(QString(QTest::currentTestFunction()) + QString(QTest::currentDataTag()).replace(' ', '_')));
    }
    void cleanup() { f.close(); }

    void eachPageKindIsEditedSavedAndShownAgain_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("editorClass");
        // Only the end of the file is compared with this text, so a row can leave out what comes
        // before it.
        QTest::addColumn<QString>("written");
        // The course's page already has the card "ba"; the test adds "ma" behind it.
        QTest::newRow("pinyin picture") << 0 << "CPinYinDialog" << "pData = [{img:\"\",py:[\"ba\"]},{img:\"\",py:[\"ma\"]},]";
        // The single vowel "e" typed by the test becomes one row with its four toned forms.
        QTest::newRow("phonetic symbols") << 1 << "CYinBiaoDialog"
                                          << "findData={ybImg:[],words:[{py:[{font:\"ē\",vol:\"\"},{font:\"é\",vol:\"\"},"
                                             "{font:\"ě\",vol:\"\"},{font:\"è\",vol:\"\"},],volume:\"\"},],modal:\"\",bg:\"\",}";
        QTest::newRow("pinyin card") << 2 << "CPinYinKaDialog"
                                     << "itemTxt:[{symbols:'b',img:'images/bo.png',txt:'',songs:''},]}";
        QTest::newRow("letter model reading") << 3 << "CZiMuFanDuDialog"
                                              << "readingJson={item:[{txt:'a',readingSource:'上传拼音视频(格式16:9)',"
                                                 "readingSourceMp3:'a.mp3'},]}";
    }
    void eachPageKindIsEditedSavedAndShownAgain()
    {
        QFETCH(int, page);
        QFETCH(QString, editorClass);
        QFETCH(QString, written);
        f.openPage(page);
        QCOMPARE(f.window->currentPage()->objectName(), editorClass);
        QVERIFY(f.messages.isEmpty());
        auto *editor = qobject_cast<CPageEditorBase *>(f.window->currentPage());
        if (page == 0) {
            auto *e = static_cast<CPinYinDialog *>(editor);
            Window::press(e->findChild<QLabel *>("label_add_pinyin"));
            // The new card is the last one, and its first syllable field is recognised by the
            // beginning of its object name.
            for (QLineEdit *field : e->cards().last()->findChildren<QLineEdit *>()) {
                if (field->objectName().startsWith("lineEdit_pinyin_1_"))
                    field->setText("ma");
            }
        } else if (page == 1) {
            // The text has to be in the field before the button is clicked, since the click builds
            // the row from it.
            editor->findChild<QLineEdit *>("lineEdit_yunmu")->setText("e");
            editor->findChild<QPushButton *>("pushButton")->click();
        } else if (page == 2) {
            auto *e = static_cast<CPinYinKaDialog *>(editor);
            // The letter is chosen first, because the picture goes to the current letter.
            Window::press(letter(e->tables(), "b"));
            pick("bo.png");
            Window::press(e->findChild<QLabel *>("label_name"));
            // The window copied the picture into the page's own pictures folder.
            QVERIFY(QFile::exists(f.project + "/vemoyw/html/1001/2001/ydPinyinKa5003/ydPinyinKa/images/bo.png"));
        } else {
            auto *e = static_cast<CZiMuFanDuDialog *>(editor);
            Window::press(letter(e->tables(), "a"));
            // The order is the same as for the card page: letter, then file, then the press that
            // starts the import.
            pick("a.mp3");
            Window::press(e->findChild<QLabel *>("label_voice"));
            QVERIFY(QFile::exists(f.project + "/vemoyw/html/1001/2001/ydZiMuFanDu5004/ydZiMuFanDu/songs/a.mp3"));
        }
        screenshot(f.window, "window-" + QString(QTest::currentDataTag()).replace(' ', '-'));

        // Going to another page writes this one.
        f.openPage(page == 0 ? 1 : 0);
        QVERIFY2(readText(f.dataFile(page)).endsWith(written), qPrintable(readText(f.dataFile(page))));
        // Opened again, the edit is there.
        f.openPage(page);
        // The window keeps the editor object and loads the page into it again. The pointer taken
        // before the switch therefore stays valid and is used for the checks below.
        QCOMPARE(f.window->currentPage(), editor);
        if (page == 0) {
            // Exactly two cards also means that the second load did not add to those of the first.
            QCOMPARE(static_cast<CPinYinDialog *>(editor)->cards().size(), 2);
        } else if (page == 1) {
            QCOMPARE(static_cast<CYinBiaoDialog *>(editor)->rows().size(), 1);
        } else if (page == 2) {
            QCOMPARE(editor->findChild<QLabel *>("label_name")->text(), QStringLiteral("bo.png"));
            // The letter with the content is current again after the load, with no press by the
            // test.
            QCOMPARE(static_cast<CPinYinKaDialog *>(editor)->currentLetter()->text(), QStringLiteral("b"));
        } else {
            QCOMPARE(editor->findChild<QLabel *>("label_voice")->text(), QStringLiteral("a.mp3"));
        }
        QVERIFY(f.messages.isEmpty());
    }

    void wordSubPagesWithAndWithoutACharacterRoundTrip()
    {
        // The bytes are taken before the page is opened, so a change made by the opening itself
        // would also show.
        const QByteArray before = readFile(f.dataFile(4));
        f.openPage(4);
        QCOMPARE(f.window->currentPage()->objectName(), QStringLiteral("CPinYinZiCiDialog"));
        // A sub-page without a character carries the text "生字" in the strip.
        QCOMPARE(f.stripTexts(), (QStringList{"爸", "生字"}));
        // The label's object name ends in the sub-page's id, here 31, the biaozhi value in the
        // file.
        QCOMPARE(f.characterLabels().at(0)->objectName(), QStringLiteral("label_add_sz_31"));
        // The last sub-page is shown.
        QCOMPARE(words()->currentStripLabel(), f.characterLabels().at(1));
        QCOMPARE(words()->findChild<QLabel *>("label_name")->text(), QStringLiteral("tu.png"));
        QCOMPARE(wordsField("lineEdit_left_zuci")->text(), QStringLiteral("小鸟"));
        Window::press(f.characterLabel("爸"));
        QCOMPARE(wordsField("lineEdit_zi")->text(), QStringLiteral("爸"));
        QCOMPARE(wordsField("lineEdit_pinyin")->text(), QStringLiteral("bà"));
        screenshot(f.window, "window-pinyin-words");

        f.openPage(0);
        // Looking at both sub-pages is no edit, so leaving the page keeps its file byte for byte.
        QCOMPARE(readFile(f.dataFile(4)), before);
        f.openPage(4);
        QCOMPARE(f.stripTexts(), (QStringList{"爸", "生字"}));
    }

    void subPagesAreAddedSwitchedAndDeletedInTheStrip()
    {
        f.openPage(4);
        // Another sub-page than the last is made current first, so the new label is shown to go to
        // the end of the strip and not behind the current one.
        Window::press(f.characterLabel("爸"));
        // A new sub-page: a new label, current, the form empty.
        Window::press(f.child("label_add_sz"));
        QCOMPARE(f.stripTexts(), (QStringList{"爸", "生字", "生字"}));
        QLabel *added = f.characterLabels().last();
        QCOMPARE(words()->currentStripLabel(), added);
        QCOMPARE(wordsField("lineEdit_zi")->text(), QString());
        // The new sub-page needs an id of its own; taking 31 or 32 would mix its record with an
        // existing one.
        QVERIFY(added->objectName() != "label_add_sz_31" && added->objectName() != "label_add_sz_32");
        words()->findChild<QWidget *>("label_double_bianji")->hide();
        wordsField("lineEdit_zi")->show();
        // Setting the character changes the strip label and fills in the pinyin in the same step,
        // with no save needed.
        wordsField("lineEdit_zi")->setText(QStringLiteral("鸟"));
        QCOMPARE(added->text(), QStringLiteral("鸟"));
        QCOMPARE(wordsField("lineEdit_pinyin")->text(), QStringLiteral("niǎo"));

        // Switching stores the form and empties it before the other sub-page comes.
        Window::press(f.characterLabel("爸"));
        QCOMPARE(wordsField("lineEdit_zi")->text(), QStringLiteral("爸"));
        // The added label now reads "鸟", so "生字" matches only the sub-page with id 32.
        Window::press(f.characterLabel("生字"));
        // This sub-page has no character, so "爸" left in the field would mean that the form was
        // not emptied on switching.
        QCOMPARE(wordsField("lineEdit_zi")->text(), QString());
        QCOMPARE(wordsField("lineEdit_right_zaoju")->text(), QString());
        QCOMPARE(words()->findChild<QLabel *>("label_yinpin_duyin")->text(), QString());

        // The delete menu on 爸: its record goes, the label before it in the strip comes up.
        Window::press(f.characterLabel("爸"));
        // The answer is set before the menu opens because the question is asked while the menu's
        // action runs.
        f.answerOk = true;
        f.menu(f.characterLabel("爸"), QStringLiteral("删除"));
        // Events posted by the deletion are handled here, before the strip is read.
        QCoreApplication::processEvents();
        QCOMPARE(f.stripTexts(), (QStringList{"生字", "鸟"}));
        // "爸" stood first, so "生字", now at the head of the strip, becomes the current label.
        QCOMPARE(words()->currentStripLabel(), f.characterLabel("生字"));
        QCOMPARE(wordsField("lineEdit_left_zuci")->text(), QStringLiteral("小鸟"));

        // Written in strip order, each labelled sub-page once.
        f.openPage(0);
        const QString text = readText(f.dataFile(4));
        QVERIFY2(text.startsWith("pyziciJson={item:[{start:\"0\",biaozhi:\"32\""), qPrintable(text));
        QVERIFY(!text.contains("biaozhi:\"31\""));
        QVERIFY(text.contains(QStringLiteral("imgOrfont:\"鸟\"")));
        // One record for "生字" and one for "鸟": the deleted sub-page is gone and the switching has
        // stored none of them twice.
        QCOMPARE(text.count("biaozhi:"), 2);
    }

    void draggingALabelChangesTheWrittenOrder()
    {
        f.openPage(4);
        QList<QLabel *> labels = f.characterLabels();
        // The second label is dropped on the middle of the first, which puts it in front.
        drag(labels.at(1), f.child("widget_sz"), labels.at(0)->geometry().center());
        QCOMPARE(f.stripTexts(), (QStringList{"生字", "爸"}));
        f.openPage(0);
        const QString text = readText(f.dataFile(4));
        // The records follow the strip, so the one with id 32 now comes before 31.
        QVERIFY(text.indexOf("biaozhi:\"32\"") < text.indexOf("biaozhi:\"31\""));
    }

    void fromOneWordPageToAnother()
    {
        const QByteArray first = readFile(f.dataFile(4));
        f.openPage(4);
        // Both pages use the same editor object, so the strip and the form have to be exchanged
        // completely; a label left from the first page would show in the texts.
        f.openPage(5);
        QCOMPARE(f.stripTexts(), QStringList{QStringLiteral("鱼")});
        QCOMPARE(wordsField("lineEdit_zi")->text(), QStringLiteral("鱼"));
        QCOMPARE(wordsField("lineEdit_pinyin")->text(), QStringLiteral("yú"));
        QCOMPARE(readFile(f.dataFile(4)), first);
        // This is the only edit, made on the second page. Going back has to write it to that
        // page's file while the strip is filled again for the first.
        wordsField("lineEdit_right_zaoju")->setText(QStringLiteral("鱼在水里游。"));
        f.openPage(4);
        QCOMPARE(f.stripTexts(), (QStringList{"爸", "生字"}));
        QVERIFY(readText(f.dataFile(5)).contains(QStringLiteral("txt:\"鱼在水里游。\"")));
        f.openPage(5);
        QCOMPARE(wordsField("lineEdit_right_zaoju")->text(), QStringLiteral("鱼在水里游。"));
    }

    void handMadeSubPageIdsLoseNoSubPage()
    {
        // Ids the strip cannot carry as they stand: one with "_", one missing, one twice.
        QVERIFY(writeFile(f.dataFile(4),
                          "pyziciJson={item:["
                          "{start:\"0\",biaozhi:\"a_b\",content:[{pinyin:\"\",imgOrfont:\"\",txtmp3:\"\","
                          "sentenceMp3:\"\",txt:\"词一\"}]},"
                          "{start:\"0\",content:[{pinyin:\"\",imgOrfont:\"\",txtmp3:\"\",sentenceMp3:\"\",txt:\"词二\"}]},"
                          "{start:\"0\",biaozhi:\"7\",content:[{pinyin:\"\",imgOrfont:\"\",txtmp3:\"\","
                          "sentenceMp3:\"\",txt:\"词三\"}]},"
                          "{start:\"0\",biaozhi:\"7\",content:[{pinyin:\"\",imgOrfont:\"\",txtmp3:\"\","
                          "sentenceMp3:\"\",txt:\"词四\"}]},]}"));
        f.openPage(4);
        QCOMPARE(f.characterLabels().size(), 4);
        // The last record is shown after opening, although it shares the id 7 with the one before
        // it.
        QCOMPARE(wordsField("lineEdit_left_zuci")->text(), QStringLiteral("词四"));
        // The label is taken by position, since none of these sub-pages has a character to tell
        // them apart by.
        Window::press(f.characterLabels().at(0));
        QCOMPARE(wordsField("lineEdit_left_zuci")->text(), QStringLiteral("词一"));

        f.openPage(0);
        const QString text = readText(f.dataFile(4));
        for (const QString &word : {QStringLiteral("词一"), QStringLiteral("词二"), QStringLiteral("词三"),
                                    QStringLiteral("词四")})
            QVERIFY2(text.contains("txt:\"" + word + "\""), qPrintable(text));
        // The loop above has shown that all four words are present, so each indexOf gives a real
        // position and the comparison is one of order.
        QVERIFY2(text.indexOf(QStringLiteral("词一")) < text.indexOf(QStringLiteral("词二"))
                     && text.indexOf(QStringLiteral("词三")) < text.indexOf(QStringLiteral("词四")),
                 qPrintable(text));
    }

    void aDamagedWordPageOpensEmptyAndIsNotWrittenWhenLeft()
    {
        const QByteArray truncated = "pyziciJson={item:[{start:\"1\",biaozhi:\"31\",content:[{pinyin:";
        QVERIFY(writeFile(f.dataFile(4), truncated));
        f.openPage(4);
        QCOMPARE(f.messages.size(), 1);
        // An empty word page still has one blank sub-page, so the strip shows a single "生字".
        QCOMPARE(f.stripTexts(), QStringList{QStringLiteral("生字")});
        f.openPage(0);
        // The blank sub-page was made by the opening and not by the teacher, so it does not count
        // as a change.
        QCOMPARE(readFile(f.dataFile(4)), truncated);
    }

    void theToneToolRunsTheChooserOfTheDialogRow()
    {
        f.openPage(1);
        int runs = 0;
        int accepted = 0;
        QStringList shown;
        // The handler refers to local variables of this test and is therefore cleared after the
        // last call, before they go out of scope. It may be given other dialogs too and leaves
        // those alone.
        f.otherDialog = [&](QDialog *dialog) {
            auto *chooser = qobject_cast<CShengDiaoChooseDialog *>(dialog);
            if (!chooser)
                return;
            ++runs;
            // The list is emptied at each run, so it holds the choices of the last run: 24 after
            // two runs, not 48.
            shown.clear();
            for (QRadioButton *r : chooser->choices())
                shown << r->text();
            // Index 1 is the second tone of the first vowel, "á", which is the text expected in
            // g_shengDiaoText at the end.
            chooser->choices().at(1)->setChecked(true);
            Window::press(chooser->findChild<QLabel *>("label_queding"));
            if (chooser->result() == QDialog::Accepted)
                ++accepted;
        };
        const QString all = QStringLiteral("SELECT id, yinbiao, shengdiao from yinbiao_info where 1=1");
        // The log may already hold this query, so only the difference is checked.
        const int before = loggedExactly(all);
        // The tone of a character card is asked for wherever the tool is pressed; on this page,
        // whose editor takes no tone, the tool asks nothing.
        f.window->addShengDiaoToEdit(QStringLiteral("shengzi"));
        f.window->addShengDiaoToEdit(QStringLiteral("shengzi"));
        f.window->addShengDiaoToEdit(QString());
        f.otherDialog = {};
        QCOMPARE(runs, 2);
        QCOMPARE(shown.size(), 24);
        QCOMPARE(shown.mid(0, 4), (QStringList{"ā", "á", "ǎ", "à"}));
        // Two runs of the chooser cost one query, so the second run showed its 24 choices without
        // asking the service again.
        QCOMPARE(loggedExactly(all) - before, 1);
        QCOMPARE(accepted, 2);
        QCOMPARE(g_shengDiaoText, QStringLiteral("á"));
        // No tool acts on this page: the page is unchanged, the course's file as it was.
        f.openPage(0);
        // The page was left after both choosers had been accepted, so a tone put into the page by
        // mistake would have been saved here.
        QCOMPARE(readText(f.dataFile(1)), QStringLiteral("findData = {}"));
    }
};

QTEST_MAIN(TstPinYinWindowStandin)
#include "tst_pinyinwindow_standin.moc"
