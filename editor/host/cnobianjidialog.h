#pragma once

#include <QDialog>
#include <QString>

namespace Ui {
class CNoBianJiDialog;
}

// The notice the page area shows for the two page kinds that have nothing to edit: the
// reading plan ("yuedujihua") and the reading record ("dushujilu"). One picture each; no
// input, nothing loaded or saved.
class CNoBianJiDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CNoBianJiDialog(QWidget *parent = nullptr);
    ~CNoBianJiDialog() override;

    // "dsjl" shows the reading record's picture; any other text the reading plan's.
    void setNoBianJiLabel(QString strText);

private:
    Ui::CNoBianJiDialog *ui;
};
