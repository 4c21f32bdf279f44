// The player under a private X server, as a teacher uses it: a movie plays, the floating bar
// opens the whiteboard, a stroke and a rectangle are drawn, the mark-screen board draws over
// a still of the movie, and the capture saves a picture. Screenshots of the whole screen go to
// $VEMO_SCREENSHOT_DIR when it is set.
#include "pixelwork.h"
#include "xvfbdisplay.h"

#include "flashcontrol.h"
#include "vemocapturescreenscene.h"
#include "vemocapturescreentoolbar.h"
#include "vemocapturescreenview.h"
#include "vemoflashplayer.h"
#include "vemowhiteboardcountdowndialog.h"
#include "vemowhiteboardscene.h"
#include "vemowhiteboardshapetoolbar.h"
#include "vemowhiteboardtoolbar.h"
#include "vemowhiteboardtoolbarfirst.h"
#include "vemowhiteboardview.h"

#include <QApplication>
#include <QFileDialog>
#include <QGraphicsPixmapItem>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

namespace {

// The colours countColour looks for in screen grabs: two fills of the test movie, and the
// background of the tool bars.
const QRgb movieBlue = qRgb(0x33, 0x66, 0xCC);
const QRgb movieYellow = qRgb(0xFF, 0xCC, 0x00);
const QRgb barColour = qRgb(0x45, 0x49, 0x61);

// Pixels of a strong red, whatever the antialiasing made of a line's edges.
int countRed(const QImage &image, QRect area)
{
    // Clipping keeps image.pixel() inside the image. An area wholly outside leaves an empty
    // rectangle, whose loops never run, so the count is 0.
    area &= image.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            count += qRed(p) > 180 && qGreen(p) < 90 && qBlue(p) < 90;
        }
    }
    return count;
}

// Counts pixels within 8 of the colour in each channel, so movieBlue's red of 0x33 (51) matches 43
// to 59. With no area given, the whole image is searched.
int countColour(const QImage &image, QRgb colour, QRect area = QRect())
{
    // The default is settled before the clipping. The other way round, an area that lies off the
    // image would turn null and count the whole picture instead of nothing.
    if (area.isNull())
        area = image.rect();
    area &= image.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            count += qAbs(qRed(p) - qRed(colour)) <= 8 && qAbs(qGreen(p) - qGreen(colour)) <= 8
                     && qAbs(qBlue(p) - qBlue(colour)) <= 8;
        }
    }
    return count;
}

// Window 0 is the root window, so the grab holds everything on the screen as it is stacked,
// whichever window drew it. Positions in the image are global positions.
QImage screenImage()
{
    return PixelWork::converted(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), QImage::Format_RGB32);
}

// Hidden windows are passed over, because a closed window can live on until the event loop deletes
// it. Returns null when no visible one exists, which the callers check first.
template <typename T> T *openWindow()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *t = qobject_cast<T *>(w); t && t->isVisible())
            return t;
    }
    return nullptr;
}

// A left-button drag in steps, as a hand makes it.
void drag(QWidget *target, const QPoint &from, const QPoint &to, int steps = 12)
{
    QTest::mousePress(target, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing keeps rounding from piling up. From (200, 200) to (450, 300)
        // in 12 steps, the first point is (221, 208) and the twelfth is exactly the end.
        const QPoint p = from + (to - from) * i / steps;
        // A move changes no button, so the button is NoButton, while the held left one is in the
        // buttons; that is how a widget tells a drag from a hover. sendEvent returns after the
        // event is handled.
        QMouseEvent move(QEvent::MouseMove, p, target->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
    }
    QTest::mouseRelease(target, Qt::LeftButton, Qt::NoModifier, to);
}

} // namespace

// One player and one running movie serve all the tests, which QtTest runs in the order they are
// declared. Each test closes the window it opened, since the next one looks at the same screen.
class TestPlayerClassroomX11 : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_shots;
    // Null until initTestCase builds it, so cleanupTestCase can delete it even when the set-up was
    // skipped.
    VEMOFlashPlayer *m_player = nullptr;

    // Takes a fresh grab, not the image a test has just checked. A failed save marks the test as
    // failed but returns from this helper alone, so the calling test runs on.
    void shoot(const QString &name)
    {
        QVERIFY(screenImage().save(QDir(m_shots).filePath(name)));
    }

    QToolButton *firstBarButton(const char *name)
    {
        return m_player->firstToolBar()->findChild<QToolButton *>(QLatin1String(name));
    }

    // The movie's area on the screen.
    QRect movieArea() const
    {
        // In global coordinates, which are also the pixels of screenImage() and of a board
        // covering the screen. The title bar is left out: its height comes off the top and off the
        // 640 of the window.
        return QRect(m_player->mapToGlobal(QPoint(0, VEMOFlashPlayer::titleBarHeight)),
                     QSize(m_player->width(), m_player->height() - VEMOFlashPlayer::titleBarHeight));
    }

private slots:
    void initTestCase()
    {
        // The tests grab a real X screen and read what is on it, so another platform plugin stops
        // the run here.
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        const QString ruffle = QStringLiteral(VEMO_BIN_DIR "/ruffle/ruffle.js");
        if (!QFile::exists(ruffle))
            QSKIP("Ruffle is not installed beside the programs (scripts/install-deps.sh)");
        // Without the variable the pictures go to the temporary directory and vanish with it;
        // captureSavesAPicture compares the two paths to see which case it has.
        m_shots = qEnvironmentVariableIsSet("VEMO_SCREENSHOT_DIR") ? qEnvironmentVariable("VEMO_SCREENSHOT_DIR")
                                                                   : m_tmp.path();
        QDir().mkpath(m_shots);
        VEMOFlashPlayer::setOcxFilePathB(ruffle);
        m_player = new VEMOFlashPlayer;
        m_player->resize(900, 640);
        QVERIFY(m_player->createFlashPlayerWndB());
        m_player->createWhiteboardComponent();
        m_player->show();
        m_player->centerWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_player));
        m_player->play(QStringLiteral(VEMO_TEST_MOVIE_DIR "/shapes.swf"));
    }

    void cleanupTestCase()
    {
        delete m_player;
    }

    void moviePlaysWithTheBarOverIt()
    {
        QImage screen;
        QElapsedTimer waited;
        waited.start();
        // The movie needs an unknown time to load, so the screen is grabbed every 200 ms, for up
        // to a minute. qWait keeps events running meanwhile, and the last grab stays in screen for
        // the checks below.
        do {
            QTest::qWait(200);
            screen = screenImage();
        } while (countColour(screen, movieYellow, movieArea()) < 20000 && waited.elapsed() < 60000);
        shoot(QStringLiteral("1-player.png"));
        QVERIFY2(countColour(screen, movieYellow, movieArea()) > 20000, qPrintable(QString::number(
                     countColour(screen, movieYellow, movieArea()))));
        QVERIFY(countColour(screen, movieBlue, movieArea()) > 100000);
        QVERIFY(m_player->firstToolBar()->isVisible());
        // isVisible() tells what Qt believes; the bar's colour in the grab shows that the bar
        // really lies above the movie.
        QVERIFY(countColour(screen, barColour, m_player->firstToolBar()->frameGeometry()) > 5000);
    }

    void whiteboardStrokeAndRectangle()
    {
        firstBarButton("toolButton_whiteBoard")->click();
        // The click opens the board before it returns, so the board can be looked up at once.
        // QPointer turns null when the board is deleted, which the end of the test waits for.
        QPointer<VEMOWhiteBoardView> view = openWindow<VEMOWhiteBoardView>();
        QVERIFY(view);
        QVERIFY(QTest::qWaitForWindowExposed(view));
        // The board fills the 1280x800 screen, so a point in its viewport has the same coordinates
        // in a screen grab. The rectangles checked below rely on that.
        QCOMPARE(view->size(), QSize(1280, 800));
        QWidget *board = view->viewport();
        drag(board, QPoint(200, 200), QPoint(450, 300));
        view->toolBar()->button("toolButton_toolShape")->click();
        view->shapeToolBar()->findChild<QToolButton *>(QStringLiteral("toolButton_rect"))->click();
        QCOMPARE(view->currentTool(), 4);
        drag(board, QPoint(600, 180), QPoint(850, 380));
        // The shape tool serves for one drag, after which the board is back at tool 3, the one a
        // new board starts with.
        QCOMPARE(view->currentTool(), 3);
        // Each drag is one undo step, however many moves it was made of.
        QCOMPARE(view->whiteBoardScene()->undoStack()->count(), 2);
        QImage screen;
        // Each try grabs the screen anew and the last grab stays in screen for the checks after
        // it. The inner parentheses keep the comma within one macro argument. The area is the
        // drawn one with 10 pixels around it; a 250 by 200 outline one pixel wide has about 900
        // pixels.
        QTRY_VERIFY((screen = screenImage(), countRed(screen, QRect(590, 170, 270, 220)) > 800));
        QVERIFY(countRed(screen, QRect(190, 190, 270, 120)) > 300);
        QVERIFY(countColour(screen, qRgb(0x0F, 0x26, 0x1E)) > 1280 * 800 / 2);
        // The tool bar sits at the bottom centre.
        QVERIFY(countColour(screen, barColour, view->toolBar()->geometry()) > 5000);
        shoot(QStringLiteral("2-whiteboard.png"));
        // The pen's property bar floats above the tool bar.
        view->toolBar()->button("toolButton_toolPen")->click();
        // Gives the property bar time to be painted; this picture is for looking at and nothing in
        // it is checked.
        QTest::qWait(200);
        shoot(QStringLiteral("2b-penbar.png"));
        view->toolBar()->button("toolButton_close")->click();
        // A closed board is deleted from the event loop, not within the click, so the pointer
        // needs a wait.
        QTRY_VERIFY(view.isNull());
    }

    void markScreenDrawsOverTheMovie()
    {
        // Read before the click, because the bar moves onto the board once that is open. The still
        // is searched at this old place.
        const QRect bar = m_player->firstToolBar()->frameGeometry();
        firstBarButton("toolButton_markScreen")->click();
        QPointer<VEMOWhiteBoardView> view = openWindow<VEMOWhiteBoardView>();
        QVERIFY(view);
        QVERIFY(QTest::qWaitForWindowExposed(view));
        auto *still = static_cast<QGraphicsPixmapItem *>(view->whiteBoardScene()->backgroundItem());
        QVERIFY(still);
        // The picture is read from the scene, not from the screen, where the bar is visible again
        // above the board.
        const QImage picture = PixelWork::converted(still->pixmap().toImage(), QImage::Format_RGB32);
        QCOMPARE(picture.size(), QSize(1280, 800));
        QVERIFY(countColour(picture, movieYellow, movieArea()) > 20000);
        // The floating bar was out of the way while the still was taken.
        QVERIFY2(countColour(picture, barColour, bar) < bar.width() * bar.height() / 10,
                 qPrintable(QString::number(countColour(picture, barColour, bar))));
        QVERIFY(m_player->firstToolBar()->isVisible());

        const QRect movie = movieArea();
        // The board covers the screen from its corner, so global points serve as viewport points.
        // The line runs 300 pixels across and 120 down through the movie's centre.
        drag(view->viewport(), movie.center() - QPoint(150, 60), movie.center() + QPoint(150, 60));
        QImage screen;
        QTRY_VERIFY((screen = screenImage(), countRed(screen, movie) > 300));
        // Less yellow is asked for than in the bare still, because the stroke may cover some of
        // it.
        QVERIFY(countColour(screen, movieYellow, movie) > 15000);
        shoot(QStringLiteral("3-markscreen.png"));
        view->toolBar()->button("toolButton_close")->click();
        QTRY_VERIFY(view.isNull());
    }

    void captureSavesAPicture()
    {
        // The player has drawn its movie again where the closed board lay.
        QTRY_COMPARE_WITH_TIMEOUT(countRed(screenImage(), movieArea()), 0, 20000);
        firstBarButton("toolButton_captureScreen")->click();
        QPointer<VEMOCaptureScreenView> view = openWindow<VEMOCaptureScreenView>();
        QVERIFY(view);
        QVERIFY(QTest::qWaitForWindowExposed(view));
        const QRect region(movieArea().topLeft() + QPoint(100, 80), QSize(400, 300));
        // bottomRight() of a QRect lies one pixel inside, at left + 399 for a width of 400. Adding
        // (1, 1) makes the drag span the full 400 by 300.
        drag(view->viewport(), region.topLeft(), region.bottomRight() + QPoint(1, 1));
        QTRY_VERIFY(view->isRegionPicked());
        QTRY_VERIFY(view->toolBar()->isVisible());
        QTest::qWait(200);
        shoot(QStringLiteral("4-capture.png"));

        QString file;
        QTimer filler;
        QElapsedTimer waiting;
        waiting.start();
        // The save button opens a modal dialog and its click does not return until that closes, so
        // the dialog is filled from a timer running in its event loop. An empty file means the
        // work is still to be done.
        connect(&filler, &QTimer::timeout, this, [&]() {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!file.isEmpty() || !dialog || !dialog->isVisible())
                return;
            // Gives up after 20 seconds: rejecting the dialog lets the click return, and the empty
            // file name then fails the test instead of hanging it.
            if (waiting.elapsed() > 20000) {
                dialog->reject();
                return;
            }
            // Typed into the name field, as the teacher does.
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!name)
                return;
            name->setText(m_tmp.filePath(QStringLiteral("captured.png")));
            // The dialog is asked what it would save. Unless that is captured.png in the temporary
            // directory, file stays empty and the next tick tries again.
            const QString chosen = dialog->selectedFiles().value(0);
            if (QFileInfo(chosen).fileName() != QLatin1String("captured.png")
                || QFileInfo(chosen).absolutePath() != QFileInfo(m_tmp.path()).absoluteFilePath())
                return;
            file = chosen;
            // Queued, so this handler has returned before the dialog ends its event loop.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        filler.start(100);
        view->toolBar()->findChild<QToolButton *>(QStringLiteral("toolButton_save"))->click();
        filler.stop();
        QVERIFY(!file.isEmpty());
        QTRY_VERIFY(QFile::exists(file));
        const QImage saved(file);
        QVERIFY(!saved.isNull());
        // Two pixels either way are allowed for the frame of the selection: 398 to 402 wide and
        // 298 to 302 high.
        QVERIFY(qAbs(saved.width() - 400) <= 2 && qAbs(saved.height() - 300) <= 2);
        const QImage savedRgb = PixelWork::converted(saved, QImage::Format_RGB32);
        QVERIFY(countColour(savedRgb, movieYellow) > 10000);
        // The test began by waiting until the earlier stroke had left the screen, so red in the
        // file would have come in during the capture.
        QCOMPARE(countRed(savedRgb, saved.rect()), 0);
        if (m_shots != m_tmp.path())
            QFile::copy(file, QDir(m_shots).filePath(QStringLiteral("5-captured.png")));
        view->close();
        QTRY_VERIFY(view.isNull());
    }

    void countDownAndRollCall()
    {
        firstBarButton("toolButton_countDown")->click();
        QTRY_VERIFY(m_player->countDownDialog()->isVisible());
        QTest::qWait(300);
        shoot(QStringLiteral("6-countdown.png"));
        m_player->countDownDialog()->close();
        QString shot = QDir(m_shots).filePath(QStringLiteral("7-rollcall.png"));
        bool seen = false;
        // Set before the click, which blocks while the modal dialog is open. After half a second
        // the timer takes the picture and closes the dialog; without that the click would never
        // return.
        QTimer::singleShot(500, this, [&]() {
            QWidget *dialog = QApplication::activeModalWidget();
            seen = dialog != nullptr;
            screenImage().save(shot);
            if (dialog)
                dialog->close();
        });
        firstBarButton("toolButton_callTheRoll")->click();
        QVERIFY(seen);
    }
};

int main(int argc, char *argv[])
{
    // The display must be up before QApplication, which connects to it when built. Being declared
    // first, it also goes last. Its size is the 1280 by 800 the tests count on.
    XvfbDisplay display("1280x800x24");
    if (!display.ok()) {
        qWarning("Xvfb could not be started");
        return 1;
    }
    QTemporaryDir channelDir;
    // Qt takes its temporary path from TMPDIR, so the test object's own directory, made further
    // down, lies inside this one.
    qputenv("TMPDIR", channelDir.path().toLocal8Bit());
    FlashControl::initializeBeforeApplication();
    QApplication app(argc, argv);
    // Boards and dialogs come and go throughout, and closing one must not end the application.
    app.setQuitOnLastWindowClosed(false);
    // The teacher's language, as the player starts with it.
    QTranslator chinese;
    // If the translation cannot be loaded the tests still run, since they find the buttons by
    // object name and not by their text.
    if (chinese.load(QStringLiteral(":/resources/translations/vemo_flashplayer_zh_CN.qm")))
        QCoreApplication::installTranslator(&chinese);
    TestPlayerClassroomX11 test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_playerclassroom_x11.moc"
