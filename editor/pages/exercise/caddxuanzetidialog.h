#pragma once

#include <QDialog>
#include <QFont>
#include <QStringList>

class FlowLayout;
class QAbstractButton;
class QButtonGroup;
class QTimer;

namespace Ui {
class CAddXuanZeTiDialog;
}

// The wizard's choice step (single or multiple choice): the question with its answer place
// "（）" and option rows, each with a mark for the correct answers.
class CAddXuanZeTiDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CAddXuanZeTiDialog(QWidget *parent = nullptr);
    ~CAddXuanZeTiDialog() override;

    // Entry operation: 0 single choice (radio marks), 1 multiple choice (check boxes).
    void initXuanZeTi(int iLeiXing);
    // Appends one option row; rows stop at the last option that has a letter in the file.
    void addXuanXiang(const QString &strText, bool bChecked);
    void addXuanZeTiWanCheng();
    // Empties the step.
    void clearXuanZeTi();
    void startOpening() { m_filled = false; }

    int optionCount() const;

signals:
    void addXuanZeTiShang();
    void addXuanZeTiToLianXi();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *rowAt(int index) const;
    QAbstractButton *markOf(QWidget *row) const;
    void setMarkKind(QWidget *row, bool radio);
    void removeRow(QWidget *row);
    void showMessage(const QString &text, int hideAfterMs);
    void fitOptionsArea();

    Ui::CAddXuanZeTiDialog *ui;
    int m_iLeiXing = 0;
    QFont m_font;
    FlowLayout *m_flowLayout = nullptr;
    QButtonGroup *m_buttonGroup = nullptr;
    QStringList m_xuanXiangList;
    QStringList m_daAnList;
    QTimer *m_hideTimer = nullptr;
    int m_rowCounter = 0;
    bool m_filled = false;
};
