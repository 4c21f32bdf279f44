#pragma once

#include <QLabel>
#include <QPixmap>

// The edit or delete button of an exercise card: a picture stretched over the label, another
// while the pointer is on it. Painted here and not by a style-sheet border image, which loaded
// both pictures again for every card a page opened with.
class ExerciseCardButton : public QLabel
{
public:
    ExerciseCardButton(const QPixmap &picture, const QPixmap &hoverPicture, QWidget *parent = nullptr);

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
    QPixmap m_hoverPicture;
};
