// The course tree and the template chooser in the editor window against the local platform
// stand-in: copying a lesson sends its rows in order and copies its page folders; a lesson name
// with a quote reaches the database and the course files as typed; the chooser makes a column
// of pages from the installed templates, with ids of their own; tree edits reach the course
// files.

#include <QtTest>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include "../standinweb.h"
#include "cdianzishumaindialog.h"
#include "cmethodjiexi.h"
#include "cmubanxuanzedialog.h"
#include "coursetreefile.h"
#include "ctreewidget.h"
#include "editorglobals.h"
#include "editorwindowfixture.h"
#include "mainwindowfixture.h"
#include "flowlayout.h"
#include "navigationfiles.h"
#include "pagekeytable.h"
#include "pageeditortable.h"
#include "servicesettings.h"
#include "treeeditfixture.h"

#include <QLineEdit>

using namespace TreeEditFixture;

using namespace StandinWeb;

namespace {

// Rows of a statement run on the platform database as the stand-in has it now.
QJsonArray platformRows(const QString &sql)
{
    // The statement has to travel in the query of the URL that requestUrl builds, since httpGet is
    // given nothing else. Replacing just the path therefore sends the same SQL to the test entry.
    CDataInterface::Statement statement;
    statement.sql = sql;
    // Through the stand-in's test entry: its web API runs only the request codes' statements.
    QUrl url = CDataInterface::requestUrl(statement, ServiceSettings::instance().apiBase());
    url.setPath(QStringLiteral("/_sql"));
    const QByteArray body = httpGet(url);
    // A reply that does not parse, or that has no Info array, ends up here as an empty array
    // rather than an error. That is why the tests compare size() before they index into the rows.
    return QJsonDocument::fromJson(CDataInterface::unwrapReply(body).toUtf8()).object().value("Info").toArray();
}

// The statements the stand-in ran since the log was last emptied.
QStringList loggedStatements()
{
    // Statements come back in log order, which the tests on the order of requests depend on. Log
    // entries without SQL are skipped.
    QStringList statements;
    const QJsonArray log =
        QJsonDocument::fromJson(httpGet(QUrl(ServiceSettings::instance().apiBase() + "/_log"))).array();
    for (const QJsonValue &v : log) {
        const QString sql = v.toObject().value("sql").toString();
        if (!sql.isEmpty())
            statements << sql;
    }
    return statements;
}

// init() calls this once the window is up, so that what opening the course sends is not counted as
// the work of a test.
void clearLog()
{
    httpGet(QUrl(ServiceSettings::instance().apiBase() + "/_log?clear=1"));
}

// Which request a statement is, by the table it writes or reads.
int codeOf(const QString &sql)
{
    // The first fragment contained in the statement decides, and the match is case-sensitive.
    // "insert into js_task_user_t ..." gives 6040, while a select with "from js_task_user_t" gives
    // 6042. A statement that fits no fragment gives 0, and the tests drop the zeros before
    // comparing, so a new kind of request goes unnoticed until it is listed here.
    const QList<QPair<QString, int>> kinds = {{"insert into js_module_t", 6035},
                                              {"insert into js_page_t", 6037},
                                              {"insert into js_task_detail_t", 6047},
                                              {"insert into js_task_user_t", 6040},
                                              {"from muban_xuanze where muban_tupian", 6003},
                                              {"from js_task_user_t", 6042},
                                              {"update js_page_t", 6038},
                                              {"update js_module_t", 6036}};
    for (const auto &kind : kinds) {
        if (sql.contains(kind.first))
            return kind.second;
    }
    return 0;
}

// Labels in layout order, which is the order the user sees in the strip. Layout items that hold no
// widget, or a widget that is not a QLabel, are passed over, so the size of the result counts
// labels and not layout items.
QList<QLabel *> stripLabels(FlowLayout *strip)
{
    QList<QLabel *> labels;
    for (int i = 0; i < strip->count(); ++i) {
        if (auto *label = qobject_cast<QLabel *>(strip->itemAt(i)->widget()))
            labels << label;
    }
    return labels;
}

} // namespace

// QtTest runs the private slots as tests, with init() and cleanup() around each one. The platform
// tables use names that differ from the editor's: a lesson is a row of js_module_t with its id in
// course_id and the course in project_id, and a column is a row of js_page_t with its id in
// module_id and its lesson in course_id.
class TstTreeEditingStandin : public QObject
{
    Q_OBJECT

private:
    // Holds the program folder shared by the whole run and one project folder for each test; it is
    // removed when the test object is destroyed.
    QTemporaryDir m_dir;
    QString m_oldCurrent;
    // Answers the dialogs the editor opens while a test is pressing something, so name, answerOk
    // and other must be set before the press.
    Dialogs m_dialogs;
    QString m_project;
    // Filled by showWindow() in init() and deleted in cleanup(). The helpers below look widgets up
    // through it on every call, because each test gets a new window.
    CDianZiShuMainDialog *m_window = nullptr;

    CTreeWidget *tree() const { return m_window->findChild<CTreeWidget *>("treeWidget"); }
    QWidget *w(const char *name) const { return m_window->findChild<QWidget *>(QLatin1String(name)); }
    // Finds a lesson by the id kept in Qt::UserRole, looking at the children of the top-level
    // units. Returns nullptr when no unit has it, which the deletion test uses as proof that the
    // item is gone.
    QTreeWidgetItem *lesson(int id) const
    {
        for (int i = 0; i < tree()->topLevelItemCount(); ++i) {
            QTreeWidgetItem *unit = tree()->topLevelItem(i);
            for (int j = 0; j < unit->childCount(); ++j) {
                if (unit->child(j)->data(0, Qt::UserRole).toInt() == id)
                    return unit->child(j);
            }
        }
        return nullptr;
    }
    // The handler is told the action but not the item, so the item has to be made current first.
    void choose(QTreeWidgetItem *item, QAction *action)
    {
        tree()->setCurrentItem(item);
        tree()->itemActionPressed(action);
    }
    // What a teacher does in the chooser: picks the templates in order, names the column.
    void answerChooser(const QStringList &keys, const QString &name)
    {
        // The lambda runs later, when the dialog opens and answerChooser() has long returned, so
        // it captures the keys and the name by value. It stays in place for following dialogs
        // until it is replaced or init() clears it.
        m_dialogs.other = [keys, name](QDialog *dialog) {
            auto *chooser = qobject_cast<CMuBanXuanZeDialog *>(dialog);
            if (!chooser)
                return;
            for (const QString &key : keys) {
                // The underscore after the key keeps a key from matching a longer one:
                // "label_tupian_wNull1_" does not match a label whose name starts with
                // "label_tupian_wNull10_".
                for (QLabel *label : chooser->findChildren<QLabel *>()) {
                    if (label->objectName().startsWith("label_tupian_" + key + "_"))
                        press(label);
                }
            }
            // A null name leaves the name field untouched, as when a page is added to an existing
            // column; an empty but non-null string would clear it.
            if (!name.isNull())
                chooser->findChild<QLineEdit *>("lineEdit")->setText(name);
            chooser->findChild<QPushButton *>("pushButton_queding")->click();
        };
    }

private slots:
    void initTestCase()
    {
        ServiceSettings::instance().reload();
        QVERIFY(!ServiceSettings::instance().apiBase().isEmpty());
        QVERIFY(m_dir.isValid());
        // Must be read before setCurrent() below, as cleanupTestCase() goes back to it.
        m_oldCurrent = QDir::currentPath();
        QVERIFY(makeProgramFolder(m_dir.path() + "/program"));
        QVERIFY(QDir::setCurrent(m_dir.path() + "/program"));
        m_dialogs.install();
        // Every page opens in a plain editor of its own class.
        for (const PageKeyTable::Entry &entry : PageKeyTable::entries()) {
            // Entries without an editor class have nothing to replace.
            if (entry.editorClass.isEmpty())
                continue;
            // A copy of the name, since the factory is called long after this loop has moved on.
            const QString cls = entry.editorClass;
            PageEditorTable::setTestFactory(cls, [cls] { return new HostFixture::TitleEditor(cls); });
        }
    }
    void cleanupTestCase()
    {
        // Leaves the temporary folder before m_dir removes it; some platforms refuse to delete the
        // current directory of a running process.
        QDir::setCurrent(m_oldCurrent);
        Dialogs::uninstall();
    }

    void init()
    {
        // The dialog answers outlive a test, so they are put back here; otherwise a chooser answer
        // or a confirmed deletion would carry over into the next one.
        m_dialogs.messages.clear();
        m_dialogs.answerOk = false;
        m_dialogs.other = nullptr;
        // Named after the running test, so that each test starts from freshly written course files
        // and does not see the edits of another.
        m_project = m_dir.path() + "/" + QTest::currentTestFunction();
        QVERIFY(EditorWindowFixture::write(m_project));
        MainWindowFixture::setCourse("测试课程", 4242);
        // User 1001 and lesson 1001 share a number but are unrelated. The user id comes back in
        // create_user_id and user_id, the lesson id in course_id and in the folder names.
        projectCourse.leader_user_id = 1001;
        g_curUser = struUserInfo{1001, QStringLiteral("王芳"), 5};
        QVERIFY(MainWindowFixture::showWindow(m_window, m_project, 1, QSize(1230, 672)));
        tree()->expandAll();
        clearLog();
    }
    void cleanup()
    {
        // Runs after a failed test as well. If init() failed before there was a window, the
        // pointer is null and the delete does nothing.
        delete m_window;
        m_window = nullptr;
    }

    void copyLessonSendsItsRowsInOrderAndCopiesTheFolders()
    {
        // A copy, not a reference: copying the lesson appends to keWenNeiRongList, which may move
        // its elements.
        const struKeWenNeiRong old = keWenNeiRongList.first();
        QCOMPARE(old.iKeWenId, 1001);
        QCOMPARE(old.lanMuList.size(), 2);
        choose(lesson(1001), tree()->m_pCopyAction);

        // The unit starts with lessons 1001 and 1002, so the copy is its third child, index 2.
        QTreeWidgetItem *copy = tree()->topLevelItem(0)->child(2);
        QCOMPARE(copy->text(0), QStringLiteral("古诗二首-复制"));
        const int newId = copy->data(0, Qt::UserRole).toInt();
        const struKeWenNeiRong made = keWenNeiRongList.last();
        QCOMPARE(made.iKeWenId, newId);

        QList<int> codes;
        for (const QString &sql : loggedStatements())
            codes << codeOf(sql);
        codes.removeAll(0);
        // What one column sends: its own row, the first task note, the task's user, then one
        // template lookup for each of its three pages.
        const QList<int> column = {6037, 6047, 6040, 6003, 6003, 6003};
        // The lesson row must come first, then the whole column sequence twice, once for each of
        // the two columns: 1 + 6 + 6 = 13 codes.
        QCOMPARE(codes, QList<int>{6035} + column + column);

        // The platform has the lesson, its two columns and their tasks.
        const QJsonArray lessonRows =
            platformRows(QString("select name, project_id, status from js_module_t where course_id = %1").arg(newId));
        QCOMPARE(lessonRows.size(), 1);
        QCOMPARE(lessonRows[0].toObject().value("name").toString(), QStringLiteral("古诗二首-复制"));
        QCOMPARE(lessonRows[0].toObject().value("project_id").toInt(), 4242);
        // Ordered by id so that row c can be compared with column c of the copy.
        const QJsonArray columnRows = platformRows(
            QString("select module_id, name, status, stage_id from js_page_t where course_id = %1 order by id").arg(newId));
        QCOMPARE(columnRows.size(), 2);
        for (int c = 0; c < 2; ++c) {
            const struKeWenLanMu &lanMu = made.lanMuList[c];
            QCOMPARE(columnRows[c].toObject().value("module_id").toInt(), lanMu.iLanMuId);
            QCOMPARE(columnRows[c].toObject().value("name").toString(), old.lanMuList[c].strLanMuText);
            QCOMPARE(columnRows[c].toObject().value("status").toInt(), 2);
            QCOMPARE(columnRows[c].toObject().value("stage_id").toInt(), 1);
            QCOMPARE(platformRows(QString("select user_id from js_task_user_t where module_id = %1").arg(lanMu.iLanMuId))
                         .size(),
                     1);

            // Every page folder is copied under the new lesson and column, file for file.
            QSet<int> pageIds;
            for (int p = 0; p < 3; ++p) {
                const struKeWenNeiRongInfo &page = lanMu.neiRongList[p];
                const struKeWenNeiRongInfo &oldPage = old.lanMuList[c].neiRongList[p];
                QVERIFY(page.iNeiRongId > 0);
                pageIds.insert(page.iNeiRongId);
                // With an empty last argument pageFolder() gives the page's top folder, so the
                // comparison takes in all the files below it.
                const QString from = PageKeyTable::pageFolder(m_project, 1001, old.lanMuList[c].iLanMuId,
                                                              oldPage.strHtmlDir, QString());
                const QString to = PageKeyTable::pageFolder(m_project, newId, lanMu.iLanMuId, page.strHtmlDir, QString());
                QVERIFY2(QFileInfo(to).isDir(), qPrintable(to));
                QCOMPARE(filesBelow(to), filesBelow(from));
                // The folder name ends with the new page id, so a copy that kept the old folder
                // name would fail here.
                QVERIFY(page.strHtmlDir.endsWith(QString::number(page.iNeiRongId)));
            }
            QCOMPARE(pageIds.size(), 3);
        }
        // The subfolder argument ends with a slash, so the file name can be appended directly.
        QVERIFY(QFileInfo(PageKeyTable::pageFolder(m_project, newId, made.lanMuList[0].iLanMuId,
                                                   made.lanMuList[0].neiRongList[1].strHtmlDir, "/spoken/kewen/")
                          + "js/json.js")
                    .isFile());
    }

    void lessonNameWithAQuoteIsStoredAsTyped()
    {
        // A single quote ends a string both in the SQL statement and in the tree file, where a
        // lesson is written as 'title/id', so one name exercises both kinds of escaping.
        const QString name = QStringLiteral("O'Brien 课");
        tree()->setCurrentItem(tree()->topLevelItem(0));
        // The side button is pressed without a click in the tree, so the tree's own pCurrentItem
        // is set along with the widget's current item.
        tree()->pCurrentItem = tree()->topLevelItem(0);
        m_dialogs.name = name;
        press(w("label_ce_kewen"));
        QTreeWidgetItem *added = tree()->topLevelItem(0)->child(2);
        QVERIFY(added);
        QCOMPARE(added->text(0), name);
        const int id = added->data(0, Qt::UserRole).toInt();
        QVERIFY(id > 0);

        const QJsonArray rows =
            platformRows(QString("select name, create_user_id, status from js_module_t where course_id = %1").arg(id));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].toObject().value("name").toString(), name);
        QCOMPARE(rows[0].toObject().value("create_user_id").toInt(), 1001);
        QCOMPARE(rows[0].toObject().value("status").toInt(), 1);

        // The save button writes the tree file, which is then read back through the parser instead
        // of being compared as text.
        press(w("label_baocun"));
        const CourseTreeFile::Content content = CourseTreeFile::readFile(NavigationFiles::treeFilePath(m_project));
        QCOMPARE(content.units.size(), 1);
        QCOMPARE(content.units[0].lessons.size(), 3);
        QCOMPARE(content.units[0].lessons[2].title, name);
        QCOMPARE(content.units[0].lessons[2].id, id);
        // Opened again, the course shows the name as typed.
        QVERIFY(m_window->openCurrentOpenFileInfoSlot());
        // Looked up again, because items from before the reopening may no longer exist.
        QCOMPARE(tree()->topLevelItem(0)->child(2)->text(0), name);
    }

    void chooserMakesAColumnOfPages()
    {
        tree()->itemPressedSlot(lesson(1002), 0);
        // isHidden() asks about the label itself, whatever the state of its parents.
        QVERIFY(!w("label_new")->isHidden());
        answerChooser({"wenzhang", "lianyilian", "shipin"}, QStringLiteral("新栏目"));
        press(w("label_new"));

        // The column is in the strip and selected, its pages in the page strip, the last one open.
        const QList<QLabel *> columns = stripLabels(m_window->lanMuLayout());
        QCOMPARE(columns.size(), 1);
        QCOMPARE(columns[0]->text(), QStringLiteral("新栏目"));
        // Index 1 is lesson 1002. value(0) gives a default column when the list is empty, so a
        // missing column fails the comparison below instead of stopping the run on an index
        // assertion.
        const struKeWenLanMu column = keWenNeiRongList[1].lanMuList.value(0);
        QCOMPARE(column.strLanMuText, QStringLiteral("新栏目"));
        QCOMPARE(iCurLanMuId, column.iLanMuId);
        QStringList pages;
        for (QLabel *label : stripLabels(m_window->neiRongLayout()))
            pages << label->text();
        // The pages follow the order of picking: wenzhang gives 课文, lianyilian gives 连一连 and
        // shipin gives 视频.
        QCOMPARE(pages, (QStringList{"课文", "连一连", "视频"}));

        // Distinct positive ids, a folder of its own for each page, filled from the template.
        QSet<int> ids{column.iLanMuId};
        for (const struKeWenNeiRongInfo &page : column.neiRongList) {
            QVERIFY(page.iNeiRongId > 0);
            QVERIFY(!ids.contains(page.iNeiRongId));
            ids.insert(page.iNeiRongId);
            const QString folder =
                PageKeyTable::pageFolder(m_project, 1002, column.iLanMuId, page.strHtmlDir, page.strHtmlSubDir);
            QVERIFY2(QFileInfo(folder + "index.html").isFile(), qPrintable(folder));
        }
        QVERIFY(QFileInfo(PageKeyTable::pageFolder(m_project, 1002, column.iLanMuId, column.neiRongList[0].strHtmlDir,
                                                   "/spoken/images/"))
                    .isDir());
        // The course files were written with the new column.
        const QString minFrame = QString::fromUtf8(HostFixture::readFile(NavigationFiles::minFrameFilePath(m_project)));
        // strHtmlSubDir brings its own slashes, so the pattern has none between %2 and %3 or
        // before index.html.
        for (const struKeWenNeiRongInfo &page : column.neiRongList)
            QVERIFY2(minFrame.contains(QString("../html/1002/%1/%2%3index.html")
                                           .arg(column.iLanMuId)
                                           .arg(page.strHtmlDir, page.strHtmlSubDir)),
                     qPrintable(minFrame));
        const QString frame = QString::fromUtf8(HostFixture::readFile(NavigationFiles::frameFilePath(m_project)));
        QVERIFY2(frame.contains(QString("新栏目/%1").arg(column.iLanMuId)), qPrintable(frame));

        // On the platform: the column as the signed-in user's task with its first note.
        const QJsonArray rows = platformRows(
            QString("select course_id, name, status, stage_id from js_page_t where module_id = %1").arg(column.iLanMuId));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].toObject().value("course_id").toInt(), 1002);
        QCOMPARE(rows[0].toObject().value("status").toInt(), 2);
        QCOMPARE(rows[0].toObject().value("stage_id").toInt(), 1);
        const QJsonArray users =
            platformRows(QString("select user_id from js_task_user_t where module_id = %1").arg(column.iLanMuId));
        QCOMPARE(users.size(), 1);
        QCOMPARE(users[0].toObject().value("user_id").toInt(), 1001);
        QCOMPARE(platformRows(QString("select remarks from js_task_detail_t where module_id = %1").arg(column.iLanMuId))
                     .first()
                     .toObject()
                     .value("remarks")
                     .toString(),
                 QStringLiteral("创建任务"));

        // A page added to the column later.
        answerChooser({"wNull1"}, QString());
        press(w("label_add_neirong"));
        // Read again from the global list, since column is a copy from before the page was added
        // and still has three pages.
        const struKeWenLanMu grown = keWenNeiRongList[1].lanMuList.value(0);
        QCOMPARE(grown.neiRongList.size(), 4);
        const struKeWenNeiRongInfo added = grown.neiRongList.last();
        // ids still holds the column and its first three pages, so the new id is checked against
        // all four.
        QVERIFY(!ids.contains(added.iNeiRongId));
        QCOMPARE(stripLabels(m_window->neiRongLayout()).size(), 4);
        QVERIFY(QFileInfo(PageKeyTable::pageFolder(m_project, 1002, column.iLanMuId, added.strHtmlDir,
                                                   added.strHtmlSubDir)
                          + "js/json.js")
                    .isFile());
        QCOMPARE(curKeWenNeiRongInfo.iNeiRongId, added.iNeiRongId);
        // The course files list it at once.
        QVERIFY(QString::fromUtf8(HostFixture::readFile(NavigationFiles::minFrameFilePath(m_project)))
                    .contains(QString("../html/1002/%1/%2%3index.html")
                                  .arg(column.iLanMuId)
                                  .arg(added.strHtmlDir, added.strHtmlSubDir)));
    }

    void treeEditsReachTheCourseFiles()
    {
        // A new unit from the side button, a lesson in it, a lesson moved into it, a rename.
        tree()->pCurrentItem = lesson(1001);
        press(w("label_ce_danyuan"));
        QCOMPARE(tree()->topLevelItem(1)->text(0), QStringLiteral("第二单元"));
        m_dialogs.name = QStringLiteral("雪地里的小画家");
        press(w("label_ce_kewen"));
        const int snowId = tree()->topLevelItem(1)->child(0)->data(0, Qt::UserRole).toInt();
        // Drag and drop events do not take ownership of the mime data. The pointer is declared
        // before the events, so the data outlives both.
        QScopedPointer<QMimeData> mime(tree()->dragMimeData(lesson(1002)));
        // visualItemRect() gives viewport coordinates, which is why both events go to the viewport
        // and not to the tree itself.
        const QPoint at = tree()->visualItemRect(tree()->topLevelItem(1)->child(0)).center();
        QDragEnterEvent enter(at, Qt::MoveAction, mime.data(), Qt::LeftButton, Qt::NoModifier);
        // A drop is preceded by an enter event, as in a real drag, so that the view can accept the
        // data first.
        QCoreApplication::sendEvent(tree()->viewport(), &enter);
        QDropEvent drop(QPointF(at), Qt::MoveAction, mime.data(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree()->viewport(), &drop);
        m_dialogs.name = QStringLiteral("古诗三首");
        choose(lesson(1001), tree()->m_pRenameAction);

        // Deleting a lesson rewrites the course files at once.
        const QString before = QString::fromUtf8(HostFixture::readFile(NavigationFiles::treeFilePath(m_project)));
        // init() sets this to false; the deletion asks for confirmation and goes ahead only when
        // it is accepted.
        m_dialogs.answerOk = true;
        choose(lesson(1001), tree()->m_pDeleteAction);
        QVERIFY(!lesson(1001));
        QVERIFY(!QFileInfo::exists(m_project + "/vemoyw/html/1001"));
        const QString treeFile = QString::fromUtf8(HostFixture::readFile(NavigationFiles::treeFilePath(m_project)));
        QVERIFY(treeFile != before);
        // The first unit stays with an empty list, since 1002 was moved away and 1001 deleted. The
        // dropped lesson stands before the one it was dropped on, and each entry is title/id.
        QCOMPARE(treeFile, QStringLiteral("mlData = {option:\"测试课程\",bg:\"bg.png\",aboutUs:\"\",xx_data:[{title:'第一单元',"
                                          "content:[]},{title:'第二单元',content:['找春天/1002','雪地里的小画家/%1']},],"
                                          "fd_data:[],}")
                               .arg(snowId));
        const QString frame = QString::fromUtf8(HostFixture::readFile(NavigationFiles::frameFilePath(m_project)));
        QVERIFY2(!frame.contains("time:\"1001\""), qPrintable(frame));
        QVERIFY(frame.indexOf("time:\"1002\"") < frame.indexOf(QString("time:\"%1\"").arg(snowId)));

        QStringList statements = loggedStatements();
        // Deleting keeps the platform row and sets its status to 0. The same statement carries the
        // name, so it shows the new one, 古诗三首.
        QVERIFY(statements.contains(
            QStringLiteral("update js_module_t set `name` = '古诗三首', `status` = 0 where course_id = 1001 ")));
        // Renaming and moving asked nothing of the platform.
        QList<int> codes;
        for (const QString &sql : statements)
            codes << codeOf(sql);
        codes.removeAll(0);
        // 6035 is the lesson added to the new unit and 6036 the deletion; none of the other edits
        // may add a code to the list.
        QCOMPARE(codes, (QList<int>{6035, 6036}));
    }
};

QTEST_MAIN(TstTreeEditingStandin)

#include "tst_treeediting_standin.moc"
