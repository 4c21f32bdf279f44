#pragma once

#include "cpageeditorbase.h"
#include "picturerecords.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QTextEdit>
#include <QString>


namespace Ui {
class CTuPianDialog;
}

class FlowLayout;
class QLabel;

// The picture pages ("tupian1", "tupian2"): cards of a picture with a type text above and a
// name text below, reordered by dragging. Data: slide_data or imgShow_data (TuPianPageFile).
class CTuPianDialog : public CPageEditorBase
{
    Q_OBJECT

public:
    explicit CTuPianDialog(QWidget *parent = nullptr);
    ~CTuPianDialog() override;

    TextTools textTools() const override;
    QString textToolKey(TextTool tool) const override;
    QTextEdit *toolTextEdit(TextTool tool) override;
    QTextEdit *currentTextEdit() const override { return m_currentTextEdit; }
    QList<MediaTarget> mediaTargets() const override;

    void importTuPianValue(QString strJsonDir);
    void setTuPianValue(QString strJsonDir);
    // Appends one card (the window also calls it with every picture after the first of one
    // choice: an empty title and name, the file name as picture).
    void addTuPianWidget(struTuPianInfo info);
    void addTuPianWidget(const TuPian &record) override;
    void clearTuPianLayout();
    void loadTuPianWidget();
    void getTuPianWidget();

    // Where a card dropped with its top-left corner at point lands: cells of 238 x 305 pixels,
    // four to a row. Negative for a point too far left or above the card area.
    static int dropIndex(const QPoint &point);

    QList<QWidget *> cards() const;
    QList<struTuPianInfo> items() const { return itemList; }
    FlowLayout *cardLayout() const { return flowLayout; }

    using MediaAnswer::addTuPianWidget;
    using MediaAnswer::importFileSucceed;

public slots:
    void importFileSucceed(QString strFilePath, QString strFileName) override;
    void editSelectionChanged();
    void tuPianMuBanImageSlot();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;

private:
    struTuPianInfo cardRecord(QWidget *card) const;

    Ui::CTuPianDialog *ui;
    FlowLayout *flowLayout = nullptr;
    QPointer<QLabel> currentPictureLabel;
    QString strFilePath;
    QString strFileName;
    QFont font;
    QPointer<QWidget> dragWidget;
    int dragFromIndex = 0;
    int dragToIndex = 0;
    bool isDragging = false;
    QPointer<QTextEdit> m_currentTextEdit;
    QList<struTuPianInfo> itemList;
    QPointer<QWidget> m_deleteCard;
    int m_cardCounter = 0;
};
