// The editor window where her tree changes meet a colleague's save of the course files: a unit
// she added stays hers and the unit she removed that he changed comes back whole, with its files
// and its lessons' platform rows; a lesson he moved out of the unit she removed comes back with
// its files, wherever he put it; a lesson he removed is not copied half. What she is told is true.
// Under a real X server with VEMO_SCREENSHOT_DIR set, the notice and the window after it are
// shot as she sees them.

#include "pagewindowfixture.h"

#include "colleaguecourse.h"
#include "removedfolders.h"
#include "requestcode.h"
#include "treeitems.h"

#include <QPushButton>
#include <QScreen>
#include <QTreeWidgetItemIterator>

using namespace PageWindowFixture;

namespace {

const QStringList kProbeClasses = {"CLianYiLianDialog", "CWenZhangDialog", "CTianKongTwoDialog"};

// The tree as the window shows it: "unit[lesson,...];...".
QString treeShape(CTreeWidget *tree)
{
    QStringList units;
    for (int u = 0; u < tree->topLevelItemCount(); ++u) {
        QTreeWidgetItem *unit = tree->topLevelItem(u);
        if (unit == tree->m_aboutUsItem)
            continue;
        QStringList lessons;
        for (int l = 0; l < unit->childCount(); ++l)
            lessons << unit->child(l)->text(0);
        units << unit->text(0) + '[' + lessons.join(',') + ']';
    }
    return units.join(';');
}

// What the screen shows, as <VEMO_SCREENSHOT_DIR>/merge-<test>-<what>.png when that folder is set.
void shootScreen(const QString &what)
{
    const QString folder = qEnvironmentVariable("VEMO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    if (auto *tree = qApp->activeWindow() ? qApp->activeWindow()->findChild<CTreeWidget *>() : nullptr)
        tree->expandAll();   // every lesson in sight
    QTest::qWait(300);   // painted as it is now
    const QString row = QString::fromUtf8(QTest::currentDataTag()).replace(QRegularExpression("[^\\w]+"), "_");
    QGuiApplication::primaryScreen()->grabWindow(0).save(QStringLiteral("%1/merge-%2%3-%4.png")
                                                             .arg(folder, QString::fromLatin1(QTest::currentTestFunction()),
                                                                  row.isEmpty() ? QString() : '-' + row, what));
}

} // namespace

class TstCourseMergeWindow : public QObject
{
    Q_OBJECT

    Window f;
    QTemporaryDir m_program;
    QString m_working;
    QStringList m_boxes;

    void treeAction(QTreeWidgetItem *item, QAction *action)
    {
        f.tree()->setCurrentItem(item);
        f.tree()->itemActionPressed(action);
    }
    // The lessons whose platform rows were marked (request 6036): "<status>:<lesson>".
    QStringList rowMarks() const
    {
        QStringList marks;
        for (const struSqlParam &param : f.platform.paramsOf(KEY_SQL_UPDATEPROJECTDANYUAN))
            marks << QStringLiteral("%1:%2").arg(param.iParam1).arg(param.iParam2);
        return marks;
    }
    // Every page of lesson 1001 that has a data file has it on disk.
    bool pagesOnDisk(int lessonId) const
    {
        int pages = 0;
        for (const EditorWindowFixture::FixturePage &page : EditorWindowFixture::pages()) {
            if (lessonId != 1001 || !*page.variable)
                continue;
            ++pages;
            if (!QFileInfo(EditorWindowFixture::dataFile(f.project, page)).isFile())
                return false;
        }
        return pages > 0;
    }
    // What she is told of the merge; nothing is found missing.
    QString notice() const
    {
        const QString told = m_boxes.filter(QStringLiteral("另一个程序也保存了它的课程文件")).join("\n----\n");
        return told.contains(QStringLiteral("找不到")) ? QString() : told;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_program.isValid());
        QVERIFY(f.installWithTemplates(m_program.path(), &m_working, kProbeClasses));
    }
    void cleanupTestCase()
    {
        f.close();
        Window::uninstall();
        Window::unregister(kProbeClasses);
        QDir::setCurrent(m_working);
    }
    void init()
    {
        probeAnswers().clear();
        QVERIFY(f.open(QTest::currentTestFunction() + QString(QTest::currentDataTag()).replace(' ', '_')));
        // Every lesson and page has its folder, as the window makes them.
        QVERIFY(QDir().mkpath(f.project + "/vemoyw/html/1002"));
        for (const EditorWindowFixture::FixturePage &page : EditorWindowFixture::pages())
            QVERIFY(QDir().mkpath(QStringLiteral("%1/vemoyw/html/1001/%2/%3%4").arg(f.project, page.column, page.folder, page.sub)));
        f.platform.clear();
        m_boxes.clear();
        // Every box runs in its own event loop, as on screen, and is answered with its OK (the
        // delete's question too) once it was shot.
        DialogRunner::setRunner([this](QDialog *box) {
            const auto *label = box->findChild<QLabel *>("label_message");
            m_boxes << (label ? label->text() : QString());
            const int shot = m_boxes.size();
            QTimer::singleShot(0, box, [box, shot] {
                if (!qEnvironmentVariableIsEmpty("VEMO_SCREENSHOT_DIR") && QTest::qWaitForWindowExposed(box))
                    shootScreen(QStringLiteral("box%1").arg(shot));
                if (auto *ok = box->findChild<QPushButton *>("pushButton_ok"); ok && ok->isVisible())
                    ok->click();
                if (box->isVisible())
                    box->reject();
            });
            box->exec();
            return 0;
        });
    }
    void cleanup() { f.dialogs.install(); }

    // He renamed 古诗二首 and saved; she adds a unit and removes 第一单元 (the course files are
    // saved at once): 第一单元 comes back whole with his name for the lesson and the files of both
    // lessons, her 第二单元 stays hers and empty, and nobody renamed anything.
    void aUnitSheAddedStaysHers()
    {
        QVERIFY(colleagueSavesCourse(f.project, [](CourseMerge::Course &course) {
            course.outline.units[0].lessons[0].title = QStringLiteral("古诗三首");
        }));
        treeAction(f.tree()->topLevelItem(0), f.tree()->m_pNewDanYuanAction);
        QCOMPARE(treeShape(f.tree()), QStringLiteral("第一单元[古诗二首,找春天];第二单元[]"));
        treeAction(f.tree()->topLevelItem(0), f.tree()->m_pDeleteAction);

        QTRY_COMPARE(treeShape(f.tree()), QStringLiteral("第一单元[古诗三首,找春天];第二单元[]"));
        QVERIFY2(notice().contains(QStringLiteral("单元“第一单元”：你删除了它，但另一边改过它或它里面的内容，所以它整个保留了下来，文件也放回了原处"))
                     && !notice().contains(QStringLiteral("两边都改了名字")),
                 qPrintable(m_boxes.join("\n----\n")));
        QVERIFY(pagesOnDisk(1001));
        QVERIFY(QFileInfo(f.project + "/vemoyw/html/1002").isDir());
        for (const char *mark : {"0:1001", "0:1002", "1:1001", "1:1002"})
            QVERIFY2(rowMarks().contains(mark), qPrintable(rowMarks().join(',')));
        // His lesson opens with its pages.
        f.tree()->itemPressedSlot(lessonItem(f.tree(), 1001), 0);
        QCOMPARE(MainWindowFixture::textsOf(f.columnLabels()), QStringList({"课前预习", "课堂练习"}));
        shootScreen("tree");
    }

    // He added 第二单元, moved 古诗二首 into it and saved; she removes 第一单元: 古诗二首 stays in
    // his unit with its files and its row, 找春天 goes with her unit, and she is told so.
    void aLessonMovedOutOfHerRemovedUnitComesBack()
    {
        QVERIFY(colleagueSavesCourse(f.project, [](CourseMerge::Course &course) {
            CourseOutline::Unit added{QStringLiteral("第二单元"), {course.outline.units[0].lessons.takeAt(0)}, {}};
            course.outline.units << added;
        }));
        treeAction(f.tree()->topLevelItem(0), f.tree()->m_pDeleteAction);

        QTRY_COMPARE(treeShape(f.tree()), QStringLiteral("第二单元[古诗二首]"));
        QVERIFY2(notice().contains(QStringLiteral("课文“古诗二首”：你删除了它，但另一边改过它或它里面的内容，所以它整个保留了下来，文件也放回了原处")),
                 qPrintable(m_boxes.join("\n----\n")));
        QVERIFY(pagesOnDisk(1001));
        QVERIFY(!QFileInfo::exists(f.project + "/vemoyw/html/1002"));
        QVERIFY2(rowMarks().contains("1:1001") && !rowMarks().contains("1:1002"), qPrintable(rowMarks().join(',')));
        f.tree()->itemPressedSlot(lessonItem(f.tree(), 1001), 0);
        QCOMPARE(MainWindowFixture::textsOf(f.columnLabels()), QStringList({"课前预习", "课堂练习"}));
        shootScreen("tree");
    }

    // He removed 古诗二首 (its folders went where removals go) and saved; she copies it from the
    // tree she has: no copy is made, nothing is sent, and she is told why.
    // (Or removes it while her copy is being made: what was made of it goes again, its row too.)
    void aLessonHeRemovedIsNotCopiedHalf_data()
    {
        QTest::addColumn<bool>("unit");
        QTest::addColumn<bool>("meanwhile");
        QTest::newRow("the lesson") << false << false;
        QTest::newRow("its unit") << true << false;
        QTest::newRow("the lesson, removed while it is copied") << false << true;
    }
    void aLessonHeRemovedIsNotCopiedHalf()
    {
        QFETCH(bool, unit);
        QFETCH(bool, meanwhile);
        const auto removed = [this] {
            return colleagueSavesCourse(f.project, [](CourseMerge::Course &course) {
                       course.outline.units[0].lessons.removeAt(0);
                       course.lessons.removeAt(0);
                   })
                   && RemovedFolders::put(f.project, {QStringLiteral("vemoyw/html/1001")});
        };
        if (meanwhile) {
            // As the copy asks the platform for its first page's template.
            f.platform.override = [this, &removed](int code, const struSqlParam &) {
                if (code == KEY_SQL_QUERYMUBANBYPIC && QFileInfo::exists(f.project + "/vemoyw/html/1001"))
                    removed();
                return QString();
            };
        } else {
            QVERIFY(removed());
        }
        const QString before = treeShape(f.tree());
        treeAction(unit ? f.tree()->topLevelItem(0) : lessonItem(f.tree(), 1001), f.tree()->m_pCopyAction);
        f.platform.override = {};

        QCOMPARE(treeShape(f.tree()), before);
        QVERIFY2(m_boxes.size() == 1
                     && m_boxes.first().startsWith(unit ? QStringLiteral("没有复制单元“第一单元”：其中课文“古诗二首”")
                                                        : QStringLiteral("没有复制课文“古诗二首”")),
                 qPrintable(m_boxes.join("\n----\n")));
        QCOMPARE(QDir(f.project + "/vemoyw/html").entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList({"1002"}));
        const QList<struSqlParam> made = f.platform.paramsOf(KEY_SQL_INSERTPROJECTDANYUAN);
        if (!meanwhile) {
            QVERIFY(made.isEmpty());
        } else {
            // The row of the copy begun is retired.
            QCOMPARE(made.size(), 1);
            QVERIFY2(rowMarks().contains(QStringLiteral("0:%1").arg(made.first().iParam2)), qPrintable(rowMarks().join(',')));
            QCOMPARE(f.tree()->currentItem(), lessonItem(f.tree(), 1001));
        }
        shootScreen(unit ? "after-unit" : "after-lesson");
    }
};

QTEST_MAIN(TstCourseMergeWindow)
#include "tst_coursemergewindow.moc"
