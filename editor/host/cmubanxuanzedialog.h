#pragma once

#include "courserecords.h"
#include "gatewayrecords.h"
#include "typedbox.h"
#include "typedfields.h"

#include <QDialog>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>

namespace Ui {
class CMuBanXuanZeDialog;
}

class CYuLanPictureDialog;
class FlowLayout;
class QLabel;

// The template chooser: the platform's page templates as a grid of picture tiles, filtered by
// the course variant (iMuBanType) and a type tab. Confirming turns the selected templates
// into pages: with bNewLanMu set into a new column of the selected lesson (registered on the
// platform as the signed-in user's task), otherwise into pages added to the selected column.
// The chooser writes no file: the editor window makes the page folders when told. A column's
// name typed when the program ends makes nothing (a column is registered on the platform): the
// log names it, and at a logout the teacher is asked whether to stay.
class CMuBanXuanZeDialog : public QDialog, public TypedBox
{
    Q_OBJECT
    Q_INTERFACES(TypedBox)

public:
    explicit CMuBanXuanZeDialog(QWidget *parent = nullptr);
    ~CMuBanXuanZeDialog() override;

    // Shows the tiles of the course variant and the selected type tab, hides the others.
    void filterMuBanWidgets();
    // Asks the platform for the templates again when the last time brought none.
    void reloadIfEmpty();

    const QList<struMuBanInfo> &muBanRows() const { return m_muBanLeiXingList; }
    // Object names of the selected tiles' pictures, in the order they were selected.
    QStringList selectedPictures() const;
    // The pages the last confirmation made.
    const QList<struKeWenNeiRongInfo> &madePages() const { return m_keWenNeiRongList; }

    QString typedText() const override { return m_typed.typed(this); }
    void confirmTyped() override {}

signals:
    void setLanMuLabelInfo(struKeWenLanMu keWenLanMu, bool bDefault);
    void setNeiRongLabelInfoSignal();
    void downloadHtmlListSignal();

public slots:
    void onPushButtonQueDingSlot();
    void onPushButtonQuXiaoSlot();
    // Empties the name field; shows it only when a column is to be made.
    void setLineEditStatus();
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void initMuBanLayout();
    void addMuBanWidget(const struMuBanInfo &info, int row);
    void resetLeiXingLabels();
    void resetMuBanSelection();
    void setMuBanNameFromTile(const QLabel *picture);
    void pressTab(QLabel *tab);
    void toggleTile(QLabel *picture);
    void showPreview(const QString &key);
    // Pages of the selection for the lesson and column; the messages of templates that
    // could not be used go to problems.
    QList<struKeWenNeiRongInfo> makePages(int lessonId, int columnId, QSet<int> &taken, QStringList &problems,
                                          QString &lastKey);

    Ui::CMuBanXuanZeDialog *ui;
    int m_iMuBanLeiXing = 0;
    QList<struMuBanInfo> m_muBanLeiXingList;
    QList<QPointer<QLabel>> m_selectedTiles;
    QList<struKeWenNeiRongInfo> m_keWenNeiRongList;
    FlowLayout *m_pFlowLayout = nullptr;
    CYuLanPictureDialog *m_pYuLanDialog = nullptr;
    QFont m_font;
    TypedFields m_typed;
};
