#pragma once

#include "cwordpageeditor.h"
#include "rownames.h"
#include "supplementblock.h"
#include "wordrecords.h"

#include <QList>
#include <QStringList>

namespace Ui {
class CShengZiCiYuThreeDialog;
}
class QLabel;
class QLineEdit;

// Word page three: words sorted into numbered groups. "zici3" (PC courses, findData) gives each
// word an audio file and the page a column choice and a supplement pop-up; "ydCiyubiao" (its
// mobile form, cyJson) keeps numbered groups of words alone.
class CShengZiCiYuThreeDialog : public CWordPageEditor
{
    Q_OBJECT

public:
    explicit CShengZiCiYuThreeDialog(QWidget *parent = nullptr);
    ~CShengZiCiYuThreeDialog() override;

    QList<QWidget *> groupFrames();
    // The word widgets of a group, in order.
    QList<QWidget *> groupWords(QWidget *group) const;
    QLineEdit *groupNumberEdit(QWidget *group) const;
    QLabel *addWordLabel(QWidget *group) const;
    QWidget *addFenZuWidget(const struFenZuInfo &info);
    // The groups read from a page, the first screen of them at once.
    void addGroups(const QList<struFenZuInfo> &groups);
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

protected:
    void resetPage() override;
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;
    void pressed(QWidget *watched, const QString &name) override;
    FlowLayout *dragLayout(QWidget *handle) const override;

private:
    QWidget *groupOf(QObject *child) const;
    QWidget *wordArea(QWidget *group) const;
    void fitWordArea(QWidget *group, int words);
    void deleteDanGeCiYu(QWidget *word);

    Ui::CShengZiCiYuThreeDialog *ui;
    FlowLayout *m_pageLayout = nullptr;
    QList<struFenZuInfo> m_fenZuList;
    QStringList m_columnTexts;
    int m_iComboIndex = 0;
    RowNames m_groupNames;
    RowNames m_wordNames;
    SupplementBlock m_supplement;
};
