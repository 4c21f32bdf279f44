#pragma once

#include "audiosession.h"

#include <QList>

#include <functional>
#include <memory>

// A connection to the session's sound server, as the audio session functions use it: the
// program's streams (sink inputs) listed, muted or unmuted, and new ones watched for. One
// object per thread and use; the server of the session (PulseSoundServer) unless a test put
// another in its place.
class SoundServer
{
public:
    virtual ~SoundServer();

    // False when no server runs (none is started for the call) or it does not answer in time.
    virtual bool connect(int timeoutMs) = 0;
    // The server's sink inputs; false when they could not be listed.
    virtual bool sinkInputs(QList<AudioSessionEntry> &entries) = 0;
    virtual bool setSinkInputMute(int index, bool mute) = 0;
    // Calls onNew with the index of each sink input that appears, until the connection ends;
    // false when the server could not be watched at all.
    virtual bool watchNewSinkInputs(const std::function<void(int index)> &onNew) = 0;

    using Factory = std::function<std::unique_ptr<SoundServer>()>;
    // A new, unconnected server object.
    static std::unique_ptr<SoundServer> create();
    // Test seam: while set, create() gives what the factory makes. An empty one clears it.
    static void setFactory(const Factory &factory);
};
