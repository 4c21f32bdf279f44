/*
 * Stacks an arrow, a one-digit field and another arrow. The field's text is the only store of the
 * digit: value parses it, and both arrows go through setValue, which enforces the bounds.
 */
#include "vemowhiteboard_countdownspinbox.h"
#include "vemowhiteboard_countdownspinboxarrowbutton.h"
#include "vemowhiteboard_countdownspinboxedit.h"

#include <QVBoxLayout>

namespace {

const QString editStyle = QStringLiteral("border:1px solid #f0f0f0;background:#F0F0F0;border-radius:5px;");

} // namespace

VEMOWhiteBoard_CountDownSpinBox::VEMOWhiteBoard_CountDownSpinBox(QWidget *parent)
    : QWidget(parent),
      m_up(new VEMOWhiteBoard_CountDownSpinBoxArrowButton(VEMOWhiteBoard_CountDownSpinBoxArrowButton::Up, this)),
      m_edit(new VEMOWhiteBoard_CountDownSpinBoxEdit(this)),
      m_down(new VEMOWhiteBoard_CountDownSpinBoxArrowButton(VEMOWhiteBoard_CountDownSpinBoxArrowButton::Down, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_up);
    layout->addWidget(m_edit);
    layout->addWidget(m_down);
    for (auto *arrow : {m_up, m_down}) {
        arrow->setFocusPolicy(Qt::ClickFocus);
        arrow->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }
    m_edit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_edit->setContextMenuPolicy(Qt::NoContextMenu);
    m_edit->setStyleSheet(editStyle);
    m_edit->setText(QStringLiteral("0"));
    m_edit->setAlignment(Qt::AlignCenter);
    m_edit->setMaxLength(1);
    // The mask takes one digit but lets it be missing, with an underscore in the blank place. A
    // cleared field therefore has empty text, which value reads as 0.
    m_edit->setInputMask(QStringLiteral("9;_"));
    m_edit->setText(QStringLiteral("0"));
    // At 9 this asks for 10, which setValue refuses, so the digit neither wraps round nor carries
    // into its neighbour.
    connect(m_up, &QToolButton::clicked, this, [this]() { setValue(value() + 1); });
    connect(m_down, &QToolButton::clicked, this, [this]() { setValue(value() - 1); });
}

void VEMOWhiteBoard_CountDownSpinBox::setFontPixelSize(int size)
{
    // The size is also a style sheet property and may be set repeatedly; an unchanged size needs
    // no new font.
    if (size == m_fontPixelSize)
        return;
    m_fontPixelSize = size;
    QFont font = m_edit->font();
    font.setPixelSize(size);
    m_edit->setFont(font);
}

int VEMOWhiteBoard_CountDownSpinBox::value() const
{
    return m_edit->text().toInt();
}

void VEMOWhiteBoard_CountDownSpinBox::setValue(int value)
{
    // A value out of range is ignored, not clamped: the old digit stays.
    if (value < minimum || value > maximum)
        return;
    m_edit->setText(QString::number(value));
}

void VEMOWhiteBoard_CountDownSpinBox::setTextColor(const QColor &color)
{
    // A new style sheet replaces the old one entirely, so the border and background of editStyle
    // are repeated here; a change to one belongs in both.
    m_edit->setStyleSheet(QStringLiteral("border:1px solid #f0f0f0;background:#F0F0F0;border-radius:5px;color:%1;")
                              .arg(color.name()));
}

void VEMOWhiteBoard_CountDownSpinBox::setLocked(bool locked)
{
    // A disabled arrow paints nothing, so locking also makes the arrows disappear while the layout
    // keeps their place.
    m_up->setEnabled(!locked);
    m_down->setEnabled(!locked);
    m_edit->setReadOnly(locked);
}
