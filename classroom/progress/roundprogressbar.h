#pragma once

#include <QPixmap>
#include <QWidget>

// A small round indicator: its picture with the percentage of its value painted over it.
class RoundProgressBar : public QWidget
{
    Q_OBJECT
public:
    explicit RoundProgressBar(QWidget *parent = nullptr);

    void setPixmap(const QPixmap &pixmap);
    // A fraction 0..1; repaints only when it changes.
    void setValue(double value);

    double value() const { return m_value; }
    QPixmap pixmap() const { return m_pixmap; }
    // "%1%" of the value times 100, cut to an integer.
    QString percentText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_pixmap;
    double m_value = 0.25;
};
