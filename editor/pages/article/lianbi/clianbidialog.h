#pragma once

#include "cpageeditorbase.h"

#include <QPointer>

class QTextEdit;

namespace Ui {
class CLianBiDialog;
}

// The editor of the writing-practice page ("lianbi"): one rich-text box holding the task, with
// blank placeholders and check boxes that the window's tools put in; stored as lbData.
class CLianBiDialog : public CPageEditorBase
{
    Q_OBJECT

public:
    explicit CLianBiDialog(QWidget *parent = nullptr);
    ~CLianBiDialog() override;

    // The window's paste-without-format and check-box tools.
    TextTools textTools() const override;
    QString textToolKey(TextTool tool) const override;
    QTextEdit *toolTextEdit(TextTool tool) override;
    QTextEdit *currentTextEdit() const override;

    QTextEdit *textEdit() const;

public slots:
    void importLianBiValue(QString strJsonDir);
    void setLianBiValue(QString strJsonDir);
    void textEditFocusIn();

protected:
    void loadPage(const QString &pageKey, const QString &dataFile) override;
    void savePage(const QString &pageKey, const QString &dataFile) override;

private:
    Ui::CLianBiDialog *ui;
    QPointer<QTextEdit> m_currentTextEdit;
};
