#pragma once

#include <QWidget>

class QToolButton;

// The bar that floats under the movie and opens the classroom tools: mark screen, whiteboard,
// screen capture, count-down and roll call. The two zoom buttons exist but are never shown.
class VEMOWhiteBoardToolBarFirst : public QWidget
{
    Q_OBJECT
public:
    explicit VEMOWhiteBoardToolBarFirst(QWidget *parent = nullptr);
    ~VEMOWhiteBoardToolBarFirst() override;

signals:
    void whiteBoardButtonClicked();
    void zoomInButtonClicked();
    void zoomOutButtonClicked();
    void captureScreenButtonClicked();
    void countDownButtonClicked();
    void callTheRollButtonClicked();
    void markScreenButtonClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
};
