#pragma once

#include "cpageeditorbase.h"
#include "picturerecords.h"

#include <QFont>
#include <QPointer>
#include <QTextEdit>
#include <QString>
#include <QStringList>

#include <memory>

class RowDrag;

namespace Ui {
class CTeachTargetDialog;
}

class FlowLayout;
class QComboBox;

// The teaching goals page of PC courses ("mubiao", "mubiao2"): goal rows of rich text with a
// category each, reordered by dragging, and one goal picture. Data: mb_data
// (TeachTargetPageFile).
class CTeachTargetDialog : public CPageEditorBase
{
    Q_OBJECT

public:
    explicit CTeachTargetDialog(QWidget *parent = nullptr);
    ~CTeachTargetDialog() override;

    TextTools textTools() const override { return PlaceholderTool | PasteTool | GreyPinYinTools; }
    QString textToolKey(TextTool tool) const override;
    QTextEdit *toolTextEdit(TextTool tool) override;
    QTextEdit *currentTextEdit() const override { return m_currentTextEdit; }
    QList<MediaTarget> mediaTargets() const override;

    void clearTeachTargetLayout();
    void textEditFocusIn();
    void addTargetWidget(QString strHtml, int category);
    void removeTargetWidgets();

    QList<QWidget *> rows() const;
    // What the rows hold: each goal in the page form with the category its combo box shows.
    QList<struTeachTarget> goals() const;
    QString picturePath() const { return strImagePath; }
    // Where a row dropped at the y of the row area lands (rows of 90 pixels); negative above it.
    static int dropIndex(int y) { return y / 90; }

    using MediaAnswer::importFileSucceed;

public slots:
    void importFileSucceed(QString strImage) override;
    void textAreaChanged();
    void textChanged(QString strText);
    void teachTargetConfirm();
    void setTeachTargetValue(QString strJsonDir);
    void importTeachTargetValue(QString strJsonDir);
    void setTextEditHeight(QTextEdit *curTextEdit);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resetPage() override;
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;

private:
    QWidget *addRow(const QString &html, int category, bool loaded);
    void showNoPicture();

    Ui::CTeachTargetDialog *ui;
    QStringList categoryList;
    FlowLayout *flowLayout = nullptr;
    QFont itemFont;
    QPointer<QComboBox> currentComboBox;
    int iCurrentCategory = -1;
    std::unique_ptr<RowDrag> m_drag;
    QPointer<QWidget> currentDeleteButton;
    QString strImagePath;
    // The picture as the data file stores it ("../imgData/<name>", "" for none).
    QString m_picture;
    QPointer<QTextEdit> m_currentTextEdit;
    int m_rowCounter = 0;
};
