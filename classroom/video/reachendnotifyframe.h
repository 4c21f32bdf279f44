#pragma once

#include <QFrame>

class QLabel;
class QToolButton;

// Shown over the video when it has ended: replay, or go on to the in-class exercise.
class ReachEndNotifyFrame : public QFrame
{
    Q_OBJECT
public:
    explicit ReachEndNotifyFrame(QWidget *parent = nullptr);

    QToolButton *replayButton() const { return m_replay; }
    QToolButton *exerciseButton() const { return m_exercise; }
    QLabel *tipsLabel() const { return m_tips; }

signals:
    void keChengHuiFangButtonClicked();
    void suiTangLianXiButtonClicked();

private:
    QLabel *m_tips;
    QToolButton *m_replay;
    QToolButton *m_exercise;
};
