#pragma once

#include "courserecords.h"
#include "cpageeditorbase.h"
#include "rownames.h"
#include "worddrag.h"
#include "wordrecords.h"
#include "wordtextfocus.h"

#include <QFont>
#include <QList>
#include <QPointer>

namespace Ui {
class CShengZiCiYuFourDialog;
}
class FlowLayout;
class QLabel;
class QTextEdit;

// Word page four ("zici4"): a row of new characters, each typed as the character and its
// pinyin in brackets, a picture, and explanation lines of the picture, each with an audio file.
class CShengZiCiYuFourDialog : public CPageEditorBase
{
    Q_OBJECT

public:
    explicit CShengZiCiYuFourDialog(QWidget *parent = nullptr);
    ~CShengZiCiYuFourDialog() override;

    TextTools textTools() const override { return ToneTool | PinYinTool; }
    QString textToolKey(TextTool tool) const override;
    QTextEdit *toolTextEdit(TextTool tool) override;
    QTextEdit *currentTextEdit() const override { return m_focus.current(); }
    QString selectedText() const override { return m_focus.selectedText(); }
    QList<MediaTarget> mediaTargets() const override;

    QList<QWidget *> cells() const;
    QList<QWidget *> lines() const;
    FlowLayout *characterLayout() const { return m_characterLayout; }
    QWidget *addShengZiWidget(const struZiCiInfo &info);
    QWidget *addTuPianJieShiWidget(const struCiYuYinPin &line);
    // The lines (page form, kept when they hold text or audio) and the characters (font, py).
    void getZiCiFourList();
    QList<struCiYuYinPin> explanationList() const { return m_explanationList; }
    QList<struZiCiInfo> characterList() const { return m_characterList; }

public slots:
    void clearShengZiCiYuFourLayout();
    void importShengZiCiYuFourValue(QString strJsonDir);
    void setShengZiCiYuFourValue(QString strJsonDir);
    void importFileSucceed(QString strFilePath, QString strFileName) override;
    void importFileFailed(QString reason) override;
    void editSelectionChanged();

protected:
    void resetPage() override;
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void deleteItemWidget(QWidget *item);
    void deleteBeiJingTuPian();
    void deleteJieShiYinPin(QWidget *line);
    QLabel *childLabel(QWidget *item, const QString &prefix) const;
    QList<QWidget *> itemsOf(FlowLayout *layout) const;
    QTextEdit *newEdit(QWidget *parent, const QString &name, int pointSize);

    Ui::CShengZiCiYuFourDialog *ui;
    FlowLayout *m_characterLayout = nullptr;
    FlowLayout *m_lineLayout = nullptr;
    WordTextFocus m_focus;
    QString m_strFilePath;
    QString m_strFileName;
    QPointer<QLabel> m_audioLabel;
    QPointer<QLabel> m_audioDeleteLabel;
    QFont m_font;
    QList<struCiYuYinPin> m_explanationList;
    QList<struZiCiInfo> m_characterList;
    WordDrag m_drag;
    RowNames m_cellNames;
    RowNames m_lineNames;
};
