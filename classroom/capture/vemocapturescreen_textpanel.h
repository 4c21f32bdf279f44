#pragma once

#include <QFont>
#include <QWidget>

class QComboBox;
class QFontComboBox;
class QToolButton;

// Font family, pixel size, bold, italic and underline of the capture's text tool. A control
// reports a change only when it changes the stored font.
class VEMOCaptureScreen_TextPanel : public QWidget
{
    Q_OBJECT
public:
    explicit VEMOCaptureScreen_TextPanel(QWidget *parent = nullptr);

    QFont selectedFont() const { return m_font; }
    QFontComboBox *familyBox() const { return m_familyBox; }
    QComboBox *sizeBox() const { return m_sizeBox; }
    QToolButton *boldButton() const { return m_bold; }
    QToolButton *italicButton() const { return m_italic; }
    QToolButton *underlineButton() const { return m_underline; }

    static bool isBold(const QFont &font) { return font.weight() > QFont::Medium; }

signals:
    void selectedFontChanged(QFont ft);

public slots:
    void setSelectedFont(QFont ft);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QToolButton *m_bold;
    QToolButton *m_italic;
    QToolButton *m_underline;
    QFontComboBox *m_familyBox;
    QComboBox *m_sizeBox;
    QFont m_font;
};
