/*
 * Builds a frameless dialog filled to its edges by one grey frame with alpha 200 of 255, so what
 * lies behind stays faintly visible.
 */
#include "vemomainwindowmask.h"

#include <QFrame>
#include <QHBoxLayout>

VEMOMainWindowMask::VEMOMainWindowMask(QWidget *parent) : QDialog(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    layout->addWidget(frame);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    frame->setStyleSheet(QStringLiteral("background:rgba(100,100,100,200);border:none;"));
}
