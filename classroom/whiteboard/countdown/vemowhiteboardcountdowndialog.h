#pragma once

#include <QDialog>
#include <QPoint>

class QLabel;
class QStackedWidget;
class QTimer;
class QToolButton;
class VEMOWhiteBoard_CountDownSpinBox;

// The player's count-down: minutes and seconds as four digits (mm:ss); start, pause and
// continue, reset, and restart after the end. It ticks once a second while counting, also
// when hidden or minimised; at the end its digits turn red.
class VEMOWhiteBoardCountDownDialog : public QDialog
{
    Q_OBJECT
public:
    enum State { SettingTime = 0, Counting = 1, Paused = 2, Finished = 3 };

    explicit VEMOWhiteBoardCountDownDialog(QWidget *parent = nullptr);
    ~VEMOWhiteBoardCountDownDialog() override;

    int state() const { return m_state; }
    int minutes() const { return m_minutes; }
    int seconds() const { return m_seconds; }
    QTimer *tickTimer() const { return m_timer; }
    // 0 minute tens, 1 minute ones, 2 second tens, 3 second ones.
    VEMOWhiteBoard_CountDownSpinBox *digit(int index) const { return m_digits[index]; }
    QLabel *colon() const { return m_colon; }
    QStackedWidget *buttonPages() const { return m_pages; }
    QToolButton *startButton() const { return m_start; }
    QToolButton *pauseButton() const { return m_pause; }
    QToolButton *resetButton() const { return m_reset; }
    QToolButton *restartButton() const { return m_restart; }
    QToolButton *minButton() const { return m_minButton; }
    QToolButton *closeButton() const { return m_closeButton; }
    // "mm:ss" as the digits show it.
    QString shownTime() const;

    void setCountDownState(int state);
    // Shows the dialog and, a moment later, repaints all of it (it may come back from a long
    // time hidden under a full-screen window).
    void showAndRefresh();

signals:
    void minButtonClicked();
    void countDownTimerTimeout(int minute, int second);

public slots:
    void onTimerTimeout();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void start();
    void pauseOrContinue();
    void readDigits();

    int m_state = SettingTime;
    int m_minutes = 0;
    int m_seconds = 0;
    QTimer *m_timer;
    bool m_dragging = false;
    QPoint m_pressOffset;
    VEMOWhiteBoard_CountDownSpinBox *m_digits[4];
    QLabel *m_colon;
    QStackedWidget *m_pages;
    QToolButton *m_start;
    QToolButton *m_restart;
    QToolButton *m_reset;
    QToolButton *m_pause;
    QToolButton *m_minButton;
    QToolButton *m_closeButton;
};
