#pragma once

#include "cpageeditorbase.h"
#include "intropictureblock.h"
#include "rownames.h"
#include "supplementblock.h"
#include "worddrag.h"
#include "wordrecords.h"
#include "wordtextfocus.h"

#include <QFont>
#include <QList>
#include <QPointer>

namespace Ui {
class CShengZiCiYuTwoDialog;
}
class FlowLayout;
class QHBoxLayout;
class QLabel;
class QTextEdit;

// Word page two ("zici2"): word groups of a main word, related words and an audio file, with
// the supplement pop-up and the introduction picture of word page one (template variants
// "/find/find1/", "/find/find2/", "/find/find3/").
class CShengZiCiYuTwoDialog : public CPageEditorBase
{
    Q_OBJECT

public:
    explicit CShengZiCiYuTwoDialog(QWidget *parent = nullptr);
    ~CShengZiCiYuTwoDialog() override;

    TextTools textTools() const override { return ToneTool | PinYinTool; }
    QString textToolKey(TextTool tool) const override;
    QTextEdit *toolTextEdit(TextTool tool) override;
    QTextEdit *currentTextEdit() const override { return m_focus.current(); }
    QString selectedText() const override { return m_focus.selectedText(); }
    QList<MediaTarget> mediaTargets() const override;

    QList<QWidget *> rows() const;
    // The word edits of a row in row order, the main word first.
    QList<QTextEdit *> wordEdits(QWidget *row) const;
    void addCiZuWidget(const struZiCiTwoInfo &info);
    QList<struZiCiTwoInfo> collectCiZuInfo() const;

public slots:
    void clearFlowLayout();
    void importShengZiCiYuTwoValue(QString strJsonDir);
    void setShengZiCiYuTwoValue(QString strJsonDir);
    void importFileSucceed(QString strFilePath, QString strFileName) override;
    void importFileFailed(QString reason) override;
    void editSelectionChanged();

protected:
    void resetPage() override;
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTextEdit *addTextEdit(QWidget *row, const QString &text);
    void removeTextEdit(QWidget *row);
    void deleteZiCiYinPin(QWidget *row);
    QWidget *rowOf(QObject *child) const;
    QLabel *rowLabel(QWidget *row, const QString &prefix) const;
    QTextEdit *newWordEdit(QWidget *row, const QString &name, const QString &text);
    void switchVariant(int variant);

    Ui::CShengZiCiYuTwoDialog *ui;
    FlowLayout *m_flowLayout = nullptr;
    QList<struZiCiTwoInfo> m_groups;
    QPointer<QLabel> m_audioLabel;
    QString m_strFilePath;
    QString m_strFileName;
    QFont m_font;
    WordTextFocus m_focus;
    WordDrag m_drag;
    bool m_introPlaced = false;
    RowNames m_rowNames;
    IntroPictureBlock m_intro;
    SupplementBlock m_supplement;
};
