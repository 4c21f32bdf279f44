/*
 * Edits a page made of an introduction text, one audio file and a flow of item groups, with the
 * widgets themselves as the working copy. Loading turns the page data into label text, styles and
 * generated groups; saving reads the groups back into itemList and writes the whole page. Clicks
 * all arrive in eventFilter, which tells generated controls apart by their ControlRole. A media
 * click only sends a request; the chosen file comes back through importFileSucceed, which relies
 * on the upload tag and on the picture label remembered at the click.
 */
#include "cjihedialog.h"
#include "controlrole.h"
#include "ui_cjihedialog.h"

#include "cjihexuanzedialog.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "flowlayout.h"
#include "jihepagefile.h"
#include "pagelayouttools.h"
#include "paragraphtext.h"
#include "picturemediafiles.h"
#include "pictureresources.h"
#include "picturelabel.h"
#include "tooltextfocus.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The dynamic property that holds a picture's file name. The label shows its image through a style
// sheet, so the name to save has to be kept apart from it.
const char kPictureName[] = "pictureName";
const int kRowHeight = 291;

QString emptyPictureStyle()
{
    return QStringLiteral("border:1px solid #bcbcbc;border-bottom-width:0px;"
                          "image: url(:/main/resource/image/main/upload_image_no_border.png);");
}

QString noAudioStyle()
{
    return QStringLiteral("image: url(:/shuxie/resource/image/shuxie/upload_voice_n.png);background-color:#ffffff;");
}

} // namespace

// The introduction box is registered with toolFocus here, which textEditFocusIn later asks for the
// current box. The audio's delete label starts hidden and gets its event filter only once there is
// an audio.
CJiHeDialog::CJiHeDialog(QWidget *parent)
    : CPageEditorBase(parent)
    , ui(new Ui::CJiHeDialog)
{
    initPictureResources();
    ui->setupUi(this);
    toolFocus()->addBox(ui->textEdit);
    setObjectName(QStringLiteral("CJiHeDialog"));
    ui->label_add_jihe->installEventFilter(this);
    ui->label_upload_yinpin->installEventFilter(this);
    for (QWidget *label : {ui->label_add_jihe, ui->label_upload_yinpin, ui->label_delete_yinpin})
        label->setCursor(Qt::PointingHandCursor);
    flowLayout = new FlowLayout(ui->widget_neirong, 0, 10, 10);
    itemFont.setFamily(QStringLiteral("微软雅黑"));
    itemFont.setPointSize(12);
    ui->label_delete_yinpin->hide();
}

// The chooser is created without a parent, so Qt does not free it with the page. It is still null
// if no template was ever chosen, and deleting null does nothing.
CJiHeDialog::~CJiHeDialog()
{
    delete jiHeXuanZeDialog;
    delete ui;
}

// The method is const but the target takes a non-const page, hence the cast. The key "jihe" is the
// one the media requests in eventFilter use.
QList<MediaTarget> CJiHeDialog::mediaTargets() const
{
    return {MediaTarget{QStringLiteral("jihe"), const_cast<CJiHeDialog *>(this)}};
}

// Every tool gets the same box. The box is looked up anew first, so the answer does not depend on
// an earlier textEditFocusIn call.
QTextEdit *CJiHeDialog::toolTextEdit(TextTool tool)
{
    Q_UNUSED(tool);
    textEditFocusIn();
    return m_currentTextEdit;
}

QList<QWidget *> CJiHeDialog::groups() const
{
    return PageLayoutTools::widgets(flowLayout);
}

// Appends one group built from the info: picture label, a strip with number, name and plus, and a
// delete label. An empty info gives a blank group, as the add label does. The roles set here are
// what eventFilter and getJiHeWidget search for, so a renamed role must change in all three.
void CJiHeDialog::addJiHeWidget(struJiHeInfo info)
{
    // The group's number: the groups shown (those a clear or delete took out do not count).
    const int n = flowLayout->count();
    // Makes room for the group about to be added, four to a row: with n = 3 the height is (3 / 4 +
    // 1) * 291 = 291, with n = 4 it is 582.
    ui->widget_neirong->setFixedHeight((n / 4 + 1) * kRowHeight);
    // The counter never goes down, so object names stay unique although n repeats after a delete.
    // The first group gets the id "1_0"; if one of three groups is deleted, the next one gets
    // "4_2" and not the "3_2" already in use.
    const QString t = QString::number(++m_groupCounter);
    const QString id = t + QLatin1Char('_') + QString::number(n);

    auto *group = new QWidget(ui->widget_neirong);
    group->setObjectName(QStringLiteral("widget_") + id);
    group->setFixedSize(261, 281);
    auto *layout = new QVBoxLayout(group);
    layout->setObjectName(QStringLiteral("verticalLayout_") + id);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *picture = new QLabel(group);
    picture->setObjectName(QStringLiteral("label_tupian_") + id);
    ControlRole::set(picture, QStringLiteral("picture"), id);
    picture->setCursor(Qt::PointingHandCursor);
    // The name is stored even when the picture cannot be shown, so that a save writes it back
    // unchanged.
    picture->setProperty(kPictureName, info.img);
    // The placeholder goes on first and stays unless the condition below finds a name it can show.
    picture->setStyleSheet(emptyPictureStyle());
    // Only a bare file name of the page's picture folder is shown; another name is kept as it is.
    if (!info.img.isEmpty() && PictureMediaFiles::isBareName(info.img) && !strImageDir.isEmpty())
        PictureLabel::setStyleSheet(picture, QStringLiteral("border:1px solid #dcdcdc;image: url(")
                               + PictureMediaFiles::styleUrl(strImageDir + info.img) + QStringLiteral(");"));
    picture->installEventFilter(this);
    layout->addWidget(picture);

    auto *strip = new QWidget(group);
    strip->setObjectName(QStringLiteral("widget_caozuo_") + id);
    strip->setFixedHeight(40);
    QFont font = itemFont;
    font.setPointSize(12);
    auto *number = new QLabel(strip);
    number->setObjectName(QStringLiteral("label_xuhao_") + id);
    number->setGeometry(0, 0, 41, 40);
    number->setStyleSheet(QStringLiteral("border:1px solid #bcbcbc;"));
    number->setFont(font);
    number->setText(QString::number(n + 1));
    number->setAlignment(Qt::AlignCenter);
    auto *name = PageLayoutTools::wholeText(new QLineEdit(strip));
    name->setObjectName(QStringLiteral("lineEdit_mingcheng_") + id);
    ControlRole::set(name, QStringLiteral("name"), id);
    name->setGeometry(40, 0, 181, 40);
    name->setStyleSheet(QStringLiteral("border:1px solid #bcbcbc;"));
    name->setFont(font);
    name->setContextMenuPolicy(Qt::NoContextMenu);
    name->setAlignment(Qt::AlignCenter);
    if (!info.font.isEmpty())
        name->setText(info.font);
    toolFocus()->watch(name);
    auto *plus = new QLabel(strip);
    plus->setObjectName(QStringLiteral("%1_label_jia_%2_%3").arg(n + 1).arg(t).arg(n));
    // The row is the group's place when it was made, which the template chooser is told.
    ControlRole::set(plus, QStringLiteral("chooseTemplate"), n + 1);
    plus->setGeometry(220, 0, 41, 40);
    plus->setText(QStringLiteral("+"));
    plus->setFont(font);
    plus->setStyleSheet(QStringLiteral("border:1px solid #bcbcbc;"));
    plus->setAlignment(Qt::AlignCenter);
    plus->setCursor(Qt::PointingHandCursor);
    plus->installEventFilter(this);
    layout->addWidget(strip);

    auto *remove = new QLabel(group);
    remove->setObjectName(QStringLiteral("%1_label_jihe_delete_%2_%3").arg(n + 1).arg(t).arg(n));
    ControlRole::set(remove, QStringLiteral("delete"), n + 1);
    remove->setFixedHeight(30);
    QFont small = itemFont;
    small.setPointSize(10);
    remove->setFont(small);
    remove->setText(tr("删除"));
    remove->setAlignment(Qt::AlignCenter);
    remove->setCursor(Qt::PointingHandCursor);
    remove->installEventFilter(this);
    layout->addWidget(remove);

    flowLayout->addWidget(group);
}

// Rebuilds itemList from the groups in layout order. A deleted group has already left the layout
// and is not read, even while its widget still waits for deletion.
void CJiHeDialog::getJiHeWidget()
{
    itemList.clear();
    for (QWidget *group : groups()) {
        struJiHeInfo info;
        // The search is recursive because the name box sits inside the strip and not directly in
        // the group. Only line edits get the role "name", which is what makes the static_cast
        // below valid.
        for (QObject *child : group->findChildren<QObject *>()) {
            if (ControlRole::is(child, "picture"))
                info.img = child->property(kPictureName).toString();
            else if (ControlRole::is(child, "name"))
                info.font = static_cast<QLineEdit *>(child)->text();
        }
        itemList << info;
    }
}

// Puts the audio area into its empty state without touching the disk. The label's text doubles as
// the stored audio name, so clearing it also makes the next save write no audio.
void CJiHeDialog::setNoAudio()
{
    ui->label_upload_yinpin->setText(QString());
    ui->label_upload_yinpin->setStyleSheet(noAudioStyle());
    ui->label_delete_yinpin->hide();
    // Qt allows a filter to be removed while it is running, which happens here when the delete
    // label itself was clicked.
    ui->label_delete_yinpin->removeEventFilter(this);
}

void CJiHeDialog::deleteJiHeYinPin()
{
    // The file name is read from the label, so the removal has to come before setNoAudio, which
    // clears that text.
    PictureMediaFiles::removeInside(PictureMediaFiles::folderOf(QStringLiteral("jihe"), 3), ui->label_upload_yinpin->text());
    setNoAudio();
}

// Receives the file for an earlier request. The tag is compared with the same strings eventFilter
// hands to requestMediaFile; a picture whose group has gone in the meantime is ignored because
// currentPictureLabel is then null.
void CJiHeDialog::importFileSucceed(QString strFilePath, QString strFileName)
{
    if (g_currentUploadTag == QLatin1String("addYinPinJiHe")) {
        ui->label_upload_yinpin->setText(strFileName);
        ui->label_upload_yinpin->setStyleSheet(QStringLiteral("background-color:#ffffff;"));
        ui->label_delete_yinpin->show();
        // Replacing an audio installs the filter again. Qt keeps a filter object once per watched
        // object, so a click is still delivered once.
        ui->label_delete_yinpin->installEventFilter(this);
    } else if (g_currentUploadTag == QLatin1String("addJiHeTuPian") && currentPictureLabel) {
        PictureLabel::setStyleSheet(currentPictureLabel, QStringLiteral("image: url(") + PictureMediaFiles::styleUrl(strFilePath)
                                           + QStringLiteral(")"));
        currentPictureLabel->setText(QString());
        currentPictureLabel->setProperty(kPictureName, strFileName);
    }
}

// Passes the chosen template on together with the row noted when the plus was clicked.
void CJiHeDialog::jiHeXuanZeMuBanSlot(int muBanIndex)
{
    emit jiHeXuanZeMuBanSignal(muBanIndex, m_strNeiRongIndex);
}

void CJiHeDialog::textEditFocusIn()
{
    m_currentTextEdit = toolFocus()->box();
}

// Reacts to mouse presses only and returns false throughout, so the watched label still handles
// the event itself. Fixed labels are recognised by pointer, generated ones by role.
bool CJiHeDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    const QString action = ControlRole::action(watched);
    if (watched == ui->label_add_jihe) {
        addJiHeWidget(struJiHeInfo());
    } else if (action == QLatin1String("delete")) {
        m_strNeiRongIndex = ControlRole::row(watched);
        QWidget *group = qobject_cast<QWidget *>(watched)->parentWidget();
        // Taken before the group leaves the layout, so count - 1 groups remain afterwards.
        const int count = flowLayout->count();
        const int index = group ? flowLayout->indexOf(group) : -1;
        if (index < 0)
            return false;
        // The group lives on until the event loop deletes it, so the QPointer would not be null
        // yet and a late picture answer would go to a dying label.
        if (currentPictureLabel && group->isAncestorOf(currentPictureLabel))
            currentPictureLabel = nullptr;
        // takeAt hands over the layout item, which the caller must delete. The widget is not part
        // of it and is hidden at once, then freed by deleteLater, since this code still runs
        // inside an event of its child.
        delete flowLayout->takeAt(index);
        group->hide();
        group->deleteLater();
        // With 4 groups before the delete this gives (3 / 4 + 1) * 291 = 291, a single row.
        ui->widget_neirong->setFixedHeight(((count - 1) / 4 + 1) * kRowHeight);
    } else if (watched == ui->label_upload_yinpin) {
        requestMediaFile(QStringLiteral("addYinPinJiHe"), QStringLiteral("jihe"), 3, 0);
    } else if (watched == ui->label_delete_yinpin) {
        deleteJiHeYinPin();
    } else if (action == QLatin1String("picture")) {
        // Remembered for importFileSucceed, which is not told which group asked for the file.
        currentPictureLabel = qobject_cast<QLabel *>(watched);
        requestMediaFile(QStringLiteral("addJiHeTuPian"), QStringLiteral("jihe"), 1, 0);
    } else if (action == QLatin1String("chooseTemplate")) {
        // Must be set before the chooser runs, because its signal reaches jiHeXuanZeMuBanSlot
        // while exec is still in progress.
        m_strNeiRongIndex = ControlRole::row(watched);
        // Created on first use and then reused. Connecting inside this branch keeps it to one
        // connection; a second would emit each choice twice.
        if (!jiHeXuanZeDialog) {
            jiHeXuanZeDialog = new CJiHeXuanZeDialog();
            connect(jiHeXuanZeDialog, &CJiHeXuanZeDialog::jiHeXuanZeMuBan, this, &CJiHeDialog::jiHeXuanZeMuBanSlot);
        }
        DialogRunner::exec(jiHeXuanZeDialog);
    }
    return false;
}

void CJiHeDialog::clearJiHeLayout()
{
    // Cleared by hand because the labels may outlive this call, and an answer still on its way
    // must not reach them.
    currentPictureLabel = nullptr;
    PageLayoutTools::clearLayoutLater(flowLayout);
}

void CJiHeDialog::resetPage()
{
    clearJiHeLayout();
}

void CJiHeDialog::loadPage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    importJiHeValue(dataFile);
}

void CJiHeDialog::savePage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    setJiHeValue(dataFile);
}

// Fills the page from the data file. Groups are appended to those in the layout, so the old ones
// have to be cleared beforehand, which resetPage does.
void CJiHeDialog::importJiHeValue(QString strJsonDir)
{
    const struJiHePage page = JiHePageFile::read(readPageData(strJsonDir));
    itemList = page.items;
    ParagraphText::fill(ui->textEdit, page.paragraphs);
    if (!page.volume.isEmpty()) {
        ui->label_upload_yinpin->setText(page.volume);
        ui->label_upload_yinpin->setStyleSheet(QStringLiteral("background-color:#ffffff;"));
        ui->label_delete_yinpin->show();
        ui->label_delete_yinpin->installEventFilter(this);
    } else {
        setNoAudio();
    }
    // Needed before the loop: addJiHeWidget builds the picture paths from this folder and shows
    // placeholders while it is empty.
    strImageDir = PictureMediaFiles::folderOf(QStringLiteral("jihe"), 1);
    ui->widget_neirong->setFixedHeight(kRowHeight);
    for (const struJiHeInfo &info : qAsConst(itemList))
        addJiHeWidget(info);
}

void CJiHeDialog::setJiHeValue(QString strJsonDir)
{
    // Refreshes itemList first; otherwise edits made since the load would be missing from the
    // file.
    getJiHeWidget();
    struJiHePage page;
    page.paragraphs = ParagraphText::of(ui->textEdit);
    page.volume = ui->label_upload_yinpin->text();
    page.items = itemList;
    writePageData(strJsonDir, JiHePageFile::write(page));
}
