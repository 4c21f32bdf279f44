/*
 * Edits the content of one annotation: two texts and two pictures, the second pair enabled by a
 * check box. InitDialog copies the global list of the given kind, finds the record by its number
 * and shows it. Uploads and deletions change the picture names kept here, and the save button puts
 * texts and names into the record and writes the whole copied list back over the global one.
 * InitDialog therefore has to run before each showing, and closing without saving leaves the
 * global lists as they were.
 */
#include "cpinxijiexiinfodialog.h"
#include "ui_cpinxijiexiinfodialog.h"

#include "articlefiles.h"
#include "articleresources.h"
#include "cdialogcopy.h"
#include "clearformatsource.h"
#include "controlrole.h"
#include "cmethodjiexi.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "mediafilecopy.h"
#include "popuplook.h"
#include "picturelabel.h"
#include "storedlines.h"
#include "tooltextfocus.h"

#include <QDebug>
#include <QEvent>
#include <QFileInfo>
#include <QTextCursor>

namespace {

const QString kEmptyPicture =
    QStringLiteral("border-image: url(:/main/resource/image/main/upload_image.png);border-radius:0px;");
const QString kDeleteLook = QStringLiteral(
    "QLabel{image: url(:/main/resource/image/main/close image_n.png);}QLabel:hover{image: "
    "url(:/main/resource/image/main/close image_s.png);border-radius:0px;}");
// The %1 is filled with the path of the picture for the annotation's kind.
const QString kKindStyle =
    QStringLiteral("image: url(%1);color: rgb(188, 188, 188);image-position:top;");

} // namespace

CPinXiJieXiInfoDialog::CPinXiJieXiInfoDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CPinXiJieXiInfoDialog)
{
    initArticleResources();
    ui->setupUi(this);
    setObjectName(QStringLiteral("CPinXiJieXiInfoDialog"));
    PopupLook::apply(this, ui->widget_bg);
    ui->gridLayout->setContentsMargins(3, 0, 3, 3);
    m_focus = new ToolTextFocus(this);
    m_focus->addBox(ui->textEdit_jieshi_0);
    m_focus->addBox(ui->textEdit_jieshi_1);
    ControlRole::set(ui->label_popup_close, QStringLiteral("close"));
    // eventFilter goes by these roles and rows and not by object names, so a control without a
    // role here is ignored there.
    for (int n = 0; n < 2; ++n) {
        ControlRole::set(pictureLabel(n), QStringLiteral("picture"), n);
        ControlRole::set(deleteLabel(n), QStringLiteral("deletePicture"), n);
    }
    ControlRole::set(ui->label_konggezhanwei, QStringLiteral("placeholder"));
    ControlRole::set(ui->label_clear_geshi, QStringLiteral("clearFormat"));
    ControlRole::set(ui->widget_bg, QStringLiteral("background"));
    ui->label_popup_close->installEventFilter(this);
    // Only the first picture label is watched from the start. The second follows the check box,
    // and the delete labels are watched only while their picture is shown.
    ui->label_tupian_0->installEventFilter(this);
    ui->label_konggezhanwei->installEventFilter(this);
    ui->label_clear_geshi->installEventFilter(this);
    ui->widget_bg->installEventFilter(this);
    ui->label_delete_tupian_0->hide();
    ui->label_delete_tupian_1->hide();
    ui->textEdit_jieshi_1->setEnabled(false);
    connect(ui->pushButton_queren, &QPushButton::clicked, this, &CPinXiJieXiInfoDialog::savePushButtonClick);
}

CPinXiJieXiInfoDialog::~CPinXiJieXiInfoDialog()
{
    // May still be null, as the paste box is made on first use; deleting null does nothing.
    delete m_clearFormatDialog;
    delete ui;
}

QString CPinXiJieXiInfoDialog::pictureFolder()
{
    return ArticleFiles::mediaFolder(QStringLiteral("pinxiJiexi"));
}

// Row 0 is the visible pair and every other value gives the second, so callers pass just 0 or 1,
// which are also the indexes used in m_picture.
QLabel *CPinXiJieXiInfoDialog::pictureLabel(int n) const
{
    return n == 0 ? ui->label_tupian_0 : ui->label_tupian_1;
}

QLabel *CPinXiJieXiInfoDialog::deleteLabel(int n) const
{
    return n == 0 ? ui->label_delete_tupian_0 : ui->label_delete_tupian_1;
}

// Shows a stored picture or the empty look. The name is kept only if it leads to a path in the
// page's folder; otherwise m_picture becomes empty, and that is what the next save stores.
void CPinXiJieXiInfoDialog::showPicture(int n, const QString &name)
{
    const QString path = ArticleFiles::pictureIn(pictureFolder(), name);
    m_picture[n] = path.isEmpty() ? QString() : name;
    if (path.isEmpty()) {
        pictureLabel(n)->setStyleSheet(kEmptyPicture);
        deleteLabel(n)->removeEventFilter(this);
        deleteLabel(n)->hide();
        return;
    }
    PictureLabel::setStyleSheet(pictureLabel(n), QStringLiteral("border-image:url(%1);border-radius:0px;").arg(path));
    deleteLabel(n)->setStyleSheet(kDeleteLook);
    deleteLabel(n)->show();
    deleteLabel(n)->installEventFilter(this);
}

// Fills the pop-up for one annotation. The kind chooses the list: "zici" the red words, "pinju"
// the underlines, "other" the icons. It is kept in m_strType because the save must choose the same
// list again.
void CPinXiJieXiInfoDialog::InitDialog(QString strType, int iIndex, int iDuanLuo)
{
    m_strType = strType;
    QString p1;
    QString p2;
    // Every visit starts with no position: a number no entry carries appends its entry on save.
    m_iRedIndex = -1;
    m_iUnderLineIndex = -1;
    m_iIconIndex = -1;
    ui->textEdit_jieshi_0->clear();
    ui->textEdit_jieshi_1->clear();
    // The records hold the lines in the box's own form (indents as the placeholder pictures, the
    // page reader turned them back): shown as they are, a save without a change keeps them.
    const QString markStyle = kKindStyle.arg(QStringLiteral(":/pinxi/resource/image/pinxi/beisong_icon.png"));
    if (strType == QLatin1String("zici") || strType == QLatin1String("pinju")) {
        const bool red = strType == QLatin1String("zici");
        QList<struPinXiMarkTxt> &list = red ? m_pinXiRedList : m_pinXiLineList;
        struPinXiMarkTxt &edited = red ? m_redTxt : m_lineTxt;
        int &position = red ? m_iRedIndex : m_iUnderLineIndex;
        list = red ? g_pinXiRedList : g_pinXiLineList;
        edited = struPinXiMarkTxt();
        // The number is set before the search, so that a record found nowhere is still appended
        // under the right number.
        edited.index = iIndex;
        for (int i = 0; i < list.size(); ++i) {
            // The search runs to the end of the list, so with a repeated number the last entry
            // gives both the content and the position that the save overwrites.
            if (list.at(i).index != iIndex)
                continue;
            edited = list.at(i);
            position = i;
        }
        StoredLines::show(ui->textEdit_jieshi_0, edited.textArr);
        StoredLines::show(ui->textEdit_jieshi_1, edited.hideTxt);
        p1 = edited.img;
        p2 = edited.img1;
        ui->label_gongneng_0->setText(red ? tr("字词") : tr("品句"));
        ui->label_gongneng_0->setStyleSheet(markStyle);
    } else if (strType == QLatin1String("other")) {
        m_pinXiIconList = g_pinXiIconTxtList;
        m_iconTxt = struPinXiIconTxt();
        // These two values count only when no record has the id; a match replaces the whole
        // record, paragraph number included.
        m_iconTxt.id = iIndex;
        m_iconTxt.duanLuo = iDuanLuo;
        for (int k = 0; k < m_pinXiIconList.size(); ++k) {
            if (m_pinXiIconList.at(k).id != iIndex)
                continue;
            m_iIconIndex = k;
            m_iconTxt = m_pinXiIconList.at(k);
        }
        StoredLines::show(ui->textEdit_jieshi_0, m_iconTxt.iconArr);
        StoredLines::show(ui->textEdit_jieshi_1, m_iconTxt.hideTxt);
        p1 = m_iconTxt.img;
        p2 = m_iconTxt.img1;
        ui->label_gongneng_0->setTextFormat(Qt::PlainText);   // the title the page's data file holds
        ui->label_gongneng_0->setText(m_iconTxt.title);
        ui->label_gongneng_0->setStyleSheet(
            kKindStyle.arg(QStringLiteral(":/pinxi/resource/image/pinxi/") + m_iconTxt.key + QStringLiteral("_icon.png")));
    }
    showPicture(0, p1);
    showPicture(1, p2);
    // Reads m_picture[1], so showPicture must have run first. Text of blanks and line ends alone
    // counts as none and leaves the box unticked.
    const bool hidden = !ui->textEdit_jieshi_1->toPlainText().trimmed().isEmpty() || !m_picture[1].isEmpty();
    ui->checkBox->setChecked(hidden);
    // Called by hand because setChecked does not emit clicked, and without the call the second
    // text box and picture would keep the state of the last visit.
    on_checkBox_clicked();
    m_typed.open(this);
}

// Unticking only locks the second text box and its picture label; their content stays, and the
// save does not look at the check box.
void CPinXiJieXiInfoDialog::on_checkBox_clicked()
{
    const bool on = ui->checkBox->isChecked();
    ui->textEdit_jieshi_1->setEnabled(on);
    if (on)
        ui->label_tupian_1->installEventFilter(this);
    else
        ui->label_tupian_1->removeEventFilter(this);
}

void CPinXiJieXiInfoDialog::textEditFocusIn()
{
    currentTextEdit = m_focus->box();
}

// Answers an upload begun by a press on a picture label. That press noted the labels used here, so
// without one there is nothing to fill and the call returns.
void CPinXiJieXiInfoDialog::importFileSucceed(QString strNewPath)
{
    if (!m_currentTuPianDeleteLabel || strNewPath.isEmpty())
        return;
    const int n = m_currentTuPianLabel == ui->label_tupian_1 ? 1 : 0;
    const QString name = QFileInfo(strNewPath).fileName();
    // Only a picture of the page's own folder is shown and stored.
    if (ArticleFiles::pictureIn(pictureFolder(), name) != strNewPath) {
        qWarning() << "annotation picture outside the page's folder:" << strNewPath;
        return;
    }
    m_picture[n] = name;
    PictureLabel::setStyleSheet(m_currentTuPianLabel, QStringLiteral("border-image: url(%1);border-radius:0px;").arg(strNewPath));
    m_currentTuPianDeleteLabel->show();
    m_currentTuPianDeleteLabel->installEventFilter(this);
    m_currentTuPianDeleteLabel->setStyleSheet(kDeleteLook);
}

void CPinXiJieXiInfoDialog::importFileFailed(QString reason)
{
    qDebug() << "annotation picture not copied:" << reason;
}

void CPinXiJieXiInfoDialog::deleteTuPian(int n)
{
    m_currentTuPianDeleteLabel = deleteLabel(n);
    m_currentTuPianLabel = pictureLabel(n);
    // The file goes at once, but only from the page's own folder.
    const QString folder = pictureFolder();
    // The path is worked out from the kept name, so this has to happen before the name is cleared
    // below.
    const QString path = ArticleFiles::pictureIn(folder, m_picture[n]);
    if (!path.isEmpty())
        ArticleFiles::removeInside(folder, path);
    m_picture[n].clear();
    m_currentTuPianLabel->setStyleSheet(kEmptyPicture);
    m_currentTuPianDeleteLabel->hide();
    m_currentTuPianDeleteLabel->removeEventFilter(this);
}

void CPinXiJieXiInfoDialog::clearFormatPaste()
{
    // The paste box is made once and used again on later calls; the callback puts its text into
    // the annotation when the box reports back.
    if (!m_clearFormatDialog)
        m_clearFormatDialog = ClearFormatSource::make(this, [this] { clearFormatTextEdit(); });
    if (!m_clearFormatDialog)
        return;
    ui->widget_bg->setPressed(false);
    // The drag state is reset before the paste box opens, so a press that led here cannot go on as
    // a drag of the pop-up afterwards.
    m_bDragReady = false;
    g_dialogDragEnabled = false;
    ClearFormatSource::prepare(m_clearFormatDialog);
    DialogRunner::exec(m_clearFormatDialog);
}

void CPinXiJieXiInfoDialog::clearFormatTextEdit()
{
    if (!m_clearFormatDialog)
        return;
    // The box is asked for anew, because the current one may have changed since the last tool was
    // used. insertText replaces a selection and takes on the format at the cursor.
    textEditFocusIn();
    if (currentTextEdit)
        currentTextEdit->textCursor().insertText(ClearFormatSource::pastedText(m_clearFormatDialog));
}

// Writes the edited record into the list copied by InitDialog and that list over the global one.
// Changes made to the global list since InitDialog would be lost, so nothing else may alter it
// while the pop-up is open.
void CPinXiJieXiInfoDialog::savePushButtonClick()
{
    const QStringList text1 = CMethodJieXi::getBlockTextList(ui->textEdit_jieshi_0->toHtml());
    const QStringList text2 = CMethodJieXi::getBlockTextList(ui->textEdit_jieshi_1->toHtml());
    if (m_strType == QLatin1String("zici") || m_strType == QLatin1String("pinju")) {
        const bool red = m_strType == QLatin1String("zici");
        QList<struPinXiMarkTxt> &list = red ? m_pinXiRedList : m_pinXiLineList;
        struPinXiMarkTxt &edited = red ? m_redTxt : m_lineTxt;
        int &position = red ? m_iRedIndex : m_iUnderLineIndex;
        edited.textArr = text1;
        edited.img = m_picture[0];
        edited.hideTxt = text2;
        edited.img1 = m_picture[1];
        // With three entries and none of the wanted number the position is -1, so the record is
        // appended at index 3. The position is then set to 3, and saving again without a new
        // InitDialog overwrites that entry and adds no second one.
        if (position >= 0 && position < list.size()) {
            list[position] = edited;
        } else {
            list.append(edited);
            position = list.size() - 1;
        }
        (red ? g_pinXiRedList : g_pinXiLineList) = list;
    } else if (m_strType == QLatin1String("other")) {
        m_iconTxt.iconArr = text1;
        m_iconTxt.img = m_picture[0];
        m_iconTxt.hideTxt = text2;
        m_iconTxt.img1 = m_picture[1];
        if (m_iIconIndex >= 0 && m_iIconIndex < m_pinXiIconList.size()) {
            m_pinXiIconList[m_iIconIndex] = m_iconTxt;
        } else {
            m_pinXiIconList.append(m_iconTxt);
            m_iIconIndex = m_pinXiIconList.size() - 1;
        }
        g_pinXiIconTxtList = m_pinXiIconList;
    }
    // Saving ends with the same result code as closing, so a caller cannot tell the two apart by
    // it; what was saved shows in the global lists.
    reject();
}

bool CPinXiJieXiInfoDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const QString action = ControlRole::action(watched);
        // Any row other than "1", a missing one included, counts as 0.
        const int n = ControlRole::row(watched) == QLatin1String("1") ? 1 : 0;
        if (action == QLatin1String("close")) {
            reject();
        } else if (action == QLatin1String("picture")) {
            // Both labels are noted before the signal goes out, because importFileSucceed relies
            // on them to know which picture the answer is for.
            m_currentTuPianLabel = pictureLabel(n);
            m_currentTuPianDeleteLabel = deleteLabel(n);
            // The upload is answered by the form name of the picture label.
            g_currentUploadTag = QStringLiteral("label_tupian_%1").arg(n);
            emit uploadResourceFileSignal(QStringLiteral("pinxiJiexi"), 1, 0);
        } else if (action == QLatin1String("deletePicture")) {
            deleteTuPian(n);
        } else if (action == QLatin1String("placeholder")) {
            // Fetches the text box last in use, since the press landed on the placeholder label
            // and not on a box.
            textEditFocusIn();
            if (currentTextEdit)
                currentTextEdit->textCursor().insertHtml(
                    QStringLiteral("<img src = ':/main/resource/image/main/baocun.png' />"));
        } else if (action == QLatin1String("clearFormat")) {
            clearFormatPaste();
        } else if (action == QLatin1String("background")) {
            // The first press after the pop-up was made or after the paste box does not drag.
            if (m_bDragReady)
                g_dialogDragEnabled = true;
            m_bDragReady = true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
