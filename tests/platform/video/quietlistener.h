/*
 * Gives the listener callbacks empty bodies, so a recorder derived from it can be created with
 * just the overrides its test needs. It holds no state and no lock: a recorder that stores what it
 * gets must guard that itself, since callbacks come on the player's thread.
 */
#pragma once

#include "avplistener.h"

// A listener that lets every callback pass: a test's recorder overrides the ones it reads.
class QuietListener : public alivc_player::IAVPListener
{
public:
    // A derived recorder must repeat a signature exactly and mark it override; with a different
    // parameter type it would only hide this function, and the player would still call the empty
    // one.
    void onPlayerEvent2(alivc_player::AliPlayer *, int64_t, const std::string &) override {}
    void onPlayerEvent(alivc_player::AliPlayer *, int) override {}
    void onError(alivc_player::AliPlayer *, const alivc_player::AVPErrorRecord &) override {}
    void onVideoSizeChanged(alivc_player::AliPlayer *, int, int, int) override {}
    void onCurrentPositionUpdate(alivc_player::AliPlayer *, int64_t) override {}
    void onBufferedPositionUpdate(alivc_player::AliPlayer *, int64_t) override {}
    void onLoadingProgress(alivc_player::AliPlayer *, int) override {}
    void onTrackReady(alivc_player::AliPlayer *) override {}
    void onTrackChanged(alivc_player::AliPlayer *) override {}
    void onSubtitleExtAdded(alivc_player::AliPlayer *) override {}
    void onSubtitleShow(alivc_player::AliPlayer *) override {}
    void onSubtitleHide(alivc_player::AliPlayer *) override {}
    void onGetThumbnailSuc(alivc_player::AliPlayer *) override {}
    void onGetThumbnailFailed(alivc_player::AliPlayer *) override {}
    void onPlayerStatusChanged(alivc_player::AliPlayer *, int64_t, int64_t) override {}
    void onSnapshotImageBuffer(alivc_player::AliPlayer *) override {}
};
