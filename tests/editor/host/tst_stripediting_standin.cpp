// The editor window's column and page strips against the platform stand-in: dragging labels
// to another place (strip, records and course files follow), renaming and deleting through
// the labels' menus, names that would break the course files, and the pages without an editor.

#include "stripwindowfixture.h"

#include "cnobianjidialog.h"
#include "navigationfiles.h"
#include "removedfolders.h"

#include <QStackedLayout>

using namespace StripFixture;

// Drags, renames and deletes columns and pages in the editor window, then checks that the strip's
// labels, the course records and the two json.js files agree. Each test, and each data row, gets
// its own course, opened in init and closed in cleanup. The gestures go through the shared
// fixture, which answers the dialogs with renameTo and answerOk and collects their texts in
// messages. The answers must be set before the gesture that asks for them, and messages cleared
// before it is counted.
class TstStripEditingStandin : public QObject
{
    Q_OBJECT

private:
    WindowFixture f;

    // Gives the text of the file, not its path, so a value kept before an action can be compared
    // with one taken after it.
    QString frameFile() const { return f.file("vemoyw/frame/js/json.js"); }
    QString minFrameFile() const { return f.file("vemoyw/minFrame/js/json.js"); }
    // The pages of a column as the minFrame file lists them, by their texts.
    QStringList minFramePages(const QString &column) const
    {
        // The column's part runs from its time:"..." to the first "]}" after it. Without that end
        // the search would run on into the pages of the next column. A column that is not in the
        // file gives an empty list.
        const QString text = minFrameFile();
        const int at = text.indexOf("time:\"" + column + "\"");
        const int end = text.indexOf("]}", at);
        QStringList titles;
        int pos = at;
        // The five characters of txt:" are skipped, then the title is read up to the next quote.
        // With txt:"课文" that leaves the two characters 课文. This holds because a name with a quote
        // in it is refused, as a test below checks.
        while ((pos = text.indexOf("txt:\"", pos)) >= 0 && pos < end) {
            pos += 5;
            titles << text.mid(pos, text.indexOf('"', pos) - pos);
        }
        return titles;
    }

private slots:
    void initTestCase()
    {
        // The service address is loaded before a window is opened. If it is empty the check fails
        // here, and Qt Test then runs none of the tests, instead of each failing in its own way.
        ServiceSettings::instance().reload();
        QVERIFY(!ServiceSettings::instance().apiBase().isEmpty());
        WindowFixture::registerEditors();
        f.installRunners();
    }
    void cleanupTestCase() { WindowFixture::removeRunners(); }
    void init()
    {
        // The name is made of the function and the data row, so rows of one test do not share a
        // course. "far below the strip" gives columnDropsOutsideTheStripfar_below_the_strip; a
        // test without rows has a null tag, which adds nothing.
        QVERIFY(f.open(QTest::currentTestFunction() + QString(QTest::currentDataTag()).replace(' ', '_')));
        // The tests count on lesson 1001 being open after this, with the columns 预习/2001, 生字/2002
        // and 阅读/2003 and the last one selected. A test about the pages of 2001 therefore has to
        // bring up that column first.
        f.openLesson(0, 0);
    }
    void cleanup() { f.close(); }

    void draggingTheThirdColumnToTheFirst()
    {
        QCOMPARE(WindowFixture::textsOf(f.columnLabels()), (QStringList{"预习", "生字", "阅读"}));
        QList<QLabel *> labels = f.columnLabels();
        // One column label a row, 50 pixels each.
        QCOMPARE(labels.at(2)->geometry().topLeft(), QPoint(0, 100));

        // The drop point is in the coordinates of the strip's container, like the labels'
        // geometry. The label at top 100 is let go over the first row.
        drag(labels.at(2), f.child("widget_neirong"), labels.at(0)->geometry().center());
        // The dragged column is put in before the one it lands on and the others move down. A swap
        // of the two would have given 阅读, 生字, 预习.
        QCOMPARE(WindowFixture::textsOf(f.columnLabels()), (QStringList{"阅读", "预习", "生字"}));
        // The labels stand in their new places at once.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(f.columnLabels().at(i)->geometry().top(), 50 * i);
        // The records have the new order as soon as the label is dropped, before the save button
        // is pressed. The ids travel with their texts.
        QCOMPARE(WindowFixture::columnsOf(1001), (QStringList{"阅读/2003", "预习/2001", "生字/2002"}));
        QVERIFY(!f.window->m_bDrag);

        f.messages.clear();
        press(f.child("label_baocun"));
        QCOMPARE(f.messages, QStringList{"保存成功"});
        // The frame file lists a lesson's columns in one item array, as text/id, so the whole
        // entry can be compared. The minFrame file has one entry a column, so there the order is
        // read from the entries' positions.
        QVERIFY2(frameFile().contains("{time:\"1001\",item:[\"阅读/2003\",\"预习/2001\",\"生字/2002\"]}"),
                 qPrintable(frameFile()));
        const QString minFrame = minFrameFile();
        QVERIFY(minFrame.indexOf("time:\"2003\"") < minFrame.indexOf("time:\"2001\""));
        QVERIFY(minFrame.indexOf("time:\"2001\"") < minFrame.indexOf("time:\"2002\""));

        // The course opened again shows the new order.
        f.window->openCurrentOpenFileInfoSlot();
        // Opening the course again leaves the lesson to be chosen again. The labels compared next
        // are built anew, not the ones that were moved by hand.
        f.openLesson(0, 0);
        QCOMPARE(WindowFixture::textsOf(f.columnLabels()), (QStringList{"阅读", "预习", "生字"}));
    }

    void columnDropsOutsideTheStrip_data()
    {
        QTest::addColumn<int>("dragged");
        QTest::addColumn<int>("dropY");
        QTest::addColumn<QStringList>("order");
        // Three labels of 50 pixels fill the strip from 0 to 150. A drop at 160 is 10 pixels past
        // the end and still counts: the first column goes last.
        QTest::newRow("just past the last label") << 0 << 160 << QStringList{"生字", "阅读", "预习"};
        // At 400 the drop is too far from the labels to count and the order stays. The next row
        // does the same above the strip, with the last column let go at -60.
        QTest::newRow("far below the strip") << 0 << 400 << QStringList{"预习", "生字", "阅读"};
        QTest::newRow("above the strip") << 2 << -60 << QStringList{"预习", "生字", "阅读"};
        // The second label covers 50 to 100, so 70 is a drop on the dragged label's own place.
        QTest::newRow("on itself") << 1 << 70 << QStringList{"预习", "生字", "阅读"};
    }
    void columnDropsOutsideTheStrip()
    {
        QFETCH(int, dragged);
        QFETCH(int, dropY);
        QFETCH(QStringList, order);
        drag(f.columnLabels().at(dragged), f.child("widget_neirong"), QPoint(20, dropY));
        QCOMPARE(WindowFixture::textsOf(f.columnLabels()), order);
        QStringList records;
        // A record reads 预习/2001; the part before the slash is what the label shows. Strip and
        // records must agree for the refused drops too.
        for (const QString &name : WindowFixture::columnsOf(1001))
            records << name.section('/', 0, 0);
        QCOMPARE(records, order);
    }

    void draggingAPageMovesItAndOpensIt()
    {
        press(f.columnLabel(2001));
        QList<QLabel *> labels = f.pageLabels();
        QCOMPARE(WindowFixture::textsOf(labels), (QStringList{"课文", "填空", "连线"}));
        // The object name tells which page this is after the move, when index 2 belongs to another
        // label.
        const QString line = labels.at(2)->objectName();

        drag(labels.at(2), f.child("widget_neirong_info"), labels.at(0)->geometry().center());
        QCOMPARE(WindowFixture::textsOf(f.pageLabels()), (QStringList{"连线", "课文", "填空"}));
        // Pages stand side by side, 104 pixels from one left edge to the next: 0, 104 and 208.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(f.pageLabels().at(i)->geometry().left(), 104 * i);
        QCOMPARE(WindowFixture::pagesOf(1001, 2001), (QStringList{"连线", "课文", "填空"}));
        // The window keeps its own list of the open column's pages beside the labels and the
        // records. All three have to move together, or one index would mean different pages.
        QCOMPARE(f.window->m_neiRongInfoList.first().strObjName, line);
        // The page dropped under the pointer is open.
        QCOMPARE(f.window->currentPage()->objectName(), QStringLiteral("CLianYiLianDialog"));
        QCOMPARE(f.window->m_strPreObjName, line);

        press(f.child("label_baocun"));
        // After the save the minFrame file has the pages in the order of the strip as well.
        QCOMPARE(minFramePages("2001"), (QStringList{"连线", "课文", "填空"}));
    }

    void renamingAColumnAndAPageThroughTheMenus()
    {
        // This is what the rename dialog will answer. It has to be set first, because the dialog
        // is run and closed within the menu call.
        f.renameTo = "课前预习";
        f.menu(f.columnLabel(2001), "重命名");
        QCOMPARE(f.menuChoices.last(), QStringLiteral("重命名"));
        QCOMPARE(f.columnLabel(2001)->text(), QStringLiteral("课前预习"));
        // Only the text before the slash changes. The id 2001 stays, and with it the column's
        // folder and its entry in the minFrame file.
        QCOMPARE(WindowFixture::columnsOf(1001).first(), QStringLiteral("课前预习/2001"));

        f.renameTo = "填空练习";
        // The test relies on the pages of 2001 being in the strip after that column's menu was
        // used, since wNull1 is looked up without a press on the column.
        f.menu(f.pageLabel("wNull1"), "重命名");
        QCOMPARE(f.pageLabel("wNull1")->text(), QStringLiteral("填空练习"));
        QCOMPARE(WindowFixture::pagesOf(1001, 2001), (QStringList{"课文", "填空练习", "连线"}));
        QCOMPARE(f.window->m_neiRongInfoList.at(1).strNeiRongText, QStringLiteral("填空练习"));

        press(f.child("label_baocun"));
        QVERIFY(frameFile().contains("\"课前预习/2001\""));
        QCOMPARE(minFramePages("2001"), (QStringList{"课文", "填空练习", "连线"}));
        // The page keeps its folder.
        QVERIFY(QFileInfo(f.project + "/vemoyw/html/1001/2001/wNull13102/wNull1/js/json.js").isFile());
        // The link is made of ids and object names, not of the shown text, so a renamed page is
        // still found at the same address.
        QVERIFY(minFrameFile().contains("../html/1001/2001/wNull13102/wNull1/index.html"));
    }

    void namesThatWouldBreakTheFilesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        // The course files hold names inside double quotes. A quote would end the string early,
        // and a backslash would change the meaning of the character after it.
        QTest::newRow("quote") << "预\"习";
        QTest::newRow("backslash") << "预\\习";
        // The slash parts a column's text from its id. This name would be written as 预习/2009/2001,
        // where 2009 stands in the place of the id.
        QTest::newRow("slash") << "预习/2009";
        QTest::newRow("comma") << "预习,复习";
        QTest::newRow("line break") << "预习\n复习";
        // Blanks alone count as no name.
        QTest::newRow("empty") << "   ";
    }
    void namesThatWouldBreakTheFilesAreRefused()
    {
        QFETCH(QString, name);
        f.renameTo = name;
        f.messages.clear();
        f.menu(f.columnLabel(2001), "重命名");
        // One notice and no change: label and record both keep the old name. The page's menu is
        // held to the same rule below.
        QCOMPARE(f.messages.size(), 1);
        QVERIFY(f.messages.first().startsWith("名称不能"));
        QCOMPARE(f.columnLabel(2001)->text(), QStringLiteral("预习"));
        QCOMPARE(WindowFixture::columnsOf(1001).first(), QStringLiteral("预习/2001"));

        f.messages.clear();
        f.menu(f.pageLabel("wNull1"), "重命名");
        QCOMPARE(f.messages.size(), 1);
        QCOMPARE(f.pageLabel("wNull1")->text(), QStringLiteral("填空"));
        QCOMPARE(WindowFixture::pagesOf(1001, 2001).at(1), QStringLiteral("填空"));
    }

    void deletingAColumnThroughTheMenu_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }
    void deletingAColumnThroughTheMenu()
    {
        QFETCH(bool, ok);
        const QString folder = f.project + "/vemoyw/html/1001/2001";
        const QString frameBefore = frameFile();
        f.answerOk = ok;
        f.messages.clear();
        f.menu(f.columnLabel(2001), "删除");
        // The question is the one message in both rows; a confirmed deletion that succeeds adds no
        // notice of its own.
        QCOMPARE(f.messages, QStringList{"是否删除该栏目？预习"});
        // Lets work the menu action left to the event loop run before labels and folders are
        // looked at.
        QCoreApplication::processEvents();
        if (!ok) {
            QCOMPARE(WindowFixture::textsOf(f.columnLabels()), (QStringList{"预习", "生字", "阅读"}));
            QVERIFY(QFileInfo(folder).isDir());
            QCOMPARE(frameFile(), frameBefore);
            return;
        }
        QCOMPARE(WindowFixture::textsOf(f.columnLabels()), (QStringList{"生字", "阅读"}));
        QCOMPARE(WindowFixture::columnsOf(1001), (QStringList{"生字/2002", "阅读/2003"}));
        QVERIFY(!QFileInfo(folder).exists());
        // The course files no longer name it, without a save.
        QVERIFY2(frameFile().contains("{time:\"1001\",item:[\"生字/2002\",\"阅读/2003\"]}"), qPrintable(frameFile()));
        QVERIFY(!minFrameFile().contains("time:\"2001\""));
        // The window does not open a neighbouring column in place of the deleted one; it shows its
        // page for no content.
        QCOMPARE(f.window->currentPage(), f.window->noContentPage());
    }

    void deletingAPageThroughTheMenu()
    {
        press(f.columnLabel(2001));
        f.answerOk = true;
        f.messages.clear();
        f.menu(f.pageLabel("wNull1"), "删除");
        QCOMPARE(f.messages, QStringList{"是否删除该内容？"});
        QCoreApplication::processEvents();
        QCOMPARE(WindowFixture::textsOf(f.pageLabels()), (QStringList{"课文", "连线"}));
        QCOMPARE(WindowFixture::pagesOf(1001, 2001), (QStringList{"课文", "连线"}));
        // The page's folder goes with it, where a merge with a colleague's save can bring it back,
        // and the course files no longer name it, without a save.
        QVERIFY(!QFileInfo::exists(f.project + "/vemoyw/html/1001/2001/wNull13102"));
        // Asked for a path deep inside the page's folder, so it shows that what lay below was kept
        // too, not just the name of the folder.
        QVERIFY(RemovedFolders::holds(f.project, "vemoyw/html/1001/2001/wNull13102/wNull1/js"));
        QVERIFY2(!minFrameFile().contains("wNull13102"), qPrintable(minFrameFile()));
        QCOMPARE(f.window->currentPage(), f.window->noContentPage());
    }

    // A column or page deleted where the course files cannot be written (here: the file that
    // names it is read-only; so too on a full disk) stays in the strip and in the course files,
    // with its folder where it was: the course never names what has no folder.
    void deletingWhereTheCourseFilesCannotBeWritten_data()
    {
        QTest::addColumn<bool>("column");
        QTest::newRow("a column") << true;
        QTest::newRow("a page") << false;
    }
    void deletingWhereTheCourseFilesCannotBeWritten()
    {
        QFETCH(bool, column);
        press(f.columnLabel(2001));
        // Columns are named in the frame file and pages in the minFrame file, so the file made
        // read-only is the one that names what is deleted.
        const QString named = f.project + (column ? "/vemoyw/frame/js/json.js" : "/vemoyw/minFrame/js/json.js");
        const QString minFrameBefore = minFrameFile();
        QVERIFY(QFile::setPermissions(named, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        // The guard gives the write permission back on each way out of the function, including the
        // early return of a failed check, so the course's file is not left read-only for what
        // follows.
        auto writable = qScopeGuard([named] { QFile::setPermissions(named, QFile::permissions(named) | QFileDevice::WriteOwner); });
        const QString folder = column ? QStringLiteral("vemoyw/html/1001/2001") : QStringLiteral("vemoyw/html/1001/2001/wNull13102");
        f.answerOk = true;
        f.messages.clear();
        if (column)
            f.menu(f.columnLabel(2001), "删除");
        else
            f.menu(f.pageLabel("wNull1"), "删除");
        QCoreApplication::processEvents();
        // The first message is the question, the second the notice that not everything was saved.
        QVERIFY2(f.messages.size() == 2 && f.messages.last().contains("课程文件没有全部保存成功"), qPrintable(f.messages.join('\n')));
        QCOMPARE(WindowFixture::textsOf(f.columnLabels()), (QStringList{"预习", "生字", "阅读"}));
        QCOMPARE(WindowFixture::columnsOf(1001), (QStringList{"预习/2001", "生字/2002", "阅读/2003"}));
        QCOMPARE(WindowFixture::pagesOf(1001, 2001), (QStringList{"课文", "填空", "连线"}));
        if (!column)
            QCOMPARE(WindowFixture::textsOf(f.pageLabels()), (QStringList{"课文", "填空", "连线"}));
        // This matters most for the column, where the minFrame file itself could still be written:
        // it must not lose the column while the frame file goes on naming it.
        QCOMPARE(minFrameFile(), minFrameBefore);
        QVERIFY(QFileInfo(f.project + "/" + folder).isDir());
        QVERIFY(!RemovedFolders::holds(f.project, folder));
    }

    void nothingIsDeletedOrRenamedOutsideALabelsMenu_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("column rename") << "lanmu-rename";
        QTest::newRow("column delete") << "lanmu-delete";
        QTest::newRow("page rename") << "neirong-rename";
        QTest::newRow("page delete") << "neirong-delete";
    }
    void nothingIsDeletedOrRenamedOutsideALabelsMenu()
    {
        QFETCH(QString, action);
        f.answerOk = true;
        f.renameTo = "新名字";
        f.messages.clear();
        // The actions are triggered straight from the two menus, without a right click on a label
        // first, so the window has no column or page for them to act on. They are told apart by
        // their data, not by their text.
        const QList<QAction *> actions =
            f.window->stripEditing()->lanMuMenu()->actions() + f.window->stripEditing()->neiRongMenu()->actions();
        for (QAction *a : actions) {
            if (a->data().toString() == action)
                a->trigger();
        }
        // No message at all means that not even the question before a deletion was asked.
        QVERIFY(f.messages.isEmpty());
        QCOMPARE(WindowFixture::columnsOf(1001), (QStringList{"预习/2001", "生字/2002", "阅读/2003"}));
        QCOMPARE(WindowFixture::pagesOf(1001, 2003).size(), 5);
        // A name from the rename dialog names nothing either.
        f.window->renameLanMuTextSlot("新名字");
        f.window->renameNeiRongTextSlot("新名字");
        QVERIFY(!WindowFixture::textsOf(f.columnLabels()).contains("新名字"));
        QVERIFY(!WindowFixture::textsOf(f.pageLabels()).contains("新名字"));
    }

    void pagesWithoutAnEditorShowTheirNotice()
    {
        // The last column is selected and its first page, a reading plan, is open.
        CNoBianJiDialog *notice = f.window->noBianJiDialog();
        QVERIFY(notice);
        QCOMPARE(f.window->currentPage(), static_cast<QWidget *>(notice));
        // curKeWenNeiRongInfo is a global that describes the open page, so it has to follow the
        // window even where the page has no editor.
        QCOMPARE(curKeWenNeiRongInfo.strLeiXing, QStringLiteral("yuedujihua"));
        auto *plan = notice->findChild<QLabel *>("label_ydjh");
        auto *record = notice->findChild<QLabel *>("label_dsjl");
        // isHidden tells what was set on the label itself. isVisible would also be false when a
        // parent is not shown.
        QVERIFY(!plan->isHidden());
        QVERIFY(record->isHidden());
        QVERIFY(f.child<QLabel>("label_add_pinyin")->styleSheet().contains("204"));
        QVERIFY(f.child("label_muban")->isHidden());
        QCOMPARE(f.pageLabel("yuedujihua")->styleSheet(),
                 QStringLiteral("QLabel{background-color:#3394ff;color:#ffffff;border:1px solid #3394ff;border-radius:4px;}"));

        // A goals page, then the reading record: the goals page's edits are saved on the way.
        press(f.pageLabel("ydMubiao"));
        QCOMPARE(f.window->currentPage()->objectName(), QStringLiteral("CYdTeachTargetDialog"));
        // The edit is made without pressing save. Leaving the page for the next one has to write
        // it.
        f.editor("ydMubiao")->edit->setPlainText("改了");
        press(f.pageLabel("dushujilu"));
        QCOMPARE(f.window->currentPage(), static_cast<QWidget *>(notice));
        QVERIFY(plan->isHidden());
        QVERIFY(!record->isHidden());
        // One save and no more, under the page's key; the file compared next holds the new title.
        QCOMPARE(f.editor("ydMubiao")->saves, QStringList{"ydMubiao"});
        QCOMPARE(QString::fromUtf8(HostFixture::readFile(dataFileOf(f.project, "ydMubiao3303"))),
                 QStringLiteral("frameHrefContent = {title:\"改了\"}"));

        // Back to the reading plan: the same notice with the larger picture; nothing is
        // written for either page.
        press(f.pageLabel("yuedujihua"));
        // Both kinds of page share one notice object, which switches between its two pictures. A
        // second one would leave the pointers above looking at the wrong widget.
        QCOMPARE(f.window->noBianJiDialog(), notice);
        QVERIFY(!plan->isHidden());
        QVERIFY(record->isHidden());
        QVERIFY(!QFileInfo(dataFileOf(f.project, "happy3301")).exists());
        QVERIFY(!QFileInfo(f.project + "/vemoyw/html/1001/2003/plan3302/plan/js/json.js").exists());

        // Any text but "dsjl" shows the reading plan.
        notice->setNoBianJiLabel(QString());
        QVERIFY(!plan->isHidden());
        QVERIFY(record->isHidden());
    }
};

QTEST_MAIN(TstStripEditingStandin)
#include "tst_stripediting_standin.moc"
