/*
 * Drives one opening of a dialog that hands columns of a lesson to a teacher as tasks.
 * addDanYuanInfo empties the areas, reads teachers and stages, then fills in the units and the
 * current unit's lessons and columns. After that, presses on units, lessons and the select-all box
 * arrive in eventFilter, which tells the widgets apart by object name. The number after a name's
 * last underscore is the record's id, which is how a selection reaches selectDanYuan, selectKeWen
 * and collectLanMuTask. The select methods append, so their area has to be cleared first.
 * confirmZhiPai leaves the decision on a column to TaskAssignment and gathers the outcomes into
 * one notice.
 */
#include "ctaskzhipaidialog.h"
#include "popuplook.h"
#include "ui_ctaskzhipaidialog.h"

#include "accountitem.h"
#include "cmethodjiexi.h"
#include "editorglobals.h"
#include "requestdeadline.h"
#include "taskassignment.h"
#include "taskdialoghooks.h"
#include "tasksresources.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QtDebug>

namespace {

// Row styles for selected and unselected. setStyleSheet replaces the whole sheet of a label, so
// the plain style needs no background entry to remove the highlight.
const char kHighlightStyle[] = "background-color:#CEE5FF;color:#3394FF;";
const char kPlainStyle[] = "color:#646464";

const char kScrollBarStyle[] =
    "QScrollBar:vertical{width:12px;background:transparent;margin:0px;}"
    "QScrollBar::handle:vertical{background:#DCDCDC;border-radius:5px;min-height:20px;margin:0px 1px;}"
    "QScrollBar::handle:vertical:hover{background:#A9A9A9;}"
    "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}"
    "QScrollBar:horizontal{height:12px;background:transparent;margin:0px;}"
    "QScrollBar::handle:horizontal{background:#DCDCDC;border-radius:5px;min-width:20px;margin:1px 0px;}"
    "QScrollBar::handle:horizontal:hover{background:#A9A9A9;}"
    "QScrollBar::add-line:horizontal,QScrollBar::sub-line:horizontal{width:0px;}"
    "QScrollBar::add-page:horizontal,QScrollBar::sub-page:horizontal{background:transparent;}"
    "QScrollArea{border:none;}";

} // namespace

CTaskZhiPaiDialog::CTaskZhiPaiDialog(QWidget *parent) : QDialog(parent), ui(new Ui::CTaskZhiPaiDialog)
{
    initTasksResources();
    ui->setupUi(this);
    PopupLook::apply(this, ui->widget_bg);
    ui->verticalLayout->setContentsMargins(3, 0, 3, 3);

    // The stage picker stays hidden: a confirm uses the first stage the server lists.
    ui->comboBox_jieduan->hide();
    ui->label_popup_close->installEventFilter(this);
    ui->label_queren->installEventFilter(this);

    // The picker shares the list widget's model so that its rows can hold AccountItem widgets. The
    // model has to be set before the view: setView hands the combo's model to a view that has a
    // different one, and a QListWidget does not accept a foreign model.
    m_stageListWidget = new QListWidget(this);
    ui->comboBox_jieduan->setModel(m_stageListWidget->model());
    ui->comboBox_jieduan->setView(m_stageListWidget);

    // Base font of the rows; the add methods copy it and set their own size, so a size chosen for
    // one kind of row does not leak into another.
    m_font.setFamily(QStringLiteral("微软雅黑"));
    for (QWidget *area : {static_cast<QWidget *>(ui->scrollArea), static_cast<QWidget *>(ui->scrollArea_2),
                          static_cast<QWidget *>(ui->scrollArea_3)})
        area->setStyleSheet(QLatin1String(kScrollBarStyle));
}

CTaskZhiPaiDialog::~CTaskZhiPaiDialog()
{
    // The form object is not a QObject child and has to be deleted here; the widgets it points to
    // belong to the dialog.
    delete ui;
}

void CTaskZhiPaiDialog::addDanYuanInfo()
{
    // A dialog closed with Esc kept its rows: every opening starts from empty areas.
    clearDanYuanLayout();
    clearKeWenLayout();
    clearLanMuLayout();
    m_bAllChoose = false;

    initUserAndTaskStage();
    for (const struDanYuanInfo &danYuan : qAsConst(danYuanInfoList))
        addDanYuanLabel(danYuan);
    // The empty name skips the restyling: addDanYuanLabel and addKeWenLabel have already
    // highlighted the current unit and lesson while creating their rows.
    selectDanYuan(QString(), iCurDanYuanNo);
    selectKeWen(QString(), iCurKeWenId);
}

// Reads both lists before touching the widgets that show them. A reading without an answer leaves
// its list empty and its flag false, so that confirmZhiPai can tell "not read" from "nothing
// there": missing teachers stop the confirm, missing stages are read once more.
void CTaskZhiPaiDialog::initUserAndTaskStage()
{
    setResult(QDialog::Rejected);
    ui->comboBox_yonghu->clear();
    std::optional<QList<struUserInfo>> teachers;
    std::optional<QList<struTaskStage>> stages;
    {
        // Both readings share one deadline: a silent platform costs the opening that, once.
        RequestDeadline reading(RequestDeadline::openingMs());
        teachers = TaskAssignment::loadTeachers();
        stages = TaskAssignment::loadStages();
    }
    m_teachersRead = teachers.has_value();
    m_stagesRead = stages.has_value();
    m_userList = teachers.value_or(QList<struUserInfo>());
    m_taskStageList = stages.value_or(QList<struTaskStage>());
    // Names go in in list order, so the picker's index is also the index into m_userList;
    // confirmZhiPai relies on that to find the teacher.
    for (const struUserInfo &user : qAsConst(m_userList))
        ui->comboBox_yonghu->addItem(user.UserName);
    showStages();
    if (!m_teachersRead || !m_stagesRead)
        TaskDialogHooks::notice(this, tr("平台没有应答，教师名单或任务阶段没有读到，现在不能指派任务，请稍后再打开。"));
}

// Rebuilds the picker from m_taskStageList. Called at an opening and again from confirmZhiPai when
// the stages could only be read there.
void CTaskZhiPaiDialog::showStages()
{
    ui->comboBox_jieduan->clear();
    m_stageListWidget->clear();
    // Editable, so that the chosen name lives in the edit text. The list rows have no text of
    // their own, their names being inside the AccountItem widgets, and currentText() then returns
    // what setEditText put there.
    ui->comboBox_jieduan->setEditable(true);
    ui->comboBox_jieduan->clearEditText();
    for (int i = 0; i < m_taskStageList.size(); ++i) {
        auto *item = new AccountItem();
        // The item keeps its position in m_taskStageList as its index; onRemoveTaskStage finds the
        // row again by this number.
        item->setAccountInfo(i, m_taskStageList.at(i).stage_name);
        connect(item, &AccountItem::signalShowAccountInfo, this, &CTaskZhiPaiDialog::onShowTaskStageInfo);
        connect(item, &AccountItem::signalRemoveAccount, this, &CTaskZhiPaiDialog::onRemoveTaskStage);
        auto *row = new QListWidgetItem(m_stageListWidget);
        row->setSizeHint(item->sizeHint());
        m_stageListWidget->setItemWidget(row, item);
    }
    if (!m_taskStageList.isEmpty())
        ui->comboBox_jieduan->setEditText(m_taskStageList.first().stage_name);
}

// Relies on the layout ending in a spacer: with three rows and the spacer count() is 4, so the new
// row goes to index 3 and the spacer stays last. clearRows keeps the spacer for this reason.
int CTaskZhiPaiDialog::insertRow(QVBoxLayout *layout, QWidget *row)
{
    // Rows go before the trailing spacer.
    const int index = layout->count() - 1;
    layout->insertWidget(index, row);
    return index;
}

void CTaskZhiPaiDialog::addDanYuanLabel(const struDanYuanInfo &danYuan)
{
    QFont font = m_font;
    font.setPointSize(11);
    auto *label = new QLabel(ui->frame_danyuan);
    const int index = ui->verticalLayout_danyuan->count() - 1;
    // Position and unit number form the name, for example danyuan_2_5 for unit 5 in the third row.
    // The position keeps names distinct even if two rows had the same number, so the highlight,
    // which compares whole names, marks one row.
    label->setObjectName(QStringLiteral("danyuan_%1_%2").arg(index).arg(danYuan.iDanYuanNo));
    // Titles are course data: as plain text, a title containing markup is shown literally instead
    // of being rendered.
    label->setTextFormat(Qt::PlainText);
    label->setText(danYuan.strDanYuanTitle);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(font);
    label->setFixedSize(121, 40);
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
    label->setStyleSheet(QLatin1String(danYuan.iDanYuanNo == iCurDanYuanNo ? kHighlightStyle : kPlainStyle));
    insertRow(ui->verticalLayout_danyuan, label);
}

void CTaskZhiPaiDialog::addKeWenLabel(const QString &strKeWenId, const QString &strKeWenTitle)
{
    QFont font = m_font;
    font.setPointSize(11);
    auto *label = new QLabel(ui->frame_kewen);
    const int index = ui->verticalLayout_kewen->count() - 1;
    // The id arrives as text and is put last, so that eventFilter can read it back as a number. An
    // empty id would give a name ending in an underscore, which reads back as 0.
    label->setObjectName(QStringLiteral("kewen_%1_%2").arg(index).arg(strKeWenId));
    label->setTextFormat(Qt::PlainText);
    label->setText(strKeWenTitle);
    label->setFont(font);
    label->setFixedSize(200, 40);
    label->setIndent(10);
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(this);
    label->setStyleSheet(QLatin1String(strKeWenId.toInt() == iCurKeWenId ? kHighlightStyle : kPlainStyle));
    insertRow(ui->verticalLayout_kewen, label);
}

// Adds one check box inside a row widget of its own. Id 0 marks the select-all box, which
// selectKeWen puts in front of the real columns; the box's name carries the id to
// setAllLanMuChecked and collectLanMuTask.
void CTaskZhiPaiDialog::addLanMuCheckBox(const struKeWenLanMu &lanMu)
{
    QFont font = m_font;
    font.setPixelSize(14);
    const int index = ui->verticalLayout_lanmu->count() - 1;
    auto *row = new QWidget(ui->frame_lanmu);
    row->setObjectName(QStringLiteral("widget_checkBox_%1_%2").arg(index).arg(lanMu.iLanMuId));
    row->setFixedSize(140, 30);
    row->installEventFilter(this);
    auto *box = new QCheckBox(row);
    box->setObjectName(QStringLiteral("checkBox_%1_%2").arg(index).arg(lanMu.iLanMuId));
    box->setText(lanMu.strLanMuText);
    box->setFont(font);
    box->setStyleSheet(QStringLiteral("color:#646464;"));
    box->setGeometry(10, 0, 130, 30);
    // An ordinary box toggles by itself; a press on select-all has to reach eventFilter as well,
    // because it changes the other boxes.
    if (lanMu.iLanMuId == 0)
        box->installEventFilter(this);
    // The column open in the editor starts out checked. The test for 0 keeps select-all unchecked
    // when no column is current and iCurLanMuId is 0 too.
    box->setChecked(lanMu.iLanMuId != 0 && lanMu.iLanMuId == iCurLanMuId);
    insertRow(ui->verticalLayout_lanmu, row);
}

// Appends the lessons of the unit, then moves the highlight to the named label. A number below 1
// or one not in danYuanInfoList adds no lessons, and an empty name leaves the highlight alone.
void CTaskZhiPaiDialog::selectDanYuan(const QString &strObjName, int iDanYuanNo)
{
    if (iDanYuanNo >= 1) {
        for (const struDanYuanInfo &danYuan : qAsConst(danYuanInfoList)) {
            if (danYuan.iDanYuanNo != iDanYuanNo)
                continue;
            // Titles and ids are parallel lists and the titles set the count; value(i) yields an
            // empty id instead of reading out of range where the id list is shorter.
            for (int i = 0; i < danYuan.keWenTitleList.size(); ++i)
                addKeWenLabel(danYuan.keWenIdList.value(i), danYuan.keWenTitleList.at(i));
            break;
        }
    }
    if (strObjName.isEmpty())
        return;
    for (int i = 0; i < ui->verticalLayout_danyuan->count(); ++i) {
        if (QWidget *label = ui->verticalLayout_danyuan->itemAt(i)->widget())
            label->setStyleSheet(QLatin1String(label->objectName() == strObjName ? kHighlightStyle : kPlainStyle));
    }
}

// Fills the column area from the course model and remembers the columns, against which
// collectLanMuTask later resolves the checked ids. A lesson missing from keWenNeiRongList adds no
// boxes and leaves the remembered list and id unchanged.
void CTaskZhiPaiDialog::selectKeWen(const QString &strObjName, int iKeWenId)
{
    for (const struKeWenNeiRong &keWen : qAsConst(keWenNeiRongList)) {
        if (keWen.iKeWenId != iKeWenId)
            continue;
        struKeWenLanMu all;
        all.iLanMuId = 0;
        all.strLanMuText = tr("全选");
        addLanMuCheckBox(all);
        for (const struKeWenLanMu &lanMu : keWen.lanMuList)
            addLanMuCheckBox(lanMu);
        m_keWenLanMuList = keWen.lanMuList;
        m_iCurKeWenId = iKeWenId;
        break;
    }
    if (strObjName.isEmpty())
        return;
    for (int i = 0; i < ui->verticalLayout_kewen->count(); ++i) {
        QWidget *label = ui->verticalLayout_kewen->itemAt(i)->widget();
        if (label && label->objectName().contains(QLatin1String("kewen_")))
            label->setStyleSheet(QLatin1String(label->objectName() == strObjName ? kHighlightStyle : kPlainStyle));
    }
}

// Brings the boxes in line with m_bAllChoose, which eventFilter has just flipped. It runs during
// the mouse press, before the clicked box has toggled itself.
void CTaskZhiPaiDialog::setAllLanMuChecked()
{
    for (int i = 0; i < ui->verticalLayout_lanmu->count(); ++i) {
        QWidget *row = ui->verticalLayout_lanmu->itemAt(i)->widget();
        if (!row)
            continue;
        for (QCheckBox *box : row->findChildren<QCheckBox *>()) {
            if (!box->objectName().contains(QLatin1String("checkBox_")))
                continue;
            // The select-all box is known by its column id 0, not by its text.
            if (numberAfterLastUnderscore(box->objectName()) == 0) {
                // Set to the opposite on purpose: the release that follows toggles this box. With
                // m_bAllChoose just turned true, the columns become checked and this box
                // unchecked, and the release then checks it too.
                box->setChecked(!m_bAllChoose);
                qDebug() << "m_bAllChoose:" << m_bAllChoose << box->text();
            } else {
                box->setChecked(m_bAllChoose);
                qDebug() << "m_bAllChoose11:" << m_bAllChoose << box->text();
            }
        }
    }
}

// Appends the checked columns to m_keWenLanMuTaskList, so the caller has to empty that list first.
// Select-all may be checked as well, but its id 0 is skipped because it stands for no column.
void CTaskZhiPaiDialog::collectLanMuTask()
{
    for (int i = 0; i < ui->verticalLayout_lanmu->count(); ++i) {
        QWidget *row = ui->verticalLayout_lanmu->itemAt(i)->widget();
        if (!row)
            continue;
        for (QCheckBox *box : row->findChildren<QCheckBox *>()) {
            if (!box->isChecked() || !box->objectName().contains(QLatin1String("checkBox_")))
                continue;
            const int lanMuId = numberAfterLastUnderscore(box->objectName());
            for (const struKeWenLanMu &lanMu : qAsConst(m_keWenLanMuList)) {
                if (lanMu.iLanMuId != lanMuId || lanMuId == 0)
                    continue;
                m_keWenLanMuTaskList.append(lanMu);
                CMethodJieXi::writeSystemLog(QStringLiteral("select lanMu task:%1").arg(lanMuId));
            }
        }
    }
}

// Returns with the dialog still open while a precondition is missing: teachers not read, no
// teacher chosen, no usable stage. Once the columns have been processed it closes the dialog,
// whatever the single outcomes were.
void CTaskZhiPaiDialog::confirmZhiPai()
{
    m_keWenLanMuTaskList.clear();
    if (!m_teachersRead) {
        // An empty list nobody read is no answer that there are no teachers.
        TaskDialogHooks::notice(this, tr("平台没有应答，教师名单没有读到，没有指派，请关闭后稍后再打开。"));
        return;
    }
    collectLanMuTask();
    // The index is -1 when the picker is empty, which happens when the platform listed no
    // teachers.
    const int userIndex = ui->comboBox_yonghu->currentIndex();
    if (userIndex < 0 || userIndex >= m_userList.size())
        return;
    const struUserInfo teacher = m_userList.at(userIndex);
    if (teacher.UserID == 0)
        return;

    QStringList notices;
    QStringList failed;
    QStringList unknown;
    // Set while the deadline object lives and reported after its block, so the time a user spends
    // reading the notice does not count against the requests.
    bool silent = false;
    // HasMembers produces no notice, which makes it the right start value for the case where no
    // column gets assigned and the membership is not looked at.
    TaskAssignment::Membership membership = TaskAssignment::HasMembers;
    {
        // The whole confirm shares one deadline: a platform that stops answering costs it
        // once, and what was not answered by then is not written.
        RequestDeadline confirming(RequestDeadline::openingMs());
        if (!m_stagesRead) {
            const std::optional<QList<struTaskStage>> stages = TaskAssignment::loadStages();
            m_stagesRead = stages.has_value();
            m_taskStageList = stages.value_or(QList<struTaskStage>());
            if (m_stagesRead)
                showStages();
        }
        const QString stageName = ui->comboBox_jieduan->currentText();
        if (m_stagesRead && stageName.isEmpty())
            return;
        // Only an id the server gave: a stage of id 0 would blank the column rows' names.
        const std::optional<int> stageId =
            m_stagesRead ? TaskAssignment::stageIdFor(stageName, m_taskStageList) : std::nullopt;
        // No value means the platform did not answer, either for the stages themselves or when
        // they were re-read after adding one; 0 means it answered and there is no usable id.
        if (!stageId) {
            silent = true;
        } else if (*stageId <= 0) {
            CMethodJieXi::writeSystemLog(QStringLiteral("task stage not on the server:%1").arg(stageName));
            return;
        } else {
            CMethodJieXi::writeSystemLog(
                QStringLiteral("m_keWenLanMuTaskListSize:%1").arg(m_keWenLanMuTaskList.size()));
            bool assigned = false;
            for (const struKeWenLanMu &lanMu : qAsConst(m_keWenLanMuTaskList)) {
                // The final false says that the teacher is being given the column and is not
                // claiming it, so a first assignment puts status 1 into the course model, not 2.
                switch (TaskAssignment::assignColumn(lanMu, *stageId, teacher.UserID, false)) {
                case TaskAssignment::Refused:
                    notices << tr("%1任务已经被领取,不能重新分配").arg(lanMu.strLanMuText);
                    break;
                case TaskAssignment::Failed:
                    failed << lanMu.strLanMuText;
                    break;
                case TaskAssignment::Unknown:
                    unknown << lanMu.strLanMuText;
                    break;
                case TaskAssignment::Assigned:
                    assigned = true;
                    // The thread tells of assignments that were made, and only of those.
                    if (!TaskAssignment::addAssignmentEntry(lanMu.iLanMuId, g_curUser.UserID, teacher.UserID))
                        CMethodJieXi::writeSystemLog(QStringLiteral("task detail not stored:%1").arg(lanMu.iLanMuId));
                    break;
                }
            }
            // The membership comes with an assignment.
            if (assigned)
                membership = TaskAssignment::addMemberIfNone(projectCourse.project_id, teacher.UserID);
        }
    }
    if (silent) {
        // Nothing was sent that depends on the stage.
        TaskDialogHooks::notice(this, tr("平台没有应答，任务阶段无法确认，没有指派，请稍后重试。"));
        return;
    }
    if (!failed.isEmpty())
        notices << tr("以下栏目未能指派，请稍后重试：%1").arg(failed.join(QStringLiteral("、")));
    if (!unknown.isEmpty())
        notices << tr("平台没有应答，以下栏目是否已被领取无法确认，没有指派，请稍后重试：%1")
                       .arg(unknown.join(QStringLiteral("、")));
    if (membership == TaskAssignment::MemberUnknown)
        notices << tr("平台没有应答，无法确认项目是否已有成员，%1没有加入项目成员。").arg(teacher.UserName);
    else if (membership == TaskAssignment::MemberFailed)
        notices << tr("%1没能加入项目成员，请稍后重试。").arg(teacher.UserName);
    if (!notices.isEmpty())
        TaskDialogHooks::notice(this, notices.join(QLatin1Char('\n')));

    clearDanYuanLayout();
    clearKeWenLayout();
    clearLanMuLayout();
    accept();
}

// Removes the rows and leaves the spacer, which has no widget. Going backwards keeps the remaining
// indexes valid as items are taken out.
void CTaskZhiPaiDialog::clearRows(QVBoxLayout *layout)
{
    for (int i = layout->count() - 1; i >= 0; --i) {
        QWidget *row = layout->itemAt(i)->widget();
        if (!row)
            continue;
        // Deleting the layout item does not delete its widget. The widget is detached at once, so
        // the area is empty for the rows added next, and destroyed later, because this can run
        // inside the handling of a mouse event.
        delete layout->takeAt(i);
        row->hide();
        row->setParent(nullptr);
        row->deleteLater();
    }
}

void CTaskZhiPaiDialog::clearDanYuanLayout()
{
    clearRows(ui->verticalLayout_danyuan);
}

void CTaskZhiPaiDialog::clearKeWenLayout()
{
    clearRows(ui->verticalLayout_kewen);
}

void CTaskZhiPaiDialog::clearLanMuLayout()
{
    clearRows(ui->verticalLayout_lanmu);
}

void CTaskZhiPaiDialog::onShowTaskStageInfo(QString strTaskStageName)
{
    ui->comboBox_jieduan->setEditText(strTaskStageName);
    ui->comboBox_jieduan->hidePopup();
}

// Compares the index stored in the item, not the row number, because rows move up after a removal:
// once index 0 is gone, the item with index 1 sits in row 0. m_taskStageList is not changed.
void CTaskZhiPaiDialog::onRemoveTaskStage(int iIndex)
{
    for (int row = 0; row < m_stageListWidget->count(); ++row) {
        QListWidgetItem *item = m_stageListWidget->item(row);
        // Guarded, because removing the row may already destroy its widget. If it survives, it is
        // deleted later, since it may be the very object whose signal is being handled.
        QPointer<AccountItem> account = qobject_cast<AccountItem *>(m_stageListWidget->itemWidget(item));
        if (!account || account->getIndex() != iIndex)
            continue;
        delete m_stageListWidget->takeItem(row);
        if (account)
            account->deleteLater();
        return;
    }
}

// Turns kewen_2_57 into 57. Without digits after the last underscore the result is 0, the same
// number that marks select-all.
int CTaskZhiPaiDialog::numberAfterLastUnderscore(const QString &name)
{
    return name.mid(name.lastIndexOf(QLatin1Char('_')) + 1).toInt();
}

// Labels have no click signal, so their presses are handled here. The result is false in all
// cases, which lets the event travel on; the select-all box needs that to toggle on release.
bool CTaskZhiPaiDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    const QString name = watched->objectName();
    if (name == QLatin1String("label_popup_close")) {
        reject();
        clearDanYuanLayout();
        clearKeWenLayout();
        clearLanMuLayout();
    } else if (name == QLatin1String("label_queren")) {
        confirmZhiPai();
    } else if (name.contains(QLatin1String("danyuan_"))) {
        // Columns go together with the lessons, as they belong to a lesson of the unit being left;
        // they return when a lesson is pressed.
        clearKeWenLayout();
        clearLanMuLayout();
        selectDanYuan(name, numberAfterLastUnderscore(name));
    } else if (name.contains(QLatin1String("kewen_"))) {
        clearLanMuLayout();
        // The new lesson's select-all box starts unchecked, and the flag has to agree with it or
        // the first press would uncheck instead of check.
        m_bAllChoose = false;
        selectKeWen(name, numberAfterLastUnderscore(name));
    } else if (name.contains(QLatin1String("checkBox_")) && numberAfterLastUnderscore(name) == 0) {
        // The row widget around the box also has a name containing checkBox_ and ending in 0; the
        // cast lets the box through and ignores the row.
        if (auto *box = qobject_cast<QCheckBox *>(watched)) {
            box->setChecked(!m_bAllChoose);
            m_bAllChoose = !m_bAllChoose;
            setAllLanMuChecked();
        }
    }
    return false;
}
