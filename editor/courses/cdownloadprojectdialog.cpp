#include "cdownloadprojectdialog.h"
#include "popuplook.h"
#include "ui_cdownloadprojectdialog.h"

#include "coursefiledialogs.h"
#include "editorglobals.h"
#include "projectcourserecord.h"

#include <QDir>
#include <QEvent>
#include <QStandardPaths>

CDownloadProjectDialog::CDownloadProjectDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::CDownloadProjectDialog)
{
    initCoursesResources();
    ui->setupUi(this);
    PopupLook::apply(this, ui->widget_bg);
    ui->label_popup_close->installEventFilter(this);
    ui->label->installEventFilter(this);
    ui->label_queren->installEventFilter(this);
}

CDownloadProjectDialog::~CDownloadProjectDialog()
{
    delete ui;
}

void CDownloadProjectDialog::InitDialog(QString title, QString hint, int mode)
{
    ui->label_title->setText(title);
    ui->label_lujing_title->setText(hint);
    g_dialogConfirmed = false;
    if (mode == 1)
        ui->lineEdit->setText(QDir::currentPath());
    else
        ui->lineEdit->clear();
}

bool CDownloadProjectDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    if (watched == ui->label_popup_close) {
        reject();
    } else if (watched == ui->label) {
        const QString start = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        const QString folder = CourseFileDialogs::getExistingDirectory(this, tr("请选择保存路径"), start);
        if (!folder.isEmpty())
            ui->lineEdit->setText(folder);
    } else if (watched == ui->label_queren) {
        if (ui->lineEdit->text().isEmpty())
            return false;
        strCurProjectPath = ui->lineEdit->text() + QLatin1Char('/') + projectCourse.name;
        g_dialogConfirmed = true;
        reject();
    }
    return false;
}
