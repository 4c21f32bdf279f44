#pragma once

#include "namingbox.h"

namespace Ui {
class CAddKeWenDialog;
}

// Asks for the name of a new lesson; hands the trimmed text on by a signal. It checks nothing
// itself; the receiver's check (setNameCheck) keeps it open with a name the receiver refuses.
class CAddKeWenDialog : public NamingBox
{
    Q_OBJECT

public:
    explicit CAddKeWenDialog(QWidget *parent = nullptr);
    ~CAddKeWenDialog() override;

    // Empties the name field before each opening.
    void resetAddKeWenDialog();

    void confirmTyped() override;

signals:
    void addKeWenNameItemSignal(const QString &strKeWenName);

public slots:
    void onPushButtonQueRenSlot();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Ui::CAddKeWenDialog *ui;
};
