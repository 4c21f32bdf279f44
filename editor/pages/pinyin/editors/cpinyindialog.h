#pragma once

#include "cpageeditorbase.h"
#include "pinyinrecords.h"

#include <QFont>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QString>

namespace Ui {
class CPinYinDialog;
}

class FlowLayout;


// The pinyin picture page ("pinyin"): a wrapping grid of cards, each a picture and up to two
// syllables. Data: pData (PinYinPageFile).
class CPinYinDialog : public CPageEditorBase
{
    Q_OBJECT

public:
    explicit CPinYinDialog(QWidget *parent = nullptr);
    ~CPinYinDialog() override;

    TextTools textTools() const override { return {}; }
    QList<MediaTarget> mediaTargets() const override;

    // Empties the grid (the window calls it before every load).
    void clearFlowLayout();
    void importPinYinValue(QString strJsonDir);
    void setPinYinValue(QString strJsonDir);
    // Appends one card.
    void addPinYinWidget(struPinYinInfo info);
    // Rebuilds itemList from the cards, in grid order.
    void getPinYinWidget();

    // The card widgets in grid order, and what they hold.
    QList<QWidget *> cards() const;
    QList<struPinYinInfo> items() const { return itemList; }

public:
    using MediaAnswer::importFileSucceed;

public slots:
    void importFileSucceed(QString strFilePath, QString strFileName) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resetPage() override;
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;

private:
    void deleteCard(QWidget *card);

    Ui::CPinYinDialog *ui;
    FlowLayout *flowLayout = nullptr;
    QPointer<QLabel> currentPictureLabel;
    QString strFileName;
    QString strFilePath;
    QFont font;
    QList<struPinYinInfo> itemList;
    int m_cardCounter = 0;
};
