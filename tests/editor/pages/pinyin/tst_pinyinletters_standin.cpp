// The pinyin card and letter model-reading pages against the platform stand-in: the server's
// letter table builds the three tables, a letter's card or item is stored, shown and written,
// an empty letter table leaves a usable page, and a press on a letter of tables rebuilt since
// reaches nothing.

#include "pinyinfixture.h"

#include "cpinyinkadialog.h"
#include "czimufandudialog.h"
#include "flowlayout.h"
#include "pageeditorcontract.h"
#include "pinyinkapagefile.h"
#include "pinyinlettertables.h"
#include "pinyinlookups.h"

#include <QLineEdit>
#include <QPushButton>

using namespace PinYinFixture;

namespace {

// Lists the label texts in layout order, so a comparison checks the order of the letters as well
// as their presence. Items that hold no label are passed over.
QStringList texts(FlowLayout *table)
{
    QStringList list;
    for (int i = 0; i < table->count(); ++i) {
        if (auto *label = qobject_cast<QLabel *>(table->itemAt(i)->widget()))
            list << label->text();
    }
    return list;
}

// Returns the first label with exactly this text, or null when the tables lack it. Most callers
// hand the result straight to press or read its style, so the letter they name must be in the
// server's table.
QLabel *letter(PinYinLetterTables *tables, const QString &text)
{
    for (QLabel *label : tables->labels()) {
        if (label->text() == text)
            return label;
    }
    return nullptr;
}

// Takes the fixed part from the writer itself by cutting an empty page just before "itemTxt:". The
// tests here therefore check only what follows it; its exact bytes are compared in
// tst_pinyinpagefiles.cpp. Without that marker indexOf gives -1, left returns the whole text and
// the comparisons fail.
QString fixedPart()
{
    const QString empty = PinYinKaPageFile::write({}).text();
    return empty.left(empty.indexOf("itemTxt:"));
}

// Runs work from inside a running event loop, as a press of the window's is handled.
void inEventLoop(const std::function<void()> &work)
{
    // The timer fires only once exec runs, so work is called one loop level deep. Labels released
    // there with deleteLater stay alive until after work returns. Capturing by reference is fine
    // because exec does not return before quit has been called.
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        work();
        loop.quit();
    });
    loop.exec();
}

} // namespace

// The cases drive real editors without a window: load builds the letter tables, presses on letters
// and labels fill the form, MediaDesk answers the requests for files, and save writes the page.
// What a letter's form holds becomes a card or item once another letter is pressed or the page is
// saved.
class TstPinYinLettersStandin : public QObject
{
    Q_OBJECT

    Boxes boxes;

    // Finds a part of the form by its object name and type, a QLabel unless told otherwise. An
    // unknown name gives null, so renaming a widget in the form breaks the tests that use it.
    template <typename T = QLabel>
    static T *child(QWidget *editor, const char *name)
    {
        return editor->findChild<T *>(QLatin1String(name));
    }
    // The file name handed in as the window answers these pages (the name alone).
    static void handIn(MediaDesk &desk, const QString &name)
    {
        // The name is captured by value because the answer runs later, when a press makes the
        // editor ask for a file. It stays in force until the next handIn, so it has to be set
        // before the press it is meant for.
        desk.answer = [name](CPageEditorBase *editor, const QString &, int) { editor->importFileSucceed(name); };
    }

private slots:
    void initTestCase()
    {
        // When this check fails, Qt Test runs none of the cases, so a missing service address
        // shows up once and not as a failure in each test.
        ServiceSettings::instance().reload();
        QVERIFY(!apiBase().isEmpty());
    }
    void init()
    {
        // Faults live on the service side and would outlast the test that switched them on, so
        // they are reset before each case, together with the messages collected so far.
        resetFaults();
        boxes.messages.clear();
        boxes.install();
    }
    void cleanup() { Boxes::uninstall(); }

    void theServersLettersBuildTheThreeTables()
    {
        const QList<struPinYinZiMu> rows = PinYinLookups::letters();
        QVERIFY(rows.size() >= 60);
        QStringList byType[4];
        // The row's type is used directly as the index and so must lie between 0 and 3. Slots 1, 2
        // and 3 are compared with the three layouts below; slot 0 is not looked at.
        for (const struPinYinZiMu &row : rows)
            byType[row.type] << row.zimu;

        Page page("ydPinyinKa4001", "/ydPinyinKa/", 2);
        QVERIFY(page.write("pyJson = {}"));
        CPinYinKaDialog card;
        card.load("ydPinyinKa", page.dataFile());
        CZiMuFanDuDialog reading;
        reading.load("ydZiMuFanDu", page.dataFile());
        // Both editors must show the same letters in the order the server sent them, since the
        // expected lists are filled row by row.
        for (PinYinLetterTables *tables : {card.tables(), reading.tables()}) {
            QCOMPARE(texts(tables->shengMuLayout), byType[1]);
            QCOMPARE(texts(tables->yunMuLayout), byType[2]);
            QCOMPARE(texts(tables->zhengTiLayout), byType[3]);
            QVERIFY(byType[2].contains(QStringLiteral("ü")));
        }
        QVERIFY(child(&card, "label_zimu_shengmu_0_1"));
        // The empty forms: the fixed groups and tables with no card; no item. Only looked at,
        // the template's files stay.
        QVERIFY(card.save("ydPinyinKa", page.dataFile()));
        QCOMPARE(page.text(), QStringLiteral("pyJson = {}"));
        // Although the file stays as it was, builtPage gives the text the editor would write,
        // keyed by the path of the data file. That is how the empty form can be checked without an
        // edit.
        QCOMPARE(QString::fromUtf8(card.builtPage().value(page.dataFile())), fixedPart() + "itemTxt:[]}");
        QVERIFY(page.write("readingJson = {}"));
        reading.load("ydZiMuFanDu", page.dataFile());
        QVERIFY(reading.save("ydZiMuFanDu", page.dataFile()));
        QCOMPARE(page.text(), QStringLiteral("readingJson = {}"));
        QCOMPARE(QString::fromUtf8(reading.builtPage().value(page.dataFile())), QStringLiteral("readingJson={item:[]}"));
        QVERIFY(PageEditorContract::problems(&card).isEmpty());
        QVERIFY(PageEditorContract::problems(&reading).isEmpty());
    }

    void aCardForBIsWrittenAfterTheFixedGroups()
    {
        Page page("ydPinyinKa4001", "/ydPinyinKa/", 2);
        QVERIFY(page.write("pyJson = {}"));
        CPinYinKaDialog editor;
        MediaDesk desk;
        desk.attach(&editor);
        editor.load("ydPinyinKa", page.dataFile());
        press(letter(editor.tables(), "b"));
        QCOMPARE(child(&editor, "label_pinyin")->text(), QStringLiteral("b"));
        handIn(desk, "a.png");
        press(child(&editor, "label_name"));
        child<QLineEdit>(&editor, "lineEdit_left_zuci")->setText(QStringLiteral("爸爸"));
        handIn(desk, "b.mp3");
        press(child(&editor, "label_yinpin_duyin"));
        // The desk records a request as the page key, two numbers and a name. The picture comes
        // first and the audio second, in the order of the presses.
        QCOMPARE(desk.requests, (QStringList{"ydPinyinKa|1|0|tupian", "ydPinyinKa|3|0|yinpin"}));
        // The editor is never shown as a window in this check, so isVisible would be false for its
        // children. isVisibleTo asks whether the button would appear if the editor did.
        QVERIFY(child<QPushButton>(&editor, "btn_delete_yinpin_two")->isVisibleTo(&editor));
        QVERIFY(editor.save("ydPinyinKa", page.dataFile()));
        QCOMPARE(page.text(), fixedPart() + QStringLiteral("itemTxt:[{symbols:'b',img:'images/a.png',txt:'爸爸',songs:'b.mp3'},]}"));
        screenshot(&editor, "pinyin-card");

        // Read again: the first card's letter is selected and shown.
        CPinYinKaDialog again;
        again.load("ydPinyinKa", page.dataFile());
        // The card editor makes the first card's letter the current one on load, so a picture or
        // audio chosen next belongs to that card. The letter model-reading editor differs, see
        // afterALoadNoLetterIsSelected.
        QCOMPARE(again.currentLetter(), letter(again.tables(), "b"));
        QCOMPARE(again.currentLetter()->styleSheet(), PinYinLetterTables::selectedStyle());
        QCOMPARE(child(&again, "label_name")->text(), QStringLiteral("a.png"));
        QCOMPARE(child(&again, "label_yinpin_duyin")->text(), QStringLiteral("b.mp3"));
        QVERIFY(again.save("ydPinyinKa", page.dataFile()));
        QVERIFY(page.text().endsWith("itemTxt:[{symbols:'b',img:'images/a.png',txt:'爸爸',songs:'b.mp3'},]}"));
    }

    void cardsFollowTheLetterPressed()
    {
        Page page("ydPinyinKa4001", "/ydPinyinKa/", 2);
        QVERIFY(page.write("pyJson = {}"));
        CPinYinKaDialog editor;
        MediaDesk desk;
        desk.attach(&editor);
        editor.load("ydPinyinKa", page.dataFile());

        // A picture chosen before any letter is pressed belongs to no card.
        handIn(desk, "early.png");
        press(child(&editor, "label_name"));
        press(letter(editor.tables(), "p"));
        QCOMPARE(child(&editor, "label_name")->text(), QStringLiteral("上传拼音卡图片"));
        // A word alone is no card.
        child<QLineEdit>(&editor, "lineEdit_left_zuci")->setText(QStringLiteral("爬"));
        press(letter(editor.tables(), "m"));
        // Leaving p with only a word typed stores nothing: a card needs a picture or an audio. The
        // word is lost with it, and the file saved below has no card for p.
        QVERIFY(editor.cards().isEmpty());
        // An audio alone is: stored with the picture label's placeholder.
        handIn(desk, "m.mp3");
        press(child(&editor, "label_yinpin_duyin"));
        press(letter(editor.tables(), "f"));
        QCOMPARE(editor.cards().size(), 1);
        QCOMPARE(editor.cards().at(0).img, QStringLiteral("上传拼音卡图片"));
        // Three styles tell the letters apart: m has a stored card, f is the one being edited, and
        // b has neither.
        QCOMPARE(letter(editor.tables(), "m")->styleSheet(), PinYinLetterTables::filledStyle());
        QCOMPARE(letter(editor.tables(), "f")->styleSheet(), PinYinLetterTables::selectedStyle());
        QCOMPARE(letter(editor.tables(), "b")->styleSheet(), PinYinLetterTables::plainStyle());
        // Back to m: its card shows; the audio's delete takes it off the form only.
        press(letter(editor.tables(), "m"));
        QCOMPARE(child(&editor, "label_yinpin_duyin")->text(), QStringLiteral("m.mp3"));
        QVERIFY(editor.save("ydPinyinKa", page.dataFile()));
        QVERIFY(page.text().endsWith("itemTxt:[{symbols:'m',img:'images/上传拼音卡图片',txt:'',songs:'m.mp3'},]}"));
        CPinYinKaDialog again;
        again.load("ydPinyinKa", page.dataFile());
        // The placeholder went out as images/ plus its text, and reading cuts that prefix off
        // again, so the label looks as it did before anything was chosen.
        QCOMPARE(child(&again, "label_name")->text(), QStringLiteral("上传拼音卡图片"));
    }

    void anEmptyLetterTableLeavesAUsablePage()
    {
        Page page("ydPinyinKa4001", "/ydPinyinKa/", 2);
        const QString text = fixedPart() + "itemTxt:[{symbols:'b',img:'images/a.png',txt:'t',songs:''},]}";
        QVERIFY(page.write(text));
        // The fault is switched on before either editor exists, so both find a letter table
        // without rows. The resetFaults in init ends it for the next test.
        QVERIFY(switchFault("no_rows", "pinyin_zimu", 2));
        CPinYinKaDialog card;
        MediaDesk desk;
        desk.attach(&card);
        card.load("ydPinyinKa", page.dataFile());
        QVERIFY(card.tables()->labels().isEmpty());
        QVERIFY(!card.currentLetter());
        // The first card's fields are shown even though there is no label to select for its letter
        // b.
        QCOMPARE(child(&card, "label_name")->text(), QStringLiteral("a.png"));
        handIn(desk, "x.png");
        press(child(&card, "label_name"));
        QVERIFY(card.save("ydPinyinKa", page.dataFile()));
        // With no current letter, x.png belongs to no card, and the card that was read must
        // survive the save unchanged, though its letter is missing from the tables.
        QCOMPARE(page.text(), text);

        CZiMuFanDuDialog reading;
        Page other("ydZiMuFanDu4002", "/ydZiMuFanDu/", 2);
        const QString items = "readingJson={item:[{txt:'a',readingSource:'a.mp4',readingSourceMp3:''},]}";
        QVERIFY(other.write(items));
        reading.load("ydZiMuFanDu", other.dataFile());
        QVERIFY(reading.tables()->labels().isEmpty());
        QVERIFY(reading.save("ydZiMuFanDu", other.dataFile()));
        QCOMPARE(other.text(), items);
        QVERIFY(boxes.messages.isEmpty());
    }

    void aPressOnALetterOfTablesRebuiltReachesNothing()
    {
        Page page("ydPinyinKa4001", "/ydPinyinKa/", 2);
        QVERIFY(page.write("pyJson = {}"));
        CPinYinKaDialog editor;
        MediaDesk desk;
        desk.attach(&editor);
        editor.load("ydPinyinKa", page.dataFile());
        // The QPointer turns null when the label is destroyed, which lets the test tell a label
        // waiting for deletion from one already gone.
        QPointer<QLabel> old = letter(editor.tables(), "b");
        press(old);
        // The page is opened again from a press in the event loop, as in the window: the tables
        // are rebuilt and the old labels wait for deletion until the press is handled.
        bool alive = false;
        inEventLoop([&] {
            editor.load("ydPinyinKa", page.dataFile());
            alive = old;
            // A failing QVERIFY returns from this lambda only. The loop still quits, because
            // inEventLoop calls quit after the work, and alive was already set for the check
            // outside.
            QVERIFY(!editor.currentLetter());
            press(old);
        });
        QVERIFY(alive);
        QVERIFY(!editor.currentLetter());
        handIn(desk, "a.png");
        press(child(&editor, "label_name"));
        QVERIFY(editor.save("ydPinyinKa", page.dataFile()));
        QVERIFY(editor.cards().isEmpty());
        // No event loop is running at this point, so the pending deletions are sent by hand. Only
        // then can the pointer show that the old labels were really released.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!old);

        CZiMuFanDuDialog reading;
        reading.load("ydZiMuFanDu", page.dataFile());
        QPointer<QLabel> oldLetter = letter(reading.tables(), "a");
        press(oldLetter);
        alive = false;
        inEventLoop([&] {
            reading.load("ydZiMuFanDu", page.dataFile());
            alive = oldLetter;
            press(oldLetter);
        });
        QVERIFY(alive);
        QVERIFY(!reading.currentLetter());
    }

    void aLetterItemIsWrittenInThePageForm()
    {
        Page page("ydZiMuFanDu4002", "/ydZiMuFanDu/", 2);
        QVERIFY(page.write("readingJson = {}"));
        CZiMuFanDuDialog editor;
        MediaDesk desk;
        desk.attach(&editor);
        editor.load("ydZiMuFanDu", page.dataFile());
        press(letter(editor.tables(), "a"));
        handIn(desk, "a.mp4");
        press(child(&editor, "label_shipin"));
        handIn(desk, "a.mp3");
        press(child(&editor, "label_voice"));
        QCOMPARE(desk.requests, (QStringList{"ydZiMuFanDu|2|0|addShiPin", "ydZiMuFanDu|3|0|addVoice"}));
        // An item with only its audio keeps the video label's placeholder.
        press(letter(editor.tables(), "o"));
        handIn(desk, "o.mp3");
        press(child(&editor, "label_voice"));
        // Going back to a stores the item for o, just as pressing o stored the one for a, and
        // brings the video of a back into the form.
        press(letter(editor.tables(), "a"));
        QCOMPARE(child(&editor, "label_shipin")->text(), QStringLiteral("a.mp4"));
        QVERIFY(editor.save("ydZiMuFanDu", page.dataFile()));
        QCOMPARE(page.text(), QStringLiteral("readingJson={item:[{txt:'a',readingSource:'a.mp4',readingSourceMp3:'a.mp3'},"
                                             "{txt:'o',readingSource:'上传拼音视频(格式16:9)',readingSourceMp3:'o.mp3'},]}"));
        screenshot(&editor, "letter-model-reading");
    }

    void afterALoadNoLetterIsSelected()
    {
        Page page("ydZiMuFanDu4002", "/ydZiMuFanDu/", 2);
        const QString items = "readingJson={item:[{txt:'o',readingSource:'o.mp4',readingSourceMp3:'o.mp3'},]}";
        QVERIFY(page.write(items));
        CZiMuFanDuDialog editor;
        MediaDesk desk;
        desk.attach(&editor);
        editor.load("ydZiMuFanDu", page.dataFile());
        QCOMPARE(child(&editor, "label_pinyin")->text(), QStringLiteral("o"));
        QCOMPARE(child(&editor, "label_voice")->text(), QStringLiteral("o.mp3"));
        QCOMPARE(letter(editor.tables(), "o")->styleSheet(), PinYinLetterTables::selectedStyle());
        // The letter o looks selected and its item fills the form, yet no letter is current until
        // one is pressed. That is why the video handed in below must leave the file as it was.
        QVERIFY(!editor.currentLetter());
        // A video chosen before a letter is pressed is not stored.
        handIn(desk, "new.mp4");
        press(child(&editor, "label_shipin"));
        QVERIFY(editor.save("ydZiMuFanDu", page.dataFile()));
        QCOMPARE(page.text(), items);

        // A page without items shows nothing of the page before.
        Page empty("ydZiMuFanDu4003", "/ydZiMuFanDu/", 2);
        QVERIFY(empty.write("readingJson={item:[]}"));
        // The same editor is used again on purpose: the form and the style of o come from the page
        // before and must be cleared by the load.
        editor.load("ydZiMuFanDu", empty.dataFile());
        QCOMPARE(child(&editor, "label_pinyin")->text(), QString());
        QCOMPARE(child(&editor, "label_voice")->text(), QString());
        QCOMPARE(child(&editor, "label_shipin")->text(), QStringLiteral("上传拼音视频(格式16:9)"));
        QCOMPARE(letter(editor.tables(), "o")->styleSheet(), PinYinLetterTables::plainStyle());
    }
};

QTEST_MAIN(TstPinYinLettersStandin)
#include "tst_pinyinletters_standin.moc"
