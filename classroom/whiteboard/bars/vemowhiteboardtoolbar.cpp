/*
 * Builds the bar from tables in which each entry ties an object name, caption, icon and checkable
 * flag to one of the class's signals, so a click leaves the bar as a signal and no tool logic runs
 * here. State comes back the other way, through setCanUndo, setCanRedo and setCurrentTool. These
 * look their button up by object name instead of keeping pointers, which makes the names in the
 * tables keys that must match in both places.
 */
#include "vemowhiteboardtoolbar.h"
#include "vemowhiteboardpanel.h"

#include <QButtonGroup>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QToolButton>

using VEMOWhiteBoardPanel::addToolButton;

VEMOWhiteBoardToolBar::VEMOWhiteBoardToolBar(QWidget *parent) : QWidget(parent), m_toolGroup(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("VEMOWhiteBoardToolBar"));
    setWindowTitle(tr("Form"));
    resize(618, 74);
    auto *layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    // One button; the pointer to member lets a single loop connect every entry to its own signal.
    struct Row
    {
        const char *name;
        QString text;
        const char *icon;
        bool checkable;
        void (VEMOWhiteBoardToolBar::*signal)();
    };
    const Row tools[] = {
        {"toolButton_toolPen", tr("画笔"), "whiteboard_toolbar/btn_pen_checked.png", true,
         &VEMOWhiteBoardToolBar::toolPenButtonClicked},
        {"toolButton_toolEraser", tr("橡皮擦"), "whiteboard_toolbar/btn_eraser_checked.png", true,
         &VEMOWhiteBoardToolBar::toolEraserButtonClicked},
        {"toolButton_toolSelect", tr("选择"), "whiteboard_toolbar/btn_select_checked.png", true,
         &VEMOWhiteBoardToolBar::toolSelectButtonClicked},
        {"toolButton_toolShape", tr("形状"), "whiteboard_toolbar/btn_shape.png", false,
         &VEMOWhiteBoardToolBar::toolShapeButtonClicked},
        {"toolButton_toolText", tr("文本"), "whiteboard_toolbar/btn_text_checked.png", false,
         &VEMOWhiteBoardToolBar::toolTextButtonClicked},
        {"toolButton_toolPixmap", tr("图片"), "main_toolbar/btn_capturescreen.png", false,
         &VEMOWhiteBoardToolBar::toolPixmapButtonClicked},
    };
    const Row history[] = {
        {"toolButton_undo", tr("撤销"), "whiteboard_toolbar/btn_undo_checked.png", false,
         &VEMOWhiteBoardToolBar::undoButtonClicked},
        {"toolButton_redo", tr("还原"), "whiteboard_toolbar/btn_redo_checked.png", false,
         &VEMOWhiteBoardToolBar::redoButtonClicked},
        {"toolButton_eraseAll", tr("清空"), "whiteboard_toolbar/btn_delete_checked.png", false,
         &VEMOWhiteBoardToolBar::eraseAllButtonClicked},
        {"toolButton_save", tr("保存"), "whiteboard_toolbar/btn_download_checked.png", false,
         &VEMOWhiteBoardToolBar::saveButtonClicked},
    };
    const Row exit = {"toolButton_close", tr("退出"), "whiteboard_toolbar/btn_cancel_checked.png", false,
                      &VEMOWhiteBoardToolBar::closeButtonClicked};
    const auto add = [&](const Row &row) {
        QToolButton *button = addToolButton(this, layout, row.name, row.text, row.icon, row.checkable);
        button->setFixedSize(48, 56);
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // A signal connected straight to a signal: the checked flag that clicked carries is
        // dropped, as the target takes no arguments.
        connect(button, &QToolButton::clicked, this, row.signal);
        return button;
    };
    for (const Row &row : tools) {
        QToolButton *button = add(row);
        // The group holds the checkable tools alone, so clicking shape, text or picture leaves the
        // current check mark where it is.
        if (row.checkable)
            m_toolGroup->addButton(button);
    }
    m_toolGroup->setExclusive(true);
    // This spacer and the one after the history buttons share the spare width equally, which keeps
    // the tools left, the history buttons in the middle and exit at the right end.
    layout->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    for (const Row &row : history)
        add(row);
    layout->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    add(exit);

    setStyleSheet(QStringLiteral("QToolButton{border:none;background:transparent;border-radius:3px;color:#ffffff;}"
                                 "QToolButton::hover{background:#0096E0;}QToolButton::checked{background:#0096E0;}"
                                 "QToolButton::disabled{color:gray;}"));
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(4);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(100, 100, 100, 200));
    setGraphicsEffect(shadow);
}

VEMOWhiteBoardToolBar::~VEMOWhiteBoardToolBar() = default;

// Searches the child widgets by object name and gives null when no button bears it.
QToolButton *VEMOWhiteBoardToolBar::button(const char *objectName) const
{
    return findChild<QToolButton *>(QLatin1String(objectName));
}

void VEMOWhiteBoardToolBar::setCanUndo(bool enabled)
{
    button("toolButton_undo")->setEnabled(enabled);
}

void VEMOWhiteBoardToolBar::setCanRedo(bool enabled)
{
    button("toolButton_redo")->setEnabled(enabled);
}

// Checking a button from code emits no clicked signal, so showing the view's tool does not send a
// tool request back. With 2, the eraser is checked and the exclusive group unchecks the pen.
void VEMOWhiteBoardToolBar::setCurrentTool(int curTool)
{
    const char *name = nullptr;
    switch (curTool) {
    case 1: name = "toolButton_toolSelect"; break;
    case 2: name = "toolButton_toolEraser"; break;
    case 3: name = "toolButton_toolPen"; break;
    case 9: name = "toolButton_toolText"; break;
    // Any other value leaves the check mark as it was.
    default: return;
    }
    button(name)->setChecked(true);
}

void VEMOWhiteBoardToolBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    VEMOWhiteBoardPanel::paintRoundedPanel(this);
}
