/*
 * Builds a row of exclusive dot buttons and turns a click into the pen width stored on the clicked
 * one. No current width is kept here: the check mark in the group is the only record of it.
 */
#include "vemocapturescreen_penwidthpanel.h"
#include "vemocapturescreen_penwidthbutton.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPainter>

VEMOCaptureScreen_PenWidthPanel::VEMOCaptureScreen_PenWidthPanel(QWidget *parent)
    : QWidget(parent), m_group(new QButtonGroup(this))
{
    m_group->setExclusive(true);
    auto *layout = new QHBoxLayout(this);
    // Each pair is pen width, then dot radius: {4, 6} reports width 4 and shows a dot 12 pixels
    // across.
    const QPair<int, int> widths[] = {{2, 4}, {4, 6}, {6, 8}};
    for (const auto &w : widths) {
        auto *button = new VEMOCaptureScreen_PenWidthButton(this);
        button->setPenWidth(w.first);
        button->setDotRadius(w.second);
        layout->addWidget(button);
        m_group->addButton(button);
        connect(button, &QToolButton::clicked, this, [this, button]() { emit selectedPenWidthChanged(button->penWidth()); });
    }
}

QList<VEMOCaptureScreen_PenWidthButton *> VEMOCaptureScreen_PenWidthPanel::buttons() const
{
    QList<VEMOCaptureScreen_PenWidthButton *> list;
    // The group holds nothing but the buttons made in the constructor, which the cast relies on.
    for (QAbstractButton *button : m_group->buttons())
        list.append(static_cast<VEMOCaptureScreen_PenWidthButton *>(button));
    return list;
}

void VEMOCaptureScreen_PenWidthPanel::setSelectedPenWidth(int w)
{
    for (VEMOCaptureScreen_PenWidthButton *button : buttons()) {
        if (button->penWidth() == w) {
            // The exclusive group unchecks the former dot.
            button->setChecked(true);
            return;
        }
    }
}

void VEMOCaptureScreen_PenWidthPanel::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(QStringLiteral("#181C1F")));
    painter.drawRect(rect());
}
