// The capture on a real X server with two test windows: the window list, picking a window by
// hovering, the tool bar under the picked window, and finish putting the picture on the
// clipboard. Screenshots of the steps go to VEMO_SCREENSHOT_DIR when it is set.
#include "toplevelwindows.h"
#include "vemocapturescreenscene.h"
#include "vemocapturescreentoolbar.h"
#include "vemocapturescreenview.h"
#include "vemowhiteboard_plaintextedit.h"
#include "vemowhiteboard_plaintexteditframe.h"
#include "xvfbdisplay.h"

#include <QApplication>
#include <QClipboard>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

QWidget *testWindow(const QString &title, const QColor &colour, const QRect &geometry)
{
    auto *w = new QWidget;
    w->setWindowTitle(title);
    w->setAutoFillBackground(true);
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, colour);
    w->setPalette(palette);
    w->setGeometry(geometry);
    w->show();
    return w;
}

// Opened as vemo opens the capture, with the save dialog answered by the test.
class SavingView : public VEMOCaptureScreenView
{
public:
    QString saveAnswer;

protected:
    QString chooseSaveFile() override { return saveAnswer; }
};

void screenshot(QWidget *w, const char *name)
{
    const QString dir = qEnvironmentVariable("VEMO_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        w->grab().save(dir + QLatin1Char('/') + QLatin1String(name));
}

} // namespace

class TestCaptureViewX11 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void windowListFromTheRootTree();
    void hoverPicksWindowAndFinishCopies();
    void openTextIsInWhatTheButtonsDeliver_data();
    void openTextIsInWhatTheButtonsDeliver();

private:
    QWidget *m_red = nullptr;
    QWidget *m_blue = nullptr;
    const QRect m_redGeometry{100, 100, 300, 200};
    const QRect m_blueGeometry{500, 150, 320, 240};
};

void TestCaptureViewX11::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    m_red = testWindow(QStringLiteral("red"), QColor(220, 40, 40), m_redGeometry);
    m_blue = testWindow(QStringLiteral("blue"), QColor(40, 60, 220), m_blueGeometry);
    QVERIFY(QTest::qWaitForWindowExposed(m_red));
    QVERIFY(QTest::qWaitForWindowExposed(m_blue));
}

void TestCaptureViewX11::cleanupTestCase()
{
    delete m_red;
    delete m_blue;
}

void TestCaptureViewX11::windowListFromTheRootTree()
{
    // Xvfb runs no window manager: the list comes from the root window's children.
    TopLevelWindows::Source source = TopLevelWindows::NoSource;
    QVector<TopLevelWindow> windows;
    QTRY_VERIFY([&]() {
        windows = TopLevelWindows::list(&source);
        int found = 0;
        for (const TopLevelWindow &w : windows)
            found += (w.id == m_red->winId() && w.frame == m_redGeometry && w.visible)
                     || (w.id == m_blue->winId() && w.frame == m_blueGeometry && w.visible);
        return found == 2;
    }());
    QCOMPARE(source, TopLevelWindows::RootTree);
    // Topmost first: blue was shown last.
    int red = -1, blue = -1;
    for (int i = 0; i < windows.size(); ++i) {
        if (windows.at(i).id == m_red->winId())
            red = i;
        if (windows.at(i).id == m_blue->winId())
            blue = i;
    }
    QVERIFY(blue < red);
}

void TestCaptureViewX11::hoverPicksWindowAndFinishCopies()
{
    QApplication::clipboard()->clear();
    QPointer<VEMOCaptureScreenView> view = VEMOCaptureScreenView::openOnScreenOf(m_red);
    QVERIFY(view);
    QVERIFY(QTest::qWaitForWindowExposed(view));
    QCOMPARE(view->geometry(), view->screen()->geometry());
    QWidget *area = view->viewport();

    // Hovering picks the frame of the window under the pointer, whichever it is.
    QTest::mouseMove(area, QPoint(200, 200));
    QTRY_COMPARE(view->captureScreenScene()->selectionRect(),
                 QRectF(m_redGeometry.topLeft(), m_redGeometry.bottomRight()));
    QTest::mouseMove(area, QPoint(600, 300));
    QTRY_COMPARE(view->captureScreenScene()->selectionRect(),
                 QRectF(m_blueGeometry.topLeft(), m_blueGeometry.bottomRight()));
    screenshot(view, "capture-hover.png");

    // A click takes it; the tool bar shows under it.
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(600, 300));
    QVERIFY(view->isRegionPicked());
    QVERIFY(view->toolBar()->isVisible());
    QCOMPARE(view->toolBar()->pos(), m_blueGeometry.bottomLeft());
    screenshot(view, "capture-toolbar.png");

    // A red stroke across it, then finish: the picture of the window with the stroke.
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(520, 170));
    QMouseEvent move(QEvent::MouseMove, QPoint(700, 170), area->mapToGlobal(QPoint(700, 170)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &move);
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(700, 170));
    view->toolBar()->button(QStringLiteral("toolButton_finish"))->click();
    QTRY_VERIFY(!view || !view->isVisible());
    const QImage copied = QApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(m_blueGeometry.width() - 1, m_blueGeometry.height() - 1));
    QCOMPARE(copied.pixelColor(150, 150), QColor(40, 60, 220));   // undimmed window
    const QColor stroke = copied.pixelColor(100, 20);
    QVERIFY2(stroke.red() > 150 && stroke.blue() < 150, qPrintable(stroke.name()));   // the stroke
    delete view;
}

void TestCaptureViewX11::openTextIsInWhatTheButtonsDeliver_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("finish") << QStringLiteral("toolButton_finish");
    QTest::newRow("save") << QStringLiteral("toolButton_save");
}

void TestCaptureViewX11::openTextIsInWhatTheButtonsDeliver()
{
    // The capture window is never the active window, so the text editor does not lose the
    // focus when a tool bar button is clicked: the text typed so far must still be in the
    // picture that finish copies or save writes.
    QFETCH(QString, button);
    QApplication::clipboard()->clear();
    QTemporaryDir dir;
    SavingView view;
    view.saveAnswer = dir.filePath(QStringLiteral("lesson.png"));
    view.setWindowFlags(Qt::ToolTip | Qt::WindowStaysOnTopHint);
    VEMOCaptureScreenScene scene;
    view.setCaptureScreenScene(&scene);
    QPixmap picture(view.screen()->size());
    picture.fill(Qt::white);
    scene.setBackgroundPixmap(picture);
    scene.setSceneRect(QRectF(picture.rect()));
    view.setGeometry(view.screen()->geometry());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QWidget *area = view.viewport();
    QTest::mousePress(area, Qt::LeftButton, {}, QPoint(100, 100));
    QMouseEvent move(QEvent::MouseMove, QPoint(500, 400), area->mapToGlobal(QPoint(500, 400)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &move);
    QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(500, 400));
    QVERIFY(view.isRegionPicked());

    view.toolBar()->button(QStringLiteral("toolButton_toolText"))->click();
    QTest::mouseClick(area, Qt::LeftButton, {}, QPoint(150, 150));
    QVERIFY(view.textEditor()->isVisible());
    view.textEditor()->setTextColor(QColor(Qt::black));
    QTest::keyClicks(view.textEditor()->edit(), QStringLiteral("WWWWWWWW"));
    QTest::mouseClick(view.toolBar()->button(button), Qt::LeftButton);
    QVERIFY(!view.textEditor()->isVisible());
    QVERIFY(scene.canUndo());

    QImage delivered;
    if (button == QLatin1String("toolButton_finish"))
        QTRY_VERIFY(!(delivered = QApplication::clipboard()->image()).isNull());
    else
        delivered = QImage(view.saveAnswer);
    QCOMPARE(delivered.size(), QSize(400, 300));
    // The text starts at (50, 50) in the picture, on white.
    bool dark = false;
    for (int y = 50; y < 80 && !dark; ++y)
        for (int x = 50; x < 150 && !dark; ++x)
            dark = qGray(delivered.pixel(x, y)) < 100;
    QVERIFY(dark);
}

int main(int argc, char *argv[])
{
    XvfbDisplay display;
    if (!display.ok()) {
        qWarning("Xvfb could not be started");
        return 1;
    }
    QApplication app(argc, argv);
    TestCaptureViewX11 test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_captureview_x11.moc"
