/*
 * Strips a dialog's frame and gives its background widget an even shadow; apply it before the
 * dialog shows, as setWindowFlags hides a window already visible.
 */
#include "popuplook.h"

#include "firstfieldfocus.h"

#include <QDialog>
#include <QGraphicsDropShadowEffect>

void PopupLook::apply(QDialog *dialog, QWidget *background, const QColor &shadow)
{
    dialog->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    dialog->setAttribute(Qt::WA_TranslucentBackground);
    auto *effect = new QGraphicsDropShadowEffect(background);
    effect->setOffset(0, 0);
    effect->setColor(shadow);
    effect->setBlurRadius(10);
    background->setGraphicsEffect(effect);
    FirstFieldFocus::install(dialog);
}
