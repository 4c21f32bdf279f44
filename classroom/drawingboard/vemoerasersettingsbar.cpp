/*
 * Builds a panel around a single button and leaves the reaction to its click to whoever connects
 * to it.
 */
#include "vemoerasersettingsbar.h"

#include <QGraphicsDropShadowEffect>
#include <QToolButton>

VEMOEraserSettingsBar::VEMOEraserSettingsBar(QWidget *parent) : QWidget(parent), m_clean(new QToolButton(this))
{
    setObjectName(QStringLiteral("VEMOEraserSettingsBar"));
    setWindowTitle(tr("Form"));
    resize(464, 263);
    setFocusPolicy(Qt::StrongFocus);
    m_clean->setObjectName(QStringLiteral("toolButton_clean"));
    m_clean->setGeometry(100, 200, 261, 41);
    m_clean->setText(tr("清空"));
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 255));
    shadow->setOffset(0, 0);
    shadow->setBlurRadius(9);
    setGraphicsEffect(shadow);
    // Child widgets paint no background by default; the board would show through.
    setAutoFillBackground(true);
}
