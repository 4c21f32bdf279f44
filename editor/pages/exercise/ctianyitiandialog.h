#pragma once

#include "cpageeditorbase.h"
#include "exerciserecords.h"

#include <QFont>
#include <QList>
#include <QPointer>

class FlowLayout;
class QTextEdit;

namespace Ui {
class CTianYiTianDialog;
}

// The editor of the fill-one-fill page ("tianyitian"): cards of two words, in each a part made
// a blank (shown blue) and offered among the card's options; the blanks of the whole page are
// drawn as a character grid or a pinyin grid.
class CTianYiTianDialog : public CPageEditorBase
{
    Q_OBJECT

public:
    explicit CTianYiTianDialog(QWidget *parent = nullptr);
    ~CTianYiTianDialog() override;

    void clearFlowLayout();
    // Makes one card from a record (its words in page form, their answers and the options).
    void addCiYuWidget(const struTianYiTianInfo &card);
    // The cards as they stand, in layout order.
    QList<struTianYiTianInfo> getTianYiTianInfo() const;
    // The selection of the focused word field becomes a blank and joins the card's options.
    void setTianKongXiang();

    // The window's pinyin and tone tools act on the word field chosen last.
    TextTools textTools() const override { return ToneTool | PinYinTool; }
    QString textToolKey(TextTool tool) const override;

    int style() const { return m_style; }
    int cardCount() const;
    QTextEdit *currentTextEdit() const override;
    QString selectedText() const override;

public slots:
    void importTianYiTianValue(QString strJsonDir);
    void setTianYiTianValue(QString strJsonDir);
    void editSelectionChanged();

protected:
    void resetPage() override;
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setStyle(int style);

    Ui::CTianYiTianDialog *ui;
    FlowLayout *m_cardLayout = nullptr;
    QList<struTianYiTianInfo> m_cards;
    int m_style = 0;
    QFont m_cardFont;
    QPointer<QTextEdit> m_focusedField;
    QString m_selectedText;
    QPointer<QTextEdit> m_optionsField;
    int m_cardCounter = 0;
};
