#pragma once

#include "courserecords.h"
#include "cpageeditorbase.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTextCursor>

#include <memory>

class CTianKongTwoTanKuangDialog;
class TanKuangBook;
class QTextEdit;

namespace Ui {
class CTianKongTwoDialog;
}

// The editor of the fill-in text pages ("wNull1", "wNull2"): one text in which selected words
// become answers (gaps for the pupil) and pop-up marks open explanation boxes. The page is
// stored as blocks (one per paragraph) in page form, each with the pop-ups of its marks.
class CTianKongTwoDialog : public CPageEditorBase
{
    Q_OBJECT

public:
    explicit CTianKongTwoDialog(QWidget *parent = nullptr);
    ~CTianKongTwoDialog() override;

    // pinyin, dot, tone, space placeholder, paste without format and pop-up marks.
    TextTools textTools() const override;
    QString textToolKey(TextTool tool) const override;
    QTextEdit *toolTextEdit(TextTool tool) override;
    QTextEdit *currentTextEdit() const override;
    QString selectedText() const override;
    void insertPopUpMark() override;
    // The (switched-off) background picture is asked for with "wNull1".
    QList<MediaTarget> mediaTargets() const override;

    CTianKongTwoTanKuangDialog *tanKuangDialog() const { return m_tanKuangDialog; }
    QTextEdit *textEdit() const;
    // The blocks of the last save (or load).
    QList<struWenZhangInfo> blocks() const { return wenZhangInfoList; }

    // One block per paragraph of the text in page form, with the pop-ups of its marks.
    void collectWenZhangInfo();

public slots:
    void importTianKongTwoValue(QString strJsonDir);
    void setTianKongTwoValue(QString strJsonDir);
    void editSelectionChanged();
    void cursorPositonChangedZheng();
    void tianKongJieShiSlot();
    void textEditFocusIn();
    void importFileSucceed(QString filePath, QString fileName) override;

protected:
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void insertDaAnMark();
    void deleteBackgroundImage();
    void clearTextFormat();

    Ui::CTianKongTwoDialog *ui;
    QFont textFont;
    QPointer<QTextEdit> m_currentTextEdit;
    bool bInserting = false;
    QString strSelectedText;
    QTextCursor workCursor;
    CTianKongTwoTanKuangDialog *m_tanKuangDialog = nullptr;
    QList<struTanKuangInfo> tianKongJieShiList;
    QList<struWenZhangInfo> wenZhangInfoList;
    QString strBgImage;
    std::unique_ptr<TanKuangBook> m_popupBook;   // the pop-ups the marks of the text name
};
