#include "ctreewidget.h"

#include "caddkewendialog.h"
#include "cdatainterface.h"
#include "courseidsource.h"
#include "coursetreefile.h"
#include "crenameitemdialog.h"
#include "editorglobals.h"
#include "minframefile.h"
#include "navigationfiles.h"
#include "pageaddress.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QDebug>
#include <QGuiApplication>
#include <QIcon>
#include <QLoggingCategory>
#include <QMenu>
#include <QTreeWidgetItemIterator>

Q_LOGGING_CATEGORY(lcTree, "vemo.editor.tree", QtInfoMsg)

namespace {

const char kAboutUsIcon[] = ":/kecheng/resource/image/kecheng/About Us_1.png";

// The about-us item is known by its text, also after a rename.
QString aboutUsText()
{
    return QStringLiteral("关于我们");
}

// Status of a column on the platform: the first row of request 6039, 0 without one.
int platformColumnStatus(int lanMuId)
{
    struSqlParam param;
    param.strParam1 = QString::number(lanMuId);
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYPROJECTPAGE, param);
    QList<struKeWenLanMu> rows;
    CDataInterface::QueryPageList(reply, rows);
    return rows.isEmpty() ? 0 : rows.first().iStatus;
}

} // namespace

CTreeWidget::CTreeWidget(QWidget *parent)
    : QTreeWidget(parent)
    , m_columnStatus(platformColumnStatus)
    , m_menuRunner([](QMenu *menu, const QPoint &pos) { menu->exec(pos); })
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDefaultDropAction(Qt::MoveAction);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setEditTriggers(QAbstractItemView::SelectedClicked);
    setDragDropMode(QAbstractItemView::InternalMove);
    QFont treeFont(QStringLiteral("微软雅黑"));
    treeFont.setPointSize(14);
    setFont(treeFont);

    connect(this, &QTreeWidget::itemPressed, this, &CTreeWidget::itemPressedSlot);
    connect(this, &QTreeWidget::currentItemChanged, this, &CTreeWidget::currentItemChangedSlot);

    // Made once and kept; a name confirmed in them reaches the tree by their signals.
    m_pAddKeWenDialog = new CAddKeWenDialog();
    m_pRenameItemDialog = new CRenameItemDialog();
}

CTreeWidget::~CTreeWidget()
{
    delete m_pAddKeWenDialog;
    delete m_pRenameItemDialog;
}

void CTreeWidget::setColumnStatusSource(const FrameFile::ColumnStatus &source)
{
    m_columnStatus = source;
}

void CTreeWidget::setMenuRunner(const std::function<void(QMenu *, const QPoint &)> &runner)
{
    m_menuRunner = runner;
}

bool CTreeWidget::isAboutUsText(const QTreeWidgetItem *item)
{
    return item->text(0) == aboutUsText();
}

// ---- loading

void CTreeWidget::loadCourseJson(bool readFiles)
{
    // Nothing below may refer to an item of the course shown before.
    clear();
    pCurrentItem = nullptr;
    m_aboutUsItem = nullptr;
    m_pNextCurrentItem = nullptr;
    m_pDragTopItem = nullptr;
    m_pDropTopItem = nullptr;
    m_keWenNeiRongList.clear();
    m_minFrameLanMuList.clear();
    setKeWenNeiRongList({});

    if (readFiles) {
        importMinFrameJson();
        const int muBanType = iMuBanType;
        if (FrameFile::variantOf(muBanType) == FrameFile::Pc)
            importFrameJson();
        else
            importYdFrameJson();
        importTreeJson();
        addAboutUsItem();
        m_aboutUsItem->setHidden(FrameFile::variantOf(muBanType) != FrameFile::Pc);
    } else {
        auto *first = new QTreeWidgetItem(DanYuanItem);
        first->setText(0, tr("第一单元"));
        addTopLevelItem(first);
        pCurrentItem = first;
        addAboutUsItem();
    }

    buildItemMenu();
    m_itemMenuActions = {m_pNewDanYuanAction, m_pNewKeWenAction, m_pCopyAction, m_pRenameAction, m_pDeleteAction};
}

void CTreeWidget::addAboutUsItem()
{
    m_aboutUsItem = new QTreeWidgetItem(DanYuanItem);
    m_aboutUsItem->setText(0, tr("关于我们"));
    m_aboutUsItem->setIcon(0, QIcon(QString::fromUtf8(kAboutUsIcon)));
    addTopLevelItem(m_aboutUsItem);
}

void CTreeWidget::importMinFrameJson()
{
    const QString path = NavigationFiles::minFrameFilePath(strCurProjectPath);
    NavigationFiles::backUp(path);
    m_minFrameLanMuList = MinFrameFile::readFile(path);
}

void CTreeWidget::importFrameJson()
{
    const QString path = NavigationFiles::frameFilePath(strCurProjectPath);
    NavigationFiles::backUp(path);
    m_keWenNeiRongList = FrameFile::readFile(FrameFile::Pc, path, m_columnStatus);
    FrameFile::mergeMinFrame(FrameFile::Pc, m_keWenNeiRongList, m_minFrameLanMuList);
}

void CTreeWidget::importYdFrameJson()
{
    const QString path = NavigationFiles::frameFilePath(strCurProjectPath);
    NavigationFiles::backUp(path);
    m_keWenNeiRongList = FrameFile::readFile(FrameFile::Mobile, path, m_columnStatus);
    FrameFile::mergeMinFrame(FrameFile::Mobile, m_keWenNeiRongList, m_minFrameLanMuList);
}

void CTreeWidget::importTreeJson()
{
    const QString path = NavigationFiles::treeFilePath(strCurProjectPath);
    NavigationFiles::backUp(path);
    const CourseTreeFile::Content content = CourseTreeFile::readFile(path);
    strBackgroundImg = content.bg;
    g_aboutUsPicName = content.aboutUs;

    if (content.units.isEmpty()) {
        auto *first = new QTreeWidgetItem(DanYuanItem);
        first->setText(0, tr("第一单元"));
        addTopLevelItem(first);
    }
    for (const CourseTreeFile::Unit &unit : content.units) {
        auto *unitItem = new QTreeWidgetItem(DanYuanItem);
        unitItem->setText(0, unit.title);
        unitItem->setData(0, Qt::UserRole, CourseIdSource::nextIdText());
        addTopLevelItem(unitItem);
        for (const CourseTreeFile::Lesson &lesson : unit.lessons) {
            auto *lessonItem = new QTreeWidgetItem(KeWenItem);
            lessonItem->setText(0, lesson.title);
            lessonItem->setToolTip(0, lesson.title);
            lessonItem->setData(0, Qt::UserRole, QString::number(lesson.id));
            bool known = false;
            for (const struKeWenNeiRong &keWen : qAsConst(m_keWenNeiRongList)) {
                if (keWen.iKeWenId == lesson.id) {
                    known = true;
                    break;
                }
            }
            if (!known) {
                struKeWenNeiRong keWen;
                keWen.iKeWenId = lesson.id;
                m_keWenNeiRongList.append(keWen);
            }
            unitItem->addChild(lessonItem);
        }
        setKeWenNeiRongList(m_keWenNeiRongList);
    }
}

bool CTreeWidget::saveTreeJson(const QString &path)
{
    return NavigationFiles::saveTreeJson(path, courseOutline());
}

CourseOutline CTreeWidget::courseOutline() const
{
    CourseOutline outline;
    for (QTreeWidgetItemIterator it(const_cast<CTreeWidget *>(this)); *it; ++it) {
        const QTreeWidgetItem *item = *it;
        if (item->type() != DanYuanItem || isAboutUsText(item))
            continue;
        CourseOutline::Unit unit;
        unit.title = item->text(0);
        for (int i = 0; i < item->childCount(); ++i) {
            const QTreeWidgetItem *child = item->child(i);
            unit.lessons.append({child->text(0), child->data(0, Qt::UserRole).toString()});
        }
        outline.units.append(unit);
    }
    return outline;
}

void CTreeWidget::updateDanYuanInfoList()
{
    QList<struDanYuanInfo> units;
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        const QTreeWidgetItem *item = *it;
        if (item->type() != DanYuanItem || isAboutUsText(item))
            continue;
        struDanYuanInfo unit;
        unit.iDanYuanNo = units.size() + 1;
        unit.strDanYuanTitle = item->text(0);
        for (int i = 0; i < item->childCount(); ++i) {
            const QTreeWidgetItem *child = item->child(i);
            qCDebug(lcTree) << "secondItem:" << child->text(0);
            unit.keWenTitleList.append(child->text(0));
            unit.keWenIdList.append(QString::number(child->data(0, Qt::UserRole).toInt()));
        }
        units.append(unit);
    }
    danYuanInfoList = units;
}

QString CTreeWidget::getUrlValue(const QString &strUrl, const QString &strId, int iType) const
{
    return PageAddress::getUrlValue(strUrl, strId, iType);
}

void CTreeWidget::buildItemMenu()
{
    // Actions of the course shown before go with their group.
    delete m_pActionGroup;
    qDeleteAll(QList<QAction *>{m_pNewDanYuanAction, m_pNewKeWenAction, m_pAddLanMuAction, m_pCopyAction,
                                m_pRenameAction, m_pDeleteAction});
    m_itemMenuActions.clear();

    m_pActionGroup = new QActionGroup(this);
    m_pNewDanYuanAction = new QAction(tr("新建单元"), this);
    m_pNewKeWenAction = new QAction(tr("新建目录"), this);
    m_pRenameAction = new QAction(tr("重命名"), this);
    m_pDeleteAction = new QAction(tr("删除"), this);
    m_pAddLanMuAction = new QAction(tr("新增模块"), this);
    m_pCopyAction = new QAction(tr("复制"), this);
    for (QAction *action : {m_pNewDanYuanAction, m_pNewKeWenAction, m_pRenameAction, m_pDeleteAction,
                            m_pAddLanMuAction, m_pCopyAction})
        m_pActionGroup->addAction(action);
}

// ---- presses

void CTreeWidget::itemPressedSlot(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column);
    if (!item)
        return;
    qCDebug(lcTree) << "itemPressedSlot:";
    m_bItemDeleted = false;
    pCurrentItem = item;
    qCDebug(lcTree) << "type:" << item->type();
    m_bRightPressed = false;

    // What the press is about, taken now: a choice in the menu may delete the item.
    const bool aboutUs = item == m_aboutUsItem;
    const int type = item->type();

    if (QGuiApplication::mouseButtons() == Qt::RightButton) {
        m_bRightPressed = true;
        pCurrentItem = item;
        qCDebug(lcTree) << "right press:" << type << item->text(0) << item->data(0, Qt::UserRole).toString();
        if (m_pItemMenu)
            m_pItemMenu->deleteLater();
        m_pItemMenu = new QMenu(this);
        if (type == DanYuanItem) {
            if (aboutUs)
                return;
            m_pItemMenu->addActions(m_itemMenuActions);
        } else {
            for (QAction *action :
                 {m_pNewKeWenAction, m_pAddLanMuAction, m_pCopyAction, m_pRenameAction, m_pDeleteAction}) {
                if (action)
                    m_pItemMenu->addAction(action);
            }
        }
        m_menuRunner(m_pItemMenu, QCursor::pos() + QPoint(5, 0));
    }

    // After a delete chosen in the menu the pressed item is gone: the item the tree made
    // current in its place stands in for it.
    QTreeWidgetItem *pressed = m_bItemDeleted ? pCurrentItem : item;
    if (aboutUs) {
        pCurrentItem = m_aboutUsItem;
        emit toAboutUsPage();
    } else if (type == DanYuanItem) {
        emit clearFlowLayoutNeiRong();
        emit toNoContentPage();
    } else {
        qCDebug(lcTree) << "m_bRightPressed:" << m_bRightPressed << "m_bItemChanged:" << m_bItemChanged;
        if (!m_bRightPressed && m_bItemChanged)
            emit danYuanSaveNeiRongSignal();
        if (!m_bItemDeleted)
            iCurKeWenId = item->data(0, Qt::UserRole).toInt();
        if (pressed && pressed->parent())
            iCurDanYuanNo = indexOfTopLevelItem(pressed->parent()) + 1;
        emit changeFlowLayoutNeiRong();
    }
    m_bItemChanged = false;
}

void CTreeWidget::currentItemChangedSlot(QTreeWidgetItem *current, QTreeWidgetItem *previous)
{
    if (m_bDeleteArmed) {
        if (current && previous) {
            m_iNextCurrentJieDian = current->data(0, Qt::UserRole).toInt();
            m_pNextCurrentItem = current;
            qCDebug(lcTree) << "next current:" << current->text(0) << previous->text(0);
        }
        m_bDeleteArmed = false;
    }
    m_bItemChanged = true;
    if (current && previous)
        qCDebug(lcTree) << "current changed:" << current->text(0) << previous->text(0);
}

void CTreeWidget::changeFlowLayoutNeiRongSlot()
{
    emit changeFlowLayoutNeiRong();
}
