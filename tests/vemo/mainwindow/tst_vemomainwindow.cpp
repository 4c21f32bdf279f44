/*
 * Runs the main window as a real widget and checks what it tells its page, with no browser
 * involved: a subclass overrides the call that would run a script and stores the text instead.
 * Tests push events in through the page-call dispatcher, application signals, volume lists given
 * to a monitor, or files written to the local course folder. They then read the recorded scripts,
 * the widgets' state and the browser property holding the course list. Tests that count or compare
 * calls clear the recording just before the step they measure. The drive list is a process-wide
 * override, so a test that replaces it must put the empty one back.
 */
#include "../../editor/host/editorwindowfixture.h"
#include "application.h"
#include "browserlibrary.h"
#include "cdatainterface.h"
#include "cdzscourselayoutdialog.h"
#include "cdzseditorpage.h"
#include "cdzswebpagedialog.h"
#include "editorglobals.h"
#include "roundprogressbar.h"
#include "shellglobals.h"
#include "webviewdialog.h"
#include "vemocefviewa.h"
#include "vemomainwindow.h"
#include "vemomainwindowmask.h"
#include "volumemonitor.h"
#include "volumes.h"
#include "windowgeometry.h"
#include "xmlsettings.h"
#include "zipdownloadcontroller.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

// The window with its page calls recorded instead of run in a browser.
class RecordingMainWindow : public VEMOMainWindow
{
public:
    // Scripts in the order they were sent. The list grows until a test clears it, so a count means
    // something only from the last clear on.
    QStringList scripts;
    // The calls of function, without the guard of calls the page may not be ready for.
    QStringList scriptsOf(const QString &function) const
    {
        // For jsSetWindowState the guard turns "typeof jsSetWindowState === 'function' &&
        // jsSetWindowState(1)" into plain "jsSetWindowState(1)". Scripts sent without a guard pass
        // through unchanged, so both kinds compare alike.
        const QString guard = QStringLiteral("typeof %1 === 'function' && ").arg(function);
        QStringList calls;
        // Iterates by value: cutting the guard changes the copy and leaves the recorded script
        // whole for rawScriptsOf.
        for (QString script : scripts) {
            if (script.startsWith(guard))
                script.remove(0, guard.size());
            // The opening parenthesis is part of the match, so a longer function name with the
            // same beginning is not counted.
            if (script.startsWith(function + QLatin1Char('(')))
                calls.append(script);
        }
        return calls;
    }
    // Keeps the guard in the text, for tests that run the script in an engine. It matches the call
    // anywhere in the script, not only at its start.
    QStringList rawScriptsOf(const QString &function) const
    {
        return scripts.filter(function + QLatin1Char('('));
    }

protected:
    // During the base class constructor a virtual call still reaches the base version, so only
    // calls made after construction are recorded here.
    void executePageScript(const QString &script) override { scripts.append(script); }
};

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// table for its namesake, which then runs once for each row.
class TestVEMOMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void constructionLeavesWindowHiddenAndLabelled();
    void volumeArrivalSendsOneCourseList();
    void refusedDiskIsToldOnce();
    void secondInstanceBringsWindowForward();
    void editorContainerRefusedOnSmallScreen();
    void masksFollowTheView();
    void windowStateReachesThePage();
    void pageCallsQuoteTexts();
    void dispatcherNeedsEnoughArguments();
    void onlineChangeReloadsPage();
    void closeButtonQuitsApplication();
    void callsBeforeThePageIsReady_data();
    void callsBeforeThePageIsReady();
    void localCourseChangesReachThePage();
    void movieArrivingAfterItsFoldersIsListed_data();
    void movieArrivingAfterItsFoldersIsListed();
    void extractionSendsTheCourseList();
    void editorHomeRepairsACourseBeforePackingIt();
    void previewGoesWithEveryWayOutOfTheEditor_data();
    void previewGoesWithEveryWayOutOfTheEditor();

private:
    // Shared by the tests and removed with the test object, so each test uses its own folder names
    // below it.
    QTemporaryDir m_dir;
    // Path of an empty file handed to each VolumeMonitor as its mount table.
    QString m_mountTable;
};

void TestVEMOMainWindow::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_mountTable = m_dir.filePath(QStringLiteral("mounts"));
    // Opening for writing creates the file; it stays empty, so the monitors get a path that exists
    // but lists nothing.
    QFile table(m_mountTable);
    QVERIFY(table.open(QIODevice::WriteOnly));
    table.close();
    // No real drive takes part: the catalogue sees only what a test lists.
    Volumes::setVolumeListOverride([]() { return QList<VolumeInfo>(); });
}

void TestVEMOMainWindow::cleanupTestCase()
{
    // Passes an empty function, which takes the override itself away, unlike initTestCase, whose
    // function returns an empty list.
    Volumes::setVolumeListOverride({});
}

void TestVEMOMainWindow::constructionLeavesWindowHiddenAndLabelled()
{
    RecordingMainWindow window;
    QVERIFY(!window.isVisible());
    QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(window.titlebarWidget()->maximumHeight(), 59);
    QVERIFY(homePageUrls[0].endsWith(QStringLiteral("offline_edition/index.html")));
    QVERIFY(QDir::isAbsolutePath(homePageUrls[0]));
    QCOMPARE(window.roundProgressBar()->size(), QSize(96, 96));
    QVERIFY(window.roundProgressBar()->isWindow());
    QVERIFY(!window.roundProgressBar()->isVisible());
    QVERIFY(!window.ydjgWidget()->isWindow());
    // A child of an unshown window is never visible, so isVisible would prove nothing. isHidden
    // tells that the widget itself is hidden and will stay so when the window appears; the masks
    // and test buttons below are asked the same way.
    QVERIFY(window.ydjgWidget()->isHidden());
    QCOMPARE(window.windowMasks().size(), 4);
    for (VEMOMainWindowMask *mask : window.windowMasks())
        QVERIFY(mask->isHidden());
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("label_windowTitle"))->text(), window.windowTitle());
    for (const char *name : {"toolButton_test_about", "toolButton_test_flash", "toolButton_test", "toolButton_openurl",
                             "toolButton_showMyWidget", "toolButton_showWindowMask", "toolButton_showDialog",
                             "toolButton_captureScreen"})
        QVERIFY(window.findChild<QWidget *>(QLatin1String(name))->isHidden());
}

void TestVEMOMainWindow::volumeArrivalSendsOneCourseList()
{
    RecordingMainWindow window;
    VolumeMonitor monitor(nullptr, m_mountTable, m_dir.path());
    window.setVolumeMonitor(&monitor);

    VolumeInfo stick;
    // The folder is not created: this test is about how often the list is sent, not about courses
    // found on the stick.
    stick.rootPath = m_dir.filePath(QStringLiteral("stick"));
    stick.device = QStringLiteral("/dev/sdz1");
    stick.fileSystemType = QStringLiteral("vfat");
    stick.removable = true;

    // Drops anything sent while the window was built and the monitor attached, so the count below
    // belongs to applyVolumes alone.
    window.scripts.clear();
    monitor.applyVolumes({stick});
    QCOMPARE(window.scriptsOf(QStringLiteral("jsSetCourseList")).size(), 1);
    const QString script = window.scriptsOf(QStringLiteral("jsSetCourseList")).first();
    // Bare JSON between the parentheses: the page receives an array.
    const QString argument = script.mid(script.indexOf('(') + 1).chopped(1);
    QVERIFY(QJsonDocument::fromJson(argument.toUtf8()).isArray());
    // Pages that read VEMOObject.cppCourseList get the same list.
    QCOMPARE(BrowserLibrary::objectProperty(QStringLiteral("cppCourseList")).toString(), argument);

    window.scripts.clear();
    monitor.applyVolumes({stick});   // nothing changed: nothing sent
    QCOMPARE(window.scriptsOf(QStringLiteral("jsSetCourseList")).size(), 0);
    monitor.applyVolumes({});        // the stick leaves
    QCOMPARE(window.scriptsOf(QStringLiteral("jsSetCourseList")).size(), 1);
    // Not just one course list but one script in total: the stick's removal calls no other page
    // function.
    QCOMPARE(window.scripts.size(), 1);
}

// A stick whose course descriptor is refused (a folder at its name): the teacher is told once
// while it stays, again once it was taken out and put in; the list reaches the page each time.
void TestVEMOMainWindow::refusedDiskIsToldOnce()
{
    VolumeInfo stick;
    stick.rootPath = m_dir.filePath(QStringLiteral("STICK"));
    stick.device = QStringLiteral("/dev/sdy1");
    stick.fileSystemType = QStringLiteral("vfat");
    stick.removable = true;
    QVERIFY(QDir().mkpath(stick.rootPath + QStringLiteral("/ActivationCourse.txt")));
    // A second volume with the same file system and removable flag but a readable folder with no
    // descriptor, so it gives no reason for a message.
    VolumeInfo other = stick;
    other.rootPath = m_dir.filePath(QStringLiteral("OTHER"));
    other.device = QStringLiteral("/dev/sdx1");
    QVERIFY(QDir().mkpath(other.rootPath));
    QList<VolumeInfo> present;
    // The override reads present by reference, so changing the variable changes what Volumes
    // reports from then on.
    Volumes::setVolumeListOverride([&present]() { return present; });
    // Declared after present and before the window, so it runs once the window is gone and while
    // present still exists. It also runs when a failed check returns early, which keeps the
    // dangling reference away from later tests.
    auto restore = qScopeGuard([] { Volumes::setVolumeListOverride([]() { return QList<VolumeInfo>(); }); });

    RecordingMainWindow window;
    VolumeMonitor monitor(nullptr, m_mountTable, m_dir.path());
    window.setVolumeMonitor(&monitor);
    QStringList told;
    QTimer closer;
    // The message box is modal and holds up whoever opened it, so a polling timer has to answer it
    // from inside the box's own event loop. It notes the text first, then rejects the box; a
    // dialog without label_msg is closed but not counted.
    connect(&closer, &QTimer::timeout, this, [&told]() {
        if (auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            if (auto *label = box->findChild<QLabel *>(QStringLiteral("label_msg")))
                told << label->text();
            box->reject();
        }
    });
    closer.start(10);
    // Whatever the window had queued has run and its box is closed.
    auto settled = [this]() {
        // The flag is set only after a zero timer and then a queued call have run, so calls posted
        // earlier have had their turn. It is needed where the test expects no message, since an
        // absence cannot be waited for.
        bool drained = false;
        QTimer::singleShot(0, this, [&drained]() {
            QMetaObject::invokeMethod(qApp, [&drained]() { drained = true; }, Qt::QueuedConnection);
        });
        QTRY_VERIFY(drained);
        QTRY_VERIFY(!QApplication::activeModalWidget());
    };
    auto apply = [&](const QList<VolumeInfo> &volumes) {
        window.scripts.clear();
        // Set before applyVolumes, so code that asks Volumes while handling the change sees the
        // same drives as the monitor.
        present = volumes;
        monitor.applyVolumes(volumes);
        QCOMPARE(window.scriptsOf(QStringLiteral("jsSetCourseList")).size(), 1);
    };

    apply({stick});
    QTRY_COMPARE(told.size(), 1);
    QVERIFY2(told.first().contains(QStringLiteral("“STICK”")) && told.first().contains(QStringLiteral("ActivationCourse.txt")),
             qPrintable(told.first()));
    // The refused stick stays while another arrives: the list is sent again, but told must remain
    // at one.
    apply({stick, other});
    settled();
    QCOMPARE(told.size(), 1);
    // The stick is missing from this list and back in the next, which counts as taking it out and
    // putting it in, so a second message is due.
    apply({other});
    apply({stick, other});
    QTRY_COMPARE(told.size(), 2);
}

void TestVEMOMainWindow::secondInstanceBringsWindowForward()
{
    auto *app = qobject_cast<Application *>(QCoreApplication::instance());
    QVERIFY(app);
    RecordingMainWindow window;
    window.resize(640, 480);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // A second window takes the focus first; otherwise the main window could already be active and
    // the check would prove nothing.
    QWidget other;
    other.resize(300, 200);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    window.showMinimized();
    QTRY_VERIFY(window.isMinimized());

    // The signal is emitted directly, standing for a second start of the program without launching
    // a process.
    emit app->newAppInstanceRequested();
    QTRY_VERIFY(!window.isMinimized());
    QVERIFY(window.isVisible());
    QVERIFY(!window.isMaximized());
    QTRY_VERIFY(window.isActiveWindow());

    // A maximised window comes back maximised.
    window.showMaximized();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    emit app->newAppInstanceRequested();
    QTRY_VERIFY(window.isActiveWindow());
    QVERIFY(window.isMaximized());
}

void TestVEMOMainWindow::editorContainerRefusedOnSmallScreen()
{
    auto *app = qobject_cast<Application *>(QCoreApplication::instance());
    RecordingMainWindow window;
    const QSize screen = window.screen()->geometry().size();
    // The test is skipped only when both sides are larger. On a 1280 x 768 screen it runs, because
    // the height is not above 768.
    if (screen.width() > 1024 && screen.height() > 768)
        QSKIP("needs a screen of 1024 x 768 or less");
    // Kept to show that a refused opening leaves the stored course id alone and does not take over
    // "c-77".
    const QString courseBefore = app->m_settings->m_courseId;

    QString title;
    QString text;
    // The box blocks the page call below until it is closed, so the answer must be scheduled
    // beforehand. The timer fires inside the box's event loop, copies title and text out and
    // clicks the only button.
    QTimer::singleShot(0, [&]() {
        QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        title = box->windowTitle();
        text = box->text();
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->buttons().first()->text(), QStringLiteral("Yes"));
        box->buttons().first()->click();
    });
    window.onCefViewCallFunction(QStringLiteral("cppShowYdjgWidget"),
                                 {QStringLiteral("200"), QStringLiteral("c-77"), QStringLiteral("u-5")});
    QCOMPARE(title, QStringLiteral("Message"));
    QCOMPARE(text, QStringLiteral("The screen resolution is too low,\n"
                                  "Please use screens with a resolution higher than 1024*768!"));
    QVERIFY(!window.isYdjgWidgetVisible());
    QCOMPARE(window.ydjgWidget()->refreshCount(), 0);
    QCOMPARE(app->m_settings->m_courseId, courseBefore);
}

void TestVEMOMainWindow::masksFollowTheView()
{
    RecordingMainWindow window;
    window.resize(700, 500);
    window.move(20, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.onCefViewCallFunction(QStringLiteral("cppShowWebViewMask"), {QStringLiteral("400")});
    // One argument is too few for a hole with width and height, so the call is ignored.
    QVERIFY(!window.isWindowMaskVisible());
    window.onCefViewCallFunction(QStringLiteral("cppShowWebViewMask"), {QStringLiteral("400"), QStringLiteral("300")});
    QVERIFY(window.isWindowMaskVisible());
    // Worked out anew at each call from the view's current place on the screen, so the same lambda
    // gives the right rectangles before and after the move.
    auto expected = [&window]() {
        return WindowGeometry::maskRects(QRect(window.cefView()->mapToGlobal(QPoint(0, 0)), window.cefView()->size()),
                                         400, 300);
    };
    for (int i = 0; i < 4; ++i)
        QCOMPARE(window.windowMasks().at(i)->geometry(), expected().at(i));
    // The move reaches the window as an event, so the masks are waited for here, while after the
    // page call they must be in place at once.
    window.move(60, 40);
    for (int i = 0; i < 4; ++i)
        QTRY_COMPARE(window.windowMasks().at(i)->geometry(), expected().at(i));
    window.onCefViewCallFunction(QStringLiteral("cppHideWebViewMask"), {});
    QVERIFY(!window.isWindowMaskVisible());
}

void TestVEMOMainWindow::windowStateReachesThePage()
{
    RecordingMainWindow window;
    window.resize(500, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Showing the window may already have reported a state; without the clear, value(0) could be
    // that older call.
    window.scripts.clear();
    window.showMaximized();
    // value(0) gives an empty string while nothing has arrived, so the check can poll without
    // reading past the end. The page gets 1 for maximised and 0 for normal.
    QTRY_COMPARE(window.scriptsOf(QStringLiteral("jsSetWindowState")).value(0), QStringLiteral("jsSetWindowState(1)"));
    window.scripts.clear();
    window.showNormal();
    QTRY_COMPARE(window.scriptsOf(QStringLiteral("jsSetWindowState")).value(0), QStringLiteral("jsSetWindowState(0)"));
    window.scripts.clear();
    // A plain resize changes no state, yet the page is told again.
    window.resize(520, 410);
    QTRY_COMPARE(window.scriptsOf(QStringLiteral("jsSetWindowState")).value(0), QStringLiteral("jsSetWindowState(0)"));
}

void TestVEMOMainWindow::pageCallsQuoteTexts()
{
    RecordingMainWindow window;
    window.scripts.clear();
    // The text holds a quote, a backslash and a line break, the three characters that would end or
    // break a single-quoted script string. Each must arrive escaped, the line break as a backslash
    // and an n.
    window.callPageFunction(QStringLiteral("jsMessageBox"), QStringLiteral("it's \\ done\n"));
    window.callPageFunction(QStringLiteral("jsSetDownloadZipProgress"), 1024, 4096);
    window.callPageFunction(QStringLiteral("jsOnAliPlayerEndReached"));
    QCOMPARE(window.scripts.at(0), QStringLiteral("jsMessageBox('it\\'s \\\\ done\\n')"));
    // Numbers go in without quotes, separated by a comma and a space.
    QCOMPARE(window.scripts.at(1), QStringLiteral("jsSetDownloadZipProgress(1024, 4096)"));
    QCOMPARE(window.scripts.at(2), QStringLiteral("jsOnAliPlayerEndReached()"));
}

void TestVEMOMainWindow::dispatcherNeedsEnoughArguments()
{
    RecordingMainWindow window;
    window.resize(600, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Two arguments are too few: no message box, nothing shown.
    window.onCefViewCallFunction(QStringLiteral("cppShowYdjgWidget"), {QStringLiteral("200"), QStringLiteral("c")});
    QVERIFY(QApplication::activeModalWidget() == nullptr);
    QVERIFY(!window.isYdjgWidgetVisible());
    // An unknown name has no effect to check; the test only needs the call to return.
    window.onCefViewCallFunction(QStringLiteral("cppNoSuchFunction"), {QStringLiteral("1")});
    // Non-numbers read as 0: a zero hole.
    window.onCefViewCallFunction(QStringLiteral("cppShowWebViewMask"), {QStringLiteral("x"), QStringLiteral("y")});
    QVERIFY(window.isWindowMaskVisible());
    // With no hole the first mask takes half the view's width: 600 gives 300, and integer division
    // drops the odd pixel of 601.
    QCOMPARE(window.windowMasks().at(0)->width(), window.cefView()->width() / 2);
    window.hideWindowMask();
}

void TestVEMOMainWindow::onlineChangeReloadsPage()
{
    auto *app = qobject_cast<Application *>(QCoreApplication::instance());
    RecordingMainWindow window;
    window.scripts.clear();
    // Compared right after the emit, with no waiting: the window must tell the page before the
    // signal returns, and exactly once.
    emit app->isNetworkOnlineChanged(false);
    QCOMPARE(window.scriptsOf(QStringLiteral("jsSetIsOnline")), QStringList{QStringLiteral("jsSetIsOnline(false)")});
    emit app->isNetworkOnlineChanged(true);
    QCOMPARE(window.scriptsOf(QStringLiteral("jsSetIsOnline")).last(), QStringLiteral("jsSetIsOnline(true)"));
}

void TestVEMOMainWindow::closeButtonQuitsApplication()
{
    RecordingMainWindow window;
    window.resize(500, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *close = window.findChild<QToolButton *>(QStringLiteral("toolButton_windowClose"));
    QVERIFY(close);
    // The click has to happen while the event loop runs, so it is queued before exec starts.
    QTimer::singleShot(0, close, [close]() { QTest::mouseClick(close, Qt::LeftButton); });
    // Not quit: fail, do not hang. The limit goes with this function: left running, it would
    // end whatever loop a later test runs.
    QTimer giveUp;
    giveUp.setSingleShot(true);
    // Exit code 7 sets the timeout apart from the 0 of a normal quit, so the comparison with exec
    // fails instead of passing by accident.
    connect(&giveUp, &QTimer::timeout, this, []() { QCoreApplication::exit(7); });
    giveUp.start(60000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QVERIFY(!window.isVisible());
}

// The window reports its state and the course list while the page may still be loading:
// a page without the function yet must not get a script error, one with it gets the call.
void TestVEMOMainWindow::callsBeforeThePageIsReady_data()
{
    QTest::addColumn<QString>("function");
    // Qt Test turns the plain literals into QString values, which is what the column is declared
    // to hold.
    QTest::newRow("window state") << "jsSetWindowState";
    QTest::newRow("course list") << "jsSetCourseList";
}

void TestVEMOMainWindow::callsBeforeThePageIsReady()
{
    QFETCH(QString, function);
    RecordingMainWindow window;
    window.resize(500, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Maximising triggers the state report and the signal below the course list. Both happen for
    // each row, and the row chooses which script is examined.
    window.showMaximized();
    emit window.zipDownloads()->extractionFinished();
    QTRY_VERIFY(!window.rawScriptsOf(function).isEmpty());
    const QString script = window.rawScriptsOf(function).last();

    // A fresh engine knows neither function. typeof on an unknown name yields 'undefined' without
    // an error, and && then skips the call; an unguarded call would throw a ReferenceError.
    QJSEngine notReady;
    const QJSValue result = notReady.evaluate(script);
    // Only the first 80 characters are shown, as the course list can be long.
    QVERIFY2(!result.isError(), qPrintable(script.left(80) + QStringLiteral(" -> ") + result.toString()));

    QJSEngine ready;
    // Here the function exists and collects its arguments, so one entry proves that the guard lets
    // the call through exactly once.
    ready.evaluate(QStringLiteral("var got = []; function %1(v) { got.push(v); }").arg(function));
    QVERIFY(!ready.evaluate(script).isError());
    QCOMPARE(ready.evaluate(QStringLiteral("got.length")).toInt(), 1);
}

// A course copied into the local course folder reaches the page without a drive event.
void TestVEMOMainWindow::localCourseChangesReachThePage()
{
    // A course left by an earlier run goes before the window watches the folder.
    const QString folder = QDir(Application::localCourseDir()).filePath(QStringLiteral("6101b"));
    QDir(folder).removeRecursively();
    RecordingMainWindow window;
    window.scripts.clear();

    QVERIFY(QDir().mkpath(folder + QStringLiteral("/flash")));
    QFile swf(folder + QStringLiteral("/flash/start.swf"));
    QVERIFY(swf.open(QIODevice::WriteOnly));
    // FWS is the signature at the start of an uncompressed SWF file; no movie content follows it.
    swf.write("FWS");
    swf.close();
    // The emptiness test comes first because last() must not be called on an empty list. Folder
    // and file may each cause a list, so only the newest is judged.
    QTRY_VERIFY_WITH_TIMEOUT(!window.scriptsOf(QStringLiteral("jsSetCourseList")).isEmpty()
                                 && window.scriptsOf(QStringLiteral("jsSetCourseList")).last().contains(QStringLiteral("6101b")),
                             5000);
    // The test writes no title, so this text shows that the entry carries more than the folder's
    // name.
    QVERIFY(BrowserLibrary::objectProperty(QStringLiteral("cppCourseList")).toString().contains(QStringLiteral("弟子规")));

    window.scripts.clear();
    QVERIFY(QDir(folder).removeRecursively());
    // A new list is required as well: after the clear, "does not contain the course" alone would
    // be no proof that the page was told.
    QTRY_VERIFY_WITH_TIMEOUT(!window.scriptsOf(QStringLiteral("jsSetCourseList")).isEmpty()
                                 && !window.scriptsOf(QStringLiteral("jsSetCourseList")).last().contains(QStringLiteral("6101b")),
                             5000);
}

void TestVEMOMainWindow::movieArrivingAfterItsFoldersIsListed_data()
{
    QTest::addColumn<QString>("course");
    QTest::addColumn<QString>("movieFolder");   // below the course folder
    // An empty movie folder puts start.swf directly into the course folder.
    QTest::newRow("in the course folder") << QStringLiteral("6102a") << QString();
    QTest::newRow("one level below") << QStringLiteral("6103a") << QStringLiteral("flash");
    // The course's own name is repeated inside it, giving 6104a/6104a/flash/start.swf.
    QTest::newRow("two levels below (three below the local folder)") << QStringLiteral("6104a")
                                                                      << QStringLiteral("6104a/flash");
    QTest::newRow("five levels below") << QStringLiteral("6105a") << QStringLiteral("a/b/c/d/e");
}

// A copy makes a course's folders first and its movie last: the list (and what a refreshed page
// reads) gets the course when the movie lands, at any depth, and loses it when it goes.
void TestVEMOMainWindow::movieArrivingAfterItsFoldersIsListed()
{
    QFETCH(QString, course);
    QFETCH(QString, movieFolder);
    const QString folder = QDir(Application::localCourseDir()).filePath(course);
    QDir(folder).removeRecursively();
    // The local course folder must exist before the window is built, so that the window has
    // something to watch from the start.
    QVERIFY(QDir().mkpath(Application::localCourseDir()));
    RecordingMainWindow window;
    // Returns an empty text while no list was sent, so "contains the course" can be polled from
    // the beginning.
    const auto lastList = [&window]() {
        const QStringList lists = window.scriptsOf(QStringLiteral("jsSetCourseList"));
        return lists.isEmpty() ? QString() : lists.last();
    };

    // The folders arrive; the window looks again and lists nothing new.
    window.scripts.clear();
    const QString movieDir = movieFolder.isEmpty() ? folder : folder + QLatin1Char('/') + movieFolder;
    QVERIFY(QDir().mkpath(movieDir + QStringLiteral("/media")));
    // Waits until the folders alone have caused a list. Otherwise the movie could be picked up by
    // that same look, and its later arrival would go untested.
    QTRY_VERIFY_WITH_TIMEOUT(!window.scriptsOf(QStringLiteral("jsSetCourseList")).isEmpty(), 5000);
    QVERIFY(!lastList().contains(course));

    window.scripts.clear();
    QFile swf(movieDir + QStringLiteral("/start.swf"));
    QVERIFY(swf.open(QIODevice::WriteOnly));
    swf.write("FWS");
    swf.close();
    QTRY_VERIFY2_WITH_TIMEOUT(lastList().contains(course), qPrintable(movieDir), 5000);
    QVERIFY(BrowserLibrary::objectProperty(QStringLiteral("cppCourseList")).toString().contains(course));

    window.scripts.clear();
    // Only the movie goes; its folders remain. The course must still leave the list, so the folder
    // alone does not count as a course.
    QVERIFY(QFile::remove(movieDir + QStringLiteral("/start.swf")));
    QTRY_VERIFY_WITH_TIMEOUT(!window.scriptsOf(QStringLiteral("jsSetCourseList")).isEmpty() && !lastList().contains(course),
                             5000);
    QVERIFY(!BrowserLibrary::objectProperty(QStringLiteral("cppCourseList")).toString().contains(course));
    // Leaves nothing in the local course folder for the next row or the next run to find.
    QVERIFY(QDir(folder).removeRecursively());
}

void TestVEMOMainWindow::extractionSendsTheCourseList()
{
    RecordingMainWindow window;
    window.scripts.clear();
    emit window.zipDownloads()->extractionFinished();
    QCOMPARE(window.scriptsOf(QStringLiteral("jsSetCourseList")).size(), 1);
}

// The editor home the window holds packs a course only as the editor's openings find it: the new
// file of a save cut off before its journal is thrown away first, not packed.
void TestVEMOMainWindow::editorHomeRepairsACourseBeforePackingIt()
{
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("修复课程"));
    const QString tree = project + QStringLiteral("/vemoyw/js/json.js");
    QVERIFY(QDir().mkpath(QFileInfo(tree).absolutePath()));
    // Writes the file and its .new twin but no journal, the state of a save cut off before it was
    // complete.
    for (const QString &path : {tree, tree + QStringLiteral(".new")}) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("mlData = {}");
    }
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("out"))));

    RecordingMainWindow window;
    CDzsCourseLayoutDialog *list = window.ydjgWidget()->courseLayoutDialog();
    // projectCourse is a global shared with the editor. Replacing it whole first keeps fields of
    // an earlier course out of this export.
    projectCourse = struProjectCourse();
    projectCourse.project_id = 4711;
    projectCourse.name = QStringLiteral("修复课程");
    // Created before the export starts, so a signal sent straight away is not missed.
    QSignalSpy ended(list, &CDzsCourseLayoutDialog::zipTransferFinished);
    list->exportCourse(project, dir.filePath(QStringLiteral("out")));
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 30000);
    QCOMPARE(ended.first().first().toBool(), true);
    // The leftover is gone from the project itself, not merely left out of the copy; the two
    // checks after it look at the exported course.
    QVERIFY(!QFileInfo::exists(tree + QStringLiteral(".new")));
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("out/修复课程/vemoyw/js/json.js"))));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("out/修复课程/vemoyw/js/json.js.new"))));
}

// The editor's 预览 is a window of its own above the main window. Whichever way the teacher
// leaves the editor, it goes with it and takes no clicks of the pages she goes to: the editor's
// 返回 and 返回主页, and the page's 关闭课件编辑器 and its sections (我的课程, 本机课程,
// 课程包下载), which hide the editor through cppHideYdjgWidget.
void TestVEMOMainWindow::previewGoesWithEveryWayOutOfTheEditor_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("templatePreview");   // the 预览 of a template in 新建课件 instead
    // "back" and "home" are words of this test that select a signal. Any other way is passed to
    // the dispatcher as the function name, so it must be spelled as the page calls it.
    QTest::newRow("返回") << "back" << false;
    QTest::newRow("返回主页") << "home" << false;
    QTest::newRow("关闭课件编辑器, a section of the page") << "cppHideYdjgWidget" << false;
    QTest::newRow("a template's preview, a section of the page") << "cppHideYdjgWidget" << true;
}

void TestVEMOMainWindow::previewGoesWithEveryWayOutOfTheEditor()
{
    QFETCH(QString, way);
    QFETCH(bool, templatePreview);
    // Data requests get one fixed reply with an empty Info list, so the editor opens without a
    // server. The source is process-wide and is taken away at the end.
    CDataInterface::setReplySource([](int, const struSqlParam &) { return QStringLiteral("{\"Code\":0,\"Info\":[]}"); });
    // The way is part of the path, so the different ways work on separate folders; the last two
    // rows have the same way and share one.
    const QString project = m_dir.filePath(QStringLiteral("preview/") + way + QStringLiteral("/测试课程"));
    QVERIFY(EditorWindowFixture::write(project));
    RecordingMainWindow window;
    window.resize(1280, 800);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    CDzsWebPageDialog *home = window.ydjgWidget();
    home->show();
    // The course must be chosen before the signal that opens the editor, which is expected to be
    // showing as soon as the emit returns.
    EditorWindowFixture::chooseCourse(project);
    emit home->courseLayoutDialog()->showDzsMainSignal();
    QVERIFY(home->isEditorShown());
    CDzsEditorPage *editor = home->dianZiShuMainDialog();

    QWidget *press = editor->findChild<QWidget *>(QStringLiteral("label_yulan"));
    QVERIFY(press);
    // A QPointer turns null if leaving the editor deletes the preview, so the later checks accept
    // a deleted window as well as a hidden one.
    QPointer<WebViewDialog> preview;
    if (templatePreview) {
        // A template's preview is opened by the container and found below it; the editor's own
        // preview is found below the editor page.
        home->showWebPageView(QUrl::fromLocalFile(project + QStringLiteral("/vemoyw/index.html")).toString());
        preview = home->findChild<WebViewDialog *>();
    } else {
        QTest::mouseClick(press, Qt::LeftButton, {}, QPoint(5, 5));
        preview = editor->findChild<WebViewDialog *>();
    }
    QVERIFY(preview);
    QVERIFY(QTest::qWaitForWindowExposed(preview));

    if (way == QLatin1String("back"))
        emit editor->dzsWebPageHomeSignal();
    else if (way == QLatin1String("home"))
        emit editor->mainWidgetPageHomeSignal();
    else
        window.onCefViewCallFunction(way, {});
    // No waiting: the preview must be gone when the signal or page call returns.
    QVERIFY(!preview || !preview->isVisible());
    // Looks for the window a click in the middle would reach. If the preview was deleted, data()
    // is null and the line asks that some window of the program is found there.
    QVERIFY(QApplication::topLevelAt(window.geometry().center()) != preview.data());

    // Opened again, it is there again.
    if (way == QLatin1String("cppHideYdjgWidget") && !templatePreview) {
        // Hiding through the page leaves the editor open inside its container, so showing the
        // container is enough, with no new opening signal. The old press pointer still serves
        // because the editor page is the same object.
        home->show();
        QVERIFY(home->isEditorShown());
        QTest::mouseClick(press, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(editor->findChild<WebViewDialog *>());
        QTRY_VERIFY(editor->findChild<WebViewDialog *>()->isVisible());
    }
    CDataInterface::setReplySource({});
}

int main(int argc, char *argv[])
{
    // Qt requires this attribute to be set before the application object is created.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The project's own class, not a plain QApplication: tests cast the instance to it, emit its
    // signals and read its settings.
    Application app(argc, argv);
    TestVEMOMainWindow test;
    // The result is the number of failed tests, so the process ends with 0 only when none failed.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_vemomainwindow.moc"
