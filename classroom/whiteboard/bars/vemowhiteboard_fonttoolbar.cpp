/*
 * Holds one font as its state, with five controls that each edit a single attribute of it. A
 * user's action changes m_font and emits it; setSelectedFont() works the other way, storing and
 * emitting the font before it updates the controls. Each handler compares its control with m_font
 * first, so an action that changes nothing emits nothing.
 */
#include "vemowhiteboard_fonttoolbar.h"
#include "vemowhiteboardpanel.h"

#include <QComboBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QToolButton>

namespace {

// The bar becomes the button's parent and deletes it; the caller still has to add it to a layout.
QToolButton *styleButton(QWidget *bar, QSize size, const char *icon)
{
    auto *button = new QToolButton(bar);
    button->setCheckable(true);
    button->setFixedSize(size);
    button->setIcon(QIcon(VEMOWhiteBoardPanel::imagePath(icon)));
    return button;
}

} // namespace

VEMOWhiteBoard_FontToolBar::VEMOWhiteBoard_FontToolBar(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    m_family = new QFontComboBox(this);
    m_family->setFixedHeight(m_buttonSize.height());
    m_family->setFixedWidth(140);
    layout->addWidget(m_family);
    // This signal also comes when code sets the box, unlike the signals used for the other
    // controls, so it alone needs the m_mirroring check.
    connect(m_family, &QFontComboBox::currentFontChanged, this, [this](const QFont &font) {
        if (m_mirroring || font.family() == m_font.family())
            return;
        // Only the family is taken over; size, weight and style of the box's font are ignored.
        m_font.setFamily(font.family());
        emit selectedFontChanged(m_font);
    });

    m_size = new QComboBox(this);
    m_size->setEditable(false);
    m_size->setFixedHeight(m_buttonSize.height());
    m_size->setMinimumWidth(70);
    // Gives the even sizes 8, 10 and so on up to 36, 15 entries.
    for (int size = 8; size <= 36; size += 2)
        m_size->addItem(QString::number(size));
    layout->addWidget(m_size);
    connect(m_size, &QComboBox::textActivated, this, [this](const QString &text) {
        const int size = text.toInt();
        // pixelSize() is -1 for a font whose size was set in points, so the first choice from the
        // list then counts as a change.
        if (size == m_font.pixelSize())
            return;
        m_font.setPixelSize(size);
        emit selectedFontChanged(m_font);
    });

    m_bold = styleButton(this, m_buttonSize, "whiteboard_toolbar/btn_font_bold_1.png");
    layout->addWidget(m_bold);
    connect(m_bold, &QToolButton::clicked, this, [this]() {
        // clicked() comes after the button has toggled, so isChecked() is already the new state.
        if (isBold(m_font) == m_bold->isChecked())
            return;
        // Switching off sets Normal, whatever the weight was before: a light font made bold does
        // not return to light.
        m_font.setWeight(m_bold->isChecked() ? QFont::Bold : QFont::Normal);
        emit selectedFontChanged(m_font);
    });
    m_italic = styleButton(this, m_buttonSize, "whiteboard_toolbar/btn_font_italic_1.png");
    layout->addWidget(m_italic);
    connect(m_italic, &QToolButton::clicked, this, [this]() {
        // An oblique font counts as italic here, as it does in setSelectedFont().
        if ((m_font.style() != QFont::StyleNormal) == m_italic->isChecked())
            return;
        m_font.setStyle(m_italic->isChecked() ? QFont::StyleItalic : QFont::StyleNormal);
        emit selectedFontChanged(m_font);
    });
    m_underline = styleButton(this, m_buttonSize, "whiteboard_toolbar/btn_font_underline_1.png");
    layout->addWidget(m_underline);
    connect(m_underline, &QToolButton::clicked, this, [this]() {
        if (m_font.underline() == m_underline->isChecked())
            return;
        m_font.setUnderline(m_underline->isChecked());
        emit selectedFontChanged(m_font);
    });

    setStyleSheet(QStringLiteral(
        ".QToolButton{background:transparent;border:none;}.QToolButton::hover{background:#0096E0;}"
        ".QToolButton::checked{background:#0096E0;}.QComboBox,QFontComboBox{background:transparent;color:#ffffff;"
        "border:1px solid #666666;border-radius:3px;}"));
}

bool VEMOWhiteBoard_FontToolBar::isBold(const QFont &font)
{
    // Medium is not yet bold, but DemiBold is, so a DemiBold font shows the button checked.
    return font.weight() > QFont::Medium;
}

void VEMOWhiteBoard_FontToolBar::setSelectedFont(QFont ft)
{
    if (ft == m_font)
        return;
    m_font = ft;
    // Emitted before the controls follow: a handler reads the new font from selectedFont(), but
    // the boxes still show the old one. A handler that sets the same font back returns at the
    // comparison above.
    emit selectedFontChanged(ft);
    // The box may show a family of the system in place of the one asked for: that echo is no
    // choice of the teacher's.
    m_mirroring = true;
    m_family->setCurrentFont(ft);
    m_mirroring = false;
    const int index = m_size->findText(QString::number(ft.pixelSize()));
    // A size outside the list, such as 13, is not found (-1); the box keeps its entry while m_font
    // holds 13.
    if (index >= 0)
        m_size->setCurrentIndex(index);
    // setChecked() does not emit clicked(), so these three lines do not run the handlers.
    m_bold->setChecked(isBold(ft));
    m_italic->setChecked(ft.style() != QFont::StyleNormal);
    m_underline->setChecked(ft.underline());
}

void VEMOWhiteBoard_FontToolBar::setButtonFixedSize(QSize sz)
{
    if (sz == m_buttonSize)
        return;
    m_buttonSize = sz;
    m_family->setFixedHeight(sz.height());
    m_size->setFixedHeight(sz.height());
    for (QToolButton *button : {m_bold, m_italic, m_underline}) {
        button->setFixedSize(sz);
        button->setIconSize(sz);
    }
}

void VEMOWhiteBoard_FontToolBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
}
