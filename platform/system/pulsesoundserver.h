#pragma once

#include "soundserver.h"

#include <QString>

#include <pulse/pulseaudio.h>

#include <vector>

// The session's PulseAudio (or PipeWire) server through its client library, libpulse, which
// is opened on first use: linked, it and what it needs would be loaded at every start of the
// program before its first window. Without the library or a running server nothing connects.
// Each object has a main loop of its own that runs only inside its calls, on the calling
// thread.
class PulseSoundServer : public SoundServer
{
public:
    PulseSoundServer();
    ~PulseSoundServer() override;

    bool connect(int timeoutMs) override;
    bool sinkInputs(QList<AudioSessionEntry> &entries) override;
    bool setSinkInputMute(int index, bool mute) override;
    bool watchNewSinkInputs(const std::function<void(int index)> &onNew) override;

    // Whether libpulse could be opened (once, thread-safe); errorString() says why not.
    static bool libraryLoaded();
    static QString errorString();

private:
    // Runs the loop until the operation is done or the time is up; cancels it when it still
    // runs, then unrefs it. False on time out.
    bool finish(pa_operation *operation, int timeoutMs);
    // One pass of the loop, waiting at most timeoutMs (-1: until something happens).
    bool iterate(int timeoutMs);
    bool ready() const;

    pa_mainloop *m_loop = nullptr;
    pa_context *m_context = nullptr;
    int m_timeoutMs = 3000;
};
