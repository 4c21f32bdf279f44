/*
 * Keeps a control's action and row as two dynamic properties on the object itself, so no table has
 * to follow the control's lifetime. Rows are held as text, numbers included, and find compares
 * that text exactly: "01" is not row "1".
 */
#include "controlrole.h"

#include <QObject>
#include <QVariant>

namespace {
const char kAction[] = "vemoControlAction";
const char kRow[] = "vemoControlRow";
}

void ControlRole::set(QObject *control, const QString &action, const QString &row)
{
    if (!control)
        return;
    control->setProperty(kAction, action);
    control->setProperty(kRow, row);
}

void ControlRole::set(QObject *control, const QString &action, int row)
{
    set(control, action, QString::number(row));
}

QString ControlRole::action(const QObject *control)
{
    return control ? control->property(kAction).toString() : QString();
}

QString ControlRole::row(const QObject *control)
{
    return control ? control->property(kRow).toString() : QString();
}

int ControlRole::rowNumber(const QObject *control)
{
    return row(control).toInt();
}

bool ControlRole::is(const QObject *control, const QString &action)
{
    // A control without a role gives an empty action, which an empty search would otherwise match.
    // The class name is needed because the parameter hides the method.
    return !action.isEmpty() && ControlRole::action(control) == action;
}

bool ControlRole::is(const QObject *control, const char *action)
{
    return is(control, QString::fromLatin1(action));
}

QObject *ControlRole::find(const QObject *parent, const QString &action, const QString &row)
{
    if (!parent)
        return nullptr;
    // Searches all levels below parent, but not parent itself.
    for (QObject *child : parent->findChildren<QObject *>()) {
        if (is(child, action) && ControlRole::row(child) == row)
            return child;
    }
    return nullptr;
}
