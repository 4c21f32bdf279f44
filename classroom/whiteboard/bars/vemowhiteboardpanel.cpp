/*
 * Supplies the shared look of the whiteboard's bars: shadow, panel, pictures and buttons. Every
 * picture path goes through imagePath(), which registers the resources first.
 */
#include "vemowhiteboardpanel.h"

#include <QBoxLayout>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QToolButton>
#include <QWidget>

// Stands outside the namespace because Q_INIT_RESOURCE does not work inside one.
static void initWhiteBoardImages()
{
    Q_INIT_RESOURCE(vemo_whiteboard_images);
}

void applyWhiteBoardShadow(QWidget *widget)
{
    auto *shadow = new QGraphicsDropShadowEffect(widget);
    // With no offset the blur spreads evenly to all sides.
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(100, 100, 100, 150));
    shadow->setBlurRadius(6);
    // The widget takes ownership of the effect and deletes one set earlier.
    widget->setGraphicsEffect(shadow);
}

namespace VEMOWhiteBoardPanel {

void paintRoundedPanel(QWidget *widget)
{
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(QStringLiteral("#454961")));
    painter.drawRoundedRect(widget->rect(), 9, 9);
}

void initImages()
{
    // A local static is initialised once; the comma turns the void call into a value for it.
    static const bool done = (initWhiteBoardImages(), true);
    Q_UNUSED(done)
}

QString imagePath(const char *relative)
{
    initImages();
    return QStringLiteral(":/vemo_whiteboard/resources/images/") + QLatin1String(relative);
}

QToolButton *addToolButton(QWidget *bar, QBoxLayout *layout, const char *objectName, const QString &text,
                           const char *icon, bool checkable)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(QLatin1String(objectName));
    button->setText(text);
    button->setIcon(QIcon(imagePath(icon)));
    button->setIconSize(QSize(32, 32));
    button->setCheckable(checkable);
    layout->addWidget(button);
    return button;
}

} // namespace VEMOWhiteBoardPanel
