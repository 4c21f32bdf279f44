/*
 * Checks the frameless windows, dialogs and message boxes by acting on them as a user would and
 * comparing geometry, pixels, signals and return values. Most drags and double clicks are
 * synthetic events sent straight to the window, which makes their effect immediate, while shadow
 * placement and window state may depend on the window system and are often polled. Modal boxes
 * block their caller, so the action that ends them is queued before they open. Tests build their
 * own windows; the exception to this separation is a global flag that the web dialog test sets
 * itself before each step that relies on it.
 */
#include "dropshadowdialog.h"
#include "dropshadowwindow.h"
#include "msgbox.h"
#include "nativewindow.h"
#include "pixelwork.h"
#include "webviewdialog.h"
#include "windowshadow.h"

#include <QApplication>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

// A frameless window with a 40 pixel title bar over a body.
class TitledWindow : public DropShadowWindow
{
public:
    // Without margins the title bar covers y 0 to 39 over the full width. The tests count on this:
    // a press at y 20 lies on the bar, one at y 120 in the body.
    TitledWindow()
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        titlebarWidget = new QWidget(this);
        titlebarWidget->setFixedHeight(40);
        layout->addWidget(titlebarWidget);
        layout->addWidget(new QWidget(this), 1);
        setTitlebar(titlebarWidget);
        resize(400, 300);
    }
    QWidget *titlebarWidget;
};

class TestFramelessWindows : public QObject
{
    Q_OBJECT
private:
    // Mouse events with explicit window and screen positions, sent straight to the window.
    static void send(QWidget *window, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
                     Qt::MouseButtons buttons)
    {
        // The screen position is worked out from where the window is at the moment of sending, so
        // it shifts once the window has moved. Sending to the window itself also skips the child
        // widget that lies under pos.
        QMouseEvent event(type, pos, window->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(window, &event);
    }
    // Press and move are both mapped from the window's starting place, so the window should travel
    // by to - from. By the release the window has already moved, and its screen position therefore
    // lies further on by the same distance; a window that also followed the release would end up
    // in the wrong place.
    static void drag(QWidget *window, const QPoint &from, const QPoint &to, Qt::MouseButton button = Qt::LeftButton)
    {
        send(window, QEvent::MouseButtonPress, from, button, button);
        // A move event has no button of its own; the held one appears only in the button state.
        send(window, QEvent::MouseMove, to, Qt::NoButton, button);
        send(window, QEvent::MouseButtonRelease, to, button, Qt::NoButton);
    }
    // Runs action on the modal box as soon as it is up.
    static void whenModal(const std::function<void(QWidget *)> &action)
    {
        // Must be called before the box is opened. The timer fires inside the event loop that the
        // modal box runs, while the caller is still blocked. The action is copied into the lambda
        // because it runs after this function has returned, and it has to close the box, or the
        // caller stays blocked.
        QTimer::singleShot(0, [action]() {
            QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
            action(QApplication::activeModalWidget());
        });
    }

private slots:
    void dragMovesByTitlebar_data();
    void dragMovesByTitlebar();
    void dragStopsAboveAvailableBottom();
    void maximisedWindowDoesNotMove();
    void doubleClickTogglesMaximised_data();
    void doubleClickTogglesMaximised();
    void shadowFollowsWindow();
    void shadowOnlyAroundAWindowWithEdges_data();
    void shadowOnlyAroundAWindowWithEdges();
    void shadowSnapsBackAfterForeignMove();
    void sameShadowWidthCutsNothing();
    void dialogBaseSharesBehaviour();
    void msgBoxReturnsClickedText();
    void msgBoxClosedReturnsEmpty();
    void msgBoxWithoutButtonsClosesByEscape();
    void msgBoxSecondSetReplacesFirst();
    void msgBoxDraggedByTitleRow();
    void msgBoxShadowOrBorder_data();
    void msgBoxShadowOrBorder();
    void webViewDialogCloseSignalsOnce();
    void webViewDialogButtonPictures();
};

// The second and third rows each change one thing from the first, the place or the button, so a
// failure shows which condition was lost.
void TestFramelessWindows::dragMovesByTitlebar_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("moves");
    QTest::newRow("left press on the title bar") << QPoint(50, 20) << int(Qt::LeftButton) << true;
    QTest::newRow("press below the title bar") << QPoint(50, 120) << int(Qt::LeftButton) << false;
    QTest::newRow("right button on the title bar") << QPoint(50, 20) << int(Qt::RightButton) << false;
}

void TestFramelessWindows::dragMovesByTitlebar()
{
    QFETCH(QPoint, press);
    QFETCH(int, button);
    QFETCH(bool, moves);
    TitledWindow window;
    window.move(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Read back after showing instead of assuming (100, 100), since a window manager may place the
    // window elsewhere.
    const QPoint start = window.pos();
    drag(&window, press, press + QPoint(30, 25), Qt::MouseButton(button));
    QCOMPARE(window.pos(), moves ? start + QPoint(30, 25) : start);
    // Holds for every row: the release ends a drag, and a refused press never began one.
    QVERIFY(!window.isDragging());
}

void TestFramelessWindows::dragStopsAboveAvailableBottom()
{
    TitledWindow window;
    window.move(50, 50);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QRect available = window.screen()->availableGeometry();
    // The pointer goes down by three times the available height, far past the screen's end, but
    // only 30 pixels to the right.
    drag(&window, QPoint(50, 20), QPoint(80, 20 + available.height() * 3));
    // The limit leaves room for the 40 pixel title bar, so the window can still be gripped. With
    // an available area from y 0 to 1079, bottom() is 1079 and the window stops at y 1039.
    QCOMPARE(window.pos().y(), available.bottom() - 40);
    // Sideways nothing is limited here: 50 + (80 - 50) = 80.
    QCOMPARE(window.pos().x(), 80);
}

void TestFramelessWindows::maximisedWindowDoesNotMove()
{
    TitledWindow window;
    window.showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint start = window.pos();
    drag(&window, QPoint(50, 20), QPoint(300, 300));
    QCOMPARE(window.pos(), start);
    QVERIFY(window.isMaximized());
}

// Here allowed is the setting given to the window and toggles the expected result. The last row
// repeats the first with the setting off, so only the setting can make the difference.
void TestFramelessWindows::doubleClickTogglesMaximised_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<bool>("toggles");
    QTest::newRow("left on the title bar") << QPoint(50, 20) << int(Qt::LeftButton) << true << true;
    QTest::newRow("outside the title bar") << QPoint(50, 120) << int(Qt::LeftButton) << true << false;
    QTest::newRow("right button") << QPoint(50, 20) << int(Qt::RightButton) << true << false;
    QTest::newRow("turned off") << QPoint(50, 20) << int(Qt::LeftButton) << false << false;
}

void TestFramelessWindows::doubleClickTogglesMaximised()
{
    QFETCH(QPoint, pos);
    QFETCH(int, button);
    QFETCH(bool, allowed);
    QFETCH(bool, toggles);
    TitledWindow window;
    window.setCanResizeByDoubleClickTitlebar(allowed);
    QCOMPARE(window.canResizeByDoubleClickTitlebar(), allowed);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    send(&window, QEvent::MouseButtonDblClick, pos, Qt::MouseButton(button), Qt::MouseButton(button));
    QCOMPARE(window.isMaximized(), toggles);
    // The second double click restores a window that the first one maximised and leaves the others
    // alone, so each row ends unmaximised.
    send(&window, QEvent::MouseButtonDblClick, pos, Qt::MouseButton(button), Qt::MouseButton(button));
    QVERIFY(!window.isMaximized());
}

void TestFramelessWindows::shadowFollowsWindow()
{
    TitledWindow window;
    window.shadow()->setShadowWidth(14);
    window.move(200, 150);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTRY_VERIFY(window.shadow()->isVisible());
    // The shadow is a window of its own that reaches 14 pixels beyond each side: it starts 14
    // further up and left and is 28 larger in both directions. A 400 x 300 window gets a 428 x 328
    // shadow.
    QTRY_COMPARE(window.shadow()->geometry(), QRect(window.mapToGlobal(QPoint(0, 0)) - QPoint(14, 14),
                                                   window.size() + QSize(28, 28)));
    window.move(260, 180);
    window.resize(500, 350);
    // Move and resize are issued together; the shadow may catch up in steps, so only the final
    // geometry counts, here 528 x 378 for a window of 500 x 350.
    QTRY_COMPARE(window.shadow()->geometry(), QRect(window.mapToGlobal(QPoint(0, 0)) - QPoint(14, 14),
                                                   window.size() + QSize(28, 28)));
    window.close();
    // Checked without waiting: the shadow has to be gone as soon as close() returns, or it would
    // be left standing alone on the screen.
    QVERIFY(!window.shadow()->isVisible());
}

void TestFramelessWindows::shadowOnlyAroundAWindowWithEdges_data()
{
    QTest::addColumn<int>("state");
    QTest::newRow("maximised") << int(Qt::WindowMaximized);
    QTest::newRow("full screen") << int(Qt::WindowFullScreen);
}

// Around a window that fills the screen the band would lie off the screen: a screen-sized
// translucent window drawn for nothing. It comes back with the window's edges.
void TestFramelessWindows::shadowOnlyAroundAWindowWithEdges()
{
    QFETCH(int, state);
    TitledWindow window;
    // Set before the first show, so this covers a window that opens filling the screen; the change
    // made further down covers one that is already visible.
    window.setWindowState(Qt::WindowState(state));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(!window.shadow()->isVisible());
    window.showNormal();
    QTRY_VERIFY(window.shadow()->isVisible());
    window.setWindowState(Qt::WindowState(state));
    QTRY_VERIFY(!window.shadow()->isVisible());
    window.setWindowState(Qt::WindowNoState);
    QTRY_VERIFY(window.shadow()->isVisible());
    // Being visible again is not enough: the shadow must surround the normal geometry, not the one
    // it had or missed while the window filled the screen.
    QTRY_COMPARE(window.shadow()->geometry(), QRect(window.mapToGlobal(QPoint(0, 0)), window.size())
                                                 .adjusted(-window.shadow()->shadowWidth(), -window.shadow()->shadowWidth(),
                                                           window.shadow()->shadowWidth(), window.shadow()->shadowWidth()));
}

void TestFramelessWindows::shadowSnapsBackAfterForeignMove()
{
    TitledWindow window;
    window.move(100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The reference is the place the shadow took by itself, so the test does not depend on the
    // default shadow width.
    const QRect placed = window.shadow()->geometry();
    QSignalSpy moved(window.shadow(), &WindowShadow::movedBySystem);
    window.shadow()->move(-50, -50);   // as the system would move it
    QTRY_VERIFY(moved.count() >= 1);
    QTRY_COMPARE(window.shadow()->geometry(), placed);
    // No loop: placing the shadow back is no foreign move, so what is queued brings no more.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Taken after the queue has been drained once, because the foreign move may be reported more
    // than once. From here on the count must stand still; if putting the shadow back counted as a
    // foreign move, the rounds below would keep raising it.
    const int settled = moved.count();
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    QCOMPARE(moved.count(), settled);
    QCOMPARE(window.shadow()->geometry(), placed);
}

// cutCount() tells how often the picture has been cut up for the shadow. Work is due only when
// width or picture really changes: the first picture makes 1, the same width keeps 1, width 14
// makes 2, and the same picture again keeps 2.
void TestFramelessWindows::sameShadowWidthCutsNothing()
{
    WindowShadow shadow;
    shadow.setShadowImage(QStringLiteral(":/resources/images/wnd_shadow.png"));
    const int cuts = shadow.cutCount();
    QCOMPARE(cuts, 1);
    shadow.setShadowWidth(shadow.shadowWidth());
    QCOMPARE(shadow.cutCount(), cuts);
    shadow.setShadowWidth(14);
    QCOMPARE(shadow.cutCount(), cuts + 1);
    shadow.setShadowImage(QStringLiteral(":/resources/images/wnd_shadow.png"));
    QCOMPARE(shadow.cutCount(), cuts + 1);

    WindowShadow missing;
    missing.setShadowImage(QStringLiteral(":/no/such/picture.png"));
    // A picture that cannot be loaded leaves nothing to cut, so the count stays at 0.
    QCOMPARE(missing.cutCount(), 0);
}

// Repeats drag and shadow on the dialog base, which has to behave like the window base although it
// is a separate class.
void TestFramelessWindows::dialogBaseSharesBehaviour()
{
    DropShadowDialog dialog;
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    auto *layout = new QVBoxLayout(&dialog);
    auto *bar = new QWidget(&dialog);
    bar->setFixedHeight(30);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    // The stretch takes up the remaining height and keeps the 30 pixel bar at the top, where the
    // drag at y 10 expects it.
    layout->addStretch();
    dialog.setTitlebar(bar);
    dialog.resize(300, 200);
    dialog.move(100, 100);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTRY_VERIFY(dialog.shadow()->isVisible());
    const QPoint start = dialog.pos();
    drag(&dialog, QPoint(20, 10), QPoint(60, 30));
    QCOMPARE(dialog.pos(), start + QPoint(40, 20));
    const int w = dialog.shadow()->shadowWidth();
    // Compared after the drag, so this also shows that the shadow followed the dialog.
    QTRY_COMPARE(dialog.shadow()->geometry().topLeft(), dialog.mapToGlobal(QPoint(0, 0)) - QPoint(w, w));
}

void TestFramelessWindows::msgBoxReturnsClickedText()
{
    whenModal([](QWidget *modal) {
        auto *box = qobject_cast<MsgBox *>(modal);
        QVERIFY(box);
        QCOMPARE(box->buttons().size(), 2);
        // Buttons keep the order of the texts passed in, so index 1 is the second text, and that
        // is what showMessage must return.
        QTest::mouseClick(box->buttons().at(1), Qt::LeftButton);
    });
    QCOMPARE(MsgBox::showMessage(nullptr, QStringLiteral("错误"), QStringLiteral("磁盘空间不足"),
                                 {QStringLiteral("否"), QStringLiteral("是")}),
             QStringLiteral("是"));
}

// Closing by the title row's button is no answer. The caller gets an empty string, which differs
// from any button text it passed.
void TestFramelessWindows::msgBoxClosedReturnsEmpty()
{
    whenModal([](QWidget *modal) {
        auto *close = modal->findChild<QToolButton *>(QStringLiteral("toolButton_closeWindow"));
        QVERIFY(close);
        QCOMPARE(close->size(), QSize(30, 30));
        QTest::mouseClick(close, Qt::LeftButton);
    });
    QCOMPARE(MsgBox::showMessage(nullptr, QStringLiteral("Error"), QStringLiteral("Parse Json Error!"),
                                 {QStringLiteral("Yes")}),
             QString());
}

// With no buttons to click, Escape still has to end the box; otherwise showMessage would never
// return. The result is empty, as with the close button.
void TestFramelessWindows::msgBoxWithoutButtonsClosesByEscape()
{
    whenModal([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    QCOMPARE(MsgBox::showMessage(nullptr, QStringLiteral("t"), QStringLiteral("m"), {}), QString());
}

void TestFramelessWindows::msgBoxSecondSetReplacesFirst()
{
    MsgBox box;
    box.setButtons({QStringLiteral("a"), QStringLiteral("b")});
    box.setButtons({QStringLiteral("c")});
    QCOMPARE(box.buttons().size(), 1);
    QCOMPARE(box.buttons().first()->text(), QStringLiteral("c"));
    // Buttons given to deleteLater() remain children until their deferred delete is delivered, and
    // no event loop runs here to do that. Delivering it by hand lets the next line count only what
    // is left.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The close button is a QToolButton and so is not part of this count.
    QCOMPARE(box.findChildren<QPushButton *>().size(), 1);
    QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
}

void TestFramelessWindows::msgBoxDraggedByTitleRow()
{
    MsgBox box;
    box.move(100, 100);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    auto *titleRow = box.findChild<QWidget *>(QStringLiteral("frame_titlebar"));
    QVERIFY(titleRow);
    const QPoint start = box.pos();
    const QPoint grip(10, titleRow->height() / 2);
    // Like send(), but aimed at the title row, because here that child receives the mouse and the
    // box has to move in response.
    auto sendTo = [titleRow](QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, pos, titleRow->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(titleRow, &event);
    };
    sendTo(QEvent::MouseButtonPress, grip, Qt::LeftButton, Qt::LeftButton);
    sendTo(QEvent::MouseMove, grip + QPoint(35, 45), Qt::NoButton, Qt::LeftButton);
    sendTo(QEvent::MouseButtonRelease, grip + QPoint(35, 45), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(box.pos(), start + QPoint(35, 45));

    // A right press does not drag.
    sendTo(QEvent::MouseButtonPress, grip, Qt::RightButton, Qt::RightButton);
    // The grip is relative to the title row, which has moved along with the box, so the press hits
    // the same spot on it as before.
    sendTo(QEvent::MouseMove, grip + QPoint(50, 50), Qt::NoButton, Qt::RightButton);
    QCOMPARE(box.pos(), start + QPoint(35, 45));
}

void TestFramelessWindows::msgBoxShadowOrBorder_data()
{
    QTest::addColumn<bool>("composited");
    QTest::newRow("a compositor runs: a soft shadow") << true;
    QTest::newRow("no compositor: a plain border") << false;
}

// What the box looks like at its edge: with composition a shadow fading out into transparent
// room around the white box; without, the box itself from its first pixel, outlined.
void TestFramelessWindows::msgBoxShadowOrBorder()
{
    QFETCH(bool, composited);
    MsgBox defaults;
    // A new box chooses its look by asking whether composition is available. The other box below
    // is told explicitly, so both looks are tested on whatever desktop runs the test.
    QCOMPARE(defaults.drawsShadow(), NativeWindow::compositingAvailable());

    MsgBox box;
    box.applyShadow(composited);
    box.resize(480, 300);
    // grab() renders the box without showing it. The fixed ARGB32 format makes the alpha of each
    // pixel readable in the same way for both looks.
    const QImage image = PixelWork::converted(box.grab().toImage(), QImage::Format_ARGB32);
    // Samples are taken at half height, away from the corners, so that going along x crosses only
    // the left or right edge.
    const int middle = image.height() / 2;
    QCOMPARE(box.drawsShadow(), composited);
    QCOMPARE(box.testAttribute(Qt::WA_TranslucentBackground), composited);
    auto *frame = box.findChild<QWidget *>(QStringLiteral("frame_background"));
    QVERIFY(frame);
    if (composited) {
        QVERIFY(qobject_cast<QGraphicsDropShadowEffect *>(frame->graphicsEffect()));
        QCOMPARE(frame->geometry(), box.rect().marginsRemoved(QMargins(MsgBox::shadowMargin, MsgBox::shadowMargin,
                                                                       MsgBox::shadowMargin, MsgBox::shadowMargin)));
        // Transparent at the outer edge, a shadow growing darker towards the box, then the box.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        const int outer = qAlpha(image.pixel(2, middle));
        const int inner = qAlpha(image.pixel(MsgBox::shadowMargin - 2, middle));
        // The inner sample, 2 pixels outside the white box, must be clearly visible yet not solid;
        // the upper bound rules out a hard edge passing for a shadow.
        QVERIFY2(outer < inner && inner > 20 && inner < 255,
                 qPrintable(QStringLiteral("alpha %1 -> %2").arg(outer).arg(inner)));
        // qRgb() yields full alpha, so this comparison also proves that the box itself is opaque.
        QCOMPARE(image.pixel(MsgBox::shadowMargin + 20, middle), qRgb(0xFF, 0xFF, 0xFF));
    } else {
        QVERIFY(!frame->graphicsEffect());
        QCOMPARE(frame->geometry(), box.rect());
        // Without a shadow there is no margin: the outline lies in the very first and last pixel
        // columns, and the white starts within it.
        QCOMPARE(image.pixel(0, middle), qRgb(0xB8, 0xB8, 0xB8));
        QCOMPARE(image.pixel(image.width() - 1, middle), qRgb(0xB8, 0xB8, 0xB8));
        QCOMPARE(image.pixel(20, middle), qRgb(0xFF, 0xFF, 0xFF));
    }
}

// Closing emits the signal only while the global flag is set, and clears the flag in doing so. The
// three rounds go from unset (0 signals) to set (1) to a plain reopening, which must leave the
// count at 1.
void TestFramelessWindows::webViewDialogCloseSignalsOnce()
{
    WebViewDialog dialog(QStringLiteral("about:blank"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Lan Xi Tang"));
    QSignalSpy spy(&dialog, &WebViewDialog::showAddKeChengSignal);
    auto *close = dialog.findChild<QToolButton *>(QStringLiteral("toolButton_dialogClose"));
    QVERIFY(close);

    // Set explicitly, since the flag is global and its value would otherwise depend on what ran
    // before.
    g_showAddKeChengPending = false;
    dialog.show();
    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(spy.count(), 0);

    g_showAddKeChengPending = true;
    dialog.show();
    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    QVERIFY(!g_showAddKeChengPending);
    QVERIFY(!dialog.isVisible());

    dialog.show();
    QTest::mouseClick(close, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
}

void TestFramelessWindows::webViewDialogButtonPictures()
{
    WebViewDialog dialog(QStringLiteral("about:blank"));
    auto *maxRestore = dialog.findChild<QToolButton *>(QStringLiteral("toolButton_dialogMaxRestore"));
    auto *minimise = dialog.findChild<QToolButton *>(QStringLiteral("toolButton_dialogMin"));
    QVERIFY(maxRestore && minimise);
    dialog.setGreenTitlebar();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The button shows what a click will do, so a normal window carries the maximise picture and a
    // maximised one the restore picture. The picture is recognised by its file name in the style
    // sheet.
    QTRY_VERIFY(maxRestore->styleSheet().contains(QStringLiteral("btn_window_max.png")));
    QTest::mouseClick(maxRestore, Qt::LeftButton);
    QVERIFY(dialog.isMaximized());
    QTRY_VERIFY(maxRestore->styleSheet().contains(QStringLiteral("btn_window_restore.png")));
    QTest::mouseClick(maxRestore, Qt::LeftButton);
    QTRY_VERIFY(maxRestore->styleSheet().contains(QStringLiteral("btn_window_max.png")));
    // isHidden() is true for a child only if it was hidden itself, so this does not depend on the
    // state of the dialog around it.
    QVERIFY(minimise->isHidden());
    // The title the teacher sees is the label in the title row (the window has no system caption).
    auto *title = dialog.findChild<QLabel *>(QStringLiteral("label_dialogTitle"));
    QVERIFY(title);
    QCOMPARE(title->text(), QStringLiteral("Lan Xi Tang"));
    // One call has to change both the visible label and the window title, so the two cannot drift
    // apart.
    dialog.setTitle(QStringLiteral("预览"));
    QCOMPARE(title->text(), QStringLiteral("预览"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("预览"));
}

int main(int argc, char *argv[])
{
    // Context sharing has to be requested before the QApplication is created; Qt WebEngine relies
    // on it.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestFramelessWindows test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_framelesswindows.moc"
