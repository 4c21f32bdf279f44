#pragma once

#include <QWidget>

class QLineEdit;
class VEMOWhiteBoard_CallTheRollSpinBoxArrowButton;

// The roll call's two-digit number field (01 to 99) with an up and down arrow for the tens on
// its left and for the ones on its right. The arrows never carry or borrow between the digits.
class VEMOWhiteBoard_CallTheRollSpinBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int fontPixelSize READ fontPixelSize WRITE setFontPixelSize)
public:
    enum Arrow { TensUp, TensDown, OnesUp, OnesDown };

    explicit VEMOWhiteBoard_CallTheRollSpinBox(QWidget *parent = nullptr);

    int fontPixelSize() const;
    void setFontPixelSize(int size);
    QLineEdit *edit() const { return m_edit; }
    VEMOWhiteBoard_CallTheRollSpinBoxArrowButton *arrow(Arrow which) const;
    // Arrows usable and the field editable, or both locked.
    void setLocked(bool locked);

    // The field's text after an arrow click: "%02d" of the stepped number, or the text
    // unchanged when the step is not allowed.
    static QString stepped(const QString &text, Arrow arrow);

private:
    QLineEdit *m_edit;
    VEMOWhiteBoard_CallTheRollSpinBoxArrowButton *m_arrows[4];
};
