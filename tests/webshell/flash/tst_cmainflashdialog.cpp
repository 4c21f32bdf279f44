// The web shell's Flash window: its answers to movie calls, its sizes, one answer per call
// however many movies it plays, and the offer to fetch the Flash player.
#include "cmainflashdialog.h"
#include "configini.h"
#include "dialogrunner.h"
#include "flashcontrol.h"
#include "flashwindow.h"
#include "flashxml.h"
#include "qaxwidget.h"
#include "servicesettings.h"
#include "webshellglobals.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include <sys/stat.h>

// Stands in for the browser: QDesktopServices calls open() by its name, so it has to be a slot of
// a QObject.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }
};

// Drives real CMainFlashDialog windows, a new one in each test that plays a movie. The current
// folder, the control code path, the dialog runner and the g_ variables belong to the whole
// process, so a change in one test is seen by those after it, which Qt Test runs in declaration
// order.
class TestCMainFlashDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void answers_data();
    void answers();
    void restoreSize_data();
    void restoreSize();
    void missingFlashOffersThePlayer_data();
    void missingFlashOffersThePlayer();
    void playsAndAnswersEachCallOnce();
    void movieClosesTheWindow();
    void sizesAndButtons();
    void movieThatCannotBePlayed();
    void windowIconReadAsAnyPicture_data();
    void windowIconReadAsAnyPicture();

private:
    QTemporaryDir m_dir;
};

void TestCMainFlashDialog::initTestCase()
{
    QDir::setCurrent(m_dir.path());
    // Put into the environment before reload(), so that the settings take it up; the player page's
    // address is later expected on this host.
    qputenv("VEMO_PLATFORM_WEBSHELL_HOME", "http://platform.example/webshell/index.html");
    ServiceSettings::instance().reload();
}

void TestCMainFlashDialog::answers_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("answer");
    QTest::newRow("isReady") << R"(<invoke name="isReady" returntype="xml"><arguments></arguments></invoke>)" << "<true />";
    QTest::newRow("setSWFIsReady") << R"(<invoke name="setSWFIsReady" returntype="xml"></invoke>)" << "<string>123</string>";
    // The words are looked for in the whole request, not just in the name attribute: an argument
    // isReady is enough, and it goes before flashClose.
    QTest::newRow("isReady and flashClose: isReady wins")
        << R"(<invoke name="flashClose"><arguments><string>isReady</string></arguments></invoke>)" << "<true />";
    QTest::newRow("case counts") << R"(<invoke name="IsReady"></invoke>)" << "";
    QTest::newRow("setStatus: no answer") << R"(<invoke name="setStatus"></invoke>)" << "";
}

void TestCMainFlashDialog::answers()
{
    QFETCH(QString, request);
    QFETCH(QString, answer);
    QCOMPARE(CMainFlashDialog::answerFor(request), answer);
}

// The large screens get a fixed 1440 x 900. The smaller ones match 98% of the width and 90% of the
// height, rounded down: 1366 * 0.98 = 1338.68 and 768 * 0.9 = 691.2 give 1338 x 691.
void TestCMainFlashDialog::restoreSize_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("size");
    QTest::newRow("1920 x 1080") << QSize(1920, 1080) << QSize(1440, 900);
    QTest::newRow("2560 x 1440") << QSize(2560, 1440) << QSize(1440, 900);
    QTest::newRow("1366 x 768") << QSize(1366, 768) << QSize(1338, 691);
    QTest::newRow("1280 x 1024") << QSize(1280, 1024) << QSize(1254, 921);
}

void TestCMainFlashDialog::restoreSize()
{
    QFETCH(QSize, screen);
    QFETCH(QSize, size);
    QCOMPARE(CMainFlashDialog::restoreSize(screen), size);
}

// Without the Flash control the window offers to fetch the player; its OK opens the player
// page and, offline, records that disk courses must use their launcher programs.
void TestCMainFlashDialog::missingFlashOffersThePlayer_data()
{
    QTest::addColumn<QString>("internet");
    QTest::addColumn<QString>("flashStatus");   // p3 afterwards
    QTest::newRow("offline") << "0" << "1";
    QTest::newRow("online") << "1" << "";
}

void TestCMainFlashDialog::missingFlashOffersThePlayer()
{
    QFETCH(QString, internet);
    QFETCH(QString, flashStatus);
    // Otherwise the p3 written in the offline row would still be there in the online row, which
    // expects none.
    QFile::remove(ConfigIni::filePath());
    g_strInternetState = internet;
    g_iFlashStatus = 0;
    // With no file at this path the control stays null, as on a machine without the player.
    QAxWidget::setControlCodePath(m_dir.filePath(QStringLiteral("no-such/ruffle.js")));
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "open");
    QStringList messages;
    // Takes the place of showing the box and waiting for a person: it notes the labels that
    // mention Flash and clicks OK itself. It holds references to local variables, so it must be
    // removed before they go.
    DialogRunner::setRunner([&](QDialog *box) {
        for (QLabel *label : box->findChildren<QLabel *>())
            if (label->text().contains(QStringLiteral("Flash")))
                messages << label->text();
        if (auto *ok = box->findChild<QPushButton *>(QStringLiteral("pushButton_ok")))
            ok->click();
        return 0;
    });
    CMainFlashDialog dialog;
    dialog.playMovie(QStringLiteral(VEMO_TEST_MOVIE_DIR "/shapes.swf"));
    // The runner, the URL handler and the code path are put back before the first check, because a
    // failed QCOMPARE returns at once and would leave them set for later tests.
    DialogRunner::setRunner({});
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QAxWidget::setControlCodePath(QStringLiteral(VEMO_RUFFLE_CODE));

    QCOMPARE(messages, QStringList{QStringLiteral("Flash插件未找到，是否前往修复")});
    QCOMPARE(catcher.urls, QList<QUrl>{QUrl(QStringLiteral("http://platform.example/flashplayer.aspx"))});
    QCOMPARE(ConfigIni::read(QStringLiteral("p3")), flashStatus);
    // An empty string converts to 0, the value set above, so the online row checks that the status
    // was left alone.
    QCOMPARE(g_iFlashStatus, flashStatus.toInt());
    QVERIFY(dialog.control()->isNull());
}

// protocol.swf reports what it got: isReady and setSWFIsReady answered as this window does, the
// user type through cSharpCallFlash (at load and on Loading) and outputtttttt (on setStatus).
// A second movie in the open window is answered once per call all the same.
void TestCMainFlashDialog::playsAndAnswersEachCallOnce()
{
    // QSKIP returns from the test, so a machine without Ruffle reports a skip instead of waiting
    // out the 60 seconds.
    if (!QFile::exists(QStringLiteral(VEMO_RUFFLE_CODE)))
        QSKIP("Ruffle is not installed beside the programs (scripts/install-deps.sh)");
    g_iUserType = 1;
    CMainFlashDialog dialog;
    QStringList reports;
    auto watch = [&]() {
        connect(dialog.control(), &QAxWidget::FlashCall, this, [&reports](const QString &request) {
            QString name;
            QJsonArray args;
            if (FlashXml::parseInvoke(request, &name, &args) && name == QLatin1String("report"))
                reports << args.at(0).toString();
        }, Qt::UniqueConnection);
    };
    dialog.playMovie(QStringLiteral(VEMO_TEST_MOVIE_DIR "/protocol.swf"));
    // control() is read at this moment, so playMovie has to come first.
    watch();
    dialog.show();
    QTRY_VERIFY_WITH_TIMEOUT(reports.contains(QStringLiteral("done")), 60000);
    QVERIFY2(reports.contains(QStringLiteral("isReady=true")), qPrintable(reports.join(QLatin1Char('|'))));
    QVERIFY(reports.contains(QStringLiteral("setSWFIsReady=123")));
    QCOMPARE(reports.count(QStringLiteral("outputtttttt:1")), 1);
    // This one is sent at load and again on Loading, so it is not held to a count of one.
    QVERIFY(reports.contains(QStringLiteral("cSharpCallFlash:1")));
    QVERIFY(dialog.isMaxSize());
    QCOMPARE(dialog.geometry(), dialog.screen()->geometry());

    // Otherwise the first movie's "done" would end the next wait at once. watch() is not called
    // again: reports still arrive because the open window keeps its control.
    reports.clear();
    dialog.playMovie(QStringLiteral(VEMO_TEST_MOVIE_DIR "/protocol.swf"));
    QTRY_VERIFY_WITH_TIMEOUT(reports.contains(QStringLiteral("done")), 60000);
    QCOMPARE(reports.count(QStringLiteral("outputtttttt:1")), 1);
    QCOMPARE(reports.count(QStringLiteral("isReady=true")), 1);
    dialog.close();
    QVERIFY(dialog.control() == nullptr);
}

void TestCMainFlashDialog::movieClosesTheWindow()
{
    if (!QFile::exists(QStringLiteral(VEMO_RUFFLE_CODE)))
        QSKIP("Ruffle is not installed beside the programs (scripts/install-deps.sh)");
    CMainFlashDialog dialog;
    dialog.playMovie(QStringLiteral(VEMO_TEST_MOVIE_DIR "/close.swf"));
    dialog.show();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 60000);
    // A close asked for by the movie drops the control just as close() does, but the dialog object
    // can play again.
    QVERIFY(dialog.control() == nullptr);
    // The window is reused by the next movie, with a new control and bar.
    dialog.playMovie(QStringLiteral(VEMO_TEST_MOVIE_DIR "/shapes.swf"));
    QVERIFY(dialog.control() && !dialog.control()->isNull());
    QVERIFY(dialog.buttonBar());
}

void TestCMainFlashDialog::sizesAndButtons()
{
    if (!QFile::exists(QStringLiteral(VEMO_RUFFLE_CODE)))
        QSKIP("Ruffle is not installed beside the programs (scripts/install-deps.sh)");
    CMainFlashDialog dialog;
    dialog.playMovie(QStringLiteral(VEMO_TEST_MOVIE_DIR "/shapes.swf"));
    dialog.show();
    const QRect screen = dialog.screen()->geometry();
    // At full size the bar stands in from the corner: on a screen 1920 wide it runs from 1810 to
    // 1880, 40 short of the edge. At the restore size it sits right in the corner.
    QCOMPARE(dialog.buttonBar()->geometry(), QRect(screen.width() - 110, 10, 70, 20));
    dialog.btnMaxClicked();
    const QSize restore = CMainFlashDialog::restoreSize(screen.size());
    QVERIFY(!dialog.isMaxSize());
    QCOMPARE(dialog.geometry().size(), restore);
    QCOMPARE(dialog.buttonBar()->geometry(), QRect(restore.width() - 70, 0, 70, 20));
    QVERIFY(dialog.buttonBar()->findChild<QPushButton *>(QStringLiteral("pushButton_max"))->styleSheet().contains(
        QLatin1String("playNormal.png")));
    dialog.btnMaxClicked();
    QVERIFY(dialog.isMaxSize());
    QCOMPARE(dialog.geometry(), QRect(0, 0, screen.width(), screen.height()));
    dialog.setWindowState(Qt::WindowFullScreen);
    // The window may undo the state only while events are handled, so the check has to poll.
    QTRY_VERIFY(!(dialog.windowState() & Qt::WindowFullScreen));   // turned back at once
    dialog.btnCloseClicked();
    QVERIFY(!dialog.isVisible());
}

// A file that is no movie: the window says in Chinese that the courseware cannot be played,
// where the emulator would show its English error panel.
void TestCMainFlashDialog::movieThatCannotBePlayed()
{
    if (!QFile::exists(QStringLiteral(VEMO_RUFFLE_CODE)))
        QSKIP("Ruffle is not installed beside the programs (scripts/install-deps.sh)");
    QFile bad(m_dir.filePath(QStringLiteral("bad.swf")));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("<html>not a movie</html>");
    bad.close();
    CMainFlashDialog dialog;
    dialog.playMovie(bad.fileName());
    dialog.show();
    QVERIFY(dialog.control() && dialog.control()->flashWindow());
    FlashWindow *window = dialog.control()->flashWindow();
    // wait() counts only a signal sent while it waits, so nothing between show() and the wait
    // should run the event loop.
    QSignalSpy failed(window, &FlashWindow::movieFailed);
    QVERIFY(failed.wait(30000));
    // The answer goes to a value that outlives a late callback.
    auto shown = QSharedPointer<QString>::create();
    // Each try asks the page again and then compares. The answer comes in a later turn of the
    // event loop, so the first compare can still see the empty string.
    QTRY_VERIFY_WITH_TIMEOUT((window->view()->page()->runJavaScript(QStringLiteral("flashHost.failureShown()"),
                                                                    [shown](const QVariant &v) { *shown = v.toString(); }),
                              *shown == FlashWindow::movieFailureText()),
                             10000);
    // The compare above is against the window's own text; this one pins the wording itself.
    QVERIFY(shown->contains(QStringLiteral("课件无法播放")));
    dialog.close();
}

int main(int argc, char *argv[])
{
    // Keep this ahead of QApplication: it is the setup that has to be done before the application
    // object exists.
    FlashControl::initializeBeforeApplication();
    QApplication app(argc, argv);
    QAxWidget::setControlCodePath(QStringLiteral(VEMO_RUFFLE_CODE));
    TestCMainFlashDialog test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_cmainflashdialog.moc"

void TestCMainFlashDialog::windowIconReadAsAnyPicture_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a picture") << "picture";
    QTest::newRow("a pipe at its name") << "pipe";
}

// The window's icon is a file named from the current folder: a pipe there (nobody ever writes
// into it) is not waited on.
void TestCMainFlashDialog::windowIconReadAsAnyPicture()
{
    QFETCH(QString, kind);
    QTemporaryDir top;
    // The dialog is made with program/bin as the current folder, so its icon lies two levels up
    // and then down this path.
    const QString folder = top.filePath(QStringLiteral("Tamberlin_res/resource/image/main"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(QDir().mkpath(top.filePath(QStringLiteral("program/bin"))));
    if (kind == QLatin1String("pipe")) {
        // Opening a pipe to read normally blocks until someone opens it to write, so a plain read
        // of the icon would hang the test.
        QCOMPARE(::mkfifo(QFile::encodeName(folder + QStringLiteral("/logo.png")).constData(), 0600), 0);
    } else {
        QImage logo(32, 32, QImage::Format_RGB32);
        logo.fill(Qt::red);
        QVERIFY(logo.save(folder + QStringLiteral("/logo.png")));
    }
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(top.filePath(QStringLiteral("program/bin"))));
    {
        CMainFlashDialog dialog;
        // The picture row shows that the path is right; without it the pipe row would also pass if
        // the icon were never looked for.
        QCOMPARE(dialog.windowIcon().isNull(), kind == QLatin1String("pipe"));
    }
    // The old folder comes back before top is deleted, so the process is not left in a folder that
    // is gone.
    QVERIFY(QDir::setCurrent(before));
}
