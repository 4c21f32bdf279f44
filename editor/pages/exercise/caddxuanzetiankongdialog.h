#pragma once

#include <QDialog>
#include <QFont>

namespace Ui {
class CAddXuanZeTianKongDialog;
}

// The wizard's choice fill-in step: a caption and sub-questions whose blanks are "（）", each
// with its answers separated by ",".
class CAddXuanZeTianKongDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CAddXuanZeTianKongDialog(QWidget *parent = nullptr);
    ~CAddXuanZeTianKongDialog() override;

    void initXuanZeTianKong();
    // Appends one sub-question row.
    void addWenTi(const QString &strWenTi, const QString &strDaAn);
    void addXuanZeTianKongWanCheng();
    void clearXuanZeTianKong();
    void startOpening() { m_filled = false; }

    int rowCount() const;

signals:
    void addXuanZeTianKongToLianXi();
    void addXuanZeTianKongShang();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *rowAt(int index) const;
    void removeRow(QWidget *row);

    Ui::CAddXuanZeTianKongDialog *ui;
    QFont m_font;
    int m_rowCounter = 0;
    bool m_filled = false;
};
