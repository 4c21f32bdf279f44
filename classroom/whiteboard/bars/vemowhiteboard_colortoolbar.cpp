/*
 * Keeps one selected colour and shows it as the checked swatch. A swatch click, an accepted colour
 * dialog and a call by the owner all end in setSelectedColor(), which drops a repeat, stores the
 * colour, emits the signal and then moves the check mark. A colour that has no swatch can be
 * selected too; then no swatch is checked.
 */
#include "vemowhiteboard_colortoolbar.h"
#include "vemowhiteboard_colorbutton.h"
#include "vemowhiteboardpanel.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QHBoxLayout>
#include <QToolButton>

VEMOWhiteBoard_ColorToolBar::VEMOWhiteBoard_ColorToolBar(QWidget *parent)
    : QWidget(parent), m_group(new QButtonGroup(this)), m_moreButton(new QToolButton(this)),
      m_layout(new QHBoxLayout(this))
{
    m_moreButton->setIcon(QIcon(VEMOWhiteBoardPanel::imagePath("whiteboard_toolbar/btn_more.png")));
    m_moreButton->setStyleSheet(QStringLiteral("background:transparent;border:none;"));
    m_moreButton->setFixedSize(m_buttonSize);
    m_layout->addWidget(m_moreButton);
    connect(m_moreButton, &QToolButton::clicked, this, [this]() {
        const QColor chosen = chooseColor();
        // A cancelled dialog returns an invalid colour, which must not replace the selection.
        if (chosen.isValid())
            setSelectedColor(chosen);
    });
    m_group->setExclusive(true);
    connect(m_group, QOverload<QAbstractButton *>::of(&QButtonGroup::buttonClicked), this,
            [this](QAbstractButton *button) {
                // The cast needs every button of the group to be a swatch; the "more" button is
                // therefore kept out of it.
                setSelectedColor(static_cast<VEMOWhiteBoard_ColorButton *>(button)->color());
            });
    applyWhiteBoardShadow(this);
}

QColor VEMOWhiteBoard_ColorToolBar::chooseColor()
{
    QColorDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return QColor();
    return dialog.selectedColor();
}

void VEMOWhiteBoard_ColorToolBar::addColor(QColor cl)
{
    auto *button = new VEMOWhiteBoard_ColorButton(this);
    button->setCheckable(true);
    button->setBorderColor(QColor(QStringLiteral("#e0e0e0")));
    button->setColor(cl);
    button->setFixedSize(m_buttonSize);
    // The number of swatches is also the index of the "more" button, so that one stays last: with
    // three swatches the fourth goes in at index 3.
    m_layout->insertWidget(m_group->buttons().size(), button);
    m_group->addButton(button, -1);
}

void VEMOWhiteBoard_ColorToolBar::setSelectedColor(QColor cl)
{
    // Also ends the echo when the owner sets back the colour it was just told.
    if (cl == m_selectedColor)
        return;
    m_selectedColor = cl;
    // Goes out before the check mark moves, so a handler reading the group still finds the old
    // button checked.
    emit selectedColorChanged(cl);
    if (QAbstractButton *checked = m_group->checkedButton()) {
        // An exclusive group refuses to uncheck its checked button, so the rule is lifted for this
        // one step; otherwise the old swatch would stay marked for a colour without a swatch.
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
    }
    for (QAbstractButton *button : m_group->buttons()) {
        if (static_cast<VEMOWhiteBoard_ColorButton *>(button)->color() == cl) {
            button->setChecked(true);
            // Of two swatches with the same colour the first is marked.
            break;
        }
    }
}

void VEMOWhiteBoard_ColorToolBar::setButtonFixedSize(QSize size)
{
    if (size == m_buttonSize)
        return;
    m_buttonSize = size;
    for (QAbstractButton *button : m_group->buttons())
        button->setFixedSize(size);
    m_moreButton->setFixedSize(size);
    m_moreButton->setIconSize(size);
}

void VEMOWhiteBoard_ColorToolBar::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
}
