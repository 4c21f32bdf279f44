/*
 * Shows a drawing scene in a frameless view and lets floating bars control it. Button signals go
 * to the board scene the view holds at that moment, while setBoardScene connects the way back,
 * from the scene's undo state to the buttons. At most one settings bar is remembered as last
 * opened, and a press on the view or a change of tool hides it. openOnScreenOf ties it together:
 * it grabs the screen, builds view and scene, and shows them.
 */
#include "vemoboardview.h"
#include "nativewindow.h"
#include "picturefilename.h"
#include "screengrab.h"
#include "vemoboardscene.h"
#include "vemoboardviewtoolbar.h"
#include "vemoerasersettingsbar.h"
#include "vemopensettingsbar.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QScreen>
#include <QToolButton>

namespace {

// Null when the view has no scene or one of another class, so callers check. Looking it up on each
// use lets the button handlers follow a change of scene.
VEMOBoardScene *boardScene(QGraphicsView *view)
{
    return qobject_cast<VEMOBoardScene *>(view->scene());
}

} // namespace

VEMOBoardView::VEMOBoardView(QWidget *parent)
    : QGraphicsView(parent), m_toolBar(new VEMOBoardViewToolBar(this)),
      m_penSettingsBar(new VEMOPenSettingsBar(this)), m_eraserSettingsBar(new VEMOEraserSettingsBar(this))
{
    setFrameShape(QFrame::NoFrame);
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Scroll bars would take space from the picture.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // One rectangle around what changed: clearing a full board changes thousands of strokes,
    // and the union of their rectangles (the default) took the repaint seconds.
    setViewportUpdateMode(QGraphicsView::BoundingRectViewportUpdate);
    viewport()->setAttribute(Qt::WA_AcceptTouchEvents);

    // Stays hidden until resizeEvent has given it a position.
    m_toolBar->hide();
    connect(m_toolBar, &VEMOBoardViewToolBar::closeButtonClicked, this, &QWidget::close);
    connect(m_toolBar, &VEMOBoardViewToolBar::saveButtonClicked, this, &VEMOBoardView::save);
    connect(m_toolBar, &VEMOBoardViewToolBar::undoButtonClicked, this, [this]() {
        if (VEMOBoardScene *s = boardScene(this))
            s->undo();
    });
    connect(m_toolBar, &VEMOBoardViewToolBar::redoButtonClicked, this, [this]() {
        if (VEMOBoardScene *s = boardScene(this))
            s->redo();
    });
    connect(m_toolBar, &VEMOBoardViewToolBar::penButtonClicked, this, [this]() {
        if (VEMOBoardScene *s = boardScene(this))
            s->setCurrentTool(VEMOBoardScene::ToolPen);
        hideLastSettingsBar();
    });
    connect(m_toolBar, &VEMOBoardViewToolBar::eraserButtonClicked, this, [this]() {
        m_penSettingsBar->hide();
        if (VEMOBoardScene *s = boardScene(this))
            s->setCurrentTool(VEMOBoardScene::ToolEraser);
        hideLastSettingsBar();
    });
    // A click on the tool already in use opens or closes its settings instead of selecting it
    // again.
    connect(m_toolBar, &VEMOBoardViewToolBar::penButtonClickedOnChecked, this,
            [this]() { toggleSettingsBar(m_penSettingsBar); });
    connect(m_toolBar, &VEMOBoardViewToolBar::eraserButtonClickedOnChecked, this,
            [this]() { toggleSettingsBar(m_eraserSettingsBar); });

    // The settings choose the pen of new strokes; "清空" clears the board but its picture.
    connect(m_penSettingsBar, &VEMOPenSettingsBar::penWidthChanged, this, [this](int w) {
        if (VEMOBoardScene *s = boardScene(this)) {
            // Changes a copy of the current pen, so colour, cap and join survive a new width.
            QPen pen = s->toolPen();
            pen.setWidth(w);
            s->setToolPen(pen);
        }
    });
    connect(m_penSettingsBar, &VEMOPenSettingsBar::penColorChanged, this, [this](QColor cl) {
        if (VEMOBoardScene *s = boardScene(this)) {
            QPen pen = s->toolPen();
            pen.setColor(cl);
            s->setToolPen(pen);
        }
    });
    connect(m_eraserSettingsBar->cleanButton(), &QToolButton::clicked, this, [this]() {
        if (VEMOBoardScene *s = boardScene(this))
            s->cleanAllExceptBackground();
    });

    // Child widgets appear together with their parent unless they were hidden explicitly.
    m_penSettingsBar->hide();
    m_eraserSettingsBar->hide();
}

VEMOBoardView *VEMOBoardView::openOnScreenOf(QWidget *opener)
{
    QScreen *screen = ScreenGrab::screenOf(opener);
    // Grabbed before the view is shown, so the board does not appear in its own picture.
    const QPixmap picture = ScreenGrab::grabScreen(screen);
    auto *view = new VEMOBoardView;
    view->setWindowFlags(Qt::ToolTip | Qt::WindowStaysOnTopHint);
    // With the view as parent, the scene is deleted along with it.
    auto *scene = new VEMOBoardScene(view);
    view->setBoardScene(scene);
    scene->setBackgroundPixmap(picture);
    // A set rectangle no longer grows with the items, so strokes running past the edge neither
    // shift the view nor enlarge the saved image.
    scene->setSceneRect(0, 0, picture.width(), picture.height());
    // Without a screen the view keeps its default size and place.
    if (screen) {
        view->resize(screen->geometry().size());
        view->move(screen->geometry().topLeft());
    }
    view->show();
    return view;
}

void VEMOBoardView::setBoardScene(QGraphicsScene *scene)
{
    // Returning here also keeps the signals below from being connected twice for the same scene.
    if (this->scene() == scene)
        return;
    setScene(scene);
    auto *board = qobject_cast<VEMOBoardScene *>(scene);
    // Another kind of scene is still displayed, but the tool bar is not tied to it.
    if (!board)
        return;
    // The signals report changes only, so the present state has to be copied once.
    m_toolBar->setUndoButtonEnabled(board->canUndo());
    m_toolBar->setRedoButtonEnabled(board->canRedo());
    connect(board, &VEMOBoardScene::canUndoChanged, m_toolBar, &VEMOBoardViewToolBar::setUndoButtonEnabled);
    connect(board, &VEMOBoardScene::canRedoChanged, m_toolBar, &VEMOBoardViewToolBar::setRedoButtonEnabled);
    if (board->currentTool() == VEMOBoardScene::ToolPen)
        m_toolBar->setPenButtonChecked();
    else
        m_toolBar->setEraserButtonChecked();
}

void VEMOBoardView::mousePressEvent(QMouseEvent *event)
{
    // The scene handles the press first; the open settings bar then closes, so one press can both
    // draw and dismiss it.
    QGraphicsView::mousePressEvent(event);
    hideLastSettingsBar();
}

void VEMOBoardView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    // Centred, 124 above the bottom edge: in a 1920 by 1080 view a bar of 408 by 58 lands at (756,
    // 898).
    m_toolBar->move((width() - m_toolBar->width()) / 2, height() - m_toolBar->height() - 124);
    m_toolBar->show();
}

void VEMOBoardView::hideLastSettingsBar()
{
    // Null until a settings bar has been opened for the first time.
    if (m_lastSettingsBar)
        m_lastSettingsBar->hide();
}

void VEMOBoardView::toggleSettingsBar(QWidget *bar)
{
    if (bar->isVisible()) {
        bar->hide();
        return;
    }
    bar->show();
    bar->raise();
    m_lastSettingsBar = bar;
    // Left edges align, with a gap of 9: for a tool bar at y = 898, a settings bar 229 high goes
    // to y = 660.
    bar->move(m_toolBar->x(), m_toolBar->y() - bar->height() - 9);
}

QString VEMOBoardView::chooseSaveFile()
{
    QFileDialog dialog(this, tr("Save Image File"));
    NativeWindow::keepAboveBoards(&dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDirectory(PictureFileName::saveFolder());
    dialog.setNameFilters({tr("JPG File (*.jpg)"), tr("PNG File (*.png)")});
    // Cancelling gives an empty string, which save() takes as the sign to do nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return PictureFileName::withFilterSuffix(dialog.selectedFiles().first(), dialog.selectedNameFilter());
}

void VEMOBoardView::save()
{
    const QString path = chooseSaveFile();
    if (path.isEmpty())
        return;
    // Looked up after the dialog, whose own event loop may have run for a long time.
    VEMOBoardScene *s = boardScene(this);
    if (s && !s->save(path))
        reportSaveFailure(path);
}

void VEMOBoardView::reportSaveFailure(const QString &file)
{
    NativeWindow::warnAboveBoards(this, tr("保存图片"), PictureFileName::saveFailedText(file));
}
