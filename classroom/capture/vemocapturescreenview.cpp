/*
 * Lets the user pick a region of a still screen picture, draw on it, and save or copy it. Mouse
 * events run through two phases split by m_regionPicked: before it, moves set the scene's
 * selection rect from the window under the pointer or from a drag; after it, presses, moves and
 * releases go to the scene handler of the current tool. Tool bar and panel signals change
 * m_currentTool, m_pen and the text editor's look, and pen changes are passed on to the scene.
 * Text typed in the child editor becomes a scene item in finishText().
 */
#include "vemocapturescreenview.h"
#include "nativewindow.h"
#include "picturefilename.h"
#include "screengrab.h"
#include "toplevelwindows.h"
#include "vemocapturescreen_colorpanel.h"
#include "vemocapturescreen_penwidthpanel.h"
#include "vemocapturescreen_textpanel.h"
#include "vemocapturescreenscene.h"
#include "vemocapturescreentoolbar.h"
#include "vemowhiteboard_plaintextedit.h"
#include "vemowhiteboard_plaintexteditframe.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTextDocument>

VEMOCaptureScreenView::VEMOCaptureScreenView(QWidget *parent)
    : QGraphicsView(parent), m_toolBar(new VEMOCaptureScreenToolBar(this)),
      m_colorPanel(new VEMOCaptureScreen_ColorPanel(this)), m_penWidthPanel(new VEMOCaptureScreen_PenWidthPanel(this)),
      m_textPanel(new VEMOCaptureScreen_TextPanel(this)), m_textEditor(new VEMOWhiteBoard_PlainTextEditFrame(this))
{
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    // Moves must arrive with no button held, because the window search runs on them before the
    // first press. The viewport is the widget that receives the mouse, so it needs tracking too.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    // A click on the picture leaves the focus with an open text, so that the click itself
    // ends it (and does nothing else).
    setFocusPolicy(Qt::NoFocus);

    QFont font = m_textEditor->textFont();
    font.setPixelSize(12);
    m_textEditor->setTextFont(font);
    m_textEditor->hide();
    connect(m_textEditor->edit(), &VEMOWhiteBoard_PlainTextEdit::focusOut, this, &VEMOCaptureScreenView::finishText);

    m_colorPanel->hide();
    m_penWidthPanel->hide();
    m_textPanel->hide();
    // One colour serves both shapes and text. Without a scene the change stays in m_pen, and
    // setCaptureScreenScene() hands it over later.
    connect(m_colorPanel, &VEMOCaptureScreen_ColorPanel::selectedColorChanged, this, [this](QColor cl) {
        m_pen.setColor(cl);
        m_textEditor->setTextColor(cl);
        if (m_scene)
            m_scene->setPen(m_pen);
    });
    connect(m_penWidthPanel, &VEMOCaptureScreen_PenWidthPanel::selectedPenWidthChanged, this, [this](int w) {
        m_pen.setWidth(w);
        if (m_scene)
            m_scene->setPen(m_pen);
    });
    connect(m_textPanel, &VEMOCaptureScreen_TextPanel::selectedFontChanged, this,
            [this](QFont ft) { m_textEditor->setTextFont(ft); });

    m_pen = QPen(QBrush(Qt::red), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    m_toolBar->hide();
    connect(m_toolBar, &VEMOCaptureScreenToolBar::finishButtonClicked, this, &VEMOCaptureScreenView::finish);
    connect(m_toolBar, &VEMOCaptureScreenToolBar::cancelButtonClicked, this, &QWidget::close);
    connect(m_toolBar, &VEMOCaptureScreenToolBar::saveButtonClicked, this, &VEMOCaptureScreenView::save);
    connect(m_toolBar, &VEMOCaptureScreenToolBar::undoButtonClicked, this, [this]() {
        if (m_scene)
            m_scene->undo();
    });
    connect(m_toolBar, &VEMOCaptureScreenToolBar::redoButtonClicked, this, [this]() {
        if (m_scene)
            m_scene->redo();
    });
    // These four tools share the same reaction, so a table of signal and tool replaces four
    // connections. The arrow, text and eraser buttons open other panels or none and are connected
    // separately below.
    const QPair<void (VEMOCaptureScreenToolBar::*)(), Tool> penWidthTools[] = {
        {&VEMOCaptureScreenToolBar::toolPenButtonClicked, ToolPen},
        {&VEMOCaptureScreenToolBar::toolRectButtonClicked, ToolRect},
        {&VEMOCaptureScreenToolBar::toolEllipseButtonClicked, ToolEllipse},
        {&VEMOCaptureScreenToolBar::toolTriangleButtonClicked, ToolTriangle}};
    for (const auto &entry : penWidthTools) {
        // Copied into a local so that the lambda holds the value itself; the loop's entry is gone
        // by the time a button is clicked.
        const Tool tool = entry.second;
        connect(m_toolBar, entry.first, this, [this, tool]() {
            setCurrentTool(tool);
            showPenWidthPanelAndColorPanel();
        });
    }
    connect(m_toolBar, &VEMOCaptureScreenToolBar::toolArrowButtonClicked, this, [this]() {
        setCurrentTool(ToolArrow);
        showColorPanel();
    });
    connect(m_toolBar, &VEMOCaptureScreenToolBar::toolTextButtonClicked, this, [this]() {
        setCurrentTool(ToolText);
        showTextPanelAndColorPanel();
    });
    connect(m_toolBar, &VEMOCaptureScreenToolBar::toolEraserButtonClicked, this,
            [this]() { setCurrentTool(ToolEraser); });

    // Follows the signal and not the clicks, so the tool bar also shows the change when
    // finishText() falls back to the pen.
    connect(this, &VEMOCaptureScreenView::currentToolChanged, m_toolBar,
            [this](Tool t) { m_toolBar->setCurrentTool(int(t)); });
}

VEMOCaptureScreenView *VEMOCaptureScreenView::openOnScreenOf(QWidget *opener)
{
    QScreen *screen = ScreenGrab::screenOf(opener);
    // Grabbed before the view exists, so the view cannot appear in its own picture.
    const QPixmap picture = ScreenGrab::grabScreen(screen);
    auto *view = new VEMOCaptureScreenView;
    // A tool-tip window has no frame, so the view's top left corner can lie exactly on the
    // screen's corner.
    view->setWindowFlags(Qt::ToolTip | Qt::WindowStaysOnTopHint);
    view->setWindowTitle(QStringLiteral("Capture Screen View"));
    view->setMouseTracking(true);
    auto *scene = new VEMOCaptureScreenScene(view);
    view->setCaptureScreenScene(scene);
    scene->setBackgroundPixmap(picture);
    // The scene starts at (0, 0) and is as large as the picture, which keeps scene units equal to
    // picture pixels.
    scene->setSceneRect(QRectF(picture.rect()));
    if (screen) {
        view->resize(screen->geometry().size());
        view->move(screen->geometry().topLeft());
    }
    view->show();
    return view;
}

// Puts s in place of the scene shown so far. The old scene's undo and redo signals are cut off, or
// it would go on switching the buttons of a tool bar that now serves another scene. s must not be
// null, as it is used at once. The view does not take ownership of it.
void VEMOCaptureScreenView::setCaptureScreenScene(VEMOCaptureScreenScene *s)
{
    setScene(s);
    if (m_scene) {
        disconnect(m_scene, &VEMOCaptureScreenScene::canUndoChanged, m_toolBar,
                   &VEMOCaptureScreenToolBar::setUndoButtonEnabled);
        disconnect(m_scene, &VEMOCaptureScreenScene::canRedoChanged, m_toolBar,
                   &VEMOCaptureScreenToolBar::setRedoButtonEnabled);
    }
    m_scene = s;
    m_scene->setPen(m_pen);
    connect(m_scene, &VEMOCaptureScreenScene::canUndoChanged, m_toolBar, &VEMOCaptureScreenToolBar::setUndoButtonEnabled);
    connect(m_scene, &VEMOCaptureScreenScene::canRedoChanged, m_toolBar, &VEMOCaptureScreenToolBar::setRedoButtonEnabled);
}

VEMOCaptureScreenScene *VEMOCaptureScreenView::captureScreenScene()
{
    return m_scene;
}

// The scene's signals report changes only, so the present state is read directly each time the
// tool bar is about to appear.
void VEMOCaptureScreenView::syncToolbarStatus()
{
    m_toolBar->setCurrentTool(int(m_currentTool));
    if (m_scene) {
        m_toolBar->setUndoButtonEnabled(m_scene->canUndo());
        m_toolBar->setRedoButtonEnabled(m_scene->canRedo());
    }
}

void VEMOCaptureScreenView::showToolbarUnderSceneRect(QRectF sceneRct)
{
    syncToolbarStatus();
    // Shown before it is measured: Qt settles the size of a child widget on its first show, and
    // the fit test below reads that size.
    m_toolBar->show();
    const QPoint p = mapFromScene(sceneRct.bottomLeft());
    QScreen *screen = ScreenGrab::screenOf(this);
    // The fit test needs screen coordinates, while move() takes view coordinates because the tool
    // bar is a child. On a 1080 pixel high screen at the origin, a region ending at y 1060 and a
    // tool bar 40 high would reach y 1099, so the bar moves up to y 1020, over the lower edge of
    // the region.
    const QRect placed(mapToGlobal(p), m_toolBar->size());
    if (screen && screen->geometry().contains(placed, true))
        m_toolBar->move(p);
    else
        m_toolBar->move(p - QPoint(0, m_toolBar->height()));
}

// Takes view coordinates and makes no fit test. The tool bar starts on the rectangle's last pixel
// row: for y 20 and height 50 that is y 69.
void VEMOCaptureScreenView::showToolbarUnderRect(QRect rct)
{
    syncToolbarStatus();
    m_toolBar->show();
    m_toolBar->move(rct.bottomLeft());
}

void VEMOCaptureScreenView::hideToolbar()
{
    m_toolBar->hide();
}

void VEMOCaptureScreenView::setCurrentTool(Tool t)
{
    // The tool buttons take no focus from the editor: an open text would stay open, and the
    // next press would only end it and go back to the pen.
    finishText();
    // Compared after finishText(), which may just have gone back to the pen. Choosing the text
    // tool again with a text open therefore passes this test, and the signal is sent twice, for
    // the pen and then for the text tool.
    if (t == m_currentTool)
        return;
    m_currentTool = t;
    emit currentToolChanged(t);
}

VEMOCaptureScreenView::Tool VEMOCaptureScreenView::currentTool()
{
    return m_currentTool;
}

// Maps the two corners and not the size. mapFromScene() rounds to whole pixels, so fractions of a
// scene unit are lost here.
QRect VEMOCaptureScreenView::fromSceneRect(QRectF r)
{
    return QRectF(QPointF(mapFromScene(r.topLeft())), QPointF(mapFromScene(r.bottomRight()))).toRect();
}

// A QRect built from two corner points gives the same points back, so a drag from (40, 30) to
// (240, 130) becomes a scene rect 200 wide and 100 high.
QRectF VEMOCaptureScreenView::toSceneRect(QRect r)
{
    return QRectF(mapToScene(r.topLeft()), mapToScene(r.bottomRight()));
}

void VEMOCaptureScreenView::hideAllPanels()
{
    m_colorPanel->hide();
    m_penWidthPanel->hide();
    m_textPanel->hide();
}

// The panels are children of the view like the tool bar, so this point can go straight to their
// move(). It is meaningful once the tool bar has been placed.
QPoint VEMOCaptureScreenView::belowToolBar() const
{
    return m_toolBar->geometry().bottomLeft();
}

void VEMOCaptureScreenView::showColorPanel()
{
    hideAllPanels();
    // Loaded from m_pen before showing, so the panel opens with the colour in use.
    m_colorPanel->setSelectedColor(m_pen.color());
    m_colorPanel->move(belowToolBar());
    m_colorPanel->show();
}

void VEMOCaptureScreenView::showPenWidthPanel()
{
    hideAllPanels();
    m_penWidthPanel->setSelectedPenWidth(m_pen.width());
    m_penWidthPanel->move(belowToolBar());
    m_penWidthPanel->show();
}

void VEMOCaptureScreenView::showPenWidthPanelAndColorPanel()
{
    // Must come first: it hides all panels, the colour panel included, and puts the width panel
    // where the colour panel is then lined up against its right edge.
    showPenWidthPanel();
    m_colorPanel->setSelectedColor(m_pen.color());
    m_colorPanel->move(m_penWidthPanel->geometry().topRight());
    m_colorPanel->show();
}

void VEMOCaptureScreenView::showTextPanelAndColorPanel()
{
    hideAllPanels();
    m_textPanel->setSelectedFont(m_textEditor->textFont());
    m_textPanel->move(belowToolBar());
    m_textPanel->show();
    m_colorPanel->setSelectedColor(m_pen.color());
    // Read after the text panel was moved and shown, since the colour panel stands at its right
    // edge.
    m_colorPanel->move(m_textPanel->geometry().topRight());
    m_colorPanel->show();
}

void VEMOCaptureScreenView::setTextToolFont(QFont ft)
{
    // Goes to the inner edit, whose font finishText() reads for the finished item.
    m_textEditor->edit()->setFont(ft);
}

void VEMOCaptureScreenView::setTextToolTextColor(QColor cl)
{
    m_textEditor->setTextColor(cl);
}

void VEMOCaptureScreenView::mousePressEvent(QMouseEvent *event)
{
    if (m_textOpen) {
        // Ends the text and nothing else: the pen starts with the next press.
        finishText();
        // The release of this same click is still to come. Without the flag it would reach the
        // pen's release handler, although the pen never had a press.
        m_releaseEndsText = true;
        event->accept();
        return;
    }
    if (m_scene && event->button() == Qt::LeftButton) {
        // While no region is picked, a press only records where it began; mouseMoveEvent() decides
        // whether it grows into a drag.
        m_pressed = true;
        m_pressPoint = event->pos();
        if (m_regionPicked) {
            const QPointF scenePos = mapToScene(event->pos());
            switch (m_currentTool) {
            case ToolPen:
                m_scene->mousePressForToolPen(scenePos);
                break;
            case ToolRect:
                m_scene->mousePressForToolRect(scenePos);
                break;
            case ToolArrow:
                m_scene->mousePressForToolArrow(scenePos);
                break;
            case ToolEllipse:
                m_scene->mousePressForToolEllipse(scenePos);
                break;
            case ToolText:
                m_textOpen = true;
                // The editor is a child of the view, so it opens at the view position and not at
                // the scene position. finishText() maps its place to the scene later.
                m_textEditor->openAt(event->pos());
                break;
            case ToolTriangle:
            case ToolEraser:
                break;
            }
        }
    }
    QGraphicsView::mousePressEvent(event);
}

// Serves three situations: drawing with the button held, dragging out a region, and hovering in
// search of a window. Hovering is the case with neither a region nor a pressed button.
void VEMOCaptureScreenView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_scene) {
        if (m_regionPicked) {
            if (m_pressed) {
                const QPointF scenePos = mapToScene(event->pos());
                switch (m_currentTool) {
                case ToolPen:
                    m_scene->mouseMoveForToolPen(scenePos);
                    break;
                case ToolRect:
                    m_scene->mouseMoveForToolRect(scenePos);
                    break;
                case ToolArrow:
                    m_scene->mouseMoveForToolArrow(scenePos);
                    break;
                case ToolEllipse:
                    m_scene->mouseMoveForToolEllipse(scenePos);
                    break;
                default:
                    break;
                }
            }
        } else if (m_pressed) {
            const QPoint a = m_pressPoint;
            const QPoint b = event->pos();
            // A click that trembles a pixel or two (a finger on a touch screen) still takes the
            // window under the pointer; only a real drag draws a region.
            if ((b - a).manhattanLength() < QApplication::startDragDistance()) {
                QGraphicsView::mouseMoveEvent(event);
                return;
            }
            // Sorting the coordinates lets the drag go in any direction: from (300, 200) to (100,
            // 80) the corners become (100, 80) and (300, 200).
            const QRect dragged(QPoint(qMin(a.x(), b.x()), qMin(a.y(), b.y())),
                                QPoint(qMax(a.x(), b.x()), qMax(a.y(), b.y())));
            m_scene->setSelectionRect(toSceneRect(dragged));
        } else {
            searchWindowUnderPointer(event->globalPos());
        }
    }
    QGraphicsView::mouseMoveEvent(event);
}

void VEMOCaptureScreenView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_releaseEndsText) {
        m_releaseEndsText = false;
        event->accept();
        return;
    }
    if (m_scene) {
        if (event->button() == Qt::LeftButton)
            m_pressed = false;
        // The right button offers the way out in both phases, and its release never picks a region
        // or ends a stroke.
        if (event->button() == Qt::RightButton) {
            if (execExitMenu(event->globalPos()))
                close();
            QGraphicsView::mouseReleaseEvent(event);
            return;
        }
        if (m_regionPicked) {
            const QPointF scenePos = mapToScene(event->pos());
            switch (m_currentTool) {
            case ToolPen:
                m_scene->mouseReleaseForToolPen(scenePos);
                break;
            // Rectangle, arrow and ellipse have their own press and move handlers but end in the
            // same release handler.
            case ToolRect:
            case ToolArrow:
            case ToolEllipse:
                m_scene->mouseReleaseForToolRect(scenePos);
                break;
            default:
                break;
            }
        } else if (event->button() == Qt::LeftButton && !m_scene->selectionRect().isNull()) {
            m_pressed = false;
            // Nothing sets this back, so the view stays in the drawing phase until it closes.
            m_regionPicked = true;
            showToolbarUnderSceneRect(m_scene->selectionRect());
        }
    }
    QGraphicsView::mouseReleaseEvent(event);
}

// Selects the first listed window that is visible, not minimised and under the pointer, so the
// order of the list decides between overlapping windows. With no match the former selection stays.
// It uses m_scene unchecked, so the caller must have tested it.
void VEMOCaptureScreenView::searchWindowUnderPointer(const QPoint &globalPos)
{
    m_windowUnderPointer = 0;
    m_pointerPos = globalPos;
    TopLevelWindows::Source source = TopLevelWindows::NoSource;
    const QVector<TopLevelWindow> windows = TopLevelWindows::list(&source);
    // Logged once per view, because this runs on every hovering move.
    if (!m_windowListLogged) {
        m_windowListLogged = true;
        qInfo().noquote() << "capture screen:" << TopLevelWindows::describe(source);
    }
    // The view covers the screen and would contain the pointer itself, so its own window is left
    // out.
    const quint64 self = quint64(window()->winId());
    for (const TopLevelWindow &w : windows) {
        if (!w.visible || w.minimized)
            continue;
        if (w.frame.contains(globalPos) && w.id != self) {
            m_windowUnderPointer = w.id;
            // Frames are in screen coordinates. With the view at x 1920 on a second screen, a
            // window at x 2020 is at x 100 in the view.
            const QRect inView(mapFromGlobal(w.frame.topLeft()), w.frame.size());
            m_scene->setSelectionRect(toSceneRect(inView));
            return;
        }
    }
}

void VEMOCaptureScreenView::finishText()
{
    // Runs once per opened editor, whether the press or the focus loss comes first.
    if (!m_textOpen)
        return;
    // Cleared before anything else, because setCurrentTool() below calls finishText() again. With
    // the flag still set, the two would call each other without end.
    m_textOpen = false;
    m_textEditor->hide();
    if (m_currentTool != ToolPen)
        setCurrentTool(ToolPen);
    const QString text = m_textEditor->edit()->toPlainText();
    if (text.isEmpty() || !m_scene)
        return;
    // The document margin goes along because the text begins that far inside the editor, whose
    // corner is the position given here.
    m_scene->addVEMOTextItem(text, m_textEditor->edit()->font(), m_textEditor->textColor(),
                             m_textEditor->edit()->document()->documentMargin(), mapToScene(m_textEditor->pos()));
}

QString VEMOCaptureScreenView::chooseSaveFile()
{
    QFileDialog dialog(this);
    NativeWindow::keepAboveBoards(&dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDirectory(PictureFileName::saveFolder());
    // The suggested name has the time down to the second but no suffix; the chosen filter is
    // passed on below so that the suffix can be settled from it.
    dialog.selectFile(QStringLiteral("vemo_%1").arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"))));
    dialog.setNameFilters({tr("JPG File(*.jpg)"), tr("PNG File(*.png)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return PictureFileName::withFilterSuffix(dialog.selectedFiles().first(), dialog.selectedNameFilter());
}

bool VEMOCaptureScreenView::execExitMenu(const QPoint &globalPos)
{
    QMenu menu(this);
    QAction *exit = menu.addAction(tr("Exit capture screen"));
    // exec() returns null when the menu is dismissed, which never equals the added action, so that
    // counts as staying.
    return menu.exec(globalPos) == exit;
}

void VEMOCaptureScreenView::save()
{
    // The tool bar's buttons take no focus from the editor: a text still open is ended here so
    // that it is in the picture.
    finishText();
    const QString path = chooseSaveFile();
    // An empty path means the dialog was cancelled and is no failure. The view stays open after
    // saving, unlike after finish().
    if (!path.isEmpty() && m_scene && !m_scene->saveSelectionRect(path))
        reportSaveFailure(path);
}

void VEMOCaptureScreenView::reportSaveFailure(const QString &file)
{
    NativeWindow::warnAboveBoards(this, tr("保存图片"), PictureFileName::saveFailedText(file));
}

void VEMOCaptureScreenView::finish()
{
    // Before the pixmap is taken, so that a text still open is part of the copied region.
    finishText();
    if (m_scene)
        QApplication::clipboard()->setPixmap(m_scene->getSelectionRectPixmap(), QClipboard::Clipboard);
    close();
}
