/*
 * Lays out one row of buttons and passes each click on as a signal of its own. addButton creates
 * every button in m_row under an object name, and that name is the handle used later by button()
 * and the enable slots. The checkable tools also join m_toolGroup, whose ids let setCurrentTool
 * mark one by number. The bar does not track the undo state itself: whoever owns it has to call
 * the enable slots.
 */
#include "vemocapturescreentoolbar.h"
#include "vemowhiteboardpanel.h"

#include <QButtonGroup>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The object name ties the line to the #line and #line_2 rules of the style sheet, which give it
// its white colour and 1-pixel width.
QFrame *separator(QWidget *parent, const QString &objectName)
{
    auto *line = new QFrame(parent);
    line->setObjectName(objectName);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

VEMOCaptureScreenToolBar::VEMOCaptureScreenToolBar(QWidget *parent)
    : QWidget(parent), m_row(new QWidget(this)), m_toolGroup(new QButtonGroup(this))
{
    VEMOWhiteBoardPanel::initImages();
    setObjectName(QStringLiteral("VEMOCaptureScreenToolBar"));
    setWindowTitle(tr("Form"));
    resize(795, 56);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    m_row->setObjectName(QStringLiteral("widget"));
    outer->addWidget(m_row);
    // Has to exist before the first addButton call, which adds to m_row's layout; the order of
    // those calls is the order on screen.
    auto *row = new QHBoxLayout(m_row);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(12);

    QToolButton *pen = addButton(QStringLiteral("toolButton_toolPen"), tr("笔"), "btn_pen_checked.png", true);
    QToolButton *triangle = addButton(QStringLiteral("toolButton_toolTriangle"), tr("三角形"), nullptr, true);
    QToolButton *rect = addButton(QStringLiteral("toolButton_toolRect"), tr("矩形"), "btn_rect_checked.png", true);
    QToolButton *ellipse =
        addButton(QStringLiteral("toolButton_toolEllipse"), tr("椭圆"), "btn_ellipse_checked.png", true);
    QToolButton *arrow = addButton(QStringLiteral("toolButton_toolArrow"), tr("箭头"), "btn_arrow_checked.png", true);
    QToolButton *text = addButton(QStringLiteral("toolButton_toolText"), tr("文字"), "btn_text_checked.png", true);
    QToolButton *eraser = addButton(QStringLiteral("toolButton_toolEraser"), tr("橡皮擦"), nullptr, true);
    row->addWidget(separator(m_row, QStringLiteral("line")));
    QToolButton *save = addButton(QStringLiteral("toolButton_save"), tr("保存"), "btn_download_checked.png", false);
    QToolButton *share = addButton(QStringLiteral("toolButton_share"), tr("分享"), nullptr, false);
    QToolButton *undo = addButton(QStringLiteral("toolButton_undo"), tr("撤销"), "btn_undo_checked.png", false);
    QToolButton *redo = addButton(QStringLiteral("toolButton_redo"), tr("还原"), "btn_redo_checked.png", false);
    row->addWidget(separator(m_row, QStringLiteral("line_2")));
    QToolButton *cancel = addButton(QStringLiteral("toolButton_cancel"), tr("取消"), "btn_cancel_checked.png", false);
    QToolButton *finish =
        addButton(QStringLiteral("toolButton_finish"), tr("完成"), "btn_finished_checked.png", false);
    // Takes up the spare width, so the buttons stay together at the left.
    row->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    // Hidden yet fully built: button() still finds them, and triangle and eraser keep their ids 5
    // and 6.
    share->hide();
    triangle->hide();
    eraser->hide();

    // clicked is emitted for a user's click but not by setChecked, so setCurrentTool raises none
    // of these signals.
    connect(finish, &QToolButton::clicked, this, &VEMOCaptureScreenToolBar::finishButtonClicked);
    connect(cancel, &QToolButton::clicked, this, &VEMOCaptureScreenToolBar::cancelButtonClicked);
    connect(save, &QToolButton::clicked, this, &VEMOCaptureScreenToolBar::saveButtonClicked);
    connect(share, &QToolButton::clicked, this, &VEMOCaptureScreenToolBar::shareButtonClicked);
    connect(undo, &QToolButton::clicked, this, &VEMOCaptureScreenToolBar::undoButtonClicked);
    connect(redo, &QToolButton::clicked, this, &VEMOCaptureScreenToolBar::redoButtonClicked);
    connect(pen, &QToolButton::clicked, this, &VEMOCaptureScreenToolBar::toolPenButtonClicked);
    connect(triangle, &QToolButton::clicked, this, &VEMOCaptureScreenToolBar::toolTriangleButtonClicked);
    connect(rect, &QToolButton::clicked, this, &VEMOCaptureScreenToolBar::toolRectButtonClicked);
    connect(ellipse, &QToolButton::clicked, this, &VEMOCaptureScreenToolBar::toolEllipseButtonClicked);
    connect(arrow, &QToolButton::clicked, this, &VEMOCaptureScreenToolBar::toolArrowButtonClicked);
    connect(text, &QToolButton::clicked, this, &VEMOCaptureScreenToolBar::toolTextButtonClicked);
    connect(eraser, &QToolButton::clicked, this, &VEMOCaptureScreenToolBar::toolEraserButtonClicked);

    // Ids are the view's tool values: pen, rectangle, text, arrow, ellipse, triangle, eraser.
    m_toolGroup->setExclusive(true);
    // The list order sets the ids, not the order on screen: pen 0, rectangle 1, text 2, arrow 3,
    // ellipse 4, triangle 5, eraser 6. Reordering it would change what setCurrentTool checks.
    int id = 0;
    for (QToolButton *tool : {pen, rect, text, arrow, ellipse, triangle, eraser})
        m_toolGroup->addButton(tool, id++);

    setStyleSheet(QStringLiteral(
        ".QToolButton{background:transparent;border-radius:5px;}.QToolButton::hover{background:#5b5b5b;}"
        ".QToolButton::checked{background:#5b5b5b;}.QToolButton{color:#ffffff;}#line, #line_2{border:none;background:#ffffff;max-width:1px;}"));
    resize(560, 56);
}

QToolButton *VEMOCaptureScreenToolBar::addButton(const QString &objectName, const QString &text, const char *picture,
                                                 bool checkable)
{
    auto *button = new QToolButton(m_row);
    button->setObjectName(objectName);
    button->setText(text);
    button->setIconSize(QSize(32, 32));
    button->setCheckable(checkable);
    // Where a picture is missing the text shows.
    const QString path = QStringLiteral(":/vemo_whiteboard/resources/images/whiteboard_toolbar/") + QLatin1String(picture);
    // A null picture, as for the triangle, leaves path as the bare folder, so the pointer is
    // tested first. With an icon set, the default tool button style shows the icon alone.
    if (picture && QFile::exists(path))
        button->setIcon(QIcon(path));
    m_row->layout()->addWidget(button);
    return button;
}

QToolButton *VEMOCaptureScreenToolBar::button(const QString &objectName) const
{
    // Searches all levels below, as the buttons are children of m_row rather than of the bar; an
    // unknown name gives nullptr.
    return findChild<QToolButton *>(objectName);
}

void VEMOCaptureScreenToolBar::setCurrentTool(int tool)
{
    // An id outside 0 to 6 finds no button. Checking one unchecks the former, since the group is
    // exclusive.
    if (QAbstractButton *button = m_toolGroup->button(tool))
        button->setChecked(true);
}

void VEMOCaptureScreenToolBar::setUndoButtonEnabled(bool enabled)
{
    // The name has to match the one given in the constructor, or the lookup returns null.
    button(QStringLiteral("toolButton_undo"))->setEnabled(enabled);
}

void VEMOCaptureScreenToolBar::setRedoButtonEnabled(bool enabled)
{
    button(QStringLiteral("toolButton_redo"))->setEnabled(enabled);
}

void VEMOCaptureScreenToolBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    // Without a pen the rectangle is filled to its edges with no outline; the child buttons paint
    // on top.
    painter.setBrush(QColor(QStringLiteral("#212C33")));
    painter.drawRect(rect());
}
