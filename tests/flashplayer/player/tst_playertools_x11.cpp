// The player's classroom tools driven through a private X server by input the server itself
// makes (XTest), as a teacher's mouse and keyboard reach them: typing on the whiteboard and in
// the capture, the click that ends a text, and the floating bar's place in the stacking. The
// program runs twice: without a window manager and, with VEMO_TEST_WINDOW_MANAGER=openbox,
// under one.
#include "pixelwork.h"
#include "xtestinput.h"
#include "playerx11.h"
#include "x11testmain.h"

#include "vemocapturescreenscene.h"
#include "vemocapturescreentoolbar.h"
#include "vemocapturescreenview.h"
#include "vemoflashplayer.h"
#include "vemoitemtype.h"
#include "vemotextitem.h"
#include "vemowhiteboard_plaintextedit.h"
#include "vemowhiteboard_plaintexteditframe.h"
#include "vemowhiteboardscene.h"
#include "vemowhiteboardtoolbar.h"
#include "vemowhiteboardtoolbarfirst.h"
#include "vemowhiteboardview.h"

#include <QApplication>
#include <QGraphicsRectItem>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

const QRgb barColour = qRgb(0x45, 0x49, 0x61);

QImage screenImage()
{
    return PixelWork::converted(QGuiApplication::primaryScreen()->grabWindow(0).toImage(), QImage::Format_RGB32);
}

int countColour(const QImage &image, QRgb colour, QRect area)
{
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

// The last pointer move a widget saw, on the screen: input the server made after a click has
// arrived once its move has.
class MoveLog : public QObject
{
public:
    explicit MoveLog(QWidget *watched) { watched->installEventFilter(this); }
    QPoint last;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove)
            last = static_cast<QMouseEvent *>(event)->globalPos();
        return QObject::eventFilter(watched, event);
    }
};

bool underWindowManager()
{
    return !qEnvironmentVariableIsEmpty("VEMO_TEST_WINDOW_MANAGER");
}

} // namespace

class TestPlayerToolsX11 : public QObject
{
    Q_OBJECT

    XTestInput m_input;
    VEMOFlashPlayer *m_player = nullptr;

    QToolButton *firstBarButton(const char *name)
    {
        return m_player->firstToolBar()->findChild<QToolButton *>(QLatin1String(name));
    }

    // The floating bar and its arrow show on the screen, not hidden under another window.
    bool floatingBarsOnScreen()
    {
        const QImage screen = screenImage();
        const QRect bar = m_player->firstToolBar()->frameGeometry();
        const QRect toggle = m_player->toolBarToggleButton()->frameGeometry();
        return countColour(screen, barColour, bar) > bar.width() * bar.height() / 3
               && countColour(screen, barColour, toggle) > toggle.width() * toggle.height() / 2;
    }

    VEMOWhiteBoardView *openBoardByClick()
    {
        m_input.click(centreOnScreen(firstBarButton("toolButton_whiteBoard")));
        VEMOWhiteBoardView *view = nullptr;
        [&]() { QTRY_VERIFY_WITH_TIMEOUT((view = openWindow<VEMOWhiteBoardView>()) != nullptr, 20000); }();
        if (view)
            (void)QTest::qWaitForWindowExposed(view);
        return view;
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(m_input.ok());
        m_player = new VEMOFlashPlayer;
        m_player->resize(900, 640);
        m_player->createWhiteboardComponent();
        m_player->show();
        m_player->centerWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_player));
        QTRY_VERIFY_WITH_TIMEOUT(m_player->firstToolBar()->isVisible(), 20000);
    }

    void cleanupTestCase()
    {
        delete m_player;
    }

    // The bar and its arrow float above the player, also after the teacher clicked the player
    // (which a window manager raises), and above the whiteboard while it is open.
    void floatingBarStaysOnTop()
    {
        QTRY_VERIFY_WITH_TIMEOUT(floatingBarsOnScreen(), 20000);
        m_input.click(m_player->mapToGlobal(QPoint(m_player->width() / 2, m_player->height() / 3)));
        if (underWindowManager())
            QTRY_VERIFY_WITH_TIMEOUT(m_player->isActiveWindow(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(floatingBarsOnScreen(), 20000);

        QPointer<VEMOWhiteBoardView> view = openBoardByClick();
        QVERIFY(view);
        QTRY_VERIFY_WITH_TIMEOUT(floatingBarsOnScreen(), 20000);
        // Reached through the server: the arrow folds the bar away and back.
        m_input.click(centreOnScreen(m_player->toolBarToggleButton()));
        QTRY_VERIFY_WITH_TIMEOUT(!m_player->isFirstToolBarShown(), 20000);
        m_input.click(centreOnScreen(m_player->toolBarToggleButton()));
        QTRY_VERIFY_WITH_TIMEOUT(m_player->isFirstToolBarShown(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(floatingBarsOnScreen(), 20000);
        view->close();
        QTRY_VERIFY(view.isNull());
    }

    // Typed keys reach the whiteboard's text frame; the click that ends the text adds it and
    // does nothing else, and the tool goes back to the one before.
    void whiteboardTakesTypedText_data()
    {
        QTest::addColumn<QByteArray>("toolButton");
        QTest::addColumn<int>("tool");
        QTest::newRow("select") << QByteArray("toolButton_toolSelect") << 1;
        QTest::newRow("eraser") << QByteArray("toolButton_toolEraser") << 2;
        QTest::newRow("pen") << QByteArray("toolButton_toolPen") << 3;
    }

    void whiteboardTakesTypedText()
    {
        QFETCH(QByteArray, toolButton);
        QFETCH(int, tool);
        QPointer<VEMOWhiteBoardView> view = openBoardByClick();
        QVERIFY(view);
        VEMOWhiteBoardScene *scene = view->whiteBoardScene();
        // A stroke where the closing click lands: an eraser there would cut it.
        const QPoint closing = view->mapToGlobal(QPoint(900, 300));
        m_input.drag(closing - QPoint(100, 0), closing + QPoint(100, 0));
        QTRY_COMPARE(scene->undoStack()->count(), 1);

        view->toolBar()->button(toolButton.constData())->click();
        QCOMPARE(view->currentTool(), tool);
        view->toolBar()->button("toolButton_toolText")->click();
        QCOMPARE(view->currentTool(), 9);

        m_input.click(view->mapToGlobal(QPoint(300, 250)));
        QTRY_VERIFY(view->textFrame()->isVisible());
        m_input.type(QStringLiteral("hello 42"));
        QTRY_COMPARE_WITH_TIMEOUT(view->textFrame()->edit()->toPlainText(), QStringLiteral("hello 42"), 20000);

        MoveLog moves(view->viewport());
        m_input.click(closing);
        QTRY_VERIFY(!view->textFrame()->isVisible());
        QTRY_COMPARE(sceneTexts(scene), QStringList{QStringLiteral("hello 42")});
        QCOMPARE(view->currentTool(), tool);
        // Only the text was added: no erasing, no dot of the pen (the click's release has come
        // once a later move has).
        m_input.moveTo(closing + QPoint(30, 30));
        QTRY_COMPARE(moves.last, closing + QPoint(30, 30));
        QCOMPARE(scene->undoStack()->count(), 2);
        // Nor a selection band, which would have taken the stroke under the click.
        QVERIFY(scene->selectedItems().isEmpty());
        QVERIFY(!scene->rubberBand()->scene() || !scene->rubberBand()->isVisible());
        view->close();
        QTRY_VERIFY(view.isNull());
    }

    void captureTakesTypedText()
    {
        m_input.click(centreOnScreen(firstBarButton("toolButton_captureScreen")));
        QPointer<VEMOCaptureScreenView> view;
        QTRY_VERIFY_WITH_TIMEOUT((view = openWindow<VEMOCaptureScreenView>()) != nullptr, 20000);
        QVERIFY(QTest::qWaitForWindowExposed(view));
        const QRect region(view->mapToGlobal(QPoint(300, 200)), QSize(600, 400));
        m_input.drag(region.topLeft(), region.bottomRight());
        QTRY_VERIFY(view->isRegionPicked());
        view->toolBar()->button(QStringLiteral("toolButton_toolText"))->click();
        QCOMPARE(view->currentTool(), VEMOCaptureScreenView::ToolText);

        m_input.click(region.topLeft() + QPoint(50, 50));
        QTRY_VERIFY(view->textEditor()->isVisible());
        m_input.type(QStringLiteral("abc 7"));
        QTRY_COMPARE_WITH_TIMEOUT(view->textEditor()->edit()->toPlainText(), QStringLiteral("abc 7"), 20000);
        MoveLog moves(view->viewport());
        const QPoint closing = region.topLeft() + QPoint(300, 250);
        m_input.click(closing);
        QTRY_VERIFY(!view->textEditor()->isVisible());
        QTRY_COMPARE(sceneTexts(view->captureScreenScene()), QStringList{QStringLiteral("abc 7")});
        QCOMPARE(view->currentTool(), VEMOCaptureScreenView::ToolPen);
        // The closing click drew no dot with the pen (its release has come once a later move
        // has).
        m_input.moveTo(closing + QPoint(30, 30));
        QTRY_COMPARE(moves.last, closing + QPoint(30, 30));
        view->captureScreenScene()->undo();
        QVERIFY(!view->captureScreenScene()->canUndo());
        view->close();
        QTRY_VERIFY(view.isNull());
    }
};

int main(int argc, char *argv[])
{
    return runOnPrivateDisplay<TestPlayerToolsX11>(argc, argv);
}
#include "tst_playertools_x11.moc"
