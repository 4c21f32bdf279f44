/*
 * Passes reject() on to QDialog only while isWindow() holds.
 */
#include "embeddeddialog.h"

EmbeddedDialog::EmbeddedDialog(QWidget *parent) : QDialog(parent)
{
}

EmbeddedDialog::~EmbeddedDialog() = default;

void EmbeddedDialog::reject()
{
    if (isWindow())
        QDialog::reject();
}
