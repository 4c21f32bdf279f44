#pragma once

#include "courserecords.h"

#include <QDialog>
#include <QFont>
#include <QList>

namespace Ui {
class CDaKaiLianJieDialog;
}

class QLabel;
class QVBoxLayout;

// The link target picker: a frameless pop-up in which the teacher picks a page of the open
// course by unit, lesson, column and page (four columns of labels). Units come from
// danYuanInfoList, lessons, columns and pages from keWenNeiRongList. Confirming hands the
// picked page to the owner (setKeWenLianJieSignal); the picker always closes by rejecting.
// The page picked last is kept from one opening to the next.
class CDaKaiLianJieDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CDaKaiLianJieDialog(QWidget *parent = nullptr);
    ~CDaKaiLianJieDialog() override;

    // One unit label per record of danYuanInfoList (the unit column is not emptied first).
    void addDanYuanInfo();
    void clearDanYuanLayout();
    void clearKeWenLayout();
    void clearLanMuLayout();
    void clearNeiRongLayout();
    // Empties the four columns, then asks the owner to refill the unit column.
    void clearAllLayout();

    // The page picked last, with the column picked last as its column.
    struKeWenNeiRongInfo pickedPage() const { return m_keWenNeiRongInfo; }

signals:
    void daKaiLianJieSignal();
    void setKeWenLianJieSignal(struKeWenNeiRongInfo m_keWenNeiRongInfo);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A label of a column, before the column's trailing spacer.
    void addLabel(QVBoxLayout *column, const QString &prefix, const QString &id, const QString &text);
    static void clearColumn(QVBoxLayout *column);
    static void restyleColumn(QVBoxLayout *column, const QString &pressedName);

    Ui::CDaKaiLianJieDialog *ui;
    QList<struKeWenNeiRongInfo> m_neiRongList;
    struKeWenNeiRongInfo m_keWenNeiRongInfo;
    QFont m_font;
    int m_iLanMuId = 0;
};
