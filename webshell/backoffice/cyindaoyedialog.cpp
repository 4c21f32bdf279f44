#include "cyindaoyedialog.h"
#include "ui_cyindaoyedialog.h"

#include "backofficeglobals.h"
#include "cdownloadprojectdialog.h"
#include "cmethodjiexi.h"
#include "dialogrunner.h"
#include "directdatabase.h"
#include "editorglobals.h"
#include "frmmessageboxdialog.h"
#include "picturelabel.h"
#include "webshellglobals.h"

#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

const QString kFontFamily = QStringLiteral("微软雅黑");

// A file name from the database used in a style sheet address only when it is a plain name
// that cannot end or leave the address.
bool plainPictureName(const QString &name)
{
    static const QRegularExpression bad(QStringLiteral("[/\\\\\"'();\\n\\r]"));
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(bad);
}

bool plainFolderName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
            && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QString canonicalOrClean(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

} // namespace

CYinDaoYeDialog::CYinDaoYeDialog(QWidget *parent) : QDialog(parent), ui(new Ui::CYinDaoYeDialog)
{
    ui->setupUi(this);
    m_font13 = QFont(kFontFamily, 13);
    m_font12 = QFont(kFontFamily, 12);
    m_font = QFont(kFontFamily);
}

CYinDaoYeDialog::~CYinDaoYeDialog()
{
    delete m_pDownloadProjectDialog.data();
    delete ui;
}

int CYinDaoYeDialog::projectIdOf(const QString &objectName)
{
    const int underscore = objectName.lastIndexOf(QLatin1Char('_'));
    if (underscore < 0)
        return -1;
    bool ok = false;
    const int id = objectName.mid(underscore + 1).toInt(&ok);
    return ok && id >= 0 ? id : -1;
}

QWidget *CYinDaoYeDialog::cardOf(int projectId) const
{
    const QList<QFrame *> frames = ui->scrollAreaWidgetContents->findChildren<QFrame *>();
    for (QFrame *frame : frames) {
        if (frame->objectName().startsWith(QLatin1String("widget_card_")) && projectIdOf(frame->objectName()) == projectId)
            return frame;
    }
    return nullptr;
}

void CYinDaoYeDialog::addProjectCard(const struProjectCourse &course)
{
    m_listProjectCourse.append(course);
    if (!m_pCardLayout) {
        auto *layout = new QVBoxLayout(ui->scrollAreaWidgetContents);
        layout->setAlignment(Qt::AlignTop);
        m_pCardLayout = layout;
    }
    const QString id = QString::number(course.project_id);
    auto *card = new QFrame(ui->scrollAreaWidgetContents);
    card->setObjectName(QStringLiteral("widget_card_") + id);
    card->setStyleSheet(QStringLiteral("QFrame#widget_card_%1{border:1px solid #dcdcdc;}").arg(id));
    auto *row = new QHBoxLayout(card);
    auto part = [&](const char *prefix, QWidget *widget) {
        widget->setObjectName(QLatin1String(prefix) + id);
        return widget;
    };
    auto *picture = part("label_tupian_", new QLabel(card));
    picture->setFixedSize(106, 136);
    auto *pic = part("label_pic_", new QLabel(picture));
    pic->setGeometry(0, 0, 106, 136);
    row->addWidget(picture);
    auto *texts = new QVBoxLayout;
    auto *name = static_cast<QLabel *>(part("label_kcname_", new QLabel(course.name, card)));
    name->setFont(m_font13);
    texts->addWidget(name);
    for (const char *prefix : {"label_biaoti_", "label_zhuangtai_", "label_wancheng_shijian_", "label_gongshi_",
                               "label_jindu_"}) {
        auto *label = part(prefix, new QLabel(card));
        label->setFont(m_font12);
        texts->addWidget(label);
    }
    auto *summaryArea = part("widget_gaishu_", new QWidget(card));
    auto *summaryLayout = new QVBoxLayout(summaryArea);
    summaryLayout->setContentsMargins(0, 0, 0, 0);
    auto *summary = part("label_gaishu_", new QLabel(summaryArea));
    summary->setFont(m_font);
    summaryLayout->addWidget(summary);
    texts->addWidget(summaryArea);
    row->addLayout(texts, 1);
    auto *settings = static_cast<QLabel *>(part("label_shezhi_", new QLabel(tr("设置"), card)));
    auto *remove = static_cast<QLabel *>(part("label_shanchu_", new QLabel(tr("删除"), card)));
    row->addWidget(settings);
    row->addWidget(remove);
    for (QWidget *clickable : {static_cast<QWidget *>(name), picture, static_cast<QWidget *>(settings),
                               static_cast<QWidget *>(remove), summaryArea})
        clickable->installEventFilter(this);
    m_pCardLayout->addWidget(card);

    const struProjectCourse current = projectCourse;
    projectCourse = course;
    replaceProjectInfoSlot();
    projectCourse = current;
}

bool CYinDaoYeDialog::loadProjects()
{
    QList<struProjectCourse> courses;
    const int code = selectProjectCourseList(courses);
    if (code != SqlSucceed) {
        CMethodJieXi::writeSystemLog(QStringLiteral("back office: course projects not read %1").arg(code));
        return false;
    }
    for (QFrame *card : ui->scrollAreaWidgetContents->findChildren<QFrame *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!card->objectName().startsWith(QLatin1String("widget_card_")))
            continue;
        card->setObjectName(QString());   // no longer found as a project's card
        card->hide();
        card->deleteLater();
    }
    m_listProjectCourse.clear();
    for (const struProjectCourse &course : qAsConst(courses))
        addProjectCard(course);
    return true;
}

void CYinDaoYeDialog::replaceProjectInfoSlot()
{
    const struProjectCourse course = projectCourse;
    for (struProjectCourse &item : m_listProjectCourse) {
        if (item.project_id == course.project_id)
            item = course;
    }
    QWidget *card = cardOf(course.project_id);
    if (!card)
        return;
    const QString id = QString::number(course.project_id);
    auto label = [card, &id](const char *prefix) { return card->findChild<QLabel *>(QLatin1String(prefix) + id); };
    if (QLabel *pic = label("label_pic_")) {
        const QString folder = QDir::currentPath() + QStringLiteral("/work/project_pic");
        const QString picture = plainPictureName(course.pic)
            ? QStringLiteral("url(\"%1/%2/%3\")").arg(folder, id, course.pic)
            : QStringLiteral("none");
        // Read by the programs' one picture reader, beneath the projects' pictures without a link.
        PictureLabel::setStyleSheet(pic, QStringLiteral("border:1px solid #dcdcdc;border-image:%1;").arg(picture), folder);
    }
    if (QLabel *title = label("label_biaoti_"))
        title->setText(course.name);
    if (QLabel *status = label("label_zhuangtai_")) {
        switch (course.status) {
        case 0: status->setText(tr("未开始")); status->setStyleSheet(QStringLiteral("color:#5D6F8D;")); break;
        case 1: status->setText(tr("进行中")); status->setStyleSheet(QStringLiteral("color:#3394FF;")); break;
        case 2: status->setText(tr("已暂停")); status->setStyleSheet(QStringLiteral("color:#211E36;")); break;
        case 3: status->setText(tr("已完成")); status->setStyleSheet(QStringLiteral("color:#58D521;")); break;
        default: break;
        }
    }
    if (QLabel *summary = label("label_gaishu_"))
        summary->setText(tr("课文概述：%1").arg(course.summary));
    if (QLabel *done = label("label_wancheng_shijian_"))
        done->setText(tr("完成时间：%1").arg(course.complete_time));
    if (QLabel *hours = label("label_gongshi_"))
        hours->setText(tr("预计工时：%1").arg(course.plan_time));
    if (QLabel *progress = label("label_jindu_"))
        progress->setText(tr("完成进度：%1").arg(QStringLiteral("0%")));
}

void CYinDaoYeDialog::makeCurrent(int projectId)
{
    for (const struProjectCourse &course : qAsConst(m_listProjectCourse)) {
        if (course.project_id == projectId) {
            projectCourse = course;
            break;
        }
    }
    strCurProjectPath.clear();
    g_iCurLocalProject = -1;
}

QString CYinDaoYeDialog::deletableProjectFolder(const struProjectCourse &course)
{
    if (course.project_path.trimmed().isEmpty() || !plainFolderName(course.name))
        return QString();
    const QString base = canonicalOrClean(course.project_path);
    const QString folder = canonicalOrClean(course.project_path + QLatin1Char('/') + course.name);
    if (base.isEmpty() || !folder.startsWith(base + QLatin1Char('/')) || folder.size() <= base.size() + 1)
        return QString();
    return folder;
}

void CYinDaoYeDialog::deleteProjectCourseSlot()
{
    projectCourse.status = 4;
    const int code = updateCourseInfo(projectCourse);
    if (code != SqlSucceed) {
        // The project stays on the platform: its files stay too.
        CMethodJieXi::writeSystemLog(QStringLiteral("deleteProjectCourse: updateCourseInfo %1").arg(code));
        return;
    }
    strCurProjectPath = projectCourse.project_path + QLatin1Char('/') + projectCourse.name;
    const QString folder = deletableProjectFolder(projectCourse);
    // The chosen projects folder stays, even when this was its only project.
    if (!folder.isEmpty())
        CMethodJieXi::deleteDir(folder, projectCourse.project_path);
    else
        qDebug() << "deleteProjectCourse: no local folder of the project to remove";
    if (QWidget *card = cardOf(projectCourse.project_id)) {
        for (QWidget *child : card->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            child->deleteLater();
        card->setObjectName(QString());   // no longer found as the project's card
        card->deleteLater();
    }
    emit deleteProjectDirSignal();
}

void CYinDaoYeDialog::chooseProjectFolder()
{
    if (!m_pDownloadProjectDialog)
        m_pDownloadProjectDialog = new CDownloadProjectDialog(nullptr);
    m_pDownloadProjectDialog->InitDialog(QString(), QString(), 0);
    // Only this run's confirm: the close mark or Escape leaves the project without a folder.
    if (DialogRunner::exec(m_pDownloadProjectDialog) != QDialog::Accepted)
        return;
    const QString folder = strCurProjectPath;
    projectCourse.project_path = folder;
    if (uLoginInfo.strUserID.toInt() == projectCourse.leader_user_id && projectCourse.leader_user_id != 0)
        updateCourseProjectPath(folder, projectCourse.project_id);
    strCurProjectPath = folder + QLatin1Char('/') + projectCourse.name;
    for (int i = g_listLocalProject.size() - 1; i >= 0; --i) {
        if (g_listLocalProject.at(i).project_id == projectCourse.project_id)
            g_listLocalProject.removeAt(i);
    }
    struProjectPath entry;
    entry.project_id = projectCourse.project_id;
    entry.project_path = strCurProjectPath;
    g_listLocalProject.prepend(entry);
    emit clickAddKeChengSignal();
}

bool CYinDaoYeDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    const QString name = watched->objectName();
    qDebug() << "yindaoye：objname" << name;
    const int id = projectIdOf(name);
    if (name.startsWith(QLatin1String("label_kcname_")) || name.startsWith(QLatin1String("label_tupian_"))) {
        qDebug() << "ioIndex:" << id;
        emit openTermFileInfo(id);
    } else if (name.startsWith(QLatin1String("label_shezhi_"))) {
        makeCurrent(id);
        emit clickProjectCourseSignal();
    } else if (name.startsWith(QLatin1String("label_shanchu_"))) {
        makeCurrent(id);
        g_messageBoxCode = MsgDeleteProjectCourse;
        auto *box = new FrmMessageBoxDialog(nullptr, FrmMessageBoxDialog::WebShellLook);
        box->setMessage(tr("是否删除项目？同时删除本地和服务器的文件,删除后不可恢复"), 0);
        connect(box, &FrmMessageBoxDialog::deleteProjectCourse, this, &CYinDaoYeDialog::deleteProjectCourseSlot);
        DialogRunner::exec(box);
        delete box;
    } else if (name.startsWith(QLatin1String("widget_gaishu_"))) {
        makeCurrent(id);
        for (int i = 0; i < g_listLocalProject.size(); ++i) {
            const struProjectPath &entry = g_listLocalProject.at(i);
            if (entry.project_id == id && QDir(entry.project_path).exists() && !entry.project_path.isEmpty()) {
                strCurProjectPath = entry.project_path;
                g_iCurLocalProject = i;
                emit clickGaiShuWidgetSignal();
                return false;
            }
        }
        chooseProjectFolder();
    }
    return false;
}
