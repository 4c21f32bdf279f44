#pragma once

#include "cpageeditorbase.h"
#include "newcharrecords.h"

#include <QFont>
#include <QPointer>
#include <QTextEdit>

class CDaKaiLianJieDialog;
class FlowLayout;
class QFrame;
class QLabel;

namespace Ui {
class CShengZiShiZiBiaoDialog;
}

// The character table page (page keys "shizibiao" and "ydShizibiao"): groups of character rows,
// each row with a sequence number, the characters with their readings, and an optional link to
// another page of the course, picked in the window's link picker. The window's pinyin and tone
// tools act on the character field whose selection changed last.
class CShengZiShiZiBiaoDialog : public CPageEditorBase
{
    Q_OBJECT

public:
    explicit CShengZiShiZiBiaoDialog(QWidget *parent = nullptr);
    ~CShengZiShiZiBiaoDialog() override;

    TextTools textTools() const override { return ToneTool | PinYinTool; }
    QString textToolKey(TextTool tool) const override;
    QTextEdit *toolTextEdit(TextTool tool) override;
    QTextEdit *currentTextEdit() const override { return m_currentTextEdit.data(); }
    QString selectedText() const override { return m_strSelectText; }
    void unitsChanged() override { refreshDaKaiLianJie(); }

    void clearShengZiShiZiBiaoLayout();
    void refreshDaKaiLianJie();
    void addShiZiFenZu(const struShiZiFenZu &group, bool fromFile);
    void addShiZiHang(const struShiZiHang &row, bool fromFile);
    void collectShiZiBiaoValue();
    const QList<struShiZiFenZu> &groups() const { return m_fenZuList; }
    const QList<struShiZiLianJie> &links() const { return m_lianJieList; }
    CDaKaiLianJieDialog *linkPicker() const { return m_pDaKaiLianJieDialog; }
    FlowLayout *groupLayout() const { return m_fenZuLayout; }

public slots:
    void editSelectionChanged();
    void daKaiLianJieSlot();
    void setKeWenLianJieSlot(struKeWenNeiRongInfo keWenNeiRongInfo);
    void importShengZiShiZiBiaoValue(QString strJsonDir);
    void setShengZiShiZiBiaoValue(QString strJsonDir);

protected:
    void resetPage() override { clearShengZiShiZiBiaoLayout(); }
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void selectFenZuLayout();
    void deleteCurrentWidget();
    void showDeleteLianJie();
    QString linkUrlOf(const QString &labelName) const;
    void removeLianJie(const QString &key);

    Ui::CShengZiShiZiBiaoDialog *ui;
    FlowLayout *m_fenZuLayout = nullptr;
    QList<struShiZiFenZu> m_fenZuList;
    QList<struShiZiLianJie> m_lianJieList;
    QPointer<QWidget> m_currentRowContainer;   // also the widget marked for deletion
    FlowLayout *m_currentRowLayout = nullptr;
    QString m_strLastGroup;                   // "<stamp>_<number>" of the group built last
    QString m_strClickedGroup;
    QPointer<QFrame> m_clickedFrame;
    QPointer<QTextEdit> m_currentTextEdit;
    QString m_strSelectText;
    CDaKaiLianJieDialog *m_pDaKaiLianJieDialog = nullptr;
    QPointer<QLabel> m_clickedLinkLabel;
    QString m_strClickedLinkName;
    QFont m_font;
    int m_groupCounter = 0;
    int m_rowCounter = 0;
};
