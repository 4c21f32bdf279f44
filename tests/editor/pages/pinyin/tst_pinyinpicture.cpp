// The pinyin picture page editor on its own: the page's file form, cards added, typed, given a
// picture and deleted, hostile syllables and names, damaged and missing files.

#include "pinyinfixture.h"

#include "../../hostilepictures.h"

#include "cpinyindialog.h"
#include "pagedatafile.h"
#include "pageeditorcontract.h"
#include "picturefile.h"
#include "picturelabel.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>

using namespace PinYinFixture;

// A test here writes a page's data file, loads it into a new CPinYinDialog, presses the dialog's
// labels or fills its fields, saves and compares the file's text with what is expected. MediaDesk
// takes the place of the window when a card asks for a picture, and a test that needs one sets
// desk.answer before it presses the picture label. The message boxes go to the shared Boxes
// member, which is emptied before each test, so a test can count the messages of its own run.
class TstPinYinPicture : public QObject
{
    Q_OBJECT

    Boxes boxes;

    // Pressing this label appends a card after the existing ones, which is why tests find the new
    // card at the last index.
    static QLabel *addLabel(CPinYinDialog &e) { return e.findChild<QLabel *>("label_add_pinyin"); }
    template <typename T>
    static T *inCard(QWidget *card, const char *prefix)
    {
        // Names are compared by their beginning only, so whatever follows the prefix in a card's
        // object names does not matter. The search also goes through nested children and the first
        // match wins.
        for (T *w : card->findChildren<T *>()) {
            if (w->objectName().startsWith(QLatin1String(prefix)))
                return w;
        }
        // No match gives null. The callers use the result without a check, so a wrong prefix ends
        // in a crash rather than in a failed comparison.
        return nullptr;
    }
    // Both fields are set each time; an empty second text leaves the card with one syllable, as
    // with "d" and "", which is saved as py:["d"].
    static void type(QWidget *card, const QString &first, const QString &second)
    {
        inCard<QLineEdit>(card, "lineEdit_pinyin_1_")->setText(first);
        // The prefix has to be spelled exactly as the object name in the editor, or the lookup
        // returns null.
        inCard<QLineEdit>(card, "lineEdjit_pinyin_2_")->setText(second);
    }
    // The picture handed in as the window does: copied into the page's images folder first.
    static void answerWithPicture(MediaDesk &desk, const Page &page, const QString &name)
    {
        // The page is captured by reference and must outlive the desk's use of the answer; the
        // name is copied into the lambda.
        desk.answer = [&page, name](CPageEditorBase *editor, const QString &, int) {
            QImage image(120, 90, QImage::Format_RGB32);
            // A QImage made from a size alone has undefined pixels until it is filled.
            image.fill(QColor("#FFD54F"));
            QPainter p(&image);
            p.setBrush(QColor("#42A5F5"));
            p.drawEllipse(30, 15, 60, 60);
            p.end();
            const QString path = page.folder() + "images/" + name;
            // QImage::save creates no folders, so the images folder has to exist first. mkpath
            // also succeeds when it is already there.
            QDir().mkpath(page.folder() + "images");
            image.save(path, "PNG");
            // The editor is answered inside its own request, with the full path and the bare name
            // apart. Only the bare name ends up in the img entry of the file.
            editor->importFileSucceed(path, name);
        };
    }

private slots:
    void init()
    {
        boxes.messages.clear();
        boxes.install();
    }
    // Qt Test calls this after a failed test too, so the installed boxes do not stay behind for
    // the next one.
    void cleanup() { Boxes::uninstall(); }

    void twoCardsGiveThePageFormAndReloadTheSame_data()
    {
        QTest::addColumn<int>("muBanType");
        QTest::newRow("PC course") << 1;
        // The page has no form of its own in a mobile course: the same file is written.
        QTest::newRow("mobile course") << 2;
    }
    void twoCardsGiveThePageFormAndReloadTheSame()
    {
        QFETCH(int, muBanType);
        Page page("pinyin3001", "/pinyin/", muBanType);
        QVERIFY(page.write("pData = []"));
        CPinYinDialog editor;
        MediaDesk desk;
        desk.attach(&editor);
        editor.load("pinyin", page.dataFile());
        QCOMPARE(editor.cards().size(), 0);

        press(addLabel(editor));
        press(addLabel(editor));
        QCOMPARE(editor.cards().size(), 2);
        QWidget *first = editor.cards().at(0);
        answerWithPicture(desk, page, "a.png");
        press(inCard<QLabel>(first, "label_tupian_"));
        QCOMPARE(desk.requests, QStringList{"pinyin|1|0|addYinBiaoTuPian"});
        // Only the first card is filled. The second stays blank, so that one save covers a full
        // card and an empty one.
        type(first, "ba", "ma");
        QVERIFY(editor.save("pinyin", page.dataFile()));
        // A card is written even when it is blank. An empty second syllable is dropped while the
        // first is kept, so the blank card gives py:[""], and a comma follows each card, the last
        // included.
        const QString form = "pData = [{img:\"a.png\",py:[\"ba\",\"ma\"]},{img:\"\",py:[\"\"]},]";
        QCOMPARE(page.text(), form);
        screenshot(&editor, "pinyin-picture");

        // Read again, the same two cards; saved unchanged, the file is not touched.
        CPinYinDialog again;
        again.load("pinyin", page.dataFile());
        QCOMPARE(again.cards().size(), 2);
        QCOMPARE(inCard<QLineEdit>(again.cards().at(0), "lineEdit_pinyin_1_")->text(), QStringLiteral("ba"));
        QVERIFY(PictureLabel::styleSheet(inCard<QLabel>(again.cards().at(0), "label_tupian_")).contains(page.folder() + "images/a.png"));
        // The earlier save replaced "pData = []" and may have left a backup, so the count is
        // compared before and after instead of expecting none.
        const int backups = PageDataFile::backups(page.dataFile()).size();
        QVERIFY(again.save("pinyin", page.dataFile()));
        QCOMPARE(page.text(), form);
        QCOMPARE(PageDataFile::backups(page.dataFile()).size(), backups);
        QVERIFY2(PageEditorContract::problems(&again).isEmpty(), qPrintable(PageEditorContract::problems(&again).join("; ")));
    }

    void filesLoadAndSaveBackByteForByte_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "pData = []";
        // The empty first syllable holds its place; without it "ma" would come back as the first
        // syllable.
        QTest::newRow("second syllable only") << "pData = [{img:\"\",py:[\"\",\"ma\"]},]";
        // Without the C++ escapes the file holds a\"b\\c, which stands for the syllable a"b\c. The
        // slash in <\/script> stays escaped so that the file never contains a closing script tag.
        QTest::newRow("hostile syllables") << "pData = [{img:\"b.png\",py:[\"a\\\"b\\\\c\",\"<\\/script>\"]},]";
        QTest::newRow("media name going up") << "pData = [{img:\"../../x.png\",py:[\"o\"]},]";
    }
    void filesLoadAndSaveBackByteForByte()
    {
        QFETCH(QString, text);
        Page page("pinyin3001", "/pinyin/", 1);
        QVERIFY(page.write(text));
        CPinYinDialog editor;
        editor.load("pinyin", page.dataFile());
        QVERIFY(editor.save("pinyin", page.dataFile()));
        QCOMPARE(page.text(), text);
        // An unchanged save makes no backup either, so opening and leaving a page leaves nothing
        // behind.
        QVERIFY(PageDataFile::backups(page.dataFile()).isEmpty());
        QVERIFY(boxes.messages.isEmpty());
    }

    void aNameFromTheFileIsAPictureOnlyWhenBare()
    {
        Page page("pinyin3001", "/pinyin/", 1);
        QVERIFY(page.write("pData = [{img:\"../../x.png\",py:[\"o\"]},{img:\"ok.png\",py:[\"e\"]},]"));
        CPinYinDialog editor;
        editor.load("pinyin", page.dataFile());
        const QString upStyle = PictureLabel::styleSheet(inCard<QLabel>(editor.cards().at(0), "label_tupian_"));
        // The card with the path shows the picture of an empty card instead, while the second
        // card, whose name has no folder part, points into the page's images folder.
        QVERIFY(upStyle.contains("upload_image_no_border"));
        QVERIFY(!upStyle.contains("x.png"));
        QVERIFY(PictureLabel::styleSheet(inCard<QLabel>(editor.cards().at(1), "label_tupian_")).contains(page.folder() + "images/ok.png"));
    }

    // A card's picture made by another program: nothing from outside the page is shown or read,
    // nothing over the bound decoded; the card keeps its name.
    void cardPictureOfAnotherProgram_data()
    {
        HostilePictures::addNameRows();
    }
    void cardPictureOfAnotherProgram()
    {
        QFETCH(QString, name);
        Page page("pinyin3001", "/pinyin/", 1);
        const HostilePictures hostile(page.folder() + "images");
        QVERIFY(hostile.isValid());
        const QString text = "pData = [{img:\"" + name + "\",py:[\"o\"]},]";
        QVERIFY(page.write(text));
        CPinYinDialog editor;
        // The counter runs on across the tests, so only its growth is meaningful. It is read
        // before the load because the load may already decode pictures.
        const qint64 before = PictureFile::decodedPixels();
        editor.load("pinyin", page.dataFile());
        QLabel *label = inCard<QLabel>(editor.cards().at(0), "label_tupian_");
        // The name is kept on the label even when no picture is shown for it; the save below
        // relies on that to write the file back unchanged.
        QCOMPARE(PictureLabel::fileName(label), hostile.page(name));
        // The label is rendered to an image, so the checks look at the pixels a teacher would see
        // and not at a stored path.
        const QImage shown = label->grab().toImage();
        QCOMPARE(HostilePictures::pixelsOf(shown, HostilePictures::forbidden()), 0);
        const bool plain = name == QLatin1String("plain.png");
        // Fitted into the card as it is, no larger.
        QCOMPARE(HostilePictures::pixelsOf(shown, HostilePictures::plain()) > 0, plain);
        QVERIFY(HostilePictures::pixelsOf(shown, HostilePictures::plain()) <= 40 * 30);
        // The plain picture may cost at most 40 * 30 = 1200 decoded pixels, so decoding a picture
        // of that size twice would give 2400 and fail. For the other names nothing at all may be
        // decoded.
        QVERIFY(PictureFile::decodedPixels() - before <= (plain ? 40 * 30 : 0));
        QVERIFY(editor.save("pinyin", page.dataFile()));
        QCOMPARE(page.text(), text);
    }

    void typedHostileSyllablesRoundTrip()
    {
        Page page("pinyin3001", "/pinyin/", 1);
        QVERIFY(page.write("pData = []"));
        CPinYinDialog editor;
        editor.load("pinyin", page.dataFile());
        press(addLabel(editor));
        type(editor.cards().at(0), "a\"b\\c", "</script><b>x</b>");
        QVERIFY(editor.save("pinyin", page.dataFile()));
        // The raw file is searched before it is read again, since a round trip alone would also
        // succeed with an unescaped tag.
        QVERIFY(!page.text().contains("</script"));
        CPinYinDialog again;
        again.load("pinyin", page.dataFile());
        QCOMPARE(inCard<QLineEdit>(again.cards().at(0), "lineEdit_pinyin_1_")->text(), QStringLiteral("a\"b\\c"));
        QCOMPARE(inCard<QLineEdit>(again.cards().at(0), "lineEdjit_pinyin_2_")->text(), QStringLiteral("</script><b>x</b>"));
    }

    void deletingACardRemovesThatCardAlone()
    {
        Page page("pinyin3001", "/pinyin/", 1);
        QVERIFY(page.write("pData = [{img:\"\",py:[\"a\"]},{img:\"\",py:[\"b\"]},{img:\"\",py:[\"c\"]},]"));
        CPinYinDialog editor;
        MediaDesk desk;
        desk.attach(&editor);
        editor.load("pinyin", page.dataFile());
        // The pointer is taken while the card exists and is not used after the delete press.
        QWidget *middle = editor.cards().at(1);
        // Its picture was asked for last; then the card goes.
        press(inCard<QLabel>(middle, "label_tupian_"));
        press(inCard<QLabel>(middle, "label_delete_pinyin_"));
        QCOMPARE(editor.cards().size(), 2);
        // A picture arriving late reaches no card.
        editor.importFileSucceed(page.folder() + "images/late.png", "late.png");
        press(addLabel(editor));
        // Two cards are left after the deletion, so the added one has index 2. Had the late
        // picture reached a card, its name would appear in the text compared below.
        type(editor.cards().at(2), "d", "");
        QVERIFY(editor.save("pinyin", page.dataFile()));
        QCOMPARE(page.text(), QStringLiteral("pData = [{img:\"\",py:[\"a\"]},{img:\"\",py:[\"c\"]},{img:\"\",py:[\"d\"]},]"));
    }

    void theEmptyPictureNameCountsAsNone()
    {
        Page page("pinyin3001", "/pinyin/", 1);
        QVERIFY(page.write("pData = []"));
        CPinYinDialog editor;
        MediaDesk desk;
        desk.attach(&editor);
        editor.load("pinyin", page.dataFile());
        press(addLabel(editor));
        // The answer carries the name of the empty card's picture and creates no file; the name
        // alone decides that img is saved as "".
        desk.answer = [&page](CPageEditorBase *e, const QString &, int) {
            e->importFileSucceed(page.folder() + "images/upload_image_no_border.png", "upload_image_no_border.png");
        };
        press(inCard<QLabel>(editor.cards().at(0), "label_tupian_"));
        QVERIFY(editor.save("pinyin", page.dataFile()));
        QCOMPARE(page.text(), QStringLiteral("pData = [{img:\"\",py:[\"\"]},]"));
    }

    void aDamagedFileOpensEmptyAndIsKeptUntilChanged()
    {
        Page page("pinyin3001", "/pinyin/", 1);
        // The text breaks off inside the py list, so even its first card is incomplete.
        const QByteArray truncated = "pData = [{img:\"a.png\",py:[\"ba\"";
        QVERIFY(writeFile(page.dataFile(), truncated));
        CPinYinDialog editor;
        editor.load("pinyin", page.dataFile());
        QCOMPARE(editor.cards().size(), 0);
        QCOMPARE(boxes.messages.size(), 1);
        QVERIFY(boxes.messages.first().startsWith(QStringLiteral("页面数据文件无法读取")));
        // The save reports success although it leaves the file alone, so keeping a damaged file is
        // not treated as an error.
        QVERIFY(editor.save("pinyin", page.dataFile()));
        QCOMPARE(readFile(page.dataFile()), truncated);
        // Once the teacher changed the page, it is written.
        press(addLabel(editor));
        QVERIFY(editor.save("pinyin", page.dataFile()));
        QCOMPARE(page.text(), QStringLiteral("pData = [{img:\"\",py:[\"\"]},]"));
    }

    void aMissingFileSaysSoAndOpensEmpty()
    {
        Page page("pinyin3001", "/pinyin/", 1);
        CPinYinDialog editor;
        editor.load("pinyin", page.dataFile());
        // The whole list is compared: exactly one message, and not the one for a damaged file.
        QCOMPARE(boxes.messages, QStringList{QStringLiteral("导入文件出错")});
        QCOMPARE(editor.cards().size(), 0);
    }

    void aLoadEmptiesTheGridOfThePageBefore()
    {
        Page page("pinyin3001", "/pinyin/", 1);
        QVERIFY(page.write("pData = [{img:\"\",py:[\"a\"]},{img:\"\",py:[\"b\"]},]"));
        // The folder path ends with a slash, so "../other" is a folder beside the page's own.
        const QString other = page.folder() + "../other/js/json.js";
        QVERIFY(writeFile(other, "pData = [{img:\"\",py:[\"z\"]},]"));
        CPinYinDialog editor;
        editor.load("pinyin", page.dataFile());
        editor.load("pinyin", other);
        QCOMPARE(editor.cards().size(), 1);
        press(addLabel(editor));
        // Cards left over from the first page would be written into this file too, so the text
        // proves that the load removed "a" and "b" and not merely hid them.
        QVERIFY(editor.save("pinyin", other));
        QCOMPARE(readText(other), QStringLiteral("pData = [{img:\"\",py:[\"z\"]},{img:\"\",py:[\"\"]},]"));
    }
};

// The macro creates the QApplication the widgets need. The moc file is included after it because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstPinYinPicture)
#include "tst_pinyinpicture.moc"
