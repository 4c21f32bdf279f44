#pragma once

#include <QDialog>

namespace Ui {
class CJiHeXuanZeDialog;
}

// The collection page's chooser of a new content's type: article (1) or video (2). A confirmed
// choice leaves it as jiHeXuanZeMuBan; it always closes rejected.
class CJiHeXuanZeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CJiHeXuanZeDialog(QWidget *parent = nullptr);
    ~CJiHeXuanZeDialog() override;

    int muBanIndex() const { return iMuBanIndex; }

signals:
    void jiHeXuanZeMuBan(int muBanIndex);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Ui::CJiHeXuanZeDialog *ui;
    int iMuBanIndex = 1;
};
