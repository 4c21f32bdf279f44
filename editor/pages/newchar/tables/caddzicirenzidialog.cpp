/*
 * Fills a form for one entry and reads it back. clearZiCiInfo() or bianJiTableZiCiRenZi() puts in
 * the starting values and decides whether the entry counts as new or edited; onPushButtonQueRen()
 * gathers the fields into a record and emits it. The labels themselves store the media: the audio
 * label's text is the audio name, and the picture label's style holds the picture's path. Uploads
 * run outside: a click sets g_currentUploadTag and emits a request, and importFileSucceed() uses
 * that tag to tell which label the answer belongs to.
 */
#include "caddzicirenzidialog.h"
#include "ui_caddzicirenzidialog.h"

#include "coursefoldername.h"
#include "editorglobals.h"
#include "newchardictionary.h"
#include "newcharmedia.h"
#include "newchartext.h"
#include "popuplook.h"
#include "picturelabel.h"

#include <QDebug>
#include <QMouseEvent>
#include <QTextBlock>

namespace {

const QString kVoiceEmpty = QStringLiteral(
    "#label_add_wave{image: url(:/shuxie/resource/image/shuxie/upload_voice_n.png);image-position:left;}"
    "#label_add_wave:hover{image: url(:/shuxie/resource/image/shuxie/upload_voice_s.png);}");
const QString kVoiceFilled = QStringLiteral("background-color:#ffffff;");
// The file name in this style doubles as the sign for "no picture": pictureName() and
// bianJiTableZiCiRenZi() look for upload_image.png, so a change here has to be made there too.
const QString kPictureEmpty = QStringLiteral("border-image: url(:/main/resource/image/main/upload_image.png);");

// Ids 3 and 5 with the folder "a" give the project path + "/vemoyw/html/3/5/a". A folder name that
// is not plain gives an empty string, which callers must test before adding to it.
QString pageBase()
{
    const QString part1 = curKeWenNeiRongInfo.strHtmlDir;
    if (!CourseFolderName::isPlainName(part1))
        return QString();
    return strCurProjectPath + QStringLiteral("/vemoyw/html/") + QString::number(iCurKeWenId) + QLatin1Char('/')
           + QString::number(iCurLanMuId) + QLatin1Char('/') + part1;
}

} // namespace

QString CAddZiCiRenZiDialog::pictureFolder()
{
    const QString base = pageBase();
    // Adding the suffix to an empty base would give "/shengZi/imgData/", a path from the root of
    // the disk and not one inside the project.
    return base.isEmpty() ? QString() : base + QStringLiteral("/shengZi/imgData/");
}

QString CAddZiCiRenZiDialog::audioFolder()
{
    const QString base = pageBase();
    return base.isEmpty() ? QString() : base + QStringLiteral("/shengZi/rendu/songs/");
}

CAddZiCiRenZiDialog::CAddZiCiRenZiDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CAddZiCiRenZiDialog)
{
    ui->setupUi(this);
    PopupLook::apply(this, ui->widget_bg);
    // Labels have no click signal, so their presses come in through eventFilter(). The two delete
    // labels are left out because showDelete() installs theirs.
    for (QWidget *w : QList<QWidget *>{ui->label_popup_close, ui->label_shibiepinyin, ui->label_add_wave, ui->label_upload_pic})
        w->installEventFilter(this);
    connect(ui->pushButton_queren, &QPushButton::clicked, this, &CAddZiCiRenZiDialog::onPushButtonQueRen);
    clearZiCiInfo();
}

CAddZiCiRenZiDialog::~CAddZiCiRenZiDialog()
{
    delete ui;
}

// Visibility and event filter change together, so a hidden delete label handles no press. Showing
// it twice does no harm: Qt keeps one installation of the same filter per object.
void CAddZiCiRenZiDialog::showDelete(QWidget *label, bool shown)
{
    label->setVisible(shown);
    if (shown)
        label->installEventFilter(this);
    else
        label->removeEventFilter(this);
}

// Clearing the text is what drops the audio, since confirming reads the name from this label.
void CAddZiCiRenZiDialog::setVoiceEmpty()
{
    ui->label_add_wave->clear();
    ui->label_add_wave->setStyleSheet(kVoiceEmpty);
    showDelete(ui->label_delete_wave, false);
}

void CAddZiCiRenZiDialog::setPictureEmpty()
{
    ui->label_upload_pic->setStyleSheet(kPictureEmpty);
    showDelete(ui->label_upload_delete, false);
}

void CAddZiCiRenZiDialog::clearZiCiInfo()
{
    m_strOperate = QStringLiteral("insert");
    m_strRemovedPicture.clear();
    ui->lineEdit_zici->clear();
    ui->textEdit_jiexi->clear();
    setVoiceEmpty();
    setPictureEmpty();
    // Comes after the fields are set, so that m_typed starts from the empty form and not from the
    // previous entry.
    m_typed.open(this);
}

void CAddZiCiRenZiDialog::bianJiTableZiCiRenZi(struShengZiZiCi ziciInfo)
{
    m_strOperate = QStringLiteral("edit");
    // Goes back out in the record, so the receiver can tell which row the edited entry came from.
    m_iRow = ziciInfo.iRow;
    m_strRemovedPicture.clear();
    ui->lineEdit_zici->setText(ziciInfo.strShowText);
    if (!ziciInfo.strAudio.isEmpty()) {
        ui->label_add_wave->setText(ziciInfo.strAudio);
        ui->label_add_wave->setStyleSheet(kVoiceFilled);
        showDelete(ui->label_delete_wave, true);
    } else {
        setVoiceEmpty();
    }
    ui->textEdit_jiexi->setPlainText(ziciInfo.strJieXi);
    // strTuPian is used here as style text, not as a bare path. The placeholder, or a text without
    // a slash, counts as no picture.
    const QString style = ziciInfo.strTuPian;
    if (!style.isEmpty() && !style.contains(QLatin1String("upload_image.png")) && style.contains(QLatin1Char('/'))) {
        PictureLabel::setStyleSheet(ui->label_upload_pic, style);
        showDelete(ui->label_upload_delete, true);
    } else {
        setPictureEmpty();
    }
    m_typed.open(this);
}

// Takes what stands between the last slash and the last closing bracket. In "border-image:
// url(D:/a/b.png)" these are at 22 and 28, so mid(23, 5) gives "b.png". The last bracket is used
// so that a name such as "b(1).png" stays whole.
QString CAddZiCiRenZiDialog::pictureName() const
{
    const QString style = PictureLabel::styleSheet(ui->label_upload_pic);
    if (style.contains(QLatin1String("upload_image.png")))
        return QString();
    const int slash = style.lastIndexOf(QLatin1Char('/'));
    const int close = style.lastIndexOf(QLatin1Char(')'));
    if (slash < 0 || close <= slash)
        return QString();
    return style.mid(slash + 1, close - slash - 1);
}

bool CAddZiCiRenZiDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return QDialog::eventFilter(watched, event);
    const QString name = watched->objectName();
    if (name == QLatin1String("label_popup_close")) {
        // Nothing is emitted and no file is touched; a removal noted in m_strRemovedPicture is
        // forgotten when the form is next filled.
        reject();
    } else if (name == QLatin1String("label_shibiepinyin")) {
        shiBiePinYin();
    } else if (name == QLatin1String("label_add_wave")) {
        // Set before the signal, since a receiver may answer at once and importFileSucceed() reads
        // it. There, a tag other than "picture" is taken as audio.
        g_currentUploadTag = QStringLiteral("video");
        emit uploadResourceFileSignal(QStringLiteral("renzi"), 3, 0);
    } else if (name == QLatin1String("label_upload_pic")) {
        g_currentUploadTag = QStringLiteral("picture");
        emit uploadResourceFileSignal(QStringLiteral("renzi"), 1, 0);
    } else if (name == QLatin1String("label_delete_wave")) {
        setVoiceEmpty();
    } else if (name == QLatin1String("label_upload_delete")) {
        // The file goes when the entry is confirmed: closing the dialog keeps the row's picture.
        m_strRemovedPicture = pictureName();
        // Has to follow pictureName(), because this replaces the style the name is read from.
        setPictureEmpty();
    }
    return QDialog::eventFilter(watched, event);
}

void CAddZiCiRenZiDialog::importFileSucceed(QString strFilePath, QString strFileName)
{
    m_strFilePath = strFilePath;
    m_strFileName = strFileName;
    if (g_currentUploadTag == QLatin1String("picture")) {
        PictureLabel::setStyleSheet(ui->label_upload_pic, QStringLiteral("border-image: url(") + strFilePath + QStringLiteral(")"));
        showDelete(ui->label_upload_delete, true);
        // A new picture in place of a removed one: the removed one still goes on confirming.
    } else {
        qDebug() << "m_strFileName:" << strFileName;
        ui->label_add_wave->setText(strFileName);
        ui->label_add_wave->setStyleSheet(kVoiceFilled);
        showDelete(ui->label_delete_wave, true);
    }
}

void CAddZiCiRenZiDialog::importFileFailed(QString reason)
{
    qDebug() << "import failed:" << reason;
}

// The text becomes a dictionary key, and addReadings() merges the rows found into it. A selection
// of nothing but blanks counts as none, so the whole text is used.
void CAddZiCiRenZiDialog::shiBiePinYin()
{
    const QString selected = ui->lineEdit_zici->selectedText().trimmed();
    const bool whole = selected.isEmpty();
    const QString text = whole ? ui->lineEdit_zici->text().trimmed() : selected;
    const QList<struShengZiInfo> rows = NewCharDictionary::characters(NewCharText::charactersKey(text));
    const QString result = NewCharText::addReadings(text, rows);
    qDebug() << "strSelectTextPinYin:" << result;
    if (whole) {
        ui->lineEdit_zici->setText(result);
        return;
    }
    // The selection (without its surrounding blanks) is replaced where it stands.
    const int start = ui->lineEdit_zici->selectionStart() + ui->lineEdit_zici->selectedText().indexOf(selected);
    // In "小 山 水" with " 山 " selected, the selection starts at 1 and the trimmed text is at 1
    // within it, so one character is replaced at 2. The position is worked out before setText(),
    // which drops the selection.
    QString changed = ui->lineEdit_zici->text();
    changed.replace(start, selected.size(), result);
    ui->lineEdit_zici->setText(changed);
}

void CAddZiCiRenZiDialog::onPushButtonQueRen()
{
    struShengZiZiCi record;
    const QString text = ui->lineEdit_zici->text().trimmed();
    record.strShowText = text;
    const NewCharText::Split split = NewCharText::splitEntry(text);
    record.strZiCi = split.characters;
    record.pinYinList = split.readings;
    // Each reading is followed by a blank, the last one too: "da" and "shan" give "da shan ".
    for (const QString &reading : split.readings)
        record.strPinYin += reading + QLatin1Char(' ');
    // More than one character makes "ci"; a single one, or none at all, makes "zi".
    record.strType = NewCharText::characters(record.strZiCi).size() > 1 ? QStringLiteral("ci") : QStringLiteral("zi");
    record.strAudio = ui->label_add_wave->text();
    record.strJieXi = ui->textEdit_jiexi->toPlainText();
    // One list item per paragraph, blank ones included. An empty analysis still gives one empty
    // item, as a text document has at least one block.
    for (QTextBlock block = ui->textEdit_jiexi->document()->begin(); block.isValid(); block = block.next())
        record.jieXiList << block.text();
    const QString picture = pictureName();
    // The path is built anew from the page's folder and the bare file name, so the folder named in
    // the label's style does not reach the record.
    record.strTuPian = picture.isEmpty() || pictureFolder().isEmpty() ? QString() : pictureFolder() + picture;
    record.strOperate = !m_strOperate.isEmpty() && m_strOperate != QLatin1String("insert") ? QStringLiteral("edit")
                                                                                           : QStringLiteral("insert");
    record.iRow = m_iRow;
    record.bRed = false;
    // A picture removed in this session goes now, unless the entry shows it again.
    if (!m_strRemovedPicture.isEmpty() && m_strRemovedPicture != picture)
        NewCharMedia::removeInside(pictureFolder(), m_strRemovedPicture, strCurProjectPath + QStringLiteral("/vemoyw/html"));
    m_strRemovedPicture.clear();
    emit insertTabelZiCiRenZi(record);
    // The box closes as rejected although the entry was confirmed: callers learn of it through the
    // signal, not from the dialog's result.
    reject();
}

void CAddZiCiRenZiDialog::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_bPressed = true;
        // Where the mouse holds the window: with the dialog at (100, 50) and a press at (130, 60)
        // the offset is (30, 10), so moving to (200, 90) puts the dialog at (170, 80).
        m_dragOffset = event->globalPos() - pos();
    }
    QDialog::mousePressEvent(event);
}

void CAddZiCiRenZiDialog::mouseMoveEvent(QMouseEvent *event)
{
    if (m_bPressed && (event->buttons() & Qt::LeftButton))
        move(event->globalPos() - m_dragOffset);
    QDialog::mouseMoveEvent(event);
}

void CAddZiCiRenZiDialog::mouseReleaseEvent(QMouseEvent *event)
{
    m_bPressed = false;
    QDialog::mouseReleaseEvent(event);
}
