#pragma once

#include "cpageeditorbase.h"
#include "pinyinrecords.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

namespace Ui {
class CZiMuFanDuDialog;
}

class PinYinLetterTables;


// The letter model-reading page of mobile courses ("ydZiMuFanDu"): the letter tables from the
// server and, for the selected letter, a model-reading video and a reading audio. Data:
// readingJson (ZiMuFanDuPageFile).
class CZiMuFanDuDialog : public CPageEditorBase
{
    Q_OBJECT

public:
    explicit CZiMuFanDuDialog(QWidget *parent = nullptr);
    ~CZiMuFanDuDialog() override;

    TextTools textTools() const override { return {}; }
    QList<MediaTarget> mediaTargets() const override;

    // Empties the three tables (the window passes 0); the selected letter goes with them.
    void clearPinYinKaLayout(int);
    // Empties the items and fills the tables from the server's letter table.
    void initPinYinZiMuLayout();
    void importZiMuFanDuValue(QString strJsonDir);
    void setZiMuFanDuValue(QString strJsonDir);

    void saveZiMuFanDuItem();
    // Mode 1: the item of the selected letter; mode 0 (after a load): the first item, with no
    // letter selected.
    void showZiMuFanDuItem(int mode);
    void updateZiMuStyle();

    PinYinLetterTables *tables() const { return m_tables.get(); }
    QLabel *currentLetter() const { return currentZiMuLabel; }
    QList<struZiMuFanDuInfo> items() const { return ziMuFanDuList; }

public:
    using MediaAnswer::importFileSucceed;

public slots:
    void importFileSucceed(QString strFileName) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resetPage() override;
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;

private:
    void resetItemForm();

    Ui::CZiMuFanDuDialog *ui;
    std::unique_ptr<PinYinLetterTables> m_tables;
    QList<struZiMuFanDuInfo> ziMuFanDuList;
    QPointer<QLabel> currentZiMuLabel;
    QString strCurrentZiMu;
};
