#pragma once

#include "courserecords.h"
#include "cwordpageeditor.h"
#include "rownames.h"
#include "wordrecords.h"

#include <QList>

namespace Ui {
class CShengZiCiYuFourDialog;
}
class QTextEdit;

// Word page four ("zici4"): a row of new characters, each typed as the character and its
// pinyin in brackets, a picture, and explanation lines of the picture, each with an audio file.
class CShengZiCiYuFourDialog : public CWordPageEditor
{
    Q_OBJECT

public:
    explicit CShengZiCiYuFourDialog(QWidget *parent = nullptr);
    ~CShengZiCiYuFourDialog() override;

    QList<QWidget *> cells();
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

protected:
    void resetPage() override;
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;
    void pressed(QWidget *watched, const QString &name) override;
    FlowLayout *dragLayout(QWidget *) const override { return m_characterLayout; }

private:
    void deleteBeiJingTuPian();
    QTextEdit *newEdit(QWidget *parent, const QString &name, int pointSize);

    Ui::CShengZiCiYuFourDialog *ui;
    FlowLayout *m_characterLayout = nullptr;
    FlowLayout *m_lineLayout = nullptr;
    QList<struCiYuYinPin> m_explanationList;
    QList<struZiCiInfo> m_characterList;
    RowNames m_cellNames;
    RowNames m_lineNames;
};
