#pragma once

#include <QDialog>

namespace Ui {
class CDownloadProjectDialog;
}

// Asks for the folder in which a course's project folder is to be kept or found. It only
// collects the folder: a confirm sets strCurProjectPath (the folder and the current course's
// name) and ends the dialog accepted; the close mark and Escape end it rejected.
class CDownloadProjectDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CDownloadProjectDialog(QWidget *parent = nullptr);
    ~CDownloadProjectDialog() override;

    // Mode 1 (where to keep a project) proposes the projects folder (FolderChoice) and remembers
    // the folder confirmed; any other mode starts with an empty field.
    void InitDialog(QString title, QString hint, int mode);

    Ui::CDownloadProjectDialog *form() const { return ui; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Ui::CDownloadProjectDialog *ui;
    int m_mode = 0;
};
