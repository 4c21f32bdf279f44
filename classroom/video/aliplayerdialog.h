#pragma once

#include <QDialog>
#include <QPointer>

class AliMediaPlayer;
class AliPlayerFrame;
class GetPlayAuthRequest;
class ReachEndNotifyFrame;

// The window a cloud video plays in: the video with its control bar and, when the video has
// ended, a panel that offers a replay or the in-class exercise. Playing a video first fetches
// its play voucher from the platform, then hands the video to the player to prepare.
class AliPlayerDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AliPlayerDialog(QWidget *parent = nullptr);

    void setPlayer(AliMediaPlayer *player);
    AliMediaPlayer *player() const { return m_player; }
    void playVideo(const QString &videoId);
    QString videoId() const { return m_videoId; }
    AliPlayerFrame *playerFrame() const { return m_frame; }
    ReachEndNotifyFrame *reachEndNotifyFrame() const { return m_endFrame; }
    void setReachEndNotifyFrameVisible(bool visible);

signals:
    void closed();
    // The voucher of the last playVideo arrived and the video went to the player.
    void videoHandedToPlayer(QString videoId);

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void onPlayAuthReceived();
    void centreEndFrame();

    AliPlayerFrame *m_frame;
    ReachEndNotifyFrame *m_endFrame;
    AliMediaPlayer *m_player = nullptr;
    QString m_videoId;
    // The request of the last playVideo; an answer to an older one, or one that comes after
    // the dialog was closed, starts nothing.
    QPointer<GetPlayAuthRequest> m_pendingRequest;
};
