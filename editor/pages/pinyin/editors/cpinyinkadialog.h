#pragma once

#include "cpageeditorbase.h"
#include "pinyinrecords.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

namespace Ui {
class CPinYinKaDialog;
}

class PinYinLetterTables;


// The pinyin card page of mobile courses ("ydPinyinKa"): the letter tables from the server
// and, for the selected letter, one card (a picture, a word and a reading audio). Data:
// pyJson (PinYinKaPageFile).
class CPinYinKaDialog : public CPageEditorBase
{
    Q_OBJECT

public:
    explicit CPinYinKaDialog(QWidget *parent = nullptr);
    ~CPinYinKaDialog() override;

    TextTools textTools() const override { return {}; }
    QList<MediaTarget> mediaTargets() const override;

    // Empties the three tables (the window passes 0); the selected letter goes with them.
    void clearPinYinKaLayout(int);
    // Resets the card and fills the tables from the server's letter table.
    void initPinYinZiMuLayout();
    void importPinYinKaValue(QString strJsonDir);
    void setPinYinKaValue(QString strJsonDir);

    void resetPinYinKaCard();
    void savePinYinKaCard();
    void showPinYinKaCard();
    void updateZiMuStyle();

    PinYinLetterTables *tables() const { return m_tables.get(); }
    QLabel *currentLetter() const { return currentZiMuLabel; }
    QList<struPinYinKaInfo> cards() const { return pinYinKaList; }

public:
    using MediaAnswer::importFileSucceed;

public slots:
    void importFileSucceed(QString strFileName) override;
    void on_btn_delete_yinpin_two_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resetPage() override;
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;

private:
    void showAudio(const QString &fileName);

    Ui::CPinYinKaDialog *ui;
    std::unique_ptr<PinYinLetterTables> m_tables;
    QPointer<QLabel> currentZiMuLabel;
    QList<struPinYinKaInfo> pinYinKaList;
    QString strCurrentZiMu;
};
