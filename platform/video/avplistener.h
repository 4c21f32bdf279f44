#pragma once

#include <cstdint>
#include <string>

namespace alivc_player {

class AliPlayer;

// Player statuses, as reported to onPlayerStatusChanged.
enum AVPStatus {
    AVPStatusIdle = 0,
    AVPStatusInitialzed = 1,
    AVPStatusPrepared = 2,
    AVPStatusStarted = 3,
    AVPStatusPaused = 4,
    AVPStatusStopped = 5,
    AVPStatusCompletion = 6,
    AVPStatusError = 7,
};

// Events, as reported to onPlayerEvent.
enum AVPEventType {
    AVPEventPrepareDone = 0,
    AVPEventAutoPlayStart = 1,
    AVPEventFirstRenderedStart = 2,
    AVPEventCompletion = 3,
    AVPEventLoadingStart = 4,
    AVPEventLoadingEnd = 5,
    AVPEventSeekEnd = 6,
    AVPEventLoopingStart = 7,
};

// Error codes of AVPErrorRecord.
enum AVPErrorCode {
    AVPErrorNoSource = 1,
    AVPErrorVoucherInvalid = 2,
    AVPErrorVoucherOtherVideo = 3,
    AVPErrorVoucherExpired = 4,
    AVPErrorMedia = 5,
};

// What onError carries: a code and a UTF-8 message.
struct AVPErrorRecord
{
    int code = 0;
    std::string message;
};

// The player's listener. Every callback may come from one of the player's own threads, never
// from the thread that drives the GUI: a receiver hands work on, it does none itself.
class IAVPListener
{
public:
    virtual ~IAVPListener() = default;

    virtual void onPlayerEvent2(AliPlayer *player, int64_t code, const std::string &text) = 0;
    virtual void onPlayerEvent(AliPlayer *player, int eventCode) = 0;
    virtual void onError(AliPlayer *player, const AVPErrorRecord &error) = 0;
    virtual void onVideoSizeChanged(AliPlayer *player, int width, int height, int rotation) = 0;
    virtual void onCurrentPositionUpdate(AliPlayer *player, int64_t position) = 0;
    virtual void onBufferedPositionUpdate(AliPlayer *player, int64_t position) = 0;
    virtual void onLoadingProgress(AliPlayer *player, int percent) = 0;
    virtual void onTrackReady(AliPlayer *player) = 0;
    virtual void onTrackChanged(AliPlayer *player) = 0;
    virtual void onSubtitleExtAdded(AliPlayer *player) = 0;
    virtual void onSubtitleShow(AliPlayer *player) = 0;
    virtual void onSubtitleHide(AliPlayer *player) = 0;
    virtual void onGetThumbnailSuc(AliPlayer *player) = 0;
    virtual void onGetThumbnailFailed(AliPlayer *player) = 0;
    virtual void onPlayerStatusChanged(AliPlayer *player, int64_t oldStatus, int64_t newStatus) = 0;
    virtual void onSnapshotImageBuffer(AliPlayer *player) = 0;
};

} // namespace alivc_player
