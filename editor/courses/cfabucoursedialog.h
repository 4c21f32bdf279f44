#pragma once

#include <QDialog>

namespace Ui {
class CFaBuCourseDialog;
}

// The publish confirmation. It shows no course data: confirming ends it accepted; cancelling,
// the close mark and Escape end it rejected.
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
