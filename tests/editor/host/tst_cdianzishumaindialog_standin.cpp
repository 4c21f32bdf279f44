// The editor main window against the local platform stand-in: opening a course lists its
// lessons, columns and pages; choosing a page saves the page left and loads the chosen one
// through its editor; Save writes the page and the course files and sends request 6052; the
// tool bar follows the page key; keys without an editor open the placeholder page.

#include <QtTest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStackedLayout>
#include <QTextEdit>
#include <utility>

#include "../../platform/system/desktopapplications.h"
#include "../standinweb.h"
#include "cdianzishumaindialog.h"
#include "courseversioncheck.h"
#include "mediaimport.h"
#include "ctreewidget.h"
#include "editorglobals.h"
#include "editorwindowfixture.h"
#include "elidedlabel.h"
#include "flowlayout.h"
#include "mainwindowfixture.h"
#include "navigationfiles.h"
#include "pageeditortable.h"
#include "recordingprogramlauncher.h"
#include "servicesettings.h"

using namespace HostFixture;
using EditorWindowFixture::FixturePage;

using namespace StandinWeb;

namespace {

// A page editor with one text box: the page's title.
class TextPageEditor : public CPageEditorBase
{
    Q_OBJECT
public:
    explicit TextPageEditor(const QString &className)
    {
        // One class stands in for three editors; the object name tells them apart, both for the
        // tests and in mediaTargets() and textTools() below.
        setObjectName(className);
        edit = new QTextEdit(this);
    }
    QTextEdit *edit;
    QStringList loads;   // "key|file"
    // Keys of the pages the window had saved, in order; the build that follows a load is not among
    // them.
    QStringList saves;
    // One "path|name" entry for each imported file handed to this editor.
    QStringList answers;
    QTextEdit *currentTextEdit() const override { return edit; }
    QList<MediaTarget> mediaTargets() const override
    {
        // Only the fill-in editor names a key, wNull1; for the other class names it is a null
        // string. The const_cast is needed because this method is const while the target holds a
        // plain widget pointer.
        return {{objectName() == "CTianKongTwoDialog" ? "wNull1" : QString(), const_cast<TextPageEditor *>(this)}};
    }
    TextTools textTools() const override
    {
        // The same set is returned for wenzhang and ydSpoken, since both use the article editor.
        // toolBarFollowsThePageKey still expects two of these tools off on ydSpoken, so the window
        // must weigh the page key as well as this answer.
        return objectName() == "CWenZhangDialog" ? PlaceholderTool | UnderlineBlankTool | CheckBoxTool : TextTools();
    }

public slots:
    void importFileSucceed(QString filePath, QString fileName) override { answers << filePath + "|" + fileName; }

protected:
    void loadPage(const QString &pageKey, const QString &dataFile) override
    {
        // The flag is set here so that the first savePage() after a load is taken for the kit's
        // build and not for a save by the window.
        loads << pageKey + "|" + dataFile;
        m_buildingLoaded = true;
        edit->setPlainText(ScriptDataReader::str(readPageData(dataFile), "title"));
    }
    // The file is written on both paths; only the entry in saves differs. Loading wNull1 sets the
    // flag, the build that follows clears it without an entry, and the next call, made when the
    // page is left, adds "wNull1".
    void savePage(const QString &pageKey, const QString &dataFile) override
    {
        // The kit builds the page once right after loading it: that is no save of the window.
        if (!std::exchange(m_buildingLoaded, false))
            saves << pageKey;
        // The variable name depends on the page key: wNull1 gives spokeData = {title:"..."},
        // lianyilian gives lineData = {title:"..."}.
        PageLiteralWriter w(dataVariable(pageKey));
        w.beginObject().member("title", edit->toPlainText()).endObject();
        writePageData(dataFile, w);
    }

private:
    bool m_buildingLoaded = false;
};

QStringList loggedStatements(const QString &containing)
{
    QStringList statements;
    const QJsonArray log =
        QJsonDocument::fromJson(httpGet(QUrl(ServiceSettings::instance().apiBase() + "/_log"))).array();
    for (const QJsonValue &v : log) {
        const QString sql = v.toObject().value("sql").toString();
        if (sql.contains(containing))
            statements << sql;
    }
    return statements;
}

} // namespace

// Runs each test on its own window over a freshly written course. Box answers and editor factories
// are set once for the whole run, while init() and cleanup() create and delete the window around
// each test function and each data row. Tests press labels or call the tree's slot, then compare
// the data files, the strips, the global current lesson, column and page, and the messages the
// boxes showed.
class TstCDianZiShuMainDialogStandin : public QObject
{
    Q_OBJECT

private:
    // One folder for the whole run; each course lies in a subfolder named after its test function.
    // The rows of a data-driven test share that name, so init() writes the course again for each
    // row.
    QTemporaryDir m_dir;
    BoxAnswers m_boxes;
    QString m_project;
    CDianZiShuMainDialog *m_window = nullptr;

    QList<QLabel *> stripLabels(FlowLayout *strip) const { return MainWindowFixture::labelsOf(strip); }
    QLabel *pageLabel(const QString &key) const { return MainWindowFixture::pageLabel(m_window, key); }
    QLabel *columnLabel(int lanMuId) const { return MainWindowFixture::columnLabel(m_window, lanMuId); }
    TextPageEditor *editor(const QString &key) const
    {
        // Null when the key's page is shown by something other than a TextPageEditor, such as the
        // placeholder.
        return dynamic_cast<TextPageEditor *>(m_window->editorForKey(key));
    }
    // The index is the position in EditorWindowFixture::pages(), not a page id: 0 is lianyilian, 3
    // is wNull1 and 4 is wNull2.
    QString dataFileOf(int index) const
    {
        return EditorWindowFixture::dataFile(m_project, EditorWindowFixture::pages().at(index));
    }
    QWidget *w(const char *name) const { return m_window->findChild<QWidget *>(QLatin1String(name)); }
    QLabel *l(const char *name) const { return m_window->findChild<QLabel *>(QLatin1String(name)); }
    CTreeWidget *tree() const { return m_window->findChild<CTreeWidget *>("treeWidget"); }
    void press(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(5, 5)); }
    // The index is the lesson's row in the first unit: 0 is lesson 1001 with two columns, 1 is
    // lesson 1002 with none. Only the slot is called, so the tree's current item does not move by
    // this helper; tests that change lessons set it themselves first.
    void openLesson(int index)
    {
        QTreeWidgetItem *lesson = tree()->topLevelItem(0)->child(index);
        tree()->itemPressedSlot(lesson, 0);
    }

private slots:
    void initTestCase()
    {
        ServiceSettings::instance().reload();
        QVERIFY(!ServiceSettings::instance().apiBase().isEmpty());
        m_boxes.install();
        for (const char *cls : {"CLianYiLianDialog", "CWenZhangDialog", "CTianKongTwoDialog"})
            PageEditorTable::setTestFactory(cls, [cls] { return new TextPageEditor(cls); });
        // The window's own pick of local files: the media library dialog is left out here
        // (tests/editor/media runs it).
        PageEditorTable::setTestDialogFactory("CImportResourceDialog", []() -> QDialog * { return nullptr; });
    }
    void cleanupTestCase()
    {
        // Both settings are global and would otherwise stay in force after this object is gone.
        PageEditorTable::setTestDialogFactory("CImportResourceDialog", {});
        DialogRunner::setRunner({});
    }

    void init()
    {
        // The answers are shared by all tests. Tests compare the whole message list, so a message
        // left from the test before would fail them, and a leftover answerOk would confirm boxes
        // unasked.
        m_boxes.messages.clear();
        m_boxes.answerOk = false;
        m_project = m_dir.path() + "/" + QTest::currentTestFunction();
        QVERIFY(EditorWindowFixture::write(m_project));
        // Has to come before the window is shown. The id 4242 is the one the save test later looks
        // for in the update statement.
        MainWindowFixture::setCourse("测试课程", 4242);
        QVERIFY(MainWindowFixture::showWindow(m_window, m_project, 1, QSize(1230, 672)));
    }
    // Qt Test calls this after a failed check too, so the window does not leak into the next test.
    // Setting null lets a test that replaces the window itself share the same pointer.
    void cleanup()
    {
        delete m_window;
        m_window = nullptr;
    }

    void openingListsLessonsColumnsAndPages()
    {
        CTreeWidget *courseTree = tree();
        QCOMPARE(courseTree->topLevelItem(0)->text(0), QStringLiteral("第一单元"));
        QCOMPARE(courseTree->topLevelItem(0)->childCount(), 2);
        QCOMPARE(courseTree->topLevelItem(0)->child(0)->text(0), QStringLiteral("古诗二首"));
        // The course name is longer than its place: cut with "…", whole in the tool tip.
        auto *name = qobject_cast<ElidedLabel *>(l("label_ce_mingcheng"));
        QVERIFY(name);
        // Applies the style's font now, so the width measured below is that of the font the label
        // is drawn with.
        name->ensurePolished();
        // The name shown is that of the project folder, here the test function's name, and not the
        // title given to setCourse().
        QCOMPARE(name->fullText(), QStringLiteral("openingListsLessonsColumnsAndPages"));
        QCOMPARE(name->toolTip(), name->fullText());
        QVERIFY2(name->text().endsWith(QChar(0x2026)), qPrintable(name->text()));
        QVERIFY(name->fontMetrics().horizontalAdvance(name->text()) <= name->contentsRect().width());
        // Opening the course selects no lesson, so there is no page to show yet.
        QCOMPARE(m_window->currentPage(), m_window->noContentPage());

        openLesson(0);
        QCOMPARE(iCurKeWenId, 1001);
        QStringList columns;
        for (QLabel *label : stripLabels(m_window->lanMuLayout()))
            columns << label->text();
        QCOMPARE(columns, (QStringList{"课前预习", "课堂练习"}));
        // The last column is selected and its first page opened.
        QCOMPARE(iCurLanMuId, 2002);
        QStringList pages;
        for (QLabel *label : stripLabels(m_window->neiRongLayout()))
            pages << label->text();
        QCOMPARE(pages, (QStringList{"填空一", "填空二", "移动课文"}));
        QCOMPARE(m_window->currentPage()->objectName(), QStringLiteral("CTianKongTwoDialog"));
        QCOMPARE(editor("wNull1")->edit->toPlainText(), QStringLiteral("填空一"));
        QCOMPARE(curKeWenNeiRongInfo.strLeiXing, QStringLiteral("wNull1"));

        // A lesson without columns offers a new column.
        openLesson(1);
        QVERIFY(stripLabels(m_window->lanMuLayout()).isEmpty());
        QVERIFY(!w("label_new")->isHidden());
        QCOMPARE(m_window->currentPage(), m_window->noContentPage());
    }

    void choosingAPageSavesTheOneLeft()
    {
        openLesson(0);
        TextPageEditor *fillIn = editor("wNull1");
        fillIn->edit->setPlainText("填空一改");
        press(pageLabel("wNull2"));
        // Both pages are shown by the one fill-in editor; the page left was written first.
        QCOMPARE(readFile(dataFileOf(3)), QString("spokeData = {title:\"填空一改\"}").toUtf8());
        // One load came from opening the lesson, the second from the press on wNull2.
        QCOMPARE(fillIn->loads.size(), 2);
        QVERIFY(fillIn->loads.last().startsWith("wNull2|"));
        QCOMPARE(fillIn->edit->toPlainText(), QStringLiteral("填空二"));

        // Within the same second the next switch saves the wNull2 page too.
        fillIn->edit->setPlainText("填空二改");
        press(pageLabel("ydSpoken"));
        QCOMPARE(readFile(dataFileOf(4)), QString("spokeData = {title:\"填空二改\"}").toUtf8());
        // Two switches make two saves. A third entry would mean that a page was saved twice or
        // that the build after a load was counted.
        QCOMPARE(fillIn->saves, (QStringList{"wNull1", "wNull2"}));
        QCOMPARE(m_window->currentPage()->objectName(), QStringLiteral("CWenZhangDialog"));
        QCOMPARE(m_window->m_strPreObjName, pageLabel("ydSpoken")->objectName());

        // Pressing the page on screen does not read it again.
        const int loads = editor("ydSpoken")->loads.size();
        // A reload would put the file's text back over whatever is typed in the editor, so the
        // count of loads must stay the same.
        press(pageLabel("ydSpoken"));
        QCOMPARE(editor("ydSpoken")->loads.size(), loads);
    }

    void saveWritesPageAndCourseAndTellsThePlatform()
    {
        openLesson(0);
        editor("wNull1")->edit->setPlainText("保存了");
        // Removed first, so that finding the file afterwards proves this press wrote it.
        QFile::remove(NavigationFiles::frameFilePath(m_project));
        press(w("label_baocun"));
        QCOMPARE(readFile(dataFileOf(3)), QString("spokeData = {title:\"保存了\"}").toUtf8());
        for (const QString &file : {NavigationFiles::treeFilePath(m_project), NavigationFiles::frameFilePath(m_project),
                                    NavigationFiles::minFrameFilePath(m_project)})
            QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
        // Lesson 1002 has no columns but is still listed, with an empty item array. The comma
        // before the closing bracket is part of the expected text, so a change in how the file is
        // written shows up here.
        QCOMPARE(QString::fromUtf8(readFile(NavigationFiles::frameFilePath(m_project))),
                 QStringLiteral("frameHref={bg:\"bg.png\",href:[{time:\"1001\",item:[\"课前预习/2001\",\"课堂练习/2002\"]},"
                                "{time:\"1002\",item:[]},]}"));
        QCOMPARE(m_boxes.messages, QStringList{"保存成功"});
        // The log may hold updates from other tests, which is why only the last one is checked for
        // this course's id.
        const QStringList updates = loggedStatements("update js_course_t set update_time");
        QVERIFY(!updates.isEmpty());
        QVERIFY(updates.last().contains("project_id = 4242"));

        // A second press at once writes again: what the teacher asked for is on disk.
        editor("wNull1")->edit->setPlainText("再保存");
        press(w("label_baocun"));
        QCOMPARE(readFile(dataFileOf(3)), QString("spokeData = {title:\"再保存\"}").toUtf8());
    }

    void failedPageSaveIsToldInsteadOfSuccess()
    {
        openLesson(0);
        editor("wNull1")->edit->setPlainText("改不了");
        // The file is read-only just for the press. The right to write comes back before the
        // comparisons, because a failed check returns from the function at once and would skip the
        // restore.
        QFile::setPermissions(dataFileOf(3), QFile::ReadOwner | QFile::ReadGroup);
        press(w("label_baocun"));
        QFile::setPermissions(dataFileOf(3), QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(readFile(dataFileOf(3)), QString("spokeData = {title:\"填空一\"}").toUtf8());
        // Exactly one box: the failure must not be followed by the message of success.
        QCOMPARE(m_boxes.messages.size(), 1);
        QVERIFY2(m_boxes.messages.first().contains("没有保存成功，原来的内容保留不变"), qPrintable(m_boxes.messages.first()));
    }

    void toolBarFollowsThePageKey()
    {
        openLesson(0);
        press(columnLabel(2001));
        // The grey rgb(204, 204, 204) marks a tool that is switched off. A column press opens no
        // page, so the tools are off until a page is chosen.
        QVERIFY(l("label_kongge")->styleSheet().contains("204"));
        press(pageLabel("wenzhang"));
        QCOMPARE(m_window->currentPage()->objectName(), QStringLiteral("CWenZhangDialog"));
        for (const char *on : {"label_add_pinyin", "label_kongge", "label_fuxuankuang", "label_xiahuaxian_shuru"}) {
            auto *tool = m_window->findChild<QLabel *>(on);
            QVERIFY2(!tool->styleSheet().contains("204"), on);
            QCOMPARE(tool->cursor().shape(), Qt::PointingHandCursor);
        }
        QVERIFY(w("comboBox_weizhi")->isEnabled());
        // Not every tool comes on with an article: this one stays grey.
        QVERIFY(l("label_font_pinyin")->styleSheet().contains("204"));

        // The placeholder picture goes in at the article's cursor.
        press(w("label_kongge"));
        QVERIFY(editor("wenzhang")->edit->toHtml().contains(":/main/resource/image/main/baocun.png"));

        press(columnLabel(2002));
        press(pageLabel("ydSpoken"));
        for (const char *off : {"label_fuxuankuang", "label_xiahuaxian_shuru"}) {
            auto *tool = m_window->findChild<QLabel *>(off);
            QVERIFY2(tool->styleSheet().contains("rgb(204, 204, 204)"), off);
            QCOMPARE(tool->cursor().shape(), Qt::ArrowCursor);
        }
        // The same editor class is on screen as for wenzhang, yet here the placeholder tool stays
        // on while the two above are off.
        QVERIFY(!l("label_kongge")->styleSheet().contains("204"));

        // A switched-off tool ignores presses.
        const QString before = editor("ydSpoken")->edit->toHtml();
        // The label still receives the click; comparing the HTML shows that the grey look goes
        // with a press that does nothing.
        press(w("label_xiahuaxian_shuru"));
        QCOMPARE(editor("ydSpoken")->edit->toHtml(), before);
    }

    void labelMatchingNoRecordChangesNothing()
    {
        openLesson(0);
        // A copy, since the global record itself is replaced when another page opens.
        const struKeWenNeiRongInfo open = curKeWenNeiRongInfo;
        QWidget *shown = m_window->currentPage();
        const int opened = m_window->m_openedNeiRongList.size();
        const QString tools = l("label_kongge")->styleSheet();
        editor("wNull1")->edit->setPlainText("不该写");
        // No page has this label. The lookup has to fail before anything is saved or switched, so
        // the text typed above must not reach the file, as the last check shows.
        m_window->showPageEditor("label_tupian_zici1_999");
        QCOMPARE(curKeWenNeiRongInfo.strObjName, open.strObjName);
        QCOMPARE(m_window->currentPage(), shown);
        QCOMPARE(m_window->m_openedNeiRongList.size(), opened);
        QCOMPARE(l("label_kongge")->styleSheet(), tools);
        QCOMPARE(readFile(dataFileOf(3)), QString("spokeData = {title:\"填空一\"}").toUtf8());
    }

    void keysWithoutAnEditorOpenThePlaceholder()
    {
        openLesson(0);
        press(columnLabel(2001));
        // Unlike opening a lesson, which goes on to the first page of its last column, pressing a
        // column only lists its pages; a page has to be pressed to open it.
        QCOMPARE(m_window->currentPage(), m_window->noContentPage());
        press(pageLabel("lianyilian"));
        editor("lianyilian")->edit->setPlainText("连线改");
        press(pageLabel("donghua"));
        // The page left is saved on the way to a page without an editor.
        QCOMPARE(readFile(dataFileOf(0)), QString("lineData = {title:\"连线改\"}").toUtf8());
        QCOMPARE(m_window->currentPage()->objectName(), QStringLiteral("CPlaceholderPageEditor"));
        QCOMPARE(curKeWenNeiRongInfo.strLeiXing, QStringLiteral("donghua"));
        QVERIFY(l("label_add_pinyin")->styleSheet().contains("204"));
    }

    void columnPressSavesAndListsItsPages()
    {
        openLesson(0);
        editor("wNull1")->edit->setPlainText("换栏目");
        press(columnLabel(2001));
        QCOMPARE(iCurLanMuId, 2001);
        QCOMPARE(readFile(dataFileOf(3)), QString("spokeData = {title:\"换栏目\"}").toUtf8());
        QCOMPARE(stripLabels(m_window->neiRongLayout()).size(), 3);
        // The page left belongs to column 2002, so it is written and then taken off the screen.
        QCOMPARE(m_window->currentPage(), m_window->noContentPage());
        QCOMPARE(w("widget_neirong_info")->width(), 330);
    }

    void treeAsksForTheTemplateChooser()
    {
        // The tree's "new module" menu asks the window for the template chooser.
        openLesson(0);
        // The chooser does not exist until it is first asked for, so a pointer set afterwards
        // shows that the signal reached the window.
        QVERIFY(!m_window->m_pMuBanXuanZeDialog);
        emit tree()->showMuBanXuanZeDlg();
        QVERIFY(m_window->m_pMuBanXuanZeDialog);
    }

    void lessonChangeSavesTheOpenPage()
    {
        openLesson(0);
        editor("wNull1")->edit->setPlainText("换课文");
        // As with a real press, the tree's current item is already the new lesson when the slot
        // runs, while the open page still belongs to the old one. The save has to use the old
        // lesson's path.
        tree()->setCurrentItem(tree()->topLevelItem(0)->child(1));
        openLesson(1);
        QCOMPARE(readFile(dataFileOf(3)), QString("spokeData = {title:\"换课文\"}").toUtf8());
        QVERIFY(m_window->m_strPreObjName.isEmpty());
    }

    // The page left behind in the other lesson is not saved into this one's folders.
    void saveAfterLessonChangeMakesNoFolder()
    {
        openLesson(0);
        tree()->setCurrentItem(tree()->topLevelItem(0)->child(1));
        openLesson(1);
        QCOMPARE(iCurKeWenId, 1002);
        // Lesson 1002 is now current, but the editor still holds page wNull1 of lesson 1001. A
        // path put together from the current lesson id would create html/1002, which the last
        // check rules out.
        press(w("label_baocun"));
        QCOMPARE(m_boxes.messages, QStringList{"保存成功"});
        QVERIFY(!QFileInfo::exists(m_project + "/vemoyw/html/1002"));
    }

    // The open page's column is deleted: its folder stays gone through the next saves.
    void deletedColumnOfTheOpenPageStaysDeleted()
    {
        openLesson(0);
        QCOMPARE(curKeWenNeiRongInfo.strLeiXing, QStringLiteral("wNull1"));
        editor("wNull1")->edit->setPlainText("删掉的栏目");
        press(columnLabel(2002));
        // 删除 in the column's menu, confirmed.
        DialogRunner::setMenuRunner([](QMenu *menu, const QPoint &) {
            for (QAction *action : menu->actions()) {
                if (action->text() == QStringLiteral("删除"))
                    action->trigger();
            }
        });
        // Set only around the deletion, so that its question is confirmed and later boxes are not.
        m_boxes.answerOk = true;
        // The menu is requested by raising the label's signal by name. The folder is checked right
        // after, so the menu, the question and the deletion must all be over when this call
        // returns.
        QMetaObject::invokeMethod(columnLabel(2002), "customContextMenuRequested", Q_ARG(QPoint, QPoint(5, 5)));
        DialogRunner::setMenuRunner({});
        m_boxes.answerOk = false;
        QCOMPARE(m_boxes.messages, QStringList{"是否删除该栏目？课堂练习"});
        m_boxes.messages.clear();
        const QString column = m_project + "/vemoyw/html/1001/2002";
        QVERIFY(!QFileInfo::exists(column));
        press(w("label_baocun"));
        QCOMPARE(m_boxes.messages, QStringList{"保存成功"});
        QVERIFY2(!QFileInfo::exists(column), qPrintable(column));
        // The opener does nothing, so the press runs the window's own preview steps without
        // showing the course anywhere.
        m_window->setPreviewOpener([](const QString &) {});
        press(w("label_yulan_pic"));
        QVERIFY2(!QFileInfo::exists(column), qPrintable(column));
    }

    // A course read anew (a task downloaded over it, or opened again from the list) shows no
    // page: what an editor still holds of the page open before must not replace its file.
    void courseReadAnewKeepsItsPages()
    {
        openLesson(0);
        editor("wNull1")->edit->setPlainText("旧内容");
        // Stands for a download that replaces the page's file while the editor still holds older
        // text.
        QVERIFY(writeFile(dataFileOf(3), "spokeData = {title:\"下载的\"}"));
        // Reads the course again from disk. The Save that follows must leave the new file as it
        // is, since no page is open any more.
        QVERIFY(m_window->openCurrentOpenFileInfoSlot());
        QCOMPARE(m_window->currentPage(), m_window->noContentPage());
        press(w("label_baocun"));
        QCOMPARE(m_boxes.messages, QStringList{"保存成功"});
        QCOMPARE(readFile(dataFileOf(3)), QString("spokeData = {title:\"下载的\"}").toUtf8());
    }

    // Pressing the lesson that is shown again rebuilds its strips: the page being edited is
    // written first, wherever in the lesson it is.
    void pressingTheShownLessonAgainSavesTheOpenPage_data()
    {
        // A column of 0 means staying on the page that opens with the lesson. The last value is
        // the page's index for dataFileOf().
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("page");
        QTest::newRow("page opened with the lesson") << 0 << "wNull1" << 3;
        QTest::newRow("page of another column") << 2001 << "lianyilian" << 0;
    }
    void pressingTheShownLessonAgainSavesTheOpenPage()
    {
        QFETCH(int, column);
        QFETCH(QString, key);
        QFETCH(int, page);
        openLesson(0);
        // Column 2001 opens with no page, so the page's label is pressed as well.
        if (column) {
            press(columnLabel(column));
            press(pageLabel(key));
        }
        QCOMPARE(curKeWenNeiRongInfo.strLeiXing, key);
        editor(key)->edit->setPlainText("再按课文");
        // The same lesson again: its strips are rebuilt, and the typed text would be lost if the
        // page were not written first.
        openLesson(0);
        // Taken from the page's record because it differs by row: spokeData for page 3, lineData
        // for page 0.
        const QString variable = EditorWindowFixture::pages().at(page).variable;
        QCOMPARE(readFile(dataFileOf(page)), QString("%1 = {title:\"再按课文\"}").arg(variable).toUtf8());
    }

    void homeAsksToUploadAndLeaves_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("cancel") << false;
        QTest::newRow("ok") << true;
    }
    void homeAsksToUploadAndLeaves()
    {
        QFETCH(bool, ok);
        openLesson(0);
        m_boxes.answerOk = ok;
        QSignalSpy home(m_window, SIGNAL(dzsWebPageHomeSignal()));
        QSignalSpy upload(m_window, SIGNAL(shangChuanKeChengSignal()));
        editor("wNull1")->edit->setPlainText("回主页");
        press(w("label_zhuye"));
        QCOMPARE(m_boxes.messages, QStringList{"是否要上传课件？"});
        QCOMPARE(home.count(), 1);
        // Both answers lead home and both save the page; the upload signal alone depends on the
        // answer.
        QCOMPARE(upload.count(), ok ? 1 : 0);
        QCOMPARE(readFile(dataFileOf(3)), QString("spokeData = {title:\"回主页\"}").toUtf8());
        QVERIFY(stripLabels(m_window->lanMuLayout()).isEmpty());
        QVERIFY(stripLabels(m_window->neiRongLayout()).isEmpty());
        // No lesson may remain chosen in the tree once the window has been left.
        QVERIFY(!tree()->pCurrentItem);
    }

    // Her copy kept aside for the platform's version, opened from the course's card, is not
    // uploaded from 主页: in place of "是否要上传课件？" she is told where her edits are (in that copy
    // alone, neither in the course nor on the platform) and how they get into the course; her edit
    // is saved in the copy and she goes home.
    void homeFromAKeptCopySaysWhereTheEditsAre()
    {
        // The window made by init() is of no use here: what marks a kept copy is the folder's
        // name, so the course is written and opened again under a name built by asideName(). The
        // fixed date keeps that name the same in each run.
        delete m_window;
        m_window = nullptr;
        m_project = m_dir.path() + "/"
            + CourseVersionCheck::asideName(QStringLiteral("测试课程"), QDateTime(QDate(2024, 5, 2), QTime(10, 0)));
        QVERIFY(EditorWindowFixture::write(m_project));
        QVERIFY(MainWindowFixture::showWindow(m_window, m_project, 1, QSize(1230, 672)));
        openLesson(0);
        // Confirming is the stricter case: even with the box answered by OK, the upload count
        // below has to stay 0.
        m_boxes.answerOk = true;
        QSignalSpy home(m_window, SIGNAL(dzsWebPageHomeSignal()));
        QSignalSpy upload(m_window, SIGNAL(shangChuanKeChengSignal()));
        editor("wNull1")->edit->setPlainText("旧副本里改的");
        press(w("label_zhuye"));
        QCOMPARE(m_boxes.messages, QStringList{CourseVersionCheck::keptCopyText(m_project)});
        QVERIFY2(m_boxes.messages.first().contains(QFileInfo(m_project).fileName())
                     && m_boxes.messages.first().contains(QStringLiteral("课程本身没有这些修改"))
                     && m_boxes.messages.first().contains(QStringLiteral("“课程设计”打开课程本身")),
                 qPrintable(m_boxes.messages.first()));
        QCOMPARE(home.count(), 1);
        QCOMPARE(upload.count(), 0);
        QCOMPARE(readFile(dataFileOf(3)), QString("spokeData = {title:\"旧副本里改的\"}").toUtf8());
    }

    void previewAndFolder()
    {
        QString previewed;
        m_window->setPreviewOpener([&previewed](const QString &url) { previewed = url; });
        press(w("label_yulan"));
        // No lesson is open yet, so this preview starts at the course's index page. toLocalFile()
        // turns the URL back into a plain path for the comparison.
        QCOMPARE(QUrl(previewed).toLocalFile(), m_project + "/vemoyw/index.html");

        // 打开 shows the folder in the desktop's file manager (its start recorded, not run); where
        // nothing opens folders the teacher is told so.
        const DesktopApplications apps;
        // Collects program starts in place of running them; its result field decides what a start
        // reports back.
        RecordingProgramLauncher launcher;
        m_boxes.messages.clear();
        press(w("label_dakai"));
        QVERIFY(launcher.starts.isEmpty());
        QCOMPARE(m_boxes.messages, QStringList{"这台电脑上没有可以打开文件夹的程序（文件管理器），课件的文件夹没有打开。"
                                               "请先安装一个文件管理器，再点“打开”。"});
        // In a desktop entry %F stands for the list of files, so the folder itself is the argument
        // expected below.
        apps.installFileManager("files.desktop", "%F");
        m_boxes.messages.clear();
        press(w("label_dakai"));
        QCOMPARE(launcher.starts.size(), 1);
        QCOMPARE(launcher.starts.last().arguments, QStringList{m_project + "/vemoyw/html/"});
        openLesson(0);
        press(w("label_dakai_pic"));
        // With a page open, this label shows that page's own folder: lesson 1001, column 2002,
        // then the key wNull1 run together with 3004.
        QCOMPARE(launcher.starts.last().arguments, QStringList{m_project + "/vemoyw/html/1001/2002/wNull13004/wNull1/"});
        QVERIFY(m_boxes.messages.isEmpty());
        // A file manager that does not start is told too.
        launcher.result = false;
        // The list was found empty just above, so the one message expected next comes from this
        // press.
        press(w("label_dakai"));
        QCOMPARE(m_boxes.messages, QStringList{"打开文件夹的程序（文件管理器）没有启动，课件的文件夹没有打开。请稍后再点“打开”。"});
    }

    void mediaFileReachesTheAskingEditor()
    {
        openLesson(0);
        const QString picture = m_dir.path() + "/a.png";
        QVERIFY(writeFile(picture, "png"));
        // Returns the prepared file in place of asking the user for one.
        m_window->mediaImport()->setChooser([&picture](const QString &, int, bool) { return QStringList{picture}; });
        TextPageEditor *fillIn = editor("wNull1");
        // Raised by name as the editor would raise it; the key wNull1 is the one the fill-in
        // editor gives in mediaTargets().
        QMetaObject::invokeMethod(fillIn, "uploadResourceFileSignal", Q_ARG(QString, "wNull1"), Q_ARG(int, 1),
                                  Q_ARG(int, 0));
        // The picture lands under wNull/images beside the page's wNull1 folder, not inside it.
        const QString target = m_project + "/vemoyw/html/1001/2002/wNull13004/wNull/images/a.png";
        QVERIFY(QFileInfo(target).isFile());
        // The editor is answered once, with the path of the copy in the course and not of the
        // picture chosen.
        QCOMPARE(fillIn->answers, QStringList{target + "|a.png"});
    }
};

// Creates the QApplication that widgets need before running the tests. The include after it brings
// in moc's code for the Q_OBJECT classes declared in this source file.
QTEST_MAIN(TstCDianZiShuMainDialogStandin)
#include "tst_cdianzishumaindialog_standin.moc"
