#pragma once

#include <QPixmap>
#include <QWidget>

// The round badge a minimised count-down shrinks to: its picture with the remaining "mm:ss"
// over it. A click on it brings the count-down back.
class VEMOWhiteBoard_CountDownProgressBar : public QWidget
{
    Q_OBJECT
public:
    explicit VEMOWhiteBoard_CountDownProgressBar(QWidget *parent = nullptr);

    void setPixmap(const QPixmap &pixmap);
    void setTime(int minute, int second);
    int minute() const { return m_minute; }
    int second() const { return m_second; }
    QString timeText() const;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_minute = 0;
    int m_second = 0;
    QPixmap m_pixmap;
};
