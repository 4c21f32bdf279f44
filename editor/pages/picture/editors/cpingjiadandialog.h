#pragma once

#include "cpageeditorbase.h"
#include "picturerecords.h"

#include <QFont>
#include <QList>

namespace Ui {
class CPingJiaDanDialog;
}

class QFrame;
class QGridLayout;

// The evaluation sheet ("pingjiadan"): rows of a left text and one or more one-line cells.
// Data: gridData (PingJiaDanPageFile).
class CPingJiaDanDialog : public CPageEditorBase
{
    Q_OBJECT

public:
    explicit CPingJiaDanDialog(QWidget *parent = nullptr);
    ~CPingJiaDanDialog() override;

    TextTools textTools() const override { return {}; }

    // Schedules every row for deletion (the window's clearing before a load).
    void clearPingJiaDanLayout();
    // Appends a row filled from the record (an empty content gives one empty cell).
    void addPingJiaDanWidget(struPingJiaDanInfo info);
    // Appends a cell to the row strWidgetName, whose add-cell label is strLabelName.
    void addContentWidget(QString strWidgetName, QString strLabelName, QString strText);

    // The row frames in sheet order, and what the sheet holds.
    QList<QFrame *> rowFrames() const;
    QList<struPingJiaDanInfo> sheet() const;

public slots:
    void setPingJiaDanValue(QString strJsonDir);
    void importPingJiaDanValue(QString strJsonDir);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resetPage() override;
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;

private:
    QGridLayout *sheetLayout() const;
    QWidget *addCell(QFrame *row, const QString &name, const QString &text);

    Ui::CPingJiaDanDialog *ui;
    QFont m_font;
    int m_rowCounter = 0;
};
