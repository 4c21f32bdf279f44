#pragma once

#include "cwordintropageeditor.h"
#include "wordrecords.h"

#include <QList>

namespace Ui {
class CShengZiCiYuTwoDialog;
}
class QTextEdit;

// Word page two ("zici2"): word groups of a main word, related words and an audio file, with
// the supplement pop-up and the introduction picture of word page one (template variants
// "/find/find1/", "/find/find2/", "/find/find3/").
class CShengZiCiYuTwoDialog : public CWordIntroPageEditor
{
    Q_OBJECT

public:
    explicit CShengZiCiYuTwoDialog(QWidget *parent = nullptr);
    ~CShengZiCiYuTwoDialog() override;

    // The word edits of a row in row order, the main word first.
    QList<QTextEdit *> wordEdits(QWidget *row) const;
    void addCiZuWidget(const struZiCiTwoInfo &info);
    QList<struZiCiTwoInfo> collectCiZuInfo();

public slots:
    void importShengZiCiYuTwoValue(QString strJsonDir);
    void setShengZiCiYuTwoValue(QString strJsonDir);
    void importFileSucceed(QString strFilePath, QString strFileName) override;

protected:
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;
    void pressed(QWidget *watched, const QString &name) override;

private:
    QTextEdit *addTextEdit(QWidget *row, const QString &text);
    void removeTextEdit(QWidget *row);
    QTextEdit *newWordEdit(QWidget *row, const QString &name, const QString &text);

    Ui::CShengZiCiYuTwoDialog *ui;
    QList<struZiCiTwoInfo> m_groups;
};
