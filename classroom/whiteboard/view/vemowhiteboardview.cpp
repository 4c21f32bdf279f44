/*
 * Runs the board's input around two numbers: the tool in use and the kept tool to return to. Bar
 * buttons end in selectTool, which announces the change by signal; the mouse events then map view
 * points to scene points and switch on that number to reach the matching scene handler. A one-shot
 * tool goes back through fallBack, at the release for shapes and pictures and in commitText for
 * text. Pen settings live in the scene, text settings in the text frame. Refused pictures arrive
 * as queued calls and wait in a list while the button is down.
 */
#include "vemowhiteboardview.h"
#include "folderchoice.h"
#include "nativewindow.h"
#include "picturefilename.h"
#include "vemowhiteboard_colortoolbar.h"
#include "vemowhiteboard_fontandcolortoolbar.h"
#include "vemowhiteboard_fonttoolbar.h"
#include "vemowhiteboard_penwidthandcolortoolbar.h"
#include "vemowhiteboard_penwidthtoolbar.h"
#include "vemowhiteboard_plaintextedit.h"
#include "vemowhiteboard_plaintexteditframe.h"
#include "vemowhiteboardscene.h"
#include "vemowhiteboardshapetoolbar.h"
#include "vemowhiteboardtoolbar.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTextDocument>

namespace {

// One palette for both the pen bar and the text bar, which fits with onColor setting both colours
// from either bar.
const char *const boardColours[] = {"#FF0000", "#29CC29", "#00BFFF", "#FE6151", "#000000", "#666666"};

} // namespace

// The bars and the text frame are children of the view and in no layout, so Qt deletes them with
// the view and this class places them by hand. No scene is set yet, which is why the button
// handlers below test m_scene.
VEMOWhiteBoardView::VEMOWhiteBoardView(QWidget *parent)
    : QGraphicsView(parent), m_toolBar(new VEMOWhiteBoardToolBar(this)),
      m_shapeToolBar(new VEMOWhiteBoardShapeToolBar(this)), m_textFrame(new VEMOWhiteBoard_PlainTextEditFrame(this)),
      m_penToolBar(new VEMOWhiteBoard_PenWidthAndColorToolBar(this)),
      m_fontToolBar(new VEMOWhiteBoard_FontAndColorToolBar(this))
{
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    // With no frame the viewport starts at the view's own corner. commitText relies on it: it
    // passes the text frame's position in the view to mapToScene, which expects viewport
    // coordinates, and a border would shift the placed text by its width.
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // One rectangle around what changed: erase all, or undoing a step over the whole board,
    // changes thousands of strokes, and the union of their rectangles (the default) took the
    // repaint seconds on a large screen.
    setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    // Moves now arrive with no button down as well, so mouseMoveEvent has to check m_pressed
    // before it calls a drawing handler.
    setMouseTracking(true);
    // A click on the board leaves the focus with an open text, so that the click itself ends
    // it (and does nothing else).
    setFocusPolicy(Qt::NoFocus);

    m_penToolBar->hide();
    VEMOWhiteBoard_ColorToolBar *penColours = m_penToolBar->colorToolBar();
    penColours->setButtonFixedSize(QSize(36, 36));
    for (const char *colour : boardColours)
        penColours->addColor(QColor(QLatin1String(colour)));
    connect(penColours, &VEMOWhiteBoard_ColorToolBar::selectedColorChanged, this, &VEMOWhiteBoardView::onColor);
    VEMOWhiteBoard_PenWidthToolBar *widths = m_penToolBar->penWidthToolBar();
    widths->setButtonFixedSize(QSize(36, 36));
    widths->addPenWidth(2, 4);
    widths->addPenWidth(4, 6);
    widths->addPenWidth(6, 8);
    connect(widths, &VEMOWhiteBoard_PenWidthToolBar::selectedPenWidthChanged, this, &VEMOWhiteBoardView::onPenWidth);

    m_fontToolBar->hide();
    m_fontToolBar->fontToolBar()->setButtonFixedSize(QSize(36, 36));
    connect(m_fontToolBar->fontToolBar(), &VEMOWhiteBoard_FontToolBar::selectedFontChanged, this,
            [this](QFont font) { m_textFrame->setTextFont(font); });
    VEMOWhiteBoard_ColorToolBar *textColours = m_fontToolBar->colorToolBar();
    textColours->setButtonFixedSize(QSize(36, 36));
    for (const char *colour : boardColours)
        textColours->addColor(QColor(QLatin1String(colour)));
    connect(textColours, &VEMOWhiteBoard_ColorToolBar::selectedColorChanged, this, &VEMOWhiteBoardView::onColor);

    m_toolBar->hide();
    connect(m_toolBar, &VEMOWhiteBoardToolBar::toolPenButtonClicked, this, &VEMOWhiteBoardView::onToolPen);
    connect(m_toolBar, &VEMOWhiteBoardToolBar::toolEraserButtonClicked, this, [this]() {
        hidePropertyBars();
        selectTool(2);
    });
    connect(m_toolBar, &VEMOWhiteBoardToolBar::toolSelectButtonClicked, this, [this]() {
        hidePropertyBars();
        selectTool(1);
    });
    connect(m_toolBar, &VEMOWhiteBoardToolBar::toolTextButtonClicked, this, &VEMOWhiteBoardView::onToolText);
    connect(m_toolBar, &VEMOWhiteBoardToolBar::toolShapeButtonClicked, this, &VEMOWhiteBoardView::onToolShape);
    connect(m_toolBar, &VEMOWhiteBoardToolBar::toolPixmapButtonClicked, this, &VEMOWhiteBoardView::insertPicture);
    connect(m_toolBar, &VEMOWhiteBoardToolBar::undoButtonClicked, this, [this]() {
        if (m_scene)
            m_scene->undo();
    });
    connect(m_toolBar, &VEMOWhiteBoardToolBar::redoButtonClicked, this, [this]() {
        if (m_scene)
            m_scene->redo();
    });
    connect(m_toolBar, &VEMOWhiteBoardToolBar::eraseAllButtonClicked, this, [this]() {
        if (m_scene)
            m_scene->eraseAll();
    });
    connect(m_toolBar, &VEMOWhiteBoardToolBar::saveButtonClicked, this, &VEMOWhiteBoardView::saveAsPicture);
    connect(m_toolBar, &VEMOWhiteBoardToolBar::closeButtonClicked, this, &QWidget::close);
    // The tool bar follows the signal rather than its own clicks, so its mark is also right after
    // a fall back that no button caused.
    connect(this, &VEMOWhiteBoardView::currentToolChanged, m_toolBar, &VEMOWhiteBoardToolBar::setCurrentTool);

    m_shapeToolBar->hide();
    // Pairs each shape button's signal with its tool code, so one loop can connect them all; a new
    // shape also needs its cases in the three mouse handlers.
    const QPair<void (VEMOWhiteBoardShapeToolBar::*)(), int> shapes[] = {
        {&VEMOWhiteBoardShapeToolBar::rectButtonClicked, 4},
        {&VEMOWhiteBoardShapeToolBar::ellipseButtonClicked, 5},
        {&VEMOWhiteBoardShapeToolBar::isoscelesTriangleButtonClicked, 12},
        {&VEMOWhiteBoardShapeToolBar::rightAngleTriangleButtonClicked, 13},
        {&VEMOWhiteBoardShapeToolBar::lineButtonClicked, 11},
        {&VEMOWhiteBoardShapeToolBar::wavyLineButtonClicked, 16}};
    for (const auto &shape : shapes) {
        // Copied so that the lambda holds the number itself: the table is gone once the
        // constructor returns, long before a click.
        const int tool = shape.second;
        connect(m_shapeToolBar, shape.first, this, [this, tool]() { selectTool(tool); });
    }

    m_textFrame->hide();
    // A second way for a text to end, beside a press on the board or a tool choice. More than one
    // can happen for the same text, and m_textOpen lets the first one win.
    connect(m_textFrame->edit(), &VEMOWhiteBoard_PlainTextEdit::focusOut, this, &VEMOWhiteBoardView::commitText);
}

// Child widgets are deleted by the base class's destructor, after this class's members are gone; a
// focusOut sent at that moment would otherwise run commitText on a half-destroyed view.
VEMOWhiteBoardView::~VEMOWhiteBoardView()
{
    // The editor must not commit into a board that is going away.
    disconnect(m_textFrame->edit(), nullptr, this, nullptr);
}

// Swaps the board shown. The previous scene is disconnected but not deleted, so its lifetime stays
// with whoever owns it.
void VEMOWhiteBoardView::setWhiteBoardScene(VEMOWhiteBoardScene *scene)
{
    // Without this, a scene no longer shown would go on switching the undo and redo buttons, and
    // setting the same scene twice would report each refusal twice.
    if (m_scene) {
        disconnect(m_scene, &VEMOWhiteBoardScene::canUndoChanged, m_toolBar, &VEMOWhiteBoardToolBar::setCanUndo);
        disconnect(m_scene, &VEMOWhiteBoardScene::canRedoChanged, m_toolBar, &VEMOWhiteBoardToolBar::setCanRedo);
        disconnect(m_scene, &VEMOWhiteBoardScene::pictureRefused, this, nullptr);
        disconnect(m_scene, &VEMOWhiteBoardScene::chosenPictureRefused, this, nullptr);
    }
    m_scene = scene;
    setScene(scene);
    m_toolBar->setCurrentTool(m_currentTool);
    // The undo signals report changes only, so the buttons are first brought to the state the new
    // scene's stack already has.
    m_toolBar->setCanUndo(scene->undoStack()->canUndo());
    m_toolBar->setCanRedo(scene->undoStack()->canRedo());
    connect(scene, &VEMOWhiteBoardScene::canUndoChanged, m_toolBar, &VEMOWhiteBoardToolBar::setCanUndo);
    connect(scene, &VEMOWhiteBoardScene::canRedoChanged, m_toolBar, &VEMOWhiteBoardToolBar::setCanRedo);
    // Queued: the box is not opened inside the scene's press or the cache's delivery.
    connect(scene, &VEMOWhiteBoardScene::pictureRefused, this, &VEMOWhiteBoardView::tellPictureRefused,
            Qt::QueuedConnection);
    connect(scene, &VEMOWhiteBoardScene::chosenPictureRefused, this, &VEMOWhiteBoardView::chosenPictureRefused,
            Qt::QueuedConnection);
}

void VEMOWhiteBoardView::setTextToolFont(QFont font)
{
    m_textFrame->setTextFont(font);
}

void VEMOWhiteBoardView::setTextToolTextColor(QColor color)
{
    m_textFrame->setTextColor(color);
}

bool VEMOWhiteBoardView::isKeptTool(int tool)
{
    return tool == 1 || tool == 2 || tool == 3;
}

void VEMOWhiteBoardView::selectTool(int tool)
{
    // The tool buttons take no focus from the editor: an open text would stay open, and the
    // next press would only end it and fall back to the kept tool.
    commitText();
    // Compared after commitText, which may itself have changed the tool. With a text open and the
    // pen kept, choosing 3 falls back to 3 and stops here; choosing 9 falls back to 3 and then
    // goes on to set 9 again.
    if (tool == m_currentTool)
        return;
    m_currentTool = tool;
    // One-shot tools leave the return tool alone: pen (3), then rectangle (4), then ellipse (5)
    // still returns to 3.
    if (isKeptTool(tool))
        m_returnTool = tool;
    if (m_scene)
        m_scene->setItemsSelectable(tool == 1);
    emit currentToolChanged(tool);
}

// Does nothing while a kept tool is current, since selectTool then made both numbers equal;
// callers need not check which kind of tool is ending.
void VEMOWhiteBoardView::fallBack()
{
    if (m_returnTool == m_currentTool)
        return;
    m_currentTool = m_returnTool;
    if (m_scene)
        m_scene->setItemsSelectable(m_currentTool == 1);
    emit currentToolChanged(m_currentTool);
}

void VEMOWhiteBoardView::hidePropertyBars()
{
    m_shapeToolBar->hide();
    m_penToolBar->hide();
    m_fontToolBar->hide();
}

void VEMOWhiteBoardView::placePropertyBar(QWidget *bar)
{
    // Shown before it is moved, because the next line needs the height the layout gives it. With
    // the tool bar at y 900 and a bar 50 high, the bar lands at 900 - 50 - 6 = 844.
    bar->show();
    bar->move(m_toolBar->x(), m_toolBar->y() - bar->height() - 6);
    bar->raise();
}

void VEMOWhiteBoardView::placeToolBar()
{
    // Grows the bar to its minimum hint but does not shrink it. In a view of 1920 by 1080, a bar
    // of 800 by 60 then goes to x 560 and y 996, centred and 24 pixels above the bottom edge.
    m_toolBar->resize(m_toolBar->size().expandedTo(m_toolBar->minimumSizeHint()));
    m_toolBar->show();
    m_toolBar->move((width() - m_toolBar->width()) / 2, height() - m_toolBar->height() - 24);
    m_toolBar->raise();
}

QRect VEMOWhiteBoardView::barsArea() const
{
    QRect area = m_toolBar->geometry();
    for (const QWidget *bar : {static_cast<const QWidget *>(m_penToolBar), static_cast<const QWidget *>(m_fontToolBar),
                               static_cast<const QWidget *>(m_shapeToolBar)}) {
        // A bar not yet shown has its layout's size only as a hint.
        const QSize size = bar->isVisible() ? bar->size() : bar->sizeHint().expandedTo(bar->minimumSizeHint());
        // Must match the position used in placePropertyBar. A tool bar at y 996 and a property bar
        // 48 high extend the area up to y 942, whether or not that bar is open.
        area |= QRect(QPoint(m_toolBar->x(), m_toolBar->y() - size.height() - 6), size);
    }
    return area;
}

void VEMOWhiteBoardView::onToolPen()
{
    // Goes first because it ends an open text; the bar is then filled from the scene's pen, so it
    // shows what the next stroke will use.
    selectTool(3);
    hidePropertyBars();
    if (m_scene) {
        m_penToolBar->penWidthToolBar()->setSelectedPenWidth(m_scene->pen().width());
        m_penToolBar->colorToolBar()->setSelectedColor(m_scene->pen().color());
    }
    placePropertyBar(m_penToolBar);
}

void VEMOWhiteBoardView::onToolText()
{
    selectTool(9);
    hidePropertyBars();
    // Read from the text frame, not the scene: font and text colour are kept there between texts.
    m_fontToolBar->fontToolBar()->setSelectedFont(m_textFrame->textFont());
    m_fontToolBar->colorToolBar()->setSelectedColor(m_textFrame->textColor());
    placePropertyBar(m_fontToolBar);
}

// The shape button toggles the bar and leaves the current tool as it is; the tool changes when a
// shape is picked from the bar.
void VEMOWhiteBoardView::onToolShape()
{
    if (m_shapeToolBar->isVisible()) {
        m_shapeToolBar->hide();
        return;
    }
    m_penToolBar->hide();
    m_fontToolBar->hide();
    m_shapeToolBar->resize(m_shapeToolBar->size().expandedTo(m_shapeToolBar->minimumSizeHint()));
    placePropertyBar(m_shapeToolBar);
}

// Serves both colour bars, so a colour picked for text also becomes the pen's, and the other way
// round.
void VEMOWhiteBoardView::onColor(const QColor &color)
{
    if (m_scene) {
        // pen() returns a copy, so the changed pen must be set back; starting from that copy keeps
        // the width.
        QPen pen = m_scene->pen();
        pen.setColor(color);
        m_scene->setPen(pen);
    }
    m_textFrame->setTextColor(color);
}

void VEMOWhiteBoardView::onPenWidth(int width)
{
    if (!m_scene)
        return;
    QPen pen = m_scene->pen();
    pen.setWidth(width);
    m_scene->setPen(pen);
}

void VEMOWhiteBoardView::mousePressEvent(QMouseEvent *event)
{
    hidePropertyBars();
    // True for any mouse button. Returning here leaves m_pressed false, so the moves and the
    // release of this same click draw nothing.
    if (m_textOpen) {
        // Ends the text and nothing else: the tool it falls back to starts with the next press.
        commitText();
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && m_scene) {
        // Marks a drag from here to the release, for moves and for refusals that must wait.
        m_pressed = true;
        m_pressPos = event->pos();
        const QPointF pos = mapToScene(event->pos());
        switch (m_currentTool) {
        case 1: m_scene->mousePressForToolSelect(pos); break;
        case 2: m_scene->mousePressForToolEraser(pos); break;
        case 3: m_scene->mousePressForToolPen(pos); break;
        case 4: m_scene->mousePressForToolRect(pos); break;
        case 5: m_scene->mousePressForToolEllipse(pos); break;
        case 10: m_scene->mousePressForToolPixmap(pos); break;
        case 11: m_scene->mousePressForToolLine(pos); break;
        case 12: m_scene->mousePressForToolIsoscelesTriangle(pos); break;
        case 13: m_scene->mousePressForToolRightAngleTriangle(pos); break;
        case 16: m_scene->mousePressForToolWavyLine(pos); break;
        // The editor is a widget over the view, so it opens at the view position and not at the
        // scene point. The flag set here is what allows commitText to act later.
        case 9:
            m_textOpen = true;
            m_textFrame->openAt(event->pos());
            break;
        default: break;
        }
    }
    QGraphicsView::mousePressEvent(event);
}

// Text and picture have no case: their place is fixed by the press, and dragging does not move
// them.
void VEMOWhiteBoardView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressed && m_scene) {
        const QPointF pos = mapToScene(event->pos());
        switch (m_currentTool) {
        case 1: m_scene->mouseMoveForToolSelect(pos); break;
        case 2: m_scene->mouseMoveForToolEraser(pos); break;
        case 3: m_scene->mouseMoveForToolPen(pos); break;
        case 4: m_scene->mouseMoveForToolRect(pos); break;
        case 5: m_scene->mouseMoveForToolEllipse(pos); break;
        case 11: m_scene->mouseMoveForToolLine(pos); break;
        case 12: m_scene->mouseMoveForToolIsoscelesTriangle(pos); break;
        case 13: m_scene->mouseMoveForToolRightAngleTriangle(pos); break;
        case 16: m_scene->mouseMoveForToolWavyLine(pos); break;
        default: break;
        }
    }
    QGraphicsView::mouseMoveEvent(event);
}

void VEMOWhiteBoardView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_pressed && m_scene) {
        // Cleared before the handlers run, so a refusal told from now on is shown instead of being
        // put back in the waiting list.
        m_pressed = false;
        const QPointF pos = mapToScene(event->pos());
        switch (m_currentTool) {
        case 1: m_scene->mouseReleaseForToolSelect(pos); break;
        case 2: m_scene->mouseReleaseForToolEraser(pos); break;
        case 3: m_scene->mouseReleaseForToolPen(pos); break;
        // These tools are done after one use. Text (9) is left out on purpose of the flow: its
        // release comes while the editor has just opened, and its fall back belongs to commitText.
        case 4: case 5: case 10: case 11: case 12: case 13: case 16:
            m_scene->mouseReleaseForToolShape(pos);
            fallBack();
            break;
        default: break;
        }
        // Queued, so the message opens after this release has been fully handled, including the
        // base class call below.
        if (!m_refusalsWaiting.isEmpty())
            QMetaObject::invokeMethod(this, &VEMOWhiteBoardView::tellWaitingRefusals, Qt::QueuedConnection);
    }
    QGraphicsView::mouseReleaseEvent(event);
}

void VEMOWhiteBoardView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    placeToolBar();
}

void VEMOWhiteBoardView::showEvent(QShowEvent *event)
{
    QGraphicsView::showEvent(event);
    placeToolBar();
}

void VEMOWhiteBoardView::commitText()
{
    // Once per opened frame, whether the press or the focus loss comes first.
    if (!m_textOpen)
        return;
    // Cleared before the frame is hidden: hiding can take the focus from the editor, and the
    // resulting focusOut would enter this method again and place the text twice.
    m_textOpen = false;
    m_textFrame->hide();
    // Done before the text is looked at, so an empty text also leaves the text tool. A text of
    // spaces alone is not empty and is placed.
    fallBack();
    const QString text = m_textFrame->edit()->toPlainText();
    if (text.isEmpty() || !m_scene)
        return;
    m_scene->addPlainTextItem(text, m_textFrame->textColor(), m_textFrame->edit()->font(),
                              m_textFrame->edit()->document()->documentMargin(), mapToScene(m_textFrame->pos()));
}

QString VEMOWhiteBoardView::choosePictureFile()
{
    // Where the editor's picture boxes open, with their filter: the pictures folder chosen last,
    // else the user's; never the program's folder, whose libraries "All Files" listed.
    QFileDialog dialog(this);
    NativeWindow::keepAboveBoards(&dialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDirectory(FolderChoice::boxStart(FolderChoice::Pictures));
    dialog.setNameFilters({FolderChoice::pictureFilter(), tr("JPG File(*.jpg)"), tr("PNG File(*.png)"),
                           tr("All Files(*.*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString file = dialog.selectedFiles().first();
    // Reached on acceptance only, so a cancelled box leaves the remembered folder unchanged.
    FolderChoice::rememberFileFolder(FolderChoice::Pictures, file);
    return file;
}

void VEMOWhiteBoardView::insertPicture()
{
    // An open text ends first: its editor holds the keyboard the file box needs.
    commitText();
    hidePropertyBars();
    // Asked before the tool changes, so cancelling keeps the current tool. If tool 10 is already
    // current, selectTool returns early and just the path is replaced.
    const QString file = choosePictureFile();
    if (file.isEmpty())
        return;
    // The board looks at it off the GUI thread: one it cannot place is refused with a word then,
    // the tool falling back, or at the press when that comes first.
    selectTool(10);
    if (m_scene)
        m_scene->setPixmapFilePath(file);
}

// Without an AM/PM mark in the format, hh counts 24 hours: nine seconds past 2:07 in the afternoon
// ends the name in 140709. Two calls within the same second give the same name.
QString VEMOWhiteBoardView::proposedSaveName(const QDateTime &now)
{
    return QStringLiteral("vemo_%1").arg(now.toString(QStringLiteral("yyyyMMddhhmmss")));
}

QString VEMOWhiteBoardView::chooseSaveFile()
{
    QFileDialog dialog(this);
    NativeWindow::keepAboveBoards(&dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDirectory(PictureFileName::saveFolder());
    dialog.selectFile(proposedSaveName(QDateTime::currentDateTime()));
    dialog.setNameFilters({tr("JPG File(*.jpg)"), tr("PNG File(*.png)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    // The proposed name has no suffix, and the scene picks the format from the suffix, so the
    // filter chosen in the box is passed on to settle it.
    return PictureFileName::withFilterSuffix(dialog.selectedFiles().first(), dialog.selectedNameFilter());
}

void VEMOWhiteBoardView::saveAsPicture()
{
    // The tool bar's buttons take no focus from the editor: an open text goes in the picture.
    commitText();
    const QString file = chooseSaveFile();
    // The order of the tests matters: a cancelled box or an absent scene stops before save and
    // reports nothing; the failure message follows only a save that returned false.
    if (!file.isEmpty() && m_scene && !m_scene->save(file, QRectF()))
        reportSaveFailure(file);
}

void VEMOWhiteBoardView::tellPictureRefused(const QString &text)
{
    // Not while the button is down: the box would take the release, and the stroke under way
    // would go on drawing without the button.
    if (m_pressed) {
        m_refusalsWaiting.append(text);
        return;
    }
    reportPictureRefused(text);
}

void VEMOWhiteBoardView::chosenPictureRefused(const QString &text)
{
    // Nothing to place: the picture tool is left as if it had not been taken (a press under way
    // with it falls back at its release).
    if (m_currentTool == 10 && !m_pressed)
        fallBack();
    tellPictureRefused(text);
}

void VEMOWhiteBoardView::tellWaitingRefusals()
{
    // Copied and cleared first, because tellPictureRefused appends to the same list when a new
    // press has begun; those texts then wait for the next release instead of disturbing this loop.
    const QStringList waiting = m_refusalsWaiting;
    m_refusalsWaiting.clear();
    for (const QString &text : waiting)
        tellPictureRefused(text);
}

void VEMOWhiteBoardView::reportPictureRefused(const QString &text)
{
    NativeWindow::warnAboveBoards(this, tr("插入图片"), text);
}

// save returns just true or false, so the message is built from the file name and can give no
// cause from the scene.
void VEMOWhiteBoardView::reportSaveFailure(const QString &file)
{
    NativeWindow::warnAboveBoards(this, tr("保存图片"), PictureFileName::saveFailedText(file));
}
