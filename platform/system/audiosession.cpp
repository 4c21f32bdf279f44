/*
 * Finds this program's playback streams on the sound server and changes their mute state, in two
 * ways. A background thread watches for new streams and unmutes those that belong to the program,
 * while the mute functions walk once over the existing ones on the caller's thread. Both open
 * their own server connection and share one ownership test, by process id or program file name.
 * The text parser fills the same entry type from pactl output.
 */
#include "audiosession.h"

#include "soundserver.h"

#include <QDebug>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <atomic>
#include <memory>
#include <thread>

#include <unistd.h>

namespace {

// How long a request to the sound server may take.
const int kServerTimeoutMs = 3000;

// Resolves the link to the running executable and keeps what follows the last slash:
// /opt/app/bin/player gives player. An unresolved link gives an empty name, which
// isOwnAudioSession ignores.
QString ownBinaryName()
{
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), -1);
}

// Unmutes the new sink input index when it is one of ours.
void unmuteNewSession(SoundServer &server, int index)
{
    // The index alone does not tell whose stream it is, so the whole list is fetched and searched.
    QList<AudioSessionEntry> entries;
    if (!server.sinkInputs(entries)) {
        qDebug() << "audio session: sink inputs could not be listed";
        return;
    }
    const QString binary = ownBinaryName();
    for (const AudioSessionEntry &entry : entries) {
        if (entry.index == index && isOwnAudioSession(entry, ::getpid(), binary)) {
            if (!server.setSinkInputMute(index, false))
                qDebug() << "audio session: sink input" << index << "could not be unmuted";
        }
    }
}

} // namespace

QList<AudioSessionEntry> parsePactlSinkInputs(const QString &text)
{
    QList<AudioSessionEntry> entries;
    static const QRegularExpression header(QStringLiteral("^Sink Input #(\\d+)\\s*$"));
    static const QRegularExpression property(QStringLiteral("^\\s*([A-Za-z0-9_.\\-]+) = \"(.*)\"\\s*$"));
    static const QRegularExpression muteLine(QStringLiteral("^\\s*Mute: (yes|no)\\s*$"));
    AudioSessionEntry *current = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        QRegularExpressionMatch m = header.match(line);
        if (m.hasMatch()) {
            entries.append(AudioSessionEntry());
            // Renewed after each append, since growing the list may move its elements; the lines
            // up to the next header fill this entry.
            current = &entries.last();
            current->index = m.captured(1).toInt();
            continue;
        }
        if (!current)
            continue;
        m = muteLine.match(line);
        if (m.hasMatch()) {
            current->muted = m.captured(1) == QLatin1String("yes");
            continue;
        }
        m = property.match(line);
        if (m.hasMatch()) {
            if (m.captured(1) == QLatin1String("application.process.id"))
                current->processId = m.captured(2).toLongLong();
            else if (m.captured(1) == QLatin1String("application.process.binary"))
                current->processBinary = m.captured(2);
        }
    }
    return entries;
}

bool isOwnAudioSession(const AudioSessionEntry &entry, qint64 ownProcessId, const QString &ownBinary)
{
    if (entry.processId != 0 && entry.processId == ownProcessId)
        return true;
    // Without the check for an empty own name, an entry that reports no binary would match it.
    return !ownBinary.isEmpty() && entry.processBinary == ownBinary;
}

unsigned long audioSessionThread(void *)
{
    const std::unique_ptr<SoundServer> server = SoundServer::create();
    if (!server->connect(kServerTimeoutMs)) {
        qDebug() << "audioSessionThread: no sound server to watch";
        return 0;
    }
    // The callback holds the server by reference, so the server must outlive the watch; it lives
    // until this function returns.
    SoundServer &watched = *server;
    if (!watched.watchNewSinkInputs([&watched](int index) { unmuteNewSession(watched, index); }))
        qDebug() << "audioSessionThread: the sound server cannot be watched";
    qDebug() << "audioSessionThread: sound server watch ended";
    return 0;
}

namespace {
std::atomic<bool> g_watcherRunning{false};
}

bool startAudioSessionThread(void *)
{
    // One watcher at a time: the start-up and the main window both ask for it.
    bool expected = false;
    // Only the call that turns the flag from false to true starts a thread; a call made while it
    // runs reports success and adds nothing. The thread clears the flag at its end, so a later
    // call can start another.
    if (!g_watcherRunning.compare_exchange_strong(expected, true))
        return true;
    std::thread([]() {
        audioSessionThread(nullptr);
        g_watcherRunning = false;
    }).detach();
    return true;
}

bool setOwnAudioSessionsMute(bool mute)
{
    bool found = false;
    return setOwnAudioSessionsMute(mute, found);
}

bool setOwnAudioSessionsMute(bool mute, bool &found)
{
    // No server, no stream to find now or later: a failure, so that retries stop.
    const std::unique_ptr<SoundServer> server = SoundServer::create();
    if (!server->connect(kServerTimeoutMs)) {
        qDebug() << "setOwnAudioSessionsMute: no sound server";
        return false;
    }
    QList<AudioSessionEntry> entries;
    if (!server->sinkInputs(entries))
        return false;
    qDebug() << "AudioSessionCount" << entries.size();
    const QString binary = ownBinaryName();
    for (const AudioSessionEntry &entry : entries) {
        if (!isOwnAudioSession(entry, ::getpid(), binary))
            continue;
        // Set to true here but not reset anywhere, so the caller passes it in as false.
        found = true;
        // The first failure ends the walk; streams already changed stay changed.
        if (!server->setSinkInputMute(entry.index, mute))
            return false;
    }
    return true;
}
