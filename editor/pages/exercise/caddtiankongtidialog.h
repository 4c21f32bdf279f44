#pragma once

#include <QDialog>

namespace Ui {
class CAddTianKongTiDialog;
}

// The wizard's fill-in step: a question with "_" blanks and one answer per blank.
class CAddTianKongTiDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CAddTianKongTiDialog(QWidget *parent = nullptr);
    ~CAddTianKongTiDialog() override;

    void initTianKongTi();
    void addTianKongTiWanCheng();
    void startOpening() { m_filled = false; }

signals:
    void addTianKongTiShang();
    void addTianKongTiToLianXi();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Ui::CAddTianKongTiDialog *ui;
    bool m_filled = false;
};
