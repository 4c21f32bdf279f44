#pragma once

#include "cpageeditorbase.h"
#include "exerciserecords.h"

#include <QFont>
#include <QList>
#include <QPalette>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <memory>

class CAddTiMuStackDialog;
class QFrame;
class QGridLayout;
class QLabel;

namespace Ui {
class CLianXiTiMuDialog;
}

// The editor of the exercise page ("lianxi"): one card per question (type, text, options or
// answer, classification, edit and delete), questions added and changed through the
// new-question wizard. The cards and g_lianXiTiMuList stand in the same order.
class CLianXiTiMuDialog : public CPageEditorBase
{
    Q_OBJECT

public:
    explicit CLianXiTiMuDialog(QWidget *parent = nullptr);
    ~CLianXiTiMuDialog() override;

    // No card and no question; the header without its colon.
    void clearLianXiTiMuLayout();
    // One card per question in order (types outside 0 to 4 are left out), each with a fresh id.
    void setLianXiTiMuLayout(QList<struLianXiTiMu> list);
    // Deletes the card and the question named by the id after the last "_" of strObjName.
    void deleteLianXiTiMu(const QString &strObjName);

    // The window's text tools are all off on the exercise page.
    TextTools textTools() const override { return {}; }

    CAddTiMuStackDialog *wizard() const { return m_wizard; }
    QString headerText() const;
    // The card frames in order, every card of the page: a rebuild places the cards past the
    // first screen after the page was painted, and asking for the cards places them at once.
    QList<QFrame *> cards();

public slots:
    void onPushButtonAddTiMu();
    void onPushButtonLoadTiMu();
    void addXuanZeTiToLianXiSlot();
    void addPanDuanTiToLianXiSlot();
    void addTianKongTiToLianXiSlot();
    void addXuanZeTianKongToLianXiSlot();
    void setLianXiTiValue(QString strJsonDir);
    void importLianXiTiValue(QString strJsonDir);
    QString daAnListToString(QStringList stringList, int type);
    QStringList daAnStringToList(QString strDaAn);
    QString strMidLast(QString strText);
    QString strTiMuInfo(QList<struTiMuInfo> tiMuInfoList, QString strType);

protected:
    void resetPage() override;
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Card
    {
        QFrame *frame = nullptr;
        QGridLayout *grid = nullptr;   // the question grid
        int id = 0;
        int number = 0;                // N: items of the card list when it was built
    };
    Card beginCard(const QString &gridPrefix, const QString &labelPrefix, const QString &text);
    QLabel *contentLabel(const Card &card, const QString &name, const QString &text);
    void endCard(const Card &card, int footerRow, struLianXiTiMu record);
    int nextId();
    void removeCard(QWidget *card);
    // The cards in the card area, without those still waiting.
    QList<QFrame *> placedCards() const;
    void placeCard(QFrame *card);
    // Every card goes, waiting or placed.
    void dropCards();
    void updateHeader(bool colon = true);

    Ui::CLianXiTiMuDialog *ui;
    QFont m_font14;
    QPalette m_textPalette;   // the page's text colour
    // The classification line's smaller font and lighter colour.
    QFont m_footerFont;
    QPalette m_footerPalette;
    // The cards' edit and delete pictures, loaded once for all cards.
    QPixmap m_editPicture;
    QPixmap m_editHoverPicture;
    QPixmap m_removePicture;
    QPixmap m_removeHoverPicture;
    CAddTiMuStackDialog *m_wizard = nullptr;
    // Where a card is built before it goes into the card area (no style sheet there). Cards of
    // a rebuild past the first screen are built at once (their questions in g_lianXiTiMuList)
    // and wait here to be placed (m_staged).
    std::unique_ptr<QWidget> m_unstyled;
    int m_iRow = 0;
    // The template types the page's file names; where it names none, the course's type of
    // the key holds.
    bool m_fileHasSelType = false;
    int m_fileSelType = 0;
    bool m_fileHasFillType = false;
    int m_fileFillType = 0;
    int selType() const;
    int fillType() const;
    int m_lastId = 0;
    bool m_rebuilding = false;
};
