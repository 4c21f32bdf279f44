#pragma once

#include <QFont>
#include <QSize>
#include <QWidget>

class QComboBox;
class QFontComboBox;
class QToolButton;

// Font family, pixel size, bold, italic and underline of the text tool. Each control reports
// only a real change of the font; the owner sets the shown font back with setSelectedFont.
class VEMOWhiteBoard_FontToolBar : public QWidget
{
    Q_OBJECT
public:
    explicit VEMOWhiteBoard_FontToolBar(QWidget *parent = nullptr);

    QFont selectedFont() const { return m_font; }
    QToolButton *boldButton() const { return m_bold; }
    QToolButton *italicButton() const { return m_italic; }
    QToolButton *underlineButton() const { return m_underline; }
    QFontComboBox *familyBox() const { return m_family; }
    QComboBox *sizeBox() const { return m_size; }

signals:
    void selectedFontChanged(QFont ft);

public slots:
    void setSelectedFont(QFont ft);
    void setButtonFixedSize(QSize sz);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static bool isBold(const QFont &font);

    QToolButton *m_bold;
    QToolButton *m_italic;
    QToolButton *m_underline;
    QFontComboBox *m_family;
    QComboBox *m_size;
    QFont m_font;
    QSize m_buttonSize{48, 48};
    bool m_mirroring = false;
};
