#pragma once

#include <QDialog>

namespace Ui {
class CFaBuCourseDialog;
}

// The publish confirmation. It shows no course data: confirming sets g_dialogConfirmed,
// cancelling or closing clears it, and the dialog always ends rejected.
class CFaBuCourseDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CFaBuCourseDialog(QWidget *parent = nullptr);
    ~CFaBuCourseDialog() override;

    // Called before each run; the courses to publish are in faBuProjectCourseList.
    void prepareDialog();

    Ui::CFaBuCourseDialog *form() const { return ui; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Ui::CFaBuCourseDialog *ui;
};
