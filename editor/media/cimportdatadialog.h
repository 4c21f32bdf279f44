#pragma once

#include <QDialog>
#include <QCompleter>
#include <QPointer>

namespace Ui {
class CImportDataDialog;
}

class QButtonGroup;

// "数据导入": fetches a lesson text ("课文", by its lesson name) or a material ("资料", by its
// title) from the platform, narrowed by grade and term, with the server's names offered as the
// teacher types. "确认" stores the first matching row in g_importDataInfo and ends the box
// accepted; a close ends it rejected. The editor window makes it once and calls
// InitDialog before every run. Typed text reaches the platform only escaped; the grade filter
// is made of the combo positions, digits only.
class CImportDataDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CImportDataDialog(QWidget *parent = nullptr);
    ~CImportDataDialog() override;

    // Clears the title field; kind, grade, term and the error labels stay.
    void InitDialog();
    // The grade filter: the grade position followed by the term position ("全部" counts 0),
    // "" while the grade is "全部".
    QString gradeFilter() const;
    // The names the title field offers now.
    QCompleter *titleCompleter() const { return m_completer; }

public slots:
    void lineEditTextChanged(QString textChanged);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void importRow();

    Ui::CImportDataDialog *ui;
    QButtonGroup *m_kindGroup;
    QPointer<QCompleter> m_completer;
};
