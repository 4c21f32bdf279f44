#pragma once

#include "cpageeditorbase.h"
#include "rownames.h"
#include "supplementblock.h"
#include "worddrag.h"
#include "wordrecords.h"
#include "wordtextfocus.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QStringList>

namespace Ui {
class CShengZiCiYuThreeDialog;
}
class FlowLayout;
class QLabel;
class QLineEdit;
class QTextEdit;

// Word page three: words sorted into numbered groups. "zici3" (PC courses, findData) gives each
// word an audio file and the page a column choice and a supplement pop-up; "ydCiyubiao" (its
// mobile form, cyJson) keeps numbered groups of words alone.
class CShengZiCiYuThreeDialog : public CPageEditorBase
{
    Q_OBJECT

public:
    explicit CShengZiCiYuThreeDialog(QWidget *parent = nullptr);
    ~CShengZiCiYuThreeDialog() override;

    TextTools textTools() const override { return ToneTool | PinYinTool; }
    QString textToolKey(TextTool tool) const override;
    QTextEdit *toolTextEdit(TextTool tool) override;
    QTextEdit *currentTextEdit() const override { return m_focus.current(); }
    QString selectedText() const override { return m_focus.selectedText(); }
    QList<MediaTarget> mediaTargets() const override;

    QList<QWidget *> groupFrames() const;
    // The word widgets of a group, in order.
    QList<QWidget *> groupWords(QWidget *group) const;
    QLineEdit *groupNumberEdit(QWidget *group) const;
    QLabel *addWordLabel(QWidget *group) const;
    QWidget *addFenZuWidget(const struFenZuInfo &info);
    QWidget *addDanGeCiYuWidget(QWidget *group, const struCiYuYinPin &word);
    // The groups as the save writes them: numbered by their edits, sorted by number.
    QList<struFenZuInfo> getFenZuList();

public slots:
    void clearShengZiCiYuThreeLayout();
    void importShengZiCiYuThreeValue(QString strJsonDir);
    void importYdShengZiCiYuThreeValue(QString strJsonDir);
    void setShengZiCiYuThreeValue(QString strJsonDir);
    void setYdShengZiCiYuThreeValue(QString strJsonDir);
    void importFileSucceed(QString strFilePath, QString strFileName) override;
    void importFileFailed(QString reason) override;
    void editSelectionChanged();

protected:
    void resetPage() override;
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *groupOf(QObject *child) const;
    QWidget *wordArea(QWidget *group) const;
    void fitWordArea(QWidget *group, int words);
    void deleteDanGeCiYu(QWidget *word);
    void deleteFenZu(QWidget *group);
    void deleteDanGeYinPin(QWidget *word);
    QLabel *wordLabel(QWidget *word, const QString &prefix) const;

    Ui::CShengZiCiYuThreeDialog *ui;
    FlowLayout *m_pageLayout = nullptr;
    QPointer<QLabel> m_audioLabel;
    QPointer<QLabel> m_audioDeleteLabel;
    QString m_strFilePath;
    QString m_strFileName;
    WordTextFocus m_focus;
    QFont m_font;
    QList<struFenZuInfo> m_fenZuList;
    QStringList m_columnTexts;
    int m_iComboIndex = 0;
    WordDrag m_drag;
    RowNames m_groupNames;
    RowNames m_wordNames;
    SupplementBlock m_supplement;
};
