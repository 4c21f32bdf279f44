// The editor window and a colleague saving the same page of the course from another program:
// her save over it asks (Enter keeps both), the copy of the page comes into the page strip right
// after it and into the course files, and the page shows what its file holds; a page she has no
// edit on is shown anew when the window comes back or the page is opened again, with a quiet word.

#include "pagewindowfixture.h"

#include "colleaguecourse.h"
#include "coursemerge.h"
#include "coursetreefile.h"
#include "framefile.h"
#include "hoststrips.h"
#include "minframefile.h"
#include "navigationfiles.h"
#include "pagedatafile.h"
#include "pagefileversions.h"
#include "pageondisk.h"

#include <QClipboard>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextLayout>

using namespace PageWindowFixture;

namespace {

const QStringList kProbeClasses = {"CLianYiLianDialog", "CWenZhangDialog", "CTianKongTwoDialog"};

// A colleague's program saves the page (it read the file as it is now).
bool colleagueSaves(const QString &file, const QString &title)
{
    PageFileVersions versions;
    versions.noteOnDisk(file);
    return versions.write(file, QStringLiteral("spokeData = {title:\"%1\"}").arg(title).toUtf8());
}

// The column of the course or of the window (lessons) with the id; null where there is none.
struKeWenLanMu *columnOf(QList<struKeWenNeiRong> &lessons, int id)
{
    for (struKeWenNeiRong &lesson : lessons) {
        for (struKeWenLanMu &column : lesson.lanMuList) {
            if (column.iLanMuId == id)
                return &column;
        }
    }
    return nullptr;
}

// The page of the window's course with the title; an empty record where there is none.
struKeWenNeiRongInfo pageTitled(const QString &title)
{
    for (const struKeWenNeiRong &lesson : qAsConst(keWenNeiRongList)) {
        for (const struKeWenLanMu &column : lesson.lanMuList) {
            for (const struKeWenNeiRongInfo &page : column.neiRongList) {
                if (page.strNeiRongText == title)
                    return page;
            }
        }
    }
    return struKeWenNeiRongInfo();
}

// The lessons' columns and pages by their names, in order: what the window's course and the
// course files hold alike.
QStringList namesOf(const QList<struKeWenNeiRong> &lessons)
{
    QStringList names;
    for (const struKeWenNeiRong &lesson : lessons) {
        for (const struKeWenLanMu &column : lesson.lanMuList) {
            QStringList pages;
            for (const struKeWenNeiRongInfo &page : column.neiRongList)
                pages << page.strNeiRongText;
            names << QStringLiteral("%1/%2: %3").arg(lesson.iKeWenId).arg(column.strLanMuText, pages.join(','));
        }
    }
    return names;
}

QString dataFileOf(const QString &project, const struKeWenNeiRongInfo &page)
{
    return QStringLiteral("%1/vemoyw/html/%2/%3/%4%5js/json.js")
        .arg(project)
        .arg(page.iKeWenId)
        .arg(page.iLanMuId)
        .arg(page.strHtmlDir, page.strHtmlSubDir);
}

// What the screen shows, as <VEMO_SCREENSHOT_DIR>/screen-<test>-<row>-<what>.png when that folder
// is set: under a real X server, the window and its box as the teacher sees them.
void shootScreen(const QString &what)
{
    const QString folder = qEnvironmentVariable("VEMO_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QCoreApplication::processEvents();
    const QString row = QString::fromUtf8(QTest::currentDataTag()).replace(QRegularExpression("[^\\w]+"), "_");
    QGuiApplication::primaryScreen()->grabWindow(0).save(
        QStringLiteral("%1/screen-%2-%3-%4.png").arg(folder, QString::fromLatin1(QTest::currentTestFunction()), row, what));
}

} // namespace

class TstPageConflictWindow : public QObject
{
    Q_OBJECT

    Window f;
    QTemporaryDir m_program;
    QString m_working;
    QStringList m_boxes;
    bool m_mine = false;   // the question answered with "用我的" instead of Enter
    std::function<void()> m_asTheNoticeShows;   // once, as 保存成功 shows, before it is answered

    ProbeEditor *article() const { return f.editor("wenzhang"); }
    QStringList pageStrip() const { return MainWindowFixture::textsOf(f.pageLabels()); }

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
        m_mine = false;
        QVERIFY(f.open(QTest::currentTestFunction() + QString(QTest::currentDataTag()).replace(' ', '_')));
        m_boxes.clear();
        // Every box answered as the teacher does, from within the box's own event loop as it runs
        // on screen (what is due meanwhile runs then): a question with Enter, or "用我的" where
        // the test says; a notice with its OK.
        DialogRunner::setRunner([this](QDialog *box) {
            const auto *label = box->findChild<QLabel *>("label_message");
            m_boxes << (label ? label->text() : QString());
            CommonFixture::shootBox(box);
            const bool asked = m_boxes.last().contains("又被");
            const bool mine = m_mine && asked;
            if (m_boxes.last() == QStringLiteral("保存成功") && m_asTheNoticeShows)
                std::exchange(m_asTheNoticeShows, {})();
            QTimer::singleShot(0, box, [this, box, asked, mine] {
                if (!qEnvironmentVariableIsEmpty("VEMO_SCREENSHOT_DIR") && QTest::qWaitForWindowExposed(box))
                    shootScreen(QString::number(m_boxes.size()));
                auto *ok = box->findChild<QPushButton *>("pushButton_ok");
                if (asked && !mine)
                    QTest::keyClick(box, Qt::Key_Return);
                else if (ok && ok->isVisible())
                    ok->click();
                if (box->isVisible()) {
                    m_boxes << QStringLiteral("(not answered)");
                    box->reject();
                }
            });
            box->exec();
            return 0;
        });
    }
    void cleanup()
    {
        m_asTheNoticeShows = {};
        f.dialogs.install();
    }

    // She edits the article page while a colleague saves it, then presses 保存.
    void saveOverAColleaguesSave_data()
    {
        QTest::addColumn<bool>("mine");
        QTest::newRow("Enter") << false;
        QTest::newRow("用我的") << true;
    }
    void saveOverAColleaguesSave()
    {
        QFETCH(bool, mine);
        m_mine = mine;
        f.openPage("wenzhang");
        ProbeEditor *editor = article();
        QVERIFY(editor);
        const QString file = f.dataFile(1);
        QCOMPARE(editor->loadedDataFile(), file);
        QCOMPARE(pageStrip(), QStringList({"连线", "课文", "动画"}));

        QVERIFY(colleagueSaves(file, "高山甲一"));
        editor->edit->setPlainText("高山乙二");
        f.press(f.child<QLabel>("label_baocun"));

        // Asked once, named the page and the copy; then told it was saved.
        QVERIFY2(m_boxes.size() == 2, qPrintable(m_boxes.join("\n----\n")));
        QVERIFY2(m_boxes.first().contains("课文“古诗二首”栏目“课前预习”的页面“课文”"), qPrintable(m_boxes.first()));
        QVERIFY2(m_boxes.first().contains("“课文（副本）”"), qPrintable(m_boxes.first()));
        QCOMPARE(m_boxes.last(), QStringLiteral("保存成功"));
        // The copy is right after the page, in the strip, the records and the course files.
        QCOMPARE(pageStrip(), QStringList({"连线", "课文", "课文（副本）", "动画"}));
        const QString minFrame = QString::fromUtf8(CommonFixture::readFile(NavigationFiles::minFrameFilePath(f.project)));
        QVERIFY2(minFrame.indexOf("课文（副本）") > minFrame.indexOf("txt:\"课文\""), qPrintable(minFrame));
        // Its folder is named as a page's is: the page's word and its own id.
        struKeWenNeiRongInfo copy;
        for (const struKeWenNeiRong &lesson : qAsConst(keWenNeiRongList)) {
            for (const struKeWenLanMu &column : lesson.lanMuList) {
                for (const struKeWenNeiRongInfo &page : column.neiRongList) {
                    if (page.strNeiRongText == "课文（副本）")
                        copy = page;
                }
            }
        }
        QCOMPARE(copy.strHtmlDir, "spoken" + QString::number(copy.iNeiRongId));
        const QString onPage = QString::fromUtf8(CommonFixture::readFile(file));
        QVERIFY(onPage.contains(mine ? "高山乙二" : "高山甲一"));
        // The copy opens like any page and holds the other version.
        f.press(MainWindowFixture::labelWithText(f.pageLabels(), "课文（副本）"));
        QCOMPARE(editor->edit->toPlainText(), QString(mine ? "高山甲一" : "高山乙二"));
        QVERIFY(editor->loadedDataFile() != file);
        // The page shows what its file holds.
        f.press(MainWindowFixture::labelWithText(f.pageLabels(), "课文"));
        QCOMPARE(editor->edit->toPlainText(), QString(mine ? "高山乙二" : "高山甲一"));
        QCOMPARE(m_boxes.size(), 2);
    }

    // A colleague renamed a column and saved the course files while she had the course open;
    // then her page save keeps a copy of the page, which goes into the course files too: both the
    // renamed column and the copy are there, and the window shows the course so.
    void copyAfterAColleaguesCourseSave()
    {
        f.openPage("wenzhang");
        ProbeEditor *editor = article();
        const QString file = f.dataFile(1);
        const QString frame = NavigationFiles::frameFilePath(f.project);
        QByteArray text = CommonFixture::readFile(frame);
        QVERIFY(text.contains("课堂练习/2002"));
        QVERIFY(CommonFixture::writeFile(frame, text.replace("课堂练习/2002", "课堂活动/2002")));

        QVERIFY(colleagueSaves(file, "高山甲一"));
        editor->edit->setPlainText("高山乙二");
        f.press(f.child<QLabel>("label_baocun"));
        // Told once of the merged course files, asked once of the page, told it was saved.
        QVERIFY2(m_boxes.size() == 3 && m_boxes.filter("两边对课文、栏目和页面的修改都保留下来了").size() == 1
                     && m_boxes.filter("又被").size() == 1 && m_boxes.last() == "保存成功",
                 qPrintable(m_boxes.join("\n----\n")));
        const QString all = QString::fromUtf8(CommonFixture::readFile(frame)
                                              + CommonFixture::readFile(NavigationFiles::minFrameFilePath(f.project)));
        QVERIFY2(all.contains("课堂活动/2002") && all.contains("课文（副本）"), qPrintable(all));
        // Read again: the renamed column and the copy on screen.
        const auto columnName = [] {
            for (const struKeWenNeiRong &lesson : qAsConst(keWenNeiRongList)) {
                for (const struKeWenLanMu &column : lesson.lanMuList) {
                    if (column.iLanMuId == 2002)
                        return column.strLanMuText;
                }
            }
            return QString();
        };
        QTRY_COMPARE(columnName(), QStringLiteral("课堂活动"));
        QVERIFY(MainWindowFixture::textsOf(f.columnLabels()).contains("课堂活动"));
        QCOMPARE(pageStrip(), QStringList({"连线", "课文", "课文（副本）", "动画"}));
        QCOMPARE(article()->edit->toPlainText(), QStringLiteral("高山甲一"));
    }

    // A colleague's save of the page whose own save had met another's: his course files hold a
    // copy of the page, "课文（副本）", that her window never read. Her save over his page asks
    // once and keeps one copy, under a title no page of the column has, the one the box names;
    // the course is read again and she is back on her page.
    void saveBesideAColleaguesCopy_data()
    {
        QTest::addColumn<bool>("mine");
        QTest::newRow("Enter") << false;
        QTest::newRow("用我的") << true;
    }
    void saveBesideAColleaguesCopy()
    {
        QFETCH(bool, mine);
        m_mine = mine;
        f.openPage("wenzhang");
        ProbeEditor *editor = article();
        const QString file = f.dataFile(1);
        QVERIFY(colleagueSaves(file, "高山甲一"));
        struKeWenNeiRongInfo his;
        QVERIFY(colleagueSavesCourse(f.project, [&his](CourseMerge::Course &course) {
            struKeWenLanMu *column = columnOf(course.lessons, 2001);
            his = column->neiRongList.at(1);
            his.strNeiRongText = "课文（副本）";
            his.strHtmlDir = "spoken9001";
            his.strObjName = "label_tupian_wenzhang_9001";
            column->neiRongList.insert(2, his);
        }));
        QVERIFY(CommonFixture::writeFile(dataFileOf(f.project, his), "spokeData = {title:\"高山丙三\"}"));
        editor->edit->setPlainText("高山乙二");
        f.press(f.child<QLabel>("label_baocun"));

        // Told of the course files once, asked once, told it was saved.
        QVERIFY2(m_boxes.size() == 3 && m_boxes.filter("两边对课文、栏目和页面的修改都保留下来了").size() == 1
                     && m_boxes.filter("又被").size() == 1 && m_boxes.last() == "保存成功",
                 qPrintable(m_boxes.join("\n----\n")));
        const QString question = m_boxes.filter("又被").first();
        QVERIFY2(question.contains("“课文（副本2）”"), qPrintable(question));
        // Read again: both copies, each once, hers under the title the box named.
        QTRY_VERIFY(pageStrip().contains("课文（副本）"));
        QCOMPARE(pageStrip().size(), 5);
        QCOMPARE(pageStrip().filter("课文（副本").size(), 2);
        QVERIFY(pageStrip().contains("课文（副本2）"));
        const QString kept = QString::fromUtf8(CommonFixture::readFile(dataFileOf(f.project, pageTitled("课文（副本2）"))));
        QVERIFY2(kept.contains(mine ? "高山甲一" : "高山乙二"), qPrintable(kept));
        QVERIFY(CommonFixture::readFile(dataFileOf(f.project, pageTitled("课文（副本）"))).contains("高山丙三"));
        // She is on her page: its tile chosen in its column's strip, its editor showing its file.
        QLabel *tile = MainWindowFixture::labelWithText(f.pageLabels(), "课文");
        QVERIFY(tile);
        QCOMPARE(tile->styleSheet(), HostStrips::neiRongSelectedStyle());
        QCOMPARE(f.window->m_strPreObjName, tile->objectName());
        QCOMPARE(f.window->currentPage(), static_cast<QWidget *>(editor));
        QCOMPARE(editor->loadedDataFile(), file);
        QCOMPARE(editor->edit->toPlainText(), QString(mine ? "高山乙二" : "高山甲一"));
        QCOMPARE(m_boxes.size(), 3);
        shootScreen("after");
    }

    // A colleague saved the course files while she was on the article page (no edit of hers); her
    // save merges them and the course is read again: she is back where she was, or, where that is
    // gone, on what is left around it (its column, its lesson).
    void backWhereSheWasAfterTheCourseIsRead_data()
    {
        QTest::addColumn<QString>("change");         // what the colleague changed
        QTest::addColumn<QStringList>("columns");    // the column strip then
        QTest::addColumn<QStringList>("pages");      // the page strip
        QTest::addColumn<QString>("page");           // the page on screen, "" for none
        QTest::newRow("a column renamed") << "rename column 2002" << QStringList{"课前预习", "课堂活动"}
                                          << QStringList{"连线", "课文", "动画"} << "课文";
        QTest::newRow("a page added before hers") << "add a page before hers" << QStringList{"课前预习", "课堂练习"}
                                                  << QStringList{"连线", "朗读", "课文", "动画"} << "课文";
        QTest::newRow("her page removed") << "remove her page" << QStringList{"课前预习", "课堂练习"}
                                          << QStringList{"连线", "动画"} << "";
        QTest::newRow("her column removed") << "remove her column" << QStringList{"课堂练习"}
                                            << QStringList{"填空一", "填空二", "移动课文"} << "填空一";
        QTest::newRow("her lesson removed") << "remove her lesson" << QStringList{} << QStringList{} << "";
        QTest::newRow("on the about-us page") << "rename column 2002" << QStringList{} << QStringList{} << "关于我们";
    }
    void backWhereSheWasAfterTheCourseIsRead()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, pages);
        QFETCH(QString, page);
        f.openPage("wenzhang");
        if (page == "关于我们")
            f.tree()->itemPressedSlot(f.tree()->m_aboutUsItem, 0);
        QStringList theirs;
        QVERIFY(colleagueSavesCourse(f.project, [&change, &theirs](CourseMerge::Course &course) {
            QList<struKeWenLanMu> &lesson = course.lessons[0].lanMuList;
            if (change == "rename column 2002") {
                columnOf(course.lessons, 2002)->strLanMuText = "课堂活动";
            } else if (change == "add a page before hers") {
                struKeWenNeiRongInfo added = lesson[0].neiRongList.at(1);
                added.strNeiRongText = "朗读";
                added.strHtmlDir = "spoken9002";
                added.strObjName = "label_tupian_wenzhang_9002";
                lesson[0].neiRongList.insert(1, added);
            } else if (change == "remove her page") {
                lesson[0].neiRongList.removeAt(1);
            } else if (change == "remove her column") {
                lesson.removeAt(0);
            } else if (change == "remove her lesson") {
                course.lessons.removeAt(0);
                course.outline.units[0].lessons.removeAt(0);
            }
            theirs = namesOf(course.lessons);
        }));
        f.press(f.child<QLabel>("label_baocun"));
        // Told once, and truly: what the colleague removed is told as gone, not as kept.
        const bool removed = change.startsWith("remove");
        QVERIFY2(m_boxes.filter("另一个程序也保存了它的课程文件").size() == 1
                     && m_boxes.filter(removed ? "另一边删除了它" : "两边对课文、栏目和页面的修改都保留下来了").size() == 1,
                 qPrintable(m_boxes.join("\n----\n")));

        // Read again: the window's course is the one the files hold.
        QTRY_COMPARE(namesOf(keWenNeiRongList), theirs);
        QCOMPARE(MainWindowFixture::textsOf(f.columnLabels()), columns);
        if (page == "关于我们") {
            QCOMPARE(f.window->currentPage(), f.window->aboutUsPage());
            QCOMPARE(f.tree()->currentItem(), f.tree()->m_aboutUsItem);
            return;
        }
        QCOMPARE(pageStrip(), pages);
        QLabel *tile = MainWindowFixture::labelWithText(f.pageLabels(), page);
        if (page.isEmpty()) {
            QCOMPARE(f.window->currentPage(), f.window->noContentPage());
            QVERIFY(f.window->m_strPreObjName.isEmpty());
            return;
        }
        QVERIFY(tile);
        QCOMPARE(tile->styleSheet(), HostStrips::neiRongSelectedStyle());
        QCOMPARE(f.window->m_strPreObjName, tile->objectName());
        auto *editor = qobject_cast<CPageEditorBase *>(f.window->currentPage());
        QVERIFY(editor);
        QVERIFY2(editor->loadedDataFile().contains(page == "课文" ? "/spoken3002/" : "/wNull13004/"), qPrintable(editor->loadedDataFile()));
    }

    // Her save merged a colleague's course files, and the course is read again once her saves
    // are done. A paste she began as the window came back (its notice closed) before that
    // reading ran goes in whole, and her next save writes it (the reading stopped it halfway or
    // wiped it, and that save said 保存成功 without it). The paste begins here right before the
    // reading runs, every time.
    void aPasteGoingInAsTheCourseIsReadAgainStays()
    {
        probeAnswers()["CWenZhangDialog"].pageTextField = true;
        QVERIFY(f.open(QStringLiteral("pasteAsTheCourseIsRead")));
        f.openPage("wenzhang");
        ProbeEditor *editor = article();
        auto *field = qobject_cast<PageTextEdit *>(editor->edit);
        QVERIFY(field);
        const QString file = f.dataFile(1);
        const QString before = field->toPlainText();
        QVERIFY(colleagueSavesCourse(f.project, [](CourseMerge::Course &course) {
            columnOf(course.lessons, 2002)->strLanMuText = "课堂活动";
        }));
        const QString pasted = QString("paste ").repeated(PageTextEdit::backgroundLength / 4);
        bool began = false;
        m_asTheNoticeShows = [&] {
            field->setFocus();
            field->moveCursor(QTextCursor::End);
            QApplication::clipboard()->setText(pasted);
            field->paste();
            began = field->isPasting();
        };
        f.press(f.child<QLabel>("label_baocun"));
        QVERIFY(began);
        QVERIFY2(m_boxes.filter("另一个程序也保存了它的课程文件").size() == 1, qPrintable(m_boxes.join("\n----\n")));
        // Read again: the colleague's column name is there, her page on screen.
        QTRY_COMPARE(MainWindowFixture::textsOf(f.columnLabels()), (QStringList{"课前预习", "课堂活动"}));
        QCOMPARE(f.window->currentPage(), static_cast<QWidget *>(editor));
        QTRY_VERIFY(!field->isPasting());
        QCOMPARE(field->toPlainText(), before + pasted);

        m_boxes.clear();
        f.press(f.child<QLabel>("label_baocun"));
        QCOMPARE(m_boxes, QStringList{QStringLiteral("保存成功")});
        QVERIFY(CommonFixture::readFile(file).contains("title:\"" + (before + pasted).toUtf8() + "\""));
    }

    // A colleague's save of the page on screen: shown anew when the window comes back, while she
    // has no edit; with an edit of hers it stays as she has it.
    void shownAnewWhenTheWindowComesBack()
    {
        f.openPage("wenzhang");
        ProbeEditor *editor = article();
        const QString file = f.dataFile(1);
        f.window->pageOnDisk()->windowActivated();
        QCOMPARE(editor->loads.size(), 1);

        QVERIFY(colleagueSaves(file, "高山甲一"));
        f.window->pageOnDisk()->windowActivated();
        QCOMPARE(editor->edit->toPlainText(), QStringLiteral("高山甲一"));
        QVERIFY2(f.window->pageOnDisk()->toastText().contains("又被"), qPrintable(f.window->pageOnDisk()->toastText()));
        QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join("\n----\n")));

        editor->edit->setPlainText("我的修改");
        QVERIFY(colleagueSaves(file, "高山甲三"));
        const int loads = editor->loads.size();
        f.window->pageOnDisk()->windowActivated();
        QCOMPARE(editor->loads.size(), loads);
        QCOMPARE(editor->edit->toPlainText(), QStringLiteral("我的修改"));
        QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join("\n----\n")));
    }

    // The window comes back to a page a colleague saved: read again, it keeps her place (the title
    // has her keyboard, her cursor after the text it followed), and the quiet word takes no keys;
    // where the text around her cursor is no longer there, the page stays as she had it and says
    // so. A text her input method composes there, or a paste going in, keeps the page as she has
    // it, and goes in (her save then asks).
    void herPlaceAsTheWindowComesBack_data()
    {
        QTest::addColumn<QString>("input");      // keys, an input method's text, a paste
        QTest::addColumn<QString>("theirs");     // the title the colleague saved
        QTest::addColumn<bool>("kept");          // the page stays as she had it
        QTest::addColumn<QString>("title");      // the title after her input
        const QString pasted = QString("paste ").repeated(PageTextEdit::backgroundLength / 4);
        QTest::newRow("the title lengthened before her cursor") << "keys" << "远方高山甲一" << false << "远方高山xy甲一";
        QTest::newRow("the title changed around her cursor") << "keys" << "大河乙二" << true << "高山xy甲一";
        QTest::newRow("a text her input method composes") << "input method" << "大河乙二" << true << "高山山甲一";
        QTest::newRow("a paste going in") << "paste" << "大河乙二" << true << "高山" + pasted + "甲一";
    }
    void herPlaceAsTheWindowComesBack()
    {
        QFETCH(QString, input);
        QFETCH(QString, theirs);
        QFETCH(bool, kept);
        QFETCH(QString, title);
        // A page's own text field: a long paste goes in over turns of the event loop.
        probeAnswers()["CWenZhangDialog"].pageTextField = true;
        QVERIFY(f.open(QStringLiteral("herPlace_") + QString(QTest::currentDataTag()).replace(' ', '_')));
        f.openPage("wenzhang");
        ProbeEditor *editor = article();
        const QString file = f.dataFile(1);
        QVERIFY(colleagueSaves(file, "高山甲一"));
        f.press(f.pageLabel("lianyilian"));
        f.press(f.pageLabel("wenzhang"));
        QCOMPARE(editor->edit->toPlainText(), QStringLiteral("高山甲一"));
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window));
        editor->edit->setFocus();
        QTextCursor cursor = editor->edit->textCursor();
        cursor.setPosition(2);
        editor->edit->setTextCursor(cursor);
        if (input == "input method") {
            QInputMethodEvent preedit(QStringLiteral("shan"), {});
            QCoreApplication::sendEvent(editor->edit, &preedit);
        } else if (input == "paste") {
            auto *field = qobject_cast<PageTextEdit *>(editor->edit);
            QVERIFY(field);
            QApplication::clipboard()->setText(title.mid(2, title.size() - 4));
            editor->edit->paste();
            QVERIFY(field->isPasting());
        }
        const int loads = editor->loads.size();

        QVERIFY(colleagueSaves(file, theirs));
        f.window->pageOnDisk()->windowActivated();
        // Read again, and once more from what it was read from where her place is not there.
        QCOMPARE(editor->loads.size(), loads + (input != "keys" ? 0 : kept ? 2 : 1));
        QTRY_COMPARE(QApplication::focusWidget(), editor->edit);
        QCOMPARE(QApplication::activeWindow(), f.window->window());
        if (input == "input method") {
            QCOMPARE(editor->edit->textCursor().position(), 2);
            QCOMPARE(editor->edit->textCursor().block().layout()->preeditAreaText(), QStringLiteral("shan"));
            QInputMethodEvent commit;
            commit.setCommitString(QStringLiteral("山"));
            QCoreApplication::sendEvent(QGuiApplication::focusObject(), &commit);
        } else if (input == "paste") {
            QTRY_VERIFY(!qobject_cast<PageTextEdit *>(editor->edit)->isPasting());
        } else {
            QCOMPARE(editor->edit->textCursor().position(), kept ? 2 : 4);
            const QString toast = f.window->pageOnDisk()->toastText();
            QVERIFY2(toast.contains("又被") && toast.contains("找不到") == kept, qPrintable(toast));
            QTest::keyClicks(QApplication::focusWidget(), "xy");
        }
        QCOMPARE(editor->edit->toPlainText(), title);

        f.press(f.child<QLabel>("label_baocun"));
        QCOMPARE(m_boxes.last(), QStringLiteral("保存成功"));
        QCOMPARE(m_boxes.size(), kept ? 2 : 1);
        const QByteArray hers = "title:\"" + title.toUtf8() + "\"";
        if (!kept) {
            QVERIFY(CommonFixture::readFile(file).contains(hers));
            return;
        }
        // Asked: Enter keeps the colleague's on the page and hers in its copy; her keyboard stays in
        // her field for what she types next.
        QVERIFY2(m_boxes.first().contains("又被"), qPrintable(m_boxes.first()));
        QVERIFY(CommonFixture::readFile(file).contains("title:\"" + theirs.toUtf8() + "\""));
        QCOMPARE(editor->edit->toPlainText(), theirs);
        QTRY_COMPARE(f.window->window()->focusWidget(), editor->edit);
        bool copied = false;
        for (const struKeWenNeiRongInfo &page : f.window->m_neiRongInfoList)
            copied = copied || CommonFixture::readFile(dataFileOf(f.project, page)).contains(hers);
        QVERIFY(copied);
    }

    // A page opened again after a colleague saved it: the newer page, said so quietly.
    void openedAgainAfterAColleaguesSave()
    {
        f.openPage("wenzhang");
        const QString file = f.dataFile(1);
        f.press(f.pageLabel("lianyilian"));
        QVERIFY(f.window->pageOnDisk()->toastText().isEmpty());
        QVERIFY(colleagueSaves(file, "高山甲一"));
        f.press(f.pageLabel("wenzhang"));
        QCOMPARE(article()->edit->toPlainText(), QStringLiteral("高山甲一"));
        QVERIFY2(f.window->pageOnDisk()->toastText().contains("又被"), qPrintable(f.window->pageOnDisk()->toastText()));
        QVERIFY2(m_boxes.isEmpty(), qPrintable(m_boxes.join("\n----\n")));
    }
};

QTEST_MAIN(TstPageConflictWindow)
#include "tst_pageconflictwindow.moc"
