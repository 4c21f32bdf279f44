/*
 * Puts a pen-width bar and a colour bar side by side without margins on one rounded panel. The
 * inner bars paint no background of their own, so the panel drawn here shows behind both.
 */
#include "vemowhiteboard_penwidthandcolortoolbar.h"
#include "vemowhiteboard_penwidthtoolbar.h"
#include "vemowhiteboard_colortoolbar.h"
#include "vemowhiteboardpanel.h"

#include <QHBoxLayout>

VEMOWhiteBoard_PenWidthAndColorToolBar::VEMOWhiteBoard_PenWidthAndColorToolBar(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_inner = new VEMOWhiteBoard_PenWidthToolBar(this);
    layout->addWidget(m_inner);
    m_colorToolBar = new VEMOWhiteBoard_ColorToolBar(this);
    layout->addWidget(m_colorToolBar);
}

void VEMOWhiteBoard_PenWidthAndColorToolBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    VEMOWhiteBoardPanel::paintRoundedPanel(this);
}
