// The evaluation sheet, picture, picture-audio-text, collection and radical page editors on
// their own: empty forms and fixture files written back byte for byte, the teacher's clicks
// (rows, cells, cards, groups, drags, deletes with their confirmations), media answers, and
// media names from files that must not remove anything outside the page.

#include <QtTest>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTextEdit>

#include "cjihedialog.h"
#include "cjihexuanzedialog.h"
#include "cpianpangbushoudialog.h"
#include "cpingjiadandialog.h"
#include "ctupiandialog.h"
#include "ctupianthreedialog.h"
#include "flowlayout.h"
#include "pageeditorcontract.h"

#include "picturefixture.h"
#include "picturelabel.h"

using namespace PictureFixture;

// The drag test passes a mouse button through its data table, and QtTest stores table columns by
// meta type. The declaration has to stand at global scope and come before
// addColumn<Qt::MouseButton>() and the matching QFETCH.
Q_DECLARE_METATYPE(Qt::MouseButton)

namespace {

// The bytes that stand before the row list in a written sheet. The tests append the list and the
// closing brace and compare whole files, so a changed space or punctuation mark here fails them.
const QByteArray kGridHead = QByteArrayLiteral(
    "gridData={header:\"口语交际评价单\",footer:\"来给星涂色：能做到3☆，偶尔做不到2☆，做不到还需在努力1☆。\",main:");

QLineEdit *edit(QWidget *parent, const QString &name)
{
    return parent->findChild<QLineEdit *>(name);
}

// Collects the texts of a row in the order findChildren() walks the widget tree, not by position
// on screen. The tests rely on the row's title coming first and its cells after it, as in {"表达",
// ""}.
QStringList lineTexts(QWidget *row)
{
    QStringList texts;
    for (QLineEdit *e : row->findChildren<QLineEdit *>())
        texts << e->text();
    return texts;
}

} // namespace

// Each test builds its own Course and editor, so pages and files are not carried from one test to
// the next. What the tests share is the box handler below and the global g_currentUploadTag.
// QtTest runs the private slots in the order they are declared and calls a slot ending in _data to
// fill the table for the test of the same name.
class TstPictureEditors : public QObject
{
    Q_OBJECT

private:
    // Stands in for the user at message boxes and dialogs: it records what was shown and gives the
    // answer a test has set. A test sets answerOk or other before the click that opens the box,
    // because the box is answered while that click is still being handled.
    Boxes m_boxes;

private slots:
    // Installed once before the first test and uninstalled after the last. init() runs before each
    // test and each data row, so a test can compare the recorded messages with a complete list
    // instead of looking for its own among older ones.
    void initTestCase() { m_boxes.install(); }
    void init() { m_boxes.reset(); }
    void cleanupTestCase() { Boxes::uninstall(); }

    // ---- evaluation sheet
    void sheetEmptyFormAndFixture()
    {
        Course course;
        const QString file = course.openPage("grid3001", "/grid/", "pingjiadan");
        QVERIFY(writeFile(file, "gridData = {}"));
        CPingJiaDanDialog sheet;
        sheet.load("pingjiadan", file);
        QVERIFY(sheet.rowFrames().isEmpty());
        QVERIFY(PageEditorContract::problems(&sheet).isEmpty());
        QVERIFY(sheet.save("pingjiadan", file));
        // Only looked at: the template's file stays; its empty form is what the first edit writes.
        QCOMPARE(readFile(file), QByteArray("gridData = {}"));
        // builtPage() maps a file path to the bytes the editor would write there. A missing path
        // gives an empty QByteArray from value(), so this also fails when the page is built for
        // another path.
        QCOMPARE(sheet.builtPage().value(file), kGridHead + "[]}");

        // A file of the format is written back as it was.
        const QByteArray fixture = kGridHead + "[{left:\"倾听\",content:[\"认真听\",\"会复述\"]},{left:\"表达\",content:[]},]}";
        // The fixture has a comma after its last row and a row with an empty content list. Both
        // have to survive the round trip, although the second row is shown with an empty cell that
        // was not in the file.
        QVERIFY(writeFile(file, fixture));
        sheet.load("pingjiadan", file);
        QCOMPARE(sheet.rowFrames().size(), 2);
        // A row without cells shows one empty cell.
        QCOMPARE(lineTexts(sheet.rowFrames().at(1)), (QStringList{"表达", ""}));
        const QString copy = course.columnFolder() + "copy.js";
        // The writer is called directly with another path, because save() leaves the file of an
        // untouched page alone. Comparing the original after save() would pass even if nothing
        // could be written.
        sheet.setPingJiaDanValue(copy);
        QCOMPARE(readFile(copy), fixture);
    }
    void sheetRowsAndCells()
    {
        Course course;
        const QString file = course.openPage("grid3001", "/grid/", "pingjiadan");
        QVERIFY(writeFile(file, "gridData = {}"));
        CPingJiaDanDialog sheet;
        sheet.load("pingjiadan", file);
        QWidget *add = sheet.findChild<QWidget *>("label_add_hang");
        press(add);
        press(add);
        press(add);
        QCOMPARE(sheet.rowFrames().size(), 3);
        // Rows added one after the other have different names.
        const QStringList rowNames = names(sheet.rowFrames());
        // A set drops duplicates, so its size is 3 only if the three names differ. The clicks
        // below find labels by object name, and equal names would make them ambiguous.
        QCOMPARE(QSet<QString>(rowNames.begin(), rowNames.end()).size(), 3);
        QFrame *first = sheet.rowFrames().at(0);
        // This list is a snapshot: the cells added by the next clicks are not in it, so it is
        // fetched again before they are used. A new row starts with its title at 0 and one cell at
        // 1.
        QList<QLineEdit *> edits = first->findChildren<QLineEdit *>();
        edits.at(0)->setText("态度");
        edits.at(1)->setText("大方,自然");   // one cell, whatever it holds
        press(child<QLabel>(first, "label_jia_"));
        press(child<QLabel>(first, "label_jia_"));
        edits = first->findChildren<QLineEdit *>();
        // One title, the cell the row started with and two added cells make 4. The new cells come
        // after the old one, so 2 is the middle cell and 3 the last.
        QCOMPARE(edits.size(), 4);
        edits.at(2)->setText("中间");
        edits.at(3)->setText("最后");
        // The middle cell goes, and the middle row.
        press(first->findChild<QLabel *>(edits.at(2)->objectName().replace("lineEdit_", "delete_label_")));
        // Three rows stand here, so index 1 is the middle one. Deleting it and adding another
        // gives 3 - 1 + 1 = 3 rows, with the gap closed before the new row is placed.
        press(child<QLabel>(sheet.rowFrames().at(1), "label_shanchu_pingjia_"));
        settle();
        press(add);
        QCOMPARE(sheet.rowFrames().size(), 3);
        // The new row stands below the rows left.
        QCOMPARE(sheet.findChild<QGridLayout *>("gridLayout_pingjiadan")->indexOf(sheet.rowFrames().at(2)), 2);
        QList<struPingJiaDanInfo> rows = sheet.sheet();
        QCOMPARE(rows.at(0).left, QStringLiteral("态度"));
        // Two entries, not three: the comma inside \"大方,自然\" must not split the cell, and the
        // deleted \"中间\" must be gone from the data as well as from the screen.
        QCOMPARE(rows.at(0).content, (QStringList{"大方,自然", "最后"}));
        QVERIFY(sheet.save("pingjiadan", file));
        QVERIFY(readFile(file).contains("{left:\"态度\",content:[\"大方,自然\",\"最后\"]},"));
        sheet.load("pingjiadan", file);
        settle();
        rows = sheet.sheet();
        // Rows without any text are still written and read back; just their empty cells are
        // dropped. The count therefore stays at 3 although two of the rows were never filled in.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).content, (QStringList{"大方,自然", "最后"}));
        // Cells left empty are not written: the row comes back with one empty cell.
        QCOMPARE(rows.at(1).content, QStringList{""});
    }
    void sheetKeepsTypedQuotes()
    {
        Course course;
        const QString file = course.openPage("grid3001", "/grid/", "pingjiadan");
        CPingJiaDanDialog sheet;
        QVERIFY(writeFile(file, "gridData = {}"));
        sheet.load("pingjiadan", file);
        // Text that could break the script file it is written into: double quotes, an apostrophe,
        // a closing script tag, and a backslash at the very end. Left as it is, that last
        // backslash would escape the quote that closes the string. The test checks the values
        // after loading again, not how they are escaped in the file.
        sheet.addPingJiaDanWidget({"他说\"好\"\\", {"</script>", "it's"}});
        QVERIFY(sheet.save("pingjiadan", file));
        sheet.load("pingjiadan", file);
        QCOMPARE(sheet.sheet().at(0).left, QStringLiteral("他说\"好\"\\"));
        QCOMPARE(sheet.sheet().at(0).content, (QStringList{"</script>", "it's"}));
    }

    // ---- picture pages
    void dropIndexes_data()
    {
        // The expected values fit a grid of four cells a row, each 238 wide and 305 high: index =
        // y / 305 * 4 + x / 238, with integer division. For 250,320 that is 1 * 4 + 1 = 5, while
        // 237,304 is the last point of cell 0.
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("index");
        QTest::newRow("example 250,320") << QPoint(250, 320) << 5;
        QTest::newRow("example 237,304") << QPoint(237, 304) << 0;
        QTest::newRow("second row, last cell") << QPoint(714, 305) << 7;
        // Integer division in C++ cuts toward zero, so -300 / 238 is -1 and not -2. A negative
        // index has to stay negative, since it is how a drop outside the cards is told from a drop
        // on the first one.
        QTest::newRow("far left") << QPoint(-300, 0) << -1;
        // One row up counts as four cells: -400 / 305 is -1, and -1 * 4 + 0 gives -4.
        QTest::newRow("far above") << QPoint(0, -400) << -4;
    }
    void dropIndexes()
    {
        // dropIndex() is a static function of the point alone, so the arithmetic is tested without
        // a dialog, cards or a layout.
        QFETCH(QPoint, point);
        QFETCH(int, index);
        QCOMPARE(CTuPianDialog::dropIndex(point), index);
    }
    void picturesDragged_data()
    {
        QTest::addColumn<QPoint>("point");   // where the dragged card's corner lands
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QStringList>("order");
        const QStringList unchanged = {"0", "1", "2", "3", "4", "5"};
        // The point gives index 5, the last of the six cards. Card 0 is taken out and put there,
        // and the other five move up by one.
        QTest::newRow("to the example point") << QPoint(250, 320) << Qt::LeftButton
                                              << QStringList{"1", "2", "3", "4", "5", "0"};
        // The index is 0 * 4 - 1 = -1, in front of the first card, and the order must not change.
        QTest::newRow("negative drop") << QPoint(-300, 10) << Qt::LeftButton << unchanged;
        // The column alone would be valid, 500 / 238 = 2, but the row is -1, so the index is -4 +
        // 2 = -2 and the drop is ignored.
        QTest::newRow("above the cards") << QPoint(500, -320) << Qt::LeftButton << unchanged;
        // 476 / 238 = 2 and 610 / 305 = 2 give index 2 * 4 + 2 = 10. With six cards the highest
        // place is 5, so the card goes back instead of moving to the end.
        QTest::newRow("past the last card") << QPoint(476, 610) << Qt::LeftButton << unchanged;
        // The same point as in the first row, so that the button is the one difference between a
        // move and no move.
        QTest::newRow("right button") << QPoint(250, 320) << Qt::RightButton << unchanged;
    }
    void picturesDragged()
    {
        QFETCH(QPoint, point);
        QFETCH(Qt::MouseButton, button);
        QFETCH(QStringList, order);
        Course course;
        const QString file = course.openPage("imgslide3001", "/imgslide/", "tupian1");
        QVERIFY(writeFile(file, "slide_data = {}"));
        CTuPianDialog pictures;
        pictures.load("tupian1", file);
        // The title of a card is its starting number, so the list of titles read after the drag is
        // the new order itself.
        for (int i = 0; i < 6; ++i)
            pictures.addTuPianWidget(struTuPianInfo{QString::number(i), QString(), QString()});
        pictures.resize(1100, 700);
        pictures.show();
        // Card positions mean something only once the layout has run on a window of known size.
        // Without the wait, the places recorded below could be those of cards not yet laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&pictures));
        QWidget *card = pictures.cards().first();
        // The places of the cards on screen, first to last.
        QList<QPoint> places;
        // Recorded before the drag, since it is the cards that change places while the places
        // themselves stay. The last loop compares against this list.
        for (QWidget *c : pictures.cards())
            places << c->pos();
        QWidget *handle = child<QLabel>(card, "label_icon_");
        // The drag is given as a distance, so the card's own position is taken off the target. A
        // card at 10,10 would be dragged by 240,310 to put its corner at 250,320.
        drag(handle, point - card->pos(), button);
        // Brings the card data up to date with the widgets. The picture tests call it before
        // items(), which would otherwise be read without the change just made on screen.
        pictures.getTuPianWidget();
        QStringList titles;
        for (const struTuPianInfo &i : pictures.items())
            titles << i.title;
        QCOMPARE(titles, order);
        // The screen shows the new order at once: the nth card at the nth place.
        const QList<QWidget *> cards = pictures.cards();
        for (int n = 0; n < cards.size(); ++n)
            QCOMPARE(cards.at(n)->pos(), places.at(n));
    }
    void picturesWithoutMoveDoNotMove()
    {
        Course course;
        const QString file = course.openPage("imgslide3001", "/imgslide/", "tupian1");
        QVERIFY(writeFile(file, "slide_data = {}"));
        CTuPianDialog pictures;
        pictures.load("tupian1", file);
        for (int i = 0; i < 3; ++i)
            pictures.addTuPianWidget(struTuPianInfo{QString::number(i), QString(), QString()});
        QWidget *handle = child<QLabel>(pictures.cards().first(), "label_icon_");
        // Press and release with no move event between them. The release lies far to the right of
        // the press, but without a move it counts as a click, so card 0 must still be first.
        mouse(handle, QEvent::MouseButtonPress);
        mouse(handle, QEvent::MouseButtonRelease, QPoint(300, 5));
        QCOMPARE(names(pictures.cards()).first(), pictures.cards().first()->objectName());
        pictures.getTuPianWidget();
        QCOMPARE(pictures.items().first().title, QStringLiteral("0"));
    }
    void picturePagesLoadAndSave_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QByteArray>("head");
        // The two kinds of page differ in their variable and list names and also in the spaces
        // around the equals sign. The comparison is byte for byte, so each row carries its own
        // head.
        QTest::newRow("slides") << "tupian1" << "imgslide" << "上传图片建议大小：1200*548" << QByteArray("slide_data = {slideArr: [");
        QTest::newRow("list") << "tupian2" << "imgList" << "上传图片建议大小：1200*720" << QByteArray("imgShow_data={imgArr: [");
    }
    void picturePagesLoadAndSave()
    {
        QFETCH(QString, key);
        QFETCH(QString, folder);
        QFETCH(QString, hint);
        QFETCH(QByteArray, head);
        Course course;
        const QString file = course.openPage(folder + "3001", "/" + folder + "/", key);
        const QString images = course.columnFolder() + folder + "3001/imgShow/images/";
        QVERIFY(writeFile(images + "a.png", "png"));
        // The second entry has no title, picture or name. It is in the fixture to show that such a
        // card is dropped on loading and is therefore missing from the copy written below.
        const QByteArray fixture = head + "{title:\"动物\",img:\"a.png\",name:\"小猫\"},{title:\"\",img:\"\",name:\"\"},],}";
        QVERIFY(writeFile(file, fixture));
        CTuPianDialog pictures;
        pictures.load(key, file);
        QVERIFY2(PageEditorContract::problems(&pictures).isEmpty(), qPrintable(PageEditorContract::problems(&pictures).join('\n')));
        QCOMPARE(pictures.findChild<QLabel *>("label_jianyi")->text(), hint);
        // The empty card is not shown again.
        QCOMPARE(pictures.cards().size(), 1);
        QLabel *picture = child<QLabel>(pictures.cards().first(), "label_shangchuan_");
        QVERIFY2(PictureLabel::styleSheet(picture).contains(images + "a.png"), qPrintable(PictureLabel::styleSheet(picture)));
        const QString copy = course.columnFolder() + folder + "3001/" + folder + "/js/copy.js";
        // Written beside the page instead of over it, so the bytes read next must come from this
        // call and cannot be the fixture left in place.
        pictures.setTuPianValue(copy);
        QCOMPARE(readFile(copy), head + "{title:\"动物\",img:\"a.png\",name:\"小猫\"},],}");
        // The tone goes into the boxes of slide pages only.
        QCOMPARE(pictures.textTools().testFlag(CPageEditorBase::ToneTool), key == "tupian1");
    }
    void pictureTextsAndMedia()
    {
        Course course;
        const QString file = course.openPage("imgslide3001", "/imgslide/", "tupian1");
        // The picture name leads out of the images folder. The title and name are filled, so the
        // card is not dropped as empty and keeps index 0 through the rest of the test.
        QVERIFY(writeFile(file, "slide_data = {slideArr: [{title:\"t\",img:\"../../outside.png\",name:\"n\"},],}"));
        CTuPianDialog pictures;
        pictures.load("tupian1", file);
        // A name that is no bare file name is kept, not shown.
        QLabel *kept = child<QLabel>(pictures.cards().first(), "label_shangchuan_");
        QVERIFY(kept->styleSheet().contains("upload_image_no_border.png"));
        QSignalSpy asked(&pictures, &CTuPianDialog::uploadResourceFileSignal);
        press(pictures.findChild<QWidget *>("label_add"));
        QWidget *card = pictures.cards().last();
        press(child<QLabel>(card, "label_shangchuan_"));
        QCOMPARE(asked.size(), 1);
        // The second argument tells what is wanted: the picture clicks in these tests send 1 and
        // the audio clicks send 3.
        QCOMPARE(asked.first(), (QVariantList{"tupian1", 1, 1}));
        // The window answers with the first picture, then a card per further picture.
        const QString images = course.columnFolder() + "imgslide3001/imgShow/images/";
        // The answer goes to the card whose picture was clicked, which is why the card is added
        // and clicked first. The further picture then gets a card of its own, which makes 1 + 1 +
        // 1 = 3 cards. Neither picture exists on disk; names and style sheets are what is checked.
        pictures.importFileSucceed(images + "b.png", "b.png");
        pictures.addTuPianWidget(MediaAnswer::TuPian{QString(), "c.png", QString()});
        QVERIFY(PictureLabel::styleSheet(child<QLabel>(card, "label_shangchuan_")).contains(images + "b.png"));
        // Three things in one text: a reading in brackets, which is saved as zc-py markup, a line
        // break, which is dropped, and an angle bracket, which has to be escaped to stay text.
        child<QTextEdit>(card, "textEdit_leixing_")->setPlainText("花(huā)\n<b>");
        child<QTextEdit>(card, "textEdit_mingcheng_")->setPlainText("名\"字'");
        QVERIFY(pictures.save("tupian1", file));
        const QString text = QString::fromUtf8(readFile(file));
        QVERIFY2(text.contains("../../outside.png") && text.contains("zc-py") && text.contains("&lt;b&gt;")
                     && !text.contains('\n'),
                 qPrintable(text));
        pictures.load("tupian1", file);
        QCOMPARE(pictures.cards().size(), 3);
        pictures.getTuPianWidget();
        // Loading undoes the markup and the escaping, so the typed text comes back, except that
        // the line break is gone. Index 0 is the card with the outside name, 1 the clicked card
        // and 2 the one from the answer.
        QCOMPARE(pictures.items().at(1).title, QStringLiteral("花(huā)<b>"));
        QCOMPARE(pictures.items().at(1).name, QStringLiteral("名\"字'"));
        QCOMPARE(pictures.items().at(1).img, QStringLiteral("b.png"));
        QCOMPARE(pictures.items().at(2).img, QStringLiteral("c.png"));
    }
    void pictureCardDeleteAsks()
    {
        Course course;
        const QString file = course.openPage("imgslide3001", "/imgslide/", "tupian1");
        const QString images = course.columnFolder() + "imgslide3001/imgShow/images/";
        QVERIFY(writeFile(images + "a.png", "png"));
        // The second card has no picture, but its title keeps it from being dropped as empty, so
        // two cards are loaded.
        QVERIFY(writeFile(file, "slide_data = {slideArr: [{title:\"1\",img:\"a.png\",name:\"\"},{title:\"2\",img:\"\",name:\"\"},],}"));
        CTuPianDialog pictures;
        pictures.load("tupian1", file);
        QWidget *first = pictures.cards().first();
        press(child<QLabel>(first, "label_shanchu_"));
        QCOMPARE(m_boxes.messages, QStringList{"删除之后不可恢复,请确认是否删除？"});
        QCOMPARE(pictures.cards().size(), 2);   // Cancel
        // Set between two clicks on the same label. The first click was answered with Cancel and
        // left the card alone, so the pointer to it is still good for the second.
        m_boxes.answerOk = true;
        press(child<QLabel>(first, "label_shanchu_"));
        QCOMPARE(pictures.cards().size(), 1);
        QCOMPARE(pictures.cards().first()->findChild<QTextEdit *>()->toPlainText(), QStringLiteral("2"));
        QVERIFY(QFileInfo::exists(images + "a.png"));   // the picture stays
    }

    // ---- picture-audio-text
    void pictureAudioText()
    {
        Course course;
        const QString file = course.openPage("imgTxt3001", "/imgTxt/", "tupian3");
        QVERIFY(writeFile(file, "slide_data = {}"));
        CTuPianThreeDialog page;
        page.load("tupian3", file);
        QVERIFY(PageEditorContract::problems(&page).isEmpty());
        QVERIFY(page.save("tupian3", file));
        // Only looked at: the template's file stays; its empty form is what the first edit writes.
        QCOMPARE(readFile(file), QByteArray("slide_data = {}"));
        QCOMPARE(page.builtPage().value(file), QByteArray("slide_data = {content:{txt:[\"\"],volume:\"\"},slideArr:[]}"));

        const QString images = course.columnFolder() + "imgTxt3001/imgShow/images/";
        const QString songs = course.columnFolder() + "imgTxt3001/imgShow/imgTxt/songs/";
        // The pictures and the sound exist on disk here, because later steps check which files a
        // delete click removes.
        for (const char *name : {"a.png", "b.png", "c.png"})
            QVERIFY(writeFile(images + name, "png"));
        QVERIFY(writeFile(songs + "s.mp3", "mp3"));
        QVERIFY(writeFile(course.columnFolder() + "imgTxt3001/outside.png", "keep"));
        QSignalSpy asked(&page, &CTuPianThreeDialog::uploadResourceFileSignal);
        press(page.findChild<QWidget *>("label_upload_tupian"));
        press(page.findChild<QWidget *>("label_upload_yinpin"));
        QCOMPARE(asked.at(0), (QVariantList{"tupian3", 1, 0}));
        QCOMPARE(asked.at(1), (QVariantList{"tupian3", 3, 0}));
        for (const char *name : {"a.png", "b.png", "c.png"})
            page.addTuPianWidget(images + name);
        // Pictures come in one at a time by full path, the sound by path and bare name. Both are
        // saved as bare file names, as the expected file below shows.
        page.importFileSucceed(songs + "s.mp3", "s.mp3");
        page.findChild<QTextEdit *>("textEdit")->setPlainText("一\n\n三");
        QVERIFY(page.save("tupian3", file));
        // Each line of the text is one entry, and the empty middle line stays as \"\" so that the
        // text can be joined again unchanged. Texts are in double quotes, picture names in single
        // ones, and the picture list has no comma at its end.
        QCOMPARE(readFile(file), QByteArray("slide_data = {content:{txt:[\"一\",\"\",\"三\"],volume:\"s.mp3\"},"
                                            "slideArr:['a.png','b.png','c.png']}"));
        page.load("tupian3", file);
        QCOMPARE(page.findChild<QTextEdit *>("textEdit")->toPlainText(), QStringLiteral("一\n\n三"));
        QCOMPARE(page.pictures().size(), 3);
        // Removing a picture deletes its file at once; removing the audio too.
        press(child<QLabel>(page.pictures().at(1), "label_delete_tupian_"));
        QVERIFY(!QFileInfo::exists(images + "b.png"));
        QVERIFY(QFileInfo::exists(images + "a.png"));
        press(page.findChild<QWidget *>("label_delete_yinpin"));
        QVERIFY(!QFileInfo::exists(songs + "s.mp3"));
        QVERIFY(page.findChild<QLabel *>("label_upload_yinpin")->styleSheet().contains("upload_voice_n.png"));
        QVERIFY(page.save("tupian3", file));
        QCOMPARE(readFile(file), QByteArray("slide_data = {content:{txt:[\"一\",\"\",\"三\"],volume:\"\"},"
                                            "slideArr:['a.png','c.png']}"));

        // Names of a file that climb out of the page's folders remove nothing.
        QVERIFY(writeFile(file, "slide_data = {content:{txt:[\"x\"],volume:\"../../../outside.png\"},"
                                "slideArr:['../../outside.png']}"));
        page.load("tupian3", file);
        // The name is shown exactly as it stands in the file. It is not a bare file name, but the
        // page keeps it instead of clearing it.
        QCOMPARE(page.findChild<QLabel *>("label_upload_yinpin")->text(), QStringLiteral("../../../outside.png"));
        // Both names lead to the same outside file. From imgShow/images/ two steps up reach
        // imgTxt3001, and from imgShow/imgTxt/songs/ three steps do. If either click followed its
        // name, outside.png would be gone.
        press(child<QLabel>(page.pictures().first(), "label_delete_tupian_"));
        press(page.findChild<QWidget *>("label_delete_yinpin"));
        QVERIFY(QFileInfo::exists(course.columnFolder() + "imgTxt3001/outside.png"));
    }

    // ---- collection
    void collectionEmptyFormAndNumbers()
    {
        Course course;
        const QString five = course.openPage("other3001", "/other/", "jihe");
        QVERIFY(writeFile(five, "findData = {}"));
        CJiHeDialog collection;
        collection.load("jihe", five);
        QVERIFY(PageEditorContract::problems(&collection).isEmpty());
        QVERIFY(collection.save("jihe", five));
        // Only looked at: the template's file stays; its empty form is what the first edit writes.
        QCOMPARE(readFile(five), QByteArray("findData = {}"));
        QCOMPARE(collection.builtPage().value(five), QByteArray("findData = {content:{txt:[\"\"],volume:\"\"},words:[],}"));

        // Five groups after a page of two: numbered 1 to 5, the next one 6, two rows high.
        QVERIFY(writeFile(five, "findData = {content:{txt:[\"A\",\"B\"],volume:\"\"},words:[{img:\"\",font:\"1\",vol:\"v\"},"
                                "{font:\"2\"},{font:\"3\"},{font:\"4\"},{font:\"5\"}],}"));
        const QString two = course.openPage("other3002", "/other/", "jihe");
        QVERIFY(writeFile(two, "findData = {words:[{font:\"a\"},{font:\"b\"}],}"));
        // The same editor loads a page of two groups first. If its counter were not reset, the
        // groups of the next page would start at 3 and not at 1.
        collection.load("jihe", two);
        // The page is opened again before it is loaded, because other3002 was opened in between.
        course.openPage("other3001", "/other/", "jihe");
        collection.load("jihe", five);
        // Asks the editor for its groups on each call, so the numbers read after a click include
        // the groups added and leave out those deleted.
        auto numbers = [&collection] {
            QStringList list;
            for (QWidget *g : collection.groups())
                list << child<QLabel>(g, "label_xuhao_")->text();
            return list;
        };
        QCOMPARE(numbers(), (QStringList{"1", "2", "3", "4", "5"}));
        QCOMPARE(collection.findChild<QWidget *>("widget_neirong")->height(), 2 * 291);
        press(collection.findChild<QWidget *>("label_add_jihe"));
        QCOMPARE(numbers().last(), QStringLiteral("6"));
        // Deleting the second group keeps the other numbers; the next shows the count + 1.
        press(child<QLabel>(collection.groups().at(1), "2_label_jihe_delete_"));
        QCOMPARE(collection.neiRongIndex(), QStringLiteral("2"));
        // The numbers are fixed when a group is made, so from here on a group's position and its
        // number differ: position 4 holds number 6 and position 3 holds number 5. The delete
        // labels below are looked up by number, the groups by position.
        QCOMPARE(numbers(), (QStringList{"1", "3", "4", "5", "6"}));
        QCOMPARE(collection.findChild<QWidget *>("widget_neirong")->height(), 2 * 291);
        // The height: from the groups before a deletion, minus one, as a group is added.
        press(child<QLabel>(collection.groups().at(4), "6_label_jihe_delete_"));
        QCOMPARE(collection.findChild<QWidget *>("widget_neirong")->height(), 2 * 291);
        press(child<QLabel>(collection.groups().at(3), "5_label_jihe_delete_"));
        // The heights after a deletion fit (groups left / 4 + 1) * 291 with integer division. Five
        // left give 2 rows, four left still give 4 / 4 + 1 = 2, and three left give 1.
        QCOMPARE(collection.findChild<QWidget *>("widget_neirong")->height(), 291);
        press(collection.findChild<QWidget *>("label_add_jihe"));
        // Groups 1, 3 and 4 are left, so the new one shows 3 + 1 = 4 and that number appears
        // twice. A number therefore does not identify a group once something has been deleted.
        QCOMPARE(numbers(), (QStringList{"1", "3", "4", "4"}));
        QVERIFY(collection.save("jihe", five));
        // The numbers shown on screen are not written; the groups are saved in order with the text
        // they hold. The \"v\" that the first group had for vol comes back empty, and groups
        // without img or vol get both as empty strings.
        QCOMPARE(readFile(five), QByteArray("findData = {content:{txt:[\"A\",\"B\"],volume:\"\"},words:[{img:\"\",font:\"1\",vol:\"\"},"
                                            "{img:\"\",font:\"3\",vol:\"\"},{img:\"\",font:\"4\",vol:\"\"},"
                                            "{img:\"\",font:\"\",vol:\"\"}],}"));
    }
    void collectionMedia()
    {
        Course course;
        const QString file = course.openPage("other3001", "/other/", "jihe");
        QVERIFY(writeFile(file, "findData = {words:[{font:\"甲\"},{font:\"乙\"}],}"));
        const QString images = course.columnFolder() + "other3001/other/images/";
        const QString songs = course.columnFolder() + "other3001/other/songs/";
        QVERIFY(writeFile(songs + "a.mp3", "mp3"));
        CJiHeDialog collection;
        collection.load("jihe", file);
        QSignalSpy asked(&collection, &CJiHeDialog::uploadResourceFileSignal);
        press(collection.findChild<QWidget *>("label_upload_yinpin"));
        // The global tag records which click asked for a file. importFileSucceed() is the entry
        // for sound and pictures alike on this page, so the click has to come before the answer.
        QCOMPARE(g_currentUploadTag, QStringLiteral("addYinPinJiHe"));
        collection.importFileSucceed(songs + "a.mp3", "a.mp3");
        QCOMPARE(collection.findChild<QLabel *>("label_upload_yinpin")->text(), QStringLiteral("a.mp3"));
        // The dialog is not shown in this test, so isVisible() would be false for every child.
        // isVisibleTo() tells whether the label would appear if the dialog were shown.
        QVERIFY(collection.findChild<QWidget *>("label_delete_yinpin")->isVisibleTo(&collection));
        // A picture goes to the group clicked last only.
        press(child<QLabel>(collection.groups().at(0), "label_tupian_"));
        press(child<QLabel>(collection.groups().at(1), "label_tupian_"));
        QCOMPARE(g_currentUploadTag, QStringLiteral("addJiHeTuPian"));
        QCOMPARE(asked.at(0), (QVariantList{"jihe", 3, 0}));
        QCOMPARE(asked.at(1), (QVariantList{"jihe", 1, 0}));
        // Both groups were clicked, and the one answer belongs to the second. The first group's
        // empty img below shows that its earlier request was dropped.
        collection.importFileSucceed(images + "p.png", "p.png");
        collection.getJiHeWidget();
        QCOMPARE(collection.items().at(0).img, QString());
        QCOMPARE(collection.items().at(1).img, QStringLiteral("p.png"));
        // Removing the audio deletes its file at once and shows the audio picture again.
        press(collection.findChild<QWidget *>("label_delete_yinpin"));
        QVERIFY(!QFileInfo::exists(songs + "a.mp3"));
        QVERIFY(collection.findChild<QLabel *>("label_upload_yinpin")->styleSheet().contains("upload_voice_n.png"));
        QVERIFY(collection.save("jihe", file));
        QVERIFY(readFile(file).contains("volume:\"\""));
        QVERIFY(readFile(file).contains("{img:\"p.png\",font:\"乙\",vol:\"\"}"));
    }
    void collectionChooser_data()
    {
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<QList<int>>("emitted");
        // Choosing video and then cancelling must emit nothing: a choice counts only once it is
        // confirmed.
        QTest::newRow("cancel") << QStringList{"label_shipin", "label_quxiao"} << QList<int>{};
        QTest::newRow("close") << QStringList{"label_popup_close"} << QList<int>{};
        // Article is the choice the dialog opens with, so confirming without a click gives the
        // same 1 as choosing it.
        QTest::newRow("confirm at once") << QStringList{"label_queren"} << QList<int>{1};
        QTest::newRow("video") << QStringList{"label_shipin", "label_queren"} << QList<int>{2};
        QTest::newRow("video then article") << QStringList{"label_shipin", "label_wenzhang", "label_queren"} << QList<int>{1};
    }
    void collectionChooser()
    {
        QFETCH(QStringList, clicks);
        QFETCH(QList<int>, emitted);
        Course course;
        const QString file = course.openPage("other3001", "/other/", "jihe");
        QVERIFY(writeFile(file, "findData = {words:[{font:\"甲\"},{font:\"乙\"}],}"));
        CJiHeDialog collection;
        collection.load("jihe", file);
        QSignalSpy chosen(&collection, &CJiHeDialog::jiHeXuanZeMuBanSignal);
        // Has to be set before the click that opens the dialog, because the clicks inside must
        // happen while the dialog is open. The names are pressed in the order of the data row, and
        // the last one closes the dialog.
        m_boxes.other = [&clicks](QDialog *dialog) {
            for (const QString &name : clicks)
                press(dialog->findChild<QWidget *>(name));
        };
        press(child<QLabel>(collection.groups().at(1), "2_label_jia_"));
        QCOMPARE(m_boxes.shown, QStringList{"CJiHeXuanZeDialog"});
        // Compared before the loop, which ends the test on a mismatch and keeps chosen.at(i)
        // within range. The \"2\" in the signal is the number of the group whose label was
        // clicked.
        QCOMPARE(chosen.size(), emitted.size());
        for (int i = 0; i < emitted.size(); ++i)
            QCOMPARE(chosen.at(i), (QVariantList{emitted.at(i), "2"}));
    }

    // ---- radicals
    void radicalPicture()
    {
        Course course;
        const QString file = course.openPage("bushou3001", "/bushou/", "ppbs");
        const QString images = course.columnFolder() + "bushou3001/bushou/images/";
        QVERIFY(writeFile(file, "bsData = {}"));
        CPianPangBuShouDialog radical;
        radical.load("ppbs", file);
        QVERIFY(PageEditorContract::problems(&radical).isEmpty());
        QVERIFY(radical.save("ppbs", file));
        // Only looked at: the template's file stays; its empty form is what the first edit writes.
        QCOMPARE(readFile(file), QByteArray("bsData = {}"));
        QCOMPARE(radical.builtPage().value(file), QByteArray("bsData={img:\"\"}"));
        radical.load("ppbs", file);
        QVERIFY(!radical.findChild<QWidget *>("label_delete_upload_image")->isVisibleTo(&radical));

        QSignalSpy asked(&radical, &CPianPangBuShouDialog::uploadResourceFileSignal);
        press(radical.findChild<QWidget *>("label_upload_image"));
        QCOMPARE(asked.first(), (QVariantList{"ppbs", 1, 0}));
        // A picture whose name holds the placeholder's name is a picture all the same.
        QVERIFY(writeFile(images + "a.png", "a"));
        QVERIFY(writeFile(images + "my_upload_image.png", "b"));
        radical.importFileSucceed(images + "a.png", "a.png");
        // The second answer replaces the first picture on the page, but a.png stays on disk.
        // Deleting a file is left to the delete click further down.
        radical.importFileSucceed(images + "my_upload_image.png", "my_upload_image.png");
        QVERIFY(QFileInfo::exists(images + "a.png"));   // the replaced one stays
        QVERIFY(radical.save("ppbs", file));
        QCOMPARE(readFile(file), QByteArray("bsData={img:\"my_upload_image.png\"}"));
        radical.load("ppbs", file);
        QVERIFY(PictureLabel::styleSheet(radical.findChild<QWidget *>("label_upload_image")).contains(images + "my_upload_image.png"));
        // Removing it deletes the file at once; the next save writes no picture.
        press(radical.findChild<QWidget *>("label_delete_upload_image"));
        QVERIFY(!QFileInfo::exists(images + "my_upload_image.png"));
        // The page has been edited by now, so save() writes the empty form to the file, unlike the
        // first save above, which left the template's content alone.
        QVERIFY(radical.save("ppbs", file));
        QCOMPARE(readFile(file), QByteArray("bsData={img:\"\"}"));
    }
    void radicalNameClimbingOutDeletesNothing_data()
    {
        QTest::addColumn<QString>("img");
        // Counted from bushou3001/bushou/images/, two steps up lead to bushou3001/x, which is the
        // file the test puts there.
        QTest::newRow("../../x") << "../../x";
        QTest::newRow("images/../../x") << "images/../../x";
        QTest::newRow("absolute") << "";   // filled with the outside file's path
    }
    void radicalNameClimbingOutDeletesNothing()
    {
        QFETCH(QString, img);
        Course course;
        const QString file = course.openPage("bushou3001", "/bushou/", "ppbs");
        const QString outside = course.columnFolder() + "bushou3001/x";
        QVERIFY(writeFile(outside, "keep"));
        // A second file one folder above the first, so that a name resolved from a higher folder
        // than expected would be noticed too.
        QVERIFY(writeFile(course.columnFolder() + "x", "keep"));
        // The absolute path lies in this test's own course folder, which exists only once Course
        // has been built, so the data row cannot hold it.
        if (img.isEmpty())
            img = outside;
        QVERIFY(writeFile(file, QString("bsData={img:\"%1\"}").arg(img).toUtf8()));
        CPianPangBuShouDialog radical;
        radical.load("ppbs", file);
        // Kept for the file as it stands, not shown.
        QCOMPARE(radical.pictureName(), img);
        QVERIFY(!PictureLabel::styleSheet(radical.findChild<QWidget *>("label_upload_image")).contains("/x"));
        QCOMPARE(radical.save("ppbs", file), true);
        QCOMPARE(readFile(file), QString("bsData={img:\"%1\"}").arg(img).toUtf8());
        // The delete click takes the name from the page and removes nothing outside it.
        press(radical.findChild<QWidget *>("label_delete_upload_image"));
        QVERIFY(QFileInfo::exists(outside));
        QVERIFY(QFileInfo::exists(course.columnFolder() + "x"));
        // The name is cleared from the page although no file was removed: the click takes effect
        // on the page even when the name leads outside it.
        QCOMPARE(radical.pictureName(), QString());
    }
};

// Supplies main() with the application object that widgets need. The moc file is included after
// the class because Q_OBJECT stands in a .cpp file and its generated code needs the full class
// definition.
QTEST_MAIN(TstPictureEditors)
#include "tst_pictureeditors.moc"
