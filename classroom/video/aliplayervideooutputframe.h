#pragma once

#include <QFrame>
#include <QTimer>

class AliMediaPlayer;
class AliPlayerControlPanel;

// The black area the video is drawn into (its native window goes to the library). A double
// click toggles full screen; in full screen a mouse move shows a floating copy of the control
// bar at the bottom, hidden again 3 s after the last move.
class AliPlayerVideoOutputFrame : public QFrame
{
    Q_OBJECT
public:
    explicit AliPlayerVideoOutputFrame(QWidget *parent = nullptr);

    void setPlayer(AliMediaPlayer *player);
    AliMediaPlayer *player() const { return m_player; }
    void rebindPlayerView();

    AliPlayerControlPanel *floatingPanel() const { return m_floatingPanel; }
    QTimer *hideTimer() { return &m_hideTimer; }
    bool isFullScreenFlag() const { return m_fullScreen; }

public slots:
    void onPlayerFullScreenChanged(bool fs);
    void onPlayerEndReached();
    void onPlayerStarted();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    AliMediaPlayer *m_player = nullptr;
    AliPlayerControlPanel *m_floatingPanel;
    QTimer m_hideTimer;
    bool m_fullScreen = false;
};
