/*
 * Keeps a translucent window that takes no input or focus placed around another window and paints
 * a nine-piece picture in it. Attaching an owner installs an event filter; from then on the
 * owner's move, resize, show and hide events, like the setters for offset and size, lead to one
 * routine that recomputes the geometry and decides between showing and hiding. Setting the picture
 * only schedules a repaint, so it can come before or after attaching.
 */
#include "wndshadow.h"

#include "nativewindow.h"

#include <QEvent>
#include <QPainter>

WndShadow::WndShadow()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowTransparentForInput
                           | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("WndShadow"));
}

WndShadow::~WndShadow() = default;

void WndShadow::initialize(void *)
{
}

void WndShadow::create(QWidget *owner)
{
    if (m_owner)
        m_owner->removeEventFilter(this);
    m_owner = owner;
    if (!owner)
        return;
    owner->installEventFilter(this);
    // Destroyed with its owner.
    connect(owner, &QObject::destroyed, this, &QObject::deleteLater);
    follow();
}

void WndShadow::setPosition(int x, int y)
{
    m_position = QPoint(x, y);
    follow();
}

void WndShadow::setSize(int size)
{
    m_size = qMax(0, size);
    follow();
}

bool WndShadow::setImage(const QString &path, const QMargins &corners, const QMargins &hole)
{
    QPixmap picture;
    if (path.isEmpty() || !picture.load(path)) {
        m_picture = QPixmap();
        update();
        return false;
    }
    m_picture = picture;
    m_corners = corners;
    m_hole = hole;
    update();
    return true;
}

QRect WndShadow::geometryFor(const QRect &ownerFrame) const
{
    // Grows the frame by the band on all sides, then shifts it: with size 10 and position (0, 4),
    // an 800x600 frame at (100, 100) gives 820x620 at (90, 94).
    return ownerFrame.adjusted(-m_size, -m_size, m_size, m_size).translated(m_position);
}

void WndShadow::follow()
{
    if (!m_owner)
        return;
    setGeometry(geometryFor(m_owner->frameGeometry()));
    // Without a compositing manager the translucent band would show black.
    if (m_owner->isVisible() && m_size > 0 && NativeWindow::compositingAvailable()) {
        show();
        // Behind its owner.
        m_owner->raise();
    } else {
        hide();
    }
}

bool WndShadow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_owner) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            follow();
            break;
        case QEvent::Close:
            hide();
            break;
        default:
            break;
        }
    }
    // The base class result is passed on so that the owner still receives the event.
    return QWidget::eventFilter(watched, event);
}

void WndShadow::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    const QRect target = rect();
    const QRect source = m_picture.rect();
    const QMargins c = m_corners;
    // Columns and rows of the nine pieces in the picture and on the window.
    const int sx[4] = {0, c.left(), source.width() - c.right(), source.width()};
    const int sy[4] = {0, c.top(), source.height() - c.bottom(), source.height()};
    // A picture 60 wide with side margins of 20 is cut at 0, 20, 40, 60 and a window 820 wide at
    // 0, 20, 800, 820, so only the middle column stretches, from 20 to 780.
    const int tx[4] = {0, c.left(), target.width() - c.right(), target.width()};
    const int ty[4] = {0, c.top(), target.height() - c.bottom(), target.height()};
    const bool hole = !m_hole.isNull();
    const QRect holeRect = target.marginsRemoved(m_hole);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // A QRect built from two points includes both, hence the minus 1; a zero margin gives
            // an empty piece, skipped below.
            const QRect from(QPoint(sx[col], sy[row]), QPoint(sx[col + 1] - 1, sy[row + 1] - 1));
            const QRect to(QPoint(tx[col], ty[row]), QPoint(tx[col + 1] - 1, ty[row + 1] - 1));
            if (from.isEmpty() || to.isEmpty())
                continue;
            if (row == 1 && col == 1 && hole) {
                // The clip is for the middle piece alone and is undone at once, because four more
                // pieces follow it.
                painter.save();
                QRegion clip(to);
                painter.setClipRegion(clip.subtracted(QRegion(holeRect)));
                painter.drawPixmap(to, m_picture, from);
                painter.restore();
                continue;
            }
            painter.drawPixmap(to, m_picture, from);
        }
    }
}
