#include "ctreewidget.h"

#include "caddkewendialog.h"
#include "cdatainterface.h"
#include "cmethodjiexi.h"
#include "columnstatuslookup.h"
#include "courseidsource.h"
#include "coursenames.h"
#include "courserowrequests.h"
#include "coursetreefile.h"
#include "coursefolderacts.h"
#include "coursetreefolders.h"
#include "tooltiptext.h"
#include "crenameitemdialog.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "filework.h"
#include "frmmessageboxdialog.h"
#include "lessoncopy.h"
#include "minframefile.h"
#include "navigationfiles.h"
#include "pageaddress.h"
#include "pagetextconverter.h"
#include "removedfolders.h"

#include <QAction>
#include <QActionGroup>
#include <QCursor>
#include <QDebug>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QLoggingCategory>
#include <QMenu>
#include <QMimeData>
#include <QTreeWidgetItemIterator>

#include <algorithm>

Q_LOGGING_CATEGORY(lcTree, "vemo.editor.tree", QtInfoMsg)

namespace {

const char kAboutUsIcon[] = ":/kecheng/resource/image/kecheng/About Us_1.png";
const char kDragMimeType[] = "application/x-qabstractitemmodeldatalist";

// The about-us item is known by its text, also after a rename.
QString aboutUsText()
{
    return QStringLiteral("关于我们");
}

} // namespace

CTreeWidget::CTreeWidget(QWidget *parent)
    : QTreeWidget(parent)
    , m_columnStatuses(ColumnStatusLookup::fromPlatform)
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

    // Made once and kept; a name confirmed in them reaches the tree by their signals, and a name
    // the tree would refuse keeps them open.
    m_pAddKeWenDialog = new CAddKeWenDialog();
    m_pAddKeWenDialog->setNameCheck(&CourseNames::problem);
    connect(m_pAddKeWenDialog, &CAddKeWenDialog::addKeWenNameItemSignal, this, &CTreeWidget::addKeWenNameItemSlot);
    m_pRenameItemDialog = new CRenameItemDialog();
    m_pRenameItemDialog->setNameCheck([this](const QString &name) { return renameProblem(name); });
    connect(m_pRenameItemDialog, &CRenameItemDialog::renameItemTextSignal, this, &CTreeWidget::renameItemTextSlot);
}

CTreeWidget::~CTreeWidget()
{
    delete m_pAddKeWenDialog;
    delete m_pRenameItemDialog;
}

void CTreeWidget::setColumnStatusesSource(const ColumnStatuses &source)
{
    m_columnStatuses = source;
}

void CTreeWidget::setColumnStatusSource(const FrameFile::ColumnStatus &source)
{
    m_columnStatuses = [source](const QList<int> &ids) {
        QHash<int, int> statuses;
        for (const int id : ids)
            statuses.insert(id, source ? source(id) : 0);
        return statuses;
    };
}

void CTreeWidget::fillColumnStatuses(QList<struKeWenNeiRong> &lessons) const
{
    QList<int> ids;
    for (const struKeWenNeiRong &keWen : qAsConst(lessons)) {
        for (const struKeWenLanMu &lanMu : keWen.lanMuList)
            ids << lanMu.iLanMuId;
    }
    if (ids.isEmpty() || !m_columnStatuses)
        return;
    const QHash<int, int> statuses = m_columnStatuses(ids);
    for (struKeWenNeiRong &keWen : lessons) {
        for (struKeWenLanMu &lanMu : keWen.lanMuList)
            lanMu.iStatus = statuses.value(lanMu.iLanMuId, 0);
    }
}

void CTreeWidget::setCourseFilesSaver(const std::function<bool()> &save)
{
    m_saveCourseFiles = save;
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
    endDrag();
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
    // Read off the GUI thread, the window answering (on a share each step is a round trip).
    m_minFrameLanMuList = FileWork::run([&path] {
        NavigationFiles::backUp(path);
        return MinFrameFile::readFile(path);
    });
}

void CTreeWidget::importFrameJson()
{
    const QString path = NavigationFiles::frameFilePath(strCurProjectPath);
    m_keWenNeiRongList = FileWork::run([&path] {
        NavigationFiles::backUp(path);
        return FrameFile::readFile(FrameFile::Pc, path, nullptr);
    });
    fillColumnStatuses(m_keWenNeiRongList);
    FrameFile::mergeMinFrame(FrameFile::Pc, m_keWenNeiRongList, m_minFrameLanMuList);
}

void CTreeWidget::importYdFrameJson()
{
    const QString path = NavigationFiles::frameFilePath(strCurProjectPath);
    m_keWenNeiRongList = FileWork::run([&path] {
        NavigationFiles::backUp(path);
        return FrameFile::readFile(FrameFile::Mobile, path, nullptr);
    });
    fillColumnStatuses(m_keWenNeiRongList);
    FrameFile::mergeMinFrame(FrameFile::Mobile, m_keWenNeiRongList, m_minFrameLanMuList);
}

void CTreeWidget::importTreeJson()
{
    const QString path = NavigationFiles::treeFilePath(strCurProjectPath);
    const CourseTreeFile::Content content = FileWork::run([&path] {
        NavigationFiles::backUp(path);
        return CourseTreeFile::readFile(path);
    });
    strBackgroundImg = content.bg;
    g_aboutUsPicName = content.aboutUs;

    if (content.units.isEmpty()) {
        auto *first = new QTreeWidgetItem(DanYuanItem);
        first->setText(0, tr("第一单元"));
        addTopLevelItem(first);
    }
    // A unit's id names the folder its delete removes: it avoids every lesson id of the three
    // files, which the course model does not hold yet while the units are made. The set is
    // made once for all units, of the ids that the next ones could meet: the pages' ids,
    // handed out just now, lie below them.
    QSet<int> known;
    for (const struKeWenNeiRong &keWen : qAsConst(m_keWenNeiRongList))
        known.insert(keWen.iKeWenId);
    const int lowest = CourseIdSource::lowestNextId();
    QSet<int> taken = CourseIdSource::idsOf(m_keWenNeiRongList, lowest);
    taken.unite(CourseIdSource::idsOf(keWenNeiRongList, lowest));
    for (const struKeWenLanMu &lanMu : qAsConst(m_minFrameLanMuList)) {
        if (lanMu.iKeWenId >= lowest)
            taken.insert(lanMu.iKeWenId);
    }
    for (const CourseTreeFile::Unit &unit : content.units) {
        for (const CourseTreeFile::Lesson &lesson : unit.lessons) {
            if (lesson.id >= lowest)
                taken.insert(lesson.id);
        }
    }
    QList<QTreeWidgetItem *> unitItems;
    unitItems.reserve(content.units.size());
    for (const CourseTreeFile::Unit &unit : content.units) {
        auto *unitItem = new QTreeWidgetItem(DanYuanItem);
        unitItem->setText(0, unit.title);
        const int unitId = CourseIdSource::nextIdAvoiding(taken);
        taken.insert(unitId);
        unitItem->setData(0, Qt::UserRole, QString::number(unitId));
        if (!unit.kept.isEmpty())
            unitItem->setData(0, KeptEntriesRole, QVariant::fromValue(unit.kept));
        QList<QTreeWidgetItem *> lessonItems;
        lessonItems.reserve(unit.lessons.size());
        for (const CourseTreeFile::Lesson &lesson : unit.lessons) {
            auto *lessonItem = new QTreeWidgetItem(KeWenItem);
            lessonItem->setText(0, lesson.title);
            lessonItem->setToolTip(0, ToolTipText::plain(lesson.title));
            lessonItem->setData(0, Qt::UserRole, QString::number(lesson.id));
            if (!known.contains(lesson.id)) {
                known.insert(lesson.id);
                struKeWenNeiRong keWen;
                keWen.iKeWenId = lesson.id;
                m_keWenNeiRongList.append(keWen);
            }
            lessonItems.append(lessonItem);
        }
        // Each unit goes into the tree whole: one insertion instead of one per lesson.
        unitItem->addChildren(lessonItems);
        unitItems.append(unitItem);
    }
    addTopLevelItems(unitItems);
    if (!content.units.isEmpty())
        setKeWenNeiRongList(m_keWenNeiRongList);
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
        unit.kept = item->data(0, KeptEntriesRole).value<QList<struKeptEntry>>();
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
    connect(m_pActionGroup, &QActionGroup::triggered, this, &CTreeWidget::itemActionPressed);
}

// ---- presses

void CTreeWidget::itemPressedSlot(QTreeWidgetItem *item, int column)
{
    Q_UNUSED(column);
    if (!item)
        return;
    qCDebug(lcTree) << "itemPressedSlot:";
    // What the press is about, taken now: a choice in the menu may delete the item.
    const bool aboutUs = item == m_aboutUsItem;
    const int type = item->type();
    const bool right = QGuiApplication::mouseButtons() == Qt::RightButton;

    // A press that shows something else leaves the page on screen: it is written first, while
    // its own lesson is still current (a lesson's or a unit's menu leads there too, even when
    // it closes without a choice). A page that cannot be written stays on screen and the tree
    // goes back to its lesson (the teacher was told). The shown lesson pressed again is
    // written by the editor when it builds the strips anew.
    const bool leaves = right ? !aboutUs
                              : m_bItemChanged
                                    || (type == KeWenItem && item->data(0, Qt::UserRole).toInt() != iCurKeWenId);
    if (leaves && !leavePage()) {
        backToShownLesson();
        return;
    }

    m_bItemDeleted = false;
    pCurrentItem = item;
    qCDebug(lcTree) << "type:" << item->type();
    m_bRightPressed = false;

    if (right) {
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
    // current in its place stands in for it. A lesson made in the menu (new or copied) is the
    // current one now: the press goes on with it, so that its columns are the ones shown.
    QTreeWidgetItem *pressed = item;
    if (m_bItemDeleted || (type == KeWenItem && pCurrentItem && pCurrentItem != item
                           && pCurrentItem->type() == KeWenItem))
        pressed = pCurrentItem;
    if (aboutUs) {
        pCurrentItem = m_aboutUsItem;
        emit toAboutUsPage();
    } else if (type == DanYuanItem) {
        emit clearFlowLayoutNeiRong();
        emit toNoContentPage();
    } else {
        qCDebug(lcTree) << "m_bRightPressed:" << m_bRightPressed << "m_bItemChanged:" << m_bItemChanged;
        if (!m_bItemDeleted)
            iCurKeWenId = pressed->data(0, Qt::UserRole).toInt();
        if (pressed && pressed->parent())
            iCurDanYuanNo = indexOfTopLevelItem(pressed->parent()) + 1;
        emit changeFlowLayoutNeiRong();
    }
    m_bItemChanged = false;
}

bool CTreeWidget::leavePage()
{
    m_bPageKept = false;
    emit danYuanSaveNeiRongSignal();
    return !m_bPageKept;
}

void CTreeWidget::keepPage()
{
    m_bPageKept = true;
}

void CTreeWidget::backToShownLesson()
{
    // Found by its id: the item current before the press may be gone by now.
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        QTreeWidgetItem *lesson = *it;
        if (lesson->type() == KeWenItem && lesson->data(0, Qt::UserRole).toInt() == iCurKeWenId) {
            setCurrentItem(lesson);
            pCurrentItem = lesson;
            break;
        }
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

// ---- editing

int CTreeWidget::newUnitIndex() const
{
    const int aboutUs = m_aboutUsItem ? indexOfTopLevelItem(m_aboutUsItem) : -1;
    return aboutUs >= 0 ? aboutUs : topLevelItemCount();
}

void CTreeWidget::itemActionPressed(QAction *action)
{
    pCurrentItem = currentItem();
    if (!pCurrentItem || !action)
        return;
    // The page on screen belongs to the lesson current so far, and pages are saved into the
    // current lesson's folder: it is saved before another lesson becomes current. A page that
    // cannot be written stays, and nothing of the menu is done.
    if (!leavePage()) {
        backToShownLesson();
        return;
    }
    iCurKeWenId = pCurrentItem->data(0, Qt::UserRole).toInt();
    qCDebug(lcTree) << "itemActionPressed:" << action->text() << pCurrentItem->text(0);

    if (action == m_pNewDanYuanAction) {
        addDanYuanItem();
    } else if (action == m_pNewKeWenAction) {
        m_pAddKeWenDialog->resetAddKeWenDialog();
        DialogRunner::exec(m_pAddKeWenDialog);
    } else if (action == m_pRenameAction) {
        m_pRenameItemDialog->setRenameItemText(pCurrentItem->text(0), CRenameItemDialog::TreeItem);
        DialogRunner::exec(m_pRenameItemDialog);
    } else if (action == m_pDeleteAction) {
        askDeleteItem();
    } else if (action == m_pAddLanMuAction) {
        bNewLanMu = true;
        emit showMuBanXuanZeDlg();
    } else if (action == m_pCopyAction) {
        if (pCurrentItem == m_aboutUsItem)
            return;
        const QString link = CourseTreeFolders::linkOnTheWay(strCurProjectPath);
        if (!link.isEmpty()) {
            DialogRunner::showNotice(CourseTreeFolders::makingRefusedText(CourseTreeFolders::Making::Copy, strCurProjectPath, link));
            return;
        }
        if (pCurrentItem->type() == DanYuanItem)
            copyDanYuanItem(pCurrentItem);
        else
            copyKeWenItem(pCurrentItem);
    }
}

void CTreeWidget::addDanYuanItem()
{
    const QString id = CourseIdSource::nextIdText();
    qCDebug(lcTree) << "strDateTime2:" << id;
    const int index = newUnitIndex();
    // Named for its place among the units; from the twenty-first on the name stays empty.
    auto *unit = new QTreeWidgetItem(DanYuanItem);
    unit->setText(0, PageTextConverter::danYuanName(index + 1));
    unit->setData(0, Qt::UserRole, id);
    insertTopLevelItem(index, unit);

    if (pCurrentItem)
        pCurrentItem->setSelected(false);
    qCDebug(lcTree) << "new unit:" << unit->text(0);
    pCurrentItem = unit;
    setCurrentItem(unit);
    unit->setSelected(true);
    emit clearFlowLayoutNeiRong();
    emit toNoContentPage();
}

void CTreeWidget::addKeWenNameItemSlot(QString keWenItemText)
{
    const QString problem = CourseNames::problem(keWenItemText);
    if (!problem.isEmpty()) {
        DialogRunner::showNotice(problem);
        return;
    }
    if (!leavePage()) {
        backToShownLesson();
        return;
    }
    m_bRightPressed = true;
    if (!pCurrentItem || pCurrentItem == m_aboutUsItem)
        return;
    qCDebug(lcTree) << "pCurrentItem->type()" << pCurrentItem->type() << pCurrentItem->text(0);
    QTreeWidgetItem *unit = pCurrentItem->type() == DanYuanItem ? pCurrentItem : pCurrentItem->parent();
    if (!unit)
        return;

    auto *lesson = new QTreeWidgetItem(KeWenItem);
    lesson->setText(0, keWenItemText);
    lesson->setToolTip(0, ToolTipText::plain(keWenItemText));
    const int id = CourseTreeFolders::newLessonId(strCurProjectPath);
    lesson->setData(0, Qt::UserRole, QString::number(id));
    unit->addChild(lesson);
    unit->setExpanded(true);

    pCurrentItem->setSelected(false);
    pCurrentItem = lesson;
    setCurrentItem(lesson);
    lesson->setSelected(true);
    emit clearFlowLayoutNeiRong();
    emit deleteNeiRongLayoutSignal();

    iCurKeWenId = id;
    m_keWenNeiRongList = keWenNeiRongList;
    struKeWenNeiRong record;
    record.iKeWenId = id;
    record.strKeWenName = keWenItemText;
    m_keWenNeiRongList.append(record);
    setKeWenNeiRongList(m_keWenNeiRongList);

    CourseRowRequests::insertLesson(id, keWenItemText, CourseRowRequests::now());
}

QString CTreeWidget::renameProblem(const QString &name) const
{
    const QString problem = CourseNames::problem(name);
    // A unit of that name would be taken for the about-us item and left out of the course files.
    if (problem.isEmpty() && pCurrentItem && pCurrentItem->type() == DanYuanItem && pCurrentItem != m_aboutUsItem
        && name == aboutUsText())
        return tr("单元不能命名为“关于我们”");
    return problem;
}

void CTreeWidget::renameItemTextSlot(QString renameItemText)
{
    if (!pCurrentItem)
        return;
    const QString problem = renameProblem(renameItemText);
    if (!problem.isEmpty()) {
        DialogRunner::showNotice(problem);
        return;
    }
    pCurrentItem->setText(0, renameItemText);
    pCurrentItem->setToolTip(0, ToolTipText::plain(renameItemText));
}

void CTreeWidget::askDeleteItem()
{
    if (!pCurrentItem || pCurrentItem == m_aboutUsItem)
        return;
    // What goes is kept a while where a colleague's save can bring it back (RemovedFolders); the
    // day's log says where.
    const QString message = (pCurrentItem->type() == DanYuanItem
                                 ? tr("删除单元会把单元里的全部课文从课程中去掉。它们的文件会在课程文件夹里存放删除内容的地方保留%1天"
                                      "（位置会写在当天的日志里），之后才彻底删除。\n是否删除？")
                                 : tr("删除课文会把课文里的全部内容从课程中去掉。它的文件会在课程文件夹里存放删除内容的地方保留%1天"
                                      "（位置会写在当天的日志里），之后才彻底删除。\n是否删除？"))
                                .arg(RemovedFolders::kKeepDays);
    m_bDeleteArmed = true;
    CMethodJieXi::writeSystemLog(QStringLiteral("%1 deleteTreeItem:").arg(message));

    m_pDeleteMessageBox = new FrmMessageBoxDialog();
    m_pDeleteMessageBox->setMessage(message, 0);
    g_messageBoxCode = MsgDeleteTreeItem;
    connect(m_pDeleteMessageBox, &FrmMessageBoxDialog::deleteTreeItem, this, &CTreeWidget::deleteTreeItem);
    DialogRunner::exec(m_pDeleteMessageBox);
    delete m_pDeleteMessageBox;
    m_pDeleteMessageBox = nullptr;
    // A cancelled delete records no later change of the current item.
    m_bDeleteArmed = false;
}

void CTreeWidget::deleteTreeItem()
{
    if (m_pDeleteMessageBox)
        m_pDeleteMessageBox->reject();
    QTreeWidgetItem *item = pCurrentItem;
    if (!item || item == m_aboutUsItem)
        return;
    qCDebug(lcTree) << "deleteTreeItem type:" << item->type();

    // The item goes with everything under it: a unit with its lessons. A lesson's folder goes only
    // when no other lesson names it (a course made elsewhere may give two lessons one id: their
    // pages are one folder); a unit's own folder only when no lesson of the course names its
    // number (a unit's id is this window's alone, a colleague's lesson may carry it).
    QList<QTreeWidgetItem *> lessons;
    if (item->type() == DanYuanItem) {
        for (int i = 0; i < item->childCount(); ++i)
            lessons << item->child(i);
    } else {
        lessons << item;
    }
    const auto namedElsewhere = [this, &item](const QString &idText) {
        for (QTreeWidgetItemIterator it(this); *it; ++it) {
            if (*it != item && (*it)->parent() != item && (*it)->type() == KeWenItem
                && (*it)->data(0, Qt::UserRole).toString() == idText)
                return true;
        }
        return false;
    };
    QStringList folders;
    QList<QPair<int, QString>> retired;
    for (QTreeWidgetItem *lesson : qAsConst(lessons)) {
        const QString idText = lesson->data(0, Qt::UserRole).toString();
        if (namedElsewhere(idText)) {
            CMethodJieXi::writeSystemLog(QStringLiteral("folder kept, another lesson names it:%1")
                                             .arg(CourseTreeFolders::itemFolder(strCurProjectPath, idText)));
            continue;
        }
        if (!folders.contains(idText)) {
            folders << idText;
            retired << qMakePair(idText.toInt(), lesson->text(0));
        }
    }
    if (item->type() == DanYuanItem) {
        const QString unitId = item->data(0, Qt::UserRole).toString();
        const bool lessonsId = namedElsewhere(unitId) || folders.contains(unitId)
                               || CourseTreeFolders::idsOnDisk(strCurProjectPath).contains(unitId.toInt());
        if (!lessonsId)
            folders << unitId;
    }
    CMethodJieXi::writeSystemLog(QStringLiteral("delete empty name1:%1").arg(folders.join(QLatin1Char(','))));
    const CourseTreeFolders::Removal removal = CourseTreeFolders::removeItemFolders(strCurProjectPath, folders);
    // The tree keeps listing what is still on the disk.
    if (!folders.isEmpty() && !removal.done) {
        m_bDeleteArmed = false;
        DialogRunner::showNotice(
            CourseTreeFolders::refusedText((item->type() == DanYuanItem ? tr("单元“%1”") : tr("课文“%1”")).arg(item->text(0)),
                                           removal));
        return;
    }
    emit clearFlowLayoutNeiRong();
    emit toNoContentPage();

    if (m_pDraggedItem == item || lessons.contains(m_pDraggedItem))
        endDrag();
    // The course model names none of its lessons any more: the course files list no column or
    // page whose folder went.
    QSet<int> gone;
    for (const auto &lesson : qAsConst(retired))
        gone.insert(lesson.first);
    const QList<struKeWenNeiRong> before = keWenNeiRongList;
    QList<struKeWenNeiRong> model = keWenNeiRongList;
    model.erase(std::remove_if(model.begin(), model.end(), [&gone](const struKeWenNeiRong &l) { return gone.contains(l.iKeWenId); }),
                model.end());
    setKeWenNeiRongList(model);
    m_keWenNeiRongList = model;
    QTreeWidgetItem *parent = item->parent();   // none for a unit
    const int row = parent ? parent->indexOfChild(item) : indexOfTopLevelItem(item);
    if (parent)
        parent->removeChild(item);
    else
        takeTopLevelItem(row);
    // The course files follow at once. Where they could not be written (a full disk: she was
    // told), they still list the item: it stays, with its folders.
    if (m_saveCourseFiles && !m_saveCourseFiles()) {
        CMethodJieXi::writeSystemLog(QStringLiteral("delete undone, the course files were not written: %1").arg(folders.join(QLatin1Char(','))));
        if (parent)
            parent->insertChild(row, item);
        else
            insertTopLevelItem(row, item);
        setKeWenNeiRongList(before);
        m_keWenNeiRongList = before;
        // Its folders come back with it; where the share does not answer now, at the next save or opening.
        QStringList names;
        for (const QString &idText : qAsConst(folders))
            names << QStringLiteral("vemoyw/html/") + idText;
        if (!CourseFolderActs::bringBack(strCurProjectPath, names).isEmpty())
            DialogRunner::showNotice(CourseTreeFolders::notBroughtBackText(
                (item->type() == DanYuanItem ? tr("单元“%1”") : tr("课文“%1”")).arg(item->text(0))));
        setCurrentItem(item);
        pCurrentItem = item;
        m_bDeleteArmed = false;
        return;
    }
    m_bItemDeleted = true;
    delete item;
    if (!parent) {
        qCDebug(lcTree) << "delete unit at row:" << row;
        pCurrentItem = currentItem();
    } else {
        // The item the view made current in place of the deleted one.
        pCurrentItem = currentItem();
        m_iNextCurrentJieDian = pCurrentItem ? pCurrentItem->data(0, Qt::UserRole).toInt() : 0;
        qCDebug(lcTree) << "m_iNextCurrentJieDian:" << m_iNextCurrentJieDian;
        iCurKeWenId = m_iNextCurrentJieDian;
    }
    // A row stands for an id, which a twin lesson may still use.
    for (const auto &lesson : qAsConst(retired))
        CourseRowRequests::retireLesson(lesson.first, lesson.second);
    m_pNextCurrentItem = pCurrentItem;
    m_bDeleteArmed = false;
    emit treeItemDeleted();
}

void CTreeWidget::copyDanYuanItem(QTreeWidgetItem *unit)
{
    // A copy is whole or not made: a lesson whose pages another program removed is not copied.
    QList<int> ids;
    for (int i = 0; i < unit->childCount(); ++i)
        ids << unit->child(i)->data(0, Qt::UserRole).toInt();
    const QList<int> notWhole = LessonCopy::notWhole(ids, keWenNeiRongList, strCurProjectPath);
    if (!notWhole.isEmpty()) {
        QStringList titles;
        for (int i = 0; i < unit->childCount(); ++i) {
            if (notWhole.contains(ids.at(i)))
                titles << unit->child(i)->text(0);
        }
        DialogRunner::showNotice(LessonCopy::unitNotMadeText(unit->text(0), titles));
        return;
    }
    m_keWenNeiRongList = keWenNeiRongList;
    const QString unitId = CourseIdSource::nextIdText();
    qCDebug(lcTree) << "strDateTime2:" << unitId;
    auto *newUnit = new QTreeWidgetItem(DanYuanItem);
    const QString unitText = unit->text(0) + tr("-复制");
    newUnit->setText(0, unitText);
    newUnit->setToolTip(0, ToolTipText::plain(unitText));
    newUnit->setData(0, Qt::UserRole, unitId);
    insertTopLevelItem(newUnitIndex(), newUnit);

    for (int i = 0; i < unit->childCount(); ++i) {
        const QTreeWidgetItem *lesson = unit->child(i);
        const int oldId = lesson->data(0, Qt::UserRole).toInt();
        const QString text = lesson->text(0) + tr("-复制");
        const int newId = CourseTreeFolders::newLessonId(strCurProjectPath);
        auto *newLesson = new QTreeWidgetItem(KeWenItem);
        newLesson->setText(0, text);
        newLesson->setToolTip(0, ToolTipText::plain(text));
        newLesson->setData(0, Qt::UserRole, QString::number(newId));
        newUnit->addChild(newLesson);
        newUnit->setExpanded(true);

        struKeWenNeiRong record;
        record.iKeWenId = newId;
        record.strKeWenName = text;
        if (!copyTreeKeWenInfo(oldId, record, lesson->text(0)))
            delete newUnit->takeChild(newUnit->indexOfChild(newLesson));
    }
}

void CTreeWidget::copyKeWenItem(QTreeWidgetItem *lesson)
{
    QTreeWidgetItem *unit = lesson->parent();
    if (!unit)
        return;
    const int oldId = lesson->data(0, Qt::UserRole).toInt();
    if (!LessonCopy::notWhole({oldId}, keWenNeiRongList, strCurProjectPath).isEmpty()) {
        DialogRunner::showNotice(LessonCopy::lessonNotMadeText(lesson->text(0)));
        return;
    }
    const QString text = lesson->text(0) + tr("-复制");
    auto *newLesson = new QTreeWidgetItem(KeWenItem);
    newLesson->setText(0, text);
    newLesson->setToolTip(0, ToolTipText::plain(text));
    unit->addChild(newLesson);
    unit->setExpanded(true);
    if (pCurrentItem)
        pCurrentItem->setSelected(false);
    pCurrentItem = newLesson;
    setCurrentItem(newLesson);
    newLesson->setSelected(true);

    const int newId = CourseTreeFolders::newLessonId(strCurProjectPath);
    newLesson->setData(0, Qt::UserRole, QString::number(newId));
    iCurKeWenId = newId;
    emit clearFlowLayoutNeiRong();
    emit deleteNeiRongLayoutSignal();

    m_keWenNeiRongList = keWenNeiRongList;
    struKeWenNeiRong record;
    record.iKeWenId = newId;
    record.strKeWenName = text;
    if (!copyTreeKeWenInfo(oldId, record, lesson->text(0))) {
        // Not made: back on the lesson she copied (its pages went meanwhile: none is opened).
        delete unit->takeChild(unit->indexOfChild(newLesson));
        iCurKeWenId = oldId;
        backToShownLesson();
    }
}

bool CTreeWidget::copyTreeKeWenInfo(int iPreKeWenIndex, struKeWenNeiRong newKeWenNeiRong, const QString &oldTitle)
{
    QStringList problems;
    bool made = false;
    const struKeWenNeiRong copied =
        LessonCopy::copy(iPreKeWenIndex, newKeWenNeiRong, m_keWenNeiRongList, strCurProjectPath, &problems, &made);
    if (made) {
        m_keWenNeiRongList.append(copied);
        setKeWenNeiRongList(m_keWenNeiRongList);
    } else {
        problems.prepend(LessonCopy::lessonNotMadeText(oldTitle));
    }
    if (!problems.isEmpty()) {
        problems.removeDuplicates();
        DialogRunner::showNotice(problems.join(QLatin1Char('\n')));
    }
    return made;
}

// ---- drag and drop

QMimeData *CTreeWidget::dragMimeData(QTreeWidgetItem *item)
{
    m_pDraggedItem = item;
    m_dragPayload = QByteArray::number(quintptr(this)) + ':' + QByteArray::number(++m_dragSerial);
    qCDebug(lcTree) << "pValue:" << m_dragPayload;
    auto *mime = new QMimeData();
    mime->setData(QLatin1String(kDragMimeType), m_dragPayload);
    return mime;
}

QTreeWidgetItem *CTreeWidget::draggedItem(const QMimeData *mime) const
{
    if (!mime || !m_pDraggedItem || m_dragPayload.isEmpty() || !mime->hasFormat(QLatin1String(kDragMimeType)))
        return nullptr;
    return mime->data(QLatin1String(kDragMimeType)) == m_dragPayload ? m_pDraggedItem : nullptr;
}

void CTreeWidget::endDrag()
{
    m_pDraggedItem = nullptr;
    m_dragPayload.clear();
}

void CTreeWidget::startDrag(Qt::DropActions supportedActions)
{
    Q_UNUSED(supportedActions);
    qCDebug(lcTree) << "startDrag";
    QTreeWidgetItem *item = currentItem();
    if (!item)
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(dragMimeData(item));
    drag->exec(Qt::MoveAction);
    endDrag();
}

void CTreeWidget::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QLatin1String(kDragMimeType))) {
        qCDebug(lcTree) << "accept";
        event->accept();
    } else {
        event->ignore();
    }
}

void CTreeWidget::dragMoveEvent(QDragMoveEvent *event)
{
    if (!event->mimeData()->hasFormat(QLatin1String(kDragMimeType))) {
        event->ignore();
        return;
    }
    if (itemAt(event->pos())) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    }
}

void CTreeWidget::dropEvent(QDropEvent *event)
{
    QTreeWidgetItem *source = draggedItem(event->mimeData());
    // A drop ends the drag, whatever becomes of it.
    endDrag();
    QTreeWidgetItem *target = itemAt(event->pos());
    if (!source || !target || target == source) {
        event->ignore();
        return;
    }
    m_pDragTopItem = source->parent() ? source->parent() : source;
    m_pDropTopItem = target->parent() ? target->parent() : target;
    qCDebug(lcTree) << "pItem:" << target->text(0) << "item-current:" << source->text(0);
    // A unit does not move; a lesson dropped on its own unit stays where it is; the about-us
    // item takes no lessons (they would be left out of the course files).
    if (target == source->parent()) {
        qCDebug(lcTree) << "pTopItem--";
        event->ignore();
        return;
    }
    if (source->type() != KeWenItem || m_pDropTopItem == m_aboutUsItem) {
        event->ignore();
        return;
    }

    const bool wasCurrent = currentItem() == source;
    if (QTreeWidgetItem *from = source->parent())
        from->takeChild(from->indexOfChild(source));
    if (target->type() == KeWenItem) {
        const int at = m_pDropTopItem->indexOfChild(target);
        qCDebug(lcTree) << "iExist:" << at;
        m_pDropTopItem->insertChild(at, source);
    } else {
        m_pDropTopItem->addChild(source);
    }
    qCDebug(lcTree) << "count:" << m_pDropTopItem->childCount();
    m_pDropTopItem->setExpanded(true);
    if (wasCurrent)
        setCurrentItem(source);
    event->setDropAction(Qt::MoveAction);
    event->accept();
}
