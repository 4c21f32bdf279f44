// The whiteboard view with the mouse: tools and their fall-back, the bars' reactions, the text
// tool and the save and picture dialogs.
#include "craftedpictures.h"
#include "fileopens.h"
#include "folderchoice.h"
#include "pastebound.h"
#include "pastenotice.h"
#include "metadatapictures.h"
#include "picturecache.h"
#include "picturefile.h"
#include "picturefilename.h"
#include "picturelayout.h"
#include "vemoitemtype.h"
#include "vemoselectablepathitem.h"
#include "vemoselectablepixmapitem.h"
#include "vemoselectablerectitem.h"
#include "vemotextitem.h"
#include "vemowhiteboard_colorbutton.h"
#include "vemowhiteboard_colortoolbar.h"
#include "vemowhiteboard_fontandcolortoolbar.h"
#include "vemowhiteboard_penwidthandcolortoolbar.h"
#include "vemowhiteboard_penwidthtoolbar.h"
#include "vemowhiteboard_plaintextedit.h"
#include "vemowhiteboard_plaintexteditframe.h"
#include "vemowhiteboardscene.h"
#include "vemowhiteboardshapetoolbar.h"
#include "vemowhiteboardtoolbar.h"
#include "vemowhiteboardview.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "boardpictures.h"
#include "craftedpng.h"

using BoardPictures::writeFile;
using BoardPictures::writePicture;
#include "picturesfolder.h"

namespace {

class TestView : public VEMOWhiteBoardView
{
public:
    QString saveAnswer;
    QString pictureAnswer;
    int saveDialogs = 0;
    bool realSaveDialog = false;
    bool realPictureDialog = false;
    QStringList failures;

protected:
    QString chooseSaveFile() override
    {
        ++saveDialogs;
        return realSaveDialog ? VEMOWhiteBoardView::chooseSaveFile() : saveAnswer;
    }
    void reportSaveFailure(const QString &file) override { failures.append(file); }
    void reportPictureRefused(const QString &text) override { refusals.append(text); }

public:
    QStringList refusals;
    QString choosePictureFile() override
    {
        return realPictureDialog ? VEMOWhiteBoardView::choosePictureFile() : pictureAnswer;
    }
};

struct Fixture
{
    TestView view;
    VEMOWhiteBoardScene *scene;

    Fixture()
    {
        scene = new VEMOWhiteBoardScene(&view);
        scene->setSceneRect(0, 0, 640, 480);
        view.setWhiteBoardScene(scene);
        view.resize(640, 480);
        view.show();
    }

    QToolButton *tool(const char *name) { return view.toolBar()->button(name); }
    QToolButton *shape(const char *name) { return view.shapeToolBar()->findChild<QToolButton *>(QLatin1String(name)); }
    void drag(const QPoint &from, const QPoint &to)
    {
        QWidget *viewport = view.viewport();
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, from);
        QMouseEvent move(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QMouseEvent last(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &last);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, to);
    }
};

VEMOWhiteBoard_ColorButton *swatchOf(VEMOWhiteBoard_ColorToolBar *bar, const QColor &colour)
{
    for (QAbstractButton *button : bar->buttonGroup()->buttons()) {
        auto *swatch = static_cast<VEMOWhiteBoard_ColorButton *>(button);
        if (swatch->color() == colour)
            return swatch;
    }
    return nullptr;
}

} // namespace

class TestWhiteBoardView : public QObject
{
    Q_OBJECT

private slots:
    void toolBarAtTheBottom()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        VEMOWhiteBoardToolBar *bar = f.view.toolBar();
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->x(), (640 - bar->width()) / 2);
        QCOMPARE(bar->y(), 480 - bar->height() - 24);
        QVERIFY(f.tool("toolButton_toolPen")->isChecked());
        QVERIFY(!f.tool("toolButton_undo")->isEnabled());
    }

    // A rectangle drawn with the shape bar; the tool then goes back to the pen, checked in
    // the bar, and undo becomes possible.
    void rectangleFallsBackToThePen()
    {
        Fixture f;
        QSignalSpy tools(&f.view, &VEMOWhiteBoardView::currentToolChanged);
        f.tool("toolButton_toolShape")->click();
        QVERIFY(f.view.shapeToolBar()->isVisible());
        f.shape("toolButton_rect")->click();
        QCOMPARE(f.view.currentTool(), 4);
        QCOMPARE(f.view.returnTool(), 3);
        f.drag(QPoint(100, 100), QPoint(200, 160));
        QVERIFY(!f.view.shapeToolBar()->isVisible());
        QCOMPARE(f.view.currentTool(), 3);
        QVERIFY(f.tool("toolButton_toolPen")->isChecked());
        QCOMPARE(tools.size(), 2);
        QCOMPARE(f.scene->items().size(), 1);
        auto *box = static_cast<VEMOSelectableRectItem *>(f.scene->items().first());
        QCOMPARE(box->rect(), QRectF(100, 100, 100, 60));
        QVERIFY(f.tool("toolButton_undo")->isEnabled());
        f.tool("toolButton_undo")->click();
        QVERIFY(f.scene->items().isEmpty());
        QVERIFY(f.tool("toolButton_redo")->isEnabled());
    }

    void oneShotToolsKeepTheReturnTool()
    {
        Fixture f;
        f.tool("toolButton_toolSelect")->click();
        QCOMPARE(f.view.currentTool(), 1);
        f.shape("toolButton_rect")->click();
        f.shape("toolButton_ellipse")->click();
        QCOMPARE(f.view.currentTool(), 5);
        QCOMPARE(f.view.returnTool(), 1);
        f.drag(QPoint(10, 10), QPoint(60, 60));
        QCOMPARE(f.view.currentTool(), 1);
        QVERIFY(f.tool("toolButton_toolSelect")->isChecked());
        // Items are selectable only while select is the tool.
        QVERIFY(f.scene->items().first()->flags() & QGraphicsItem::ItemIsSelectable);
        f.tool("toolButton_toolPen")->click();
        QVERIFY(!(f.scene->items().first()->flags() & QGraphicsItem::ItemIsSelectable));
    }

    void penStrokeWithTheMouse()
    {
        Fixture f;
        f.drag(QPoint(50, 50), QPoint(250, 80));
        QCOMPARE(f.scene->items().size(), 1);
        QCOMPARE(f.scene->items().first()->type(), int(VEMOSelectablePathItemType));
        QCOMPARE(f.scene->undoStack()->count(), 1);
    }

    // The pen and the text share one colour, whichever bar chose it.
    void colourOfEitherBarColoursBoth()
    {
        Fixture f;
        f.tool("toolButton_toolPen")->click();
        QVERIFY(f.view.penToolBar()->isVisible());
        // The scene's first pen: width 2 and red are checked.
        QVERIFY(f.view.penToolBar()->penWidthToolBar()->buttonGroup()->buttons().at(0)->isChecked());
        QVERIFY(swatchOf(f.view.penToolBar()->colorToolBar(), QColor(QStringLiteral("#FF0000")))->isChecked());
        QCOMPARE(f.view.penToolBar()->y() + f.view.penToolBar()->height() + 6, f.view.toolBar()->y());

        f.tool("toolButton_toolText")->click();
        QCOMPARE(f.view.currentTool(), 9);
        QVERIFY(!f.view.penToolBar()->isVisible());
        QVERIFY(f.view.fontToolBar()->isVisible());
        swatchOf(f.view.fontToolBar()->colorToolBar(), QColor(QStringLiteral("#29CC29")))->click();
        QCOMPARE(f.scene->pen().color(), QColor(QStringLiteral("#29CC29")));
        QCOMPARE(f.view.textFrame()->textColor(), QColor(QStringLiteral("#29CC29")));

        f.tool("toolButton_toolPen")->click();
        swatchOf(f.view.penToolBar()->colorToolBar(), QColor(QStringLiteral("#00BFFF")))->click();
        QCOMPARE(f.view.textFrame()->textColor(), QColor(QStringLiteral("#00BFFF")));
        f.view.penToolBar()->penWidthToolBar()->buttonGroup()->buttons().at(2)->click();
        QCOMPARE(f.scene->pen().width(), 6);
        // The next stroke has the new colour.
        f.drag(QPoint(50, 50), QPoint(250, 80));
        auto *stroke = static_cast<VEMOSelectablePathItem *>(f.scene->items().first());
        QCOMPARE(stroke->brush().color(), QColor(QStringLiteral("#00BFFF")));
    }

    void rightButtonOnlyHidesTheBars()
    {
        Fixture f;
        f.tool("toolButton_toolPen")->click();
        QVERIFY(f.view.penToolBar()->isVisible());
        QTest::mousePress(f.view.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(50, 50));
        QMouseEvent move(QEvent::MouseMove, QPoint(200, 200), Qt::NoButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(f.view.viewport(), &move);
        QTest::mouseRelease(f.view.viewport(), Qt::RightButton, Qt::NoModifier, QPoint(200, 200));
        QVERIFY(!f.view.penToolBar()->isVisible());
        QVERIFY(f.scene->items().isEmpty());
        QCOMPARE(f.scene->undoStack()->count(), 0);
    }

    void textIsCommittedWhenTheEditorLosesFocus()
    {
        Fixture f;
        f.view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.view));
        f.tool("toolButton_toolText")->click();
        QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 90));
        QVERIFY(f.view.textFrame()->isVisible());
        QCOMPARE(f.view.textFrame()->pos(), QPoint(120, 90));
        QTRY_VERIFY(f.view.textFrame()->edit()->hasFocus());
        QTest::keyClicks(f.view.textFrame()->edit(), QStringLiteral("a\"b\\"));
        // A click elsewhere on the board ends the text.
        QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
        QTRY_VERIFY(!f.view.textFrame()->isVisible());
        QCOMPARE(f.view.currentTool(), 3);
        QCOMPARE(f.scene->items().size(), 1);
        auto *text = static_cast<VEMOTextItem *>(f.scene->items().first());
        QCOMPARE(text->text(), QStringLiteral("a\"b\\"));
        QCOMPARE(text->pos(), QPointF(120, 90));

        // An empty editor adds nothing but still gives the pen back.
        f.tool("toolButton_toolText")->click();
        QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
        QVERIFY(f.view.textFrame()->isVisible());
        QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
        QTRY_VERIFY(!f.view.textFrame()->isVisible());
        QCOMPARE(f.view.currentTool(), 3);
        QCOMPARE(f.scene->undoStack()->count(), 1);
    }

    // A paste beyond the bound of pastes gives the board its beginning, told beside the text.
    void largePasteGivesItsBeginning()
    {
        Fixture f;
        QVERIFY(QTest::qWaitForWindowExposed(&f.view));
        f.tool("toolButton_toolText")->click();
        QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 90));
        QVERIFY(f.view.textFrame()->isVisible());
        auto *data = new QMimeData;
        data->setText(QString(PasteBound::maxRun + 100, QLatin1Char('a')));
        QApplication::clipboard()->setMimeData(data);
        QTest::keyClick(f.view.textFrame()->edit(), Qt::Key_V, Qt::ControlModifier);
        const auto notice = [&f] { return f.view.findChild<QLabel *>(QStringLiteral("label_pasteNotice")); };
        QTRY_VERIFY(notice() && notice()->isVisible());
        QCOMPARE(notice()->text(), PasteNotice::beginningOnly());
        QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(400, 300));
        QTRY_VERIFY(!f.view.textFrame()->isVisible());
        QVERIFY(!notice()->isVisible());
        QCOMPARE(f.scene->items().size(), 1);
        QCOMPARE(static_cast<VEMOTextItem *>(f.scene->items().first())->text(), QString(PasteBound::maxRun, QLatin1Char('a')));
    }

    void saveStartsInThePicturesFolderAndSaysWhenItFails()
    {
        PicturesFolder pictures;
        Fixture f;
        f.view.realSaveDialog = true;
        QString opened;
        QTimer::singleShot(0, [&]() {
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                opened = dialog->directory().absolutePath();
                dialog->reject();
            }
        });
        f.tool("toolButton_save")->click();
        QCOMPARE(opened, pictures.path());

        // A name that is taken by a folder cannot be written, not even by root.
        f.view.realSaveDialog = false;
        QVERIFY(QDir(pictures.path()).mkdir(QStringLiteral("taken.png")));
        f.view.saveAnswer = QDir(pictures.path()).filePath(QStringLiteral("taken.png"));
        f.tool("toolButton_save")->click();
        QCOMPARE(f.view.failures, QStringList{f.view.saveAnswer});
    }

    // 图片 opens its box where the editor's picture boxes open, with their filter first: the
    // user's pictures folder, then the folder of the picture chosen last (not the program's
    // folder, whose libraries it listed under "All Files").
    void pictureBoxOpensInThePicturesFolder_data()
    {
        QTest::addColumn<bool>("chosenBefore");
        QTest::newRow("first time") << false;
        QTest::newRow("after a picture from another folder") << true;
    }

    void pictureBoxOpensInThePicturesFolder()
    {
        QFETCH(bool, chosenBefore);
        PicturesFolder pictures;
        QVERIFY(QDir().mkpath(pictures.path()));
        QTemporaryDir elsewhere;
        FolderChoice::setStoreFile(elsewhere.filePath(QStringLiteral("store/course_folder.ini")));
        const QString photo = elsewhere.filePath(QStringLiteral("班级合影.png"));
        QImage image(30, 20, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(photo));
        Fixture f;
        f.view.realPictureDialog = true;
        const auto runBox = [&](const QString &choose) {
            QString opened;
            QStringList filters;
            QString selected;
            QTimer::singleShot(0, [&]() {
                auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                opened = dialog->directory().absolutePath();
                filters = dialog->nameFilters();
                selected = dialog->selectedNameFilter();
                if (choose.isEmpty()) {
                    dialog->reject();
                    return;
                }
                dialog->selectFile(choose);
                QMetaObject::invokeMethod(dialog, "accept");
            });
            f.tool("toolButton_toolPixmap")->click();
            return QStringList{opened, selected, filters.value(0)};
        };
        if (chosenBefore) {
            runBox(photo);
            QCOMPARE(f.view.currentTool(), 10);
            // Kept where the editor's picture boxes look too, for the next run.
            QCOMPARE(FolderChoice::proposed(FolderChoice::Pictures), QFileInfo(elsewhere.path()).absoluteFilePath());
        }
        const QStringList box = runBox(QString());
        QCOMPARE(box.at(0), chosenBefore ? QFileInfo(elsewhere.path()).absoluteFilePath() : pictures.path());
        QCOMPARE(box.at(1), FolderChoice::pictureFilter());
        QCOMPARE(box.at(2), FolderChoice::pictureFilter());
        QVERIFY(FolderChoice::pictureFilter().contains(QLatin1String("*.png")));
        FolderChoice::setStoreFile(QString());
    }

    // The tool bar's buttons take no focus: a text still open when one of them opens a file
    // box is ended first (and goes in a saved picture).
    void openTextEndsBeforeAFileBox_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::newRow("picture") << QByteArray("toolButton_toolPixmap");
        QTest::newRow("save") << QByteArray("toolButton_save");
    }

    void openTextEndsBeforeAFileBox()
    {
        QFETCH(QByteArray, button);
        Fixture f;
        f.tool("toolButton_toolText")->click();
        QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 90));
        QVERIFY(f.view.textFrame()->isVisible());
        QTest::keyClicks(f.view.textFrame()->edit(), QStringLiteral("ab"));
        f.tool(button.constData())->click();
        QVERIFY(!f.view.textFrame()->isVisible());
        QCOMPARE(f.scene->items().size(), 1);
        QCOMPARE(static_cast<VEMOTextItem *>(f.scene->items().first())->text(), QStringLiteral("ab"));
        QCOMPARE(f.view.currentTool(), 3);
    }

    // A tool chosen while a text is open ends the text, and the next press is that tool's
    // (it used to only end the text and fall back: 文本 had to be clicked again).
    void toolChosenWhileATextIsOpen_data()
    {
        QTest::addColumn<bool>("onShapeBar");
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<int>("tool");
        QTest::newRow("text") << false << QByteArray("toolButton_toolText") << 9;
        QTest::newRow("rectangle") << true << QByteArray("toolButton_rect") << 4;
        QTest::newRow("pen") << false << QByteArray("toolButton_toolPen") << 3;
    }

    void toolChosenWhileATextIsOpen()
    {
        QFETCH(bool, onShapeBar);
        QFETCH(QByteArray, button);
        QFETCH(int, tool);
        Fixture f;
        f.tool("toolButton_toolText")->click();
        QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(120, 90));
        QVERIFY(f.view.textFrame()->isVisible());
        QTest::keyClicks(f.view.textFrame()->edit(), QStringLiteral("ab"));
        if (onShapeBar)
            f.tool("toolButton_toolShape")->click();
        (onShapeBar ? f.shape(button.constData()) : f.tool(button.constData()))->click();
        QVERIFY(!f.view.textFrame()->isVisible());
        QCOMPARE(f.scene->items().size(), 1);
        QCOMPARE(static_cast<VEMOTextItem *>(f.scene->items().first())->text(), QStringLiteral("ab"));
        QCOMPARE(f.view.currentTool(), tool);

        f.drag(QPoint(300, 200), QPoint(400, 300));
        if (tool == 9) {
            QVERIFY(f.view.textFrame()->isVisible());
            QCOMPARE(f.view.textFrame()->pos(), QPoint(300, 200));
            QCOMPARE(f.scene->undoStack()->count(), 1);
        } else {
            QVERIFY(!f.view.textFrame()->isVisible());
            QCOMPARE(f.scene->undoStack()->count(), 2);
            QCOMPARE(f.view.currentTool(), 3);
        }
    }

    void saveWithNoRegionWritesTheBoard()
    {
        QTemporaryDir dir;
        Fixture f;
        f.drag(QPoint(50, 50), QPoint(250, 80));
        f.view.saveAnswer = dir.filePath(QStringLiteral("board.png"));
        f.tool("toolButton_save")->click();
        QCOMPARE(f.view.saveDialogs, 1);
        const QImage saved(f.view.saveAnswer);
        QCOMPARE(saved.size(), QSize(640, 480));
        QCOMPARE(saved.pixelColor(600, 400), VEMOWhiteBoardScene::boardColor);
        QCOMPARE(saved.pixelColor(150, 65).red(), 255);
        // Cancelled: nothing written.
        f.view.saveAnswer.clear();
        f.tool("toolButton_save")->click();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    }

    void saveName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("saved");
        QTest::newRow("no suffix, JPG") << "/tmp/x/board" << "JPG File(*.jpg)" << "/tmp/x/board.jpg";
        QTest::newRow("no suffix, PNG") << "/tmp/x/vemo_20240101120000" << "PNG 文件(*.png)"
                                        << "/tmp/x/vemo_20240101120000.png";
        QTest::newRow("own suffix kept") << "/tmp/x/board.png" << "JPG File(*.jpg)" << "/tmp/x/board.png";
        QTest::newRow("cancelled") << "" << "JPG File(*.jpg)" << "";
    }

    void saveName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, filter);
        QFETCH(QString, saved);
        QCOMPARE(PictureFileName::withFilterSuffix(typed, filter), saved);
        const QString proposed = VEMOWhiteBoardView::proposedSaveName(QDateTime(QDate(2024, 3, 5), QTime(17, 4, 9)));
        QCOMPARE(proposed, QStringLiteral("vemo_20240305170409"));
    }

    // A picture whose file claims a size beyond the bounds is refused once picked, with a word
    // to the teacher naming its size, before anything is decoded; the tool stays. A GIF counts
    // as the picture of its whole screen, which its decoder makes.
    void hugePictureIsRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("size");
        QTest::newRow("PNG claiming 30000 x 30000") << "huge.png" << CraftedPng::claiming(30000, 30000) << "30000";
        QTest::newRow("GIF of a 16000 x 16000 screen holding a 16 x 16 image")
            << "screen.gif" << CraftedPictures::gif(QSize(16000, 16000), {QSize(16, 16)}) << "16000 x 16000";
    }

    void hugePictureIsRefused()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, size);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        const qint64 before = PictureFile::decodedPixels();
        Fixture f;
        f.view.pictureAnswer = path;
        f.tool("toolButton_toolPixmap")->click();
        QTRY_COMPARE(f.view.refusals.size(), 1);
        QVERIFY2(f.view.refusals.first().contains(size), qPrintable(f.view.refusals.first()));
        QCOMPARE(PictureFile::decodedPixels(), before);
        QCOMPARE(f.view.currentTool(), 3);
        // The board goes on with the pen.
        f.drag(QPoint(70, 40), QPoint(200, 60));
        QCOMPARE(f.scene->undoStack()->count(), 1);
        QCOMPARE(f.scene->items().first()->type(), int(VEMOPenPathItemType));
    }

    void insertPicture_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::newRow("a picture") << true;
        QTest::newRow("a file that is no picture") << false;
    }

    void insertPicture()
    {
        QFETCH(bool, readable);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("p.png"));
        if (readable) {
            QImage image(30, 20, QImage::Format_RGB32);
            image.fill(Qt::white);
            QVERIFY(image.save(path));
        } else {
            QVERIFY(writeFile(path, "../../etc/passwd\n"));
        }
        Fixture f;
        f.view.pictureAnswer.clear();
        f.tool("toolButton_toolPixmap")->click();
        QCOMPARE(f.view.currentTool(), 3);
        f.view.pictureAnswer = path;
        f.tool("toolButton_toolPixmap")->click();
        QCOMPARE(f.view.currentTool(), 10);
        QTest::mousePress(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(70, 40));
        // The teacher is told once the button is up, not while it is held.
        QCoreApplication::processEvents();
        QVERIFY(f.view.refusals.isEmpty());
        QTest::mouseRelease(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(70, 40));
        QCOMPARE(f.view.currentTool(), 3);
        // Looked at off the GUI thread, it comes after the press.
        QTRY_COMPARE(f.scene->picturesComing(), 0);
        QCOMPARE(f.scene->undoStack()->count(), readable ? 1 : 0);
        QCOMPARE(f.scene->items().size(), readable ? 1 : 0);
        if (readable)
            QCOMPARE(f.scene->items().first()->pos(), QPointF(70, 40));
        QTRY_COMPARE(f.view.refusals.size(), readable ? 0 : 1);
    }

    void aPictureIsLookedAtOnceOffTheGuiThread_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("word");   // in the refusal told; empty: placed
        QImage small(30, 20, QImage::Format_RGB32);
        small.fill(Qt::darkCyan);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        small.save(&buffer, "PNG");
        QTest::newRow("small picture") << png << QString();
        QByteArray comments = CraftedPictures::jpeg(64, 48, false);
        comments.insert(2, CraftedPictures::jpegSegment(0xFE, QByteArray(0xFFFF - 2, 'c')).repeated(48));
        QTest::newRow("small picture behind 3 MB of comments") << comments << QString();
        QTest::newRow("PNG claiming 30000 x 30000") << CraftedPng::claiming(30000, 30000) << QStringLiteral("30000 x 30000");
        QTest::newRow("no picture") << QByteArray("../../etc/passwd\n")
                                    << PictureFile::tr("This file cannot be shown as a picture.");
    }

    // A picture picked and pressed onto the board is opened once and its header read once, on
    // the decoding thread: the GUI thread reads and decodes nothing of it. What cannot be placed
    // is told with the same word as ever, once the button is up.
    void aPictureIsLookedAtOnceOffTheGuiThread()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, word);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture"));
        QVERIFY(writeFile(path, bytes));
        FileOpens opens(path);
        QVERIFY(opens.isWatching());
        Fixture f;
        const qint64 read = PictureFile::readerBytesHere();
        const qint64 decoded = PictureFile::decodedPixelsHere();
        f.view.pictureAnswer = path;
        f.tool("toolButton_toolPixmap")->click();
        QCOMPARE(f.view.currentTool(), 10);
        QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(70, 40));
        QCOMPARE(f.view.currentTool(), 3);
        QTRY_VERIFY_WITH_TIMEOUT(f.scene->undoStack()->count() + f.view.refusals.size() > 0, 60000);
        QCOMPARE(f.scene->picturesComing(), 0);
        QCOMPARE(opens.count(), 1);
        QCOMPARE(PictureFile::readerBytesHere(), read);
        QCOMPARE(PictureFile::decodedPixelsHere(), decoded);
        if (word.isEmpty()) {
            QCOMPARE(f.scene->undoStack()->count(), 1);
            QCOMPARE(f.scene->items().first()->pos(), QPointF(70, 40));
            QVERIFY(f.view.refusals.isEmpty());
        } else {
            QCOMPARE(f.view.refusals.size(), 1);
            QVERIFY2(f.view.refusals.first().contains(word), qPrintable(f.view.refusals.first()));
            QVERIFY(f.scene->items().isEmpty());
            QCOMPARE(f.scene->undoStack()->count(), 0);
        }
    }

    // A picture found not to be placeable before its press is told once, also when the teacher
    // presses with the picture tool in the turn the board found it, before it was told: the
    // press finds the same answer.
    void aRefusalFoundBeforeThePressIsToldOnce()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("huge.png"));
        QVERIFY(writeFile(path, CraftedPng::claiming(30000, 30000)));
        Fixture f;
        bool pressed = false;
        connect(f.scene, &VEMOWhiteBoardScene::chosenPictureRefused, this, [&] {
            if (pressed)
                return;
            pressed = true;
            QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(70, 40));
        });
        f.view.pictureAnswer = path;
        f.tool("toolButton_toolPixmap")->click();
        QTRY_VERIFY_WITH_TIMEOUT(pressed, 60000);
        QTRY_COMPARE(f.view.refusals.size(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(f.view.refusals.size(), 1);
        QVERIFY2(f.view.refusals.first().contains(QStringLiteral("30000 x 30000")), qPrintable(f.view.refusals.first()));
        QCOMPARE(f.view.currentTool(), 3);
        QVERIFY(f.scene->items().isEmpty());
        QCOMPARE(f.scene->undoStack()->count(), 0);
    }

    void largePictureKeepsTheBoardAnswering_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("PNG at the bound") << QStringLiteral("scan.png");
        QTest::newRow("phone photo") << QStringLiteral("photo.jpg");
    }

    // A picture inserted through the tool bar is decoded off the GUI thread: the click comes back
    // at once, the tool falls back and the pen draws while the picture comes, and the picture
    // comes where the board was clicked, as a step after the stroke.
    void largePictureKeepsTheBoardAnswering()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        QVERIFY(writePicture(path));
        Fixture f;
        int ticks = 0;
        int ticksWhenPlaced = -1;
        QTimer ticker;
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        ticker.start();
        f.view.pictureAnswer = path;
        f.tool("toolButton_toolPixmap")->click();
        QCOMPARE(f.view.currentTool(), 10);
        QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(70, 40));
        QCOMPARE(f.view.currentTool(), 3);
        QVERIFY(f.scene->items().isEmpty());
        QCOMPARE(f.scene->picturesComing(), 1);
        f.drag(QPoint(300, 300), QPoint(420, 360));
        QCOMPARE(f.scene->undoStack()->count(), 1);
        QCOMPARE(f.scene->items().first()->type(), int(VEMOPenPathItemType));
        connect(f.scene->undoStack(), &QUndoStack::indexChanged, this, [&] { ticksWhenPlaced = ticks; });

        QTRY_COMPARE_WITH_TIMEOUT(f.scene->undoStack()->count(), 2, 120000);
        QVERIFY2(ticksWhenPlaced > 0, "the GUI thread's timer did not run while the picture was decoded");
        QCOMPARE(f.scene->items().size(), 2);
        QGraphicsItem *picture = f.scene->items().first();
        QCOMPARE(picture->type(), int(VEMOSelectablePixmapItemType));
        QCOMPARE(picture->pos(), QPointF(70, 40));
        QVERIFY(f.view.refusals.isEmpty());
    }

    void picturesBehindMetadata_data() { MetadataPictures::addRows(); }

    // Four pictures behind megabytes of metadata put on the board at once: the GUI thread's
    // readers (the file's check, the board's asking) are given little of each, and every
    // picture comes where the board was clicked.
    void picturesBehindMetadata()
    {
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        Fixture f;
        const qint64 before = PictureFile::readerBytesHere();
        const QList<QPoint> places{{70, 40}, {170, 40}, {270, 40}, {370, 40}};
        for (int i = 0; i < places.size(); ++i) {
            const QString path = dir.filePath(QStringLiteral("picture%1").arg(i));
            QVERIFY(writeFile(path, file));
            f.view.pictureAnswer = path;
            f.tool("toolButton_toolPixmap")->click();
            QCOMPARE(f.view.currentTool(), 10);
            QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, places.at(i));
        }
        // Each file: its check, and the board's asking (with the decoding where it is small).
        const qint64 given = MetadataPictures::given(PictureLayout::maxMetadataBytes);
        QVERIFY2(PictureFile::readerBytesHere() - before <= places.size() * 3 * given,
                 qPrintable(QString::number(PictureFile::readerBytesHere() - before)));
        QTRY_COMPARE_WITH_TIMEOUT(f.scene->undoStack()->count(), places.size(), 120000);
        QVERIFY(f.view.refusals.isEmpty());
        for (QGraphicsItem *item : f.scene->items()) {
            QCOMPARE(item->type(), int(VEMOSelectablePixmapItemType));
            QCOMPARE(static_cast<VEMOSelectablePixmapItem *>(item)->pixmap().size(), MetadataPictures::size());
            QVERIFY(places.contains(item->pos().toPoint()));
        }
    }

    // Closed with its own button while a picture is decoded, the board goes at once: the
    // decoding is dropped and its end reaches nothing.
    void closingWhileAPictureComes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("scan.png"));
        QVERIFY(writePicture(path));
        auto *f = new Fixture;
        f->view.pictureAnswer = path;
        f->tool("toolButton_toolPixmap")->click();
        QTest::mouseClick(f->view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(70, 40));
        QCOMPARE(f->scene->picturesComing(), 1);
        QPointer<VEMOWhiteBoardScene> scene(f->scene);
        f->tool("toolButton_close")->click();
        QVERIFY(!f->view.isVisible());
        // Freed as the player frees a closed board.
        delete f;
        QVERIFY(scene.isNull());
        QCOMPARE(PictureCache::instance()->coming(), 0);

        // The next board gets the same picture.
        Fixture again;
        again.view.pictureAnswer = path;
        again.tool("toolButton_toolPixmap")->click();
        QTest::mouseClick(again.view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(90, 50));
        QTRY_COMPARE_WITH_TIMEOUT(again.scene->undoStack()->count(), 1, 120000);
        QCOMPARE(again.scene->items().first()->pos(), QPointF(90, 50));
    }

    // A picture whose header is fine and whose data ends early is found out on the decoding
    // thread; the teacher is told then.
    void pictureThatFailsToDecodeIsRefusedWithAWord()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cut.png"));
        const QByteArray whole = CraftedPng::flat(2000, 2000);
        QVERIFY(writeFile(path, whole.left(whole.size() / 2)));
        Fixture f;
        f.view.pictureAnswer = path;
        f.tool("toolButton_toolPixmap")->click();
        QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(70, 40));
        QCOMPARE(f.scene->picturesComing(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(f.view.refusals.size(), 1, 60000);
        QVERIFY(!f.view.refusals.first().isEmpty());
        QCOMPARE(f.scene->picturesComing(), 0);
        QVERIFY(f.scene->items().isEmpty());
        QCOMPARE(f.scene->undoStack()->count(), 0);
    }

    // A step that moved the whole board, undone and redone: the board shows every stroke where
    // it was and where it went, and a press finds each stroke at the place it is shown.
    void undoAndRedoOfMovingTheWholeBoard()
    {
        Fixture f;
        f.drag(QPoint(50, 50), QPoint(250, 80));
        f.drag(QPoint(300, 300), QPoint(420, 200));
        f.drag(QPoint(100, 400), QPoint(160, 330));
        QCOMPARE(f.scene->items().size(), 3);
        f.tool("toolButton_toolSelect")->click();
        // A band around everything, then the whole selection dragged by one stroke.
        f.drag(QPoint(5, 5), QPoint(630, 470));
        for (QGraphicsItem *item : f.scene->items())
            QVERIFY(item->isSelected());
        const QImage where = f.view.viewport()->grab().toImage();
        const int steps = f.scene->undoStack()->count();
        f.drag(QPoint(150, 65), QPoint(190, 90));
        QCOMPARE(f.scene->undoStack()->count(), steps + 1);
        const QImage went = f.view.viewport()->grab().toImage();
        QVERIFY(went != where);

        f.tool("toolButton_undo")->click();
        for (QGraphicsItem *item : f.scene->items())
            QCOMPARE(item->pos(), QPointF(0, 0));
        QCOMPARE(f.view.viewport()->grab().toImage(), where);
        QCOMPARE(f.scene->items(QPointF(150, 65)).size(), 1);
        QVERIFY(f.scene->items(QPointF(190, 90)).isEmpty());

        f.tool("toolButton_redo")->click();
        for (QGraphicsItem *item : f.scene->items())
            QCOMPARE(item->pos(), QPointF(40, 25));
        QCOMPARE(f.view.viewport()->grab().toImage(), went);
        QVERIFY(f.scene->items(QPointF(150, 65)).isEmpty());
        // Pressed where it is shown now, the stroke is dragged again.
        f.drag(QPoint(190, 90), QPoint(200, 100));
        QCOMPARE(f.scene->undoStack()->count(), steps + 2);
        for (QGraphicsItem *item : f.scene->items())
            QCOMPARE(item->pos(), QPointF(50, 35));
    }

    void eraseAllAndExit()
    {
        Fixture f;
        f.drag(QPoint(50, 50), QPoint(250, 80));
        f.tool("toolButton_eraseAll")->click();
        QVERIFY(f.scene->items().isEmpty());
        QVERIFY(!f.tool("toolButton_undo")->isEnabled());
        f.tool("toolButton_close")->click();
        QVERIFY(!f.view.isVisible());
    }
};

QTEST_MAIN(TestWhiteBoardView)
#include "tst_whiteboardview.moc"
