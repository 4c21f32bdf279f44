#include "hostframe.h"
#include "pageescapefilter.h"

#include "cdianzishumaindialog.h"
#include "ui_cdianzishumaindialog.h"
#include "characterstrip.h"
#include "cnocontentdialog.h"
#include "courseinwindow.h"
#include "coursenames.h"
#include "coursereload.h"
#include "coursesaver.h"
#include "coursetemplatecopy.h"
#include "crenameitemdialog.h"
#include "ctreewidget.h"
#include "dictionarylookup.h"
#include "editorglobals.h"
#include "flowlayout.h"
#include "hostslots.h"
#include "hoststrips.h"
#include "mediaimport.h"
#include "pagedispatch.h"
#include "pageondisk.h"
#include "pageeditortable.h"
#include "stripediting.h"
#include "texttools.h"
#include "toolbarstate.h"

#include <QDateTime>
#include <QLabel>
#include <QScrollBar>
#include <QStackedLayout>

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

void HostFrame::build(CDianZiShuMainDialog *h)
{
    h->ui->label_left_sz->hide();
    h->ui->label_right_sz->hide();
    h->ui->frame_shengzi->hide();
    h->ui->widget_neirong->setMouseTracking(true);

    for (const char *name : kFilteredLabels) {
        if (QWidget *label = h->findChild<QWidget *>(QLatin1String(name)))
            label->installEventFilter(h);
    }

    h->ui->treeWidget->setHeaderHidden(true);
    h->m_lanMuLayout = new FlowLayout(h->ui->widget_neirong, 0, 0, 0);
    h->m_neiRongLayout = new FlowLayout(h->ui->widget_neirong_info, 0, 10, 5);
    // The page strip is one row of tiles that scrolls inside the window; its bar shows under
    // the tiles only while they are wider than the room the window gives them.
    QScrollBar *stripBar = h->ui->scrollArea_neirong_info->horizontalScrollBar();
    QObject::connect(stripBar, &QScrollBar::rangeChanged, h, [h, stripBar](int, int max) {
        h->ui->scrollArea_neirong_info->setFixedHeight(h->ui->widget_neirong_info->maximumHeight()
                                                    + (max > 0 ? stripBar->sizeHint().height() : 0));
    });
    // The buttons beside it stay level with the tiles, as high as a tile, when the bar shows.
    const int tileRow = h->ui->widget_neirong_info->maximumHeight();
    for (int i = 0; i < h->ui->horizontalLayout_2->count(); ++i) {
        QWidget *button = h->ui->horizontalLayout_2->itemAt(i)->widget();
        if (!button || button == h->ui->scrollArea_neirong_info)
            continue;
        if (button->maximumHeight() >= tileRow)
            button->setMinimumHeight(tileRow);
        h->ui->horizontalLayout_2->setAlignment(button, Qt::AlignTop);
    }
    h->m_dispatch = std::make_unique<PageDispatch>(h);
    h->m_strips = std::make_unique<HostStrips>(h);
    h->m_slots = std::make_unique<HostSlots>(h);
    h->m_charStrip = std::make_unique<CharacterStrip>(h);
    h->m_stripEditing = std::make_unique<StripEditing>(h);
    h->m_textTools = std::make_unique<TextTools>(h);
    h->m_media = std::make_unique<MediaImport>(h);
    h->m_pageOnDisk = new PageOnDisk(h);
    h->m_reload = new CourseReload(std::make_unique<CourseInWindow>(h), h);
    // The pinyin tool looks the readings up in the platform's dictionary.
    DictionaryLookup::install();

    h->m_pMaskWidget = new QWidget(h);
    h->m_pMaskWidget->setStyleSheet(QStringLiteral("QWidget{background-color:rgba(0,0,0,0.3);}"));
    h->m_pMaskWidgetDark = new QWidget(h);
    h->m_pMaskWidgetDark->setStyleSheet(QStringLiteral("QWidget{background-color:rgba(0,0,0,0.6);}"));
    for (QWidget *mask : {h->m_pMaskWidget, h->m_pMaskWidgetDark}) {
        mask->setGeometry(0, 0, 1, 1);
        mask->hide();
    }

    h->ui->label_danxuankuang->hide();
    h->ui->widget_shangchuan->hide();
    h->ui->label_2->hide();

    h->m_pageLayout = new QStackedLayout(h->ui->scrollAreaWidgetContents);
    // Made without a parent: the layout adopts it as a page, not as a window of its own.
    h->m_noContentPage = new CNoContentDialog();
    // The about-us editor of its family's dialog row; a plain page until it is built.
    h->m_aboutUsPage = PageEditorTable::createDialog(QStringLiteral("CAboutUsInfoDialog"));
    if (!h->m_aboutUsPage)
        h->m_aboutUsPage = plainPage(QStringLiteral("aboutUsPage"), CDianZiShuMainDialog::tr("关于我们"));
    h->m_pageLayout->addWidget(h->m_noContentPage);
    h->m_pageLayout->addWidget(h->m_aboutUsPage);
    h->m_pageLayout->setCurrentWidget(h->m_noContentPage);
    new PageEscapeFilter(h->m_pageLayout, h);

    h->ui->label_muban->hide();
    h->ui->widget_caozuo->hide();
    h->ui->scrollArea_neirong_info->hide();
    h->ui->label_add_neirong->hide();
    h->ui->frame_caozuo->hide();
    h->initTuPianComboBox();
    h->ui->label_new->hide();

    h->m_pRenameItemDialog = new CRenameItemDialog();
    // The strips take a name the course files can hold; another keeps the box open.
    h->m_pRenameItemDialog->setNameCheck(&CourseNames::problem);
    QObject::connect(h->m_pRenameItemDialog, SIGNAL(renameNeiRongTextSignal(QString)), h, SLOT(renameNeiRongTextSlot(QString)));
    QObject::connect(h->m_pRenameItemDialog, SIGNAL(renameLanMuTextSignal(QString)), h, SLOT(renameLanMuTextSlot(QString)));

    QObject::connect(h->ui->treeWidget, SIGNAL(clearFlowLayoutNeiRong()), h, SLOT(clearFlowLayoutNeiRongSlot()));
    QObject::connect(h->ui->treeWidget, SIGNAL(deleteNeiRongLayoutSignal()), h, SLOT(neiRongTopWidgetLayout()));
    QObject::connect(h->ui->treeWidget, SIGNAL(changeFlowLayoutNeiRong()), h, SLOT(changeFlowLayoutNeiRongSlot()));
    QObject::connect(h->ui->treeWidget, SIGNAL(setTopItemIconPath(QString)), h, SLOT(setTopItemIconPathSlot(QString)));
    QObject::connect(h->ui->treeWidget, &CTreeWidget::showMuBanXuanZeDlg, h, &CDianZiShuMainDialog::showMuBanXuanZeDlg);
    QObject::connect(h->ui->treeWidget, SIGNAL(toNoContentPage()), h, SLOT(toNoContentPageSlot()));
    QObject::connect(h->ui->treeWidget, SIGNAL(danYuanSaveNeiRongSignal()), h, SLOT(danYuanSaveNeiRongSlot()));
    QObject::connect(h->ui->treeWidget, SIGNAL(toAboutUsPage()), h, SLOT(toAboutUsPageSlot()));
    // A deleted unit or lesson has lost its folder already: the course files follow at once.
    h->ui->treeWidget->setCourseFilesSaver([h] {
        h->strCurrentPath = strCurProjectPath;
        return h->saveJsonFile();
    });
    QObject::connect(h->ui->comboBox_weizhi, SIGNAL(currentIndexChanged(int)), h, SLOT(weiZhiOnChanged(int)));

    CourseSaver::Hooks hooks;
    hooks.outline = [h] { return h->ui->treeWidget->courseOutline(); };
    hooks.editorForKey = [h](const QString &key) { return h->editorForKey(key); };
    hooks.stripTexts = [h] {
        QStringList texts;
        for (int i = 0; i < h->ui->horizontalLayout_8->count(); ++i) {
            auto *label = qobject_cast<QLabel *>(h->ui->horizontalLayout_8->itemAt(i)->widget());
            if (label && label->objectName().contains(QLatin1String("label")))
                texts << label->text();
        }
        return texts;
    };
    // Once the window's saves are done: reading the course again replaces the tree they save from.
    hooks.reloadCourse = [h] { h->m_reload->request(); };
    h->m_saver = std::make_unique<CourseSaver>(hooks, &h->strCurrentPath, &h->lastSaveTime);
    h->m_templateCopy = std::make_unique<CourseTemplateCopy>(&h->strCurrentPath, &h->m_strHtmlCurrentPath);

    h->ui->frame_caozuo->hide();
    h->ui->frame_quanbuneirong->hide();
    h->m_neiRongInfoList.clear();
    h->m_keWenNeiRongList.clear();
    iWeiZhiIndex = 0;
    h->setToolBarState(ToolBarState::allOff());
    h->lastSaveTime = int(QDateTime::currentSecsSinceEpoch());
}
