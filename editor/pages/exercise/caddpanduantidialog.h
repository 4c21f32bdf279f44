#pragma once

#include <QDialog>

namespace Ui {
class CAddPanDuanTiDialog;
}

// The wizard's true/false step: the question text and whether it is true.
class CAddPanDuanTiDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CAddPanDuanTiDialog(QWidget *parent = nullptr);
    ~CAddPanDuanTiDialog() override;

    // Entry operation, run right before the step is shown.
    void initPanDuanTi();
    // A new opening of the wizard: an edited question fills the step at its first entry.
    void startOpening() { m_filled = false; }

signals:
    void addPanDuanTiShang();
    void addPanDuanTiToLianXi();

public slots:
    void addPanDuanTiWanCheng();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Ui::CAddPanDuanTiDialog *ui;
    bool m_filled = false;
};
