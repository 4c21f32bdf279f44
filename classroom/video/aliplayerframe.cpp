/*
 * Stacks the video area and the control bar without gaps and passes one player to both, so they
 * follow the same signals.
 */
#include "aliplayerframe.h"
#include "aliplayercontrolpanel.h"
#include "aliplayervideooutputframe.h"

#include <QVBoxLayout>

AliPlayerFrame::AliPlayerFrame(QWidget *parent)
    : QFrame(parent), m_videoOutput(new AliPlayerVideoOutputFrame(this)), m_controlPanel(new AliPlayerControlPanel(this))
{
    setObjectName(QStringLiteral("AliPlayerFrame"));
    setWindowTitle(tr("Frame"));
    resize(708, 444);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    // Replaces the object name the child set in its own constructor; the bar's style sheet selects
    // by class and isn't affected.
    m_videoOutput->setObjectName(QStringLiteral("frame_videoOutput"));
    // Lets the video take the extra height when the window grows.
    m_videoOutput->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_controlPanel->setObjectName(QStringLiteral("frame_controlPanel"));
    for (QFrame *frame : {static_cast<QFrame *>(m_videoOutput), static_cast<QFrame *>(m_controlPanel)}) {
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setFrameShadow(QFrame::Raised);
    }
    layout->addWidget(m_videoOutput);
    layout->addWidget(m_controlPanel);
}

// A null player is ignored, leaving the children attached as before.
void AliPlayerFrame::setPlayer(AliMediaPlayer *player)
{
    if (!player)
        return;
    m_player = player;
    m_videoOutput->setPlayer(player);
    m_controlPanel->setPlayer(player);
}

// Hides the bar without detaching it, so it keeps following the player.
void AliPlayerFrame::setControlPanelVisible(bool visible)
{
    m_controlPanel->setVisible(visible);
}
