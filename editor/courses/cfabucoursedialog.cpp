/*
 * Turns mouse presses on three labels into the dialog's result: the constructor installs the
 * dialog as event filter on each label, and eventFilter ends the run with accept or reject.
 */
#include "cfabucoursedialog.h"
#include "popuplook.h"
#include "ui_cfabucoursedialog.h"

#include "coursesglobals.h"
#include "projectcourserecord.h"

#include <QEvent>
#include <QtDebug>

CFaBuCourseDialog::CFaBuCourseDialog(QWidget *parent) : QDialog(parent), ui(new Ui::CFaBuCourseDialog)
{
    initCoursesResources();
    ui->setupUi(this);
    // Room for the shadow.
    ui->gridLayout->setContentsMargins(5, 5, 5, 5);
    ui->label_popup_close->installEventFilter(this);
    ui->label_queren->installEventFilter(this);
    ui->label_quxiao->installEventFilter(this);
    PopupLook::apply(this, ui->widget_bg);
}

CFaBuCourseDialog::~CFaBuCourseDialog()
{
    delete ui;
}

void CFaBuCourseDialog::prepareDialog()
{
    qDebug() << "faBuProjectCourseList:" << faBuProjectCourseList.size();
}

// Only the event type is tested, so any mouse button counts. Returning false even after accept or
// reject lets the label still receive the press.
bool CFaBuCourseDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    if (watched == ui->label_queren)
        accept();
    else if (watched == ui->label_quxiao || watched == ui->label_popup_close)
        reject();
    return false;
}
