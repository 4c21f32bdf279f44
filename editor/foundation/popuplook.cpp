#include "popuplook.h"

#include <QColor>
#include <QDialog>
#include <QGraphicsDropShadowEffect>

void PopupLook::apply(QDialog *dialog, QWidget *background)
{
    dialog->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    dialog->setAttribute(Qt::WA_TranslucentBackground);
    auto *shadow = new QGraphicsDropShadowEffect(background);
    shadow->setOffset(0, 0);
    shadow->setColor(QColor(QStringLiteral("#bcbcbc")));
    shadow->setBlurRadius(10);
    background->setGraphicsEffect(shadow);
}
