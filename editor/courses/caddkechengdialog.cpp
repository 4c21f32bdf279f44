/*
 * Runs the box in which a course project is created or edited, from filling the form to uploading
 * the cover. InitKeChengDialog sets the mode and fills the fields; mouse presses on labels then
 * reach eventFilter, which opens the file choosers, toggles a template or calls confirmKeCheng. A
 * confirm checks the input, places the cover, builds the record, writes the row of an edited
 * course, starts the upload and hands the result on in the global projectCourse before emitting
 * addKechengSignal. m_iOpenMode steers these steps: below 0 is a new course, 0 an edit, and 1
 * keeps template cards from being built.
 */
#include "caddkechengdialog.h"
#include "ui_caddkechengdialog.h"

#include "cdatainterface.h"
#include "cmethodjiexi.h"
#include "courseidsource.h"
#include "coursefiledialogs.h"
#include "coursefolderchoice.h"
#include "courserow.h"
#include "folderchoice.h"
#include "coursesglobals.h"
#include "ctipsdialog.h"
#include "dialogrunner.h"
#include "grouprights.h"
#include "insidefolder.h"
#include "mediafilecopy.h"
#include "editorglobals.h"
#include "projectcourserecord.h"
#include "qftptool.h"
#include "servicesettings.h"
#include "picturefile.h"
#include "picturebox.h"
#include "picturelabel.h"
#include "popuplook.h"

#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <QtDebug>

namespace {

// Looked for with contains(), so a stored cover value that carries this name inside a longer
// string counts as the default picture too.
const char kDefaultCoverName[] = "sorla_dafult.png";
const char kDefaultCoverPath[] = ":/main/resource/image/main/sorla_dafult.png";
const char kDefaultCoverStyle[] =
    "#label_upload_image{border-image: url(:/main/resource/image/main/sorla_dafult.png);}";

// The grade position for which the template row was built last (one for the program).
int g_lastMuBanGradeIndex = -1;

// Returns one declaration without its closing semicolon, so a caller can use it alone or inside a
// braced rule next to a border. Grade 3 gives 3_shang.png.
QString muBanPicture(int gradeId)
{
    return QStringLiteral("image: url(:/yindaoye/resource/image/yindaoye/%1_shang.png)").arg(gradeId);
}

// A combo box without a selection reports position -1, which gives 0 here, as does a position past
// the end. showCourse treats ids of 0 or less as not set.
int idAt(const QList<struIdName> &list, int position)
{
    return position >= 0 && position < list.size() ? list.at(position).id : 0;
}

// An empty reply leaves the list empty, so callers cannot tell it from a dictionary that has no
// entries.
QList<struIdName> loadIdNames(int code)
{
    QList<struIdName> list;
    const QString reply = CDataInterface::executePlatformSql(code, struSqlParam());
    if (!reply.isEmpty())
        CDataInterface::QueryIdNameList(reply, list);
    return list;
}

} // namespace

// Fills no dictionaries; that waits for InitKeChengDialog. The resources are initialised before
// setupUi so that pictures named in the form's style sheets can be found.
CAddKeChengDialog::CAddKeChengDialog(QWidget *parent) : QDialog(parent), ui(new Ui::CAddKeChengDialog)
{
    initCoursesResources();
    ui->setupUi(this);
    // These labels serve as buttons. QLabel has no clicked signal, so their mouse presses are
    // caught in eventFilter, which tells them apart by object name.
    ui->label_popup_close->installEventFilter(this);
    ui->label_queren->installEventFilter(this);
    ui->label_quxiao->installEventFilter(this);
    ui->label_upload_image->installEventFilter(this);
    ui->label_liulan->installEventFilter(this);
    connect(ui->comboBox_nianji, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CAddKeChengDialog::currnetIndexChangedSlot);
    setSummaryRoom(kMaxSummaryLength);
    connect(ui->textEdit_gaishu, &QPlainTextEdit::textChanged, this, &CAddKeChengDialog::boundSummary);

    PopupLook::apply(this, ui->widget_bg, QColor(0xe5, 0xe5, 0xe5));

    m_iDefaultMuBan = -1;
    ui->label_delete_image->hide();
    m_tipsDialog = nullptr;
    m_selectedMuBanLabel = nullptr;
    m_iOpenMode = 1;
}

CAddKeChengDialog::~CAddKeChengDialog()
{
    // The tips dialog is created without a parent, so Qt's object tree would not delete it. It is
    // null when no message is pending, which delete accepts.
    delete m_tipsDialog;
    delete ui;
}

// Loads the dictionaries and the template courses, then fills the combo boxes in list order, so
// that a combo position is also a position in the matching list. If no grades arrive, m_nianJiList
// stays empty and the next InitKeChengDialog asks again.
void CAddKeChengDialog::initNianJiKeMuXueQi()
{
    // Clearing and filling the grade box fires currnetIndexChangedSlot. Mode 1 makes that slot
    // return before it builds template cards from lists that are still being loaded.
    m_iOpenMode = 1;
    ui->comboBox_nianji->clear();
    ui->comboBox_xueqi->clear();
    ui->comboBox_kemu->clear();
    g_nianJiList = loadIdNames(KEY_SQL_QUERYNIANJI);
    g_xueQiList = loadIdNames(KEY_SQL_QUERYXUEQI);
    g_keMuList = loadIdNames(KEY_SQL_QUERYKEMU);
    g_chuBanSheList = loadIdNames(KEY_SQL_QUERYCHUBANSHE);
    m_nianJiList = g_nianJiList;
    m_keMuList = g_keMuList;
    m_xueQiList = g_xueQiList;

    m_muBanCourseList.clear();
    const QString reply = CDataInterface::executePlatformSql(KEY_SQL_QUERYMUBANCOURSE, struSqlParam());
    if (!reply.isEmpty())
        CDataInterface::QueryCourseList(reply, m_muBanCourseList);

    for (const struIdName &grade : qAsConst(m_nianJiList)) {
        qDebug() << "addItem:" << grade.id;
        ui->comboBox_nianji->addItem(grade.name);
    }
    for (const struIdName &term : qAsConst(m_xueQiList))
        ui->comboBox_xueqi->addItem(term.name);
    for (const struIdName &subject : qAsConst(m_keMuList))
        ui->comboBox_kemu->addItem(subject.name);
}

// Can be called again on the same dialog, so each opening resets what an earlier one left: the
// picked cover, the shown description, its length limit and the enabled state of the fields.
void CAddKeChengDialog::InitKeChengDialog(int iType)
{
    // However the form is filled, what it holds then is no typing.
    const auto opened = qScopeGuard([this] { m_typed.open(this); });
    // The dictionaries are asked for at the first opening, not while the program starts.
    if (m_nianJiList.isEmpty())
        initNianJiKeMuXueQi();
    const struProjectCourse course = projectCourse;
    // Set after the dictionaries are loaded, because initNianJiKeMuXueQi leaves the mode at 1, and
    // before the grade is selected, because the slot reads it to decide whether to build cards.
    m_iOpenMode = iType;
    ui->lineEdit_lujing->setEnabled(true);
    // The cover is one picked in this opening or none.
    m_strFileName.clear();
    m_strFilePath.clear();
    m_strRecordCover.clear();
    m_shownSummary.clear();
    m_shownSummaryText.clear();
    setSummaryRoom(kMaxSummaryLength);

    if (iType < 0) {
        setWindowTitle(tr("新建课件"));
        ui->label->setText(tr("新建课件"));
        ui->lineEdit_kecheng->clear();
        {
            // The signal is blocked so that clearing the field does not run boundSummary, which is
            // meant for typing.
            const QSignalBlocker quiet(ui->textEdit_gaishu);
            ui->textEdit_gaishu->clear();
        }
        ui->lineEdit_kecheng->setEnabled(true);
        ui->label_upload_image->setStyleSheet(QLatin1String(kDefaultCoverStyle));
        ui->label_delete_image->hide();
        ui->lineEdit_lujing->setText(CourseFolderChoice::proposed());
        // An earlier edit may have removed this filter. Where it is still installed, Qt moves it
        // instead of adding a second one, so a press is handled once.
        ui->label_liulan->installEventFilter(this);
        // setCurrentIndex emits its signal only when the index changes. With position 0 already
        // selected the slot is called directly, otherwise the template cards would not be rebuilt
        // for this opening.
        if (ui->comboBox_nianji->count() > 0) {
            if (ui->comboBox_nianji->currentIndex() == 0)
                currnetIndexChangedSlot(0);
            else
                ui->comboBox_nianji->setCurrentIndex(0);
        }
        strBackgroundImg.clear();
        return;
    }

    setWindowTitle(tr("编辑课件"));
    ui->label->setText(tr("编辑课件"));
    // The basis for the later save: recordFromForm starts from it, and updateEditedRow compares
    // the row on the platform with it.
    m_read = course;
    if (course.name.isEmpty())
        return;
    showCourse(course);
    ui->label_delete_image->hide();
    ui->lineEdit_lujing->setText(course.project_path);
    // An existing course stays in its folder, so the path is locked and the browse label stops
    // reacting.
    ui->lineEdit_lujing->setEnabled(false);
    ui->label_liulan->removeEventFilter(this);
}

// Puts a record into the form, both at the opening of an edit and when updateEditedRow brings in a
// colleague's version. The name is locked because it is also the name of the project folder.
void CAddKeChengDialog::showCourse(const struProjectCourse &course)
{
    m_strRecordCover.clear();
    ui->lineEdit_kecheng->setText(course.name);
    {
        // The course's own description, however long, is shown whole: only typing is bounded,
        // and takes it no longer.
        const QSignalBlocker quiet(ui->textEdit_gaishu);
        ui->textEdit_gaishu->setPlainText(course.summary);
    }
    m_shownSummary = course.summary;
    m_shownSummaryText = ui->textEdit_gaishu->toPlainText();
    // A description of 2,600 characters raises the limit to 2,600, while one of 300 leaves it at
    // 2,000.
    setSummaryRoom(qMax(int(kMaxSummaryLength), m_shownSummaryText.size()));
    ui->lineEdit_kecheng->setEnabled(false);
    if (course.nianji_id > 0) {
        // Selection by id relies on ids that run 1, 2, 3 in list order: id 3 selects position 2.
        // The way back, in recordFromForm, looks the id up in the list instead.
        const int index = course.nianji_id - 1;
        qDebug() << "iNianJiID:" << course.nianji_id << "iComboIndex:" << index;
        // With the grade unchanged, setCurrentIndex would emit nothing and the cards would stay as
        // they were, so the slot is called by hand.
        if (index == g_lastMuBanGradeIndex)
            currnetIndexChangedSlot(index);
        ui->comboBox_nianji->setCurrentIndex(index);
    }
    if (course.xueqi_id > 0)
        ui->comboBox_xueqi->setCurrentIndex(course.xueqi_id - 1);
    if (course.kemu_id > 0)
        ui->comboBox_kemu->setCurrentIndex(course.kemu_id - 1);

    // In this case m_strRecordCover stays empty, so a confirm without a newly picked picture
    // stores the default cover. A name that is not plain is kept out of the style sheet and of
    // file paths.
    if (course.pic.contains(QLatin1String(kDefaultCoverName)) || !ProjectCourseRecord::isPlainFileName(course.pic)) {
        ui->label_upload_image->setStyleSheet(QLatin1String(kDefaultCoverStyle));
    } else {
        // Shown as its card shows it: a course made elsewhere has only the cover fetched for the list.
        const QString path = ProjectCourseRecord::coverFile(course);
        const QString project = ProjectCourseRecord::projectFolder(course);
        qDebug() << "strPicPath:" << path;
        // The last argument is the folder the picture belongs to: the project, or the cache of
        // fetched covers. The added slash keeps a project folder "math" from matching a path in
        // "math2".
        PictureLabel::setStyleSheet(ui->label_upload_image, QStringLiteral("border-image: ") + ProjectCourseRecord::styleUrl(path)
                                              + QLatin1Char(';'),
                                    path.startsWith(project + QLatin1Char('/')) ? project : ProjectCourseRecord::coverCacheDir());
        m_strRecordCover = course.pic;
    }
}

// Rebuilds the template row for the selected grade and drops any template chosen before, since
// that card is gone. In mode 1 it stops once the old cards are cleared.
void CAddKeChengDialog::currnetIndexChangedSlot(int iIndex)
{
    g_lastMuBanGradeIndex = iIndex;
    qDebug() << "iIndex;1" << iIndex;
    clearKeChengMuBanLayout();
    if (m_iOpenMode == 1)
        return;
    m_iDefaultMuBan = -1;
    iMuBanIndex = -1;
    // Taken from the combo box and not from iIndex, so the box has to show the wanted grade
    // already when this slot is called by hand. Position 0 stands for grade id 1.
    const int gradeId = ui->comboBox_nianji->currentIndex() + 1;
    bool built = false;
    for (const struProjectCourse &muBan : qAsConst(m_muBanCourseList)) {
        if (muBan.nianji_id != gradeId)
            continue;
        qDebug() << "currnetIndexChangedSlot:" << muBan.project_id;
        addMuBanCard(gradeId);
        m_strMuBanProjectId = QString::number(muBan.project_id);
        built = true;
    }
    if (!built) {
        qDebug() << "no exist";
        addNoMuBanCard();
    }
}

// Builds a card with a picture and a preview button. The grade id at the end of each object name
// is what eventFilter parses when the label is pressed. Both labels are children of the card, so
// deleting the card removes them as well.
void CAddKeChengDialog::addMuBanCard(int gradeId)
{
    auto *card = new QWidget(ui->widget_muban);
    card->setFixedSize(80, 120);
    auto *picture = new QLabel(card);
    picture->setObjectName(QStringLiteral("label_muban_%1").arg(gradeId));
    picture->setGeometry(3, 0, 76, 88);
    picture->setCursor(Qt::PointingHandCursor);
    picture->setStyleSheet(muBanPicture(gradeId) + QLatin1Char(';'));
    picture->installEventFilter(this);
    auto *preview = new QLabel(card);
    preview->setObjectName(QStringLiteral("label_yulan_muban_%1").arg(gradeId));
    preview->setGeometry(3, 95, 76, 25);
    preview->setText(tr("预览"));
    preview->setAlignment(Qt::AlignCenter);
    preview->setFont(CMethodJieXi::getFont(12));
    preview->setCursor(Qt::PointingHandCursor);
    preview->setStyleSheet(QStringLiteral(
        "QLabel{background: #FFFFFF;border: 1px solid #298AE4;border-radius: 12px;color: #298AE4;}"
        "QLabel:hover{border: 0px solid #B35335;background: #298AE4;border-radius: 12px;color: #FFFFFF;}"));
    preview->installEventFilter(this);
    // Inserted at the front, so later cards stand left of earlier ones and the layout's last item
    // keeps its place, which clearKeChengMuBanLayout relies on.
    ui->horizontalLayout_muban->insertWidget(0, card);
}

// Stands in for the cards when a grade has no template. No event filter is installed on its label,
// so pressing it does nothing.
void CAddKeChengDialog::addNoMuBanCard()
{
    auto *card = new QWidget(ui->widget_muban);
    card->setFixedSize(80, 30);
    auto *label = new QLabel(card);
    label->setObjectName(QStringLiteral("label_no_muban"));
    label->setText(tr("暂无模板"));
    label->setGeometry(0, 0, 76, 25);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(CMethodJieXi::getFont(16));
    label->setStyleSheet(QStringLiteral("QLabel{background: #FFFFFF;border: 0px solid #298AE4;color: #298AE4;}"));
    ui->horizontalLayout_muban->insertWidget(0, card);
}

void CAddKeChengDialog::clearKeChengMuBanLayout()
{
    qDebug() << "clearKeChengMuBanLayout";
    QLayout *layout = ui->horizontalLayout_muban;
    // Starts at the last but one item, so the layout's final item survives. Running backwards
    // keeps the remaining indexes valid while items are taken out.
    for (int i = layout->count() - 2; i >= 0; --i) {
        QWidget *card = layout->itemAt(i)->widget();
        delete layout->takeAt(i);
        if (card) {
            // The selected label lives inside a card; without this the pointer would refer to a
            // deleted label.
            if (m_selectedMuBanLabel && card->isAncestorOf(m_selectedMuBanLabel))
                m_selectedMuBanLabel = nullptr;
            card->hide();
            // The layout item is deleted at once, but the card waits for the event loop, as this
            // can run while a mouse press is still being delivered. It is hidden meanwhile.
            card->deleteLater();
        }
    }
}

void CAddKeChengDialog::setUploadImage()
{
    PictureLabel::setStyleSheet(ui->label_upload_image, QStringLiteral("image: ") + ProjectCourseRecord::styleUrl(m_strFilePath));
}

void CAddKeChengDialog::setSummaryRoom(int room)
{
    m_summaryRoom = room;
    ui->textEdit_gaishu->setMaxLength(room);
}

// Runs after each text change and cuts the surplus just before the cursor. With room for 2,000, a
// text of 2,003 and the cursor at 1,500, positions 1,497 to 1,500 go. The removal fires
// textChanged again, and that nested call finds no excess and returns.
void CAddKeChengDialog::boundSummary()
{
    QTextDocument *document = ui->textEdit_gaishu->document();
    const int length = document->characterCount() - 1;   // without the closing paragraph mark
    const int excess = length - m_summaryRoom;
    if (excess <= 0)
        return;
    // What was just typed or pasted ends at the cursor: its surplus goes, as a line edit's
    // maximum length would have it, never half of a surrogate pair.
    QTextCursor cursor = ui->textEdit_gaishu->textCursor();
    int end = cursor.position();
    int start = end - excess;
    // There is less text before the cursor than has to go, for example a cursor at 2 with 3
    // characters too many. The end of the text is cut instead, from the limit on.
    if (start < 0) {
        start = m_summaryRoom;
        end = length;
    }
    const QString text = ui->textEdit_gaishu->toPlainText();
    // A character outside the basic plane takes two UTF-16 units. If the cut would begin between
    // them, it begins one unit earlier, which leaves the text one unit below the limit.
    if (start > 0 && start < text.size() && text.at(start).isLowSurrogate() && text.at(start - 1).isHighSurrogate())
        --start;
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    ui->textEdit_gaishu->setTextCursor(cursor);
}

QString CAddKeChengDialog::coverName() const
{
    if (!m_strFileName.isEmpty())
        return m_strFileName;
    if (!m_strRecordCover.isEmpty())
        return m_strRecordCover;
    return QString::fromLatin1(kDefaultCoverName);
}

// Settles which file the course uses as its cover and returns the name for the row. It also leaves
// m_strFileName and m_strFilePath describing that file, and uploadCover reads both, so it has to
// run first.
QString CAddKeChengDialog::placeCover(const InsideFolder &course, const QString &images)
{
    if (m_strFileName.isEmpty()) {
        m_strFileName = QString::fromLatin1(kDefaultCoverName);
        m_strFilePath = QString::fromLatin1(kDefaultCoverPath);
        if (!m_strRecordCover.isEmpty()) {
            // An edit without a new picture keeps the course's own cover.
            m_strFileName = m_strRecordCover;
            m_strFilePath = images + QLatin1Char('/') + m_strRecordCover;
        }
        return m_strFileName;
    }
    if (m_strFileName.contains(QLatin1String(kDefaultCoverName)))
        return m_strFileName;
    // Beneath the course's folder, never through a link in it. The same picture there is the
    // one used; another of that name (a colleague's) stays, and hers takes a time-stamp name.
    const QString folder = QStringLiteral("vemoyw/images/");
    // Same name and same content means the file already there is used and nothing is copied. Same
    // name with other content leads to a new name, so the existing file is not overwritten.
    if (course.exists(folder + m_strFileName) && !MediaFileCopy::holdsSame(course, folder + m_strFileName, m_strFilePath))
        m_strFileName = MediaFileCopy::freeName(images, m_strFileName, 0, QDateTime::currentDateTime());
    QString reason;
    // If the copy fails, m_strFilePath keeps pointing at the picked original, so uploadCover can
    // still read the picture from there.
    if (course.exists(folder + m_strFileName) || MediaFileCopy::copyInto(m_strFilePath, course, folder + m_strFileName, {}, &reason))
        m_strFilePath = images + QLatin1Char('/') + m_strFileName;
    else
        CMethodJieXi::writeSystemLog(QStringLiteral("cover not copied: %1").arg(reason));
    return m_strFileName;
}

// Shows a message without blocking and hides it after three seconds. A message that comes while
// the dialog still exists reuses it.
void CAddKeChengDialog::showToast(const QString &text)
{
    if (!m_tipsDialog)
        m_tipsDialog = new CTipsDialog();
    m_tipsDialog->setText(text);
    m_tipsDialog->show();
    // Each call starts its own timer, and several can refer to the same dialog. The QPointer
    // becomes null once that dialog is deleted, so a later timer does nothing.
    QPointer<CTipsDialog> toast = m_tipsDialog;
    // Passing this as the context cancels the call if the course dialog is destroyed first.
    QTimer::singleShot(3000, this, [this, toast]() {
        if (!toast)
            return;
        toast->hide();
        toast->deleteLater();
        if (m_tipsDialog == toast)
            m_tipsDialog = nullptr;
    });
}

// Checks in order and stops at the first problem, telling the teacher which one it is. It creates
// nothing on disk, so a refusal leaves no trace.
bool CAddKeChengDialog::inputAccepted(const QString &name, const QString &path)
{
    if (name.isEmpty()) {
        showToast(tr("课程名称为必填项"));
        return false;
    }
    // The name becomes the project folder's name.
    if (!ProjectCourseRecord::isSafeCourseName(name)) {
        showToast(tr("课程名称不能包含 \\ / : * ? \" < > | 等字符"));
        return false;
    }
    if (path.isEmpty()) {
        showToast(tr("课程路径为必填项"));
        return false;
    }
    // A new course's files would be laid over a course that already has its place (what a
    // new course that did not come about left there, its cover, is no course).
    const QString projectFolder = ProjectCourseRecord::curProjectPath(path) + name;
    // A symbolic link in the place of the project folder counts as taken even when its target is
    // missing, a case that QFileInfo::exists alone would report as free.
    bool courseThere = QFileInfo(projectFolder).isSymLink();
    for (const char *file : {"/vemoyw/js/json.js", "/vemoyw/frame/js/json.js", "/vemoyw/minFrame/js/json.js"})
        courseThere = courseThere || QFileInfo::exists(projectFolder + QLatin1String(file));
    // Applies to new courses; for an edit the course is expected to be there.
    if (m_iOpenMode < 0 && courseThere) {
        showToast(tr("该保存路径下已有同名课件，请更换课程名称或保存路径"));
        return false;
    }
    return true;
}

struProjectCourse CAddKeChengDialog::recordFromForm(const QString &name, const QString &path, const QString &pic)
{
    const int userId = ProjectCourseRecord::userIdNumber(strCurUserId);
    const QString now = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // An edit keeps what it does not change (publication state, times, members).
    struProjectCourse record = m_iOpenMode >= 0 ? m_read : struProjectCourse();
    if (m_iOpenMode < 0) {
        // The id is marked as taken at once, so another new course made with this dialog gets a
        // different one.
        record.project_id = CourseIdSource::nextId(m_takenProjectIds);
        m_takenProjectIds.insert(record.project_id);
        record.create_time = now;
    }
    qDebug() << "strIndex:" << record.project_id;
    record.name = name;
    const QString summary = ui->textEdit_gaishu->toPlainText();
    // The text field can change line breaks, so its text is compared with what it gave back right
    // after filling. If the two are equal the original description is stored, and an untouched one
    // does not look edited.
    record.summary = summary == m_shownSummaryText ? m_shownSummary : summary;
    record.pic = pic;
    record.update_time = now;
    record.project_path = path;
    record.created_user_id = userId;
    record.leader_user_id = userId;
    record.nianji_id = idAt(m_nianJiList, ui->comboBox_nianji->currentIndex());
    record.xueqi_id = idAt(m_xueQiList, ui->comboBox_xueqi->currentIndex());
    record.kemu_id = idAt(m_keMuList, ui->comboBox_kemu->currentIndex());
    record.nianji_name = ui->comboBox_nianji->currentText();
    record.xueqi_name = ui->comboBox_xueqi->currentText();
    record.kemu_name = ui->comboBox_kemu->currentText();
    record.ziyuan_leixing = iMuBanType;
    record.strText26 = now;
    record.strText28 = path;
    return record;
}

// Returns true when the confirm may go on and the box may close. The record is taken by value
// because settling an earlier unanswered save can change it before it is written.
bool CAddKeChengDialog::updateEditedRow(struProjectCourse record, struProjectCourse *held)
{
    // After a save of the course that got no answer the platform may hold it or not: the
    // row is read first, and where it cannot be, nothing is written.
    struProjectCourse over = m_read;
    const auto unanswered = m_unanswered.constFind(record.project_id);
    if (unanswered != m_unanswered.cend() && !CourseRow::settle(m_read, *unanswered, &over, &record))
        return false;
    struProjectCourse theirs;
    const CourseRow::Edit edit = CourseRow::update(over, record, ProjectCourseRecord::userIdNumber(strCurUserId), &theirs);
    // Too long to send: the box stays as she left it, for her to shorten the description.
    if (edit == CourseRow::Edit::TooLong)
        return false;
    // Keeps both the row as read and the row as sent, which the next save of this course passes to
    // settle. A definite answer removes the entry, so the row is not settled again without need.
    if (edit == CourseRow::Edit::Unknown)
        m_unanswered.insert(record.project_id, {theirs, record});
    else
        m_unanswered.remove(record.project_id);
    if (edit == CourseRow::Edit::KeptTheirs) {
        // Theirs is what the box now reads; hers stays in it where she changed something.
        const struProjectCourse shown = CourseRow::withChanges(theirs, m_read, record);
        showCourse(shown);
        // The form now shows a cover other than the one sent, so the picked picture is dropped.
        // Otherwise the next confirm would put it back over the cover shown.
        if (shown.pic != record.pic) {
            m_strFileName.clear();
            m_strFilePath.clear();
        }
        // The next confirm is then compared with the colleague's version and not with the one
        // first opened.
        m_read = theirs;
        return false;
    }
    // Not written, or not known: the box closes, the course held as it was last read.
    if (edit != CourseRow::Edit::Saved)
        *held = CourseRow::withChanges(m_read, m_read, theirs);
    return true;
}

// Copies the cover into the course's cache folder and uploads that folder. The project id names
// the folder, which keeps equal file names from different courses apart.
void CAddKeChengDialog::uploadCover(int projectId)
{
    const QString picDir = ProjectCourseRecord::coverCacheDir() + QLatin1Char('/') + QString::number(projectId);
    QDir().mkpath(picDir);
    // The cache is what goes to the server: a file of the name there that is another picture
    // makes way for the one the row names (where that one is here to take its place).
    const QString cached = picDir + QLatin1Char('/') + m_strFileName;
    qDebug() << "m_strFilePath:" << m_strFilePath;
    if (QFileInfo::exists(m_strFilePath) && QFileInfo::exists(cached) && !MediaFileCopy::holdsSame(cached, m_strFilePath))
        QFile::remove(cached);
    // The default cover comes from Qt resources, which are read-only; the added write permission
    // keeps the cached copy replaceable.
    if (MediaFileCopy::copyInto(m_strFilePath, InsideFolder(picDir), m_strFileName))
        QFile::setPermissions(cached, QFile::permissions(cached) | QFileDevice::WriteOwner);

    const ServiceAccount account = ServiceSettings::instance().courseFtp();
    auto *tool = new QFtpTool(account.host, account.port, account.user, account.password);
    m_ftpToolList.append(tool);
    // The tool works asynchronously and has no parent, so it is kept in m_ftpToolList until the
    // batch ends. deleteLater is used because the tool is still emitting its signal at this point.
    connect(tool, &QFtpTool::batchFinished, this, [this, tool](bool, QString) {
        m_ftpToolList.removeAll(tool);
        tool->deleteLater();
    });
    qDebug() << "upload pic default:" << picDir << "/work/project_pic/";
    const int started = tool->UploadDirectory(picDir, QStringLiteral("/work/project_pic/"));
    // A start that failed gets the same clean-up here. The failure is logged and does not stop the
    // confirm.
    if (started != 0) {
        CMethodJieXi::writeSystemLog(QStringLiteral("UploadDirectory 准备失败%1").arg(started));
        m_ftpToolList.removeAll(tool);
        tool->deleteLater();
    }
}

// Carries out the whole confirm. It returns early, with the box still open, when the input is
// refused or updateEditedRow returns false; the globals that name the current course are set after
// those points.
void CAddKeChengDialog::confirmKeCheng()
{
    const QString name = ui->lineEdit_kecheng->text().trimmed();
    const QString path = ui->lineEdit_lujing->text().trimmed();
    if (!inputAccepted(name, path))
        return;

    // A picked picture whose name could not stand in a path or a style sheet is stored
    // under a plain name of the same kind.
    if (!m_strFileName.isEmpty() && !ProjectCourseRecord::isPlainFileName(m_strFileName)) {
        const QString suffix = QFileInfo(m_strFilePath).suffix().toLower();
        m_strFileName = QStringLiteral("cover.") + (suffix == QLatin1String("jpg") ? suffix : QStringLiteral("png"));
    }
    // The cover is placed first: the row names the file it ended in.
    const QString project = ProjectCourseRecord::curProjectPath(path) + name;
    const QString images = project + QStringLiteral("/vemoyw/images");
    GroupRights::makePath(project);
    const InsideFolder course(project);
    course.makePath(QStringLiteral("vemoyw/images"));
    const QString pic = placeCover(course, images);
    // Has to precede recordFromForm, which copies it into ziyuan_leixing.
    iMuBanType = 1;
    const struProjectCourse record = recordFromForm(name, path, pic);

    // The course as the program holds it afterwards: hers where the platform holds it.
    struProjectCourse held = record;
    if (m_iOpenMode >= 0) {
        if (!updateEditedRow(record, &held))
            return;
        g_isNewCourse = 0;
    } else {
        g_isNewCourse = 1;
        // Where this course went is where the next one is proposed.
        CourseFolderChoice::remember(path);
    }

    // A template is where a new course starts: an edited course keeps its own files.
    if (m_iOpenMode >= 0)
        iMuBanIndex = -1;
    m_iDefaultMuBan = iMuBanIndex;
    if (m_iDefaultMuBan >= 0 && m_iDefaultMuBan < m_muBanCourseList.size()) {
        qDebug() << "m_iDefaultMuBan:" << m_iDefaultMuBan;
        g_muBanCourse = m_muBanCourseList.at(m_iDefaultMuBan);
    }

    // Needs the file name and path that placeCover left in the members, so it runs before they are
    // cleared below.
    uploadCover(record.project_id);
    projectCourse = held;

    if (m_selectedMuBanLabel && m_iDefaultMuBan >= 0) {
        m_selectedMuBanLabel->setStyleSheet(
            QStringLiteral("border:0px;image: url(:/yindaoye/resource/image/yindaoye/%1_shang.png);")
                .arg(m_iDefaultMuBan + 1));
        strCurProjectPath = ProjectCourseRecord::curProjectPath(path) + name;
    }

    clearKeChengMuBanLayout();
    m_selectedMuBanLabel = nullptr;
    m_strFileName.clear();
    m_strFilePath.clear();
    // The dialog's result is Rejected after a successful confirm too. Success is told by the
    // signal, sent last so that its receivers find projectCourse and g_isNewCourse already set.
    reject();
    emit addKechengSignal();
}

// Returns false in every case, so the labels still get their events. Other events than a mouse
// press are passed over before any name is compared.
bool CAddKeChengDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    const QString name = watched->objectName();
    if (name == QLatin1String("label_queren")) {
        confirmKeCheng();
    } else if (name == QLatin1String("label_quxiao") || name == QLatin1String("label_popup_close")) {
        clearKeChengMuBanLayout();
        m_iOpenMode = 1;
        // A template chosen in a dialog that was not confirmed is no one's template.
        m_iDefaultMuBan = -1;
        iMuBanIndex = -1;
        reject();
    } else if (name == QLatin1String("label_upload_image")) {
        const QString file = PictureBox::getOpenFileName(this, tr("选择图片"), &CourseFileDialogs::getOpenFileName);
        if (!file.isEmpty()) {
            CMethodJieXi::setLastOpenDir(file);
            // A cover the programs could not show is not taken: the teacher is told why.
            const PictureFile picture(file);
            // Returning here leaves both cover members untouched, so a picture picked earlier
            // stays chosen.
            if (picture.tooLarge()) {
                DialogRunner::showNotice(picture.teacherText());
                return false;
            }
            m_strFileName = file.mid(file.lastIndexOf(QLatin1Char('/')) + 1);
            m_strFilePath = file;
            setUploadImage();
        }
    } else if (name == QLatin1String("label_liulan")) {
        const QString typed = ui->lineEdit_lujing->text().trimmed();
        // The chooser opens in the typed folder if that exists, else in the general starting
        // folder for projects.
        const QString start = !typed.isEmpty() && QFileInfo(typed).isDir() ? typed : FolderChoice::boxStart(FolderChoice::Projects);
        const QString folder = CourseFileDialogs::getExistingDirectory(this, tr("请选择课程文件夹"), start);
        if (!folder.isEmpty()) {
            ui->lineEdit_lujing->setText(folder);
            CourseFolderChoice::remember(folder);
        }
    } else if (name.contains(QLatin1String("label_yulan_muban_"))) {
        const int n = name.mid(name.lastIndexOf(QLatin1Char('_')) + 1).toInt();
        qDebug() << "strIndex:" << n;
        if (n >= 1 && n <= m_muBanCourseList.size()) {
            const struProjectCourse &muBan = m_muBanCourseList.at(n - 1);
            QUrl url(ServiceSettings::instance().courseWeb());
            // The course name is filled in last, so a percent sign followed by a digit in it is
            // not taken for a placeholder.
            url.setPath(url.path() + QStringLiteral("/user_course/%1/%2/vemoyw/index.html")
                                         .arg(muBan.project_id)
                                         .arg(muBan.name));
            const QString strUrl = url.toString();
            CMethodJieXi::writeSystemLog(QStringLiteral("strUrl %1").arg(strUrl));
            emit showWebPageViewSignal(strUrl);
        }
    } else if (name.contains(QLatin1String("label_muban_"))) {
        auto *label = qobject_cast<QLabel *>(watched);
        // The prefix is 12 characters long, so "label_muban_3" gives 3 and the chosen index 2.
        const int n = name.mid(name.indexOf(QLatin1String("label_muban_")) + 12).toInt();
        qDebug() << "strIndex:" << n;
        if (label) {
            m_selectedMuBanLabel = label;
            if (n > 0)
                m_iDefaultMuBan = n - 1;
            const QString pic = muBanPicture(n);
            // The style sheet itself holds the selection state: a new card has no border in it, a
            // selected one does. A second press therefore takes the selection back and sets the
            // index to -1.
            if (label->styleSheet().contains(QLatin1String("border"))) {
                label->setStyleSheet(QStringLiteral("QLabel{") + pic + QLatin1Char('}'));
                m_iDefaultMuBan = -1;
            } else {
                CMethodJieXi::removeFile(QDir::currentPath() + QLatin1Char('/') + m_strMuBanProjectId
                                         + QStringLiteral(".zip"));
                label->setStyleSheet(QStringLiteral("QLabel{border:1px solid #298AE4;border-radius:14px;") + pic
                                     + QLatin1Char('}'));
            }
            // confirmKeCheng reads the choice from this global, so it follows every toggle,
            // including the one back to -1.
            iMuBanIndex = m_iDefaultMuBan;
            qDebug() << "m_iDefaultMuBan::::" << m_iDefaultMuBan;
        }
    }
    return false;
}
