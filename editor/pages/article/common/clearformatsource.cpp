#include "clearformatsource.h"

#include <QDialog>
#include <QPlainTextEdit>

namespace {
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

QDialog *ClearFormatSource::make()
{
    return maker() ? maker()() : nullptr;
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
