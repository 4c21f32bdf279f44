#pragma once

#include "typedbox.h"
#include "typedfields.h"

#include <QDialog>

#include <functional>

class QLineEdit;

// What the two naming boxes share: a name the receiver would refuse is told and the box stays open
// with it, the field focused again; and what was typed is kept when the program ends with the box
// open (TypedBox). The name field takes the keyboard as the box opens, as the first field of every
// pop-up does (PopupLook).
class NamingBox : public QDialog, public TypedBox
{
    Q_OBJECT
    Q_INTERFACES(TypedBox)

public:
    // Why the receiver refuses a name ("" when it takes it). Without one every name goes on.
    using NameCheck = std::function<QString(const QString &name)>;
    void setNameCheck(const NameCheck &check);

    QString typedText() const override;

protected:
    explicit NamingBox(QWidget *parent);

    // The form's name field, once it is built.
    void setNameField(QLineEdit *field);
    // What the field holds as the box opens: nothing is typed yet.
    void openWith(const QString &text);
    // The trimmed name where the check takes it; otherwise the teacher is told why, the box
    // stays open with the field focused, and false.
    bool takeName(QString *name);

private:
    void focusName();

    QLineEdit *m_field = nullptr;
    TypedFields m_typed;
    NameCheck m_check;
};
