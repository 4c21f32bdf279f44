#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

// The soft shadow around a frameless window: a separate translucent window that paints the
// outer band of a picture (four corners, four edges) and leaves its middle transparent.
class WindowShadow : public QWidget
{
    Q_OBJECT
public:
    explicit WindowShadow(QWidget *parent = nullptr);

    void setShadowImage(const QString &path);
    void setShadowWidth(int width);

    int shadowWidth() const { return m_shadowWidth; }
    QString shadowImagePath() const { return m_shadowImagePath; }
    // How often the pieces were cut (a cheap way to see that nothing was redone).
    int cutCount() const { return m_cutCount; }

signals:
    // The shadow was moved away from its window by someone else (the window manager).
    void movedBySystem();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void cutShadowPixmap();

    QPixmap m_left;
    QPixmap m_right;
    QPixmap m_top;
    QPixmap m_bottom;
    QPixmap m_topLeft;
    QPixmap m_topRight;
    QPixmap m_bottomLeft;
    QPixmap m_bottomRight;
    int m_shadowWidth = 16;
    QString m_shadowImagePath;
    QPixmap m_shadowPixmap;
    int m_cutCount = 0;
};
