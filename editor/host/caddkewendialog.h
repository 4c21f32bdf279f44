#pragma once

#include <QDialog>

namespace Ui {
class CAddKeWenDialog;
}

// Asks for the name of a new lesson; hands the trimmed text on by a signal and checks nothing.
class CAddKeWenDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CAddKeWenDialog(QWidget *parent = nullptr);
    ~CAddKeWenDialog() override;

    // Empties the name field before each opening.
    void resetAddKeWenDialog();

signals:
    void addKeWenNameItemSignal(const QString &strKeWenName);

public slots:
    void onPushButtonQueRenSlot();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Ui::CAddKeWenDialog *ui;
};
