/*
 * Turns drags and right clicks on the editor window's strips into moved, renamed or deleted labels
 * and records. A mouse move raises the host's drag flag; the release picks a handler by the
 * label's action, which works out the place, moves the label and, for columns and pages, the
 * matching records. Drops and page renames refresh the host's copy of the global course list,
 * change the copy and write it back last. Menus run through runMenu(), which keeps the clicked
 * label for the action and rename methods while the menu is open.
 */
#include "stripediting.h"

#include "cdianzishumaindialog.h"
#include "ui_cdianzishumaindialog.h"

#include "characterstrip.h"
#include "controlrole.h"
#include "hoststrips.h"
#include "coursenames.h"
#include "courserecordupdater.h"
#include "crenameitemdialog.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "flowlayout.h"
#include "frmmessageboxdialog.h"
#include "subpagestripeditor.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QCursor>
#include <QDebug>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QMouseEvent>

Q_LOGGING_CATEGORY(lcStripEdit, "vemo.editor.stripediting", QtInfoMsg)

namespace {

// Moves a strip label from start to place; the labels take their new places at once (the
// label under the pointer is found by them).
void moveStripLabel(FlowLayout *strip, int start, int place)
{
    int from = start;
    int to = place;
    strip->moveItem(from, to);
}

// The place a drop lands on: the dragged label goes there, the ones between move up one.
// A drop just past the last label is the last place; further out, or before the start,
// nothing moves.
bool dropPlace(int drop, int count, int *place)
{
    // With 4 labels, a drop of 4 is accepted and becomes place 3, while 5 is refused. An empty
    // strip is refused too, since count - 1 would be -1.
    if (drop < 0 || drop > count || count == 0)
        return false;
    *place = qMin(drop, count - 1);
    return true;
}

// Moves the first record that matches dragged to the index of the first that matches target. Both
// are looked up in the list itself, because its indexes need not be those of the strip. In A B C
// D, dragging A onto C calls move(0, 2) and gives B C A D, the same order the labels take.
template <typename T, typename IsDragged, typename IsTarget>
void moveRecord(QList<T> &list, IsDragged dragged, IsTarget target)
{
    int from = -1;
    int to = -1;
    for (int i = 0; i < list.size(); ++i) {
        if (from < 0 && dragged(list.at(i)))
            from = i;
        if (to < 0 && target(list.at(i)))
            to = i;
    }
    // QList::move() needs two valid indexes, so a record that is not found leaves the list as it
    // was.
    if (from >= 0 && to >= 0 && from != to)
        list.move(from, to);
}

} // namespace

StripEditing::StripEditing(CDianZiShuMainDialog *host)
    : m_host(host)
{
    // Both menus put their actions into the host's one action group; the second call finds the
    // group the first one left there.
    m_lanMuMenu = makeMenu(QStringLiteral("lanmu"));
    m_neiRongMenu = makeMenu(QStringLiteral("neirong"));
}

StripEditing::~StripEditing() = default;

QString StripEditing::menuStyle()
{
    return QStringLiteral("QMenu{background-color:#ffffff;border:1px solid #dcdcdc;padding:4px 0px;}"
                          "QMenu::item{padding:6px 24px;color:#555555;}"
                          "QMenu::item:selected{background-color:#cee5ff;color:#3394ff;}");
}

// Builds the rename and delete menu of one strip. The kind becomes the prefix of each action's
// data, for example "lanmu-rename", and neiRongActionPressed() tells the four actions apart by
// that text.
QMenu *StripEditing::makeMenu(const QString &kind)
{
    auto *menu = new QMenu(m_host);
    menu->setStyleSheet(menuStyle());
    if (!m_host->m_pActionGroup)
        m_host->m_pActionGroup = new QActionGroup(m_host);
    m_host->m_pActionGroup->setExclusive(false);
    QAction *rename = menu->addAction(QCoreApplication::translate("StripEditing", "重命名"));
    rename->setData(kind + QStringLiteral("-rename"));
    QAction *remove = menu->addAction(QCoreApplication::translate("StripEditing", "删除"));
    remove->setData(kind + QStringLiteral("-delete"));
    m_host->m_pActionGroup->addAction(rename);
    m_host->m_pActionGroup->addAction(remove);
    if (kind == QLatin1String("neirong")) {
        m_host->m_pNeiRongMenu = menu;
        m_host->m_pRenameAction = rename;
        m_host->m_pDeleteAction = remove;
        // Connected for one kind only: the group reports the actions of both menus, and a second
        // connection would run the slot twice for each choice.
        QObject::connect(m_host->m_pActionGroup, SIGNAL(triggered(QAction *)), m_host,
                         SLOT(neiRongActionPressed(QAction *)));
    }
    return menu;
}

int StripEditing::dropIndex(int coordinate, int pitch)
{
    // A negative coordinate needs its own test because integer division rounds toward zero: -5 /
    // 50 is 0 and would pass for the first place. For a valid one, 130 with a pitch of 50 gives 2.
    // A pitch of 0 would divide by zero.
    if (pitch <= 0 || coordinate < 0)
        return -1;
    return coordinate / pitch;
}

// Nothing moves yet; the flag tells the next release that it ends a drag and not a plain click.
void StripEditing::mouseMoved(QObject *watched)
{
    const QString action = ControlRole::action(watched);
    if (action == QLatin1String(HostStrips::kColumnAction) || action == QLatin1String(HostStrips::kPageAction)
        || action == QLatin1String(CharacterStrip::kCharacterAction))
        m_host->m_bDrag = true;
}

void StripEditing::mouseReleased(QObject *watched, QMouseEvent *event)
{
    // Objects that are no labels are ignored, and a label with another action falls through all
    // three tests.
    auto *label = qobject_cast<QLabel *>(watched);
    if (!label)
        return;
    const QString action = ControlRole::action(label);
    if (action == QLatin1String(HostStrips::kColumnAction))
        releaseOnLanMu(label, event->pos());
    else if (action == QLatin1String(CharacterStrip::kCharacterAction))
        releaseOnShengZi(label, event->pos());
    else if (action == QLatin1String(HostStrips::kPageAction))
        releaseOnNeiRong(label, event->pos());
}

// Ends a drag in the column strip, which runs downwards: y and the label height give the place.
// The label moves first, then the records of the open lesson, then their index numbers.
void StripEditing::releaseOnLanMu(QLabel *label, const QPoint &pos)
{
    CDianZiShuMainDialog *h = m_host;
    FlowLayout *strip = h->lanMuLayout();
    const QPoint mapped = label->mapTo(h->ui->widget_neirong, pos);
    // The label dragged is the one the release comes to (it took the press).
    const int start = strip->indexOf(label);
    // A label 40 high with a spacing of 10 has a pitch of 50, so a release at y 130 lands on place
    // 2. A negative spacing counts as 0.
    const int drop = dropIndex(mapped.y(), label->height() + qMax(0, strip->verticalSpacing()));
    qCDebug(lcStripEdit) << "layoutindex:" << start << drop;
    const bool dragged = h->m_bDrag;
    // The flag is taken and cleared before the tests below, so a drop that is refused cannot turn
    // the next click into a drag.
    h->m_bDrag = false;
    int place = -1;
    if (!dragged || drop == start || start < 0 || start >= strip->count() || !dropPlace(drop, strip->count(), &place)
        || place == start)
        return;

    // Columns without pages have no label, so the records are moved by the labels' ids.
    QWidget *atPlace = strip->itemAt(place)->widget();
    // Both ids are read before the label moves; afterwards the same places would hold other
    // labels.
    const int draggedId = ControlRole::rowNumber(strip->itemAt(start)->widget());
    const int targetId = ControlRole::rowNumber(atPlace);
    moveStripLabel(strip, start, place);

    // The host's copy is overwritten from the global list first, so whatever the global list
    // gained since is kept when the copy is written back below.
    h->m_keWenNeiRongList = keWenNeiRongList;
    for (struKeWenNeiRong &keWen : h->m_keWenNeiRongList) {
        if (keWen.iKeWenId != iCurKeWenId)
            continue;
        moveRecord(
            keWen.lanMuList, [draggedId](const struKeWenLanMu &c) { return c.iLanMuId == draggedId; },
            [targetId](const struKeWenLanMu &c) { return c.iLanMuId == targetId; });
        // All columns are numbered again from 1 in their new order, including those without a
        // label.
        for (int i = 0; i < keWen.lanMuList.size(); ++i)
            keWen.lanMuList[i].iLanMuIndex = i + 1;
    }
    keWenNeiRongList = h->m_keWenNeiRongList;
    qCDebug(lcStripEdit) << "lanMuText:" << label->text();
}

// Ends a drag in the character strip, which runs sideways. The label that moves is the editor's
// current one; the label passed in serves to map the release point into the strip widget. No
// course record is touched.
void StripEditing::releaseOnShengZi(QLabel *label, const QPoint &pos)
{
    CDianZiShuMainDialog *h = m_host;
    SubPageStripEditor *editor = h->m_charStrip->openEditor();
    if (!editor) {
        h->m_bDrag = false;
        return;
    }
    QLabel *current = editor->currentStripLabel();
    if (!current)
        return;
    const QList<QLabel *> labels = h->m_charStrip->labels();
    const QPoint mapped = label->mapTo(h->ui->widget_sz, pos);
    const int drop = dropIndex(mapped.x(), current->width() + qMax(0, h->ui->horizontalLayout_8->spacing()));
    qCDebug(lcStripEdit) << "index:" << drop;
    const bool dragged = h->m_bDrag;
    h->m_bDrag = false;
    const int start = labels.indexOf(current);
    int place = -1;
    if (!dragged || start < 0 || !dropPlace(drop, labels.size(), &place) || place == start)
        return;
    // Only the strip changes: the editors write their sub-pages in strip order.
    h->ui->horizontalLayout_8->removeWidget(current);
    h->ui->horizontalLayout_8->insertWidget(place, current);
    // The editor keeps both the current label and its index, so the index must follow the move
    // before the labels are styled again.
    editor->setCurrentStripLabel(current);
    editor->setCurrentStripIndex(place);
    h->setShengZiLabelStyle();
}

// Ends a drag in the page strip. It works like releaseOnLanMu() but sideways, and has two lists to
// reorder: the pages in the course records and the host's own m_neiRongInfoList.
void StripEditing::releaseOnNeiRong(QLabel *label, const QPoint &pos)
{
    CDianZiShuMainDialog *h = m_host;
    FlowLayout *strip = h->neiRongLayout();
    const QPoint mapped = label->mapTo(h->ui->widget_neirong_info, pos);
    const int start = strip->indexOf(label);
    const int drop = dropIndex(mapped.x(), label->width() + qMax(0, strip->horizontalSpacing()));
    qCDebug(lcStripEdit) << "start, drop:" << start << drop;
    const bool dragged = h->m_bDrag;
    h->m_bDrag = false;
    int place = -1;
    if (!dragged || drop == start || start < 0 || start >= strip->count() || !dropPlace(drop, strip->count(), &place)
        || place == start)
        return;

    // Names and ids are read before the move for the same reason as with columns. The course
    // records are matched by id, the host's page list by object name.
    const QString draggedName = strip->itemAt(start)->widget()->objectName();
    const QString targetName = strip->itemAt(place)->widget()->objectName();
    const int draggedId = ControlRole::rowNumber(strip->itemAt(start)->widget());
    const int targetId = ControlRole::rowNumber(strip->itemAt(place)->widget());
    moveStripLabel(strip, start, place);

    h->m_keWenNeiRongList = keWenNeiRongList;
    for (struKeWenNeiRong &keWen : h->m_keWenNeiRongList) {
        if (keWen.iKeWenId != iCurKeWenId)
            continue;
        for (struKeWenLanMu &lanMu : keWen.lanMuList) {
            if (lanMu.iLanMuId != iCurLanMuId)
                continue;
            moveRecord(
                lanMu.neiRongList, [draggedId](const struKeWenNeiRongInfo &p) { return p.iNeiRongId == draggedId; },
                [targetId](const struKeWenNeiRongInfo &p) { return p.iNeiRongId == targetId; });
            // Page indexes start at 0, while column indexes start at 1.
            for (int i = 0; i < lanMu.neiRongList.size(); ++i)
                lanMu.neiRongList[i].iNeiRongIndex = i;
        }
    }
    keWenNeiRongList = h->m_keWenNeiRongList;
    // This list is separate from the course records, so it needs its own move to stay in the order
    // of the strip.
    moveRecord(
        h->m_neiRongInfoList, [&draggedName](const struKeWenNeiRongInfo &p) { return p.strObjName == draggedName; },
        [&targetName](const struKeWenNeiRongInfo &p) { return p.strObjName == targetName; });

    // The page under the release point opens.
    h->m_lastMousePos = mapped;
    h->showDraggedNeiRong();
}

void StripEditing::runMenu(QMenu *menu, QLabel *label)
{
    if (!label)
        return;
    // The menu's actions run inside its run: they find the label here.
    m_menuLabel = label;
    DialogRunner::execMenu(menu, QCursor::pos());
    // Cleared after the run, so a rename call that comes at any other time finds no label and
    // changes no name.
    m_menuLabel = nullptr;
}

void StripEditing::lanMuLabelRightClick(QLabel *label)
{
    runMenu(m_lanMuMenu, label);
}

void StripEditing::neiRongLabelRightClick(QLabel *label)
{
    runMenu(m_neiRongMenu, label);
}

// Gives null when no menu is open, when the label was destroyed meanwhile (m_menuLabel is a
// QPointer), or when the label belongs to the other strip.
QLabel *StripEditing::menuLabel(const char *action) const
{
    QLabel *label = m_menuLabel;
    return label && ControlRole::action(label) == QLatin1String(action) ? label : nullptr;
}

bool StripEditing::confirmed(const QString &message)
{
    // The box has no parent to delete it, so it is deleted here, after its answer has been read.
    auto *box = new FrmMessageBoxDialog();
    box->setMessage(message, 0);
    DialogRunner::exec(box);
    const bool ok = box->confirmed();
    delete box;
    return ok;
}

// Carries out the menu choice. It relies on running inside runMenu(), as every branch asks
// menuLabel() for the label. Data that matches none of the four texts, or a null action, does
// nothing.
void StripEditing::neiRongActionPressed(QAction *action)
{
    CDianZiShuMainDialog *h = m_host;
    const QString what = action ? action->data().toString() : QString();
    qCDebug(lcStripEdit) << "action:" << what;

    // Nothing is renamed or deleted but the label the menu was opened on.
    if (what == QLatin1String("lanmu-rename")) {
        if (QLabel *label = menuLabel(HostStrips::kColumnAction)) {
            h->m_pRenameItemDialog->setRenameItemText(label->text(), CRenameItemDialog::LanMuLabel);
            DialogRunner::exec(h->m_pRenameItemDialog);
        }
    } else if (what == QLatin1String("lanmu-delete")) {
        // Held by QPointer and tested again after the question: the box runs an event loop, in
        // which the label may be destroyed.
        QPointer<QLabel> label = menuLabel(HostStrips::kColumnAction);
        if (label && confirmed(QCoreApplication::translate("StripEditing", "是否删除该栏目？%1").arg(label->text()))
            && label)
            h->m_strips->deleteLanMu(label);
    } else if (what == QLatin1String("neirong-rename")) {
        if (QLabel *label = menuLabel(HostStrips::kPageAction)) {
            h->m_pRenameItemDialog->setRenameItemText(label->text(), CRenameItemDialog::NeiRongLabel);
            DialogRunner::exec(h->m_pRenameItemDialog);
        }
    } else if (what == QLatin1String("neirong-delete")) {
        QPointer<QLabel> label = menuLabel(HostStrips::kPageAction);
        if (label && confirmed(QCoreApplication::translate("StripEditing", "是否删除该内容？")) && label)
            h->m_strips->deleteNeiRong(label);
    }
}

// CourseNames::problem() gives the reason as text; an empty one means the name may be used.
bool StripEditing::nameAccepted(const QString &name) const
{
    const QString problem = CourseNames::problem(name);
    if (problem.isEmpty())
        return true;
    DialogRunner::showNotice(problem);
    return false;
}

void StripEditing::renameLanMuText(const QString &strLanMuText)
{
    QLabel *label = menuLabel(HostStrips::kColumnAction);
    // The name goes into the frame file, which the course player runs as script.
    if (!label || !nameAccepted(strLanMuText))
        return;
    label->setText(strLanMuText);
    // The record is found by the label's row number, not by its text, so two columns of the same
    // name are not mixed up.
    const int lanMuId = ControlRole::rowNumber(label);
    struKeWenLanMu column;
    column.strLanMuText = strLanMuText;
    column.iStatus = -1;
    CourseRecordUpdater::updateKeWenLanMuInfo(column, lanMuId);
    // This loop writes to the debug log and changes nothing.
    for (const struKeWenNeiRong &keWen : qAsConst(keWenNeiRongList)) {
        qCDebug(lcStripEdit) << "keWen:" << keWen.iKeWenId;
        for (const struKeWenLanMu &lanMu : keWen.lanMuList)
            qCDebug(lcStripEdit) << "lanMu:" << lanMu.iLanMuIndex << lanMu.strLanMuText;
    }
}

// Renames the page whose menu is open, in the label, the course records and the host's page list.
// The host's copy of the course list is refreshed even if the name is then refused.
void StripEditing::renameNeiRongText(const QString &strNeiRongText)
{
    CDianZiShuMainDialog *h = m_host;
    h->m_keWenNeiRongList = keWenNeiRongList;
    QLabel *label = menuLabel(HostStrips::kPageAction);
    // The title goes into the minFrame file.
    if (!label || !nameAccepted(strNeiRongText))
        return;
    label->setText(strNeiRongText);
    const int pageId = ControlRole::rowNumber(label);
    for (struKeWenNeiRong &keWen : h->m_keWenNeiRongList) {
        if (keWen.iKeWenId != iCurKeWenId)
            continue;
        for (struKeWenLanMu &lanMu : keWen.lanMuList) {
            bool found = false;
            for (struKeWenNeiRongInfo &page : lanMu.neiRongList) {
                if (page.iNeiRongId != pageId)
                    continue;
                qCDebug(lcStripEdit) << "current strNeiRongText:" << page.strNeiRongText;
                page.strNeiRongText = strNeiRongText;
                page.iKeWenId = iCurKeWenId;
                found = true;
            }
            // The host's page list is replaced by that of the column holding the page, so it
            // carries the new title as well.
            if (found)
                h->m_neiRongInfoList = lanMu.neiRongList;
        }
    }
    // Written back after all changes; until here the global list still has the old title.
    keWenNeiRongList = h->m_keWenNeiRongList;
}
