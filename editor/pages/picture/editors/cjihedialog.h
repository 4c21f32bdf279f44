/*
 * Declares a page editor whose current content lives in its widgets, while itemList is a snapshot
 * taken at load and at save. The loadPage and savePage hooks lead to importJiHeValue and
 * setJiHeValue, and media answers come in through importFileSucceed.
 */
#pragma once

#include "cpageeditorbase.h"
#include "picturerecords.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QTextEdit>
#include <QString>


namespace Ui {
class CJiHeDialog;
}

class CJiHeXuanZeDialog;
class FlowLayout;
class QLabel;

// The collection page ("jihe"): an introduction, an optional introduction audio and item groups
// of one picture and one name, four to a row. Data: findData (JiHePageFile).
class CJiHeDialog : public CPageEditorBase
{
    Q_OBJECT

public:
    explicit CJiHeDialog(QWidget *parent = nullptr);
    ~CJiHeDialog() override;

    TextTools textTools() const override { return PlaceholderTool; }
    QTextEdit *toolTextEdit(TextTool tool) override;
    // Returns the box last noted by textEditFocusIn, and null before its first call or once that
    // box is destroyed.
    QTextEdit *currentTextEdit() const override { return m_currentTextEdit; }
    QList<MediaTarget> mediaTargets() const override;

    void clearJiHeLayout();
    void importJiHeValue(QString strJsonDir);
    void setJiHeValue(QString strJsonDir);
    void textEditFocusIn();
    void addJiHeWidget(struJiHeInfo info);
    void getJiHeWidget();
    void deleteJiHeYinPin();

    QList<QWidget *> groups() const;
    // The snapshot of the last load or getJiHeWidget call; call getJiHeWidget first to see later
    // edits.
    QList<struJiHeInfo> items() const { return itemList; }
    QString neiRongIndex() const { return m_strNeiRongIndex; }
    // Null until a plus has been clicked for the first time.
    CJiHeXuanZeDialog *chooser() const { return jiHeXuanZeDialog; }

    using MediaAnswer::importFileSucceed;

signals:
    // The index is the clicked group's one-based place at the time it was made.
    void jiHeXuanZeMuBanSignal(int muBanIndex, QString strNeiRongIndex);
    void deleteJiHeNeiRong(QString strNeiRongIndex);

public slots:
    void importFileSucceed(QString strFilePath, QString strFileName) override;
    void jiHeXuanZeMuBanSlot(int muBanIndex);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resetPage() override;
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;

private:
    void setNoAudio();

    Ui::CJiHeDialog *ui;
    FlowLayout *flowLayout = nullptr;
    QString strImageDir;
    // The picture label that waits for a file, null when none does.
    QPointer<QLabel> currentPictureLabel;
    CJiHeXuanZeDialog *jiHeXuanZeDialog = nullptr;
    QFont itemFont;
    QString m_strNeiRongIndex;
    QList<struJiHeInfo> itemList;
    QPointer<QTextEdit> m_currentTextEdit;
    // Counts the groups ever made, not those shown, to keep object names unique.
    int m_groupCounter = 0;
};
