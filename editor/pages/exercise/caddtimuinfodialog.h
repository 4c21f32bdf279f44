#pragma once

#include "gatewayrecords.h"

#include <QDialog>
#include <QFont>
#include <QList>
#include <QStringList>

class QComboBox;
class QListWidget;

namespace Ui {
class CAddTiMuInfoDialog;
}

// The wizard's first step: grade and lesson (from the platform), question type, difficulty and
// test point. A grade change reloads its lessons; a lesson change resets the test point.
class CAddTiMuInfoDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CAddTiMuInfoDialog(QWidget *parent = nullptr);
    ~CAddTiMuInfoDialog() override;

    // Entry of a wizard opening: reloads the grades and sets the five choices (a new question
    // starts at the first entries; an edited one at its stored positions, or by its names
    // where it has no positions).
    void initTiMuInfo();
    void setNianJiListWidget();
    void setKeWenListWidget();
    void setKaoDianListWidget();

    // What the boxes offer now (for the wizard's callers and tests).
    QStringList nianJiNames() const;
    QStringList keWenNames() const;

signals:
    void addTiMuInfoXia(int iLeiXing);

public slots:
    void leiXingTextChanged(QString strText);
    void nianJiTextChanged(QString strText);
    void keWenTextChanged(QString strText);
    void nanDuTextChanged(QString strText);
    void kaoDianTextChanged(QString strText);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillPickList(QComboBox *box, QListWidget *list, const QList<struIdName> &entries, const QString &prefix);
    void addRow(QListWidget *list, const QString &prefix, int index, const QString &name, QFont &font);
    // The box shows the entry at the remembered position, or the first one; true when that
    // changed the box's text (the slot has then run again for the new text).
    bool reselect(QComboBox *box, int &index, const QStringList &names, const QString &wanted);
    void loadKeWen();

    Ui::CAddTiMuInfoDialog *ui;
    QFont m_comboFont;
    QFont m_rowFont;
    QList<struIdName> m_struNianJiList;
    QList<struIdName> m_struKeWenList;
    QStringList m_leiXingList;
    QStringList m_nanDuList;
    QList<struIdName> m_struKaoDianList;
    int m_iNianJiIndex = -1;
    int m_iKeWenIndex = -1;
    int m_iLeiXingIndex = -1;
    int m_iTiMuNanDuIndex = -1;
    int m_ikaoDianDuIndex = -1;
    // Names of an edited question that has no stored positions (read from a page file).
    QString m_wantNianJi;
    QString m_wantKeWen;
    QListWidget *nianJiListWidget = nullptr;
    QListWidget *keWenListWidget = nullptr;
    QListWidget *kaoDianListWidget = nullptr;
    QListWidget *leiXingListWidget = nullptr;
    QListWidget *nanDuListWidget = nullptr;
};
