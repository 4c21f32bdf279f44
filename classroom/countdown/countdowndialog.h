#pragma once

#include "dropshadowdialog.h"

#include <QTimer>

class QLabel;
class QLineEdit;
class QStackedWidget;
class QToolButton;

// The class timer: the teacher enters hours, minutes and seconds, starts it, may pause,
// continue or stop it; at zero it returns to the entry page. Entries above 59 count as given
// (0 minutes 90 seconds runs 90 seconds).
class CountDownDialog : public DropShadowDialog
{
    Q_OBJECT
public:
    explicit CountDownDialog(QWidget *parent = nullptr);

    QStackedWidget *stackedWidget() const { return m_stack; }
    QWidget *setTimePage() const { return m_pageSetTime; }
    QWidget *countDownPage() const { return m_pageCountDown; }
    QLineEdit *hourEntry() const { return m_setHour; }
    QLineEdit *minuteEntry() const { return m_setMinute; }
    QLineEdit *secondEntry() const { return m_setSecond; }
    QLineEdit *hourDisplay() const { return m_hour; }
    QLineEdit *minuteDisplay() const { return m_minute; }
    QLineEdit *secondDisplay() const { return m_second; }
    QToolButton *startButton() const { return m_start; }
    QToolButton *pauseButton() const { return m_pause; }
    QToolButton *stopButton() const { return m_stop; }
    QToolButton *closeButton() const { return m_close; }
    QTimer *tickTimer() { return &m_timer; }
    bool isPaused() const { return m_paused; }

    // One second of the count (what the timer's timeout runs).
    void tick();

private:
    void setupForm();
    void updateDisplay();
    void reset();
    void start();
    void pauseOrContinue();
    int totalSeconds() const { return m_seconds + 60 * m_minutes + 3600 * m_hours; }

    QWidget *m_titlebar = nullptr;
    QLabel *m_title = nullptr;
    QToolButton *m_close = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_pageSetTime = nullptr;
    QWidget *m_pageCountDown = nullptr;
    QLineEdit *m_setHour = nullptr;
    QLineEdit *m_setMinute = nullptr;
    QLineEdit *m_setSecond = nullptr;
    QLineEdit *m_hour = nullptr;
    QLineEdit *m_minute = nullptr;
    QLineEdit *m_second = nullptr;
    QToolButton *m_start = nullptr;
    QToolButton *m_pause = nullptr;
    QToolButton *m_stop = nullptr;

    QTimer m_timer;
    int m_hours = 0;
    int m_minutes = 0;
    int m_seconds = 0;
    bool m_paused = false;
};
