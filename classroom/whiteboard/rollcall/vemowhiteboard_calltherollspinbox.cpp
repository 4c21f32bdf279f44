/*
 * Lays out a two-character field between two pairs of arrows and steps its number on each click. A
 * click passes the field's current text to stepped and writes the result back, so the text is the
 * sole store of the value. setLocked blocks both ways a user can change it.
 */
#include "vemowhiteboard_calltherollspinbox.h"
#include "vemowhiteboard_calltherollspinboxarrowbutton.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QVBoxLayout>

VEMOWhiteBoard_CallTheRollSpinBox::VEMOWhiteBoard_CallTheRollSpinBox(QWidget *parent)
    : QWidget(parent), m_edit(new QLineEdit(this))
{
    using ArrowButton = VEMOWhiteBoard_CallTheRollSpinBoxArrowButton;
    // The Arrow values double as indexes into m_arrows, so the array's size must follow the enum.
    m_arrows[TensUp] = new ArrowButton(ArrowButton::Up, this);
    m_arrows[TensDown] = new ArrowButton(ArrowButton::Down, this);
    m_arrows[OnesUp] = new ArrowButton(ArrowButton::Up, this);
    m_arrows[OnesDown] = new ArrowButton(ArrowButton::Down, this);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *tens = new QVBoxLayout;
    tens->addWidget(m_arrows[TensUp]);
    tens->addWidget(m_arrows[TensDown]);
    auto *ones = new QVBoxLayout;
    ones->addWidget(m_arrows[OnesUp]);
    ones->addWidget(m_arrows[OnesDown]);
    layout->addLayout(tens);
    layout->addWidget(m_edit);
    layout->addLayout(ones);

    m_edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_edit->setContextMenuPolicy(Qt::NoContextMenu);
    m_edit->setStyleSheet(QStringLiteral("border:1px solid #f0f0f0;background:#F0F0F0;border-radius:5px;"));
    m_edit->setText(QStringLiteral("00"));
    m_edit->setAlignment(Qt::AlignCenter);
    m_edit->setMaxLength(2);
    // Restricts typing but not setText, so the field can start at 00 and the arrows can step 01
    // down to 00.
    m_edit->setValidator(new QIntValidator(1, 99, m_edit));

    for (int which : {TensUp, TensDown, OnesUp, OnesDown}) {
        // which is captured by value, because the loop variable is gone by the time of a click.
        connect(m_arrows[which], &QToolButton::clicked, this,
                [this, which]() { m_edit->setText(stepped(m_edit->text(), Arrow(which))); });
    }
}

QString VEMOWhiteBoard_CallTheRollSpinBox::stepped(const QString &text, Arrow arrow)
{
    // Text that is no number, such as an empty field, counts as 0: the tens-up arrow then gives
    // 10, while a down arrow leaves the field empty.
    const int v = text.toInt();
    int next = v;
    switch (arrow) {
    case TensUp:
        // Stops at the digit's limit instead of wrapping: 95 stays 95, as 19 does for the ones.
        if (v < 90)
            next = v + 10;
        break;
    case TensDown:
        if (v >= 10)
            next = v - 10;
        break;
    case OnesUp:
        if (v % 10 != 9)
            next = v + 1;
        break;
    case OnesDown:
        if (v % 10 != 0)
            next = v - 1;
        break;
    }
    // The text is returned as typed, without padding: a tens-down click leaves 7 as 7, whereas
    // ones-up turns it into 08.
    if (next == v)
        return text;
    return QString::asprintf("%02d", next);
}

int VEMOWhiteBoard_CallTheRollSpinBox::fontPixelSize() const
{
    // Qt reports -1 here while the font's size is set in points.
    return m_edit->font().pixelSize();
}

void VEMOWhiteBoard_CallTheRollSpinBox::setFontPixelSize(int size)
{
    if (size == fontPixelSize())
        return;
    QFont font = m_edit->font();
    font.setPixelSize(size);
    m_edit->setFont(font);
}

VEMOWhiteBoard_CallTheRollSpinBoxArrowButton *VEMOWhiteBoard_CallTheRollSpinBox::arrow(Arrow which) const
{
    return m_arrows[which];
}

void VEMOWhiteBoard_CallTheRollSpinBox::setLocked(bool locked)
{
    for (auto *arrow : m_arrows)
        arrow->setEnabled(!locked);
    // Read-only rather than disabled, so the number can still be selected and setText still works.
    m_edit->setReadOnly(locked);
}
