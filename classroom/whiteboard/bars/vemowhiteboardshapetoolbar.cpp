/*
 * Builds a row of shape buttons from a table and turns each click into the signal named in that
 * button's row. The bar does not remember a shape or mark one as chosen; the receiver of the
 * signals has to keep that.
 */
#include "vemowhiteboardshapetoolbar.h"
#include "vemowhiteboardpanel.h"

#include <QHBoxLayout>
#include <QToolButton>

VEMOWhiteBoardShapeToolBar::VEMOWhiteBoardShapeToolBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VEMOWhiteBoardShapeToolBar"));
    setWindowTitle(tr("Form"));
    resize(270, 54);
    auto *layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    // One button: its object name, translated text, picture and the signal its click emits.
    struct Row
    {
        const char *name;
        QString text;
        const char *icon;
        void (VEMOWhiteBoardShapeToolBar::*signal)();
    };
    // The order here is the order on the bar, left to right; a new shape needs a row and a signal
    // of its own.
    const Row rows[] = {
        {"toolButton_rect", tr("矩形"), "whiteboard_toolbar/btn_rect_checked.png",
         &VEMOWhiteBoardShapeToolBar::rectButtonClicked},
        {"toolButton_ellipse", tr("椭圆"), "whiteboard_toolbar/btn_ellipse_1.png",
         &VEMOWhiteBoardShapeToolBar::ellipseButtonClicked},
        {"toolButton_isoscelesTriangle", tr("等腰三角形"), "whiteboard_toolbar/btn_isosceles_triangle.png",
         &VEMOWhiteBoardShapeToolBar::isoscelesTriangleButtonClicked},
        {"toolButton_rightAngleTriangle", tr("直角三角形"), "whiteboard_toolbar/btn_right_angle_triangle.png",
         &VEMOWhiteBoardShapeToolBar::rightAngleTriangleButtonClicked},
        {"toolButton_line", tr("线段"), "whiteboard_toolbar/btn_line.png", &VEMOWhiteBoardShapeToolBar::lineButtonClicked},
        {"toolButton_wavyLine", tr("波浪线"), "whiteboard_toolbar/btn_wavyline_checked.png",
         &VEMOWhiteBoardShapeToolBar::wavyLineButtonClicked},
    };
    for (const Row &row : rows) {
        QToolButton *button = VEMOWhiteBoardPanel::addToolButton(this, layout, row.name, row.text, row.icon, false);
        button->setMinimumSize(36, 36);
        // The text is not drawn, so it is given again as the tool tip.
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setToolTip(row.text);
        // The signal comes from the row as a member pointer, so a misspelt name fails to compile.
        connect(button, &QToolButton::clicked, this, row.signal);
    }
    // Takes up the spare width on the right and so keeps the buttons together at the left.
    layout->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    setStyleSheet(QStringLiteral(".QToolButton{background:transparent;border:none;border-radius:3px;}"
                                 ".QToolButton::hover{background:#0096E0;}"));
}

// The layout and buttons are children of the bar and go with it.
VEMOWhiteBoardShapeToolBar::~VEMOWhiteBoardShapeToolBar() = default;

void VEMOWhiteBoardShapeToolBar::paintEvent(QPaintEvent *event)
{
    // A widget is painted before its children, so the panel lies behind the transparent buttons.
    Q_UNUSED(event)
    VEMOWhiteBoardPanel::paintRoundedPanel(this);
}
