#pragma once

#include <QObject>
#include <QString>

// What a control made for a row stands for: its action ("delete", "analysis", ...) and the
// row it belongs to, given when the control is made. Presses are dispatched by these, never
// by reading the object name, which stays what forms and style sheets find the control by
// (a row's identity may come from a file and hold any text, another action's name too).
class ControlRole
{
public:
    static void set(QObject *control, const QString &action, const QString &row = QString());
    static void set(QObject *control, const QString &action, int row);

    // Empty for a control that was given no role.
    static QString action(const QObject *control);
    static QString row(const QObject *control);
    // The row as a number; 0 when it is none or not a number.
    static int rowNumber(const QObject *control);

    static bool is(const QObject *control, const QString &action);
    static bool is(const QObject *control, const char *action);

    // The first descendant of parent given that action for that row, or none.
    static QObject *find(const QObject *parent, const QString &action, const QString &row);
    template <class T>
    static T *find(const QObject *parent, const char *action, const QString &row)
    {
        return qobject_cast<T *>(find(parent, QString::fromLatin1(action), row));
    }
};
