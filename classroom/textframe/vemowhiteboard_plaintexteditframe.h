#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

class VEMOWhiteBoard_PlainTextEdit;

// A dashed frame around the text editor that resizes itself to the typed text, so the text
// never scrolls. Owners size it with clearText before showing it.
class VEMOWhiteBoard_PlainTextEditFrame : public QWidget
{
    Q_OBJECT
public:
    explicit VEMOWhiteBoard_PlainTextEditFrame(QWidget *parent = nullptr);

    VEMOWhiteBoard_PlainTextEdit *edit() const { return m_edit; }

    QFont textFont() const;
    // Does not refit the frame: clearText or the next change of the text does.
    void setTextFont(const QFont &font);
    void setTextColor(const QColor &color);
    QColor textColor() const { return m_textColor; }
    // Empties the editor and makes the frame one space wide and one line high.
    void clearText();
    // Shows the emptied frame at pos with the caret in its editor, which takes what is typed
    // until the frame hides.
    void openAt(const QPoint &pos);

    // The frame size that fits text in this font with this document margin.
    static QSize fittedSize(const QString &text, const QFont &font, qreal documentMargin);

protected:
    void paintEvent(QPaintEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void fitText();

    VEMOWhiteBoard_PlainTextEdit *m_edit;
    QColor m_textColor;
};
