/*
 * Edits one stored font, m_font, through five controls. Each control compares its new value with
 * m_font, writes only its own attribute and then emits the whole font, so the other attributes
 * survive. setSelectedFont takes a complete font from outside instead. Sizes are pixel sizes
 * throughout, read and written with pixelSize, not point sizes.
 */
#include "vemocapturescreen_textpanel.h"
#include "vemowhiteboardpanel.h"

#include <QComboBox>
#include <QFile>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

namespace {

// Called from the constructor's initialiser list, where the QWidget base passed as parent is
// already built.
QToolButton *fontButton(QWidget *parent, const char *picture, const char *fallback)
{
    VEMOWhiteBoardPanel::initImages();
    auto *button = new QToolButton(parent);
    button->setCheckable(true);
    button->setFixedSize(32, 32);
    button->setIconSize(QSize(32, 32));
    const QString path = QStringLiteral(":/vemo_whiteboard/resources/images/whiteboard_toolbar/") + QLatin1String(picture);
    if (QFile::exists(path))
        button->setIcon(QIcon(path));
    else
        button->setText(QLatin1String(fallback));
    return button;
}

} // namespace

VEMOCaptureScreen_TextPanel::VEMOCaptureScreen_TextPanel(QWidget *parent)
    : QWidget(parent), m_bold(fontButton(this, "btn_font_bold_1.png", "B")),
      m_italic(fontButton(this, "btn_font_italic_1.png", "I")),
      m_underline(fontButton(this, "btn_font_underline_1.png", "U")), m_familyBox(new QFontComboBox(this)),
      m_sizeBox(new QComboBox(this))
{
    auto *layout = new QHBoxLayout(this);
    m_familyBox->setFixedHeight(32);
    m_familyBox->setFixedWidth(140);
    layout->addWidget(m_familyBox);
    m_sizeBox->setFixedHeight(32);
    m_sizeBox->setMinimumWidth(60);
    m_sizeBox->setEditable(false);
    for (int size = 8; size <= 36; size += 2)
        m_sizeBox->addItem(QString::number(size));
    layout->addWidget(m_sizeBox);
    layout->addWidget(m_bold);
    layout->addWidget(m_italic);
    layout->addWidget(m_underline);
    // A selector with a leading dot matches that exact class and no subclass, so QFontComboBox is
    // named separately from .QComboBox.
    setStyleSheet(QStringLiteral(
        ".QToolButton{background:transparent;border:none;color:#ffffff;}.QToolButton::hover{background:#3e3e3e;}"
        ".QToolButton::checked{background:#5e5e5e;}"
        ".QComboBox,QFontComboBox{background:transparent;color:#ffffff;border:1px solid #3e3e3e;}"));

    connect(m_familyBox, &QFontComboBox::currentFontChanged, this, [this](const QFont &f) {
        // currentFontChanged also fires for changes made in code; the comparison keeps an
        // unchanged family from being reported.
        if (f.family() != m_font.family()) {
            m_font.setFamily(f.family());
            emit selectedFontChanged(m_font);
        }
    });
    connect(m_sizeBox, &QComboBox::textActivated, this, [this](const QString &text) {
        const int size = text.toInt();
        // pixelSize is -1 for a font sized in points, so any listed size then counts as a change.
        if (size != m_font.pixelSize()) {
            m_font.setPixelSize(size);
            emit selectedFontChanged(m_font);
        }
    });
    connect(m_bold, &QToolButton::clicked, this, [this](bool checked) {
        // A demi-bold font counts as bold, so unchecking takes it to Normal.
        if (checked != isBold(m_font)) {
            m_font.setWeight(checked ? QFont::Bold : QFont::Normal);
            emit selectedFontChanged(m_font);
        }
    });
    connect(m_italic, &QToolButton::clicked, this, [this](bool checked) {
        // Oblique counts as italic too: anything but StyleNormal does.
        if (checked != (m_font.style() != QFont::StyleNormal)) {
            m_font.setStyle(checked ? QFont::StyleItalic : QFont::StyleNormal);
            emit selectedFontChanged(m_font);
        }
    });
    connect(m_underline, &QToolButton::clicked, this, [this](bool checked) {
        if (checked != m_font.underline()) {
            m_font.setUnderline(checked);
            emit selectedFontChanged(m_font);
        }
    });
}

void VEMOCaptureScreen_TextPanel::setSelectedFont(QFont ft)
{
    // Ends the loop when a listener hands the emitted font straight back, which works because
    // m_font is stored before the signal goes out.
    if (ft == m_font)
        return;
    m_font = ft;
    emit selectedFontChanged(ft);
    m_familyBox->setFont(ft);
    // The box is not editable, so a size missing from its list, such as 13, leaves the former
    // entry showing.
    m_sizeBox->setCurrentText(QString::number(ft.pixelSize()));
    m_bold->setChecked(isBold(ft));
    m_italic->setChecked(ft.style() != QFont::StyleNormal);
    m_underline->setChecked(ft.underline());
}

void VEMOCaptureScreen_TextPanel::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(QStringLiteral("#181C1F")));
    painter.drawRect(rect());
}
