// The pinyin word and sentence page's form against the platform stand-in: the character look-up
// (only characters are sent; filled fields are kept), storing and showing sub-pages (the form
// emptied first), and the audio deletes (the file the label names, in the page's own folder).

#include "pinyinfixture.h"

#include "controlrole.h"
#include "cpinyinzicidialog.h"
#include "pageeditorcontract.h"
#include "pagemediafiles.h"
#include "pinyinlookups.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace PinYinFixture;

// Each test writes a small data file through a Page, loads it into a real CPinYinZiCiDialog and
// reads the result from the form's child widgets, the records or the file on disk. The order of
// calls matters: the strip layout is handed over before load, and a strip label is made current
// before a character is typed or a sub-page shown, because the look-up also writes to that label.
// Typing is done with setText, so the form's own change handling is what runs. The tests share one
// Boxes object, installed before each test and removed after it, and look-ups go to the service
// whose address is checked first.
class TstPinYinZiCiStandin : public QObject
{
    Q_OBJECT

    Boxes boxes;

    // The window's strip, as far as the form needs it: labels "label_add_sz_<id>" given their id.
    struct Strip
    {
        // Must stay declared before layout: members are initialised in declaration order, and
        // layout's initialiser takes the address of this widget. The widget also owns the layout
        // and every label added, so nothing is deleted by hand. The tests declare the strip before
        // the editor, so the editor is destroyed first and never outlives the labels it points to.
        QWidget widget;
        QHBoxLayout *layout = new QHBoxLayout(&widget);
        QLabel *add(const QString &id, const QString &text)
        {
            // Parented to the strip's widget, which deletes it. A caller may keep the pointer as
            // long as the Strip lives.
            auto *label = new QLabel(text, &widget);
            label->setObjectName("label_add_sz_" + id);
            // The id is carried twice, in the object name and in the control role, so a label made
            // for sub-page "5" can be matched with the record whose biaozhi is "5".
            ControlRole::set(label, SubPageStripEditor::kStripLabelAction, id);
            layout->addWidget(label);
            return label;
        }
    };

    template <typename T = QLabel>
    static T *child(QWidget *parent, const char *name)
    {
        // findChild gives null when no child of type T has this exact name, and callers use the
        // result at once. A control renamed in the form, or given another class, must be renamed
        // here too.
        return parent->findChild<T *>(QLatin1String(name));
    }
    static QLineEdit *field(QWidget *parent, const char *name) { return child<QLineEdit>(parent, name); }
    // A running count, used only as the difference of two readings, so statements logged by
    // earlier tests do not matter.
    static int characterRequests() { return loggedStatements("FROM shengzi_sum").size(); }
    static void handIn(MediaDesk &desk, const QString &name)
    {
        // The name is captured by value because the desk calls this later, when handIn has
        // returned. The file is written before the editor is told of it, so that by the time
        // importFileSucceed runs the path it gets already exists.
        desk.answer = [name](CPageEditorBase *editor, const QString &key, int kind) {
            const QString folder = PageMediaFiles::folderOf(key, kind);
            writeFile(folder + name, "media");
            editor->importFileSucceed(folder + name, name);
        };
    }

private slots:
    void initTestCase()
    {
        // Reloaded before the address is read. An empty address fails here, and Qt Test then skips
        // the test functions instead of letting each look-up fail separately.
        ServiceSettings::instance().reload();
        QVERIFY(!apiBase().isEmpty());
    }
    void init()
    {
        resetFaults();
        boxes.messages.clear();
        boxes.install();
    }
    // Qt Test calls this after a failed test as well, so an early return from a QVERIFY cannot
    // leave the boxes installed.
    void cleanup() { Boxes::uninstall(); }

    void aCharacterFillsTheEmptyFields()
    {
        Page page("ydPinYinZiCi4001", "/ydPinYinZiCi/", 2);
        QVERIFY(page.write("pyziciJson = {}"));
        Strip strip;
        CPinYinZiCiDialog editor;
        editor.setStripLayout(&strip.widget, strip.layout);
        editor.load("ydPinYinZiCi", page.dataFile());
        QLabel *label = strip.add("5", QStringLiteral("生字"));
        editor.setCurrentStripLabel(label);

        // 爸 has no words of its own: the first three words of the word table, by their sentence.
        const QStringList words = PinYinLookups::wordsWith(QStringLiteral("爸"));
        // More than three words are needed for the check on the left field to mean anything: with
        // three or fewer, mid(0, 3) would be the whole list and a missing limit would go unseen.
        QVERIFY(words.size() > 3);
        // This single setText does the whole look-up before it returns: the checks below read the
        // fields straight away, with no waiting for events.
        field(&editor, "lineEdit_zi")->setText(QStringLiteral("爸"));
        QCOMPARE(field(&editor, "lineEdit_pinyin")->text(), QStringLiteral("bà"));
        QVERIFY(field(&editor, "lineEdit_pinyin")->isVisibleTo(&editor));
        QCOMPARE(field(&editor, "lineEdit_left_zuci")->text(), words.mid(0, 3).join(","));
        QCOMPARE(field(&editor, "lineEdit_right_zaoju")->text(), QStringLiteral("爸爸在看书。"));
        // The strip label follows the character field, going from 生字 to 爸.
        QCOMPARE(label->text(), QStringLiteral("爸"));

        // Typed on: filled fields stay; a character with words of its own gives them.
        field(&editor, "lineEdit_left_zuci")->clear();
        // Only the word field was emptied, so only it takes the new character's data. The pinyin
        // stays bà and the sentence stays the one for 爸, although both now stand beside 鸟.
        field(&editor, "lineEdit_zi")->setText(QStringLiteral("鸟"));
        QCOMPARE(field(&editor, "lineEdit_pinyin")->text(), QStringLiteral("bà"));
        QCOMPARE(field(&editor, "lineEdit_left_zuci")->text(), QStringLiteral("小鸟,鸟窝"));
        QCOMPARE(field(&editor, "lineEdit_right_zaoju")->text(), QStringLiteral("爸爸在看书。"));
        QCOMPARE(label->text(), QStringLiteral("鸟"));
        QVERIFY(PageEditorContract::problems(&editor).isEmpty());
    }

    // Each row gives a text and whether it may reach the server. The "statement" row starts with a
    // real character, which shows that one bad sign refuses the whole text and that it is not
    // trimmed down to its good part. The last row shows that a comma between characters is
    // allowed.
    void onlyCharactersAreLookedUp_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("sent");
        QTest::newRow("quote") << "a'b" << false;
        QTest::newRow("statement") << QStringLiteral("天') or ('1'='1") << false;
        QTest::newRow("markup") << "<b>x</b>" << false;
        QTest::newRow("characters and comma") << QStringLiteral("天,地") << true;
    }
    void onlyCharactersAreLookedUp()
    {
        QFETCH(QString, typed);
        QFETCH(bool, sent);
        Page page("ydPinYinZiCi4001", "/ydPinYinZiCi/", 2);
        QVERIFY(page.write("pyziciJson = {}"));
        Strip strip;
        CPinYinZiCiDialog editor;
        editor.setStripLayout(&strip.widget, strip.layout);
        editor.load("ydPinYinZiCi", page.dataFile());
        QLabel *label = strip.add("5", QStringLiteral("生字"));
        editor.setCurrentStripLabel(label);
        // Read after load, so any statement sent while opening the page is not counted against the
        // typed text.
        const int before = characterRequests();
        field(&editor, "lineEdit_zi")->setText(typed);
        // A permitted text costs exactly one request, and a refused one costs none. "天,地" is
        // therefore asked for in one statement, not one per character.
        QCOMPARE(characterRequests() - before, sent ? 1 : 0);
        // The strip label shows the text as text.
        QCOMPARE(label->text(), typed);
        // Comparing text() is not enough, since a QLabel returns its raw string in any format. In
        // the default automatic format "<b>x</b>" would be drawn as a bold x, so the format itself
        // is checked.
        QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    void aLookUpWithoutASubPageTouchesNoLabel()
    {
        Page page("ydPinYinZiCi4001", "/ydPinYinZiCi/", 2);
        QVERIFY(page.write("pyziciJson = {}"));
        CPinYinZiCiDialog editor;
        editor.load("ydPinYinZiCi", page.dataFile());
        // No strip is set here, so the form has no current label. The look-up must test for that
        // before it writes the character to the strip.
        QVERIFY(!editor.currentStripLabel());
        field(&editor, "lineEdit_zi")->setText(QStringLiteral("鱼"));
        // The fields are still filled: a missing label skips the label's update only, not the
        // look-up.
        QCOMPARE(field(&editor, "lineEdit_pinyin")->text(), QStringLiteral("yú"));
    }

    void emptyingTheCharacterKeepsPictureAndAudio()
    {
        Page page("ydPinYinZiCi4001", "/ydPinYinZiCi/", 2);
        // The first content entry holds the picture, the word list and its audio, and the second
        // holds the pinyin, the character, the reading audio and the sentence. The same key
        // differs by entry: imgOrfont is p.png in the first and 字 in the second, and sentenceMp3
        // belongs to the words in the first and to the sentence in the second.
        QVERIFY(page.write("pyziciJson={item:[{start:\"1\",biaozhi:\"7\",content:[{pinyin:\"\",imgOrfont:\"p.png\","
                           "txtmp3:\"\",sentenceMp3:\"zc.mp3\",txt:\"词\"},{pinyin:\"py\",imgOrfont:\"字\",txtmp3:\"dy.mp3\","
                           "sentenceMp3:\"\",txt:\"句\"}]},]}"));
        Strip strip;
        CPinYinZiCiDialog editor;
        editor.setStripLayout(&strip.widget, strip.layout);
        editor.load("ydPinYinZiCi", page.dataFile());
        editor.setCurrentStripLabel(strip.add("7", QStringLiteral("字")));
        editor.showSubPage("7");
        QCOMPARE(child(&editor, "label_name")->text(), QStringLiteral("p.png"));
        // An empty character is a state of its own: the field hides, label_double_bianji takes its
        // place, and the words and sentence are cleared. The picture and the reading audio remain
        // on the form, so retyping a character does not lose them.
        field(&editor, "lineEdit_zi")->clear();
        QVERIFY(!field(&editor, "lineEdit_zi")->isVisibleTo(&editor));
        QVERIFY(child(&editor, "label_double_bianji")->isVisibleTo(&editor));
        QCOMPARE(field(&editor, "lineEdit_left_zuci")->text(), QString());
        QCOMPARE(field(&editor, "lineEdit_right_zaoju")->text(), QString());
        QCOMPARE(child(&editor, "label_name")->text(), QStringLiteral("p.png"));
        QCOMPARE(child(&editor, "label_yinpin_duyin")->text(), QStringLiteral("dy.mp3"));
        // Stored without a character: only its picture, word list and word-list audio.
        editor.storeSubPage("7");
        // A copy of the record, so the checks do not depend on what the editor does with its list
        // afterwards.
        const struPinYinZiCiInfo stored = editor.records().at(0);
        // The record came from the file with start "1" and is now stored as 0, the form without a
        // character.
        QCOMPARE(stored.start, 0);
        QCOMPARE(stored.strTuPian, QStringLiteral("p.png"));
        QCOMPARE(stored.strZuCiYinPin, QStringLiteral("zc.mp3"));
        // The form still shows dy.mp3 at this point, but a record without a character has no
        // reading, so the name is left out when storing.
        QCOMPARE(stored.strDuYin, QString());
    }

    void showingASubPageEmptiesTheFormFirst()
    {
        Page page("ydPinYinZiCi4001", "/ydPinYinZiCi/", 2);
        // 龘 is not in the dictionary: nothing fills the fields of the second sub-page.
        QVERIFY(page.write(QStringLiteral(
            "pyziciJson={item:[{start:\"1\",biaozhi:\"1\",content:[{pinyin:\"\",imgOrfont:\"\",txtmp3:\"\",sentenceMp3:"
            "\"a.mp3\",txt:\"词一\"},{pinyin:\"p1\",imgOrfont:\"龘\",txtmp3:\"b.mp3\",sentenceMp3:\"c.mp3\",txt:\"句一\"}]},"
            "{start:\"1\",biaozhi:\"2\",content:[{pinyin:\"\",imgOrfont:\"\",txtmp3:\"\",sentenceMp3:\"\",txt:\"\"},"
            "{pinyin:\"\",imgOrfont:\"龘\",txtmp3:\"\",sentenceMp3:\"\",txt:\"\"}]},]}")));
        Strip strip;
        CPinYinZiCiDialog editor;
        editor.setStripLayout(&strip.widget, strip.layout);
        editor.load("ydPinYinZiCi", page.dataFile());
        QLabel *first = strip.add("1", QStringLiteral("龘"));
        QLabel *second = strip.add("2", QStringLiteral("龘"));
        editor.setCurrentStripLabel(first);
        editor.showSubPage("1");
        QCOMPARE(field(&editor, "lineEdit_left_zuci")->text(), QStringLiteral("词一"));
        // The delete button shows because a.mp3 is named for the words. The same button must be
        // hidden again for the second sub-page.
        QVERIFY(child<QPushButton>(&editor, "btn_left_delete_zici")->isVisibleTo(&editor));
        // The second sub-page, shown after a delete (no switch that empties the form before it).
        editor.setCurrentStripLabel(second);
        // Every field of this record but the character is empty. If the form were only filled from
        // non-empty values, 词一, 句一, a.mp3 and c.mp3 would still be there from the first sub-page.
        editor.showSubPage("2");
        QCOMPARE(field(&editor, "lineEdit_left_zuci")->text(), QString());
        QCOMPARE(field(&editor, "lineEdit_right_zaoju")->text(), QString());
        QCOMPARE(child(&editor, "label_left_yinpin")->text(), QString());
        QCOMPARE(child(&editor, "label_right_yinpin")->text(), QString());
        QVERIFY(!child<QPushButton>(&editor, "btn_left_delete_zici")->isVisibleTo(&editor));
        // Stored, the second sub-page keeps nothing of the first.
        editor.storeSubPage("2");
        // Records keep the order of the file, so index 1 is the sub-page with biaozhi 2. A
        // leftover on the form would become saved data here, which is why the stored record is
        // checked as well as the fields.
        QCOMPARE(editor.records().at(1).strZuCi, QString());
        QCOMPARE(editor.records().at(1).strZuCiYinPin, QString());
        QCOMPARE(editor.records().at(1).strZaoJu, QString());
    }

    void anAudioDeleteRemovesTheFileItsLabelNames()
    {
        Page page("ydPinYinZiCi4001", "/ydPinYinZiCi/", 2);
        // Kind 3 is the songs folder, as the next check confirms. The path depends on the page in
        // use, so the Page has to exist first.
        const QString songs = PageMediaFiles::folderOf("ydPinYinZiCi", 3);
        QCOMPARE(songs, page.column() + page.p1 + "/ydPinYinZiCi/songs/");
        const QString outside = page.media("/outside.mp3");
        for (const char *name : {"mine.mp3", "shared.mp3"})
            QVERIFY(writeFile(songs + name, "x"));
        // Sub-page 1 names three audios: mine.mp3, which nothing else uses, for the words;
        // shared.mp3, which sub-page 2 uses too, for the reading; and a path that climbs out of
        // songs/ for the sentence. Each one gives a different outcome when deleted.
        QVERIFY(page.write("pyziciJson={item:[{start:\"1\",biaozhi:\"1\",content:[{pinyin:\"\",imgOrfont:\"\",txtmp3:\"\","
                           "sentenceMp3:\"mine.mp3\",txt:\"\"},{pinyin:\"\",imgOrfont:\"龘\",txtmp3:\"shared.mp3\","
                           "sentenceMp3:\"../../../outside.mp3\",txt:\"\"}]},{start:\"0\",biaozhi:\"2\",content:[{pinyin:\"\","
                           "imgOrfont:\"\",txtmp3:\"\",sentenceMp3:\"shared.mp3\",txt:\"\"}]},]}"));
        Strip strip;
        CPinYinZiCiDialog editor;
        MediaDesk desk;
        desk.attach(&editor);
        editor.setStripLayout(&strip.widget, strip.layout);
        editor.load("ydPinYinZiCi", page.dataFile());
        editor.setCurrentStripLabel(strip.add("1", QStringLiteral("龘")));
        editor.showSubPage("1");
        child<QPushButton>(&editor, "btn_left_delete_zici")->click();
        QVERIFY(!QFile::exists(songs + "mine.mp3"));
        child<QPushButton>(&editor, "btn_delete_yinpin_two")->click();
        QVERIFY(QFile::exists(songs + "shared.mp3"));   // sub-page 2 still names it
        child<QPushButton>(&editor, "btn_right_delete_zaoju")->click();
        QVERIFY(QFile::exists(outside));
        // The label is emptied and its button hidden even when the file has to stay: the delete
        // always drops the name, and removes the file only if it may.
        QCOMPARE(child(&editor, "label_right_yinpin")->text(), QString());
        QVERIFY(!child<QPushButton>(&editor, "btn_right_delete_zaoju")->isVisibleTo(&editor));

        // A new audio: handed in, then deleted, it goes.
        handIn(desk, "new.mp3");
        press(child(&editor, "label_yinpin_duyin"));
        // The request reads key, kind, a number and tag, joined by bars. Kind 3 makes handIn write
        // new.mp3 into the same songs folder that the delete looks in.
        QCOMPARE(desk.requests.last(), QStringLiteral("ydPinYinZiCi|3|0|addPyzcRightTop"));
        QCOMPARE(child(&editor, "label_yinpin_duyin")->text(), QStringLiteral("new.mp3"));
        child<QPushButton>(&editor, "btn_delete_yinpin_two")->click();
        // No stored record has ever named new.mp3. The delete goes by the label's text, so it
        // works before the sub-page is stored.
        QVERIFY(!QFile::exists(songs + "new.mp3"));
    }

    void aStoredSubPageIsShownAndWrittenAsStored()
    {
        // 爸 has words and a sentence in the dictionary; the teacher left both empty.
        const QString stored = QStringLiteral(
            "pyziciJson={item:[{start:\"1\",biaozhi:\"7\",content:[{pinyin:\"\",imgOrfont:\"\",txtmp3:\"\","
            "sentenceMp3:\"\",txt:\"\"},{pinyin:\"ba\",imgOrfont:\"爸\",txtmp3:\"\",sentenceMp3:\"\",txt:\"\"}]},]}");
        Page page("ydPinYinZiCi4001", "/ydPinYinZiCi/", 2);
        QVERIFY(page.write(stored));
        Strip strip;
        CPinYinZiCiDialog editor;
        editor.setStripLayout(&strip.widget, strip.layout);
        editor.load("ydPinYinZiCi", page.dataFile());
        editor.setCurrentStripLabel(strip.add("7", QStringLiteral("爸")));
        // showSubPage puts 爸 into the same field that starts a look-up when typed in. The count
        // shows that filling the form from a record does not start one, which would otherwise put
        // words into the empty fields.
        const int before = characterRequests();
        editor.showSubPage("7");
        QCOMPARE(field(&editor, "lineEdit_zi")->text(), QStringLiteral("爸"));
        QCOMPARE(field(&editor, "lineEdit_pinyin")->text(), QStringLiteral("ba"));
        QCOMPARE(field(&editor, "lineEdit_left_zuci")->text(), QString());
        QCOMPARE(field(&editor, "lineEdit_right_zaoju")->text(), QString());
        QCOMPARE(characterRequests(), before);
        QVERIFY(editor.save("ydPinYinZiCi", page.dataFile()));
        // The text must match to the character, including the comma after the last item, so
        // opening and saving a page leaves no trace in it.
        QCOMPARE(page.text(), stored);
    }

    void aNewSubPageLeftEmptyIsNotKept()
    {
        Page page("ydPinYinZiCi4001", "/ydPinYinZiCi/", 2);
        QVERIFY(page.write("pyziciJson = {}"));
        Strip strip;
        CPinYinZiCiDialog editor;
        editor.setStripLayout(&strip.widget, strip.layout);
        editor.load("ydPinYinZiCi", page.dataFile());
        editor.setCurrentStripLabel(strip.add("9", QStringLiteral("生字")));
        // The label for "9" exists only in the strip and the form holds nothing, so storing makes
        // no record at all, not an empty one.
        editor.storeSubPage("9");
        QVERIFY(editor.records().isEmpty());
        // save reports success when there is nothing to write. False is not the sign of an
        // unchanged page.
        QVERIFY(editor.save("ydPinYinZiCi", page.dataFile()));
        // Nothing changed: the template's file stays.
        QCOMPARE(page.text(), QStringLiteral("pyziciJson = {}"));
        // The page as built differs from the file's text, so a save that wrote regardless would
        // have been seen in the check above.
        QCOMPARE(QString::fromUtf8(editor.builtPage().value(page.dataFile())), QStringLiteral("pyziciJson={item:[]}"));
    }
};

// Supplies main() and runs the private slots. The moc include after it is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstPinYinZiCiStandin)
#include "tst_pinyinzici_standin.moc"
