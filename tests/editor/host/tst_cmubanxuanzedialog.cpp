// The template chooser with the platform's answers faked: tiles by course variant and type
// tab, selecting and previewing, and what a confirmation makes: a new column of pages (with
// its rows on the platform) or pages added to the selected column, each page with an id of its
// own. Names and template rows that would break the course files are refused.

#include <QtTest>

#include "cmubanxuanzedialog.h"
#include "courseidsource.h"
#include "cyulanpicturedialog.h"
#include "editorglobals.h"
#include "treeeditfixture.h"

#include <QLineEdit>

using namespace TreeEditFixture;

// Each test drives a real chooser through pressed labels and the confirm slot, then reads the
// outcome in four places: the chooser's signals, the requests the fake platform recorded, the
// messages the fake dialogs caught, and the shared globals holding the course. Because those
// globals outlive a test, init() rebuilds them and makes a new chooser before every test and data
// row. The helpers find tiles and tabs by object name, since the chooser builds those names from
// template keys.
class TestCMuBanXuanZeDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // Qt Test pairs a slot with its _data slot by name and runs init() and cleanup() around every
    // row, so rows can't influence each other through the chooser or the globals.
    void tilesFollowVariantAndTab_data();
    void tilesFollowVariantAndTab();
    void selectingTogglesAndNamesTheColumn();
    void tileKeyHoldingAnotherLabelsNameSelects_data();
    void tileKeyHoldingAnotherLabelsNameSelects();
    void previewShowsTheTemplatePicture();
    void confirmWithNothingSelectedSendsNothing();
    void newColumn();
    void blankNameGivesTheDefault();
    void badColumnNameKeepsTheChooserOpen();
    void pagesForTheSelectedColumn();
    void refusedTemplateRows_data();
    void refusedTemplateRows();
    void noLessonMakesNothing();
    void closingForgetsTheSelection();

private:
    QLabel *picture(const QString &key) const;
    QStringList visibleKeys() const;
    QLabel *tab(int type) const;

    QTemporaryDir m_dir;
    FakePlatform m_platform;
    Dialogs m_dialogs;
    // Owned by the test: it has no parent, init() creates it and cleanup() deletes it. A test that
    // needs other templates at build time must delete it before putting a new one here.
    CMuBanXuanZeDialog *m_chooser = nullptr;
};

// Matches by prefix because the end of the name varies. The underscore after the key makes the key
// match whole, so asking for "wNull1" would not return a tile keyed "wNull10". Gives null when no
// tile has the key.
QLabel *TestCMuBanXuanZeDialog::picture(const QString &key) const
{
    for (QLabel *label : m_chooser->findChildren<QLabel *>()) {
        if (label->objectName().startsWith("label_tupian_" + key + "_"))
            return label;
    }
    return nullptr;
}

QStringList TestCMuBanXuanZeDialog::visibleKeys() const
{
    QStringList keys;
    // The anchored pattern takes only frames whose names start with digits and "_widget_", which
    // leaves out the picture and preview labels that carry the same key.
    for (QWidget *frame : m_chooser->findChildren<QWidget *>(QRegularExpression("^\\d+_widget_"))) {
        // isHidden() rather than isVisible(): most tests never show the chooser, and a child of an
        // unshown window is not visible even when the filter has let it through.
        if (!frame->isHidden())
            keys << frame->objectName().section('_', 2, -2);
    }
    // Sorting frees the expected lists from the order of the child widgets. The comparison is by
    // character code, so "wNull1" comes before "wenzhang": a capital N sorts below a small e.
    keys.sort();
    return keys;
}

QLabel *TestCMuBanXuanZeDialog::tab(int type) const
{
    for (QLabel *label : m_chooser->findChildren<QLabel *>(QRegularExpression("^label_muban_"))) {
        // Compares only the end of the name, which is enough for the single-digit types used here;
        // a two-digit type such as 12 would also answer to 2.
        if (label->objectName().endsWith(QString::number(type)))
            return label;
    }
    return nullptr;
}

// The fakes go in once, before any chooser exists, so that even the template request made while a
// chooser is being set up reaches the fake platform. Later tests only empty their records.
void TestCMuBanXuanZeDialog::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_platform.install();
    m_dialogs.install();
}

void TestCMuBanXuanZeDialog::cleanupTestCase()
{
    FakePlatform::uninstall();
    Dialogs::uninstall();
}

void TestCMuBanXuanZeDialog::init()
{
    // Lesson 1001 with column 2001 (one page), lesson 1002 without columns.
    struKeWenNeiRongInfo page;
    page.iNeiRongId = 3001;
    page.strObjName = "label_tupian_wenzhang_3001";
    struKeWenLanMu column;
    column.iKeWenId = 1001;
    column.iLanMuId = 2001;
    column.neiRongList = {page};
    struKeWenNeiRong lesson;
    lesson.iKeWenId = 1001;
    lesson.lanMuList = {column};
    struKeWenNeiRong empty;
    empty.iKeWenId = 1002;
    // Lesson 1002 sits at index 1, which is why the new-column tests look in keWenNeiRongList[1]
    // and the page test in keWenNeiRongList[0].
    keWenNeiRongList = {lesson, empty};
    iCurKeWenId = 1002;
    iCurLanMuId = 0;
    iMuBanType = 1;
    bNewLanMu = true;
    // The user's id differs from that of the current lesson, 1002, so a request that swapped the
    // two would fail the parameter checks in newColumn().
    g_curUser = struUserInfo{1001, QStringLiteral("王芳"), 5};
    projectCourse = struProjectCourse();
    projectCourse.project_id = 4242;
    projectCourse.leader_user_id = 1001;
    g_muBanNeiRongInfoList.clear();
    // Emptied before the chooser is built, so the first recorded request is the chooser's own
    // query for templates. Tests that count later requests clear the record again.
    m_platform.clear();
    m_dialogs.messages.clear();
    // A test may leave a callback here that refers to its own local variables; dropping it keeps a
    // later dialog from calling into a finished test.
    m_dialogs.other = nullptr;
    m_chooser = new CMuBanXuanZeDialog();
    // Same sequence for every test: build, filter the tiles for the current variant, then set the
    // name field for the current mode. Both calls read globals, so those must be set first.
    m_chooser->filterMuBanWidgets();
    m_chooser->setLineEditStatus();
}

void TestCMuBanXuanZeDialog::cleanup()
{
    delete m_chooser;
    m_chooser = nullptr;
    // Some tests add or alter template rows, and the fake platform outlives them, so the standard
    // rows are put back here.
    m_platform.templates = rows();
}

void TestCMuBanXuanZeDialog::tilesFollowVariantAndTab_data()
{
    QTest::addColumn<int>("variant");
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("keys");
    // Type 0 stands for every type. The expected keys are written in the order visibleKeys() sorts
    // them, capitals first.
    QTest::newRow("pc, all") << 1 << 0 << QStringList{"lianyilian", "shipin", "wNull1", "wNull2", "wenzhang"};
    QTest::newRow("pc, video") << 1 << 2 << QStringList{"shipin"};
    QTest::newRow("pc, forms") << 1 << 5 << QStringList{};
    QTest::newRow("mobile, all") << 2 << 0 << QStringList{"ydShipin", "ydSpoken"};
    QTest::newRow("mobile, text") << 2 << 1 << QStringList{"ydSpoken"};
}

void TestCMuBanXuanZeDialog::tilesFollowVariantAndTab()
{
    QFETCH(int, variant);
    QFETCH(int, type);
    // The templates were asked for once, for every type and variant.
    QCOMPARE(m_platform.codes, QList<int>{KEY_SQL_QUERYMUBAN});
    QCOMPARE(m_platform.params[0].iParam1, 0);
    QCOMPARE(m_platform.params[0].iParam2, 0);
    QCOMPARE(m_chooser->muBanRows().size(), rows().size());

    // Changed after the chooser was built and filtered for variant 1, so the mobile rows also
    // prove that pressing a tab reads the variant anew.
    iMuBanType = variant;
    press(tab(type));
    QTEST(visibleKeys(), "keys");
    QCOMPARE(tab(type)->styleSheet(),
             QStringLiteral("background-color:#8BD558;border:1px solid #8BD558;color:#ffffff;border-radius:6px;"));
    // Checks one tab that was not pressed: tab 1 when type 0 was pressed, otherwise tab 0. The
    // highlight must have moved off it or never reached it.
    QCOMPARE(tab(type == 0 ? 1 : 0)->styleSheet(), QStringLiteral("color:#4a4a4a;"));
    // Still the single query from setup: changing tab or variant filters the rows already fetched
    // instead of asking the platform again.
    QCOMPARE(m_platform.codes.size(), 1);
}

void TestCMuBanXuanZeDialog::tileKeyHoldingAnotherLabelsNameSelects_data()
{
    QTest::addColumn<QString>("key");
    QTest::newRow("a type tab's name") << QStringLiteral("label_muban_2");
    QTest::newRow("a preview button's name") << QStringLiteral("label_yulan_1");
}

// The template key comes from the platform: a tile's picture whose key holds the name of a
// type tab or of a preview button still selects its tile, and nothing else happens.
void TestCMuBanXuanZeDialog::tileKeyHoldingAnotherLabelsNameSelects()
{
    QFETCH(QString, key);
    // The chooser from init() already has its tiles, so the odd row can only get one through a new
    // chooser. cleanup() deletes this one and restores the templates.
    delete m_chooser;
    m_platform.templates = rows() << Row{1, 1, "怪名", key, "/wenzhang/", "spoken"};
    m_chooser = new CMuBanXuanZeDialog();
    m_chooser->filterMuBanWidgets();
    const QStringList before = visibleKeys();
    // Makes sure the odd tile exists and is on show, so the press below cannot land on a null
    // label.
    QVERIFY(before.contains(key));
    m_dialogs.shown.clear();
    press(picture(key));
    QCOMPARE(m_chooser->selectedPictures().size(), 1);
    QVERIFY(m_chooser->selectedPictures().first().startsWith("label_tupian_" + key + "_"));
    // Taken for the tab of type 2, the press would have narrowed the tiles to the video ones;
    // taken for a preview button, it would have opened a dialog, which the next check rules out.
    QCOMPARE(visibleKeys(), before);
    QCOMPARE(m_dialogs.shown, QStringList());
}

// Follows one chooser through a run of presses, so each step depends on the selection the one
// before left: shipin, then wenzhang as well, then wenzhang alone.
void TestCMuBanXuanZeDialog::selectingTogglesAndNamesTheColumn()
{
    auto *name = m_chooser->findChild<QLineEdit *>("lineEdit");
    QVERIFY(!name->isHidden());
    press(picture("shipin"));
    QVERIFY(picture("shipin")->styleSheet().endsWith("\nborder:1px solid #ff0000;"));
    // The first tile picked fills the empty name field with its template's title.
    QCOMPARE(name->text(), QStringLiteral("视频"));
    // A name typed already stays.
    press(picture("wenzhang"));
    QCOMPARE(name->text(), QStringLiteral("视频"));
    QCOMPARE(m_chooser->selectedPictures().size(), 2);
    QVERIFY(m_chooser->selectedPictures().first().startsWith("label_tupian_shipin_"));
    // Pressed again: deselected.
    press(picture("shipin"));
    // The whole style is compared, not just the missing red, because the border is swapped at the
    // end of the sheet and the picture rule before it has to survive.
    QCOMPARE(picture("shipin")->styleSheet(),
             QStringLiteral("border:0px;image: url(:/mubanpic/resource/image/mubanpic/shipin.png);\nborder:none;"));
    QCOMPARE(m_chooser->selectedPictures().size(), 1);
    // A hidden tile stays selected across tabs.
    press(tab(2));
    // The tile still counted is wenzhang, a text template the video tab hides. Confirming would
    // therefore include tiles that are not on screen at that moment.
    QCOMPARE(m_chooser->selectedPictures().size(), 1);

    // In page mode there is no name to give.
    bNewLanMu = false;
    m_chooser->setLineEditStatus();
    QVERIFY(name->isHidden());
    QVERIFY(name->text().isEmpty());
}

void TestCMuBanXuanZeDialog::previewShowsTheTemplatePicture()
{
    QString shown;
    // The fake dialogs hand dialogs to this callback, where the preview's picture path is read
    // while the preview still exists.
    m_dialogs.other = [&shown](QDialog *dialog) {
        if (auto *preview = qobject_cast<CYuLanPictureDialog *>(dialog))
            shown = preview->picture();
    };
    QLabel *button = nullptr;
    for (QLabel *label : m_chooser->findChildren<QLabel *>()) {
        if (label->objectName().startsWith("label_yulan_lianyilian_"))
            button = label;
    }
    QVERIFY(button);
    press(button);
    QCOMPARE(shown, QStringLiteral(":/mubanpic/resource/image/mubanpic/lianyilian.png"));
    // Paths starting with ":/" are Qt resources, so this proves the picture is really built into
    // the program and not merely named correctly.
    QVERIFY(QFileInfo::exists(shown));
    QVERIFY(m_chooser->selectedPictures().isEmpty());
}

void TestCMuBanXuanZeDialog::confirmWithNothingSelectedSendsNothing()
{
    QSignalSpy column(m_chooser, &CMuBanXuanZeDialog::setLanMuLabelInfo);
    QSignalSpy pages(m_chooser, &CMuBanXuanZeDialog::setNeiRongLabelInfoSignal);
    QSignalSpy folders(m_chooser, &CMuBanXuanZeDialog::downloadHtmlListSignal);
    m_platform.clear();
    // Runs both modes, since a confirmation takes a different path for a new column than for pages
    // added to a column, and either must stop on an empty selection.
    for (bool newColumn : {true, false}) {
        bNewLanMu = newColumn;
        iCurLanMuId = 2001;
        m_chooser->onPushButtonQueDingSlot();
    }
    QVERIFY(m_platform.codes.isEmpty());
    QCOMPARE(column.size() + pages.size() + folders.size(), 0);
    QCOMPARE(keWenNeiRongList[1].lanMuList.size(), 0);
}

void TestCMuBanXuanZeDialog::newColumn()
{
    QSignalSpy column(m_chooser, &CMuBanXuanZeDialog::setLanMuLabelInfo);
    QSignalSpy pages(m_chooser, &CMuBanXuanZeDialog::setNeiRongLabelInfoSignal);
    // Picked in an order that is neither alphabetical nor its reverse, so the page order checked
    // below can only come from the order of selection.
    for (const char *key : {"lianyilian", "wenzhang", "shipin"})
        press(picture(key));
    m_chooser->findChild<QLineEdit *>("lineEdit")->setText(QStringLiteral("  课堂练习 "));
    m_platform.clear();
    // Taken before confirming, because afterwards the course model already holds the new ids and
    // the check for unused ones would fail.
    const QSet<int> before = CourseIdSource::idsOf(keWenNeiRongList);
    m_chooser->onPushButtonQueDingSlot();

    // One 6003 per selected template comes first, then five requests for the column. The recorded
    // parameters run parallel to this list, so params[4] belongs to 6040, params[6] to 6037 and
    // params[7] to 6047.
    QCOMPARE(m_platform.codes, (QList<int>{6003, 6003, 6003, 6042, 6040, 6038, 6037, 6047}));
    QCOMPARE(column.size(), 1);
    QCOMPARE(pages.size(), 0);
    const struKeWenLanMu made = column.at(0).at(0).value<struKeWenLanMu>();
    QCOMPARE(column.at(0).at(1).toBool(), true);
    QCOMPARE(made.strLanMuText, QStringLiteral("课堂练习"));
    QCOMPARE(made.iKeWenId, 1002);
    QVERIFY(made.iLanMuId > 0);
    QVERIFY(!before.contains(made.iLanMuId));
    QCOMPARE(made.strLanMuStamp, QString::number(made.iLanMuId));
    QCOMPARE(made.strLanMuObjName, QStringLiteral("label_lanmu_1002_%1").arg(made.iLanMuId));
    QVERIFY(made.bFromMuBan);
    // The column's image is the key of the template picked last, here shipin.
    QCOMPARE(made.strLanMuImg, QStringLiteral("shipin"));
    QCOMPARE(made.iStatus, 2);
    QCOMPARE(made.iStageId, 1);

    // Three pages in selection order, each with an id of its own.
    QCOMPARE(made.neiRongList.size(), 3);
    // Starts with the ids already in the course plus the new column's, then grows by each page, so
    // a page id may repeat neither an old id, nor the column's, nor an earlier page's.
    QSet<int> ids = before;
    ids.insert(made.iLanMuId);
    const QStringList keys = {"lianyilian", "wenzhang", "shipin"};
    for (int i = 0; i < 3; ++i) {
        const struKeWenNeiRongInfo &page = made.neiRongList[i];
        QVERIFY(page.iNeiRongId > 0);
        QVERIFY2(!ids.contains(page.iNeiRongId), "a page id met again");
        ids.insert(page.iNeiRongId);
        if (i > 0)
            QVERIFY(page.iNeiRongId > made.neiRongList[i - 1].iNeiRongId);
        QCOMPARE(page.strObjName, QStringLiteral("label_tupian_%1_%2").arg(keys[i]).arg(page.iNeiRongId));
        QCOMPARE(page.iVariant, 1);
        QCOMPARE(page.iKeWenId, 1002);
        QCOMPARE(page.iLanMuId, made.iLanMuId);
        QCOMPARE(m_platform.params[i].strParam1, keys[i]);
    }
    QCOMPARE(made.neiRongList[1].strNeiRongText, QStringLiteral("课文"));
    QCOMPARE(made.neiRongList[1].strHtmlSubDir, QStringLiteral("/spoken/kewen/"));
    // The page's folder is the template's folder name followed by the page id, so two pages from
    // one template get separate folders.
    QCOMPARE(made.neiRongList[1].strHtmlDir, QStringLiteral("spoken%1").arg(made.neiRongList[1].iNeiRongId));
    // This list was emptied in init(), so it holds just the pages of this confirmation, in the
    // same order as the column's own list.
    QCOMPARE(g_muBanNeiRongInfoList.size(), 3);
    QCOMPARE(g_muBanNeiRongInfoList[2].iNeiRongId, made.neiRongList[2].iNeiRongId);

    // The column's rows: the signed-in user's own task, the column itself and its first note.
    const struSqlParam assigned = m_platform.params[4];
    QCOMPARE(assigned.iParam1, 1001);
    QCOMPARE(assigned.iParam2, made.iLanMuId);
    const struSqlParam row = m_platform.params[6];
    QCOMPARE(row.iParam1, 1002);
    QCOMPARE(row.iParam2, made.iLanMuId);
    QCOMPARE(row.strParam1, QStringLiteral("课堂练习"));
    QCOMPARE(row.iParam3, 2);
    // The row carries the creation time stored in the column itself, so the platform and the
    // course model agree on it.
    QCOMPARE(row.strParam3, made.strCreateTime);
    QCOMPARE(row.iParam4, 1001);
    QCOMPARE(row.iParam5, 1);
    const struSqlParam note = m_platform.params[7];
    QCOMPARE(note.iParam1, made.iLanMuId);
    QCOMPARE(note.strParam1, QStringLiteral("创建任务"));
    QCOMPARE(note.iParam5, 1);

    // The course model has the column, as registered.
    QCOMPARE(keWenNeiRongList[1].lanMuList.size(), 1);
    QCOMPARE(keWenNeiRongList[1].lanMuList[0].iLanMuId, made.iLanMuId);
    QCOMPARE(keWenNeiRongList[1].lanMuList[0].iStatus, 2);
    QCOMPARE(keWenNeiRongList[1].lanMuList[0].neiRongList.size(), 3);
    // Confirming empties the selection.
    QVERIFY(m_chooser->selectedPictures().isEmpty());
    QVERIFY(!picture("shipin")->styleSheet().contains("#ff0000"));
}

void TestCMuBanXuanZeDialog::blankNameGivesTheDefault()
{
    QSignalSpy column(m_chooser, &CMuBanXuanZeDialog::setLanMuLabelInfo);
    press(picture("wenzhang"));
    // Set after the press, because selecting a tile fills an empty field with the template's
    // title. Spaces alone count as no name once trimmed.
    m_chooser->findChild<QLineEdit *>("lineEdit")->setText("   ");
    m_chooser->onPushButtonQueDingSlot();
    QCOMPARE(column.size(), 1);
    QCOMPARE(column.at(0).at(0).value<struKeWenLanMu>().strLanMuText, QStringLiteral("新建栏目"));
}

void TestCMuBanXuanZeDialog::badColumnNameKeepsTheChooserOpen()
{
    QSignalSpy column(m_chooser, &CMuBanXuanZeDialog::setLanMuLabelInfo);
    // The chooser has to be on screen here; otherwise the later check that it closed would hold
    // without proving anything.
    m_chooser->show();
    press(picture("wenzhang"));
    auto *name = m_chooser->findChild<QLineEdit *>("lineEdit");
    name->setText(QStringLiteral("课前,课后"));
    m_platform.clear();
    m_chooser->onPushButtonQueDingSlot();
    QCOMPARE(m_dialogs.messages.size(), 1);
    // The name is checked before any template is asked for, so a refused name leaves nothing on
    // the platform to undo.
    QVERIFY(m_platform.codes.isEmpty());
    QCOMPARE(column.size(), 0);
    QVERIFY(m_chooser->isVisible());
    QCOMPARE(m_chooser->selectedPictures().size(), 1);
    QCOMPARE(name->text(), QStringLiteral("课前,课后"));

    name->setText(QStringLiteral("课前课后"));
    // The same selection is confirmed again without pressing a tile, which shows that the refusal
    // cost the user only the correction of the name.
    m_chooser->onPushButtonQueDingSlot();
    QCOMPARE(column.size(), 1);
    QVERIFY(!m_chooser->isVisible());
}

void TestCMuBanXuanZeDialog::pagesForTheSelectedColumn()
{
    bNewLanMu = false;
    iCurKeWenId = 1001;
    iCurLanMuId = 2001;
    // init() set the name field for a new column, so the field must be updated after the mode
    // changes.
    m_chooser->setLineEditStatus();
    QStringList order;
    // Both signals write to one list because separate signal spies would show that each was sent
    // but not which came first. The folders must be announced before the labels.
    connect(m_chooser, &CMuBanXuanZeDialog::downloadHtmlListSignal, this, [&order] { order << "folders"; });
    connect(m_chooser, &CMuBanXuanZeDialog::setNeiRongLabelInfoSignal, this, [&order] { order << "labels"; });
    QSignalSpy column(m_chooser, &CMuBanXuanZeDialog::setLanMuLabelInfo);
    press(picture("wNull1"));
    press(picture("wNull2"));
    m_platform.clear();
    m_chooser->onPushButtonQueDingSlot();

    // Only the two template lookups: adding pages to an existing column sends none of the five
    // column requests seen in newColumn().
    QCOMPARE(m_platform.codes, (QList<int>{6003, 6003}));
    QCOMPARE(order, (QStringList{"folders", "labels"}));
    QCOMPARE(column.size(), 0);
    const QList<struKeWenNeiRongInfo> pages = keWenNeiRongList[0].lanMuList[0].neiRongList;
    QCOMPARE(pages.size(), 3);
    // The page that was there keeps its place and id; new pages go after it.
    QCOMPARE(pages[0].iNeiRongId, 3001);
    QCOMPARE(pages[1].strObjName, QStringLiteral("label_tupian_wNull1_%1").arg(pages[1].iNeiRongId));
    QCOMPARE(pages[2].strHtmlDir, QStringLiteral("wNull2%1").arg(pages[2].iNeiRongId));
    QVERIFY(pages[1].iNeiRongId != pages[2].iNeiRongId);
    QVERIFY(pages[1].iNeiRongId != 3001 && pages[2].iNeiRongId != 3001);
    QCOMPARE(pages[1].iLanMuId, 2001);
    // Two, not three: the list names only the pages just added, leaving out the existing page
    // 3001.
    QCOMPARE(g_muBanNeiRongInfoList.size(), 2);
    QCOMPARE(g_muBanNeiRongInfoList[0].iNeiRongId, pages[1].iNeiRongId);
}

void TestCMuBanXuanZeDialog::refusedTemplateRows_data()
{
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("sub");
    QTest::addColumn<bool>("answered");
    // Each row spoils one thing and keeps the rest valid, so a refusal can be traced to that one.
    // The last row has good values but no template under the requested key.
    QTest::newRow("folder climbs out") << "../../x" << "/spoken/kewen/" << true;
    QTest::newRow("folder with a slash") << "a/b" << "/spoken/kewen/" << true;
    QTest::newRow("address climbs out") << "spoken" << "/../../../etc/" << true;
    QTest::newRow("address without its slashes") << "spoken" << "spoken/" << true;
    QTest::newRow("no template row") << "spoken" << "/spoken/kewen/" << false;
}

void TestCMuBanXuanZeDialog::refusedTemplateRows()
{
    QFETCH(QString, dir);
    QFETCH(QString, sub);
    QFETCH(bool, answered);
    QSignalSpy column(m_chooser, &CMuBanXuanZeDialog::setLanMuLabelInfo);
    press(picture("wenzhang"));
    press(picture("shipin"));
    // Changed after the tiles were built and pressed: the tile keeps its key, while the lookup
    // made on confirming gets the spoiled row. Renaming the key makes that lookup find nothing.
    for (Row &r : m_platform.templates) {
        if (r.key == "wenzhang") {
            r.dir = dir;
            r.sub = sub;
            if (!answered)
                r.key = "gone";
        }
    }
    m_chooser->onPushButtonQueDingSlot();
    QCOMPARE(m_dialogs.messages.size(), 1);
    // Told what to do, never by the platform's inner words (its folder, its address, a key).
    const QString told = m_dialogs.messages.first();
    QVERIFY2(told.contains("请联系平台的管理员") && !told.contains("wenzhang") && !told.contains(dir) && !told.contains(sub),
             qPrintable(told));
    QCOMPARE(column.size(), 1);
    const struKeWenLanMu made = column.at(0).at(0).value<struKeWenLanMu>();
    // One refused template does not stop the rest: the column is still made with shipin as its
    // single page.
    QCOMPARE(made.neiRongList.size(), 1);
    QVERIFY(made.neiRongList[0].strObjName.startsWith("label_tupian_shipin_"));

    // With every template refused nothing is made and nothing is told.
    m_platform.clear();
    // The first confirmation emptied the selection, so this press selects the tile again rather
    // than deselecting it.
    press(picture("wenzhang"));
    m_chooser->onPushButtonQueDingSlot();
    QCOMPARE(column.size(), 1);
    QCOMPARE(m_platform.codes, QList<int>{6003});
    // The messages were not cleared in between, so two means one from each confirmation.
    QCOMPARE(m_dialogs.messages.size(), 2);
    QCOMPARE(keWenNeiRongList[1].lanMuList.size(), 1);
}

void TestCMuBanXuanZeDialog::noLessonMakesNothing()
{
    QSignalSpy column(m_chooser, &CMuBanXuanZeDialog::setLanMuLabelInfo);
    QSignalSpy pages(m_chooser, &CMuBanXuanZeDialog::setNeiRongLabelInfoSignal);
    // Covers both missing targets: first an unknown lesson while making a column, then a known
    // lesson with an unknown column while adding pages. Each gives one message and is stopped
    // before any template lookup.
    iCurKeWenId = 9999;
    press(picture("wenzhang"));
    m_platform.clear();
    m_chooser->onPushButtonQueDingSlot();
    bNewLanMu = false;
    iCurKeWenId = 1001;
    iCurLanMuId = 9999;
    press(picture("wenzhang"));
    m_chooser->onPushButtonQueDingSlot();
    QVERIFY(m_platform.codes.isEmpty());
    QCOMPARE(column.size() + pages.size(), 0);
    QCOMPARE(m_dialogs.messages.size(), 2);
}

void TestCMuBanXuanZeDialog::closingForgetsTheSelection()
{
    m_chooser->show();
    press(picture("wenzhang"));
    press(m_chooser->findChild<QLabel *>("label_popup_close"));
    QVERIFY(!m_chooser->isVisible());
    QVERIFY(m_chooser->selectedPictures().isEmpty());
    m_chooser->show();
    press(picture("shipin"));
    // Escape reaches the dialog by another route than the close label, so both ways out are
    // checked for clearing the selection and the red border.
    QTest::keyClick(m_chooser, Qt::Key_Escape);
    QVERIFY(!m_chooser->isVisible());
    QVERIFY(m_chooser->selectedPictures().isEmpty());
    QVERIFY(!picture("shipin")->styleSheet().contains("#ff0000"));
}

// Supplies the main function with the application object widgets need. The moc file included after
// it is required because the Q_OBJECT class is declared in a source file rather than a header.
QTEST_MAIN(TestCMuBanXuanZeDialog)
#include "tst_cmubanxuanzedialog.moc"
