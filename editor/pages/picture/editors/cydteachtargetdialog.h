#pragma once

#include "cpageeditorbase.h"

#include <QPointer>
#include <QTextEdit>
#include <QStringList>

#include <memory>

class RowDrag;

namespace Ui {
class CYdTeachTargetDialog;
}

class FlowLayout;

// The teaching goals page of mobile courses ("ydMubiao"): goal items of rich text, reordered by
// dragging; pictures come into a goal through the window's picture-block tool. Data:
// frameHrefContent (YdTeachTargetPageFile).
class CYdTeachTargetDialog : public CPageEditorBase
{
    Q_OBJECT

public:
    explicit CYdTeachTargetDialog(QWidget *parent = nullptr);
    ~CYdTeachTargetDialog() override;

    TextTools textTools() const override
    {
        return PlaceholderTool | PasteTool | GreyPinYinTools | PictureBlockTool;
    }
    QString textToolKey(TextTool tool) const override;
    QTextEdit *toolTextEdit(TextTool tool) override;
    QTextEdit *currentTextEdit() const override { return m_currentTextEdit; }

    void textEditFocusIn();
    void clearYdTeachTargetLayout();
    void importYdTeachTargetValue(QString strJsonDir);
    void setYdTeachTargetValue(const QString &strJsonDir);
    void addYdTargetWidget(QString strContent);

    QList<QWidget *> items() const;
    // The goals in item order, in the page form.
    QStringList goals() const;
    // Where an item dropped at the y of the item area lands (items of 150 pixels).
    static int dropIndex(int y) { return y / 150; }

    using MediaAnswer::importFileSucceed;

public slots:
    void on_pushButton_add_target_clicked();
    void removeYdTargetWidget();
    // Part of every page editor; this page takes no media file of its own.
    void importFileSucceed(QString strImage) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resetPage() override;
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;

private:
    Ui::CYdTeachTargetDialog *ui;
    FlowLayout *flowLayout = nullptr;
    QPointer<QTextEdit> m_currentTextEdit;
    std::unique_ptr<RowDrag> m_drag;
    int m_itemCounter = 0;
};
