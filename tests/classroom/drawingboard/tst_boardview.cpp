// The board's window: tool bar placement, the settings bars, undo and redo buttons, and the
// save dialog.
#include "vemoboardscene.h"
#include "vemoboardview.h"
#include "vemoboardviewtoolbar.h"
#include "vemoerasersettingsbar.h"
#include "vemopensettingsbar.h"
#include "vemopenwidthbutton.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "picturefilename.h"
#include "picturesfolder.h"

namespace {

// Overrides the two places where the view would turn to the user, so saving can run unattended.
// The file in answer is returned as the choice; a test that leaves it unset plays a cancelled
// dialog.
class TestView : public VEMOBoardView
{
public:
    QString answer;
    int dialogs = 0;
    // Opens the base class dialog instead. That call blocks until the dialog is closed, so a test
    // must queue something to close it before it clicks save.
    bool realDialog = false;
    QStringList failures;

protected:
    void reportSaveFailure(const QString &file) override { failures.append(file); }
    QString chooseSaveFile() override
    {
        ++dialogs;
        return realDialog ? VEMOBoardView::chooseSaveFile() : answer;
    }
};

// Window, picture and scene rect are all 800 x 600; the placement checks and the sizes of saved
// pictures are worked out from these numbers.
struct Fixture
{
    TestView view;
    VEMOBoardScene scene;
    Fixture()
    {
        QPixmap picture(800, 600);
        picture.fill(Qt::white);
        view.setBoardScene(&scene);
        scene.setBackgroundPixmap(picture);
        scene.setSceneRect(0, 0, 800, 600);
        view.resize(800, 600);
        view.show();
    }
    VEMOBoardViewToolBar *bar() { return view.toolBar(); }
    // Goes through the viewport, where QGraphicsView turns widget mouse events into scene events.
    // The move is built by hand so that it reports the left button as held; without that it would
    // be a mere hover and not part of a drag.
    void stroke()
    {
        QWidget *area = view.viewport();
        QTest::mousePress(area, Qt::LeftButton, {}, QPoint(100, 100));
        QMouseEvent move(QEvent::MouseMove, QPoint(200, 120), area->mapToGlobal(QPoint(200, 120)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &move);
        QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(200, 120));
    }
};

} // namespace

class TestBoardView : public QObject
{
    Q_OBJECT
private slots:
    void startsWithPenAndNoUndo();
    void settingsBars();
    void pressHidesSettingsBar();
    void undoRedoButtons();
    void penSettingsAndClean();
    void saveDialog();
    void saveStartsInThePicturesFolderAndSaysWhenItFails();
    void nameTypedWithoutSuffix_data();
    void nameTypedWithoutSuffix();
};

void TestBoardView::startsWithPenAndNoUndo()
{
    Fixture f;
    QVERIFY(f.bar()->penButton()->isChecked());
    QVERIFY(!f.bar()->undoButton()->isEnabled());
    QVERIFY(!f.bar()->redoButton()->isEnabled());
    QVERIFY(f.bar()->isVisible());
    // Centred across the window, with a gap of 124 below: a bar of height h has its top at 600 - h
    // - 124 = 476 - h.
    QCOMPARE(f.bar()->pos(), QPoint((800 - f.bar()->width()) / 2, 600 - f.bar()->height() - 124));
}

void TestBoardView::settingsBars()
{
    Fixture f;
    // The pen is already chosen: the first click opens its settings above the tool bar.
    f.bar()->penButton()->click();
    VEMOPenSettingsBar *pen = f.view.penSettingsBar();
    QVERIFY(pen->isVisible());
    // The left edges line up, and 9 pixels stay free between the bottom of the settings and the
    // top of the tool bar.
    QCOMPARE(pen->pos(), QPoint(f.bar()->x(), f.bar()->y() - pen->height() - 9));
    // Choosing a tool and opening its settings take separate clicks. The first click here only
    // switches and closes the pen's settings, the second opens the eraser's, the third closes them
    // again.
    f.bar()->eraserButton()->click();
    QVERIFY(!pen->isVisible());
    QCOMPARE(f.scene.currentTool(), VEMOBoardScene::ToolEraser);
    QVERIFY(!f.view.eraserSettingsBar()->isVisible());
    f.bar()->eraserButton()->click();
    QVERIFY(f.view.eraserSettingsBar()->isVisible());
    f.bar()->eraserButton()->click();
    QVERIFY(!f.view.eraserSettingsBar()->isVisible());
    f.bar()->penButton()->click();
    QCOMPARE(f.scene.currentTool(), VEMOBoardScene::ToolPen);
    // Coming back to the pen is a first click again, so its settings stay closed even though they
    // were open when the pen was left.
    QVERIFY(!pen->isVisible());
}

void TestBoardView::pressHidesSettingsBar()
{
    Fixture f;
    f.bar()->penButton()->click();
    QVERIFY(f.view.penSettingsBar()->isVisible());
    // A press on the drawing area is enough to close open settings; the tool button need not be
    // clicked again.
    QTest::mouseClick(f.view.viewport(), Qt::LeftButton, {}, QPoint(30, 30));
    QVERIFY(!f.view.penSettingsBar()->isVisible());
}

void TestBoardView::undoRedoButtons()
{
    Fixture f;
    f.stroke();
    QVERIFY(f.bar()->undoButton()->isEnabled());
    // With one stroke in the history a single undo uses it up, so undo goes off and redo comes on;
    // redo then makes undo available again.
    f.bar()->undoButton()->click();
    QVERIFY(!f.bar()->undoButton()->isEnabled());
    QVERIFY(f.bar()->redoButton()->isEnabled());
    f.bar()->redoButton()->click();
    QVERIFY(f.bar()->undoButton()->isEnabled());
}

void TestBoardView::penSettingsAndClean()
{
    {
        // The board as a teacher sees it, with its pen settings open (for the note).
        Fixture shown;
        shown.stroke();
        shown.bar()->penButton()->click();
        // Without this variable no picture is written, and the block only draws and opens the
        // settings.
        const QString dir = qEnvironmentVariable("VEMO_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            shown.view.grab().save(dir + QStringLiteral("/board.png"));
    }
    // A new board: the one above was destroyed at the end of its block, so its stroke cannot enter
    // the counts below.
    Fixture f;
    // Works although the settings bar was not opened, since click() does not need a visible
    // button.
    f.view.penSettingsBar()->widthButtons().at(1)->click();
    QCOMPARE(f.scene.toolPen().width(), 15);
    f.stroke();
    f.view.eraserSettingsBar()->cleanButton()->click();
    // Only the background is left, and the undo button follows the emptied history.
    QCOMPARE(f.scene.items().size(), 1);
    QVERIFY(!f.bar()->undoButton()->isEnabled());
}

void TestBoardView::saveDialog()
{
    Fixture f;
    QTemporaryDir dir;
    f.bar()->saveButton()->click();   // cancelled: nothing written
    QCOMPARE(f.view.dialogs, 1);
    QVERIFY(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    f.view.answer = dir.filePath(QStringLiteral("板书.png"));
    f.bar()->saveButton()->click();
    // Reading the picture back shows that it was really written; a missing or broken file gives a
    // null image of size 0 x 0.
    QCOMPARE(QImage(f.view.answer).size(), QSize(800, 600));
    f.bar()->closeButton()->click();
    QVERIFY(!f.view.isVisible());
}

void TestBoardView::saveStartsInThePicturesFolderAndSaysWhenItFails()
{
    PicturesFolder pictures;
    Fixture f;
    f.view.realDialog = true;
    QString opened;
    // The save click below does not return while the modal dialog is open, so the answer is queued
    // first. The timer fires inside the dialog's own event loop, notes the folder, and reject()
    // lets the click return. If no file dialog is active, opened stays empty and the comparison
    // fails.
    QTimer::singleShot(0, [&]() {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            opened = dialog->directory().absolutePath();
            dialog->reject();
        }
    });
    f.bar()->saveButton()->click();
    QCOMPARE(opened, pictures.path());

    // A name that is taken by a folder cannot be written, not even by root.
    f.view.realDialog = false;
    QVERIFY(QDir(pictures.path()).mkdir(QStringLiteral("taken.png")));
    f.view.answer = QDir(pictures.path()).filePath(QStringLiteral("taken.png"));
    f.bar()->saveButton()->click();
    // One entry with the full path: the dialog rejected before it must not have been reported as a
    // failure.
    QCOMPARE(f.view.failures, QStringList{f.view.answer});
    const QString told = PictureFileName::saveFailedText(f.view.answer);
    // The user is told the bare file name; the folder it lies in must not appear.
    QVERIFY2(told.contains(QStringLiteral("“taken.png”保存失败")) && !told.contains(pictures.path()), qPrintable(told));
}

void TestBoardView::nameTypedWithoutSuffix_data()
{
    // An index into the dialog's own list of name filters, so the rows depend on JPG being first
    // and PNG second.
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("written");
    QTest::newRow("JPG, the first filter") << 0 << QStringLiteral("lesson.jpg");
    QTest::newRow("PNG") << 1 << QStringLiteral("lesson.png");
}

void TestBoardView::nameTypedWithoutSuffix()
{
    // The teacher types a bare name in the dialog: the picture is written with the suffix of
    // the chosen filter instead of not at all.
    QFETCH(int, filter);
    QFETCH(QString, written);
    Fixture f;
    QTemporaryDir dir;
    f.view.realDialog = true;
    bool answered = false;
    // Plays the teacher while the click below is blocked in the dialog. The line edit is found by
    // the object name it has in Qt's own widget dialog.
    QTimer::singleShot(0, [&]() {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        auto *name = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name)
            return;
        dialog->setDirectory(dir.path());
        dialog->selectNameFilter(dialog->nameFilters().at(filter));
        name->setText(QStringLiteral("lesson"));
        // accept() is protected in QFileDialog, so it is called by name through the meta-object;
        // the result tells whether that call was made.
        answered = QMetaObject::invokeMethod(dialog, "accept");
    });
    f.bar()->saveButton()->click();
    QVERIFY(answered);
    // Compares the whole folder, so a second file named plain "lesson" would fail too.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{written});
    QCOMPARE(QImage(dir.filePath(written)).size(), QSize(800, 600));
}

QTEST_MAIN(TestBoardView)
#include "tst_boardview.moc"
