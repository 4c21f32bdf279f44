#pragma once

#include <QMargins>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

// The shadow of a frameless window: a separate translucent window that lies behind its owner,
// reaches `size` pixels beyond it on every side (moved by `position`), follows it when it
// moves, resizes, shows and hides, and paints a nine-patch picture: the corners at their own
// size, the edges and the middle stretched. Shown only where translucent windows are composed.
class WndShadow : public QWidget
{
    Q_OBJECT
public:
    WndShadow();
    ~WndShadow() override;

    // Nothing to prepare here; kept so that the calls read as the toolkit's.
    static void initialize(void *instance);

    // Attaches the shadow to its owner (not owned: the shadow goes with it).
    void create(QWidget *owner);
    void setPosition(int x, int y);
    void setSize(int size);
    // The picture and its corner sizes (left, top, right, bottom); hole: the part of the middle
    // left unpainted, inset from the edges (empty margins: none). False when the picture cannot
    // be read; the shadow then paints nothing.
    bool setImage(const QString &path, const QMargins &corners, const QMargins &hole = QMargins());

    QWidget *owner() const { return m_owner; }
    int shadowSize() const { return m_size; }
    QPoint shadowPosition() const { return m_position; }
    QMargins corners() const { return m_corners; }
    // Where the shadow should lie for the owner's frame.
    QRect geometryFor(const QRect &ownerFrame) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();

    QPointer<QWidget> m_owner;
    QPixmap m_picture;
    QMargins m_corners;
    QMargins m_hole;
    QPoint m_position;
    int m_size = 0;
};
