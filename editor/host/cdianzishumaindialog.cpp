#include "cdianzishumaindialog.h"
#include "controlrole.h"
#include "caddkewendialog.h"
#include "cmubanxuanzedialog.h"
#include "cnocontentdialog.h"
#include "ctreewidget.h"
#include "ctaskdetaildialog.h"
#include "ctaskzhipaidialog.h"
#include "ui_cdianzishumaindialog.h"

#include "characterstrip.h"
#include "cmethodjiexi.h"
#include "cdatainterface.h"
#include "courseopener.h"
#include "coursefoldername.h"
#include "courserecordupdater.h"
#include "coursesaver.h"
#include "coursetemplatecopy.h"
#include "cpageeditorbase.h"
#include "crenameitemdialog.h"
#include "dialogrunner.h"
#include "dictionarylookup.h"
#include "editorglobals.h"
#include "flowlayout.h"
#include "frmmessageboxdialog.h"
#include "hostslots.h"
#include "hoststrips.h"
#include "mediaimport.h"
#include "navigationfiles.h"
#include "pageaddress.h"
#include "pagedispatch.h"
#include "pageeditortable.h"
#include "pagekeytable.h"
#include "pagetemplates.h"
#include "stripediting.h"
#include "texttools.h"
#include "webviewdialog.h"

#include <QDateTime>
#include <QDebug>
#include <QDesktopServices>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTextEdit>
#include <QUrl>

Q_LOGGING_CATEGORY(lcHost, "vemo.editor.host", QtInfoMsg)

// The window's pictures live in this static library: referencing their initialiser links them in.
static void initHostImages()
{
    Q_INIT_RESOURCE(hostimages);
}

namespace {

// A page of its own words until course management's page takes its place.
QWidget *plainPage(const QString &objectName, const QString &text)
{
    auto *page = new QLabel(text);
    page->setObjectName(objectName);
    page->setAlignment(Qt::AlignCenter);
    page->setStyleSheet(QStringLiteral("QLabel{color:#999999;font-size:16px;background-color:rgb(248, 248, 248);}"));
    return page;
}

// The form's labels the window reacts to from the start; the text tools are switched on and
// off by setToolBarState.
const char *const kFilteredLabels[] = {
    "label_add_sz", "label_ce_tupian", "label_ce_danyuan", "label_ce_kewen", "label_new", "label_zhuye",
    "label_zhuye_pic", "label_import_data", "label_clear_geshi", "label_zhipai", "label_lingqu", "label_xiangqing",
    "label_tijiao", "label_manager_tijiao", "label_xiazai", "label_baocun", "label_baocun_pic", "label_yulan",
    "label_yulan_pic", "label_dakai", "label_dakai_pic", "label_muban", "label_add_neirong", "label_add_shengzi",
    "label_add_delete_shengzi", "label_add_pinyin", "label_add_yuandian", "label_add_red", "label_delete_red",
    "label_xiahuaxian", "label_block_tupian", "label_tanchuang_wenzhang", "label_add_shengdiao", "label_kongge",
    "label_xiahuaxian_shuru", "label_fuxuankuang"};

} // namespace

CDianZiShuMainDialog::CDianZiShuMainDialog(QWidget *parent)
    : CDzsEditorPage(parent)
    , ui(new Ui::CDianZiShuMainDialog)
{
    initHostImages();
    ui->setupUi(this);
    buildWindow();
}

CDianZiShuMainDialog::~CDianZiShuMainDialog()
{
    delete m_pMuBanXuanZeDialog;
    delete m_pRenameItemDialog;
    delete ui;
}

void CDianZiShuMainDialog::buildWindow()
{
    ui->label_left_sz->hide();
    ui->label_right_sz->hide();
    ui->frame_shengzi->hide();
    ui->widget_neirong->setMouseTracking(true);

    for (const char *name : kFilteredLabels) {
        if (QWidget *label = findChild<QWidget *>(QLatin1String(name)))
            label->installEventFilter(this);
    }

    ui->treeWidget->setHeaderHidden(true);
    m_lanMuLayout = new FlowLayout(ui->widget_neirong, 0, 0, 0);
    m_neiRongLayout = new FlowLayout(ui->widget_neirong_info, 0, 10, 5);
    // The page strip is one row of tiles that scrolls inside the window; its bar shows under
    // the tiles only while they are wider than the room the window gives them.
    QScrollBar *stripBar = ui->scrollArea_neirong_info->horizontalScrollBar();
    connect(stripBar, &QScrollBar::rangeChanged, this, [this, stripBar](int, int max) {
        ui->scrollArea_neirong_info->setFixedHeight(ui->widget_neirong_info->maximumHeight()
                                                    + (max > 0 ? stripBar->sizeHint().height() : 0));
    });
    // The buttons beside it stay level with the tiles, as high as a tile, when the bar shows.
    const int tileRow = ui->widget_neirong_info->maximumHeight();
    for (int i = 0; i < ui->horizontalLayout_2->count(); ++i) {
        QWidget *button = ui->horizontalLayout_2->itemAt(i)->widget();
        if (!button || button == ui->scrollArea_neirong_info)
            continue;
        if (button->maximumHeight() >= tileRow)
            button->setMinimumHeight(tileRow);
        ui->horizontalLayout_2->setAlignment(button, Qt::AlignTop);
    }
    m_dispatch = std::make_unique<PageDispatch>(this);
    m_strips = std::make_unique<HostStrips>(this);
    m_slots = std::make_unique<HostSlots>(this);
    m_charStrip = std::make_unique<CharacterStrip>(this);
    m_stripEditing = std::make_unique<StripEditing>(this);
    m_textTools = std::make_unique<TextTools>(this);
    m_media = std::make_unique<MediaImport>(this);
    // The pinyin tool looks the readings up in the platform's dictionary.
    DictionaryLookup::install();

    m_pMaskWidget = new QWidget(this);
    m_pMaskWidget->setStyleSheet(QStringLiteral("QWidget{background-color:rgba(0,0,0,0.3);}"));
    m_pMaskWidgetDark = new QWidget(this);
    m_pMaskWidgetDark->setStyleSheet(QStringLiteral("QWidget{background-color:rgba(0,0,0,0.6);}"));
    for (QWidget *mask : {m_pMaskWidget, m_pMaskWidgetDark}) {
        mask->setGeometry(0, 0, 1, 1);
        mask->hide();
    }

    ui->label_danxuankuang->hide();
    ui->widget_shangchuan->hide();
    ui->label_2->hide();

    m_pageLayout = new QStackedLayout(ui->scrollAreaWidgetContents);
    // Made without a parent: the layout adopts it as a page, not as a window of its own.
    m_noContentPage = new CNoContentDialog();
    // The about-us editor of its family's dialog row; a plain page until it is built.
    m_aboutUsPage = PageEditorTable::createDialog(QStringLiteral("CAboutUsInfoDialog"));
    if (!m_aboutUsPage)
        m_aboutUsPage = plainPage(QStringLiteral("aboutUsPage"), tr("关于我们"));
    m_pageLayout->addWidget(m_noContentPage);
    m_pageLayout->addWidget(m_aboutUsPage);
    m_pageLayout->setCurrentWidget(m_noContentPage);

    ui->label_muban->hide();
    ui->widget_caozuo->hide();
    ui->scrollArea_neirong_info->hide();
    ui->label_add_neirong->hide();
    ui->frame_caozuo->hide();
    initTuPianComboBox();
    ui->label_new->hide();

    m_pRenameItemDialog = new CRenameItemDialog();
    connect(m_pRenameItemDialog, SIGNAL(renameNeiRongTextSignal(QString)), this, SLOT(renameNeiRongTextSlot(QString)));
    connect(m_pRenameItemDialog, SIGNAL(renameLanMuTextSignal(QString)), this, SLOT(renameLanMuTextSlot(QString)));

    connect(ui->treeWidget, SIGNAL(clearFlowLayoutNeiRong()), this, SLOT(clearFlowLayoutNeiRongSlot()));
    connect(ui->treeWidget, SIGNAL(deleteNeiRongLayoutSignal()), this, SLOT(neiRongTopWidgetLayout()));
    connect(ui->treeWidget, SIGNAL(changeFlowLayoutNeiRong()), this, SLOT(changeFlowLayoutNeiRongSlot()));
    connect(ui->treeWidget, SIGNAL(setTopItemIconPath(QString)), this, SLOT(setTopItemIconPathSlot(QString)));
    connect(ui->treeWidget, SIGNAL(showMuBanXuanZeDlg()), this, SLOT(showMuBanXuanZeDlg()));
    connect(ui->treeWidget, SIGNAL(toNoContentPage()), this, SLOT(toNoContentPageSlot()));
    connect(ui->treeWidget, SIGNAL(danYuanSaveNeiRongSignal()), this, SLOT(danYuanSaveNeiRongSlot()));
    connect(ui->treeWidget, SIGNAL(toAboutUsPage()), this, SLOT(toAboutUsPageSlot()));
    // A deleted unit or lesson has lost its folder already: the course files follow at once.
    connect(ui->treeWidget, &CTreeWidget::treeItemDeleted, this, [this] {
        strCurrentPath = strCurProjectPath;
        saveJsonFile();
    });
    connect(ui->comboBox_weizhi, SIGNAL(currentIndexChanged(int)), this, SLOT(weiZhiOnChanged(int)));

    CourseSaver::Hooks hooks;
    hooks.outline = [this] { return ui->treeWidget->courseOutline(); };
    hooks.editorForKey = [this](const QString &key) { return editorForKey(key); };
    hooks.stripTexts = [this] {
        QStringList texts;
        for (int i = 0; i < ui->horizontalLayout_8->count(); ++i) {
            auto *label = qobject_cast<QLabel *>(ui->horizontalLayout_8->itemAt(i)->widget());
            if (label && label->objectName().contains(QLatin1String("label")))
                texts << label->text();
        }
        return texts;
    };
    m_saver = std::make_unique<CourseSaver>(hooks, &strCurrentPath, &lastSaveTime);
    m_templateCopy = std::make_unique<CourseTemplateCopy>(&strCurrentPath, &m_strHtmlCurrentPath);

    ui->frame_caozuo->hide();
    ui->frame_quanbuneirong->hide();
    m_neiRongInfoList.clear();
    m_keWenNeiRongList.clear();
    iWeiZhiIndex = 0;
    setToolBarState(ToolBarState::allOff());
    lastSaveTime = int(QDateTime::currentSecsSinceEpoch());
}

// ---- saving and opening

bool CDianZiShuMainDialog::savePageContent(struKeWenNeiRongInfo page)
{
    return m_saver->savePageContent(page);
}

bool CDianZiShuMainDialog::saveFunctionContent(bool force)
{
    return m_saver->saveFunctionContent(force);
}

bool CDianZiShuMainDialog::saveJsonFile()
{
    return m_saver->saveJsonFile();
}

bool CDianZiShuMainDialog::saveFrameJson(const QString &path)
{
    return NavigationFiles::saveFrameJson(path, ui->treeWidget->courseOutline());
}

bool CDianZiShuMainDialog::saveYdFrameJson(const QString &path)
{
    return NavigationFiles::saveYdFrameJson(path, ui->treeWidget->courseOutline());
}

bool CDianZiShuMainDialog::saveMinFrameJson(const QString &path)
{
    return NavigationFiles::saveMinFrameJson(path);
}

bool CDianZiShuMainDialog::openCurrentOpenFileInfoSlot()
{
    return CourseOpener::openCurrentOpenFileInfo([this] { initCurrentCourse(); });
}

void CDianZiShuMainDialog::initCurrentCourse()
{
    ui->frame_shengzi->hide();
    clearFlowLayoutNeiRongSlot();
    clearNeiRongLabels();
    ui->widget_caozuo->show();
    showNoContentPage();
    ui->label_ce_mingcheng->setText(CourseOpener::projectName(strCurProjectPath));
    ui->label_ce_mingcheng->setToolTip(ui->label_ce_mingcheng->text());

    ui->treeWidget->loadCourseJson(bOpenOrAdd);
    CourseOpener::recordMuBanTypes(keWenNeiRongList);
    // Pages of the course shown before are no longer there to be saved, and no page is open:
    // an editor's copy of a page read before would replace the file now on disk.
    m_neiRongInfoList.clear();
    m_strPreObjName.clear();
    m_bShowFirst = false;
    curKeWenNeiRongInfo = struKeWenNeiRongInfo();

    ui->label_ce_tupian->setStyleSheet(CourseOpener::backgroundStyleSheet());
    const bool leader = CourseOpener::signedInUserLeadsCourse();
    ui->label_manager_tijiao->setStyleSheet(CourseOpener::managerUploadStyleSheet(leader));
    ui->label_import_data->setCursor(leader ? Qt::PointingHandCursor : Qt::ArrowCursor);
    qCDebug(lcHost) << "iMuBanType:" << iMuBanType;
}

bool CDianZiShuMainDialog::saveOpenCourse()
{
    // The save of leaving the editor (backToCourseList), without its question and its way home.
    strCurrentPath = strCurProjectPath;
    return saveFunctionContent(true);
}

bool CDianZiShuMainDialog::createCourseFromTemplate()
{
    ui->frame_shengzi->hide();
    return m_templateCopy->createCourseFromTemplate([this] { initCurrentCourse(); });
}

void CDianZiShuMainDialog::copyPageMuBanDir(const QString &subPath)
{
    m_templateCopy->copyPageMuBanDir(subPath);
}

void CDianZiShuMainDialog::makePageFolder(const QString &first, const QString &second)
{
    m_templateCopy->makePageFolder(first, second);
}

void CDianZiShuMainDialog::downloadHtmlListSlot()
{
    m_templateCopy->downloadHtmlList(g_muBanNeiRongInfoList);
}

QString CDianZiShuMainDialog::getFunctionUrlByName(const QString &strObjName, const QString &strHtmlSubDir,
                                                   const QString &strHtmlDir, int iKeWenId, int iLanMuId) const
{
    return PageAddress::getFunctionUrlByName(strObjName, strHtmlSubDir, strHtmlDir, iKeWenId, iLanMuId);
}

// ---- pages and strips

bool CDianZiShuMainDialog::showPageEditor(const QString &strObjName)
{
    return m_dispatch->showPageEditor(strObjName);
}

CPageEditorBase *CDianZiShuMainDialog::editorForKey(const QString &pageKey) const
{
    return m_dispatch->editorForKey(pageKey);
}

QList<CPageEditorBase *> CDianZiShuMainDialog::madeEditors() const
{
    return m_dispatch->madeEditors();
}

QWidget *CDianZiShuMainDialog::shengZiFrame() const
{
    return ui->frame_shengzi;
}

QWidget *CDianZiShuMainDialog::caoZuoFrame() const
{
    return ui->frame_caozuo;
}

QWidget *CDianZiShuMainDialog::currentPage() const
{
    return m_pageLayout->currentWidget();
}

void CDianZiShuMainDialog::setNoContentPage(QWidget *page)
{
    const bool shown = m_pageLayout->currentWidget() == m_noContentPage;
    m_pageLayout->removeWidget(m_noContentPage);
    m_noContentPage->deleteLater();
    m_noContentPage = page;
    m_pageLayout->insertWidget(0, page);
    if (shown)
        m_pageLayout->setCurrentWidget(page);
}

void CDianZiShuMainDialog::setAboutUsPage(QWidget *page)
{
    m_pageLayout->removeWidget(m_aboutUsPage);
    m_aboutUsPage->deleteLater();
    m_aboutUsPage = page;
    m_pageLayout->insertWidget(1, page);
}

void CDianZiShuMainDialog::showNoContentPage()
{
    m_pageLayout->setCurrentWidget(m_noContentPage);
    // No editor on screen: no text tool acts.
    setToolBarState(ToolBarState::allOff());
}

void CDianZiShuMainDialog::addNeiRongToWidget(struKeWenNeiRongInfo page, int index, bool showFirst)
{
    m_strips->addNeiRongToWidget(page, index, showFirst);
}

void CDianZiShuMainDialog::clearNeiRongLabels()
{
    ui->label_add_neirong->hide();
    HostStrips::clearLayout(m_neiRongLayout);
    m_pressedNeiRongLabel = nullptr;
}

void CDianZiShuMainDialog::clearLabelStrips(bool unused)
{
    Q_UNUSED(unused);
    ui->frame_shengzi->hide();
    clearFlowLayoutNeiRongSlot();
    clearNeiRongLabels();
}

void CDianZiShuMainDialog::setNeiRongBarHidden(bool hide)
{
    ui->scrollArea_neirong_info->setHidden(hide);
    ui->label_add_neirong->setHidden(hide);
    ui->label_muban->setHidden(hide);
    ui->frame_caozuo->setHidden(hide);
}

void CDianZiShuMainDialog::panDuanLanMuStatus()
{
    m_slots->panDuanLanMuStatus();
}

void CDianZiShuMainDialog::showDraggedNeiRong()
{
    m_strips->showDraggedNeiRong();
}

void CDianZiShuMainDialog::setLanMuLabelStyle(const QString &strObjName)
{
    if (QLabel *selected = HostStrips::restyle(m_lanMuLayout, strObjName, HostStrips::lanMuSelectedStyle(),
                                               HostStrips::lanMuStyle(), "strObjName"))
        m_pressedLanMuLabel = selected;
}

void CDianZiShuMainDialog::setNeiRongLabelStyle(const QString &strObjName)
{
    QLabel *selected = HostStrips::restyle(m_neiRongLayout, strObjName, HostStrips::neiRongSelectedStyle(),
                                           HostStrips::neiRongPlainStyle(), "strObjNameNeiRong");
    if (!selected)
        return;
    m_pressedNeiRongLabel = selected;
    // The tile of the page on screen is in view, also one just added at the end of a long strip.
    m_neiRongLayout->activate();
    ui->scrollArea_neirong_info->ensureWidgetVisible(selected, 0, 0);
}

void CDianZiShuMainDialog::setShengZiLabelStyle()
{
    m_charStrip->setShengZiLabelStyle();
}

void CDianZiShuMainDialog::addShengZiLabel(const QString &text, const QString &id)
{
    m_charStrip->addShengZiLabel(text, id);
}

void CDianZiShuMainDialog::addShengZiPage()
{
    m_charStrip->addShengZiPage();
}

void CDianZiShuMainDialog::addPinYinZiCiPage()
{
    m_charStrip->addPinYinZiCiPage();
}

void CDianZiShuMainDialog::clearFlowLayoutNeiRongSlot()
{
    ui->frame_shengzi->hide();
    ui->label_new->hide();
    HostStrips::clearLayout(m_lanMuLayout);
    m_pressedLanMuLabel = nullptr;
}

void CDianZiShuMainDialog::changeFlowLayoutNeiRongSlot()
{
    m_strips->changeFlowLayoutNeiRong();
}

void CDianZiShuMainDialog::addLanMuToWidgetSlot(struKeWenLanMu keWenLanMu, bool bDefault)
{
    m_strips->addLanMuToWidget(keWenLanMu, bDefault);
}

void CDianZiShuMainDialog::defaultLastLanMu(QString strObj, bool bDefault)
{
    m_strips->defaultLastLanMu(strObj, bDefault);
}

void CDianZiShuMainDialog::defaultLastNeiRong(QString strObj)
{
    m_strips->defaultLastNeiRong(strObj);
}

void CDianZiShuMainDialog::deleteNeiRongSlot()
{
    m_strips->deleteNeiRong();
}

void CDianZiShuMainDialog::deleteLanMuSlot()
{
    m_strips->deleteLanMu();
}

void CDianZiShuMainDialog::danYuanSaveNeiRongSlot()
{
    // The tree asked before leaving the page; a page not written keeps the tree where it was.
    if (!m_strips->danYuanSaveNeiRong())
        ui->treeWidget->keepPage();
}

void CDianZiShuMainDialog::setNeiRongLabelInfoSlot()
{
    m_strips->setNeiRongLabelInfo();
    // The new pages' folders are made already: the course files list them at once, as they do
    // a new column.
    if (!g_muBanNeiRongInfoList.isEmpty()) {
        strCurrentPath = strCurProjectPath;
        saveJsonFile();
    }
}

void CDianZiShuMainDialog::neiRongTopWidgetLayout()
{
    clearNeiRongLabels();
    setNeiRongBarHidden(true);
    showNoContentPage();
}

// ---- tool bar

void CDianZiShuMainDialog::setToolBarState(bool b1, bool b2, bool b3, bool b4, bool b5, bool b6, bool b7, bool b8,
                                           bool b9, bool b10, bool b11, bool b12, bool b13, bool b14, bool b15,
                                           bool b16, bool b17, bool b18)
{
    setToolBarState(ToolBarState::Flags{b1, b2, b3, b4, b5, b6, b7, b8, b9, b10, b11, b12, b13, b14, b15, b16, b17, b18});
}

void CDianZiShuMainDialog::setToolBarState(const ToolBarState::Flags &flags)
{
    ToolBarState::apply(this, this, flags);
}

void CDianZiShuMainDialog::initTuPianComboBox()
{
    m_slots->initTuPianComboBox();
}

void CDianZiShuMainDialog::addKongGeToEdit()
{
    m_slots->addKongGeToEdit();
}

void CDianZiShuMainDialog::addXiaHuaXianToEdit()
{
    m_slots->addXiaHuaXianToEdit();
}

void CDianZiShuMainDialog::toggleXiaHuaXianToEdit()
{
    m_textTools->toggleXiaHuaXianToEdit();
}

void CDianZiShuMainDialog::insertShengDiaoText(const QString &toolKey)
{
    m_textTools->insertShengDiaoText(toolKey);
}

void CDianZiShuMainDialog::addPinYinToEdit()
{
    m_textTools->addPinYinToEdit();
}

void CDianZiShuMainDialog::addYuanDianToEdit()
{
    m_textTools->addYuanDianToEdit();
}

void CDianZiShuMainDialog::addRedToEdit()
{
    m_textTools->addRedToEdit();
}

void CDianZiShuMainDialog::deleteRedToEdit()
{
    m_textTools->deleteRedToEdit();
}

void CDianZiShuMainDialog::addTanChuangToEdit()
{
    m_textTools->addTanChuangToEdit();
}

void CDianZiShuMainDialog::addBlockTuPianToEdit(const QString &strResourceMuBan)
{
    m_textTools->addBlockTuPianToEdit(strResourceMuBan);
}

void CDianZiShuMainDialog::setBackgroundLabel()
{
    ui->label_ce_tupian->setStyleSheet(QStringLiteral("#label_ce_tupian{image: url(") + m_strImportFilePath
                                       + QStringLiteral(")}"));
    ui->label_ce_tupian->setText(QString());
}

void CDianZiShuMainDialog::startDownloadResource(const QString &host, int port, const QString &user,
                                                 const QString &password, const QString &remoteFile,
                                                 const QString &localFile, const QString &target)
{
    m_media->startDownload(host, port, user, password, remoteFile, localFile, target);
}

void CDianZiShuMainDialog::downloadProgressHandler(qlonglong value, qlonglong total)
{
    m_media->downloadProgress(m_strResourceMuBan, value, total);
}


void CDianZiShuMainDialog::setPreviewOpener(const PreviewOpener &opener)
{
    m_previewOpener = opener;
}

// ---- slots of other helpers

void CDianZiShuMainDialog::uploadPorjectCourse()
{
    qCDebug(lcHost) << "uploadPorjectCourse:";
    emit shangChuanKeChengSignal();
}

void CDianZiShuMainDialog::toNoContentPageSlot()
{
    ui->scrollArea_neirong_info->hide();
    ui->label_add_neirong->hide();
    ui->label_muban->hide();
    ui->frame_caozuo->hide();
    ui->label_zhipai->hide();
    showNoContentPage();
}

void CDianZiShuMainDialog::toAboutUsPageSlot()
{
    ui->frame_shengzi->hide();
    // Its row's preparation (if any) runs each time the page is shown.
    if (auto *editor = qobject_cast<QDialog *>(m_aboutUsPage))
        PageEditorTable::prepareDialog(QStringLiteral("CAboutUsInfoDialog"), editor);
    m_pageLayout->setCurrentWidget(m_aboutUsPage);
    setToolBarState(ToolBarState::allOff());
    ui->frame_caozuo->hide();
    clearFlowLayoutNeiRongSlot();
}

void CDianZiShuMainDialog::setNoContentLabel()
{
    showNoContentPage();
}

void CDianZiShuMainDialog::setTopItemIconPathSlot(QString path)
{
    qCDebug(lcHost) << "setTopItemIconPathSlot:" << path;
}

void CDianZiShuMainDialog::showMuBanXuanZeDlg()
{
    m_slots->showMuBanXuanZeDlg();
}

void CDianZiShuMainDialog::weiZhiOnChanged(int iIndex)
{
    m_iWeiZhiIndex = iIndex;
    iWeiZhiIndex = iIndex;
    qCDebug(lcHost) << "weizhiindex:" << iIndex;
}

void CDianZiShuMainDialog::updateKeWenNeiRongInfoList(QString strFilePath, int iMuBan)
{
    Q_UNUSED(iMuBan);
    // The folder part comes from an editor: only plain names become folders.
    if (!CourseFolderName::isPlainSubPath(strFilePath) || !strFilePath.startsWith(QLatin1Char('/'))
        || !strFilePath.endsWith(QLatin1Char('/'))) {
        CMethodJieXi::writeSystemLog(QStringLiteral("page folder refused: %1").arg(strFilePath));
        return;
    }
    struKeWenNeiRongInfo before;
    struKeWenNeiRongInfo moved;
    bool found = false;
    for (struKeWenNeiRongInfo &info : m_neiRongInfoList) {
        if (info.strObjName == m_strPreObjName) {
            before = info;
            info.strHtmlSubDir = strFilePath;
            moved = info;
            found = true;
        }
    }
    if (!found)
        return;
    // The open page, the course model (the course files list the page's new address) and the
    // page's new folder, made from its template when the editor did not make it.
    if (curKeWenNeiRongInfo.strObjName == moved.strObjName)
        curKeWenNeiRongInfo.strHtmlSubDir = strFilePath;
    CourseRecordUpdater::updateKeWenNeiRongInfo(moved);
    CourseRecordUpdater::updateCurNeiRongInfo(moved);
    PageTemplates::copyNeiRongMuBanDir(strFilePath, moved.strHtmlDir);
    // The editor that holds the page writes it into the new folder from now on: the next save
    // and the switch to another page would otherwise find the page "not on screen".
    auto *editor = qobject_cast<CPageEditorBase *>(sender());
    if (!editor)
        editor = qobject_cast<CPageEditorBase *>(currentPage());
    const QString oldFile = CourseSaver::pageDataFile(before);
    if (editor && (editor->loadedDataFile() == oldFile || before.strHtmlSubDir == strFilePath))
        editor->pageFolderMoved(CourseSaver::pageDataFile(moved));
}

void CDianZiShuMainDialog::showWebViewDialog(QString url, QString title, int w, int h)
{
    if (m_previewOpener) {
        m_previewOpener(url);
        return;
    }
    if (!m_webViewDialog)
        m_webViewDialog = new WebViewDialog(url, this);
    else
        m_webViewDialog->setUrl(url);
    m_webViewDialog->setGreenTitlebar();
    m_webViewDialog->setTitle(title);
    m_webViewDialog->resize(w, h);
    m_webViewDialog->show();
}

void CDianZiShuMainDialog::showWebViewDialog(QString url, QString title, int w)
{
    showWebViewDialog(url, title, w, 600);
}

void CDianZiShuMainDialog::showWebViewDialog(QString url, QString title)
{
    showWebViewDialog(url, title, 800, 600);
}

void CDianZiShuMainDialog::showWebViewDialog(QString url)
{
    showWebViewDialog(url, QString(), 800, 600);
}

void CDianZiShuMainDialog::uploadResourceFileSlot(QString strResourceMuBan, int iMediaType, int iType)
{
    m_media->uploadResourceFile(strResourceMuBan, iMediaType, iType);
}

void CDianZiShuMainDialog::uploadLocalResourceSlot(QString strResourceMuBan, int iMediaType, int iType)
{
    m_media->uploadLocalResource(strResourceMuBan, iMediaType, iType);
}

void CDianZiShuMainDialog::shengZiLabelRightClick(QPoint pos)
{
    m_charStrip->shengZiLabelRightClick(pos);
}

void CDianZiShuMainDialog::shanChuActionPressed()
{
    m_charStrip->shanChuActionPressed();
}

void CDianZiShuMainDialog::renameNeiRongTextSlot(QString strNeiRongText)
{
    m_stripEditing->renameNeiRongText(strNeiRongText);
}

void CDianZiShuMainDialog::renameLanMuTextSlot(QString strLanMuText)
{
    m_stripEditing->renameLanMuText(strLanMuText);
}

void CDianZiShuMainDialog::neiRongLabelRightClick(QPoint pos)
{
    m_stripEditing->neiRongLabelRightClick(pos);
}

void CDianZiShuMainDialog::lanMuLabelRightClick(QPoint pos)
{
    m_stripEditing->lanMuLabelRightClick(pos);
}

void CDianZiShuMainDialog::neiRongActionPressed(QAction *action)
{
    m_stripEditing->neiRongActionPressed(action);
}

void CDianZiShuMainDialog::importShengZiInfoLayoutSlot(QString strDlgName)
{
    m_charStrip->importShengZiInfoLayout(strDlgName);
}

void CDianZiShuMainDialog::resetFormatTextEditValue(QString strMuBanName)
{
    m_textTools->resetFormatTextEditValue(strMuBanName);
}

void CDianZiShuMainDialog::danYuanKeWenSlot()
{
    ui->treeWidget->updateDanYuanInfoList();
    // The editor that asked (the character table) fills its link picker from the new list.
    if (auto *asker = qobject_cast<CPageEditorBase *>(sender()))
        asker->unitsChanged();
}

void CDianZiShuMainDialog::addShengDiaoToEdit(QString strShengDiao)
{
    m_textTools->addShengDiaoToEdit(strShengDiao);
}

void CDianZiShuMainDialog::clearFormatTextEdit()
{
    m_textTools->clearFormatTextEdit();
}

void CDianZiShuMainDialog::deleteShengZiSlot()
{
    m_charStrip->deleteShengZi();
}

// ---- tool bar actions

void CDianZiShuMainDialog::saveToDisk()
{
    strCurrentPath = strCurProjectPath;
    const bool saved = saveFunctionContent(true);
    CMethodJieXi::writeSystemLog(QStringLiteral("saveFincont finish1"));
    CMethodJieXi::writeSystemLog(QStringLiteral("saveFincont finish"));
    if (!saved)
        return;   // the failure was told where it happened
    struSqlParam param;
    param.strParam1 = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    param.iParam1 = projectCourse.project_id;
    CDataInterface::executePlatformSql(KEY_SQL_UPDATECOURSETIME, param);
    DialogRunner::showNotice(tr("保存成功"));
}

void CDianZiShuMainDialog::previewCourse()
{
    strCurrentPath = strCurProjectPath;
    saveFunctionContent(true);
    const QString url = strCurrentPath + QStringLiteral("/vemoyw/index.html");
    CMethodJieXi::writeSystemLog(QStringLiteral("strUrl %1").arg(url));
    showWebViewDialog(QUrl::fromLocalFile(url).toString(), QString(), 800, 600);
}

void CDianZiShuMainDialog::openProjectFolder()
{
    strCurrentPath = strCurProjectPath;
    QString folder = strCurrentPath + QStringLiteral("/vemoyw/html") + QLatin1Char('/');
    if (m_pageLayout->currentWidget() != m_noContentPage)
        folder = PageKeyTable::pageFolder(strCurrentPath, iCurKeWenId, iCurLanMuId, curKeWenNeiRongInfo.strHtmlDir,
                                          curKeWenNeiRongInfo.strHtmlSubDir);
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

void CDianZiShuMainDialog::backToCourseList()
{
    strCurrentPath = strCurProjectPath;
    saveFunctionContent(true);
    g_messageBoxCode = MsgUploadPorjectCourse;
    g_dialogConfirmed = false;
    auto *box = new FrmMessageBoxDialog();
    box->setMessage(tr("是否要上传课件？"), 0);
    connect(box, SIGNAL(uploadPorjectCourse()), this, SLOT(uploadPorjectCourse()));
    DialogRunner::exec(box);
    delete box;
    clearLabelStrips(false);
    ui->widget_caozuo->hide();
    ui->frame_caozuo->hide();
    ui->treeWidget->pCurrentItem = nullptr;
    emit dzsWebPageHomeSignal();
}

void CDianZiShuMainDialog::assignTask()
{
    strCurrentPath = strCurProjectPath;
    saveFunctionContent(true);
    if (!m_taskZhiPaiDialog)
        m_taskZhiPaiDialog = new CTaskZhiPaiDialog(this);
    ui->treeWidget->updateDanYuanInfoList();
    m_taskZhiPaiDialog->addDanYuanInfo();
    DialogRunner::exec(m_taskZhiPaiDialog);
    panDuanLanMuStatus();
}

void CDianZiShuMainDialog::showTaskDetails()
{
    if (!m_taskDetailDialog)
        m_taskDetailDialog = new CTaskDetailDialog(this);
    m_taskDetailDialog->InitDialog();
    DialogRunner::exec(m_taskDetailDialog);
}

// ---- presses

bool CDianZiShuMainDialog::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        qCDebug(lcHost) << "strCurrentWidget:" << (currentPage() ? currentPage()->objectName() : QString());
        onLabelPressed(watched, static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseMove:
        m_lastMousePos = static_cast<QMouseEvent *>(event)->pos();
        m_lastMouseObject = watched->objectName();
        m_stripEditing->mouseMoved(watched);
        break;
    case QEvent::MouseButtonRelease:
        m_lastMousePos = static_cast<QMouseEvent *>(event)->pos();
        m_lastMouseObject = watched->objectName();
        m_stripEditing->mouseReleased(watched, static_cast<QMouseEvent *>(event));
        break;
    default:
        break;
    }
    return false;
}

void CDianZiShuMainDialog::onLabelPressed(QObject *watched, QMouseEvent *event)
{
    m_lastMousePos = event->pos();
    m_lastMouseObject = watched->objectName();
    // The strips' labels say what they are; their names carry ids and page keys from files.
    const QString action = ControlRole::action(watched);
    if (action == QLatin1String(HostStrips::kColumnAction)) {
        m_strips->lanMuPressed(qobject_cast<QLabel *>(watched), event->pos());
        return;
    }
    if (action == QLatin1String(HostStrips::kPageAction)) {
        m_strips->neiRongPressed(qobject_cast<QLabel *>(watched), event->pos());
        return;
    }
    if (action == QLatin1String(CharacterStrip::kCharacterAction)) {
        m_charStrip->shengZiPressed(qobject_cast<QLabel *>(watched));
        return;
    }
    if (action == QLatin1String(HostSlots::kShapeAction)) {
        m_slots->chooseTuPianShape(ControlRole::rowNumber(watched));
        return;
    }

    const QString name = watched->objectName();
    auto is = [&name](const char *n) { return name == QLatin1String(n); };
    auto treeItemChosen = [this] {
        return ui->treeWidget->pCurrentItem && ui->treeWidget->pCurrentItem != ui->treeWidget->m_aboutUsItem;
    };

    if (is("label_ce_tupian")) {
        uploadResourceFileSlot(QStringLiteral("backgroundImg"), 1, 0);
    } else if (is("label_ce_danyuan")) {
        if (treeItemChosen()) {
            ui->treeWidget->addDanYuanItem();
            ui->frame_caozuo->hide();
        } else {
            DialogRunner::showNotice(tr("请选择单元或者目录"));
        }
    } else if (is("label_ce_kewen")) {
        ui->frame_caozuo->hide();
        if (treeItemChosen()) {
            ui->treeWidget->m_pAddKeWenDialog->resetAddKeWenDialog();
            DialogRunner::exec(ui->treeWidget->m_pAddKeWenDialog);
        } else {
            DialogRunner::showNotice(tr("请选择单元或者目录"));
        }
    } else if (is("label_new") || is("label_add_content")) {
        bNewLanMu = true;
        showMuBanXuanZeDlg();
    } else if (is("label_import_data")) {
        m_textTools->importData();
    } else if (is("label_clear_geshi")) {
        m_textTools->pasteWithoutFormat();
    } else if (is("label_add_shengdiao")) {
        addShengDiaoToEdit(QString());
    } else if (is("label_muban")) {
    } else if (is("label_dakai") || is("label_dakai_pic")) {
        openProjectFolder();
    } else if (is("label_yulan") || is("label_yulan_pic")) {
        previewCourse();
    } else if (is("label_baocun") || is("label_baocun_pic")) {
        saveToDisk();
    } else if (is("label_zhuye") || is("label_zhuye_pic")) {
        backToCourseList();
    } else if (is("label_xiangqing")) {
        showTaskDetails();
    } else if (is("label_manager_tijiao")) {
        strCurrentPath = strCurProjectPath;
        saveFunctionContent(true);
        emit shangChuanKeChengSignal();
    } else if (is("label_xiazai")) {
        bStopUpload = false;
        emit xiazaiKeChengSignal();
    } else if (is("label_zhipai")) {
        assignTask();
    } else if (is("label_lingqu")) {
        bStopUpload = false;
        emit lingquKeChengSignal();
    } else if (is("label_tijiao")) {
        strCurrentPath = strCurProjectPath;
        saveFunctionContent(true);
        bStopUpload = false;
        emit tijiaoKeChengSignal();
    } else if (is("label_add_sz")) {
        m_charStrip->addSubPage();
    } else if (is("label_font_pinyin")) {
        m_slots->greyPinYinText(true);
    } else if (is("label_cancel_font_pinyin")) {
        m_slots->greyPinYinText(false);
    } else if (is("label_kongge")) {
        addKongGeToEdit();
    } else if (is("label_xiahuaxian_shuru")) {
        addXiaHuaXianToEdit();
    } else if (is("label_fuxuankuang")) {
        m_slots->addFuXuanKuangToEdit();
    } else if (is("label_add_shengzi")) {
    } else if (is("label_add_pinyin")) {
        addPinYinToEdit();
    } else if (is("label_add_yuandian")) {
        addYuanDianToEdit();
    } else if (is("label_tanchuang_wenzhang")) {
        addTanChuangToEdit();
    } else if (is("label_block_tupian")) {
        // The editor names the target key of its picture block ("blockTuPian", "ydMuBiao").
        if (CPageEditorBase *editor = m_textTools->shownEditorWith(CPageEditorBase::PictureBlockTool)) {
            const QString key = editor->textToolKey(CPageEditorBase::PictureBlockTool);
            if (!key.isEmpty())
                uploadResourceFileSlot(key, 1, 0);
        }
    } else if (is("label_add_delete_shengzi")) {
    } else if (is("label_add_red")) {
        addRedToEdit();
    } else if (is("label_delete_red")) {
        deleteRedToEdit();
    } else if (is("label_xiahuaxian")) {
        toggleXiaHuaXianToEdit();
    } else if (is("label_add_neirong")) {
        bNewLanMu = false;
        showMuBanXuanZeDlg();
    }
}
