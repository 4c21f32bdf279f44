#pragma once

#include "aliplayer.h"

#include <QObject>

#include <atomic>
#include <functional>

// Wraps one player of the cloud video library: creates and destroys it, listens to it and
// turns its callbacks into Qt signals. The callbacks come on the library's threads; they only
// trace, note the status and read the duration, and every signal is emitted in the GUI
// thread (the callback queues it there), so no receiver ever runs on a library thread.
class AliMediaPlayer : public QObject, public alivc_player::IAVPListener
{
    Q_OBJECT
public:
    explicit AliMediaPlayer(QObject *parent = nullptr);
    ~AliMediaPlayer() override;

    alivc_player::AliPlayer *aliPlayer() const { return m_player; }
    int status() const { return m_status; }

    void togglePlayPause();
    bool isFullScreen() const { return m_fullScreen; }
    void setFullScreen(bool fullScreen);

    // The trace line of a status, empty for values outside the table.
    static const char *statusTrace(int status);
    static const char *eventTrace(int event);

signals:
    void prepareDone();
    void durationChanged(qlonglong dur);
    void currentPositionChanged(qlonglong pos);
    void bufferedPositionChanged(qlonglong pos);
    void started();
    void paused();
    void stopped();
    void fullScreenChanged(bool fs);
    void muteChanged(bool mute);
    void endReached();
    void errorOccurred(QString errorMsg);

public:
    // IAVPListener
    void onPlayerEvent2(alivc_player::AliPlayer *player, int64_t code, const std::string &text) override;
    void onPlayerEvent(alivc_player::AliPlayer *player, int eventCode) override;
    void onError(alivc_player::AliPlayer *player, const alivc_player::AVPErrorRecord &error) override;
    void onVideoSizeChanged(alivc_player::AliPlayer *player, int width, int height, int rotation) override;
    void onCurrentPositionUpdate(alivc_player::AliPlayer *player, int64_t position) override;
    void onBufferedPositionUpdate(alivc_player::AliPlayer *player, int64_t position) override;
    void onLoadingProgress(alivc_player::AliPlayer *player, int percent) override;
    void onTrackReady(alivc_player::AliPlayer *player) override;
    void onTrackChanged(alivc_player::AliPlayer *player) override;
    void onSubtitleExtAdded(alivc_player::AliPlayer *player) override;
    void onSubtitleShow(alivc_player::AliPlayer *player) override;
    void onSubtitleHide(alivc_player::AliPlayer *player) override;
    void onGetThumbnailSuc(alivc_player::AliPlayer *player) override;
    void onGetThumbnailFailed(alivc_player::AliPlayer *player) override;
    void onPlayerStatusChanged(alivc_player::AliPlayer *player, int64_t oldStatus, int64_t newStatus) override;
    void onSnapshotImageBuffer(alivc_player::AliPlayer *player) override;

private:
    // Runs the emission in the GUI thread, after what was queued before it.
    void emitInGuiThread(std::function<void()> emission);

    alivc_player::AliPlayer *m_player = nullptr;
    std::atomic<int> m_status{0};
    bool m_fullScreen = false;
};
