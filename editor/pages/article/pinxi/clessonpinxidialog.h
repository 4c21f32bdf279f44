#pragma once

#include "cpageeditorbase.h"
#include "pinxirecords.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>

#include <memory>

class CPinXiJieXiInfoDialog;
class PinXiBook;
class QLabel;
class QTextEdit;

namespace Ui {
class CLessonPinXiDialog;
}

// The editor of the text appreciation pages ("pinxi", "pinxi2", "ydPinxi", "ydShigepinxi"):
// a title, subtitle, author line, body and source line, with annotation icons of eighteen kinds,
// underlined sentences and red words placed in the text, each carrying content that the
// annotation pop-up edits. The page is stored as paragraphs of page markup (szData).
class CLessonPinXiDialog : public CPageEditorBase
{
    Q_OBJECT

public:
    explicit CLessonPinXiDialog(QWidget *parent = nullptr);
    ~CLessonPinXiDialog() override;

    // The window's pinyin, tone, paste, placeholder ("ydPinxi", "ydShigepinxi") and check-box
    // ("pinxi", "pinxi2") tools act on the text box being edited.
    TextTools textTools() const override;
    QString textToolKey(TextTool tool) const override;
    QTextEdit *toolTextEdit(TextTool tool) override;
    QTextEdit *currentTextEdit() const override;
    QString selectedText() const override;
    // The lesson text import: the title box takes kw_name (title when there is none), the body
    // the text, both as plain text.
    void importText(const struKeWenZiLiao &text) override;
    QList<MediaTarget> mediaTargets() const override;

    CPinXiJieXiInfoDialog *pinXiJieXiDialog() const { return m_pinXiJieXiDialog; }
    // The paragraphs of the last load or save.
    QList<struPinXiTxt> paragraphs() const { return m_pinXiTxtList; }

    void addPinXiIcon(const QString &labelName);
    void addUnderLine();
    void addRedWord();

public slots:
    void editSelectionChanged();
    void cursorPositonChangedZheng();
    void setKeWenPinXiValue(QString strJsonDir);
    void importKeWenPinXiValue(QString strJsonDir);
    QStringList getTextEditValue(QString strHtmlText, QString strDuanLuo);
    void textEditFocusIn();

protected:
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setTextEditValue();
    QList<QTextEdit *> boxes() const;
    void showPopUp(const QString &kind, int number, int duanLuo);
    // The selection's HTML between its fragment marks.
    QString selectedFragment() const;
    void insertMarked(const QString &html);
    // The text of the selection (its pictures left alone) takes format as well, with the
    // marker picture html after it: the marks within keep their places and pictures.
    void markInPlace(const QTextCharFormat &format, const QString &html);

    Ui::CLessonPinXiDialog *ui;
    QPointer<QTextEdit> m_currentTextEdit;
    CPinXiJieXiInfoDialog *m_pinXiJieXiDialog = nullptr;
    QTextCursor m_textCursor;
    bool m_bImporting = false;
    QString m_strSelectedText;
    QList<struPinXiIconTxt> m_struPinXiIconTxtList;
    QList<struPinXiMarkTxt> m_redArrList;
    QList<struPinXiMarkTxt> m_underLineArrList;
    QList<struPinXiTxt> m_pinXiTxtList;
    int m_iDuanLuo = 0;
    QString m_strFooter;
    QList<struPinXiMarkTxt> m_redWorkList;
    QList<struPinXiMarkTxt> m_lineWorkList;
    std::unique_ptr<PinXiBook> m_popupBook;   // the pop-ups the marks of the four boxes name
};
