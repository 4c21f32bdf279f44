/*
 * Carries a name from its preset text to its acceptance; setNameField comes before openWith and
 * takeName, as both go through the field pointer, null until then.
 */
#include "namingbox.h"

#include "dialogrunner.h"

#include <QLineEdit>

NamingBox::NamingBox(QWidget *parent)
    : QDialog(parent)
{
}

void NamingBox::setNameCheck(const NameCheck &check)
{
    m_check = check;
}

void NamingBox::setNameField(QLineEdit *field)
{
    m_field = field;
}

void NamingBox::openWith(const QString &text)
{
    m_field->setText(text);
    m_typed.open(this);
}

QString NamingBox::typedText() const
{
    return m_typed.typed(this);
}

// The caller's name is overwritten even when the result is false.
bool NamingBox::takeName(QString *name)
{
    *name = m_field->text().trimmed();
    // With no check set, even an empty name passes.
    const QString problem = m_check ? m_check(*name) : QString();
    if (problem.isEmpty())
        return true;
    DialogRunner::showNotice(problem);
    focusName();
    return false;
}

void NamingBox::focusName()
{
    activateWindow();
    m_field->setFocus(Qt::OtherFocusReason);
}
