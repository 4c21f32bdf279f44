/*
 * Holds two callbacks for the whole program and uses them to make and prepare the paste box. set()
 * has to run before make() can return a dialog; a later set() replaces both.
 */
#include "clearformatsource.h"

#include <QDialog>
#include <QPlainTextEdit>

namespace {
// A local static is built on first use, so the order of static initialisation does not matter.
ClearFormatSource::Maker &maker()
{
    static ClearFormatSource::Maker m;
    return m;
}
ClearFormatSource::Prepare &preparation()
{
    static ClearFormatSource::Prepare p;
    return p;
}
} // namespace

void ClearFormatSource::set(const Maker &make, const Prepare &prepare)
{
    maker() = make;
    preparation() = prepare;
}

QDialog *ClearFormatSource::make(QObject *owner, const std::function<void()> &paste)
{
    QDialog *dialog = maker() ? maker()() : nullptr;
    // With owner as context, the connection ends when owner is destroyed.
    if (dialog)
        QObject::connect(dialog, &QDialog::accepted, owner, paste);
    return dialog;
}

void ClearFormatSource::prepare(QDialog *dialog)
{
    if (dialog && preparation())
        preparation()(dialog);
}

QString ClearFormatSource::pastedText(QDialog *dialog)
{
    if (!dialog)
        return QString();
    // The paste box "plainTextEdit", the dialog's one plain-text edit.
    auto *box = dialog->findChild<QPlainTextEdit *>(QStringLiteral("plainTextEdit"));
    if (!box)
        box = dialog->findChild<QPlainTextEdit *>();
    return box ? box->toPlainText() : QString();
}
