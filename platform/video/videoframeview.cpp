/*
 * Carries frames from the player's thread to the screen. The store keeps just the newest frame and
 * asks the view to repaint; the view fetches that frame when it paints, so frames arriving faster
 * than repaints are skipped.
 */
#include "videoframeview.h"

#include <QEvent>
#include <QPainter>

void VideoFrameStore::setFrame(const QImage &frame)
{
    QPointer<VideoFrameView> view;
    {
        QMutexLocker lock(&m_mutex);
        m_frame = frame;
        view = m_view;
    }
    // Queued because a widget may only be touched in the GUI thread, and done after the lock is
    // released.
    if (view)
        QMetaObject::invokeMethod(view, QOverload<>::of(&QWidget::update), Qt::QueuedConnection);
}

QImage VideoFrameStore::frame() const
{
    QMutexLocker lock(&m_mutex);
    return m_frame;
}

void VideoFrameStore::clear()
{
    setFrame(QImage());
}

void VideoFrameStore::setView(VideoFrameView *view)
{
    QMutexLocker lock(&m_mutex);
    m_view = view;
}

VideoFrameView::VideoFrameView(std::shared_ptr<VideoFrameStore> store, QWidget *host)
    : QWidget(host), m_store(std::move(store))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Qt then leaves the background alone, so paintEvent() must fill the whole area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setGeometry(host->rect());
    // A child widget does not follow its parent's size, so the host's resize events are watched.
    host->installEventFilter(this);
    show();
}

bool VideoFrameView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void VideoFrameView::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QImage frame = m_store->frame();
    if (frame.isNull())
        return;
    QSize size = frame.size();
    // A 1920x1080 frame in an 800x600 view becomes 800x450, centred between black bars of 75
    // pixels.
    size.scale(this->size(), Qt::KeepAspectRatio);
    QRect target(QPoint(0, 0), size);
    target.moveCenter(rect().center());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, frame);
}
