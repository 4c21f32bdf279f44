// The whiteboard opened from the player as the program makes it (its size from the screen's),
// on a private X server of a common classroom size ($VEMO_TEST_SCREEN, 1600x900 when unset),
// reached by input the server itself makes (XTest), without a window manager and, with
// VEMO_TEST_WINDOW_MANAGER=openbox, under one: nothing of the player covers the board's bars,
// the player's floating bar stays in reach, and a click at the centre of each board button
// does that button's action; each also after a second board was opened over the first and
// closed again. With QT_QPA_PLATFORMTHEME=gtk3 the file boxes are still Qt's own, kept above
// the board. Screenshots go to $VEMO_SCREENSHOT_DIR when it is set.
#include "xtestinput.h"
#include "playerx11.h"
#include "x11testmain.h"

#include "vemocapturescreenview.h"
#include "vemoflashplayer.h"
#include "vemoitemtype.h"
#include "vemotextitem.h"
#include "vemowhiteboard_countdownprogressbar.h"
#include "vemowhiteboard_fontandcolortoolbar.h"
#include "vemowhiteboard_penwidthandcolortoolbar.h"
#include "vemowhiteboard_plaintextedit.h"
#include "vemowhiteboard_plaintexteditframe.h"
#include "vemowhiteboardcalltherolldialog.h"
#include "vemowhiteboardcountdowndialog.h"
#include "vemowhiteboardscene.h"
#include "vemowhiteboardshapetoolbar.h"
#include "vemowhiteboardtoolbar.h"
#include "vemowhiteboardtoolbarfirst.h"
#include "vemowhiteboardview.h"

#include <QApplication>
#include <QFileDialog>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

QRect onScreen(const QWidget *w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// A window shows on the screen over the board: little of its area has the board's colour.
bool showsOverTheBoard(const QWidget *box)
{
    const QRect area = box->frameGeometry() & box->screen()->geometry();
    if (area.isEmpty())
        return false;
    const QImage shot = box->screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    const QRgb board = VEMOWhiteBoardScene::boardColor.rgb();
    int boardPixels = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x)
            boardPixels += (shot.pixel(x, y) & 0xffffff) == (board & 0xffffff);
    }
    return boardPixels < area.width() * area.height() / 5;
}

// Waits for the box a click opens (found by the finder), looks whether the teacher sees it
// over the board, and closes it: also from inside the box's own event loop.
class BoxWatch : public QObject
{
public:
    explicit BoxWatch(std::function<QWidget *()> finder) : m_finder(std::move(finder))
    {
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            QWidget *box = m_finder();
            if (!box || !box->isVisible() || closing)
                return;
            if (!seen.isValid()) {
                seen.start();
                // A box the desktop's file dialog stands in for is never drawn itself.
                drawnByQt = box->windowHandle() && !box->testAttribute(Qt::WA_DontShowOnScreen);
            }
            shown = showsOverTheBoard(box);
            // A box under the board is given time to come up before it counts as hidden.
            if (shown || seen.hasExpired(10000)) {
                closing = true;
                QMetaObject::invokeMethod(box, "close", Qt::QueuedConnection);
            }
        });
        m_timer.start(50);
    }
    QElapsedTimer seen;
    bool shown = false;
    bool drawnByQt = false;
    bool closing = false;

private:
    std::function<QWidget *()> m_finder;
    QTimer m_timer;
};

QWidget *modalFileBox()
{
    return qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
}

// A shown board other than the given one.
VEMOWhiteBoardView *otherBoard(const QWidget *than)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *board = qobject_cast<VEMOWhiteBoardView *>(w);
        if (board && board != than && board->isVisible())
            return board;
    }
    return nullptr;
}

// A row's name after a second board came and went over the first.
const char *const secondBoardSuffix = " after a second board";

} // namespace

class TestPlayerBoardBarsX11 : public QObject
{
    Q_OBJECT

    XTestInput m_input;
    QTemporaryDir m_tmp;
    QString m_shots;
    VEMOFlashPlayer *m_player = nullptr;

    QList<QWidget *> playerFloats() const
    {
        return {m_player->toolBarToggleButton(), m_player->firstToolBar(), m_player->countDownBadge()};
    }

    VEMOWhiteBoardView *openBoardByClick()
    {
        const QToolButton *button =
            m_player->firstToolBar()->findChild<QToolButton *>(QStringLiteral("toolButton_whiteBoard"));
        m_input.click(centreOnScreen(button));
        VEMOWhiteBoardView *view = nullptr;
        [&]() {
            QTRY_VERIFY_WITH_TIMEOUT((view = openWindow<VEMOWhiteBoardView>()) != nullptr, 20000);
            QVERIFY(QTest::qWaitForWindowExposed(view));
            // The floating bar rides on the board.
            QTRY_COMPARE_WITH_TIMEOUT(m_player->firstToolBar()->window(), static_cast<QWidget *>(view), 20000);
        }();
        return QTest::currentTestFailed() ? nullptr : view;
    }

    QToolButton *barButton(const char *name) const
    {
        return m_player->firstToolBar()->findChild<QToolButton *>(QLatin1String(name));
    }

    // A second board over the open one from the floating bar, closed again by its own 退出: the
    // floating bar rides on the older board again, in reach.
    void openAndCloseASecondBoard(VEMOWhiteBoardView *older)
    {
        m_input.click(centreOnScreen(barButton("toolButton_markScreen")));
        QPointer<VEMOWhiteBoardView> newer;
        QTRY_VERIFY_WITH_TIMEOUT((newer = otherBoard(older)) != nullptr, 20000);
        QVERIFY(QTest::qWaitForWindowExposed(newer));
        QTRY_COMPARE_WITH_TIMEOUT(m_player->firstToolBar()->window(), static_cast<QWidget *>(newer), 20000);
        m_input.click(centreOnScreen(newer->toolBar()->button("toolButton_close")));
        QTRY_VERIFY_WITH_TIMEOUT(newer.isNull(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(m_player->firstToolBar()->isVisible(), 20000);
        QVERIFY(QTest::qWaitForWindowExposed(m_player->firstToolBar()->window()));
    }

    // The board the tests below work on, opened by a click on 画板, and on request after a second
    // board came and went over it.
    VEMOWhiteBoardView *openTheBoard(bool secondBoard)
    {
        VEMOWhiteBoardView *view = openBoardByClick();
        if (view && secondBoard)
            openAndCloseASecondBoard(view);
        return QTest::currentTestFailed() ? nullptr : view;
    }

    void shoot(const QString &name)
    {
        const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        QVERIFY(screen.save(QDir(m_shots).filePath(name)));
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(m_input.ok());
        m_shots = qEnvironmentVariableIsSet("VEMO_SCREENSHOT_DIR") ? qEnvironmentVariable("VEMO_SCREENSHOT_DIR")
                                                                   : m_tmp.path();
        QDir().mkpath(m_shots);
        m_player = new VEMOFlashPlayer;
        // The movie's window is a native child, as in the program: the player's other children
        // (the floating bars among them) are then native too.
        auto *stage = new QWidget(m_player);
        stage->setAttribute(Qt::WA_NativeWindow);
        stage->setGeometry(0, VEMOFlashPlayer::titleBarHeight, 200, 100);
        m_player->resizeToSuitableSize();
        m_player->createWhiteboardComponent();
        m_player->show();
        m_player->centerWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_player));
        QTRY_VERIFY_WITH_TIMEOUT(m_player->firstToolBar()->isVisible(), 20000);
        // A minimised count-down: its badge floats too.
        m_player->countDownDialog()->minButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(m_player->countDownBadge()->isVisible(), 20000);
    }

    void cleanupTestCase()
    {
        delete m_player;
    }

    void cleanup()
    {
        while (QPointer<VEMOWhiteBoardView> view = openWindow<VEMOWhiteBoardView>()) {
            view->close();
            QTRY_VERIFY(view.isNull());
        }
        if (QPointer<VEMOCaptureScreenView> capture = openWindow<VEMOCaptureScreenView>()) {
            capture->close();
            QTRY_VERIFY(capture.isNull());
        }
        // The floating bar is the player's again.
        QTRY_VERIFY_WITH_TIMEOUT(m_player->firstToolBar()->isWindow(), 20000);
    }

    // With each of the board's property bars open in turn: the player's arrow, bar and badge
    // keep off them and off the tool bar, on the screen; the arrow still folds the bar.
    void nothingOfThePlayerCoversTheBoardBars_data()
    {
        QTest::addColumn<bool>("secondBoard");
        QTest::newRow("one board") << false;
        QTest::newRow("after a second board") << true;
    }

    void nothingOfThePlayerCoversTheBoardBars()
    {
        QFETCH(bool, secondBoard);
        QPointer<VEMOWhiteBoardView> view = openTheBoard(secondBoard);
        QVERIFY(view);
        const QRect screen = view->screen()->geometry();
        const QList<QPair<const char *, QWidget *>> openers = {
            {nullptr, nullptr},
            {"toolButton_toolPen", view->penToolBar()},
            {"toolButton_toolText", view->fontToolBar()},
            {"toolButton_toolShape", view->shapeToolBar()}};
        for (const auto &opener : openers) {
            if (opener.first)
                view->toolBar()->button(opener.first)->click();
            if (opener.second)
                QVERIFY(opener.second->isVisible());
            for (QWidget *own : {static_cast<QWidget *>(view->toolBar()), opener.second}) {
                if (!own)
                    continue;
                for (QWidget *floating : playerFloats()) {
                    QVERIFY(floating->isVisible());
                    QVERIFY2(!onScreen(floating).intersects(onScreen(own)),
                             qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 covers %6")
                                            .arg(QLatin1String(floating->metaObject()->className()))
                                            .arg(onScreen(floating).x()).arg(onScreen(floating).y())
                                            .arg(floating->width()).arg(floating->height())
                                            .arg(QLatin1String(own->metaObject()->className()))));
                    QVERIFY(screen.contains(onScreen(floating)));
                }
            }
        }
        shoot(secondBoard ? QStringLiteral("board-bars-second.png") : QStringLiteral("board-bars.png"));

        QToolButton *toggle = m_player->toolBarToggleButton();
        const QPoint arrow = toggle->mapToGlobal(toggle->rect().center());
        m_input.click(arrow);
        QTRY_VERIFY_WITH_TIMEOUT(!m_player->isFirstToolBarShown(), 20000);
        QVERIFY(!m_player->firstToolBar()->isVisible());
        // Folded, the arrow stays where it was.
        QCOMPARE(toggle->mapToGlobal(toggle->rect().center()), arrow);
        m_input.click(arrow);
        QTRY_VERIFY_WITH_TIMEOUT(m_player->isFirstToolBarShown(), 20000);
        QTRY_VERIFY(m_player->firstToolBar()->isVisible());
        QCOMPARE(view->whiteBoardScene()->undoStack()->count(), 0);
    }

    void aClickAtAButtonsCentreDoesItsAction_data()
    {
        QTest::addColumn<bool>("secondBoard");
        QTest::addColumn<bool>("onShapeBar");
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<int>("tool");       // the tool after the click; 0: not looked at
        QTest::addColumn<QString>("effect"); // what else the click does
        struct Row { const char *name; bool onShapeBar; const char *button; int tool; const char *effect; };
        const Row rows[] = {
            {"画笔", false, "toolButton_toolPen", 3, "pen bar"},
            {"橡皮擦", false, "toolButton_toolEraser", 2, ""},
            {"选择", false, "toolButton_toolSelect", 1, ""},
            {"形状", false, "toolButton_toolShape", 0, "shape bar"},
            {"文本", false, "toolButton_toolText", 9, "font bar"},
            {"图片", false, "toolButton_toolPixmap", 0, "file box"},
            {"撤销", false, "toolButton_undo", 0, "undo"},
            {"还原", false, "toolButton_redo", 0, "redo"},
            {"清空", false, "toolButton_eraseAll", 0, "erase all"},
            {"保存", false, "toolButton_save", 0, "file box"},
            {"退出", false, "toolButton_close", 0, "close"},
            {"矩形", true, "toolButton_rect", 4, ""},
            {"椭圆", true, "toolButton_ellipse", 5, ""},
            {"等腰三角形", true, "toolButton_isoscelesTriangle", 12, ""},
            {"直角三角形", true, "toolButton_rightAngleTriangle", 13, ""},
            {"线段", true, "toolButton_line", 11, ""},
            {"波浪线", true, "toolButton_wavyLine", 16, ""},
        };
        for (bool secondBoard : {false, true}) {
            for (const Row &row : rows) {
                QTest::addRow("%s%s", row.name, secondBoard ? secondBoardSuffix : "")
                    << secondBoard << row.onShapeBar << QByteArray(row.button) << row.tool << QString(row.effect);
            }
        }
    }

    void aClickAtAButtonsCentreDoesItsAction()
    {
        QFETCH(bool, secondBoard);
        QFETCH(bool, onShapeBar);
        QFETCH(QByteArray, button);
        QFETCH(int, tool);
        QFETCH(QString, effect);
        QPointer<VEMOWhiteBoardView> view = openTheBoard(secondBoard);
        QVERIFY(view);
        VEMOWhiteBoardScene *scene = view->whiteBoardScene();
        // A stroke, for the history buttons.
        const QPoint stroke = view->mapToGlobal(QPoint(view->width() / 3, view->height() / 3));
        m_input.drag(stroke, stroke + QPoint(200, 40));
        QTRY_COMPARE_WITH_TIMEOUT(scene->undoStack()->count(), 1, 20000);
        if (effect == QLatin1String("redo"))
            scene->undo();
        if (effect == QLatin1String("pen bar"))
            view->selectTool(2);
        if (onShapeBar)
            view->toolBar()->button("toolButton_toolShape")->click();

        QWidget *bar = onShapeBar ? static_cast<QWidget *>(view->shapeToolBar()) : view->toolBar();
        auto *target = bar->findChild<QToolButton *>(QLatin1String(button));
        QVERIFY(target && target->isVisible());
        BoxWatch fileBox(modalFileBox);
        m_input.click(centreOnScreen(target));

        if (effect == QLatin1String("close")) {
            QTRY_VERIFY_WITH_TIMEOUT(view.isNull(), 20000);
            return;
        }
        if (tool)
            QTRY_COMPARE_WITH_TIMEOUT(view->currentTool(), tool, 20000);
        if (effect == QLatin1String("pen bar"))
            QTRY_VERIFY_WITH_TIMEOUT(view->penToolBar()->isVisible(), 20000);
        else if (effect == QLatin1String("font bar"))
            QTRY_VERIFY_WITH_TIMEOUT(view->fontToolBar()->isVisible(), 20000);
        else if (effect == QLatin1String("shape bar"))
            QTRY_VERIFY_WITH_TIMEOUT(view->shapeToolBar()->isVisible(), 20000);
        else if (effect == QLatin1String("file box")) {
            QTRY_VERIFY_WITH_TIMEOUT(fileBox.closing, 30000);
            QVERIFY2(fileBox.drawnByQt, "the desktop's own file box stands in for Qt's, which is kept above boards");
            QVERIFY2(fileBox.shown, "the file box is out of sight under the board");
        }
        else if (effect == QLatin1String("undo"))
            QTRY_COMPARE_WITH_TIMEOUT(scene->undoStack()->index(), 0, 20000);
        else if (effect == QLatin1String("redo"))
            QTRY_COMPARE_WITH_TIMEOUT(scene->undoStack()->index(), 1, 20000);
        else if (effect == QLatin1String("erase all"))
            QTRY_COMPARE_WITH_TIMEOUT(scene->undoStack()->count(), 0, 20000);
        // Nothing of the player took the click.
        QVERIFY(m_player->isFirstToolBarShown());
        QVERIFY(view->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 20000);
    }

    // The boxes the floating bar opens over a board show over it (under a window manager they
    // were stacked below it, and the modal roll call left the board frozen).
    void playerBoxesShowOverTheBoard_data()
    {
        QTest::addColumn<bool>("secondBoard");
        QTest::addColumn<QByteArray>("button");
        for (bool secondBoard : {false, true}) {
            const char *suffix = secondBoard ? secondBoardSuffix : "";
            QTest::addRow("点名%s", suffix) << secondBoard << QByteArray("toolButton_callTheRoll");
            QTest::addRow("计时%s", suffix) << secondBoard << QByteArray("toolButton_countDown");
        }
    }

    void playerBoxesShowOverTheBoard()
    {
        QFETCH(bool, secondBoard);
        QFETCH(QByteArray, button);
        QPointer<VEMOWhiteBoardView> view = openTheBoard(secondBoard);
        QVERIFY(view);
        const bool rollCall = button == "toolButton_callTheRoll";
        BoxWatch box([this, rollCall]() -> QWidget * {
            if (rollCall)
                return qobject_cast<VEMOWhiteBoardCallTheRollDialog *>(QApplication::activeModalWidget());
            return m_player->countDownDialog();
        });
        m_input.click(centreOnScreen(m_player->firstToolBar()->findChild<QToolButton *>(QLatin1String(button))));
        QTRY_VERIFY_WITH_TIMEOUT(box.closing, 30000);
        QVERIFY2(box.shown, "the box is out of sight under the board");
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_player->countDownDialog()->isVisible(), 20000);
        // The board answers again.
        m_input.click(centreOnScreen(view->toolBar()->button("toolButton_toolEraser")));
        QTRY_COMPARE_WITH_TIMEOUT(view->currentTool(), 2, 20000);
    }

    // The floating bar's buttons that open a full-screen window open it over the board, which
    // the floating bar then rides on when it is a board.
    void barButtonsOpenTheirWindowsOverTheBoard_data()
    {
        QTest::addColumn<bool>("secondBoard");
        QTest::addColumn<QByteArray>("button");
        for (bool secondBoard : {false, true}) {
            const char *suffix = secondBoard ? secondBoardSuffix : "";
            QTest::addRow("批注%s", suffix) << secondBoard << QByteArray("toolButton_markScreen");
            QTest::addRow("画板%s", suffix) << secondBoard << QByteArray("toolButton_whiteBoard");
            QTest::addRow("截图%s", suffix) << secondBoard << QByteArray("toolButton_captureScreen");
        }
    }

    void barButtonsOpenTheirWindowsOverTheBoard()
    {
        QFETCH(bool, secondBoard);
        QFETCH(QByteArray, button);
        QPointer<VEMOWhiteBoardView> view = openTheBoard(secondBoard);
        QVERIFY(view);
        m_input.click(centreOnScreen(barButton(button.constData())));
        if (button == "toolButton_captureScreen") {
            QPointer<VEMOCaptureScreenView> capture;
            QTRY_VERIFY_WITH_TIMEOUT((capture = openWindow<VEMOCaptureScreenView>()) != nullptr, 20000);
            QVERIFY(QTest::qWaitForWindowExposed(capture));
            capture->close();
            QTRY_VERIFY(capture.isNull());
            return;
        }
        QPointer<VEMOWhiteBoardView> newer;
        QTRY_VERIFY_WITH_TIMEOUT((newer = otherBoard(view)) != nullptr, 20000);
        QVERIFY(QTest::qWaitForWindowExposed(newer));
        QTRY_COMPARE_WITH_TIMEOUT(m_player->firstToolBar()->window(), static_cast<QWidget *>(newer), 20000);
    }

    // One click on 文本 while a text is open ends that text and leaves the text tool on: the
    // next click on the board opens a new text.
    void textButtonEndsAnOpenTextAndStaysOn()
    {
        QPointer<VEMOWhiteBoardView> view = openBoardByClick();
        QVERIFY(view);
        QToolButton *text = view->toolBar()->button("toolButton_toolText");
        m_input.click(centreOnScreen(text));
        QTRY_COMPARE_WITH_TIMEOUT(view->currentTool(), 9, 20000);
        m_input.click(view->mapToGlobal(QPoint(300, 200)));
        QTRY_VERIFY_WITH_TIMEOUT(view->textFrame()->isVisible(), 20000);
        m_input.type(QStringLiteral("ab"));
        QTRY_COMPARE_WITH_TIMEOUT(view->textFrame()->edit()->toPlainText(), QStringLiteral("ab"), 20000);

        m_input.click(centreOnScreen(text));
        QTRY_VERIFY_WITH_TIMEOUT(!view->textFrame()->isVisible(), 20000);
        QCOMPARE(sceneTexts(view->whiteBoardScene()), QStringList{QStringLiteral("ab")});
        QCOMPARE(view->currentTool(), 9);
        QVERIFY(view->fontToolBar()->isVisible());

        m_input.click(view->mapToGlobal(QPoint(500, 300)));
        QTRY_VERIFY_WITH_TIMEOUT(view->textFrame()->isVisible(), 20000);
        QCOMPARE(view->textFrame()->pos(), QPoint(500, 300));
        m_input.type(QStringLiteral("cd"));
        QTRY_COMPARE_WITH_TIMEOUT(view->textFrame()->edit()->toPlainText(), QStringLiteral("cd"), 20000);
        shoot(QStringLiteral("board-text.png"));
    }
};

int main(int argc, char *argv[])
{
    return runOnPrivateDisplay<TestPlayerBoardBarsX11>(argc, argv);
}
#include "tst_playerboardbars_x11.moc"
