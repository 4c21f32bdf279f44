/*
 * Builds a panel of width buttons beside a grid of colour tiles and reports a click as a signal
 * carrying the chosen value. All buttons of a kind share one slot, which finds the clicked one
 * through sender(), so the panel keeps no record of the current choice.
 */
#include "vemopensettingsbar.h"
#include "vemocolorbutton.h"
#include "vemopenwidthbutton.h"

#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

VEMOPenSettingsBar::VEMOPenSettingsBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("VEMOPenSettingsBar"));
    setWindowTitle(tr("Form"));
    resize(429, 229);
    setFocusPolicy(Qt::StrongFocus);
    auto *row = new QHBoxLayout(this);
    auto *widths = new QVBoxLayout;
    for (int width : {3, 15, 27}) {
        auto *button = new VEMOPenWidthButton(this);
        button->setWidth(width);
        button->setFixedSize(48, 48);
        widths->addWidget(button);
        m_widthButtons.append(button);
        connect(button, &QToolButton::clicked, this, &VEMOPenSettingsBar::onPenWidthButtonClicked);
    }
    row->addLayout(widths);
    auto *colours = new QGridLayout;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            auto *button = new VEMOColorButton(this);
            button->setColor(Qt::red);
            button->setFixedSize(64, 48);
            colours->addWidget(button, r, c);
            // Added row by row, so the tile at row r, column c has list index 4 * r + c: row 1,
            // column 2 is index 6.
            m_colorButtons.append(button);
            connect(button, &QToolButton::clicked, this, &VEMOPenSettingsBar::onColorButtonClicked);
        }
    }
    row->addLayout(colours);

    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 255));
    shadow->setOffset(0, 0);
    shadow->setBlurRadius(9);
    setGraphicsEffect(shadow);
    setAutoFillBackground(true);
}

void VEMOPenSettingsBar::onColorButtonClicked()
{
    // sender() is null when the slot is called directly rather than by a signal; nothing is
    // emitted then.
    if (auto *button = qobject_cast<VEMOColorButton *>(sender()))
        emit penColorChanged(button->color());
}

void VEMOPenSettingsBar::onPenWidthButtonClicked()
{
    if (auto *button = qobject_cast<VEMOPenWidthButton *>(sender()))
        emit penWidthChanged(button->width());
}
