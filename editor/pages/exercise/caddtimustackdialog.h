#pragma once

#include "typedbox.h"

#include <QDialog>

class CAddPanDuanTiDialog;
class CAddTianKongTiDialog;
class CAddTiMuInfoDialog;
class CAddXuanZeTiDialog;
class CAddXuanZeTianKongDialog;
class QStackedLayout;

namespace Ui {
class CAddTiMuStackDialog;
}

// The new-question wizard: a frameless dialog with the classification step and the four content
// steps in a stack. Every opening starts at the classification; "下一步" leads to the content step
// of the chosen type, whose finish hands the question to the exercise editor. A question typed
// when the program ends goes to the editor as the finish takes it (TypedBox).
class CAddTiMuStackDialog : public QDialog, public TypedBox
{
    Q_OBJECT
    Q_INTERFACES(TypedBox)

public:
    explicit CAddTiMuStackDialog(QWidget *parent = nullptr);
    ~CAddTiMuStackDialog() override;

    // Prepares an opening after g_tiMuMode (and for editing g_editTiMuId) was set.
    void initAddTiMu();

    CAddXuanZeTiDialog *xuanZeTiDialog() const { return m_xuanZeTi; }
    CAddPanDuanTiDialog *panDuanTiDialog() const { return m_panDuanTi; }
    CAddTianKongTiDialog *tianKongTiDialog() const { return m_tianKongTi; }
    CAddXuanZeTianKongDialog *xuanZeTianKongDialog() const { return m_xuanZeTianKong; }
    CAddTiMuInfoDialog *tiMuInfoDialog() const { return m_tiMuInfo; }
    // The step on show.
    QWidget *currentStep() const;

    // The texts of the content step on show, else of the one of the type in work.
    QString typedText() const override;
    // The finish of the content step on show; the classification step has none.
    void confirmTyped() override;

public slots:
    void addTiMuInfoXiaSlot(int iLeiXing);
    void showTiMuInfoDialog();
    void showXuanZeTiDialog();
    void showPanDuanTiDialog();
    void showTianKongTiDialog();
    void showXuanZeTianKongDialog();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setTitles(const QString &type);
    QWidget *contentStep(int iLeiXing) const;

    Ui::CAddTiMuStackDialog *ui;
    CAddXuanZeTiDialog *m_xuanZeTi = nullptr;
    CAddPanDuanTiDialog *m_panDuanTi = nullptr;
    CAddTianKongTiDialog *m_tianKongTi = nullptr;
    CAddXuanZeTianKongDialog *m_xuanZeTianKong = nullptr;
    CAddTiMuInfoDialog *m_tiMuInfo = nullptr;
    QStackedLayout *m_stack = nullptr;
    int m_iLeiXing = 0;
};
