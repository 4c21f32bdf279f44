// The teaching goals editors (PC and mobile) and the knowledge accumulation editor on their
// own: empty forms byte for byte, a goal holding "," stays one goal, categories, heights, drags
// and deletes with their confirmations, the goal picture, words with pictures and pinyin.

#include <QtTest>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>

#include "../../hostilepictures.h"

#include "cteachtargetdialog.h"
#include "cydteachtargetdialog.h"
#include "czhishijileidialog.h"
#include "fieldcutandpaste.h"
#include "pageeditorcontract.h"
#include "picturefile.h"
#include "picturelabel.h"
#include "teachtargetpagefile.h"

#include "picturefixture.h"

using namespace PictureFixture;

// The data table of goalsDragged has a mouse button column, and QTest moves column values through
// QVariant, so addColumn and QFETCH need the enum known as a meta type.
Q_DECLARE_METATYPE(Qt::MouseButton)

namespace {

// What a page without goals is written as: the eight category keys in their fixed order, each with
// one empty string, and an empty img. The spacing is uneven (no blank after "zs:" and "img:", one
// after the other keys) and belongs to the expected bytes, because the tests compare the whole
// text.
const QByteArray kEmptyGoals = QByteArrayLiteral(
    "mb_data = {zs:[\"\"],qgtd: [\"\"],zd: [\"\"],nd: [\"\"],gc: [\"\"],qgzt: [\"\"],jxmb: [\"\"],qt: [\"\"],img:''}");

// Reads the goals back in row order, as plain text, so formatting and markup do not show in the
// result. Every row passed in must contain a QTextEdit, since the found edit is used at once. No
// rows give an empty list.
QStringList texts(const QList<QWidget *> &rows)
{
    QStringList list;
    for (QWidget *row : rows)
        list << row->findChild<QTextEdit *>()->toPlainText();
    return list;
}

} // namespace

// The tests share one pattern: a Course of their own, a page file written with known content, an
// editor that loads it, some clicks or drags, then a look at the rows, the saved bytes or both.
// What they have in common is m_boxes, which records the questions the editors ask and gives the
// answers. Slots ending in _data fill the table that the slot of the same name without the ending
// runs through, once per row.
class TstGoalEditors : public QObject
{
    Q_OBJECT

private:
    // Delete tests read the questions from messages and set answerOk to agree. Without that
    // agreement a delete leaves the goals as they were.
    Boxes m_boxes;

private slots:
    void initTestCase() { m_boxes.install(); }
    // QTest calls this before each test and each data row. The delete tests compare the complete
    // message list, so a question left over from an earlier test would make them fail.
    void init() { m_boxes.reset(); }
    void cleanupTestCase() { Boxes::uninstall(); }

    // ---- teaching goals (PC)
    void goalsEmptyForm()
    {
        Course course;
        const QString file = course.openPage("mb13001", "/mb1/", "mubiao");
        QVERIFY(writeFile(file, "mb_data = {}"));
        CTeachTargetDialog goals;
        // The key given to load is the one given to save, and it comes back as the first argument
        // of the upload signal.
        goals.load("mubiao", file);
        QVERIFY(goals.save("mubiao", file));
        // Only looked at: the template's file stays; its empty form is what the first edit writes.
        QCOMPARE(readFile(file), QByteArray("mb_data = {}"));
        // builtPage is looked up by file path and gives the text the editor would write, so the
        // empty form can be checked while the file on disk still has its old bytes.
        QCOMPARE(goals.builtPage().value(file), kEmptyGoals);
        goals.load("mubiao", file);
        // The eight empty strings of the form must not come back as eight blank goals.
        QVERIFY(goals.rows().isEmpty());
        QVERIFY(goals.findChild<QLabel *>("label_upload")->styleSheet().contains("upload_image.png"));
        // isVisibleTo asks whether the widget would show if the dialog did, so the check works
        // although this dialog is never shown.
        QVERIFY(!goals.findChild<QWidget *>("label_upload_delete")->isVisibleTo(&goals));
    }
    void goalWithACommaRoundTrips_data()
    {
        QTest::addColumn<QString>("typed");
        // The three rows aim at different layers: a separator inside a goal, the characters that
        // end or escape a quoted string in the page file, and typed text that looks like markup.
        QTest::newRow("A, B") << QStringLiteral("A, B");
        QTest::newRow("quotes") << QStringLiteral("它's \"好\" \\");
        QTest::newRow("markup typed") << QStringLiteral("<img src=x onerror=alert(1)></script>");
    }
    void goalWithACommaRoundTrips()
    {
        QFETCH(QString, typed);
        Course course;
        const QString file = course.openPage("mb13001", "/mb1/", "mubiao");
        QVERIFY(writeFile(file, "mb_data = {}"));
        CTeachTargetDialog goals;
        goals.load("mubiao", file);
        // A click on the label adds a row to the empty page, which is why rows().first() can be
        // used on the next line.
        press(goals.findChild<QWidget *>("label_add_target"));
        goals.rows().first()->findChild<QTextEdit *>()->setPlainText(typed);
        QVERIFY(goals.save("mubiao", file));
        goals.load("mubiao", file);
        settle();
        // One element is expected. Had the text been split at its comma, "A, B" would come back as
        // two goals, "A" and "B".
        QCOMPARE(texts(goals.rows()), QStringList{typed});
        // Bytes are compared just for the row whose stored form equals the typed text; the other
        // two are stored in an escaped form. The expected line also shows that a goal added
        // without picking a category goes under zd.
        if (typed == "A, B")
            QCOMPARE(readFile(file), QByteArray("mb_data = {zs:[\"\"],qgtd: [\"\"],zd: ['A, B'],nd: [\"\"],gc: [\"\"],"
                                                "qgzt: [\"\"],jxmb: [\"\"],qt: [\"\"],img:''}"));
        // What the page shows of a typed "<" is text.
        QVERIFY(!readFile(file).contains("<img src=x"));
    }
    void goalsKeepTheirCategories()
    {
        Course course;
        const QString file = course.openPage("mb13001", "/mb1/", "mubiao");
        // The keys stand in the order qt, zd, zs, qgzt on purpose, and four of the eight are left
        // out. The rows must still follow the editor's own key order, and the missing categories
        // must simply add no row.
        QVERIFY(writeFile(file, "mb_data = {qt:['其'],zd:['重'],zs:['知'],qgzt:['情']}"));
        CTeachTargetDialog goals;
        goals.load("mubiao", file);
        QVERIFY2(PageEditorContract::problems(&goals).isEmpty(), qPrintable(PageEditorContract::problems(&goals).join('\n')));
        // Key order zs, qgtd, zd, nd, gc, qgzt, jxmb, qt; each combo box shows its display name.
        QCOMPARE(texts(goals.rows()), (QStringList{"知", "重", "情", "其"}));
        // Longer category names are cut with "..." in the combo box, so the expected texts are the
        // shortened ones.
        QStringList shown;
        for (QWidget *row : goals.rows())
            shown << row->findChild<QComboBox *>()->currentText();
        QCOMPARE(shown, (QStringList{"知识与...", "重点", "情感状...", "其它"}));
        // The teacher picks 教学目标 for the first goal from its list.
        QComboBox *combo = goals.rows().first()->findChild<QComboBox *>();
        // The entries of the list are labels named after the combo box plus a number. Number 7 is
        // 教学目标, which matches the seventh key, jxmb, where the save below puts the goal.
        press(goals.findChild<QLabel *>(QStringLiteral("label_%1_7").arg(combo->objectName())));
        QCOMPARE(combo->currentText(), QStringLiteral("教学目标"));
        QVERIFY(goals.save("mubiao", file));
        // 知 has left zs, which falls back to its empty string, and now stands under jxmb. The
        // other three goals keep their keys.
        QCOMPARE(readFile(file), QByteArray("mb_data = {zs:[\"\"],qgtd: [\"\"],zd: ['重'],nd: [\"\"],gc: [\"\"],"
                                            "qgzt: ['情'],jxmb: ['知'],qt: ['其'],img:''}"));
    }
    // A goal's edit is 58 high per line of text, and its row 60 per line plus 18. The 43
    // characters 字 need two lines, so 2 * 58 = 116 and 2 * 60 + 18 = 138; the 41 letters a need
    // one, so 58 and 78.
    void goalHeights()
    {
        Course course;
        const QString file = course.openPage("mb13001", "/mb1/", "mubiao");
        QVERIFY(writeFile(file, QString("mb_data = {zd:['%1','%2']}").arg(QString(43, QChar(0x5b57)), QString(41, 'a')).toUtf8()));
        CTeachTargetDialog goals;
        goals.load("mubiao", file);
        QTextEdit *long43 = goals.rows().at(0)->findChild<QTextEdit *>();
        QCOMPARE(long43->height(), 2 * 58);
        QCOMPARE(goals.rows().at(0)->height(), 2 * 60 + 18);
        QCOMPARE(goals.rows().at(1)->findChild<QTextEdit *>()->height(), 58);
        QCOMPARE(goals.rows().at(1)->height(), 60 + 18);
    }
    // The drop place is the release height divided by the line height of 90. 200 / 90 = 2 is the
    // third place, so a lands behind c. 400 / 90 = 4 lies past the last index 3, and -100 is above
    // the area; both leave the order alone, as does the right button.
    void goalsDragged_data()
    {
        QTest::addColumn<int>("y");   // where the release lands in the goal area
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("to the third place") << 200 << Qt::LeftButton << QStringList{"b", "c", "a", "d"};
        QTest::newRow("below the last") << 400 << Qt::LeftButton << QStringList{"a", "b", "c", "d"};
        QTest::newRow("above the list") << -100 << Qt::LeftButton << QStringList{"a", "b", "c", "d"};
        QTest::newRow("right button") << 200 << Qt::RightButton << QStringList{"a", "b", "c", "d"};
    }
    void goalsDragged()
    {
        QFETCH(int, y);
        QFETCH(Qt::MouseButton, button);
        QFETCH(QStringList, order);
        Course course;
        const QString file = course.openPage("mb13001", "/mb1/", "mubiao");
        QVERIFY(writeFile(file, "mb_data = {zd:['a','b','c','d']}"));
        CTeachTargetDialog goals;
        goals.load("mubiao", file);
        // Drop places come from real geometry, so the editor needs a size that holds four goals
        // and must be on screen before positions are read.
        goals.resize(900, 900);
        goals.show();
        QVERIFY(QTest::qWaitForWindowExposed(&goals));
        QWidget *row = goals.rows().first();
        QWidget *handle = child<QLabel>(row, "label_icon_");
        // The table gives y within widget_target, while the drag starts from a widget inside the
        // row. Subtracting the row's top turns one into the other.
        const QPoint origin = row->mapTo(goals.findChild<QWidget *>("widget_target"), QPoint(0, 0));
        drag(handle, QPoint(5, y - origin.y()), button);
        QCOMPARE(texts(goals.rows()), order);
    }
    // The same click is made twice. The first finds no agreement: the question is recorded and
    // both goals stay. The second, with answerOk set, removes the first goal and leaves b.
    void goalDeleteAsks()
    {
        Course course;
        const QString file = course.openPage("mb13001", "/mb1/", "mubiao");
        QVERIFY(writeFile(file, "mb_data = {zd:['a','b']}"));
        CTeachTargetDialog goals;
        goals.load("mubiao", file);
        press(child<QPushButton>(goals.rows().first(), "pushButton_"));
        QCOMPARE(m_boxes.messages, QStringList{"是否删除该目标？"});
        QCOMPARE(texts(goals.rows()), (QStringList{"a", "b"}));
        m_boxes.answerOk = true;
        press(child<QPushButton>(goals.rows().first(), "pushButton_"));
        QCOMPARE(texts(goals.rows()), QStringList{"b"});
    }
    void goalPicture()
    {
        Course course;
        const QString file = course.openPage("mb13001", "/mb1/", "mubiao");
        // The page file names its picture relative to itself, as ../imgData/m.png, and this is the
        // folder that path leads to.
        const QString pictures = course.columnFolder() + "mb13001/keWen/muBiao/imgData/";
        QVERIFY(writeFile(pictures + "m.png", "png"));
        QVERIFY(writeFile(file, "mb_data = {img:'../imgData/m.png'}"));
        CTeachTargetDialog goals;
        goals.load("mubiao", file);
        // The editor hands out the full path, not the relative one stored in the page.
        QCOMPARE(goals.picturePath(), pictures + "m.png");
        QVERIFY(goals.findChild<QWidget *>("label_upload_delete")->isVisibleTo(&goals));
        QSignalSpy asked(&goals, &CTeachTargetDialog::uploadResourceFileSignal);
        press(goals.findChild<QWidget *>("label_upload"));
        // The click does not open a chooser here; it asks for a file through the signal. The
        // second argument is 1 for this picture, as in the knowledge editor, while the video page
        // sends 2.
        QCOMPARE(asked.first(), (QVariantList{"mubiao", 1, 0}));
        // The test plays the part of the upload: the file must already lie in the picture folder
        // when importFileSucceed is called with its full path. The page then stores just the
        // relative form.
        QVERIFY(writeFile(pictures + "n.png", "png"));
        goals.importFileSucceed(pictures + "n.png");
        QVERIFY(goals.save("mubiao", file));
        QVERIFY(readFile(file).endsWith("img:'../imgData/n.png'}"));
        // Removing it deletes its file at once; the next save has no picture.
        press(goals.findChild<QWidget *>("label_upload_delete"));
        QVERIFY(!QFileInfo::exists(pictures + "n.png"));
        // Replacing m.png by n.png did not remove m.png, and neither does the delete, which
        // touches the current picture alone.
        QVERIFY(QFileInfo::exists(pictures + "m.png"));
        QVERIFY(goals.save("mubiao", file));
        QCOMPARE(readFile(file), kEmptyGoals);

        // A stored picture that climbs out of the folder is kept, not shown, never removed.
        QVERIFY(writeFile(course.columnFolder() + "mb13001/keWen/x.png", "keep"));
        // From imgData the two ".." steps lead through muBiao to keWen, exactly where x.png was
        // just written. A delete or a rewrite of the path would therefore show up in the last
        // checks.
        QVERIFY(writeFile(file, "mb_data = {img:'../imgData/../../x.png'}"));
        goals.load("mubiao", file);
        QVERIFY(goals.findChild<QLabel *>("label_upload")->styleSheet().contains("upload_image.png"));
        QVERIFY(goals.save("mubiao", file));
        QVERIFY(readFile(file).endsWith("img:'../imgData/../../x.png'}"));
        QVERIFY(QFileInfo::exists(course.columnFolder() + "mb13001/keWen/x.png"));
    }

    // A picture of another program under the page's picture name: nothing from outside the
    // page is shown or read, nothing over the bound decoded, and the page keeps its name.
    void goalPictureOfAnotherProgram_data()
    {
        // The rows, with their name column, come from the shared helper, so this test runs through
        // the same set of pictures as other users of it.
        HostilePictures::addNameRows();
    }
    void goalPictureOfAnotherProgram()
    {
        QFETCH(QString, name);
        Course course;
        const QString file = course.openPage("mb13001", "/mb1/", "mubiao");
        const QString pictures = course.columnFolder() + "mb13001/keWen/muBiao/imgData/";
        // Made for the picture folder before the page is loaded and kept until the test returns,
        // so that its pictures can be in place while the editor works.
        const HostilePictures hostile(pictures);
        QVERIFY(hostile.isValid());
        QVERIFY(writeFile(file, "mb_data = {img:'../imgData/" + name.toUtf8() + "'}"));
        CTeachTargetDialog goals;
        // The counter is a running total for the whole program, so only the difference across the
        // load says something about this page.
        const qint64 before = PictureFile::decodedPixels();
        goals.load("mubiao", file);
        auto *label = goals.findChild<QLabel *>("label_upload");
        // The label keeps the full path even for a picture it refuses to show. That is how the
        // save below can write the name back unchanged.
        QCOMPARE(PictureLabel::fileName(label), pictures + name);
        const QImage shown = label->grab().toImage();
        // The check is made on the label as painted, not on its properties, so it holds whichever
        // way a picture might have reached the screen.
        QCOMPARE(HostilePictures::pixelsOf(shown, HostilePictures::forbidden()), 0);
        const bool plain = name == QLatin1String("plain.png");
        // Both sides are truth values: plain.png must cover more than half of the label, and any
        // other name must not. A label that showed nothing at all would fail the plain row.
        QCOMPARE(HostilePictures::pixelsOf(shown, HostilePictures::plain()) > shown.width() * shown.height() / 2, plain);
        // For the good picture at most 40 * 30 = 1200 pixels may be decoded. For the rest the
        // bound is 0, so they have to be turned down before decoding, not after.
        QVERIFY(PictureFile::decodedPixels() - before <= (plain ? 40 * 30 : 0));
        QVERIFY(goals.save("mubiao", file));
        QVERIFY(readFile(file).endsWith("img:'../imgData/" + name.toUtf8() + "'}"));
    }

    // Moving text: each goal, with its indents (the program's pictures) and formatting, cut
    // whole and pasted back gives the same page file; PC and mobile.
    void cutAndPasteKeepsThePage_data()
    {
        QTest::addColumn<bool>("mobile");
        QTest::newRow("PC") << false;
        QTest::newRow("mobile") << true;
    }
    void cutAndPasteKeepsThePage()
    {
        QFETCH(bool, mobile);
        Course course;
        // Indents stand before the text, behind it and in pairs, and one goal has bold text.
        // Losing a leading or a trailing indent, or the formatting, would change the page text.
        const QByteArray goalsText = "qt:['&emsp;&emsp;重点<b>一</b>','二&emsp;','&emsp;其它']";
        const QString file = mobile ? course.openPage("ydMubiao3001", "/ydMubiao/", "ydMubiao")
                                    : course.openPage("mb13001", "/mb1/", "mubiao");
        QVERIFY(writeFile(file, (mobile ? "frameHrefContent = {" : "mb_data = {") + goalsText + "}"));
        // The cast gives both branches of the conditional one pointer type; two unrelated derived
        // pointers would not compile. From here on the test uses the base class interface alone.
        QScopedPointer<CPageEditorBase> goals(mobile ? static_cast<CPageEditorBase *>(new CYdTeachTargetDialog)
                                                     : new CTeachTargetDialog);
        const QString key = mobile ? "ydMubiao" : "mubiao";
        goals->load(key, file);
        settle();
        // The page as the editor writes it; then the same after the cut and paste.
        const QByteArray written = goals->builtPage().value(file);
        QVERIFY2(written.contains("&emsp;&emsp;"), written.constData());
        const QStringList fields = FieldCutAndPaste::everyRichField(goals.data());
        // There must be three entries, one for each goal, and all of them must end in :1 or :2.
        // The count guards against a field being passed over, which would let the last comparison
        // succeed without testing anything.
        QVERIFY2(fields.size() == 3 && fields.filter(QRegularExpression(":[12]$")).size() == 3, qPrintable(fields.join(' ')));
        QCOMPARE(QString::fromUtf8(goals->builtPage().value(file)), QString::fromUtf8(written));
    }

    // ---- teaching goals (mobile)
    void mobileGoals()
    {
        Course course;
        // A global the editors share; the video tests use 1 for their pc rows and 2 for the mobile
        // ones. It is set before the editor is created and loads.
        iMuBanType = 2;
        const QString file = course.openPage("ydMubiao3001", "/ydMubiao/", "ydMubiao");
        QVERIFY(writeFile(file, "frameHrefContent = {}"));
        CYdTeachTargetDialog goals;
        goals.load("ydMubiao", file);
        QVERIFY(goals.save("ydMubiao", file));
        // Only looked at: the template's file stays; its empty form is what the first edit writes.
        QCOMPARE(readFile(file), QByteArray("frameHrefContent = {}"));
        // The mobile form differs from the PC one: it has no img key, and a comma stays behind the
        // last category.
        QVERIFY(goals.builtPage().value(file).contains("qt: [\"\"],}"));
        goals.load("ydMubiao", file);
        QVERIFY(goals.items().isEmpty());
        // The frame example: items holding A and B give the goal piece qt: ['A','B'],.
        goals.addYdTargetWidget("A");
        // The slot is called by name and the result is not looked at. If the name no longer
        // matched, no item would be added, "B" would overwrite the text of the first item, and the
        // byte comparison would fail.
        QMetaObject::invokeMethod(&goals, "on_pushButton_add_target_clicked");
        goals.items().last()->findChild<QTextEdit *>()->setPlainText("B");
        QVERIFY2(PageEditorContract::problems(&goals).isEmpty(), qPrintable(PageEditorContract::problems(&goals).join('\n')));
        QVERIFY(goals.save("ydMubiao", file));
        // Mobile goals have no category of their own here: both land under qt, and the other seven
        // keys stay at their empty string.
        QCOMPARE(readFile(file), QByteArray("frameHrefContent = {zs:[\"\"],qgtd: [\"\"],zd: [\"\"],nd: [\"\"],gc: [\"\"],"
                                            "qgzt: [\"\"],jxmb: [\"\"],qt: ['A','B'],}"));
        // An item left empty is kept; "A, B" stays one goal.
        QMetaObject::invokeMethod(&goals, "on_pushButton_add_target_clicked");
        goals.items().first()->findChild<QTextEdit *>()->setPlainText("A, B");
        QVERIFY(goals.save("ydMubiao", file));
        goals.load("ydMubiao", file);
        settle();
        const QByteArray saved = readFile(file);
        // The empty third item is stored as a line break, not as an empty string. An empty string
        // is what a category without goals holds, and it loads as no item at all.
        QVERIFY2(saved.contains("qt: ['A, B','B','<br />'],"), saved.constData());
        QStringList shown = texts(goals.items());
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.at(0), QStringLiteral("A, B"));
        // Trimmed, because the stored break may come back as white space in the edit.
        QCOMPARE(shown.at(2).trimmed(), QString());
        // Saving what was loaded writes the same file.
        goals.setYdTeachTargetValue(file);
        QCOMPARE(readFile(file), saved);
    }
    void mobileGoalsDragAndDelete()
    {
        Course course;
        const QString file = course.openPage("ydMubiao3001", "/ydMubiao/", "ydMubiao");
        QVERIFY(writeFile(file, "frameHrefContent = {qt:['a','b','c']}"));
        CYdTeachTargetDialog goals;
        goals.load("ydMubiao", file);
        goals.resize(800, 700);
        goals.show();
        QVERIFY(QTest::qWaitForWindowExposed(&goals));
        QWidget *first = goals.items().first();
        QWidget *area = goals.findChild<QWidget *>("widget_target");
        // Taken once and used for the three drags below. That works because the first two must not
        // move the item, so its top is still right for the third.
        const int top = first->mapTo(area, QPoint(0, 0)).y();
        QWidget *handle = child<QLabel>(first, "label_icon_");
        drag(handle, QPoint(5, 320 - top), Qt::RightButton);   // not the left button: nothing
        QCOMPARE(texts(goals.items()), (QStringList{"a", "b", "c"}));
        // 500 / 150 = 3, while the last index is 2, so the drop is ignored and not moved to the
        // end.
        drag(handle, QPoint(5, 500 - top));   // below the last
        QCOMPARE(texts(goals.items()), (QStringList{"a", "b", "c"}));
        drag(handle, QPoint(5, 320 - top));   // y / 150 = 2
        QCOMPARE(texts(goals.items()), (QStringList{"b", "c", "a"}));
        // After the move the first item is b. The refused click must keep all three, and the
        // confirmed one must leave c and a for the saved page.
        press(child<QLabel>(goals.items().first(), "label_shanchu_"));
        QCOMPARE(m_boxes.messages, QStringList{"是否确认删除？"});
        QCOMPARE(goals.items().size(), 3);
        m_boxes.answerOk = true;
        press(child<QLabel>(goals.items().first(), "label_shanchu_"));
        QVERIFY(goals.save("ydMubiao", file));
        QVERIFY(readFile(file).contains("qt: ['c','a'],"));
    }

    // A long page on a shown editor: every goal is on show, in page order, a line each.
    void aLongGoalPageShowsEveryGoal()
    {
        Course course;
        const QString file = course.openPage("ydMubiao3001", "/ydMubiao/", "ydMubiao");
        QStringList goals;
        QString data = "frameHrefContent = {qt:[";
        // Builds 目标0 to 目标119. The list ends with a comma behind the last goal, which must not be
        // read as an empty goal number 121.
        for (int i = 0; i < 120; ++i) {
            goals << QString("目标%1").arg(i);
            data += "'" + goals.last() + "',";
        }
        data += "]}";
        QVERIFY(writeFile(file, data.toUtf8()));
        CYdTeachTargetDialog editor;
        editor.resize(1000, 800);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // The editor is already on screen when the page is loaded, so the rows are created inside
        // a visible window and have to become visible themselves.
        editor.load("ydMubiao", file);
        settle();
        QCOMPARE(texts(editor.items()), goals);
        QWidget *area = editor.findChild<QWidget *>("widget_target");
        QVERIFY(area->isVisible());
        // Starts at -1 so that a first goal at height 0 passes. The strict comparison below then
        // rules out two goals in one line as well as goals out of order.
        int lastTop = -1;
        for (QWidget *row : editor.items()) {
            QVERIFY(row->isVisible());
            const QRect place(row->mapTo(area, QPoint(0, 0)), row->size());
            QCOMPARE(place.width(), area->contentsRect().width());
            QVERIFY(place.top() > lastTop);
            lastTop = place.top();
        }
    }

    // A goal takes a whole line on a wide page (the drop place counts lines), and opening the
    // page again and again never makes the editor wider than the window it is shown in.
    void goalsFillTheLineAndKeepTheWindow_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("lineHeight");   // what the drop divides by
        // The same drop test runs for both editors; just the height of a line differs, 90 for the
        // PC goals and 150 for the mobile ones.
        QTest::newRow("pc") << "mubiao" << QByteArray("mb_data = {zd:['a','b','c','d']}") << 90;
        QTest::newRow("mobile") << "ydMubiao" << QByteArray("frameHrefContent = {qt:['a','b','c','d']}") << 150;
    }
    void goalsFillTheLineAndKeepTheWindow()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, data);
        QFETCH(int, lineHeight);
        Course course;
        const QString file = course.openPage(key + "3001", "/" + key + "/", key);
        QVERIFY(writeFile(file, data));
        std::unique_ptr<CPageEditorBase> editor;
        if (key == "mubiao")
            editor.reset(new CTeachTargetDialog);
        else
            editor.reset(new CYdTeachTargetDialog);
        // The editors name their row lists differently, rows() and items(). The failed cast to the
        // PC type is enough to know the mobile one, since the test creates nothing else. It is
        // called anew after the loads, which replace the rows.
        auto rows = [&] {
            if (auto *pc = qobject_cast<CTeachTargetDialog *>(editor.get()))
                return pc->rows();
            return static_cast<CYdTeachTargetDialog *>(editor.get())->items();
        };
        editor->resize(1200, 900);
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        // Three loads into the same window, because a width that grows a little with each load
        // would not be noticed after one.
        for (int opened = 0; opened < 3; ++opened) {
            editor->load(key, file);
            settle();
        }
        // A narrower window still holds the page.
        editor->resize(1000, 900);
        settle();
        // A window cannot be made narrower than its minimum width. If the repeated loads had
        // pushed that above 1000, the width would stay larger than asked for.
        QCOMPARE(editor->width(), 1000);

        // Wide enough for several short goals side by side, which a layout that wraps would do.
        // That would break the drop, which works out the place from the height alone.
        editor->resize(2600, 900);
        settle();
        QWidget *area = editor->findChild<QWidget *>("widget_target");
        int lastTop = -1;
        for (QWidget *row : rows()) {
            const QRect place(row->mapTo(area, QPoint(0, 0)), row->size());
            QCOMPARE(place.left(), 0);
            QCOMPARE(place.width(), area->contentsRect().width());
            QVERIFY(place.top() > lastTop);
            lastTop = place.top();
        }
        // The drop on the third line of a wide page moves the first goal there.
        QWidget *first = rows().first();
        const int top = first->mapTo(area, QPoint(0, 0)).y();
        // Ten below the top of the third line: (2 * 90 + 10) / 90 = 2 for PC and (2 * 150 + 10) /
        // 150 = 2 for mobile.
        drag(child<QLabel>(first, "label_icon_"), QPoint(5, 2 * lineHeight + 10 - top));
        QCOMPARE(texts(rows()), (QStringList{"b", "c", "a", "d"}));
    }

    // ---- knowledge accumulation
    void knowledgeWords()
    {
        Course course;
        iMuBanType = 2;
        const QString file = course.openPage("ydSpokenTwo3001", "/ydSpokenTwo/", "ydSpokenTwo");
        const QString images = course.columnFolder() + "ydSpokenTwo3001/ydSpokenTwo/images/";
        QVERIFY(writeFile(images + "p.png", "png"));
        QVERIFY(writeFile(file, "spokenArrData = {}"));
        CZhiShiJiLeiDialog words;
        words.load("ydSpokenTwo", file);
        QVERIFY(words.save("ydSpokenTwo", file));
        // Only looked at: the template's file stays; its empty form is what the first edit writes.
        QCOMPARE(readFile(file), QByteArray("spokenArrData = {}"));
        // Here the empty form is an empty list, unlike the goals, whose categories hold one empty
        // string.
        QCOMPARE(words.builtPage().value(file), QByteArray("spokenArrData = {spokenArr:[]}"));
        auto *add = words.findChild<QPushButton *>("pushButton");
        add->click();
        add->click();
        add->click();
        add->click();
        QVERIFY2(PageEditorContract::problems(&words).isEmpty(), qPrintable(PageEditorContract::problems(&words).join('\n')));
        QList<QWidget *> rows = words.rows();
        // The line end is typed on purpose: it must reach neither the file nor the text after
        // loading again. The pinyin in brackets is stored with the font-py markup and reads back
        // as typed.
        rows.at(0)->findChild<QTextEdit *>()->setPlainText("春(chūn)天\n");
        // The second gets only a picture; the third nothing (not saved); the fourth is deleted.
        QSignalSpy asked(&words, &CZhiShiJiLeiDialog::uploadResourceFileSignal);
        press(child<QLabel>(rows.at(1), "label_pic_"));
        QCOMPARE(asked.first(), (QVariantList{"ydSpokenTwo", 1, 0}));
        // The call names no row. The picture goes to the row whose label was pressed last, so the
        // press has to come first.
        words.importFileSucceed(images + "p.png", "p.png");
        QCOMPARE(child<QLabel>(rows.at(1), "label_pic_")->text(), QStringLiteral("p.png"));
        QVERIFY(child<QLabel>(rows.at(1), "label_delpic_")->isVisibleTo(&words));
        rows.at(3)->findChild<QTextEdit *>()->setPlainText("删");
        // The row goes without the test setting an agreeing answer, unlike the goals, and it had
        // text, so its absence is not due to being empty.
        press(child<QLabel>(rows.at(3), "label_delete_"));
        QVERIFY(words.save("ydSpokenTwo", file));
        const QString text = QString::fromUtf8(readFile(file));
        // Start, end and marks are checked instead of the full text, as the markup of the first
        // word is long. The end also proves that the empty third row was left out, since the
        // picture row is the last entry.
        QVERIFY2(text.startsWith("spokenArrData = {spokenArr:[{content:\"") && text.contains("font-py")
                     && text.endsWith("{content:\"\",img:\"p.png\"},]}") && !text.contains("删") && !text.contains('\n'),
                 qPrintable(text));
        words.load("ydSpokenTwo", file);
        QCOMPARE(words.rows().size(), 2);
        QCOMPARE(words.rows().at(0)->findChild<QTextEdit *>()->toPlainText(), QStringLiteral("春(chūn)天"));
        // Removing a picture keeps the row and its text; the file stays.
        press(child<QLabel>(words.rows().at(1), "label_delpic_"));
        QCOMPARE(child<QLabel>(words.rows().at(1), "label_pic_")->text(), QString());
        QVERIFY(QFileInfo::exists(images + "p.png"));
    }
    // A line is 51 high here: 110 / 51 = 2 is the third and last place, and -60 lies above the
    // list and changes nothing. The middle button is ignored even at a valid place.
    void knowledgeDragged()
    {
        Course course;
        const QString file = course.openPage("ydSpokenTwo3001", "/ydSpokenTwo/", "ydSpokenTwo");
        // The entries have no img key; loading accepts that, and the save adds an empty one to
        // each.
        QVERIFY(writeFile(file, "spokenArrData = {spokenArr:[{content:\"a\"},{content:\"b\"},{content:\"c\"}]}"));
        CZhiShiJiLeiDialog words;
        words.load("ydSpokenTwo", file);
        words.resize(800, 600);
        words.show();
        QVERIFY(QTest::qWaitForWindowExposed(&words));
        QWidget *first = words.rows().first();
        const int top = first->mapTo(words.findChild<QWidget *>("widget_zhishi"), QPoint(0, 0)).y();
        QWidget *handle = child<QLabel>(first, "label_yidong_");
        drag(handle, QPoint(5, 110 - top), Qt::MiddleButton);
        QCOMPARE(texts(words.rows()), (QStringList{"a", "b", "c"}));
        drag(handle, QPoint(5, -60 - top));
        QCOMPARE(texts(words.rows()), (QStringList{"a", "b", "c"}));
        drag(handle, QPoint(5, 110 - top));   // y / 51 = 2
        QCOMPARE(texts(words.rows()), (QStringList{"b", "c", "a"}));
        QVERIFY(words.save("ydSpokenTwo", file));
        QCOMPARE(readFile(file), QByteArray("spokenArrData = {spokenArr:[{content:\"b\",img:\"\"},{content:\"c\",img:\"\"},"
                                            "{content:\"a\",img:\"\"},]}"));
    }
};

// Supplies main with an application object, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TstGoalEditors)
#include "tst_goaleditors.moc"
