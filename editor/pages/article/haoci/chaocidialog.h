#pragma once

#include "courserecords.h"
#include "cpageeditorbase.h"

#include <QFont>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

class CHaoCiJieXiDialog;
class FlowLayout;
class QTextEdit;

namespace Ui {
class CHaoCiDialog;
}

// The editor of the good-words page ("nice"): a grid of word cards, each a word (characters may
// carry their pinyin in brackets) with an analysis the pop-up edits; cards are added, deleted
// and reordered by dragging their handle. A word with an analysis is stored as a red word
// naming its identity (ni_data).
class CHaoCiDialog : public CPageEditorBase
{
    Q_OBJECT

public:
    explicit CHaoCiDialog(QWidget *parent = nullptr);
    ~CHaoCiDialog() override;

    // The window's pinyin and tone tools act on the word box whose selection changed last.
    TextTools textTools() const override;
    QString textToolKey(TextTool tool) const override;
    QTextEdit *toolTextEdit(TextTool tool) override;
    QTextEdit *currentTextEdit() const override;
    QList<MediaTarget> mediaTargets() const override;

    void addHaoCiWidget(QString strIndex, QString strWord);
    void getWordJsonList();
    void clearFlowLayout();

    CHaoCiJieXiDialog *haoCiJieXiDialog() const { return m_haoCiJieXiDialog; }
    FlowLayout *flowLayout() const { return m_flowLayout; }
    // The cards' identities and words, in grid order.
    QStringList identities() const;
    QStringList words() const;
    QStringList wordJsonList() const { return m_wordJsonList; }
    // The grid position the last drag asked for.
    int targetIndex() const { return m_iTargetIndex; }

    // The cells a drag's release position is read in.
    static constexpr int kCellWidth = 471;
    static constexpr int kCellHeight = 51;
    // The grid position of a release point in the grid's frame; negative before the first card.
    static int targetIndexAt(const QPoint &point);

public slots:
    void importHaoCiValue(QString strJsonDir);
    void setHaoCiValue(QString strJsonDir);
    void editSelectionChanged();

protected:
    void resetPage() override;
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // An identity no card, no analysis and nothing in alsoTaken carries.
    QString newIdentity(const QSet<QString> &alsoTaken = {}) const;
    QWidget *cardOf(QObject *child) const;
    void deleteCard(QWidget *card);

    Ui::CHaoCiDialog *ui;
    FlowLayout *m_flowLayout = nullptr;
    QList<struTanKuangInfo> m_haoCiJieXiList;
    QStringList m_wordJsonList;
    QFont m_font;
    QPointer<QWidget> m_dragWidget;
    bool m_bDragging = false;
    int m_iFromIndex = -1;
    int m_iTargetIndex = -1;
    CHaoCiJieXiDialog *m_haoCiJieXiDialog = nullptr;
    QPointer<QTextEdit> m_currentTextEdit;
    int m_cardCounter = 0;
};
