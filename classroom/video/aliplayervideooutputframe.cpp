/*
 * Gives the player a native window to draw in and handles the mouse over it. A double click asks
 * the player for full screen, the player's signal sets m_fullScreen, and from then on mouse
 * movement brings up a floating control bar that a timer hides again.
 */
#include "aliplayervideooutputframe.h"
#include "alimediaplayer.h"
#include "aliplayercontrolpanel.h"

#include <QMouseEvent>
#include <QPainter>

AliPlayerVideoOutputFrame::AliPlayerVideoOutputFrame(QWidget *parent)
    : QFrame(parent), m_floatingPanel(new AliPlayerControlPanel(this))
{
    setObjectName(QStringLiteral("AliPlayerVideoOutputFrame"));
    setWindowTitle(tr("Frame"));
    resize(400, 300);
    // Makes the bar a window of its own, still owned by this frame, so its geometry is in screen
    // coordinates.
    m_floatingPanel->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    m_floatingPanel->hide();
    m_hideTimer.setInterval(3000);
    connect(&m_hideTimer, &QTimer::timeout, m_floatingPanel, &QWidget::hide);
    setMouseTracking(true);
}

void AliPlayerVideoOutputFrame::setPlayer(AliMediaPlayer *player)
{
    if (!player)
        return;
    connect(player, &AliMediaPlayer::fullScreenChanged, this, &AliPlayerVideoOutputFrame::onPlayerFullScreenChanged);
    connect(player, &AliMediaPlayer::endReached, this, &AliPlayerVideoOutputFrame::onPlayerEndReached);
    connect(player, &AliMediaPlayer::started, this, &AliPlayerVideoOutputFrame::onPlayerStarted);
    m_player = player;
    // winId() creates the native window if there is none yet.
    player->aliPlayer()->setView(int64_t(winId()));
    m_floatingPanel->setPlayer(player);
}

// For use when the native handle may have changed, for instance after reparenting.
void AliPlayerVideoOutputFrame::rebindPlayerView()
{
    if (m_player)
        m_player->aliPlayer()->setView(int64_t(winId()));
}

void AliPlayerVideoOutputFrame::onPlayerFullScreenChanged(bool fs)
{
    if (m_player)
        m_fullScreen = fs;
}

void AliPlayerVideoOutputFrame::onPlayerEndReached()
{
}

void AliPlayerVideoOutputFrame::onPlayerStarted()
{
}

void AliPlayerVideoOutputFrame::mouseDoubleClickEvent(QMouseEvent *event)
{
    QFrame::mouseDoubleClickEvent(event);
    // Goes through the player so that the dialog and the bars receive the same change.
    if (m_player)
        m_player->setFullScreen(!m_player->isFullScreen());
}

void AliPlayerVideoOutputFrame::mouseMoveEvent(QMouseEvent *event)
{
    QFrame::mouseMoveEvent(event);
    if (!m_fullScreen)
        return;
    if (m_floatingPanel->isHidden()) {
        m_floatingPanel->show();
        m_floatingPanel->setGeometry(100, 100, 300, 50);
        // The height is read back after the first setGeometry: with a bottom of 1079 and a height
        // of 50, the bar starts at y = 1029.
        const QPoint topLeft = mapToGlobal(QPoint(0, rect().bottom() - m_floatingPanel->height()));
        m_floatingPanel->setGeometry(QRect(topLeft, QSize(width(), m_floatingPanel->height())));
    }
    // Restarted by every move in full screen, so the bar hides 3 seconds after the last one.
    m_hideTimer.start(3000);
}

void AliPlayerVideoOutputFrame::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRect(rect());
}

void AliPlayerVideoOutputFrame::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    if (!(windowState() & Qt::WindowFullScreen))
        m_floatingPanel->hide();
}
