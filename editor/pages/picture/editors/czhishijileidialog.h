/*
 * Declares an editor page that shows a list of words as rows of a flow layout and keeps them as
 * records in itemList. The page hooks resetPage, loadPage and savePage override the base class,
 * and addZhShiJiLeiWidget takes one record at a time. Dragging goes through a RowDrag held by the
 * page, while the current text box and picture labels are remembered through guarded pointers.
 */
#pragma once

#include "cpageeditorbase.h"
#include "picturerecords.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QTextEdit>

#include <memory>

class RowDrag;

namespace Ui {
class CZhiShiJiLeiDialog;
}

class FlowLayout;
class QLabel;

// The knowledge accumulation page ("ydSpokenTwo"): words with an optional picture each,
// reordered by dragging. Data: spokenArrData (ZhiShiJiLeiPageFile).
class CZhiShiJiLeiDialog : public CPageEditorBase
{
    Q_OBJECT

public:
    explicit CZhiShiJiLeiDialog(QWidget *parent = nullptr);
    ~CZhiShiJiLeiDialog() override;

    TextTools textTools() const override { return PinYinTool | ToneTool; }
    QString textToolKey(TextTool tool) const override;
    QTextEdit *toolTextEdit(TextTool tool) override;
    QTextEdit *currentTextEdit() const override { return m_currentTextEdit; }
    QList<MediaTarget> mediaTargets() const override;

    void clearFlowLayout();
    void importZhiShiJiLeiValue(QString strJsonDir);
    void setZhiShiJiLeiValue(QString strJsonDir);
    void getZhiShiJiLeiWidget();

    QList<QWidget *> rows() const;
    // Returns a copy of the list, so changing the result leaves the page's own records as they
    // were.
    QList<struZhiShiJiLei> items() const { return itemList; }
    // Where a row dropped at point of the word area lands (rows of 51 pixels).
    static int dropIndex(const QPoint &point) { return point.y() / 51 + point.x() / 637; }

    using MediaAnswer::importFileSucceed;

public slots:
    void on_pushButton_clicked();
    void addZhShiJiLeiWidget(struZhiShiJiLei zhiShiJiLeiInfo);
    void editSelectionChanged();
    void importFileSucceed(QString strFilePath, QString strFileName) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resetPage() override;
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;

private:
    Ui::CZhiShiJiLeiDialog *ui;
    FlowLayout *flowLayout = nullptr;
    // RowDrag is only forward-declared here, so the destructor must be defined where its full type
    // is known, or the unique_ptr cannot delete it.
    std::unique_ptr<RowDrag> m_drag;
    QList<struZhiShiJiLei> itemList;
    // These QPointers turn null when their widget is destroyed, for example with its row, so test
    // them before use.
    QPointer<QTextEdit> m_currentTextEdit;
    QPointer<QLabel> currentPicLabel;
    QPointer<QLabel> currentDelPicLabel;
    QFont font;
    int m_rowCounter = 0;
};
