#pragma once

#include "namingbox.h"

namespace Ui {
class CRenameItemDialog;
}

// Asks for a new name of a tree item (mode 1), a column label (2) or a content label (3);
// hands the trimmed text on by the mode's signal. It checks nothing itself; the receiver's check
// (setNameCheck) keeps it open with a name the receiver refuses.
class CRenameItemDialog : public NamingBox
{
    Q_OBJECT

public:
    enum Mode { TreeItem = 1, LanMuLabel = 2, NeiRongLabel = 3 };

    explicit CRenameItemDialog(QWidget *parent = nullptr);
    ~CRenameItemDialog() override;

    // Every opener calls it before exec(): the current name and what is renamed.
    void setRenameItemText(const QString &text, int mode);

    void confirmTyped() override;

signals:
    void renameItemTextSignal(const QString &strRenameItemText);
    void renameNeiRongTextSignal(const QString &strRenameNeiRongText);
    void renameLanMuTextSignal(const QString &strRenameLanMuText);

public slots:
    void onPushButtonQueRenSlot();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Ui::CRenameItemDialog *ui;
    int m_iRenameMode = 0;
};
