#include "cdzswebpagedialog.h"
#include "ui_cdzswebpagedialog.h"

#include "caddkechengdialog.h"
#include "cdatainterface.h"
#include "cdzscourselayoutdialog.h"
#include "cdzseditorpage.h"
#include "cmethodjiexi.h"
#include "cplaceholdereditorpage.h"
#include "ctipsdialog.h"
#include "cuploadprocessdialog.h"
#include "editorglobals.h"
#include "projectcourserecord.h"
#include "qftptool.h"
#include "webviewdialog.h"

#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QStackedLayout>
#include <QtDebug>

namespace {

CDzsWebPageDialog::EditorPageFactory &editorPageFactory()
{
    static CDzsWebPageDialog::EditorPageFactory factory;
    return factory;
}

} // namespace

CDzsWebPageDialog::CDzsWebPageDialog(QWidget *parent) : QDialog(parent), ui(new Ui::CDzsWebPageDialog)
{
    initCoursesResources();
    ui->setupUi(this);
    installEventFilter(this);
    ui->label_add_pc->installEventFilter(this);

    createCourseLayoutDialog();

    m_stackedLayout = new QStackedLayout(ui->widget_scroll);
    m_stackedLayout->setContentsMargins(0, 0, 0, 0);
    m_stackedLayout->addWidget(m_courseLayoutDialog);
    m_stackedLayout->setCurrentWidget(m_courseLayoutDialog);
}

CDzsWebPageDialog::~CDzsWebPageDialog()
{
    // The course dialog has no parent; it lives as long as the home.
    if (m_courseLayoutDialog)
        delete m_courseLayoutDialog->m_addKeChengDialog;
    delete m_tipsDialog;
    delete ui;
}

void CDzsWebPageDialog::setEditorPageFactory(EditorPageFactory factory)
{
    editorPageFactory() = std::move(factory);
}

bool CDzsWebPageDialog::isEditorShown() const
{
    return m_dianZiShuMainDialog && m_stackedLayout->currentWidget() == m_dianZiShuMainDialog;
}

void CDzsWebPageDialog::createCourseLayoutDialog()
{
    if (m_courseLayoutDialog)
        return;
    m_courseLayoutDialog = new CDzsCourseLayoutDialog();
    connect(m_courseLayoutDialog, &CDzsCourseLayoutDialog::showDzsMainSignal, this,
            &CDzsWebPageDialog::showDzsMainSlot);
    connect(m_courseLayoutDialog, &CDzsCourseLayoutDialog::clickGaiShuWidgetSignal, this,
            &CDzsWebPageDialog::showDzsMainSlot);

    auto *addKeCheng = new CAddKeChengDialog();
    m_courseLayoutDialog->m_addKeChengDialog = addKeCheng;
    connect(addKeCheng, &CAddKeChengDialog::showWebPageViewSignal, this, &CDzsWebPageDialog::showWebPageView);
    connect(addKeCheng, &CAddKeChengDialog::addKechengSignal, m_courseLayoutDialog,
            &CDzsCourseLayoutDialog::addKeChengSlot);

    connect(m_courseLayoutDialog, &CDzsCourseLayoutDialog::uploadFaBuCourseDirSignal, this,
            &CDzsWebPageDialog::faBuCourseInfo);
    connect(m_courseLayoutDialog, &CDzsCourseLayoutDialog::clickAddKeChengSignal, this,
            &CDzsWebPageDialog::InitKeChengFileSlot);
}

void CDzsWebPageDialog::createDianZiShuMainDialog()
{
    if (m_dianZiShuMainDialog)
        return;
    const EditorPageFactory &factory = editorPageFactory();
    m_dianZiShuMainDialog = factory ? factory() : new CPlaceholderEditorPage();
    if (!m_dianZiShuMainDialog)
        return;
    m_stackedLayout->addWidget(m_dianZiShuMainDialog);
    m_stackedLayout->setCurrentWidget(m_courseLayoutDialog);

    CDzsEditorPage *host = m_dianZiShuMainDialog;
    connect(host, &CDzsEditorPage::dzsWebPageHomeSignal, this, &CDzsWebPageDialog::showDzsWebPageHomeSlot);
    connect(host, &CDzsEditorPage::mainWidgetPageHomeSignal, this, &CDzsWebPageDialog::mainWidgetPageHomeSlot);
    connect(host, &CDzsEditorPage::lingquKeChengSignal, this, &CDzsWebPageDialog::lingQuKeChengSignal);
    connect(host, &CDzsEditorPage::tijiaoKeChengSignal, this, &CDzsWebPageDialog::tijiaoKeChengSignal);
    connect(host, &CDzsEditorPage::shangChuanKeChengSignal, this, &CDzsWebPageDialog::faBuCourseInfo);
    connect(host, &CDzsEditorPage::xiazaiKeChengSignal, this, &CDzsWebPageDialog::InitKeChengFileSlot);
}

void CDzsWebPageDialog::showDianZiShuLayoutSlot()
{
    showDianZiShuLayoutAt(uint(QDateTime::currentSecsSinceEpoch()));
}

void CDzsWebPageDialog::showDianZiShuLayoutAt(uint nowSecs)
{
    m_iNowTime = nowSecs;
    const quint32 difference = quint32(m_iNowTime - m_iLastRefreshTime);
    if (difference > 5) {
        qDebug() << "showDianZiShuLayoutSlot search::::" << difference;
        m_courseLayoutDialog->m_iCurPage = 1;
        m_courseLayoutDialog->clearCourseLayout();
        qDebug() << "setCourseLayout:3";
        m_courseLayoutDialog->setCourseLayout();
        ++m_refreshCount;
    } else {
        qDebug() << "showDianZiShuLayoutSlot no search::::" << difference;
    }
    m_iLastRefreshTime = nowSecs;
}

void CDzsWebPageDialog::showDzsWebPageHomeSlot()
{
    ui->label->show();
    ui->widget->show();
    m_courseLayoutDialog->m_iCurPage = 1;
    m_courseLayoutDialog->clearCourseLayout();
    qDebug() << "setCourseLayout:4";
    m_courseLayoutDialog->setCourseLayout();
    m_stackedLayout->setCurrentWidget(m_courseLayoutDialog);
}

void CDzsWebPageDialog::mainWidgetPageHomeSlot()
{
    qDebug() << "label_kecheng:6";
    showDzsWebPageHomeSlot();
    emit showZiYuanZhongXinSignal();
}

void CDzsWebPageDialog::showDzsMainSlot()
{
    const bool open = bOpenOrAdd;
    qDebug() << "bOpenOrAdd:" << open;
    createDianZiShuMainDialog();
    if (!m_dianZiShuMainDialog)
        return;
    if (QWidget *frame = m_dianZiShuMainDialog->shengZiFrame())
        frame->hide();

    bool ok = false;
    if (open) {
        if (!m_dianZiShuMainDialog->openCurrentOpenFileInfoSlot())
            return;
        ok = true;
    } else {
        CMethodJieXi::writeSystemLog(QStringLiteral("delete bInitKeCheng1"));
        ok = m_dianZiShuMainDialog->createCourseFromTemplate();
    }

    m_courseLayoutDialog->clearCourseLayout();

    const struProjectCourse course = projectCourse;
    if (ok) {
        if (g_isNewCourse == 1) {
            struSqlParam param;
            param.iParam1 = course.project_id;
            param.strParam1 = course.name;
            param.strParam2 = course.summary;
            param.strParam3 = course.pic;
            param.strParam4 = course.create_time;
            param.strParam5 = course.update_time;
            param.iParam3 = course.created_user_id;
            param.iParam4 = course.leader_user_id;
            param.strParam6 = course.project_path;
            param.iParam5 = course.nianji_id;
            param.iParam6 = course.xueqi_id;
            param.iParam7 = course.kemu_id;
            param.iParam8 = 1;
            param.iParam9 = course.ziyuan_leixing;
            CDataInterface::executePlatformSql(KEY_SQL_INSERTPROJECTCOURSE, param);
        }
        iMuBanType = course.ziyuan_leixing;
        ui->widget->hide();
        ui->label->hide();
        m_stackedLayout->setCurrentWidget(m_dianZiShuMainDialog);
    }

    for (int id : {g_muBanCourse.project_id, course.project_id})
        CMethodJieXi::removeFile(QDir::currentPath() + QLatin1Char('/') + QString::number(id) + QStringLiteral(".zip"));
}

void CDzsWebPageDialog::showWebPageView(QString url)
{
    qDebug() << "showWebPageView:";
    m_courseLayoutDialog->m_addKeChengDialog->hide();
    g_showAddKeChengPending = true;
    if (!m_previewDialog) {
        m_previewDialog = new WebViewDialog(url, this);
        connect(m_previewDialog, &WebViewDialog::showAddKeChengSignal, this,
                [this]() { m_courseLayoutDialog->m_addKeChengDialog->show(); });
    } else {
        m_previewDialog->setUrl(url);
    }
    m_previewDialog->setGreenTitlebar();
    m_previewDialog->setTitle(QString());
    m_previewDialog->resize(800, 600);
    m_previewDialog->show();
}

void CDzsWebPageDialog::on_pushButton_search_clicked()
{
    g_courseSearchText = ui->lineEdit->text().trimmed();
    m_courseLayoutDialog->onPushButtonSearchClicked();
}

bool CDzsWebPageDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == ui->label_add_pc) {
        bOpenOrAdd = false;
        m_courseLayoutDialog->m_addKeChengDialog->InitKeChengDialog(-1);
        m_courseLayoutDialog->m_iKeChengOpenMode = -1;
        m_courseLayoutDialog->execAddKeChengDialog();
    }
    return false;
}

void CDzsWebPageDialog::refreshHomeAfterPublish()
{
    ui->widget->show();
    ui->label->show();
    m_stackedLayout->setCurrentWidget(m_courseLayoutDialog);
    m_courseLayoutDialog->m_iCurPage = 1;
    m_courseLayoutDialog->clearCourseLayout();
    qDebug() << "setCourseLayout:5";
    m_courseLayoutDialog->setCourseLayout();
    // The listing has filled the signed-in user's record (id and limit) already.
}

void CDzsWebPageDialog::InitKeChengFileSlot()
{
    qDebug() << "InitKeChengFileSlot: fetching or copying a course package is not available yet";
}

void CDzsWebPageDialog::faBuCourseInfo()
{
    qDebug() << "faBuCourseInfo: publishing is not available yet";
}

void CDzsWebPageDialog::zipExtractDirFinishedSlot()
{
    qDebug() << "zipExtractDirFinishedSlot: course package download is not available yet";
}

void CDzsWebPageDialog::compressedFinishedSlot()
{
    qDebug() << "compressedFinishedSlot: publishing is not available yet";
}
