/*
 * Shows pen widths as an exclusive group of buttons and stores no selected width itself: the
 * checked button is the only record. A click emits the button's width, while setSelectedPenWidth()
 * only moves the check mark and emits nothing, so an owner can set a reported width back without a
 * loop.
 */
#include "vemowhiteboard_penwidthtoolbar.h"
#include "vemowhiteboard_penwidthbutton.h"
#include "vemowhiteboardpanel.h"

#include <QButtonGroup>
#include <QHBoxLayout>

VEMOWhiteBoard_PenWidthToolBar::VEMOWhiteBoard_PenWidthToolBar(QWidget *parent)
    : QWidget(parent), m_group(new QButtonGroup(this)), m_layout(new QHBoxLayout(this))
{
    m_group->setExclusive(true);
    connect(m_group, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            [this](QAbstractButton *button) {
                emit selectedPenWidthChanged(static_cast<VEMOWhiteBoard_PenWidthButton *>(button)->penWidth());
            });
    applyWhiteBoardShadow(this);
}

// The two numbers are independent: addPenWidth(2, 4) reports 2 and shows a dot 8 px across.
void VEMOWhiteBoard_PenWidthToolBar::addPenWidth(int penWidth, int uiRadius)
{
    auto *button = new VEMOWhiteBoard_PenWidthButton(this);
    button->setCheckable(true);
    button->setUiColor(QColor(QStringLiteral("#e0e0e0")));
    button->setBorderColor(QColor(QStringLiteral("#e0e0e0")));
    button->setPenWidth(penWidth);
    button->setUiRadius(uiRadius);
    button->setFixedSize(m_buttonSize);
    m_layout->addWidget(button);
    m_group->addButton(button, -1);
}

void VEMOWhiteBoard_PenWidthToolBar::setSelectedPenWidth(int w)
{
    // The first button of that width is checked and the group unchecks the old one; a width
    // without a button leaves the mark where it was.
    for (QAbstractButton *button : m_group->buttons()) {
        if (static_cast<VEMOWhiteBoard_PenWidthButton *>(button)->penWidth() == w) {
            button->setChecked(true);
            return;
        }
    }
}

void VEMOWhiteBoard_PenWidthToolBar::setButtonFixedSize(QSize size)
{
    if (size == m_buttonSize)
        return;
    // Kept for the buttons that addPenWidth() makes later.
    m_buttonSize = size;
    for (QAbstractButton *button : m_group->buttons())
        button->setFixedSize(size);
}

void VEMOWhiteBoard_PenWidthToolBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
}
