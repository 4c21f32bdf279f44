#pragma once

#include "cpageeditorbase.h"
#include "newcharrecords.h"

namespace Ui {
class CZiCiRenZiDialog;
}

class CAddZiCiRenZiDialog;
class QTableWidget;

// The recognition table page (page key "renzi"): characters and words as rows of a table,
// added and edited in the entry dialog, deleted, reordered by dragging a handle and filtered by
// type. The table is the page's only store: hidden columns carry what the cells do not show.
class CZiCiRenZiDialog : public CPageEditorBase
{
    Q_OBJECT

public:
    explicit CZiCiRenZiDialog(QWidget *parent = nullptr);
    ~CZiCiRenZiDialog() override;

    TextTools textTools() const override { return {}; }
    // The entry dialog asks for the page's media ("renzi") and answers it.
    QList<MediaTarget> mediaTargets() const override;

    CAddZiCiRenZiDialog *entryDialog() const { return m_addDialog; }
    QTableWidget *table() const;

    void initTableWidget();
    void addBianJiWidget(int row);
    void addDeleteWidget(int row);
    void setTableZiCiInfo(const QList<struShengZiZiCi> &list);
    void moveTableRow(QTableWidget *table, int from, int to);

signals:
    void bianJiTableZiCiInfo(struShengZiZiCi ziciInfo);

public slots:
    void importShengZiZiCiValue(QString strJsonDir);
    void setShengZiZiCiValue(QString strJsonDir);
    void on_pushButton_add_zici_clicked();
    void insertTabelZiCiRenZi(struShengZiZiCi shengZiZiCi);
    void comboxIndexChanged(int iIndex);
    void LinkButtonRes(int row, int iColumn);

protected:
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildRow(int r, const struShengZiZiCi &record, bool fromFile);
    void setTypeCell(int r, const QString &type);
    void setPictureCell(int r, const QString &path, const QString &fileName);
    void setText(int r, int column, const QString &text);
    void keepWord(int r, const QString &name, const QStringList &readings);
    QString text(int r, int column) const;

    CAddZiCiRenZiDialog *m_addDialog = nullptr;
    Ui::CZiCiRenZiDialog *ui;
    int m_iStartRow = -1;
    int m_iTargetRow = -1;
    bool m_bDragging = false;
    int m_iMoveFrom = -1;
    int m_iMoveTo = -1;
};
