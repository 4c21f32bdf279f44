// Closing the program with the main window's X while a course is open in the editor: the
// course is saved as leaving the editor saves it, so changes to its structure that no save
// has written yet reach the course files.

#include <QtTest>

#include "../../editor/host/editorwindowfixture.h"
#include "cdatainterface.h"
#include "cdzscourselayoutdialog.h"
#include "cdzseditorpage.h"
#include "cdzswebpagedialog.h"
#include "crenameitemdialog.h"
#include "ctreewidget.h"
#include "editorglobals.h"
#include "endingboxes.h"
#include "endsignals.h"
#include "frmmessageboxdialog.h"
#include "navigationfiles.h"
#include "vemomainwindow.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

// The window with its page calls kept instead of run in a browser.
class QuietMainWindow : public VEMOMainWindow
{
protected:
    void executePageScript(const QString &) override {}
};

QTreeWidgetItem *lessonItem(QTreeWidget *tree, int id)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *unit = tree->topLevelItem(i);
        for (int j = 0; j < unit->childCount(); ++j) {
            if (unit->child(j)->data(0, Qt::UserRole).toInt() == id)
                return unit->child(j);
        }
    }
    return nullptr;
}

// Shows the window with project open in its editor; the course tree, or null where the editor
// did not open it.
CTreeWidget *openInEditor(QuietMainWindow &window, const QString &project)
{
    window.resize(1280, 800);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return nullptr;
    EditorWindowFixture::chooseCourse(project);
    emit window.ydjgWidget()->courseLayoutDialog()->showDzsMainSignal();
    if (!window.ydjgWidget()->isEditorShown())
        return nullptr;
    auto *tree = window.ydjgWidget()->dianZiShuMainDialog()->findChild<CTreeWidget *>("treeWidget");
    return tree && lessonItem(tree, 1002) ? tree : nullptr;
}

// A window closed before ended the program's loop (quit()), and with it any loop run after, a
// box's too: the application's own loop, started and left, lets loops run again.
void runLoopsAgain()
{
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
}

// Counts the boxes shown for real (nobody can answer them: a runner stands in for the teacher) and
// hands each to onShow; one still on screen after ten seconds was waited on, and goes.
class BoxesOnScreen : public QObject
{
public:
    explicit BoxesOnScreen(std::function<void(QWidget *)> onShow = {})
        : m_onShow(std::move(onShow))
    {
        qApp->installEventFilter(this);
        connect(&m_watch, &QTimer::timeout, this, [this] {
            if (QWidget *box = QApplication::activeModalWidget()) {
                waitedOn = true;
                box->close();
            }
        });
        m_watch.start(10000);
    }
    int shown = 0;
    bool waitedOn = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (widget->isWindow() && widget->isModal()) {
                ++shown;
                if (m_onShow)
                    m_onShow(widget);
            }
        }
        return false;
    }

private:
    std::function<void(QWidget *)> m_onShow;
    QTimer m_watch;
};

} // namespace

using Edit = std::function<void(CTreeWidget *)>;
Q_DECLARE_METATYPE(Edit)

class TestMainWindowClose : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void closingSavesTheOpenCourse_data();
    void closingSavesTheOpenCourse();
    void failedSaveAsksBeforeLeaving_data();
    void failedSaveAsksBeforeLeaving();
    void logoutClosesAsTheCrossDoes_data();
    void logoutClosesAsTheCrossDoes();
    void logoutKeepsWhatABoxHolds_data();
    void logoutKeepsWhatABoxHolds();

private:
    QTemporaryDir m_dir;
    HostFixture::BoxAnswers m_boxes;
};

void TestMainWindowClose::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // The platform answers every request with no rows.
    CDataInterface::setReplySource([](int, const struSqlParam &) { return QStringLiteral("{\"Code\":0,\"Info\":[]}"); });
    m_boxes.install();
}

void TestMainWindowClose::cleanupTestCase()
{
    CDataInterface::setReplySource({});
    DialogRunner::setRunner({});
}

void TestMainWindowClose::closingSavesTheOpenCourse_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<bool>("backHome");       // the teacher went back to the course list first
    QTest::addColumn<QString>("expected");    // what the tree file holds after the close

    QTest::newRow("new lesson") << Edit([](CTreeWidget *tree) {
        tree->pCurrentItem = lessonItem(tree, 1002);
        tree->addKeWenNameItemSlot(QStringLiteral("新课"));
    }) << false << "'找春天/1002','新课/";
    QTest::newRow("new unit") << Edit([](CTreeWidget *tree) { tree->addDanYuanItem(); }) << false
                              << "{title:'第二单元',content:[]}";
    QTest::newRow("renamed lesson") << Edit([](CTreeWidget *tree) {
        tree->pCurrentItem = lessonItem(tree, 1002);
        tree->renameItemTextSlot(QStringLiteral("春天来了"));
    }) << false << "'春天来了/1002'";
    // Back on the course list the editor holds no open course: nothing is written.
    QTest::newRow("course list shown") << Edit([](CTreeWidget *tree) {
        tree->pCurrentItem = lessonItem(tree, 1002);
        tree->renameItemTextSlot(QStringLiteral("春天来了"));
    }) << true << "'找春天/1002'";
}

void TestMainWindowClose::closingSavesTheOpenCourse()
{
    QFETCH(Edit, edit);
    QFETCH(bool, backHome);
    QFETCH(QString, expected);
    const QString project = m_dir.path() + "/" + QTest::currentDataTag() + "/测试课程";
    QVERIFY(EditorWindowFixture::write(project));
    const QString treeFile = NavigationFiles::treeFilePath(project);

    QuietMainWindow window;
    auto *tree = openInEditor(window, project);
    QVERIFY(tree);

    edit(tree);
    if (backHome)
        emit window.ydjgWidget()->dianZiShuMainDialog()->dzsWebPageHomeSignal();
    const QByteArray before = HostFixture::readFile(treeFile);
    QVERIFY(!before.contains(expected.toUtf8()) || backHome);

    QTest::mouseClick(window.findChild<QToolButton *>("toolButton_windowClose"), Qt::LeftButton);
    QVERIFY(!window.isVisible());
    const QByteArray after = HostFixture::readFile(treeFile);
    QVERIFY2(after.contains(expected.toUtf8()), after.constData());
    if (backHome)
        QCOMPARE(after, before);
    QVERIFY(m_boxes.messages.isEmpty());
}

// A course whose files cannot be written: closing the program, or the editor's download
// action (which opens the course anew), asks first; staying keeps the program open and the
// edit in the editor, leaving goes on.
void TestMainWindowClose::failedSaveAsksBeforeLeaving_data()
{
    QTest::addColumn<QString>("way");   // "close" or "download"
    QTest::addColumn<bool>("leave");    // the teacher's answer
    QTest::newRow("close, stay") << "close" << false;
    QTest::newRow("close, leave") << "close" << true;
    QTest::newRow("download action, stay") << "download" << false;
}

void TestMainWindowClose::failedSaveAsksBeforeLeaving()
{
    QFETCH(QString, way);
    QFETCH(bool, leave);
    const QString project = m_dir.path() + "/failed " + QTest::currentDataTag() + "/测试课程";
    QVERIFY(EditorWindowFixture::write(project));
    const QString treeFile = NavigationFiles::treeFilePath(project);

    QuietMainWindow window;
    auto *tree = openInEditor(window, project);
    QVERIFY(tree);
    CDzsEditorPage *editor = window.ydjgWidget()->dianZiShuMainDialog();
    tree->pCurrentItem = lessonItem(tree, 1002);
    tree->renameItemTextSlot(QStringLiteral("春天来了"));
    const QByteArray before = HostFixture::readFile(treeFile);
    QFile::setPermissions(treeFile, QFile::ReadOwner | QFile::ReadGroup);
    m_boxes.messages.clear();
    m_boxes.answerOk = leave;

    if (way == "close")
        QTest::mouseClick(window.findChild<QToolButton *>("toolButton_windowClose"), Qt::LeftButton);
    else
        emit editor->xiazaiKeChengSignal();
    QFile::setPermissions(treeFile, QFile::ReadOwner | QFile::WriteOwner);
    m_boxes.answerOk = false;

    QCOMPARE(HostFixture::readFile(treeFile), before);
    QCOMPARE(m_boxes.messages.size(), 2);
    QVERIFY2(m_boxes.messages.at(0).startsWith("课程文件没有全部保存成功"), qPrintable(m_boxes.messages.at(0)));
    QVERIFY2(m_boxes.messages.at(1).startsWith("有修改没有保存成功"), qPrintable(m_boxes.messages.at(1)));
    if (way == "close")
        QCOMPARE(window.isVisible(), !leave);
    if (leave)
        return;
    // The edit is still there, and the next way out writes it.
    QVERIFY(window.ydjgWidget()->isEditorShown());
    QVERIFY(lessonItem(tree, 1002));
    QCOMPARE(lessonItem(tree, 1002)->text(0), QStringLiteral("春天来了"));
    m_boxes.messages.clear();
    QTest::mouseClick(window.findChild<QToolButton *>("toolButton_windowClose"), Qt::LeftButton);
    QVERIFY(!window.isVisible());
    QVERIFY(HostFixture::readFile(treeFile).contains("'春天来了/1002'"));
    QVERIFY(m_boxes.messages.isEmpty());
}

// A logout: the session manager's request to save reaches EndSignals::commitData (the handler of
// QGuiApplication::commitDataRequest calls it; a QSessionManager cannot be made by hand). The
// window closes as by its ×. The first box that needs the teacher asks whether she may be asked:
// then she answers every box, else each is settled at once, never waited on.
void TestMainWindowClose::logoutClosesAsTheCrossDoes_data()
{
    QTest::addColumn<bool>("writable");
    QTest::addColumn<bool>("mayAsk");       // the session manager grants the teacher's attention
    QTest::addColumn<bool>("leave");        // her answer
    QTest::addColumn<bool>("logoutGoesOn");
    QTest::newRow("saved") << true << true << false << true;
    QTest::newRow("not saved, nobody to ask") << false << false << false << true;
    QTest::newRow("not saved, the teacher stays") << false << true << false << false;
    QTest::newRow("not saved, the teacher leaves") << false << true << true << true;
}

void TestMainWindowClose::logoutClosesAsTheCrossDoes()
{
    QFETCH(bool, writable);
    QFETCH(bool, mayAsk);
    QFETCH(bool, leave);
    QFETCH(bool, logoutGoesOn);
    runLoopsAgain();
    const QString project = m_dir.path() + "/logout " + QTest::currentDataTag() + "/测试课程";
    QVERIFY(EditorWindowFixture::write(project));
    const QString treeFile = NavigationFiles::treeFilePath(project);
    QuietMainWindow window;
    auto *tree = openInEditor(window, project);
    QVERIFY(tree);
    tree->pCurrentItem = lessonItem(tree, 1002);
    tree->renameItemTextSlot(QStringLiteral("春天来了"));
    const QByteArray before = HostFixture::readFile(treeFile);
    if (!writable)
        QFile::setPermissions(treeFile, QFile::ReadOwner | QFile::ReadGroup);

    // The teacher's answers; a box nobody may answer runs for real and must go at once.
    QStringList asked;
    DialogRunner::setRunner([&](QDialog *dialog) {
        if (auto *label = dialog->findChild<QLabel *>("label_message"))
            asked << label->text();
        if (leave)
            dialog->findChild<QPushButton *>("pushButton_ok")->click();
        return 0;
    });
    const BoxesOnScreen onScreen;
    EndSignals ending;
    ending.setWindow(&window);
    bool mayAskCalled = false;
    const bool goesOn = ending.commitData([&] {
        mayAskCalled = true;
        return mayAsk;
    });
    m_boxes.install();
    QFile::setPermissions(treeFile, QFile::ReadOwner | QFile::WriteOwner);

    QCOMPARE(goesOn, logoutGoesOn);
    QVERIFY(!onScreen.waitedOn);
    QVERIFY(EndingBoxes::answer() == EndingBoxes::Answer::Teacher);
    if (writable) {
        QVERIFY(!window.isVisible());
        QVERIFY(HostFixture::readFile(treeFile).contains("'春天来了/1002'"));
        QVERIFY(!mayAskCalled);
        QCOMPARE(onScreen.shown, 0);
        QVERIFY(asked.isEmpty());
        return;
    }
    QCOMPARE(HostFixture::readFile(treeFile), before);
    QVERIFY(mayAskCalled);
    QCOMPARE(window.isVisible(), !(mayAsk && leave));
    if (!mayAsk) {
        QVERIFY(onScreen.shown >= 2);
        QVERIFY(asked.isEmpty());
        return;
    }
    // She is asked from the first box on: what failed, then whether to stay.
    QCOMPARE(onScreen.shown, 0);
    QCOMPARE(asked.size(), 2);
    QVERIFY2(asked.at(0).startsWith("课程文件没有全部保存成功"), qPrintable(asked.join('\n')));
    QVERIFY2(asked.at(1).startsWith("有修改没有保存成功"), qPrintable(asked.join('\n')));
}

// A logout while the tree's 重命名 box is open with a new name typed: a name the tree takes is
// kept and saved; one it refuses is told, and then she is asked whether to stay in the box where
// she may be, else the box goes and the log names the name.
void TestMainWindowClose::logoutKeepsWhatABoxHolds_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("mayAsk");
    QTest::addColumn<QString>("answer");       // her answer to the question about the box
    QTest::addColumn<bool>("logoutGoesOn");
    QTest::addColumn<QString>("lesson");       // the lesson's name in the tree file then
    QTest::newRow("taken, nobody to ask") << "春天来了" << false << "" << true << "春天来了";
    QTest::newRow("taken, the teacher may be asked") << "春天来了" << true << "" << true << "春天来了";
    QTest::newRow("refused, nobody to ask") << "春天/来了" << false << "" << true << "找春天";
    QTest::newRow("refused, the teacher stays") << "春天/来了" << true << "Keep editing" << false << "找春天";
    QTest::newRow("refused, the teacher leaves") << "春天/来了" << true << "Leave without saving" << true << "找春天";
}

void TestMainWindowClose::logoutKeepsWhatABoxHolds()
{
    QFETCH(QString, typed);
    QFETCH(bool, mayAsk);
    QFETCH(QString, answer);
    QFETCH(bool, logoutGoesOn);
    QFETCH(QString, lesson);
    runLoopsAgain();
    const QString project = m_dir.path() + "/box at logout " + QTest::currentDataTag() + "/测试课程";
    QVERIFY(EditorWindowFixture::write(project));
    QuietMainWindow window;
    auto *tree = openInEditor(window, project);
    QVERIFY(tree);
    tree->setCurrentItem(lessonItem(tree, 1002));

    // The rename box runs for real; the teacher answers the others.
    QStringList told;
    DialogRunner::setRunner([&](QDialog *dialog) {
        if (qobject_cast<CRenameItemDialog *>(dialog))
            return dialog->exec();
        if (auto *label = dialog->findChild<QLabel *>("label_message"))
            told << label->text();
        return 0;
    });
    EndSignals ending;
    ending.setWindow(&window);
    // The question looks like every other box of the program: the editor's frameless box.
    bool asked = false;
    bool framelessQuestion = false;
    const BoxesOnScreen onScreen([&](QWidget *box) {
        if (box->objectName() != QLatin1String("EndingBoxesLeaveQuestion"))
            return;
        asked = true;
        framelessQuestion = qobject_cast<FrmMessageBoxDialog *>(box) && box->windowFlags().testFlag(Qt::FramelessWindowHint);
        for (QAbstractButton *button : box->findChildren<QAbstractButton *>()) {
            if (button->text() == answer)
                QTimer::singleShot(0, button, &QAbstractButton::click);
        }
    });
    bool goesOn = true;
    QPointer<CRenameItemDialog> box;
    QTimer::singleShot(0, [&] {
        box = qobject_cast<CRenameItemDialog *>(QApplication::activeModalWidget());
        box->findChild<QLineEdit *>("lineEdit")->setText(typed);
        goesOn = ending.commitData([mayAsk] { return mayAsk; });
        if (box && box->isVisible()) {
            QCOMPARE(box->findChild<QLineEdit *>("lineEdit")->text(), typed);
            box->reject();
        }
    });
    tree->itemActionPressed(tree->m_pRenameAction);
    m_boxes.install();

    QCOMPARE(goesOn, logoutGoesOn);
    QVERIFY(!onScreen.waitedOn);
    QCOMPARE(window.isVisible(), !logoutGoesOn);
    QVERIFY2(HostFixture::readFile(NavigationFiles::treeFilePath(project)).contains(("'" + lesson + "/1002'").toUtf8()),
             HostFixture::readFile(NavigationFiles::treeFilePath(project)).constData());
    QCOMPARE(told.isEmpty(), !(mayAsk && lesson != typed));
    QCOMPARE(asked, mayAsk && lesson != typed);
    QCOMPARE(framelessQuestion, asked);
}

QTEST_MAIN(TestMainWindowClose)
#include "tst_mainwindow_close.moc"
