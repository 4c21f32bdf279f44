/*
 * Shows the remarks of one column (iCurLanMuId) and lets the teacher post a remark with pictures
 * or delete an own one. InitDialog() empties the form and loads the thread, so the column must be
 * set before it. Presses on labels arrive in eventFilter(), which picks the action by object name.
 * Publishing goes from faBuDetail() through the picture upload, if there are pictures, to
 * storeRemark(), then the thread is read again. m_detailInfo carries the remark across these steps
 * and m_unconfirmed keeps one whose storing got no answer.
 */
#include "ctaskdetaildialog.h"
#include "folderchoice.h"
#include "popuplook.h"
#include "ui_ctaskdetaildialog.h"

#include "cmethodjiexi.h"
#include "editorglobals.h"
#include "insidefolder.h"
#include "mediafilecopy.h"
#include "qftptool.h"
#include "requestdeadline.h"
#include "servicesettings.h"
#include "taskdetailthread.h"
#include "taskdialoghooks.h"
#include "taskreplies.h"
#include "tasksresources.h"
#include "picturelabel.h"

#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QTime>
#include <QTimer>
#include <QtDebug>

namespace {

const char kBlue[] = "color: rgb(51, 148, 255);";
const char kGrey[] = "color: rgb(136, 136, 136);";
// Property holding the local path of a pending picture; addUploadTuPian() sets it and
// pendingPicturePaths() reads it.
const char kPicturePath[] = "picturePath";

const char kScrollBarStyle[] =
    "QScrollBar:vertical{width:12px;background:transparent;margin:0px;}"
    "QScrollBar::handle:vertical{background:#DCDCDC;border-radius:5px;min-height:20px;margin:0px 1px;}"
    "QScrollBar::handle:vertical:hover{background:#A9A9A9;}"
    "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"
    "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}";

int numberAfterLastUnderscore(const QString &name)
{
    // "label_detail_delete_2514093005_3_57" gives 57. A name without an underscore is read whole,
    // and text that is no number gives 0.
    return name.mid(name.lastIndexOf(QLatin1Char('_')) + 1).toInt();
}

// Removes a widget from its layout at once and deletes it later (it may be the one whose
// press is being handled).
void dropWidget(QLayout *layout, QWidget *widget)
{
    // Out of the layout at once, so count() and the indexes taken from it are right for the next
    // step; hidden, because it would otherwise stay visible until the event loop deletes it.
    layout->removeWidget(widget);
    widget->hide();
    widget->deleteLater();
}

} // namespace

CTaskDetailDialog::CTaskDetailDialog(QWidget *parent) : QDialog(parent), ui(new Ui::CTaskDetailDialog)
{
    initTasksResources();
    ui->setupUi(this);
    PopupLook::apply(this, ui->widget_bg);
    ui->verticalLayout_main->setContentsMargins(3, 0, 3, 3);
    ui->scrollArea->verticalScrollBar()->setStyleSheet(QLatin1String(kScrollBarStyle));

    // These three labels come with the form; the delete labels of rows and pictures get the filter
    // when they are made.
    ui->label_popup_close->installEventFilter(this);
    ui->label_fabu->installEventFilter(this);
    ui->label_upload_tupian_0->installEventFilter(this);
    ui->label_error->hide();
    m_font.setFamily(QStringLiteral("微软雅黑"));
    m_font.setPixelSize(12);
    m_iDetailCount = 0;
}

CTaskDetailDialog::~CTaskDetailDialog()
{
    // An upload still running reports to nobody.
    for (QFtpTool *tool : qAsConst(m_ftpToolList)) {
        // The tools were created without a parent, so the dialog has to release them through this
        // list.
        disconnect(tool, nullptr, this, nullptr);
        tool->deleteLater();
    }
    delete ui;
}

void CTaskDetailDialog::InitDialog()
{
    // A dialog closed with Esc kept its rows and pending pictures: each opening starts empty.
    clearUploadTuPian();
    // loadThread() only adds rows, so the old ones must go first or they would show twice.
    clearDetailLayout();
    ui->label_error->hide();
    ui->widget_0->show();
    ui->textEdit->clear();
    m_typed.open(this);
    loadThread();
}

void CTaskDetailDialog::loadThread()
{
    std::optional<QList<struTaskDetail>> thread;
    {
        // The inner block ends the deadline's lifetime before the notice below can open.
        RequestDeadline reading(RequestDeadline::openingMs());
        thread = TaskDetailThread::load(iCurLanMuId);
    }
    // With no answer the list is empty, and deleteDetail() then finds no remark to delete.
    m_detailList = thread.value_or(QList<struTaskDetail>());
    if (!thread) {
        // Not read is not "no remarks": the count says it is not known.
        ui->label_detail_count->setText(QStringLiteral("（?）"));
        m_iDetailCount = 0;
        TaskDialogHooks::notice(this, tr("平台没有应答，这个栏目的备注没有读到，请稍后再打开。"));
        return;
    }
    setDetailCount(m_detailList.size());
    // Each row goes in at the top, so the last entry of the list ends up as the uppermost row.
    for (const struTaskDetail &detail : qAsConst(m_detailList))
        addDetailInfo(detail);
}

void CTaskDetailDialog::setDetailCount(int count)
{
    // Kept as a number too, because deleteDetail() counts down from it.
    m_iDetailCount = count;
    ui->label_detail_count->setText(QStringLiteral("（%1）").arg(count));
}

QLabel *CTaskDetailDialog::threadLabel(const QString &prefix, const QString &suffix, const QString &text,
                                       const QString &style)
{
    auto *label = new QLabel;
    label->setObjectName(prefix + suffix);
    // Text holding tags is shown as typed and not read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(m_font);
    label->setStyleSheet(style);
    return label;
}

// Builds the row for one entry by its kind and puts it at the top of the thread. The row's widgets
// share a suffix of time and position, such as "2514093005_3"; the delete label adds the remark's
// id behind it, which is how deleteDetail() learns what to delete.
void CTaskDetailDialog::addDetailInfo(const struTaskDetail &detail)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyddHHmmss"));
    const int index = ui->verticalLayout->count() - 1;
    const QString suffix = QStringLiteral("%1_%2").arg(stamp).arg(index);
    auto *row = new QWidget(ui->widget_detail);
    row->setObjectName(QStringLiteral("widget_") + suffix);
    const QString blue = QLatin1String(kBlue);
    const QString grey = QLatin1String(kGrey);

    switch (TaskDetailThread::rowKind(detail)) {
    case TaskDetailThread::RemarkRow: {
        auto *grid = new QGridLayout(row);
        grid->setObjectName(QStringLiteral("gridLayout_") + suffix);
        grid->setContentsMargins(2, 0, 0, 5);
        grid->addWidget(threadLabel(QStringLiteral("label_name_"), suffix, detail.UserName, blue), 0, 0);
        grid->addWidget(threadLabel(QStringLiteral("label_time_"), suffix, detail.create_time, grey), 0, 1);
        grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
        auto *remove = new QLabel(tr("删除"));
        remove->setObjectName(QStringLiteral("label_detail_delete_%1_%2").arg(suffix).arg(detail.ID));
        remove->setFont(m_font);
        remove->setCursor(Qt::PointingHandCursor);
        remove->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        remove->setStyleSheet(
            QStringLiteral("QLabel{color: rgb(136, 136, 136);}QLabel:hover{color: rgb(51, 148, 255);}"));
        remove->installEventFilter(this);
        grid->addWidget(remove, 0, 3);
        // Set after addWidget(), which gives the label its parent; a label shown without one would
        // open as its own window.
        remove->setVisible(TaskDetailThread::canDelete(detail));
        // The next free grid row: text takes row 1 and pictures row 2, or pictures take row 1 when
        // there is no text.
        int next = 1;
        if (!detail.remarks.isEmpty()) {
            QLabel *content = threadLabel(QStringLiteral("label_content_"), suffix,
                                          QStringLiteral("      ") + TaskDetailThread::plainRemark(detail.remarks),
                                          grey);
            content->setWordWrap(true);
            grid->addWidget(content, next++, 0, 1, 4);
        }
        if (!detail.pic_name.isEmpty()) {
            auto *pictures = new QWidget;
            pictures->setObjectName(QStringLiteral("widget_tupian_") + suffix);
            row->setMinimumHeight(60);
            auto *line = new QHBoxLayout(pictures);
            line->setObjectName(QStringLiteral("horizontalLayout_") + suffix);
            line->setSpacing(5);
            line->setContentsMargins(0, 0, 0, 0);
            line->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
            const QString folder = TaskDetailThread::localPictureFolder(detail.module_id);
            for (const QString &name : TaskDetailThread::pictureNames(detail.pic_name)) {
                auto *picture = new QLabel;
                picture->setObjectName(QStringLiteral("label_tupian_") + suffix);
                picture->setFixedSize(54, 52);
                PictureLabel::setStyleSheet(picture, QStringLiteral("border-image:") + TaskDetailThread::styleUrl(folder + name)
                                       + QLatin1Char(';'));
                // Each picture goes in front of the one before, so the names a, b, c show as c, b,
                // a, with the spacer keeping them to the left.
                line->insertWidget(0, picture);
            }
            grid->addWidget(pictures, next, 0, 1, 4);
        }
        break;
    }
    case TaskDetailThread::AssignmentRow:
    case TaskDetailThread::NoteRow: {
        auto *line = new QHBoxLayout(row);
        line->setObjectName(QStringLiteral("horizontalLayout_") + suffix);
        line->setContentsMargins(2, 0, 0, 5);
        line->addWidget(threadLabel(QStringLiteral("label_name_"), suffix, detail.UserName, blue));
        line->addWidget(threadLabel(QStringLiteral("label_content_"), suffix, detail.remarks, grey));
        // Both kinds share this line; an assignment also shows toUserName, between the text and
        // the time.
        if (TaskDetailThread::rowKind(detail) == TaskDetailThread::AssignmentRow)
            line->addWidget(threadLabel(QStringLiteral("label_to_name_"), suffix, detail.toUserName, blue));
        line->addWidget(threadLabel(QStringLiteral("label_time_"), suffix, detail.create_time, grey));
        line->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        break;
    }
    }
    ui->verticalLayout->insertWidget(0, row);
}

// Reads the pending pictures from the layout itself, so a picture taken out of the layout is no
// longer posted.
QStringList CTaskDetailDialog::pendingPicturePaths() const
{
    QStringList paths;
    // Every item but the trailing spacer.
    for (int i = 0; i < ui->horizontalLayout_tupian->count() - 1; ++i) {
        QWidget *item = ui->horizontalLayout_tupian->itemAt(i)->widget();
        if (!item)
            continue;
        for (QLabel *label : item->findChildren<QLabel *>()) {
            const QString path = label->property(kPicturePath).toString();
            // The label of the add button matches by name as well but has no path, so it drops
            // out; the delete labels fail the name test.
            if (label->objectName().contains(QLatin1String("label_upload_tupian")) && !path.isEmpty())
                paths.append(path);
        }
    }
    return paths;
}

void CTaskDetailDialog::selectUploadTuPian()
{
    const int pending = pendingPicturePaths().size();
    int labels = pending + 1;   // the add button counts as a label
    const QStringList files = TaskDialogHooks::getOpenFileNames(
        this, tr("选择图片"), FolderChoice::boxStart(FolderChoice::Pictures), tr("Image Files(*.jpg *.png)"));
    if (files.isEmpty())
        return;
    FolderChoice::rememberFileFolder(FolderChoice::Pictures, files.first());
    // The whole choice is refused, so no part of it is copied or added.
    if (TaskDetailThread::exceedsPictureLimit(files.size(), pending)) {
        TaskDialogHooks::notice(this, tr("最多只能上传10张图片。"));
        return;
    }
    const QString folder = TaskDetailThread::localPictureFolder(iCurLanMuId);
    for (const QString &file : files) {
        const QString name = file.mid(file.lastIndexOf(QLatin1Char('/')) + 1);
        // The name goes into the remark's list of names, which a "," would split.
        if (!TaskDetailThread::isUsablePictureName(name)) {
            TaskDialogHooks::notice(this, tr("图片“%1”的文件名不能使用，请改名后再选择。").arg(name));
            continue;
        }
        CMethodJieXi::createDirPath(folder);
        const QString copy = folder + name;
        // A file of that name already in the folder stays and is the one shown. The chosen file
        // is read as a regular file only, without waiting (a pipe would hold the window).
        if (!MediaFileCopy::copyInto(file, InsideFolder(folder), name) && !QFileInfo::exists(copy)) {
            TaskDialogHooks::notice(this, tr("图片“%1”无法复制。").arg(name));
            continue;
        }
        // Hides the add button with the picture that reaches the limit. With a limit of 10 and 7
        // pending, labels starts at 8 and the third new picture finds it at 10. A refused file
        // skips this step and does not count.
        if (labels >= TaskDetailThread::kMaxPictures)
            ui->widget_0->hide();
        ++labels;
        addUploadTuPian(copy);
    }
}

// Builds one 60 by 60 item with the picture and its delete label. The path is also kept as a
// property, because publishing needs the file name later and the style sheet holds it only as a
// url.
void CTaskDetailDialog::addUploadTuPian(const QString &strPath)
{
    const int count = ui->horizontalLayout_tupian->count();
    const QString suffix =
        QStringLiteral("%1_%2").arg(count).arg(QTime::currentTime().toString(QStringLiteral("hhmmss")));
    auto *item = new QWidget(ui->widget_tupian);
    item->setObjectName(QStringLiteral("widget_") + suffix);
    item->setFixedSize(60, 60);
    auto *picture = new QLabel(item);
    picture->setObjectName(QStringLiteral("label_upload_tupian_") + suffix);
    picture->setGeometry(1, 2, 54, 52);
    PictureLabel::setStyleSheet(picture, QStringLiteral("border-image:") + TaskDetailThread::styleUrl(strPath));
    picture->setProperty(kPicturePath, strPath);
    auto *remove = new QLabel(item);
    const QString removeName = QStringLiteral("label_delete_upload_tupian_") + suffix;
    remove->setObjectName(removeName);
    // Runs from 46 to 60 across, over the right edge of the picture, which ends at 55; made after
    // the picture, it lies on top and gets the press.
    remove->setGeometry(46, 0, 14, 14);
    remove->setCursor(Qt::PointingHandCursor);
    // Both %1 take the label's own object name; the rules match only while the two are the same.
    remove->setStyleSheet(QStringLiteral("#%1{border-image: url(\":/main/resource/image/main/close image_n.png\");}"
                                         "#%1:hover{border-image: url(\":/main/resource/image/main/close image_s.png\");}")
                              .arg(removeName));
    remove->installEventFilter(this);
    // Just before the add button.
    ui->horizontalLayout_tupian->insertWidget(count - 2, item);
}

void CTaskDetailDialog::removePendingPicture(QLabel *label)
{
    // The copy in the column's folder stays.
    dropWidget(ui->horizontalLayout_tupian, label->parentWidget());
    // One picture fewer means room again, so an add button hidden at the limit comes back.
    ui->widget_0->show();
}

// Checks the form, records the remark in m_detailInfo and starts the upload, or stores at once
// when there are no pictures. storeRemark() works from this record, so what is posted is what
// stood in the form at the press.
void CTaskDetailDialog::faBuDetail()
{
    // One publish at a time: the next waits until the upload of this one has reported.
    if (!m_ftpToolList.isEmpty())
        return;
    const QString text = ui->textEdit->toPlainText();
    QStringList names;
    for (const QString &path : pendingPicturePaths())
        names.append(QFileInfo(path).fileName());
    // Text or a picture is enough; with neither, the error label shows for three seconds.
    if (text.isEmpty() && names.isEmpty()) {
        ui->label_error->show();
        // With the label as its context, the timer does nothing once the dialog and its label are
        // gone.
        QTimer::singleShot(3000, ui->label_error, &QLabel::hide);
        return;
    }

    m_detailInfo = struTaskDetail();
    m_detailInfo.module_id = iCurLanMuId;
    m_detailInfo.user_id = g_curUser.UserID;
    m_detailInfo.detail_type = 0;
    m_detailInfo.remarks = text;
    m_detailInfo.pic_name = names.join(QLatin1Char(','));
    m_detailInfo.create_time = TaskReplies::now();
    m_detailInfo.to_user_id = 0;
    m_detailInfo.status = 1;
    m_detailInfo.UserName = g_curUser.UserName;

    if (names.isEmpty()) {
        storeRemark();
        return;
    }
    const ServiceAccount account = ServiceSettings::instance().courseFtp();
    auto *tool = new QFtpTool(account.host, account.port, account.user, account.password);
    m_ftpToolList.append(tool);
    connect(tool, &QFtpTool::batchFinished, this, &CTaskDetailDialog::uploadDetailFinished);
    QString localDir = TaskDetailThread::localPictureFolder(m_detailInfo.module_id);
    // The folder ends in "/", as file names are joined directly to it when pictures are chosen;
    // the upload gets it without. It gets the folder and not the names, so it relies on the
    // pictures having been copied there.
    localDir.chop(1);
    qDebug() << "upload detail pictures:" << localDir << TaskDetailThread::remotePictureRoot();
    const int started = tool->UploadDirectory(localDir, TaskDetailThread::remotePictureRoot());
    if (started != 0) {
        CMethodJieXi::writeSystemLog(QStringLiteral("UploadDirectory 准备失败%1").arg(started));
        // Taken out here, or the check at the top would refuse later publishes.
        m_ftpToolList.removeAll(tool);
        tool->deleteLater();
        TaskDialogHooks::notice(this, tr("图片上传失败，备注没有发布。"));
    }
}

// Ends the upload. The tool is released first, so the teacher can publish again whatever the
// result, and the remark is stored only after a successful upload. A status of true means failure.
void CTaskDetailDialog::uploadDetailFinished(bool status, QString msg)
{
    if (auto *tool = qobject_cast<QFtpTool *>(sender())) {
        m_ftpToolList.removeAll(tool);
        tool->deleteLater();
    } else if (!m_ftpToolList.isEmpty()) {
        // Without a sender, as in a direct call, the oldest tool is taken.
        m_ftpToolList.takeFirst()->deleteLater();
    }
    if (status) {
        // The text and the pictures stay, so the teacher can publish again.
        CMethodJieXi::writeSystemLog(QStringLiteral("task detail pictures not uploaded:%1").arg(msg));
        TaskDialogHooks::notice(this, tr("图片上传失败，备注没有发布。"));
        return;
    }
    storeRemark();
}

// Stores m_detailInfo unless an earlier try turns out to have posted it. The form is emptied only
// once the remark is known to be posted, so after a refusal or no answer the text and pictures are
// still there.
void CTaskDetailDialog::storeRemark()
{
    if (!unconfirmedRemarkMissing())
        return;
    TaskDetailThread::Stored stored = TaskDetailThread::Stored::Unknown;
    {
        RequestDeadline storing(RequestDeadline::openingMs());
        // Without pictures pic_name is empty; skipping empty parts then gives an empty list and
        // not one empty name.
        stored = TaskDetailThread::store(m_detailInfo.module_id, m_detailInfo.remarks,
                                         m_detailInfo.pic_name.split(QLatin1Char(','), Qt::SkipEmptyParts));
    }
    switch (stored) {
    case TaskDetailThread::Stored::Refused:
        TaskDialogHooks::notice(this, tr("备注发布失败，请稍后重试。"));
        return;
    case TaskDetailThread::Stored::Unknown:
        // The insert may have run once the platform went on: a second 发布 looks first.
        CMethodJieXi::writeSystemLog(QStringLiteral("task detail remark unanswered:%1").arg(m_detailInfo.module_id));
        m_unconfirmed = m_detailInfo;
        tellRemarkUnknown();
        return;
    case TaskDetailThread::Stored::Yes:
        break;
    }
    m_unconfirmed.reset();
    showPostedRemark();
}

// Tells storeRemark() whether to go on. True when no unanswered remark equals this one, or when
// the thread was read and lacks it. False when it was found, which finishes the publish here, or
// when the thread could not be read, since storing then could post it twice. Example: "abc" got no
// answer and is published again; if the thread holds it, the form is emptied without a second
// insert.
bool CTaskDetailDialog::unconfirmedRemarkMissing()
{
    if (!m_unconfirmed || !TaskDetailThread::sameRemark(*m_unconfirmed, m_detailInfo))
        return true;
    std::optional<QList<struTaskDetail>> thread;
    {
        RequestDeadline reading(RequestDeadline::openingMs());
        thread = TaskDetailThread::load(m_detailInfo.module_id);
    }
    if (!thread) {
        tellRemarkUnknown();
        return false;
    }
    if (!TaskDetailThread::holdsRemark(*thread, m_detailInfo))
        return true;
    CMethodJieXi::writeSystemLog(QStringLiteral("task detail remark found posted:%1").arg(m_detailInfo.module_id));
    m_unconfirmed.reset();
    showPostedRemark();
    return false;
}

void CTaskDetailDialog::tellRemarkUnknown()
{
    TaskDialogHooks::notice(this, tr("平台没有应答，不知道备注是否已经发布。再次发布时会先查看备注，已经发布的不会再发一次。"));
}

void CTaskDetailDialog::showPostedRemark()
{
    ui->textEdit->clear();
    clearUploadTuPian();
    // Read back, so the new row carries the id its delete needs.
    clearDetailLayout();
    // A failed read gives its own notice; the form stays empty all the same, as the remark is
    // posted.
    loadThread();
}

void CTaskDetailDialog::deleteDetail(QLabel *label)
{
    const int id = numberAfterLastUnderscore(label->objectName());
    int position = -1;
    for (int i = 0; i < m_detailList.size(); ++i) {
        if (m_detailList.at(i).ID == id) {
            position = i;
            break;
        }
    }
    // Only the author's own remark, as loaded from the server, whatever the label says.
    if (position < 0 || !TaskDetailThread::canDelete(m_detailList.at(position))) {
        CMethodJieXi::writeSystemLog(QStringLiteral("task detail delete refused:%1").arg(id));
        return;
    }
    bool removed = false;
    {
        RequestDeadline removing(RequestDeadline::openingMs());
        removed = TaskDetailThread::remove(id);
    }
    if (!removed) {
        TaskDialogHooks::notice(this, tr("删除失败，请稍后重试。"));
        return;
    }
    // List, rows and count change together. A second press on the label before its deferred
    // deletion finds no entry and is refused.
    m_detailList.removeAt(position);
    // The label's parent is the row widget, because the row's grid layout took the label in as a
    // child.
    dropWidget(ui->verticalLayout, label->parentWidget());
    setDetailCount(m_iDetailCount - 1);
}

void CTaskDetailDialog::clearDetailLayout()
{
    // Backwards, because dropWidget() takes the row out at once and the items behind it move up;
    // going forwards would skip rows.
    for (int i = ui->verticalLayout->count() - 1; i >= 0; --i) {
        QWidget *row = ui->verticalLayout->itemAt(i)->widget();
        if (!row)
            continue;
        qDebug() << "widget:name" << row->objectName();
        dropWidget(ui->verticalLayout, row);
    }
}

void CTaskDetailDialog::clearUploadTuPian()
{
    for (int i = ui->horizontalLayout_tupian->count() - 1; i >= 0; --i) {
        QWidget *item = ui->horizontalLayout_tupian->itemAt(i)->widget();
        // The add button belongs to the form and is needed again, so only the pictures are
        // dropped.
        if (item && item != ui->widget_0)
            dropWidget(ui->horizontalLayout_tupian, item);
    }
    ui->widget_0->show();
}

// Acts on a press of any mouse button. Returning false lets the event go on to the label, which is
// one reason why widgets dropped here are deleted later and not at once.
bool CTaskDetailDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    const QString name = watched->objectName();
    // "label_delete_upload_tupian_" does not contain this text, so a delete label is not taken for
    // the add button. The pending pictures do contain it, but addUploadTuPian() puts no filter on
    // them.
    if (name.contains(QLatin1String("label_upload_tupian_"))) {
        selectUploadTuPian();
    } else if (name.contains(QLatin1String("label_delete_upload_tupian_"))) {
        if (auto *label = qobject_cast<QLabel *>(watched))
            removePendingPicture(label);
    } else if (name == QLatin1String("label_fabu")) {
        faBuDetail();
    } else if (name == QLatin1String("label_popup_close")) {
        clearUploadTuPian();
        clearDetailLayout();
        reject();
    } else if (name.contains(QLatin1String("label_detail_delete_"))) {
        if (auto *label = qobject_cast<QLabel *>(watched))
            deleteDetail(label);
    }
    return false;
}
