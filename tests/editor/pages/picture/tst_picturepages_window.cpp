// The picture, media, goal and evaluation page editors in the real editor window, on a course
// made from the templates: each page opens in its own editor; the teacher edits it, opens
// another page (the window saves the one left), and opens it again; media come in through the
// window's local import; a truncated page file opens empty with a notice and is not written when
// left; the about-us page follows the course.

#include <QtTest>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QTextEdit>

#include "caboutusinfodialog.h"
#include "cdatainterface.h"
#include "cjihedialog.h"
#include "pagedatafile.h"
#include "cpianpangbushoudialog.h"
#include "cpingjiadandialog.h"
#include "cshipindialog.h"
#include "cteachtargetdialog.h"
#include "ctupiandialog.h"
#include "ctupianthreedialog.h"
#include "cydteachtargetdialog.h"
#include "czhishijileidialog.h"
#include "mediaimport.h"
#include "medialibrarydialog.h"

#include "picturecourse.h"
#include "picturefixture.h"
#include "picturelabel.h"
#include "toolbarstate.h"

using PictureCourse::Page;
using PictureCourse::Window;
using namespace PictureFixture;

namespace {

// The first string of each entry is the key by which the tests look a page up and open it. A key
// added here also needs an entry in the class table of pagesOpenInTheirEditors_data, because a
// missing one yields an empty class name and fails the comparison.
const QList<Page> &pcPages()
{
    static const QList<Page> pages = {
        {"pingjiadan", "grid", "/grid/", "评价单"},       {"tupian1", "imgslide", "/imgslide/", "图片展示"},
        {"tupian2", "imgList", "/imgList/", "图片列表"},  {"tupian3", "imgTxt", "/imgTxt/", "图文"},
        {"jihe", "other", "/other/", "集合"},             {"mubiao", "mb1", "/mb1/", "教学目标"},
        {"mubiao2", "mb2", "/mb2/", "学习目标"},          {"shipin", "video", "/video/", "视频"},
        {"ppbs", "bushou", "/bushou/", "偏旁部首"},
    };
    return pages;
}

// These pages make up a course whenever openCourse is given a variant other than 1. Like the list
// above it is a function-local static, so the returned reference stays valid for the whole run.
const QList<Page> &mobilePages()
{
    static const QList<Page> pages = {
        {"ydMubiao", "ydMubiao", "/ydMubiao/", "学习目标"},
        {"ydSpokenTwo", "ydSpokenTwo", "/ydSpokenTwo/", "知识积累"},
        {"ydShipin", "YdVideo", "/ydVideo/video/", "视频"},
    };
    return pages;
}

// With VEMO_SCREENSHOT_DIR set, what the teacher sees is kept there.
void shoot(QWidget *widget, const QString &name)
{
    // The name is only the middle part of the file name: "page-tupian1" is written as
    // window-page-tupian1.png. The result of save is ignored, so a folder that cannot be written
    // never fails a test.
    if (!qEnvironmentVariableIsEmpty("VEMO_SCREENSHOT_DIR"))
        widget->grab().save(qEnvironmentVariable("VEMO_SCREENSHOT_DIR") + "/window-" + name + ".png");
}

// Makes a plain one-colour image, so pictures with different names can also be told apart by eye
// in the screenshots.
QImage picture(const QColor &colour)
{
    QImage image(120, 90, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

// Each test builds a fresh course through openCourse, which fills m_pages and m_project; the
// helpers page, folder and dataFile read those two, so they are meaningful only after it has
// succeeded. The usual path is to open a page, change its editor, open another page to force the
// save, compare the data file byte for byte or in part, then open the first page again and check
// that the editor shows the same content. The window, the box answers and the global current
// project are shared by all tests, so the tests run one after another on the same objects.
class TstPicturePagesWindow : public QObject
{
    Q_OBJECT

private:
    // Declared first so that it is destroyed last: the window and the templates are gone before
    // the folder holding their files is removed.
    QTemporaryDir m_dir;
    Boxes m_boxes;
    QString m_project;
    QList<struKeWenNeiRongInfo> m_pages;
    Window m_window;
    // Held by pointer because it can be built only once the temporary folder has been checked and
    // its work folder exists.
    std::unique_ptr<PictureCourse::Templates> m_templates;
    // Numbers the parent folders. It is raised before use, so the first course lands in courses1
    // and the next in courses2, and no test meets files left by another.
    int m_courses = 0;

    // A course of the variant's pages, open in the window.
    bool openCourse(int variant)
    {
        // The previous course is closed before m_pages is replaced and the current project moves
        // to the new one.
        m_window.close();
        const QString parent = m_dir.path() + QStringLiteral("/courses%1").arg(++m_courses);
        QDir().mkpath(parent);
        // The records are kept as a member because page() searches them by key for the rest of the
        // test.
        m_pages = PictureCourse::pageRecords(variant == 1 ? pcPages() : mobilePages(), 3001);
        if (!PictureCourse::makeCourse(parent, QStringLiteral("春天的课"), variant, m_pages))
            return false;
        // The project path is not returned by makeCourse but read from the global after it
        // succeeds. On failure the function has already left, and m_project still names the
        // earlier course.
        m_project = strCurProjectPath;
        return m_window.open(m_project, variant);
    }
    // Finds a record by the start of its object name. The underscore after the key matters:
    // "label_tupian_mubiao_" does not match a name starting "label_tupian_mubiao2_", so keys that
    // extend one another stay apart.
    const struKeWenNeiRongInfo &page(const QString &key) const
    {
        for (const struKeWenNeiRongInfo &p : m_pages) {
            if (p.strObjName.startsWith("label_tupian_" + key + "_"))
                return p;
        }
        // An unknown key gives an empty record instead of a crash. It is static because the
        // function returns a reference, which must not point to a local that has gone.
        static struKeWenNeiRongInfo none;
        return none;
    }
    QString folder(const QString &key) const { return PictureCourse::pageFolder(m_project, page(key)); }
    // The folder path already ends with a slash, so the relative part is appended directly.
    QString dataFile(const QString &key) const { return folder(key) + "js/json.js"; }
    bool open(const QString &key) { return m_window.openPage(page(key)); }
    // Files chosen on the local disk for the open page, placed by the window's local import.
    void importLocal(const QString &key, int kind, const QStringList &files)
    {
        QList<struChosenResource> chosen;
        for (const QString &file : files)
            chosen << struChosenResource{QFileInfo(file).fileName(), file, kind};
        // The callers check the editor and the copied files straight after this returns, with no
        // waiting, so they rely on the import finishing within the call.
        m_window.window->mediaImport()->uploadLocalResource(chosen, key, kind);
    }
    QString localPicture(const QString &name, const QColor &colour)
    {
        // The name needs an image suffix such as .png, since save picks the format from it.
        // Calling again with the same name overwrites the earlier file.
        const QString path = m_dir.path() + "/disk/" + name;
        QDir().mkpath(QFileInfo(path).path());
        picture(colour).save(path);
        return path;
    }

private slots:
    void initTestCase()
    {
        // The checks and set-up run in this order because the templates need the work folder, and
        // the window opened by the tests needs the canned replies and the box answers in place.
        QVERIFY(m_dir.isValid());
        QDir().mkpath(m_dir.path() + "/work");
        m_templates = std::make_unique<PictureCourse::Templates>(m_dir.path() + "/work");
        // Every data request is answered with success and an empty list, whatever it asks, so the
        // tests depend on no server.
        CDataInterface::setReplySource([](int, const struSqlParam &) { return QStringLiteral("{\"Code\":0,\"Info\":[]}"); });
        m_boxes.install();
    }
    void cleanupTestCase()
    {
        // The window is closed while the box answers and canned replies are still installed, so
        // anything that closing sets off still finds them. The hooks are then cleared because they
        // are static and would outlive this object.
        m_window.close();
        Boxes::uninstall();
        CDataInterface::setReplySource({});
        CAboutUsInfoDialog::setChooser({});
        m_templates.reset();
    }
    // Runs before every test function and also before every data row, so the check for an empty
    // message list in one row is not upset by the row before.
    void init() { m_boxes.reset(); }
    // Runs after a failed check too. QVERIFY and QCOMPARE leave the test at once, so closing at
    // the end of a test body would be skipped.
    void cleanup() { m_window.close(); }

    void pagesOpenInTheirEditors_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("editorClass");
        // Several keys share one editor class: tupian1 and tupian2, mubiao and mubiao2, shipin and
        // ydShipin. The tests that switch between such pages check that the shared editor reloads.
        const QHash<QString, QString> classes = {
            {"pingjiadan", "CPingJiaDanDialog"}, {"tupian1", "CTuPianDialog"},        {"tupian2", "CTuPianDialog"},
            {"tupian3", "CTuPianThreeDialog"},   {"jihe", "CJiHeDialog"},             {"mubiao", "CTeachTargetDialog"},
            {"mubiao2", "CTeachTargetDialog"},   {"shipin", "CShiPinDialog"},         {"ppbs", "CPianPangBuShouDialog"},
            {"ydMubiao", "CYdTeachTargetDialog"}, {"ydSpokenTwo", "CZhiShiJiLeiDialog"}, {"ydShipin", "CShiPinDialog"},
        };
        // Each row carries the variant that holds its page, 1 for this list and 2 for the next,
        // and is named by its key so that a single page can be run from the command line.
        for (const Page &p : pcPages())
            QTest::newRow(qPrintable(p.key)) << 1 << p.key << classes.value(p.key);
        for (const Page &p : mobilePages())
            QTest::newRow(qPrintable(p.key)) << 2 << p.key << classes.value(p.key);
    }
    void pagesOpenInTheirEditors()
    {
        QFETCH(int, variant);
        QFETCH(QString, key);
        QFETCH(QString, editorClass);
        // A new course is made for every row, so a page is always opened in its untouched template
        // state.
        QVERIFY(openCourse(variant));
        QVERIFY(open(key));
        QCOMPARE(m_window.shown()->objectName(), editorClass);
        // The global record of the open page must move together with the visible editor, as other
        // code reads it to know which page it works on.
        QCOMPARE(curKeWenNeiRongInfo.strLeiXing, key);
        QVERIFY(m_boxes.messages.isEmpty());
        shoot(m_window.window, "page-" + key);
        // The page opens with the text tools of its kind on, and only those.
        const ToolBarState::Flags on = ToolBarState::flagsForKey(key).value_or(ToolBarState::allOff());
        // Flags count from 1 while the array counts from 0, hence the minus one below. A key with
        // no flags of its own is expected to have every tool off.
        for (int flag = 1; flag <= ToolBarState::kFlagCount; ++flag) {
            for (const QString &name : ToolBarState::widgetNames(flag)) {
                QWidget *tool = m_window.window->findChild<QWidget *>(name);
                QVERIFY2(tool, qPrintable(name));
                const bool isOn = on[size_t(flag - 1)];
                QCOMPARE(tool->cursor().shape(), isOn ? Qt::PointingHandCursor : Qt::ArrowCursor);
                // A combo box shows its state by being enabled or not, the other tools by their
                // style sheet, so the two are compared differently.
                if (auto *combo = qobject_cast<QComboBox *>(tool))
                    QCOMPARE(combo->isEnabled(), isOn);
                else
                    QCOMPARE(tool->styleSheet(), isOn ? ToolBarState::activeStyle(flag, name) : ToolBarState::inactiveStyle(flag, name));
            }
        }
    }

    void sheetEditedSwitchedAndReopened()
    {
        QVERIFY(openCourse(1));
        QVERIFY(open("pingjiadan"));
        // The editor outlives the page switch: the same pointer is used again below, after another
        // page has been opened and this one reopened.
        auto *sheet = m_window.editor<CPingJiaDanDialog>("pingjiadan");
        Window::press(sheet->findChild<QWidget *>("label_add_hang"));
        QFrame *row = sheet->rowFrames().first();
        // Field 0 is the left heading and field 1 the first content. The fields are searched for
        // anew each time because the press on the plus label adds a third, which is then field 2.
        row->findChildren<QLineEdit *>().at(0)->setText("倾听");
        row->findChildren<QLineEdit *>().at(1)->setText("认真, 耐心");
        Window::press(child<QLabel>(row, "label_jia_"));
        row->findChildren<QLineEdit *>().at(2)->setText("会复述");
        QVERIFY(open("ppbs"));
        // The comma typed inside "认真, 耐心" must stay within its quotes, while the two contents
        // become two strings. Each row is followed by a comma, the last one included.
        QVERIFY(readFile(dataFile("pingjiadan")).endsWith("main:[{left:\"倾听\",content:[\"认真, 耐心\",\"会复述\"]},]}"));
        QVERIFY(open("pingjiadan"));
        QCOMPARE(sheet->rowFrames().size(), 1);
        QCOMPARE(sheet->sheet().first().content, (QStringList{"认真, 耐心", "会复述"}));
    }

    void picturesThroughTheWindow()
    {
        QVERIFY(openCourse(1));
        QVERIFY(open("tupian1"));
        auto *pictures = m_window.editor<CTuPianDialog>("tupian1");
        // The same dialog serves tupian1 and tupian2, and this hint shows which of them it is set
        // to: 1200*548 here, 1200*720 after the switch below.
        QCOMPARE(pictures->findChild<QLabel *>("label_jianyi")->text(), QStringLiteral("上传图片建议大小：1200*548"));
        Window::press(pictures->findChild<QWidget *>("label_add"));
        QWidget *card = pictures->cards().first();
        // The picture label asks; the window copies the three files chosen: the first into the
        // card that asked, the others into new cards.
        m_boxes.other = [](QDialog *) {};
        MediaImport *media = m_window.window->mediaImport();
        // The chooser returns nothing, so the press only marks which card asked; the files
        // themselves arrive through importLocal.
        media->setChooser([](const QString &, int, bool) { return QStringList(); });
        Window::press(child<QLabel>(card, "label_shangchuan_"));
        importLocal("tupian1", 1, {localPicture("a.png", Qt::red), localPicture("b.png", Qt::green),
                                   localPicture("c.png", Qt::blue)});
        QCOMPARE(pictures->cards().size(), 3);
        const QString images = m_project + "/vemoyw/html/1001/2001/" + page("tupian1").strHtmlDir + "/imgShow/images/";
        for (const char *name : {"a.png", "b.png", "c.png"})
            QVERIFY2(QFileInfo(images + name).isFile(), name);
        child<QTextEdit>(card, "textEdit_leixing_")->setPlainText("动物");
        child<QTextEdit>(card, "textEdit_mingcheng_")->setPlainText("小猫(māo)");
        QVERIFY(open("tupian2"));
        const QByteArray saved = readFile(dataFile("tupian1"));
        // The comparison stops at the opening quote of the name, because the pronunciation in
        // "小猫(māo)" makes the stored form differ from the typed text. The typed form is checked
        // after reopening instead.
        QVERIFY2(saved.startsWith("slide_data = {slideArr: [{title:\"动物\",img:\"a.png\",name:\"") && saved.contains("img:\"c.png\""),
                 saved.constData());
        // The list page is written as imgShow_data.
        QCOMPARE(pictures->findChild<QLabel *>("label_jianyi")->text(), QStringLiteral("上传图片建议大小：1200*720"));
        Window::press(pictures->findChild<QWidget *>("label_add"));
        child<QTextEdit>(pictures->cards().first(), "textEdit_mingcheng_")->setPlainText("列表");
        QVERIFY(open("tupian1"));
        QVERIFY(readFile(dataFile("tupian2")).startsWith("imgShow_data={imgArr: [{title:\"\",img:\"\",name:\"列表\"},"));
        QCOMPARE(pictures->cards().size(), 3);
        pictures->getTuPianWidget();
        QCOMPARE(pictures->items().first().name, QStringLiteral("小猫(māo)"));
        // The second card must show b.png, which proves that the three pictures come back in the
        // order they were chosen.
        QVERIFY(PictureLabel::styleSheet(child<QLabel>(pictures->cards().at(1), "label_shangchuan_")).contains(images + "b.png"));
    }

    void truncatedPictureFileIsKept()
    {
        QVERIFY(openCourse(1));
        // The text breaks off inside the img string, so neither the card nor the list is closed.
        const QByteArray truncated = "slide_data = {slideArr: [{title:\"动物\",img:\"a.p";
        QVERIFY(writeFile(dataFile("tupian1"), truncated));
        QVERIFY(open("tupian1"));
        QCOMPARE(m_boxes.messages.size(), 1);
        // The notice names the page as the teacher knows it (its lesson, column and name), not its file.
        const QString place = PageDataFile::nameInCourse(dataFile("tupian1"));
        QVERIFY2(place.startsWith("课文“") && place.contains("的页面“"), qPrintable(place));
        // "vemoyw" is a folder in every page path, so its absence shows that no raw path has
        // slipped into the notice.
        QVERIFY2(m_boxes.messages.first().contains(place) && !m_boxes.messages.first().contains("vemoyw"),
                 qPrintable(m_boxes.messages.first()));
        auto *pictures = m_window.editor<CTuPianDialog>("tupian1");
        QVERIFY(pictures->cards().isEmpty());
        QVERIFY(open("pingjiadan"));
        QCOMPARE(readFile(dataFile("tupian1")), truncated);
        // An explicit save of the whole course must leave the damaged file alone, just as leaving
        // the page does. Opening and leaving it once more checks that the protection is not used
        // up by the first time.
        QVERIFY(m_window.window->saveOpenCourse());
        QVERIFY(open("tupian1"));
        QVERIFY(open("pingjiadan"));
        QCOMPARE(readFile(dataFile("tupian1")), truncated);
        // Once the teacher changes the page, it is written.
        QVERIFY(open("tupian1"));
        // One added card counts as a change, so leaving now replaces the damaged text with a list
        // of a single empty card.
        Window::press(pictures->findChild<QWidget *>("label_add"));
        QVERIFY(open("pingjiadan"));
        QCOMPARE(readFile(dataFile("tupian1")), QByteArray("slide_data = {slideArr: [{title:\"\",img:\"\",name:\"\"},],}"));
    }

    void pictureAudioTextThroughTheWindow()
    {
        QVERIFY(openCourse(1));
        QVERIFY(open("tupian3"));
        auto *page3 = m_window.editor<CTuPianThreeDialog>("tupian3");
        // Each line of the box becomes its own entry in txt, so the line break gives two strings
        // in the file.
        page3->findChild<QTextEdit *>("textEdit")->setPlainText("春天来了\n小草绿了");
        importLocal("tupian3", 1, {localPicture("p1.png", Qt::red), localPicture("p2.png", Qt::blue)});
        const QString audio = m_dir.path() + "/disk/song.mp3";
        QVERIFY(writeFile(audio, "mp3"));
        importLocal("tupian3", 3, {audio});
        QCOMPARE(page3->findChild<QLabel *>("label_upload_yinpin")->text(), QStringLiteral("song.mp3"));
        QVERIFY(open("ppbs"));
        QCOMPARE(readFile(dataFile("tupian3")),
                 QByteArray("slide_data = {content:{txt:[\"春天来了\",\"小草绿了\"],volume:\"song.mp3\"},slideArr:['p1.png','p2.png']}"));
        QVERIFY(open("tupian3"));
        QCOMPARE(page3->pictures().size(), 2);
        // The recording is looked for on disk as well, because the data file holds only its bare
        // name.
        QVERIFY(QFileInfo::exists(m_project + "/vemoyw/html/1001/2001/" + page("tupian3").strHtmlDir + "/imgShow/imgTxt/songs/song.mp3"));
    }

    void collectionThroughTheWindow()
    {
        QVERIFY(openCourse(1));
        QVERIFY(open("jihe"));
        auto *collection = m_window.editor<CJiHeDialog>("jihe");
        collection->findChild<QTextEdit *>("textEdit")->setPlainText("我们的收藏");
        // Two groups are added and only the second is filled. The first must still be saved, as an
        // entry with three empty strings, so that the second keeps its position.
        Window::press(collection->findChild<QWidget *>("label_add_jihe"));
        Window::press(collection->findChild<QWidget *>("label_add_jihe"));
        collection->groups().at(1)->findChild<QLineEdit *>()->setText("贝壳");
        m_boxes.other = [](QDialog *) {};
        m_window.window->mediaImport()->setChooser([](const QString &, int, bool) { return QStringList(); });
        // Pressing the picture label of the second group makes that group the receiver of the next
        // picture; without it the import would have no group to go to.
        Window::press(child<QLabel>(collection->groups().at(1), "label_tupian_"));
        importLocal("jihe", 1, {localPicture("shell.png", Qt::yellow)});
        const QString audio = m_dir.path() + "/disk/intro.mp3";
        QVERIFY(writeFile(audio, "mp3"));
        Window::press(collection->findChild<QWidget *>("label_upload_yinpin"));
        importLocal("jihe", 3, {audio});
        // The content-type chooser of a group's "+".
        m_boxes.other = [](QDialog *dialog) {
            // The runner gets the dialog without its being shown, so it is shown here, given a
            // chance to paint, captured and hidden again.
            dialog->show();
            QCoreApplication::processEvents();
            shoot(dialog, "jihe-chooser");
            dialog->hide();
        };
        Window::press(child<QLabel>(collection->groups().at(1), "2_label_jia_"));
        m_boxes.other = nullptr;
        QVERIFY(open("ppbs"));
        QCOMPARE(readFile(dataFile("jihe")),
                 QByteArray("findData = {content:{txt:[\"我们的收藏\"],volume:\"intro.mp3\"},words:[{img:\"\",font:\"\",vol:\"\"},"
                            "{img:\"shell.png\",font:\"贝壳\",vol:\"\"}],}"));
        QVERIFY(QFileInfo::exists(folder("jihe") + "images/shell.png"));
        QVERIFY(QFileInfo::exists(folder("jihe") + "songs/intro.mp3"));
        QVERIFY(open("jihe"));
        QCOMPARE(collection->groups().size(), 2);
        QVERIFY(PictureLabel::styleSheet(child<QLabel>(collection->groups().at(1), "label_tupian_")).contains(folder("jihe") + "images/shell.png"));
    }

    void goalsThroughTheWindow()
    {
        QVERIFY(openCourse(1));
        QVERIFY(open("mubiao"));
        auto *goals = m_window.editor<CTeachTargetDialog>("mubiao");
        Window::press(goals->findChild<QWidget *>("label_add_target"));
        QTextEdit *box = goals->rows().first()->findChild<QTextEdit *>();
        box->setPlainText("A, B");
        // The window's placeholder tool acts on the goal box that has the focus.
        box->setFocus();
        // Lets the focus change be delivered before the tool is pressed, since the tool looks for
        // the focused box.
        QCoreApplication::processEvents();
        // Setting the text leaves the cursor at the start; moving it puts the placeholder after
        // "A, B", as the saved text expects.
        box->moveCursor(QTextCursor::End);
        Window::press(m_window.window->findChild<QWidget *>("label_kongge"));
        QVERIFY(box->toHtml().contains("baocun.png"));
        importLocal("mubiao", 1, {localPicture("goal.png", Qt::cyan)});
        const QString pictures = m_project + "/vemoyw/html/1001/2001/" + page("mubiao").strHtmlDir + "/keWen/muBiao/imgData/";
        QCOMPARE(goals->picturePath(), pictures + "goal.png");
        QVERIFY(open("mubiao2"));
        // The placeholder picture is stored as &emsp; and the new goal lands in the zd list. Lists
        // without a goal hold one empty string, and the picture is stored relative to the page.
        QCOMPARE(readFile(dataFile("mubiao")), QByteArray("mb_data = {zs:[\"\"],qgtd: [\"\"],zd: ['A, B&emsp;'],nd: [\"\"],gc: [\"\"],"
                                                          "qgzt: [\"\"],jxmb: [\"\"],qt: [\"\"],img:'../imgData/goal.png'}"));
        // The second goals page shares the editor and shows its own page.
        QVERIFY(goals->rows().isEmpty());
        QVERIFY(open("mubiao"));
        QCOMPARE(goals->rows().size(), 1);
        // Only the first four characters are compared, the length of "A, B", because the
        // placeholder picture after them also counts as a character in the plain text.
        QCOMPARE(goals->rows().first()->findChild<QTextEdit *>()->toPlainText().left(4), QStringLiteral("A, B"));
        QCOMPARE(goals->picturePath(), pictures + "goal.png");
    }

    void videoThroughTheWindow()
    {
        QVERIFY(openCourse(1));
        QVERIFY(open("shipin"));
        auto *video = m_window.editor<CShiPinDialog>("shipin");
        const QString local = m_dir.path() + "/disk/spring.mp4";
        QByteArray bytes(12289, 'v');
        QVERIFY(writeFile(local, bytes));
        importLocal("shipin", 2, {local});
        QCOMPARE(video->videoName(), QStringLiteral("spring.mp4"));
        // The copy is compared with the source byte for byte, so a cut or repeated block would
        // show.
        QCOMPARE(readFile(folder("shipin") + "media/spring.mp4"), bytes);
        // Visibility is asked relative to the editor, so the answer depends on the bar itself and
        // not on whether the window is on screen.
        QVERIFY(!video->findChild<QWidget *>("progressBar_video")->isVisibleTo(video));
        video->findChild<QLineEdit *>("lineEdit_video")->setText("春天");
        // 空格占位 is on here and has no text box to go into: the title stays as typed.
        video->findChild<QLineEdit *>("lineEdit_video")->setFocus();
        Window::press(m_window.window->findChild<QWidget *>("label_kongge"));
        QCOMPARE(video->findChild<QLineEdit *>("lineEdit_video")->text(), QStringLiteral("春天"));
        QVERIFY(open("ppbs"));
        QCOMPARE(readFile(dataFile("shipin")), QByteArray("videoData = {align:\"left\",src:\"media/spring.mp4\",title:\"春天\"}"));
        QVERIFY(open("shipin"));
        QCOMPARE(video->videoName(), QStringLiteral("spring.mp4"));
        // A source that cannot be read: the failure on the page and the teacher told.
        m_boxes.messages.clear();
        importLocal("shipin", 2, {m_dir.path() + "/disk/missing.mp4"});
        QVERIFY(video->findChild<QWidget *>("label_error")->isVisibleTo(video));
        QCOMPARE(video->findChild<QLabel *>("label_error")->text(), QStringLiteral("视频上传失败"));
        // The list was emptied just before, so this also proves that the teacher is told exactly
        // once.
        QCOMPARE(m_boxes.messages, QStringList{"视频上传失败"});
        QVERIFY(!QFileInfo::exists(folder("shipin") + "media/missing.mp4"));
    }

    void radicalThroughTheWindow()
    {
        QVERIFY(openCourse(1));
        QVERIFY(open("ppbs"));
        auto *radical = m_window.editor<CPianPangBuShouDialog>("ppbs");
        importLocal("ppbs", 1, {localPicture("kou.png", Qt::darkRed)});
        QCOMPARE(radical->pictureName(), QStringLiteral("kou.png"));
        // Leaving the page writes it; the file then holds the bare picture name, while the label
        // checked after reopening shows the full path.
        QVERIFY(open("pingjiadan"));
        QCOMPARE(readFile(dataFile("ppbs")), QByteArray("bsData={img:\"kou.png\"}"));
        QVERIFY(open("ppbs"));
        QVERIFY(PictureLabel::styleSheet(radical->findChild<QWidget *>("label_upload_image")).contains(folder("ppbs") + "images/kou.png"));
    }

    void mobilePagesThroughTheWindow()
    {
        QVERIFY(openCourse(2));
        QVERIFY(open("ydMubiao"));
        auto *goals = m_window.editor<CYdTeachTargetDialog>("ydMubiao");
        // The slot is looked up by its name at run time, so renaming it breaks this test without
        // any compile error.
        QMetaObject::invokeMethod(goals, "on_pushButton_add_target_clicked");
        QTextEdit *box = goals->items().first()->findChild<QTextEdit *>();
        box->setPlainText("会读, 会写");
        box->setFocus();
        QCoreApplication::processEvents();
        box->moveCursor(QTextCursor::End);
        // The window's picture block goes into the goal box.
        importLocal("ydMuBiao", 1, {localPicture("block.png", Qt::magenta)});
        QVERIFY(box->toHtml().contains("block.png"));
        QVERIFY(open("ydSpokenTwo"));
        const QByteArray goalsFile = readFile(dataFile("ydMubiao"));
        // The list is matched only up to the typed text, because the markup of the picture block
        // follows it inside the same string.
        QVERIFY2(goalsFile.contains("qt: ['会读, 会写") && goalsFile.contains("block.png"), goalsFile.constData());

        auto *words = m_window.editor<CZhiShiJiLeiDialog>("ydSpokenTwo");
        words->findChild<QPushButton *>("pushButton")->click();
        words->rows().first()->findChild<QTextEdit *>()->setPlainText("春(chūn)风");
        m_boxes.other = [](QDialog *) {};
        m_window.window->mediaImport()->setChooser([](const QString &, int, bool) { return QStringList(); });
        Window::press(child<QLabel>(words->rows().first(), "label_pic_"));
        importLocal("ydSpokenTwo", 1, {localPicture("wind.png", Qt::gray)});
        QVERIFY(open("ydShipin"));
        const QByteArray wordsFile = readFile(dataFile("ydSpokenTwo"));
        // The start and the end of the file are fixed, but the word between them is stored as
        // markup for its pronunciation, so only the font-py mark is looked for there.
        QVERIFY2(wordsFile.startsWith("spokenArrData = {spokenArr:[{content:\"") && wordsFile.contains("font-py")
                     && wordsFile.endsWith(",img:\"wind.png\"},]}"),
                 wordsFile.constData());
        QVERIFY(QFileInfo::exists(m_project + "/vemoyw/html/1001/2001/" + page("ydSpokenTwo").strHtmlDir + "/ydSpokenTwo/images/wind.png"));
        auto *video = m_window.editor<CShiPinDialog>("ydShipin");
        // A mobile course: centred, no left choice.
        QCOMPARE(video->align(), 2);
        QVERIFY(!video->findChild<QWidget *>("label_zuoduiqi")->isVisibleTo(video));
        QVERIFY(open("ydSpokenTwo"));
        QCOMPARE(words->rows().size(), 1);
        QCOMPARE(words->rows().first()->findChild<QTextEdit *>()->toPlainText(), QStringLiteral("春(chūn)风"));
        QCOMPARE(child<QLabel>(words->rows().first(), "label_pic_")->text(), QStringLiteral("wind.png"));
        QVERIFY(open("ydMubiao"));
        QCOMPARE(goals->items().size(), 1);
    }

    void aboutUsFollowsTheCourse()
    {
        QVERIFY(openCourse(1));
        const QString chosen = localPicture("us.png", Qt::darkGreen);
        // The path is captured by value because the chooser is static and stays set after this
        // test ends, until cleanupTestCase clears it.
        CAboutUsInfoDialog::setChooser([chosen] { return chosen; });
        CTreeWidget *tree = m_window.tree();
        tree->itemPressedSlot(tree->m_aboutUsItem, 0);
        auto *aboutUs = qobject_cast<CAboutUsInfoDialog *>(m_window.shown());
        QVERIFY(aboutUs);
        QVERIFY(aboutUs->imagePath().isEmpty());
        Window::press(aboutUs->findChild<QWidget *>("label_upload"));
        shoot(m_window.window, "aboutus");
        // The stored name is copied from the global, since reopening the course and deleting the
        // picture happen before it is last needed.
        const QString name = g_aboutUsPicName;
        QVERIFY(!name.isEmpty());
        QVERIFY(m_window.window->saveOpenCourse());
        QVERIFY(readFile(NavigationFiles::treeFilePath(m_project)).contains(("aboutUs:\"" + name + "\"").toUtf8()));
        // Opened again, the course shows its picture; removed, it is gone from the course file.
        QVERIFY(m_window.open(m_project, 1));
        // The course has been opened anew, so the tree and the editor are fetched again instead of
        // using the pointers taken before.
        tree = m_window.tree();
        tree->itemPressedSlot(tree->m_aboutUsItem, 0);
        aboutUs = qobject_cast<CAboutUsInfoDialog *>(m_window.shown());
        QCOMPARE(aboutUs->imagePath(), m_project + "/vemoyw/images/" + name);
        Window::press(aboutUs->findChild<QWidget *>("label_upload_delete"));
        // The picture file is gone as soon as delete is pressed, whereas the course file loses the
        // name only with the save that follows.
        QVERIFY(!QFileInfo::exists(m_project + "/vemoyw/images/" + name));
        QVERIFY(m_window.window->saveOpenCourse());
        QVERIFY(readFile(NavigationFiles::treeFilePath(m_project)).contains("aboutUs:\"\""));
    }
};

// Supplies main with a QApplication, which the widgets need. The moc file is included after the
// class because Q_OBJECT is used in a source file and not in a header.
QTEST_MAIN(TstPicturePagesWindow)
#include "tst_picturepages_window.moc"
