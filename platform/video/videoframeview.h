#pragma once

#include <QImage>
#include <QMutex>
#include <QPointer>
#include <QWidget>

#include <memory>

class VideoFrameView;

// The newest frame, handed from the player's thread to the view in the GUI thread.
class VideoFrameStore
{
public:
    void setFrame(const QImage &frame);
    QImage frame() const;
    void clear();
    void setView(VideoFrameView *view);

private:
    mutable QMutex m_mutex;
    QImage m_frame;
    QPointer<VideoFrameView> m_view;
};

// Fills the window handed to the player and paints the newest frame into it, scaled to fit
// with its aspect kept, on black. Mouse events pass through to the window below.
class VideoFrameView : public QWidget
{
    Q_OBJECT
public:
    VideoFrameView(std::shared_ptr<VideoFrameStore> store, QWidget *host);

    QImage currentFrame() const { return m_store->frame(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<VideoFrameStore> m_store;
};
