/*
 * Lays out one row of launcher buttons from a table and forwards each click as the matching
 * signal; the bar itself holds no state. The zoom buttons are built and connected like the rest
 * and hidden afterwards, so their signals stay part of the interface.
 */
#include "vemowhiteboardtoolbarfirst.h"
#include "vemowhiteboardpanel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

using VEMOWhiteBoardPanel::addToolButton;

VEMOWhiteBoardToolBarFirst::VEMOWhiteBoardToolBarFirst(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VEMOWhiteBoardToolBarFirst"));
    setWindowTitle(tr("Form"));
    resize(498, 74);
    auto *layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(24);
    // Ties a button to the signal it raises. There is no checkable flag because these buttons
    // start actions and none of them stays pressed.
    struct Row
    {
        const char *name;
        QString text;
        const char *icon;
        void (VEMOWhiteBoardToolBarFirst::*signal)();
    };
    const Row rows[] = {
        {"toolButton_markScreen", tr("批注"), "whiteboard_toolbar/btn_pen_checked.png",
         &VEMOWhiteBoardToolBarFirst::markScreenButtonClicked},
        {"toolButton_whiteBoard", tr("画板"), "main_toolbar/btn_whiteboard.png",
         &VEMOWhiteBoardToolBarFirst::whiteBoardButtonClicked},
        {"toolButton_zoomIn", tr("放大"), "main_toolbar/btn_zoomin.png", &VEMOWhiteBoardToolBarFirst::zoomInButtonClicked},
        {"toolButton_zoomOut", tr("缩小"), "main_toolbar/btn_zoomout.png",
         &VEMOWhiteBoardToolBarFirst::zoomOutButtonClicked},
        {"toolButton_captureScreen", tr("截图"), "main_toolbar/btn_capturescreen.png",
         &VEMOWhiteBoardToolBarFirst::captureScreenButtonClicked},
        {"toolButton_countDown", tr("计时"), "main_toolbar/btn_countdown.png",
         &VEMOWhiteBoardToolBarFirst::countDownButtonClicked},
        {"toolButton_callTheRoll", tr("点名"), "main_toolbar/btn_calltheroll.png",
         &VEMOWhiteBoardToolBarFirst::callTheRollButtonClicked},
    };
    for (const Row &row : rows) {
        QToolButton *button = addToolButton(this, layout, row.name, row.text, row.icon, false);
        // A minimum and not a fixed size, so a button can grow with a longer caption.
        button->setMinimumSize(48, 56);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        connect(button, &QToolButton::clicked, this, row.signal);
    }
    // This has to follow the loop, since the buttons are found by the names given there. An
    // explicitly hidden child stays hidden when the bar is shown, and the layout leaves no gap for
    // it.
    findChild<QToolButton *>(QStringLiteral("toolButton_zoomIn"))->hide();
    findChild<QToolButton *>(QStringLiteral("toolButton_zoomOut"))->hide();
    setStyleSheet(QStringLiteral("QToolButton{background:transparent;color:#ffffff;border:none;border-radius:3px;}"
                                 "QToolButton::hover{background:#0096E0;}"));
    applyWhiteBoardShadow(this);
}

VEMOWhiteBoardToolBarFirst::~VEMOWhiteBoardToolBarFirst() = default;

// Paints only the panel; the buttons are child widgets with a transparent background and draw
// themselves over it.
void VEMOWhiteBoardToolBarFirst::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    VEMOWhiteBoardPanel::paintRoundedPanel(this);
}
