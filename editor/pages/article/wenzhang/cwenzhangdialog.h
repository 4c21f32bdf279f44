#pragma once

#include "courserecords.h"
#include "cpageeditorbase.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QTextCursor>

#include <memory>

class CWenZhangTanKuangDialog;
class TanKuangBook;
class QTextEdit;

namespace Ui {
class CWenZhangDialog;
}

// The editor of the article pages ("wenzhang" for PC courses, "ydSpoken" for mobile ones): a
// main title, subtitle, author line and body (text blocks, optionally led by a shape, and
// picture blocks), a background picture and a source line, with pop-up marks in any of the four
// text boxes. A page is a lesson text ("kewen") or a poem ("gushi"); switching moves the page
// to the other template folder. Stored as spokeData.
class CWenZhangDialog : public CPageEditorBase
{
    Q_OBJECT

public:
    explicit CWenZhangDialog(QWidget *parent = nullptr);
    ~CWenZhangDialog() override;

    TextTools textTools() const override;
    QString textToolKey(TextTool tool) const override;
    QTextEdit *toolTextEdit(TextTool tool) override;
    QTextEdit *currentTextEdit() const override;
    QString selectedText() const override;
    void insertPopUpMark() override;
    void importText(const struKeWenZiLiao &text) override;
    QList<MediaTarget> mediaTargets() const override;

    void InitWenZhangDialog();
    void importWenZhangValue(QString strJsonDir);
    void setWenZhangValue(QString strJsonDir);
    void addTanKuangWenZhang();
    void wenZhangJieShiSlot();
    void editSelectionChanged();
    void deleteBackImg();
    void importFileSucceed(QString strFilePath) override;
    using MediaAnswer::importFileSucceed;

    CWenZhangTanKuangDialog *tanKuangDialog() const { return m_tanKuangDialog; }
    int neiRongMuBan() const { return m_iNeiRongMuBan; }
    QString backgroundName() const { return m_strBgImage; }
    QList<struWenZhangInfo> blocks() const { return m_wenZhangInfoList; }

    // The picture folder of the page's pictures, and of its background.
    static QString pictureFolder();
    static QString backgroundFolder();

public slots:
    void cursorPositonChangedZheng();
    void textEditFocusIn();

protected:
    void resetPage() override;
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void getDaBiaoTiValue();
    void getFuBiaoTiValue();
    void getZuoZheValue();
    void getZhengWenValue();
    void headingValue(QTextEdit *box, const QString &tag, struWenZhangInfo &target);
    void showVariant(int muBan);
    void switchVariant(int muBan);
    void showBackground(const QString &path, const QString &name);

    int m_iNeiRongMuBan = 1;
    Ui::CWenZhangDialog *ui;
    QPointer<QTextEdit> m_selectTextEdit;
    QString m_strSelectedText;
    struWenZhangInfo m_h1Info;
    struWenZhangInfo m_h2Info;
    struWenZhangInfo m_h3Info;
    QList<struWenZhangInfo> m_wenZhangInfoList;
    QList<struTanKuangInfo> m_tanKuangList;
    CWenZhangTanKuangDialog *m_tanKuangDialog = nullptr;
    QPointer<QTextEdit> m_currentTextEdit;
    QTextCursor m_textCursor;
    bool m_bImporting = false;
    int m_iCurTanKuangIndex = -1;
    QString m_strBgImage;   // the background's file name ("" for none)
    QString m_strBgPath;    // the file it shows
    std::unique_ptr<TanKuangBook> m_popupBook;   // the pop-ups the marks of the four boxes name
};
