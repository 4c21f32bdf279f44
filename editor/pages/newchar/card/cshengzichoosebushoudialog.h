#pragma once

#include "gatewayrecords.h"

#include <QDialog>
#include <QFont>

class FlowLayout;
class QButtonGroup;

namespace Ui {
class CShengZiChooseBuShouDialog;
}

// The radical passed between the new-character card and the radical chooser, and the chooser's
// mode ("add" from the card).
extern QString g_strChooseBuShou;
extern QString g_strChooseBuShouMode;

// The radical chooser: the radicals of one stroke count (tabs "1画" to "12画", from the
// dictionary) as radio buttons; confirming hands the checked radical back in g_strChooseBuShou.
class CShengZiChooseBuShouDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CShengZiChooseBuShouDialog(QWidget *parent = nullptr);
    ~CShengZiChooseBuShouDialog() override;

    int strokeCount() const { return m_iBiHuaShu; }
    // Fills the buttons with the radicals of the current stroke count.
    void loadBuShouInfo();

signals:
    void chooseBuShouSignal();
    void editChooseBuShouSignal();

public slots:
    void on_pushButton_queren_clicked();
    void on_pushButton_quxiao_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Stroke count 1, the first tab current, the list reloaded.
    void resetToFirstTab();
    void styleTabs(int current);

    Ui::CShengZiChooseBuShouDialog *ui;
    FlowLayout *m_flowLayout = nullptr;
    QButtonGroup *m_buttonGroup = nullptr;
    int m_iBiHuaShu = 1;
    QFont m_font;
};
