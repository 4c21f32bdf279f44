/*
 * Asks for the folder a project is saved in and leaves the answer in the global strCurProjectPath.
 * InitDialog prepares the texts and the proposed folder, presses on labels arrive in eventFilter,
 * and a confirm sets the path before accept() closes the box. In the web build the form keeps its
 * own texts, and the path is stored without the project's folder.
 */
#include "cdownloadprojectdialog.h"
#include "popuplook.h"
#include "ui_cdownloadprojectdialog.h"

#include "coursefiledialogs.h"
#include "editorglobals.h"
#include "folderchoice.h"
#ifndef VEMO_COURSES_WEB
#include "projectcourserecord.h"
#endif

#include <QDir>
#include <QEvent>
#include <QFileInfo>

CDownloadProjectDialog::CDownloadProjectDialog(QWidget *parent)
    : QDialog(parent), ui(new Ui::CDownloadProjectDialog)
{
#ifndef VEMO_COURSES_WEB
    initCoursesResources();   // the web shell's pictures come from its resource library
#endif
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
#ifdef VEMO_COURSES_WEB
    // The web shell's build keeps the form's texts and empty field; it only clears the answer.
    Q_UNUSED(title)
    Q_UNUSED(hint)
    Q_UNUSED(mode)
    setResult(QDialog::Rejected);
    return;
#endif
    ui->label_title->setText(title);
    ui->label_lujing_title->setText(hint);
    // Clears the result of an earlier run, so an old Accepted is not taken for a new answer.
    setResult(QDialog::Rejected);
    m_mode = mode;
    // Mode 1 proposes a folder here and remembers the confirmed one in eventFilter; other modes
    // start empty and remember nothing.
    if (mode == 1)
        ui->lineEdit->setText(FolderChoice::proposed(FolderChoice::Projects));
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
        const QString typed = ui->lineEdit->text().trimmed();
        const QString start =
            !typed.isEmpty() && QFileInfo(typed).isDir() ? typed : FolderChoice::boxStart(FolderChoice::Projects);
        const QString folder = CourseFileDialogs::getExistingDirectory(this, tr("请选择保存路径"), start);
        // A cancelled chooser returns an empty string, and the field keeps its text.
        if (!folder.isEmpty())
            ui->lineEdit->setText(folder);
    } else if (watched == ui->label_queren) {
        // Without a folder the press is ignored and the box stays open.
        if (ui->lineEdit->text().isEmpty())
            return false;
#ifdef VEMO_COURSES_WEB
        strCurProjectPath = ui->lineEdit->text();   // the caller adds the project's folder
#else
        // projectCourse must already be the project to save, as its name becomes the last part of
        // the path.
        strCurProjectPath = ui->lineEdit->text() + QLatin1Char('/') + projectCourse.name;
        if (m_mode == 1)
            FolderChoice::remember(FolderChoice::Projects, ui->lineEdit->text());
#endif
        accept();
    }
    return false;
}
