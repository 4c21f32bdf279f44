// The capture view's two phases with the mouse: dragging a region, the tool bar under it,
// the text tool's editor and the right-button menu. Offscreen there is no window list, so
// regions are picked by dragging.
#include "pastebound.h"
#include "pastenotice.h"
#include "vemocapturescreen_colorpanel.h"
#include "vemocapturescreen_penwidthpanel.h"
#include "vemocapturescreenscene.h"
#include "vemocapturescreentoolbar.h"
#include "vemocapturescreenview.h"
#include "vemotextitem.h"
#include "vemowhiteboard_plaintextedit.h"
#include "vemowhiteboard_plaintexteditframe.h"

#include <QClipboard>
#include <QFileDialog>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QLabel>
#include <QMimeData>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "picturefilename.h"
#include "picturesfolder.h"

namespace {

// Replaces the places where the view would wait for a person, the exit menu and the save dialog,
// with answers set by the test, so a click or release in a test returns at once.
class TestView : public VEMOCaptureScreenView
{
public:
    int menus = 0;
    bool exitChosen = false;
    // Off, the save button gets saveAnswer without a dialog. On, the base class opens its own
    // dialog and the click blocks, so a test must queue the dialog's answer before it clicks.
    bool realSaveDialog = false;
    QString saveAnswer;
    QStringList failures;

protected:
    void reportSaveFailure(const QString &file) override { failures.append(file); }
    // Counts the call and returns the preset answer; true stands for choosing to exit, on which
    // the view hides.
    bool execExitMenu(const QPoint &) override
    {
        ++menus;
        return exitChosen;
    }
    QString chooseSaveFile() override
    {
        return realSaveDialog ? VEMOCaptureScreenView::chooseSaveFile() : saveAnswer;
    }
};

// The view covers the whole screen and the scene rectangle starts at (0, 0) with the same size, so
// a viewport point and a scene point have the same numbers. The tests rely on this when they
// compare mouse positions with selection rectangles and item positions. The scene is declared
// after the view and is therefore destroyed first.
struct Fixture
{
    TestView view;
    VEMOCaptureScreenScene scene;
    bool exposed = false;

    Fixture()
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QPixmap picture(screen.size());
        picture.fill(QColor(200, 220, 240));
        view.setCaptureScreenScene(&scene);
        scene.setBackgroundPixmap(picture);
        scene.setSceneRect(QRectF(picture.rect()));
        view.resize(screen.size());
        view.move(screen.topLeft());
        view.show();
        // QVERIFY leaves only the function it stands in, so a failure here would not stop the
        // test. The result is kept for the test body to check.
        exposed = QTest::qWaitForWindowExposed(&view);
    }
    QWidget *area() { return view.viewport(); }
    // The move event is built by hand so that it carries the button as held: a move has no button
    // of its own, only the set of buttons that are down. Without that set the view could not tell
    // dragging from hovering.
    void drag(const QPoint &from, const QPoint &to, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(area(), button, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, area()->mapToGlobal(to), Qt::NoButton, button, Qt::NoModifier);
        QApplication::sendEvent(area(), &move);
        QTest::mouseRelease(area(), button, {}, to);
    }
    // QRect counts its bottom right pixel as inside, so bottomRight() gives back the very point
    // the rectangle was built from. A pick from (50, 50) to (250, 150) releases at (250, 150) and
    // selects 200 x 100, although the QRect itself calls its width 201.
    void pick(const QRect &rect) { drag(rect.topLeft(), rect.bottomRight()); }
    // QUndoStack::count() includes undone commands that can still be redone, so this number does
    // not fall after an undo.
    int commands() const { return scene.undoStack()->count(); }
};

} // namespace

// Qt Test runs the private slots in this order, and a slot ending in _data supplies the rows for
// the slot it is named after. Every test builds its own Fixture, so no selection, tool or undo
// stack carries over.
class TestCaptureView : public QObject
{
    Q_OBJECT
private slots:
    void dragPicksRegion_data();
    void dragPicksRegion();
    void clickWithoutWindowKeepsPicking();
    void tremblingClickTakesTheHoveredWindow();
    void toolBarPlacement_data();
    void toolBarPlacement();
    void toolButtonsChooseToolAndPanels();
    void textTool();
    void largePasteGivesItsBeginning();
    void emptyTextSwitchesToPen();
    void toolChosenWhileATextIsOpen_data();
    void toolChosenWhileATextIsOpen();
    void saveWithTheProposedName();
    void saveStartsInThePicturesFolderAndSaysWhenItFails();
    void rightReleaseOpensMenu();
    void penStrokeIsOneStep();
};

void TestCaptureView::dragPicksRegion_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRectF>("selection");
    // The drag runs from the bottom right corner to the top left, yet the selection must come out
    // normalized, with positive width and height: (100, 50) to (300, 200).
    QTest::newRow("up and left") << QPoint(300, 200) << QPoint(100, 50) << QRectF(QPointF(100, 50), QPointF(300, 200));
    QTest::newRow("down and right") << QPoint(10, 20) << QPoint(110, 70) << QRectF(QPointF(10, 20), QPointF(110, 70));
}

void TestCaptureView::dragPicksRegion()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRectF, selection);
    Fixture f;
    QVERIFY(f.exposed);
    QVERIFY(!f.view.isRegionPicked());
    f.drag(from, to);
    QCOMPARE(f.scene.selectionRect(), selection);
    // The frame drawn in the scene is a separate item with its own rectangle, so it is checked
    // besides the stored selection.
    QCOMPARE(f.scene.selectionFrame()->rect(), selection);
    QVERIFY(f.view.isRegionPicked());
    QVERIFY(f.view.toolBar()->isVisible());
}

void TestCaptureView::clickWithoutWindowKeepsPicking()
{
    Fixture f;
    // Hovering comes first, as it would with a real pointer, but no window is found here and the
    // selection stays null. The click that follows has nothing to take, and the view must stay in
    // its picking phase.
    QTest::mouseMove(f.area(), QPoint(200, 200));
    QTest::mouseClick(f.area(), Qt::LeftButton, {}, QPoint(200, 200));
    QVERIFY(f.scene.selectionRect().isNull());
    QVERIFY(!f.view.isRegionPicked());
    QVERIFY(!f.view.toolBar()->isVisible());
}

void TestCaptureView::tremblingClickTakesTheHoveredWindow()
{
    // Offscreen there is no window list: the hovered window's frame is set as the window
    // search sets it. A click whose pointer moves a pixel before the release takes that frame,
    // not a region one pixel wide.
    Fixture f;
    const QRectF hovered(QPointF(100, 100), QPointF(400, 300));
    f.scene.setSelectionRect(hovered);
    QTest::mousePress(f.area(), Qt::LeftButton, {}, QPoint(200, 200));
    // One pixel to the right with the left button held: enough to be a drag if the view had no
    // tolerance for small movements.
    QMouseEvent move(QEvent::MouseMove, QPoint(201, 200), f.area()->mapToGlobal(QPoint(201, 200)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.area(), &move);
    QTest::mouseRelease(f.area(), Qt::LeftButton, {}, QPoint(201, 200));
    QVERIFY(f.view.isRegionPicked());
    // The whole hovered frame of 300 x 200 must survive the click; a region made from the two
    // mouse points would be 1 wide and 0 high.
    QCOMPARE(f.scene.selectionRect(), hovered);
}

void TestCaptureView::toolBarPlacement_data()
{
    QTest::addColumn<int>("fromBottom");   // the selection ends this far above the screen's bottom
    QTest::addColumn<bool>("raised");
    // In a view 800 high, 200 ends the selection at y = 600 and the bar goes right under it, while
    // 20 ends it at y = 780, where the bar is expected not to fit and is raised.
    QTest::newRow("room below") << 200 << false;
    QTest::newRow("at the bottom") << 20 << true;
}

void TestCaptureView::toolBarPlacement()
{
    QFETCH(int, fromBottom);
    QFETCH(bool, raised);
    Fixture f;
    const int bottom = f.view.height() - fromBottom;
    f.pick(QRect(QPoint(100, 100), QPoint(300, bottom)));
    // Read after the pick, once the bar has been shown, because the expected raised position
    // depends on its real height.
    const int barHeight = f.view.toolBar()->height();
    // Raised, the bar lies inside the selection with its lower edge on the selection's bottom:
    // ending at 780 with a bar 40 high, it starts at 740. Its left edge follows the selection in
    // both cases.
    QCOMPARE(f.view.toolBar()->pos(), QPoint(100, raised ? bottom - barHeight : bottom));
}

void TestCaptureView::toolButtonsChooseToolAndPanels()
{
    Fixture f;
    f.pick(QRect(QPoint(50, 50), QPoint(400, 300)));
    VEMOCaptureScreenToolBar *bar = f.view.toolBar();
    // Connected after the pick, so that just the change made by the rectangle button is counted.
    QSignalSpy changed(&f.view, &VEMOCaptureScreenView::currentToolChanged);
    bar->button(QStringLiteral("toolButton_toolRect"))->click();
    QCOMPARE(f.view.currentTool(), VEMOCaptureScreenView::ToolRect);
    QCOMPARE(changed.size(), 1);
    QVERIFY(f.view.penWidthPanel()->isVisible());
    QVERIFY(f.view.colorPanel()->isVisible());
    // QRect's bottomLeft() and topRight() name the last pixel inside, not the one after it. A bar
    // at y = 300 with height 40 puts the panel at y = 339, so the two share one row of pixels, and
    // the colour panel shares one column with the width panel.
    QCOMPARE(f.view.penWidthPanel()->pos(), bar->geometry().bottomLeft());
    QCOMPARE(f.view.colorPanel()->pos(), f.view.penWidthPanel()->geometry().topRight());
    // The panels set the pen of every tool, the scene's included.
    f.view.colorPanel()->setSelectedColor(QColor("#00BFFF"));
    // The signal is sent directly in place of a choice in the panel; what is tested is that the
    // view passes the width on to the scene's pen.
    emit f.view.penWidthPanel()->selectedPenWidthChanged(6);
    QCOMPARE(f.scene.pen().color(), QColor("#00BFFF"));
    QCOMPARE(f.scene.pen().width(), 6);
    // The editor takes the colour although the text tool has not been chosen yet, so a text opened
    // later starts with the colour picked earlier.
    QCOMPARE(f.view.textEditor()->textColor(), QColor("#00BFFF"));
    bar->button(QStringLiteral("toolButton_toolArrow"))->click();
    // The arrow offers a colour but no width, so changing tools must also hide a panel that the
    // tool before had opened.
    QVERIFY(!f.view.penWidthPanel()->isVisible());
    QVERIFY(f.view.colorPanel()->isVisible());
    bar->button(QStringLiteral("toolButton_cancel"))->click();
    QVERIFY(!f.view.isVisible());
}

void TestCaptureView::textTool()
{
    Fixture f;
    f.pick(QRect(QPoint(50, 50), QPoint(600, 400)));
    f.view.toolBar()->button(QStringLiteral("toolButton_toolText"))->click();
    QCOMPARE(f.view.currentTool(), VEMOCaptureScreenView::ToolText);
    QTest::mouseClick(f.area(), Qt::LeftButton, {}, QPoint(120, 130));
    QVERIFY(f.view.textEditor()->isVisible());
    // The editor opens with its corner at the pressed point, and the finished text item later
    // takes the same position.
    QCOMPARE(f.view.textEditor()->pos(), QPoint(120, 130));
    QTest::keyClicks(f.view.textEditor()->edit(), QStringLiteral("Lesson "));
    // Simulated key clicks suit characters that have a key; the Chinese ones are put into the
    // editor directly.
    f.view.textEditor()->edit()->insertPlainText(QStringLiteral("第一课"));
    // A press while the editor is open ends the text, adds it and goes back to the pen.
    QTest::mouseClick(f.area(), Qt::LeftButton, {}, QPoint(300, 300));
    QVERIFY(!f.view.textEditor()->isVisible());
    // One command, the text: the press that closed the editor is used up by that and must not
    // leave a pen stroke as well.
    QCOMPARE(f.commands(), 1);
    QCOMPARE(f.view.currentTool(), VEMOCaptureScreenView::ToolPen);
    VEMOTextItem *text = nullptr;
    // The scene also holds items that are not texts, so type() is checked before the static_cast.
    // With a single command on the stack there is just one text to find.
    for (QGraphicsItem *item : f.scene.items())
        if (item->type() == VEMOTextItemType)
            text = static_cast<VEMOTextItem *>(item);
    QVERIFY(text);
    QCOMPARE(text->text(), QStringLiteral("Lesson 第一课"));
    QCOMPARE(text->pos(), QPointF(120, 130));
    // The next press draws with the pen.
    f.drag(QPoint(300, 300), QPoint(340, 320));
    QCOMPARE(f.commands(), 2);
}

// A paste beyond the bound of pastes gives the picture its beginning, told beside the text.
void TestCaptureView::largePasteGivesItsBeginning()
{
    Fixture f;
    QVERIFY(f.exposed);
    f.pick(QRect(QPoint(50, 50), QPoint(600, 400)));
    f.view.setCurrentTool(VEMOCaptureScreenView::ToolText);
    QTest::mouseClick(f.area(), Qt::LeftButton, {}, QPoint(120, 130));
    QVERIFY(f.view.textEditor()->isVisible());
    auto *data = new QMimeData;
    // A run of one repeated letter, 100 characters over the bound, so the length alone shows where
    // the paste was cut. The clipboard takes ownership of the QMimeData.
    data->setText(QString(PasteBound::maxRun + 100, QLatin1Char('a')));
    QApplication::clipboard()->setMimeData(data);
    // Sent as Ctrl+V and not inserted by a call, so that the editor's own handling of a paste is
    // what runs.
    QTest::keyClick(f.view.textEditor()->edit(), Qt::Key_V, Qt::ControlModifier);
    // Looked up anew at each use, because the label need not exist before the paste; hence also
    // the null check while waiting.
    const auto notice = [&f] { return f.view.findChild<QLabel *>(QStringLiteral("label_pasteNotice")); };
    QTRY_VERIFY(notice() && notice()->isVisible());
    QCOMPARE(notice()->text(), PasteNotice::beginningOnly());
    QTest::mouseClick(f.area(), Qt::LeftButton, {}, QPoint(300, 300));
    QVERIFY(!f.view.textEditor()->isVisible());
    // Ending the text hides the notice but must not delete the label, which is dereferenced here
    // without a check.
    QVERIFY(!notice()->isVisible());
    VEMOTextItem *text = nullptr;
    for (QGraphicsItem *item : f.scene.items())
        if (item->type() == VEMOTextItemType)
            text = static_cast<VEMOTextItem *>(item);
    QVERIFY(text);
    QCOMPARE(text->text(), QString(PasteBound::maxRun, QLatin1Char('a')));
}

void TestCaptureView::emptyTextSwitchesToPen()
{
    Fixture f;
    f.pick(QRect(QPoint(50, 50), QPoint(600, 400)));
    f.view.setCurrentTool(VEMOCaptureScreenView::ToolText);
    QTest::mouseClick(f.area(), Qt::LeftButton, {}, QPoint(120, 130));
    QVERIFY(f.view.textEditor()->isVisible());
    // This second press closes an editor in which nothing was typed. No empty item may reach the
    // undo stack, yet the tool still goes back to the pen as after a real text.
    QTest::mouseClick(f.area(), Qt::LeftButton, {}, QPoint(200, 200));
    QCOMPARE(f.commands(), 0);
    QCOMPARE(f.view.currentTool(), VEMOCaptureScreenView::ToolPen);
}

// A tool chosen while a text is open ends the text, and the next press is that tool's.
void TestCaptureView::toolChosenWhileATextIsOpen_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("tool");
    // Choosing the text tool again while it is already current must still end the open text. The
    // tool travels as an int, so the column needs no registered enum type.
    QTest::newRow("text") << QStringLiteral("toolButton_toolText") << int(VEMOCaptureScreenView::ToolText);
    QTest::newRow("rectangle") << QStringLiteral("toolButton_toolRect") << int(VEMOCaptureScreenView::ToolRect);
}

void TestCaptureView::toolChosenWhileATextIsOpen()
{
    QFETCH(QString, button);
    QFETCH(int, tool);
    Fixture f;
    f.pick(QRect(QPoint(50, 50), QPoint(600, 400)));
    f.view.toolBar()->button(QStringLiteral("toolButton_toolText"))->click();
    QTest::mouseClick(f.area(), Qt::LeftButton, {}, QPoint(120, 130));
    QVERIFY(f.view.textEditor()->isVisible());
    QTest::keyClicks(f.view.textEditor()->edit(), QStringLiteral("ab"));
    f.view.toolBar()->button(button)->click();
    QVERIFY(!f.view.textEditor()->isVisible());
    QCOMPARE(f.commands(), 1);
    // Closing the text by a press on the picture falls back to the pen; closing it by a tool
    // button must keep the tool just chosen.
    QCOMPARE(int(f.view.currentTool()), tool);

    // The same drag serves both rows: the text tool opens a new editor at the pressed point, while
    // the rectangle tool adds its shape as the second command after the text "ab".
    f.drag(QPoint(300, 200), QPoint(400, 300));
    if (tool == VEMOCaptureScreenView::ToolText) {
        QVERIFY(f.view.textEditor()->isVisible());
        QCOMPARE(f.view.textEditor()->pos(), QPoint(300, 200));
    } else {
        QCOMPARE(f.commands(), 2);
    }
}

void TestCaptureView::saveWithTheProposedName()
{
    // Accepting the dialog as it opens writes a picture of the kind its filter shows.
    QTemporaryDir dir;
    Fixture f;
    f.view.realSaveDialog = true;
    f.pick(QRect(QPoint(50, 50), QPoint(250, 150)));
    bool answered = false;
    // Queued before the click, because the click returns only when the modal dialog has closed.
    // The timer fires inside the dialog's own event loop.
    QTimer::singleShot(0, [&]() {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // Moves the dialog to the temporary folder but leaves its proposed file name alone, as
        // that name is what the test is about.
        dialog->setDirectory(dir.path());
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        // The result also proves that a dialog was found; otherwise answered stays false and the
        // test fails.
        answered = QMetaObject::invokeMethod(dialog, "accept");
    });
    QTest::mouseClick(f.view.toolBar()->button(QStringLiteral("toolButton_save")), Qt::LeftButton);
    QVERIFY(answered);
    const QStringList written = QDir(dir.path()).entryList(QDir::Files);
    QCOMPARE(written.size(), 1);
    QVERIFY(written.first().startsWith(QLatin1String("vemo_")));
    QVERIFY(written.first().endsWith(QLatin1String(".jpg")));
    // The size comes from the picked points, 250 - 50 by 150 - 50, so the file holds the selection
    // and not the whole screen.
    QCOMPARE(QImage(dir.filePath(written.first())).size(), QSize(200, 100));
}

void TestCaptureView::saveStartsInThePicturesFolderAndSaysWhenItFails()
{
    PicturesFolder pictures;
    Fixture f;
    f.view.realSaveDialog = true;
    f.pick(QRect(QPoint(50, 50), QPoint(250, 150)));
    QString opened;
    QTimer::singleShot(0, [&]() {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            opened = dialog->directory().absolutePath();
            // Rejecting ends the modal loop and lets the click below return.
            dialog->reject();
        }
    });
    QTest::mouseClick(f.view.toolBar()->button(QStringLiteral("toolButton_save")), Qt::LeftButton);
    QCOMPARE(opened, pictures.path());

    // A name that is taken by a folder cannot be written, not even by root.
    f.view.realSaveDialog = false;
    QVERIFY(QDir(pictures.path()).mkdir(QStringLiteral("taken.png")));
    f.view.saveAnswer = QDir(pictures.path()).filePath(QStringLiteral("taken.png"));
    QTest::mouseClick(f.view.toolBar()->button(QStringLiteral("toolButton_save")), Qt::LeftButton);
    // Exactly one entry: the failed write is reported with its file name, and the dialog cancelled
    // earlier did not count as a failure.
    QCOMPARE(f.view.failures, QStringList{f.view.saveAnswer});
}

void TestCaptureView::rightReleaseOpensMenu()
{
    Fixture f;
    f.pick(QRect(QPoint(50, 50), QPoint(600, 400)));
    f.view.setCurrentTool(VEMOCaptureScreenView::ToolRect);
    QTest::mousePress(f.area(), Qt::LeftButton, {}, QPoint(100, 100));
    // The right button comes up while the left one is still down in the middle of a rectangle. The
    // menu opens, is left without choosing exit, and the rectangle must go on.
    QTest::mouseRelease(f.area(), Qt::RightButton, {}, QPoint(150, 150));
    QCOMPARE(f.view.menus, 1);
    QCOMPARE(f.commands(), 0);   // the rectangle is not finished by it
    QTest::mouseRelease(f.area(), Qt::LeftButton, {}, QPoint(150, 150));
    QCOMPARE(f.commands(), 1);
    f.view.exitChosen = true;
    QTest::mouseClick(f.area(), Qt::RightButton, {}, QPoint(150, 150));
    // A full right click adds one to the count, not two: the menu belongs to the release and the
    // press opens none.
    QCOMPARE(f.view.menus, 2);
    QVERIFY(!f.view.isVisible());
}

void TestCaptureView::penStrokeIsOneStep()
{
    Fixture f;
    f.pick(QRect(QPoint(50, 50), QPoint(600, 400)));
    // Picking the region is not an undo step, so there is nothing to take back before the first
    // stroke.
    QVERIFY(f.view.toolBar()->button(QStringLiteral("toolButton_undo"))->isEnabled() == false);
    f.drag(QPoint(100, 100), QPoint(200, 150));
    QCOMPARE(f.commands(), 1);
    QVERIFY(f.view.toolBar()->button(QStringLiteral("toolButton_undo"))->isEnabled());
    f.view.toolBar()->button(QStringLiteral("toolButton_undo"))->click();
    // The undone command stays on the stack for redo, so the count is still 1; canUndo() is what
    // shows that the stroke was taken back.
    QCOMPARE(f.commands(), 1);
    QVERIFY(!f.scene.canUndo());
    QVERIFY(f.view.toolBar()->button(QStringLiteral("toolButton_redo"))->isEnabled());
}

QTEST_MAIN(TestCaptureView)
#include "tst_captureview.moc"
