#pragma once

#include <QList>
#include <QString>

// Keeps the program's own sound streams unmuted. On Linux a stream is a sink input of
// the PulseAudio (or PipeWire) server, reached through its client library (SoundServer);
// without the library or a running server there are simply no sessions.

// Starts the watcher thread that unmutes each new stream of this program as it appears.
// Every call adds one more watcher. The argument is not used.
bool startAudioSessionThread(void *unused = nullptr);

// The watcher thread's body; returns when the server cannot be watched (any more).
unsigned long audioSessionThread(void *unused);

// (Un)mutes every existing stream of this program. False when no sound server runs (or
// its library is missing), or when a stream could not be examined or changed; true otherwise.
// found tells whether at least one stream of this program exists.
bool setOwnAudioSessionsMute(bool mute);
bool setOwnAudioSessionsMute(bool mute, bool &found);

// One sink input of the sound server (as "pactl list sink-inputs" shows it).
struct AudioSessionEntry
{
    int index = -1;
    qint64 processId = 0;
    QString processBinary;
    bool muted = false;
};

// Parses the text of "LC_ALL=C pactl list sink-inputs".
QList<AudioSessionEntry> parsePactlSinkInputs(const QString &text);

// A stream is ours when it comes from this process or from a process of our program file.
bool isOwnAudioSession(const AudioSessionEntry &entry, qint64 ownProcessId, const QString &ownBinary);
