#pragma once

#include <QColor>
#include <QWidget>

class VEMOWhiteBoard_CountDownSpinBoxArrowButton;
class VEMOWhiteBoard_CountDownSpinBoxEdit;

// One digit (0 to 9) of the count-down with an up arrow above and a down arrow below.
class VEMOWhiteBoard_CountDownSpinBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int fontPixelSize READ fontPixelSize WRITE setFontPixelSize)
public:
    explicit VEMOWhiteBoard_CountDownSpinBox(QWidget *parent = nullptr);

    int fontPixelSize() const { return m_fontPixelSize; }
    void setFontPixelSize(int size);
    // The digit shown; 0 for an empty field.
    int value() const;
    // Written only when within the bounds.
    void setValue(int value);
    void setTextColor(const QColor &color);
    // Arrows usable and the field editable, or both locked.
    void setLocked(bool locked);

    VEMOWhiteBoard_CountDownSpinBoxEdit *edit() const { return m_edit; }
    VEMOWhiteBoard_CountDownSpinBoxArrowButton *upButton() const { return m_up; }
    VEMOWhiteBoard_CountDownSpinBoxArrowButton *downButton() const { return m_down; }

    static constexpr int minimum = 0;
    static constexpr int maximum = 9;

private:
    int m_fontPixelSize = 0;
    VEMOWhiteBoard_CountDownSpinBoxArrowButton *m_up;
    VEMOWhiteBoard_CountDownSpinBoxEdit *m_edit;
    VEMOWhiteBoard_CountDownSpinBoxArrowButton *m_down;
};
