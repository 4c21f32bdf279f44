/*
 * Declares a frame that pairs two child widgets and forwards the player to them.
 */
#pragma once

#include <QFrame>

class AliMediaPlayer;
class AliPlayerControlPanel;
class AliPlayerVideoOutputFrame;

// The video area above its control bar.
class AliPlayerFrame : public QFrame
{
    Q_OBJECT
public:
    explicit AliPlayerFrame(QWidget *parent = nullptr);

    void setPlayer(AliMediaPlayer *player);
    void setControlPanelVisible(bool visible);
    AliPlayerVideoOutputFrame *videoOutputFrame() const { return m_videoOutput; }
    AliPlayerControlPanel *controlPanel() const { return m_controlPanel; }

private:
    // Null until setPlayer; the player is not owned.
    AliMediaPlayer *m_player = nullptr;
    // Created in the constructor with this frame as parent, which deletes them.
    AliPlayerVideoOutputFrame *m_videoOutput;
    AliPlayerControlPanel *m_controlPanel;
};
