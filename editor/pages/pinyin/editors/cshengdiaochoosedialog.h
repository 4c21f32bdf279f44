#pragma once

#include "gatewayrecords.h"

#include <QDialog>
#include <QFont>

namespace Ui {
class CShengDiaoChooseDialog;
}

class FlowLayout;
class QButtonGroup;
class QRadioButton;

// The tone chooser "声调选择" of the window's tone tool: one radio per toned symbol of the
// server's phonetic table (the first 24). Confirming puts the checked text into
// g_shengDiaoText and ends the chooser accepted; a close ends it rejected.
class CShengDiaoChooseDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMaxChoices = 24;

    explicit CShengDiaoChooseDialog(QWidget *parent = nullptr);
    ~CShengDiaoChooseDialog() override;

    // Makes the choices from the server once rows arrived; until then each call asks again.
    void setShengDiaoLayout();
    void addShengDiaoRadio(const struYinBiaoInfo &info);

    bool choicesMade() const { return bShengDiaoFilled; }
    QList<QRadioButton *> choices() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Ui::CShengDiaoChooseDialog *ui;
    FlowLayout *flowLayout = nullptr;
    QFont font;
    QButtonGroup *buttonGroup = nullptr;
    bool bShengDiaoFilled = false;
    int m_choiceCounter = 0;
};
