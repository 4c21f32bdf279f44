#pragma once

#include <QWidget>

// The shape bar above the whiteboard's tool bar: rectangle, ellipse, the two triangles, line
// and wavy line.
class VEMOWhiteBoardShapeToolBar : public QWidget
{
    Q_OBJECT
public:
    explicit VEMOWhiteBoardShapeToolBar(QWidget *parent = nullptr);
    ~VEMOWhiteBoardShapeToolBar() override;

signals:
    void rectButtonClicked();
    void ellipseButtonClicked();
    void isoscelesTriangleButtonClicked();
    void rightAngleTriangleButtonClicked();
    void lineButtonClicked();
    void wavyLineButtonClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
};
