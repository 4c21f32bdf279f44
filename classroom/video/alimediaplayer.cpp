/*
 * Sits between a native player and the Qt widgets. Commands go straight to the player; its answers
 * come back as listener callbacks, which are traced, reduced to plain values and queued as
 * signals. The status takes a shorter path: it is stored inside the callback, so status() can
 * already be ahead of the signal a widget is about to receive. Play/pause decisions rest on that
 * stored status, while the full-screen flag is separate state that several widgets share through
 * this object.
 */
#include "alimediaplayer.h"

#include <QDebug>

AliMediaPlayer::AliMediaPlayer(QObject *parent) : QObject(parent)
{
    m_player = alivc_player::AliPlayer::CreatePlayer();
    alivc_player::AliPlayer::enableLog(0);
    // Registering comes last, so m_player is already set when the first callback reads it.
    m_player->setListener(this);
}

// Emissions still queued for this object are discarded by QObject's destructor, so a late lambda
// doesn't run on a destroyed object.
AliMediaPlayer::~AliMediaPlayer()
{
    if (m_player) {
        // Returns once the library's threads have stopped calling back.
        alivc_player::AliPlayer::DestroyPlayer(m_player);
        m_player = nullptr;
    }
}

void AliMediaPlayer::emitInGuiThread(std::function<void()> emission)
{
    // Queued even if the caller is already in the object's thread, which keeps emissions in the
    // order they were requested. The lambda runs after the callback has returned, so it must
    // capture values, not references to callback arguments.
    QMetaObject::invokeMethod(this, std::move(emission), Qt::QueuedConnection);
}

void AliMediaPlayer::togglePlayPause()
{
    if (!m_player)
        return;
    // One read of the atomic lets both comparisons judge the same status, even if a callback
    // changes it meanwhile. In a status other than paused or started the call does nothing.
    const int status = m_status;
    if (status == alivc_player::AVPStatusPaused)
        m_player->start();
    else if (status == alivc_player::AVPStatusStarted)
        m_player->pause();
}

void AliMediaPlayer::setFullScreen(bool fullScreen)
{
    // An unchanged value emits nothing, so a receiver that sets the same flag again can't start a
    // loop. The signal is emitted directly, not queued, and resizing the window is left to the
    // receivers.
    if (fullScreen == m_fullScreen)
        return;
    m_fullScreen = fullScreen;
    emit fullScreenChanged(fullScreen);
}

// An unknown status gives an empty string rather than null, because onPlayerStatusChanged looks at
// the first character without a null check.
const char *AliMediaPlayer::statusTrace(int status)
{
    switch (status) {
    case 0: return "onPlayerStatusChanged, AVPStatusIdle";
    case 1: return "onPlayerStatusChanged, AVPStatusInitialzed";
    case 2: return "onPlayerStatusChanged, AVPStatusPrepared";
    case 3: return "onPlayerStatusChanged, AVPStatusStarted";
    case 4: return "onPlayerStatusChanged, AVPStatusPaused";
    case 5: return "onPlayerStatusChanged, AVPStatusStopped";
    case 6: return "onPlayerStatusChanged, AVPStatusCompletion";
    case 7: return "onPlayerStatusChanged, AVPStatusError";
    default: return "";
    }
}

const char *AliMediaPlayer::eventTrace(int event)
{
    switch (event) {
    case 1: return "onPlayerEvent, alivc_player::AVPEventAutoPlayStart";
    case 2: return "onPlayerEvent, alivc_player::AVPEventFirstRenderedStart";
    case 3: return "onPlayerEvent, alivc_player::AVPEventCompletion";
    case 4: return "onPlayerEvent, alivc_player::AVPEventLoadingStart";
    case 5: return "onPlayerEvent, alivc_player::AVPEventLoadingEnd";
    case 6: return "onPlayerEvent, alivc_player::AVPEventSeekEnd";
    case 7: return "onPlayerEvent, alivc_player::AVPEventLoopingStart";
    default: return "";
    }
}

void AliMediaPlayer::onPlayerEvent2(alivc_player::AliPlayer *, int64_t, const std::string &text)
{
    qDebug() << "AliMediaPlayer::onPlayerEvent2" << QString::fromStdString(text);
}

void AliMediaPlayer::onPlayerEvent(alivc_player::AliPlayer *, int eventCode)
{
    if (!m_player)
        return;
    if (eventCode == alivc_player::AVPEventPrepareDone) {
        // Read during the callback and captured by value, so the queued lambda doesn't need the
        // player.
        const qlonglong duration = m_player->getDuration();
        // One queued step: the range is known before playback is asked for.
        emitInGuiThread([this, duration]() {
            emit durationChanged(duration);
            emit prepareDone();
        });
    } else if (eventCode >= 1 && eventCode <= 7) {
        qDebug() << eventTrace(eventCode);
    }
}

void AliMediaPlayer::onError(alivc_player::AliPlayer *, const alivc_player::AVPErrorRecord &error)
{
    // Converted to an owned QString before queueing, as the record is merely a reference lent to
    // this call.
    const QString message = QString::fromUtf8(error.message.c_str(), int(error.message.size()));
    qDebug() << "AliMediaPlayer::onError" << message;
    emitInGuiThread([this, message]() { emit errorOccurred(message); });
}

void AliMediaPlayer::onVideoSizeChanged(alivc_player::AliPlayer *, int width, int height, int rotation)
{
    qDebug() << "AliMediaPlayer::onVideoSizeChanged" << width << height << rotation;
}

// The position is in milliseconds as far as the control panel is concerned: it formats and seeks
// in that unit.
void AliMediaPlayer::onCurrentPositionUpdate(alivc_player::AliPlayer *, int64_t position)
{
    const qlonglong pos = position;
    emitInGuiThread([this, pos]() { emit currentPositionChanged(pos); });
}

void AliMediaPlayer::onBufferedPositionUpdate(alivc_player::AliPlayer *, int64_t position)
{
    const qlonglong pos = position;
    emitInGuiThread([this, pos]() { emit bufferedPositionChanged(pos); });
}

void AliMediaPlayer::onLoadingProgress(alivc_player::AliPlayer *, int)
{
    qDebug() << "AliMediaPlayer::onLoadingProgress";
}

void AliMediaPlayer::onTrackReady(alivc_player::AliPlayer *)
{
    qDebug() << "AliMediaPlayer::onTrackReady";
}

void AliMediaPlayer::onTrackChanged(alivc_player::AliPlayer *)
{
    qDebug() << "AliMediaPlayer::onTrackChanged";
}

void AliMediaPlayer::onSubtitleExtAdded(alivc_player::AliPlayer *)
{
    qDebug() << "AliMediaPlayer::onSubtitleExtAdded";
}

void AliMediaPlayer::onSubtitleShow(alivc_player::AliPlayer *)
{
    qDebug() << "AliMediaPlayer::onSubtitleShow";
}

void AliMediaPlayer::onSubtitleHide(alivc_player::AliPlayer *)
{
    qDebug() << "AliMediaPlayer::onSubtitleHide";
}

void AliMediaPlayer::onGetThumbnailSuc(alivc_player::AliPlayer *)
{
    qDebug() << "AliMediaPlayer::onGetThumbnailSuc";
}

void AliMediaPlayer::onGetThumbnailFailed(alivc_player::AliPlayer *)
{
    qDebug() << "AliMediaPlayer::onGetThumbnailFailed";
}

void AliMediaPlayer::onPlayerStatusChanged(alivc_player::AliPlayer *, int64_t, int64_t newStatus)
{
    qDebug() << "AliMediaPlayer::onPlayerStatusChanged";
    // Stored before a signal is queued, so a slot reacting to started() or paused() finds a status
    // at least that recent.
    m_status = int(newStatus);
    const char *line = statusTrace(int(newStatus));
    if (*line)
        qDebug() << line;
    switch (newStatus) {
    case alivc_player::AVPStatusStarted:
        emitInGuiThread([this]() { emit started(); });
        break;
    case alivc_player::AVPStatusPaused:
        emitInGuiThread([this]() { emit paused(); });
        break;
    case alivc_player::AVPStatusStopped:
        emitInGuiThread([this]() { emit stopped(); });
        break;
    case alivc_player::AVPStatusCompletion:
        emitInGuiThread([this]() { emit endReached(); });
        break;
    // Other statuses update m_status without a signal; error texts reach the widgets through
    // onError.
    default:
        break;
    }
}

void AliMediaPlayer::onSnapshotImageBuffer(alivc_player::AliPlayer *)
{
    qDebug() << "AliMediaPlayer::onSnapshotImageBuffer";
}
