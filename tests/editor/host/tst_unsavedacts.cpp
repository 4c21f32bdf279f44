// The window's acts whose course-file save does not go through, on a course on a share whose
// server stops answering as the save begins (a view of the course's folder standing for the share:
// from the save's first look at the course files' lock on, every call fails as a dropped
// connection's do). A delete leaves the item listed and brings its folders back; a new lesson the
// teacher lets go unsaved leaves no folder. What cannot be done while the share is silent is done
// when it answers again, at the next save or the next opening, and she is told meanwhile that the
// item's files are not back yet.

#include "pagewindowfixture.h"

#include "coursefolderacts.h"
#include "countingview.h"
#include "coursefileset.h"
#include "navigationfiles.h"
#include "removedfolders.h"
#include "treeitems.h"

#include <QMetaObject>

using namespace PageWindowFixture;

namespace {

const QStringList kProbeClasses = {"CLianYiLianDialog", "CWenZhangDialog", "CTianKongTwoDialog"};

} // namespace

class TstUnsavedActs : public QObject
{
    Q_OBJECT

private:
    Window f;
    QTemporaryDir m_program;
    QString m_working;
    QString m_menuChoice;
    CountingView m_view;
    int m_courses = 0;
    QString m_folder;  // the row's course folder in the view's folder
    QString m_below;   // the row's course folder without the view

    bool openOnView()
    {
        f.close();
        f.dialogs.messages.clear();
        m_folder = QStringLiteral("r%1/测试课程").arg(++m_courses);
        f.project = m_view.filePath(m_folder);
        m_below = m_view.below() + QLatin1Char('/') + m_folder;
        if (!EditorWindowFixture::write(f.project))
            return false;
        keWenNeiRongList.clear();
        MainWindowFixture::setCourse(QStringLiteral("测试课程"), 4242);
        return f.show(1, QSize(1230, 672));
    }
    // The share stops answering as the course files' save reaches their lock.
    void stopAtTheSave()
    {
        m_view.stopAnsweringAt(CourseFileSet::lockPath(m_folder));
    }
    QString files() const
    {
        QString text;
        for (const QString &path : {NavigationFiles::treeFilePath(m_below), NavigationFiles::frameFilePath(m_below),
                                    NavigationFiles::minFrameFilePath(m_below)})
            text += QString::fromUtf8(HostFixture::readFile(path));
        return text;
    }
    void menu(QLabel *label, const QString &choice)
    {
        QVERIFY(label);
        m_menuChoice = choice;
        QMetaObject::invokeMethod(label, "customContextMenuRequested", Q_ARG(QPoint, QPoint(5, 5)));
        m_menuChoice.clear();
    }
    void choose(QTreeWidgetItem *item, QAction *action)
    {
        QVERIFY(item);
        f.tree()->setCurrentItem(item);
        f.tree()->itemActionPressed(action);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_program.isValid());
        QVERIFY(f.installWithTemplates(m_program.path(), &m_working, kProbeClasses));
        chooseFromMenus(&m_menuChoice);
        RemovedFolders::setRecordForTests(f.dir.filePath(QStringLiteral("removed-seen")));
        if (!m_view.mount(f.dir.path()))
            QSKIP(qPrintable(m_view.why()));
    }
    void cleanupTestCase()
    {
        f.close();
        DialogRunner::setMenuRunner({});
        Window::uninstall();
        Window::unregister(kProbeClasses);
        QDir::setCurrent(m_working);
        m_view.unmount();
    }
    void cleanup()
    {
        m_view.answerAgain();
        f.close();
    }

    // A delete whose save does not go through: the item stays, listed in the course files, and its
    // folder is back in place once the share answers, by the next save or the next opening.
    void aDeleteNotSavedKeepsTheItemWhole_data()
    {
        QTest::addColumn<QString>("act");
        QTest::addColumn<QStringList>("folders");   // below vemoyw/html, with a file each that must be back
        QTest::addColumn<QString>("listed");        // what the course files list all along
        QTest::addColumn<bool>("opening");          // the share answers again at the next opening, else the next save
        const struct
        {
            const char *act;
            QStringList folders;
            const char *listed;
        } acts[] = {
            {"lesson", {"1001/2001/line3001/line/js/json.js"}, "古诗二首/1001"},
            {"unit", {"1001/2001/line3001/line/js/json.js", "1001/2002"}, "古诗二首/1001"},
            {"column", {"1001/2002"}, "课堂练习/2002"},
            {"page", {"1001/2001/spoken3002"}, "spoken3002"},
        };
        for (const auto &a : acts) {
            QTest::addRow("%s, back at the next save", a.act) << QString::fromUtf8(a.act) << a.folders << QString::fromUtf8(a.listed) << false;
            QTest::addRow("%s, back at the next opening", a.act) << QString::fromUtf8(a.act) << a.folders << QString::fromUtf8(a.listed) << true;
        }
    }
    void aDeleteNotSavedKeepsTheItemWhole()
    {
        QFETCH(QString, act);
        QFETCH(QStringList, folders);
        QFETCH(QString, listed);
        QFETCH(bool, opening);
        QVERIFY(openOnView());
        f.openLesson(0);
        const QString html = m_below + QStringLiteral("/vemoyw/html/");
        QMap<QString, QByteArray> before;
        for (const QString &folder : folders) {
            QVERIFY(QFileInfo::exists(html + folder));
            if (QFileInfo(html + folder).isFile())
                before.insert(folder, HostFixture::readFile(html + folder));
        }
        f.dialogs.answerBox = [](const QString &message) { return message.contains(QStringLiteral("是否删除")); };
        CTreeWidget *tree = f.tree();
        stopAtTheSave();
        if (act == "lesson") {
            choose(lessonItem(tree, 1001), tree->m_pDeleteAction);
        } else if (act == "unit") {
            choose(tree->topLevelItem(0), tree->m_pDeleteAction);
        } else if (act == "column") {
            menu(f.columnLabel(2002), QStringLiteral("删除"));
        } else {
            Window::press(f.columnLabel(2001));
            menu(f.pageLabel("wenzhang"), QStringLiteral("删除"));
        }
        // Not deleted, and she is told that its files are not back yet.
        const QString told = f.dialogs.messages.join('\n');
        QVERIFY2(told.contains(QStringLiteral("没有删除")) && told.contains(QStringLiteral("放不回原处")), qPrintable(told));
        QVERIFY2(files().contains(listed), qPrintable(files()));
        if (act == "lesson" || act == "unit")
            QVERIFY(lessonItem(tree, 1001));
        else if (act == "column")
            QVERIFY(f.columnLabel(2002));
        else
            QVERIFY(f.pageLabel("wenzhang"));

        m_view.answerAgain();
        f.dialogs.messages.clear();
        if (opening) {
            f.close();
            keWenNeiRongList.clear();
            QVERIFY(f.show(1, QSize(1230, 672)));
        } else {
            Window::press(f.child("label_baocun"));
            QCOMPARE(f.dialogs.messages, QStringList{QStringLiteral("保存成功")});
        }
        for (const QString &folder : folders) {
            QVERIFY2(QFileInfo::exists(html + folder), qPrintable(folder));
            if (before.contains(folder))
                QCOMPARE(HostFixture::readFile(html + folder), before.value(folder));
        }
        QVERIFY2(files().contains(listed), qPrintable(files()));
        QVERIFY(CourseFolderActs::noted(f.project).isEmpty());
    }

    // A lesson added while the share answers, then saved while it does not: kept on her screen
    // with its folder for the next save; let go unsaved, its folder goes (at the next opening where
    // the share is silent as she leaves).
    void aNewLessonNotSavedLeavesNoFolder_data()
    {
        QTest::addColumn<bool>("savedLater");   // saved again once the share answers, else let go
        QTest::newRow("saved at the next save") << true;
        QTest::newRow("let go unsaved") << false;
    }
    void aNewLessonNotSavedLeavesNoFolder()
    {
        QFETCH(bool, savedLater);
        QVERIFY(openOnView());
        CTreeWidget *tree = f.tree();
        f.dialogs.name = QStringLiteral("新课");
        choose(tree->topLevelItem(0), tree->m_pNewKeWenAction);
        QTreeWidgetItem *lesson = tree->topLevelItem(0)->child(tree->topLevelItem(0)->childCount() - 1);
        QCOMPARE(lesson->text(0), QStringLiteral("新课"));
        const QString folder = m_below + QStringLiteral("/vemoyw/html/") + lesson->data(0, Qt::UserRole).toString();
        QVERIFY(QFileInfo(folder).isDir());

        stopAtTheSave();
        Window::press(f.child("label_baocun"));
        QVERIFY2(!f.dialogs.messages.contains(QStringLiteral("保存成功")), qPrintable(f.dialogs.messages.join('\n')));
        QVERIFY(!files().contains(QStringLiteral("新课")));
        QCOMPARE(lesson->text(0), QStringLiteral("新课"));
        f.dialogs.messages.clear();
        if (savedLater) {
            m_view.answerAgain();
            Window::press(f.child("label_baocun"));
            QCOMPARE(f.dialogs.messages, QStringList{QStringLiteral("保存成功")});
            QVERIFY(files().contains(QStringLiteral("新课")));
            QVERIFY(QFileInfo(folder).isDir());
        } else {
            // She leaves without saving while the share is silent; it answers at the next opening.
            f.dialogs.answerBox = [](const QString &message) { return message.contains(QStringLiteral("不保存离开")); };
            QVERIFY(f.window->leaveCourse());
            m_view.answerAgain();
            f.close();
            keWenNeiRongList.clear();
            QVERIFY(f.show(1, QSize(1230, 672)));
            QVERIFY(!QFileInfo::exists(folder));
            QVERIFY(!files().contains(QStringLiteral("新课")));
            QCOMPARE(f.tree()->topLevelItem(0)->childCount(), 2);
        }
        QVERIFY(CourseFolderActs::noted(f.project).isEmpty());
    }
};

QTEST_MAIN(TstUnsavedActs)
#include "tst_unsavedacts.moc"
