#pragma once

#include <QSlider>

class QLabel;

// The player's slider: a click jumps to the clicked point, a drag follows the mouse, and a tip
// above the slider shows the value under the mouse (a time or a percentage).
class AliPlayer_Slider : public QSlider
{
    Q_OBJECT
public:
    enum TipMode { TipTime = 0, TipPercent = 1 };

    explicit AliPlayer_Slider(QWidget *parent = nullptr);
    explicit AliPlayer_Slider(Qt::Orientation orientation, QWidget *parent = nullptr);
    ~AliPlayer_Slider() override;

    void setTipMode(int mode) { m_tipMode = mode; }
    int tipMode() const { return m_tipMode; }
    QLabel *tip() const { return m_tip; }

    // "%lld:%02lld": whole minutes (not folded into hours) and seconds of a time in ms.
    static QString timeText(qlonglong milliseconds);
    // The value at x pixels from the left edge.
    int valueAt(int x) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void init();

    bool m_pressed = false;
    QLabel *m_tip = nullptr;
    int m_tipMode = TipTime;
};
