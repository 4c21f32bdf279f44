/*
 * Declares a bar that can be attached to a player after construction. The widgets exist from the
 * constructor on, whereas the player pointer stays null until setPlayer, so commands and display
 * updates both depend on that call.
 */
#pragma once

#include <QFrame>

class AliMediaPlayer;
class AliPlayer_Slider;
class QLabel;
class QToolButton;

// The player's control bar: position slider, play (and a hidden stop), the time labels,
// mute, volume and full screen. It follows the attached player's signals.
class AliPlayerControlPanel : public QFrame
{
    Q_OBJECT
public:
    explicit AliPlayerControlPanel(QWidget *parent = nullptr);

    // A null player is ignored and leaves the present one attached.
    void setPlayer(AliMediaPlayer *player);
    AliMediaPlayer *player() const { return m_player; }

    // The accessors hand out the bar's own child widgets; callers must not delete them.
    AliPlayer_Slider *durationSlider() const { return m_durationSlider; }
    AliPlayer_Slider *volumeSlider() const { return m_volumeSlider; }
    QToolButton *playButton() const { return m_play; }
    QToolButton *stopButton() const { return m_stop; }
    QToolButton *muteButton() const { return m_mute; }
    QToolButton *fullScreenButton() const { return m_fullScreen; }
    QLabel *positionLabel() const { return m_position; }
    QLabel *durationLabel() const { return m_duration; }
    // The picture file the play and full-screen buttons show now.
    QString playIconName() const { return m_playIcon; }
    QString fullScreenIconName() const { return m_fullScreenIcon; }

public slots:
    // Receivers for AliMediaPlayer's signals; durations and positions are in milliseconds.
    void onPlayerDurationChanged(qlonglong dur);
    void onPlayerCurrentPositionChanged(qlonglong pos);
    void onPlayerBufferedPositionChanged(qlonglong pos);
    void onPlayerFullScreenChanged(bool fs);
    void onPlayerStarted();
    void onPlayerPaused();
    void onPlayerStopped();

private:
    void setupForm();
    void setPlayIcon(const QString &name);
    void setFullScreenIcon(const QString &name);

    // Not owned, and not reset when the player is destroyed, so the player must outlive the bar's
    // use of it.
    AliMediaPlayer *m_player = nullptr;
    AliPlayer_Slider *m_durationSlider = nullptr;
    AliPlayer_Slider *m_volumeSlider = nullptr;
    QToolButton *m_play = nullptr;
    QToolButton *m_stop = nullptr;
    QToolButton *m_mute = nullptr;
    QToolButton *m_fullScreen = nullptr;
    QLabel *m_position = nullptr;
    QLabel *m_timeSep = nullptr;
    QLabel *m_duration = nullptr;
    // Names without the resource folder, such as button_play.png.
    QString m_playIcon;
    QString m_fullScreenIcon;
};
