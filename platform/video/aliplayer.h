#pragma once

#include "avplistener.h"
#include "avpvidauthsource.h"

#include <QPointer>

#include <cstdint>
#include <memory>

class VideoFrameStore;
class VideoFrameView;

namespace alivc_player {

class PlayerEngine;

// One video player. Created and destroyed through the static functions; every call returns at
// once, the work runs on the player's own thread, and the listener hears back from there.
// setSource copies what it needs, so the caller may destroy the source after prepare. The engine
// behind it is loaded with the first player; when it cannot be, every video fails to prepare.
class AliPlayer
{
public:
    static AliPlayer *CreatePlayer();
    static void DestroyPlayer(AliPlayer *player);
    // 0 switches the library's own log off; higher levels trace to the debug stream.
    static void enableLog(int level);

    virtual void setSource(const AVPVidAuthSource *source);
    virtual void prepare();
    virtual void start();
    virtual void pause();
    virtual void stop();
    virtual void setListener(IAVPListener *listener);
    // Seek mode 1 is the accurate seek (to the frame, not the key frame before it).
    virtual void seekTo(int64_t position, int mode);
    virtual void setMute(bool mute);
    virtual bool isMute();
    // The native handle of the window the frames are drawn into (a QWidget's winId()); 0
    // draws nowhere. Call it from the GUI thread.
    virtual void setView(int64_t view);
    virtual void setVolume(float volume);
    virtual float getVolume();
    virtual int64_t getDuration();

protected:
    AliPlayer();
    virtual ~AliPlayer();

private:
    AliPlayer(const AliPlayer &) = delete;
    AliPlayer &operator=(const AliPlayer &) = delete;

    std::shared_ptr<VideoFrameStore> m_frames;
    PlayerEngine *m_engine;
    QPointer<VideoFrameView> m_view;   // GUI thread
};

} // namespace alivc_player
