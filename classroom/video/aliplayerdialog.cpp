/*
 * Runs a video from its id to the player: playVideo sends a request for play data,
 * onPlayAuthReceived turns the answer into a source and calls prepare, and the player's signals
 * then drive full screen and the end panel. m_pendingRequest ties the steps together, as an answer
 * counts only if it comes from the request stored there.
 */
#include "aliplayerdialog.h"
#include "alimediaplayer.h"
#include "aliplayerframe.h"
#include "getplayauthrequest.h"
#include "reachendnotifyframe.h"

#include <QCloseEvent>
#include <QDebug>
#include <QHBoxLayout>

AliPlayerDialog::AliPlayerDialog(QWidget *parent)
    : QDialog(parent), m_frame(new AliPlayerFrame(this)), m_endFrame(new ReachEndNotifyFrame(this))
{
    setWindowFlags(Qt::Window | Qt::WindowCloseButtonHint);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    m_endFrame->hide();
    // A replay runs the whole request again with the remembered id instead of reusing the earlier
    // play data.
    connect(m_endFrame, &ReachEndNotifyFrame::keChengHuiFangButtonClicked, this, [this]() {
        m_endFrame->hide();
        playVideo(m_videoId);
    });
}

void AliPlayerDialog::setPlayer(AliMediaPlayer *player)
{
    if (!player)
        return;
    m_player = player;
    m_frame->setPlayer(player);
    connect(player, &AliMediaPlayer::fullScreenChanged, this, [this](bool fs) {
        // The bar below the video gives way in full screen, where the video frame brings up its
        // floating one.
        m_frame->setControlPanelVisible(!fs);
        if (fs)
            showFullScreen();
        else
            showNormal();
    });
    connect(player, &AliMediaPlayer::endReached, this, [this]() {
        m_endFrame->show();
        m_endFrame->raise();
        centreEndFrame();
    });
    connect(player, &AliMediaPlayer::started, m_endFrame, &QWidget::hide);
}

void AliPlayerDialog::playVideo(const QString &videoId)
{
    if (!m_player)
        return;
    m_videoId = videoId;
    // Deletion is deferred, so the old request may still answer; the comparison in
    // onPlayAuthReceived drops that answer.
    if (m_pendingRequest)
        m_pendingRequest->deleteLater();
    auto *request = new GetPlayAuthRequest;
    request->setVideoId(videoId);
    request->setAuthInfoTimeout(3000);
    connect(request, &GetPlayAuthRequest::requestFinished, this, &AliPlayerDialog::onPlayAuthReceived);
    // Stored before send(), so even an immediate answer is recognised as current.
    m_pendingRequest = request;
    request->send();
}

void AliPlayerDialog::onPlayAuthReceived()
{
    // sender() is valid just during a signal delivery; a direct call would return here.
    auto *request = qobject_cast<GetPlayAuthRequest *>(sender());
    if (!request)
        return;
    request->deleteLater();
    if (request != m_pendingRequest)
        return;
    m_pendingRequest = nullptr;
    setWindowTitle(request->title());
    alivc_player::AVPVidAuthSource source;
    // Named locals keep the bytes alive while initWithVid reads the pointers.
    const QByteArray vid = request->metaVideoId().toLocal8Bit();
    const QByteArray playAuth = request->playAuth().toLocal8Bit();
    source.initWithVid(vid.constData(), playAuth.constData(), "cn-shanghai", nullptr);
    m_player->aliPlayer()->setSource(&source);
    m_player->aliPlayer()->prepare();
    // The voucher opens the video: its length goes to the log, never the voucher itself.
    qDebug() << "AliPlayerDialog: video" << request->metaVideoId() << "voucher of" << playAuth.size() << "bytes";
    emit videoHandedToPlayer(request->metaVideoId());
}

void AliPlayerDialog::setReachEndNotifyFrameVisible(bool visible)
{
    m_endFrame->setVisible(visible);
    if (visible) {
        m_endFrame->raise();
        centreEndFrame();
    }
}

void AliPlayerDialog::centreEndFrame()
{
    // An 800-wide dialog and a 300-wide panel give x = 250.
    m_endFrame->move((width() - m_endFrame->width()) / 2, (height() - m_endFrame->height()) / 2);
}

void AliPlayerDialog::closeEvent(QCloseEvent *event)
{
    // A voucher still on its way would start the video in a closed window.
    if (m_pendingRequest) {
        // Deferred deletion alone would leave time for an answer, so the connection is cut first.
        m_pendingRequest->disconnect(this);
        m_pendingRequest->deleteLater();
        m_pendingRequest = nullptr;
    }
    if (m_player)
        m_player->aliPlayer()->stop();
    emit closed();
    QDialog::closeEvent(event);
}

void AliPlayerDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // A hidden panel can wait, as it is centred when shown.
    if (m_endFrame->isVisible())
        centreEndFrame();
}
