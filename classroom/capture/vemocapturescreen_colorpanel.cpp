/*
 * Offers fixed colours plus a dialog and keeps one current colour. Swatch clicks, an accepted
 * dialog and outside calls meet in setSelectedColor, which stores the colour, announces it and
 * then brings the check marks into line. The exclusive button group is both the list of swatches
 * and the keeper of the single mark.
 */
#include "vemocapturescreen_colorpanel.h"
#include "vemocapturescreen_colorbutton.h"
#include "vemowhiteboardpanel.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QFile>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

VEMOCaptureScreen_ColorPanel::VEMOCaptureScreen_ColorPanel(QWidget *parent)
    : QWidget(parent), m_group(new QButtonGroup(this)), m_moreButton(new QToolButton(this))
{
    VEMOWhiteBoardPanel::initImages();
    m_group->setExclusive(true);
    auto *layout = new QHBoxLayout(this);
    for (const char *name : {"#FF0000", "#29CC29", "#00BFFF", "#FE6151", "#000000", "#666666"}) {
        auto *swatch = new VEMOCaptureScreen_ColorButton(this);
        swatch->setColor(QColor(QLatin1String(name)));
        layout->addWidget(swatch);
        m_group->addButton(swatch);
        // Listens to clicked, which setChecked does not emit, so the marks set in setSelectedColor
        // cannot call back into it.
        connect(swatch, &QToolButton::clicked, this, [this, swatch]() { setSelectedColor(swatch->color()); });
    }
    const QString more = QStringLiteral(":/vemo_whiteboard/resources/images/whiteboard_toolbar/btn_more.png");
    if (QFile::exists(more))
        m_moreButton->setIcon(QIcon(more));
    else
        m_moreButton->setText(QStringLiteral("..."));
    m_moreButton->setIconSize(QSize(32, 32));
    m_moreButton->setFixedSize(32, 32);
    m_moreButton->setStyleSheet(
        QStringLiteral("QToolButton{background:transparent;border:none;color:#ffffff;}QToolButton::hover{background:#3e3e3e;}"));
    layout->addWidget(m_moreButton);
    connect(m_moreButton, &QToolButton::clicked, this, [this]() {
        const QColor chosen = chooseColor();
        if (chosen.isValid())
            setSelectedColor(chosen);
    });
}

QList<VEMOCaptureScreen_ColorButton *> VEMOCaptureScreen_ColorPanel::swatches() const
{
    QList<VEMOCaptureScreen_ColorButton *> list;
    // The cast holds because the constructor puts nothing but swatches in the group; the more
    // button stays out.
    for (QAbstractButton *button : m_group->buttons())
        list.append(static_cast<VEMOCaptureScreen_ColorButton *>(button));
    return list;
}

QColor VEMOCaptureScreen_ColorPanel::chooseColor()
{
    QColorDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return QColor();
    return dialog.selectedColor();
}

void VEMOCaptureScreen_ColorPanel::setSelectedColor(QColor cl)
{
    m_selectedColor = cl;
    // Listeners run before the marks are updated, so a slot should take the colour from the
    // signal, not from the swatches.
    emit selectedColorChanged(cl);
    if (QAbstractButton *checked = m_group->checkedButton()) {
        // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted for
        // that one call. A colour outside the swatches, such as #123456, then leaves none marked.
        m_group->setExclusive(false);
        checked->setChecked(false);
        m_group->setExclusive(true);
    }
    for (VEMOCaptureScreen_ColorButton *swatch : swatches()) {
        if (swatch->color() == cl) {
            swatch->setChecked(true);
            break;
        }
    }
}

void VEMOCaptureScreen_ColorPanel::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(QStringLiteral("#181C1F")));
    painter.drawRect(rect());
}
