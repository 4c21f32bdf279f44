#pragma once

#include "courserecords.h"
#include "cpageeditorbase.h"
#include "intropictureblock.h"
#include "rownames.h"
#include "supplementblock.h"
#include "worddrag.h"
#include "wordtextfocus.h"

#include <QFont>
#include <QList>
#include <QPointer>

namespace Ui {
class CShengZiCiYuOneDialog;
}
class FlowLayout;
class QLabel;

// Word page one ("zici1"): words, each with a picture and an audio file, a supplement pop-up
// and an introduction picture on the left or the right of the page (template variants
// "/fight/fight1/" none, "/fight/fight2/" right, "/fight/fight3/" left).
class CShengZiCiYuOneDialog : public CPageEditorBase
{
    Q_OBJECT

public:
    explicit CShengZiCiYuOneDialog(QWidget *parent = nullptr);
    ~CShengZiCiYuOneDialog() override;

    TextTools textTools() const override { return ToneTool | PinYinTool; }
    QString textToolKey(TextTool tool) const override;
    QTextEdit *toolTextEdit(TextTool tool) override;
    QTextEdit *currentTextEdit() const override { return m_focus.current(); }
    QString selectedText() const override { return m_focus.selectedText(); }
    QList<MediaTarget> mediaTargets() const override;
    void importFileSucceed(QString strFilePath, QString strFileName) override;
    void importFileFailed(QString reason) override;

    QList<QWidget *> rows() const;
    void addCiZuWidget(const struZiCiInfo &info);

public slots:
    void clearFlowLayout();
    void importShengZiCiYuOneValue(QString strJsonDir);
    void setShengZiCiYuOneValue(QString strJsonDir);
    void deleteZiCiImageSlot(QString strType);
    void deleteYinPinSlot();
    void deleteCiZuWidget();
    void editSelectionChanged();

protected:
    void resetPage() override;
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setCurrentCiZuWidget(QWidget *row);
    QWidget *rowOf(QObject *child) const;
    void switchVariant(int variant);

    Ui::CShengZiCiYuOneDialog *ui;
    FlowLayout *m_flowLayout = nullptr;
    QList<struZiCiInfo> m_ziCiList;
    QPointer<QWidget> m_currentRow;
    QPointer<QLabel> m_pictureLabel;
    QPointer<QLabel> m_pictureDeleteLabel;
    QPointer<QLabel> m_audioLabel;
    QPointer<QLabel> m_audioDeleteLabel;
    QString m_strCurrentImage;
    QString m_strFileName;
    QFont m_font;
    WordTextFocus m_focus;
    WordDrag m_drag;
    bool m_introPlaced = false;
    RowNames m_rowNames;
    IntroPictureBlock m_intro;
    SupplementBlock m_supplement;
};
