/*
 * Edits a page of word rows, each made of a text field, a picture and an audio file, beside a
 * supplement and introduction that the base class looks after. Loading converts each word's text
 * and queues one row per word; saving walks the rows and collects the same values from their edits
 * and labels, so the widgets are what gets saved. A press on a row's label first makes that row
 * the current one. A file chosen afterwards goes into the current row, and the upload tag tells
 * whether it is a picture or an audio file.
 */
#include "cshengziciyuonedialog.h"
#include "controlrole.h"
#include "ui_cshengziciyuonedialog.h"

#include "editorglobals.h"
#include "flowlayout.h"
#include "pagetemplates.h"
#include "pagetextconverter.h"
#include "pagetextedit.h"
#include "wordlooks.h"
#include "wordmedia.h"
#include "wordpagedata.h"

#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextEdit>

namespace {

// Given to the base class and to every media call here, so requests and folder lookups use one
// key.
const QString kKey = QStringLiteral("zici1");
const QString kAudioEmpty =
    QStringLiteral("background-color: rgb(255, 255, 255);image: url(:/shuxie/resource/image/shuxie/upload_voice_n.png);");
const QString kAudioDeleted =
    QStringLiteral("image: url(:/shuxie/resource/image/shuxie/upload_voice_n.png);background-color:#ffffff;");
// Has no upload image, unlike the two styles above, so the text of the label has the white field
// to itself.
const QString kAudioSet = QStringLiteral("background-color:#ffffff;");
// Both selectors name label_upload_buchong, so the style takes effect only on a widget with
// exactly that object name.
const QString kSupplementEmpty = QStringLiteral(
    "#label_upload_buchong{image: url(:/shuxie/resource/image/shuxie/upload_image_sz_n.png);}"
    "#label_upload_buchong:hover{image: url(:/shuxie/resource/image/shuxie/upload_image_sz_s.png);}");
const QString kIntroRemoved = QStringLiteral("image: url(:/main/resource/image/main/upload_image.png);");

// A plain function of one path, so that its address can be handed to showPictureName as well as
// being called directly.
QString rowPictureLoaded(const QString &path)
{
    return WordLooks::pictureLoaded(path);
}

} // namespace

CShengZiCiYuOneDialog::CShengZiCiYuOneDialog(QWidget *parent)
    : CWordIntroPageEditor(kKey, QStringLiteral("fight"), parent)
    , ui(new Ui::CShengZiCiYuOneDialog)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("CShengZiCiYuOneDialog"));
    // Has to follow setupUi, because ui->widget does not exist before it.
    setUpIntroPage(ui->widget, kSupplementEmpty, kIntroRemoved);
}

CShengZiCiYuOneDialog::~CShengZiCiYuOneDialog()
{
    delete ui;
}

// The base class resets the parts it shares; the row pointer belongs to this class and is dropped
// here.
void CShengZiCiYuOneDialog::resetPage()
{
    CWordIntroPageEditor::resetPage();
    m_currentRow = nullptr;
}

// The page key is ignored, since this page reads and writes a single data form.
void CShengZiCiYuOneDialog::loadPage(const QString &, const QString &dataFile)
{
    importShengZiCiYuOneValue(dataFile);
}

void CShengZiCiYuOneDialog::savePage(const QString &, const QString &dataFile)
{
    setShengZiCiYuOneValue(dataFile);
}

// Builds one row and fills it from info; an empty info gives the blank row of the add button.
// Saving finds the controls again by the roles set here, so a control without its role would be
// left out of the saved data.
void CShengZiCiYuOneDialog::addCiZuWidget(const struZiCiInfo &info)
{
    qDebug() << "iCount:" << m_flowLayout->count();
    // The suffix goes into the object names of the row and its controls, and into the style
    // selector below, which has to match the name.
    const QString s = m_rowNames.next(m_flowLayout->count());
    auto *row = new QWidget(ui->widget);
    row->setObjectName(QStringLiteral("widget_ciyu_") + s);
    // Handle 22, content 930 and delete label 16 with two gaps of 6 take 980, which fits in 990.
    row->setMinimumWidth(990);
    row->setFixedHeight(38);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setObjectName(QStringLiteral("horizontalLayout_") + s);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(6);

    QLabel *handle = newHandle(row, QStringLiteral("label_yidong_") + s, Qt::SizeAllCursor, tr("长按拖动"));
    handle->setFixedSize(22, 22);

    auto *content = new QFrame(row);
    content->setObjectName(QStringLiteral("widget_neirong_") + s);
    content->setFixedWidth(930);
    // The selector limits the border to this frame; a style without one would be inherited by the
    // edit and labels inside it.
    content->setStyleSheet(QStringLiteral("#widget_neirong_%1{border:1px solid #dcdcdc;border-radius:4px;background-color:#ffffff;}")
                               .arg(s));
    auto *contentLayout = new QHBoxLayout(content);
    contentLayout->setObjectName(QStringLiteral("horizontalLayoutNeiRong_") + s);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);

    auto *edit = new PageTextEdit(content);
    edit->setObjectName(QStringLiteral("textEdit_") + s);
    ControlRole::set(edit, QStringLiteral("word"), s);
    edit->setFixedSize(508, 36);
    edit->setLineWrapMode(QTextEdit::NoWrap);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setPlaceholderText(tr("请输入词语"));
    edit->setFont(m_font);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setStyleSheet(QStringLiteral("color:#646464;border:0px;"));

    auto *pictureBox = new QWidget(content);
    pictureBox->setObjectName(QStringLiteral("widget_tupian_") + s);
    pictureBox->setFixedWidth(150);
    QLabel *picture = newClickLabel(pictureBox, QStringLiteral("label_tupian_") + s);
    picture->setGeometry(0, 0, 120, 38);
    QLabel *pictureDelete = newClickLabel(pictureBox, QStringLiteral("label_delete_tupian_") + s, WordLooks::closeSmall());
    // The picture ends at x 120 and this label covers 124 to 135, so the two do not overlap in the
    // box of 150.
    pictureDelete->setGeometry(124, 14, 11, 11);
    pictureDelete->hide();

    auto *audioBox = new QWidget(content);
    audioBox->setObjectName(QStringLiteral("widget_yinpin_") + s);
    audioBox->setFixedWidth(258);
    QLabel *audio = newClickLabel(audioBox, QStringLiteral("label_yinpin_") + s);
    audio->setGeometry(0, 0, 220, 38);
    QFont audioFont = m_font;
    audioFont.setPointSize(12);
    audio->setFont(audioFont);
    audio->setAlignment(Qt::AlignCenter);
    QLabel *audioDelete = newClickLabel(audioBox, QStringLiteral("label_delete_yinpin_") + s, WordLooks::closeSmall());
    audioDelete->setGeometry(234, 14, 14, 11);
    audioDelete->hide();

    contentLayout->addWidget(edit);
    contentLayout->addWidget(pictureBox);
    contentLayout->addWidget(audioBox);

    QLabel *remove = newClickLabel(row, QStringLiteral("label_shanchu_") + s, WordLooks::deleteRow());
    remove->setFixedSize(16, 16);

    rowLayout->addWidget(handle);
    rowLayout->addWidget(content);
    rowLayout->addWidget(remove);
    rowLayout->addStretch();

    // pressed reads these roles to choose the action, and setCurrentCiZuWidget reads them to find
    // the labels of a row.
    ControlRole::set(handle, QStringLiteral("move"), s);
    ControlRole::set(picture, QStringLiteral("picture"), s);
    ControlRole::set(pictureDelete, QStringLiteral("deletePicture"), s);
    ControlRole::set(audio, QStringLiteral("audio"), s);
    ControlRole::set(audioDelete, QStringLiteral("deleteAudio"), s);
    ControlRole::set(remove, QStringLiteral("delete"), s);
    for (QLabel *label : {handle, picture, pictureDelete, audio, audioDelete, remove})
        label->installEventFilter(this);
    watchEdit(edit);

    if (!info.font.isEmpty())
        edit->setHtml(info.font);
    bool hasPicture = false;
    // A picture is shown only if its name is a bare file name and the page has a picture folder.
    // Kind 1 stands for pictures and 3 for audio in the media calls of this class.
    if (!info.img.isEmpty() && WordMedia::isBareName(info.img) && !WordMedia::folder(kKey, 1).isEmpty()) {
        const QString path = PageTemplates::getJsonImgPath(info.img, QStringLiteral("img"), true, QStringLiteral("images"));
        qDebug() << "strImgPath:" << path;
        WordMedia::showPicture(picture, path, info.img, rowPictureLoaded(path));
        hasPicture = true;
    } else {
        // No name, or one that is no file of the page: kept, not shown.
        WordMedia::showPictureName(picture, QString(), info.img, &rowPictureLoaded, WordLooks::smallUploadImage());
    }
    pictureDelete->setVisible(hasPicture);
    const bool hasAudio =
        WordMedia::showAudioName(audio, WordMedia::folder(kKey, 3), info.vol, kAudioSet, kAudioEmpty);
    // The delete label is visible only while there is audio to delete.
    audioDelete->setVisible(hasAudio);
    m_flowLayout->addWidget(row);
    row->show();
}

// Makes a row the target of the upload and delete methods, which take no row themselves. Null
// clears the target.
void CShengZiCiYuOneDialog::setCurrentCiZuWidget(QWidget *row)
{
    m_currentRow = row;
    // Cleared before the search, so a label missing from this row stays null instead of still
    // pointing into the previous row.
    m_pictureLabel = m_pictureDeleteLabel = m_audioLabel = m_audioDeleteLabel = nullptr;
    if (!row)
        return;
    for (QLabel *label : row->findChildren<QLabel *>()) {
        const QString action = ControlRole::action(label);
        if (action == QLatin1String("picture"))
            m_pictureLabel = label;
        else if (action == QLatin1String("deletePicture"))
            m_pictureDeleteLabel = label;
        else if (action == QLatin1String("audio"))
            m_audioLabel = label;
        else if (action == QLatin1String("deleteAudio"))
            m_audioDeleteLabel = label;
    }
}

void CShengZiCiYuOneDialog::pressed(QWidget *watched, const QString &name)
{
    // The base class gets the press first; what it handles must not reach the row actions below.
    if (introPressed(name))
        return;
    const QString action = ControlRole::action(watched);
    if (name == QLatin1String("label_add_ciyu")) {
        addCiZuWidget(struZiCiInfo());
    } else if (action == QLatin1String("picture")) {
        // The row is stored before the request, because importFileSucceed later receives a path
        // and a name but no row.
        setCurrentCiZuWidget(rowOf(watched));
        requestMediaFile(QStringLiteral("addPicZiCiOne"), kKey, 1, 0);
    } else if (action == QLatin1String("audio")) {
        setCurrentCiZuWidget(rowOf(watched));
        requestMediaFile(QStringLiteral("addVideoZiCiOne"), kKey, 3, 0);
    } else if (action == QLatin1String("deletePicture")) {
        setCurrentCiZuWidget(rowOf(watched));
        deleteZiCiImageSlot(QString());
    } else if (action == QLatin1String("deleteAudio")) {
        setCurrentCiZuWidget(rowOf(watched));
        deleteYinPinSlot();
    } else if (action == QLatin1String("delete")) {
        setCurrentCiZuWidget(rowOf(watched));
        deleteCiZuWidget();
    }
}

void CShengZiCiYuOneDialog::importFileSucceed(QString strFilePath, QString strFileName)
{
    // Has to equal one of the tags passed to requestMediaFile in pressed; another tag that
    // introPlaced does not take either has no effect.
    const QString tag = g_currentUploadTag;
    if (introPlaced(tag, strFilePath, strFileName))
        return;
    if (tag == QLatin1String("addPicZiCiOne")) {
        // The row that asked may have gone meanwhile: then nothing happens.
        if (!m_pictureLabel || !m_pictureDeleteLabel)
            return;
        qDebug() << "m_strCurrentImage:" << strFilePath;
        WordMedia::showPicture(m_pictureLabel, strFilePath, strFileName,
                               QStringLiteral("border-image: url(") + strFilePath + QStringLiteral(");"));
        m_pictureDeleteLabel->show();
        // Puts back the filter that deleteZiCiImageSlot removes. Installing it while it is still
        // there does not make events arrive twice.
        m_pictureDeleteLabel->installEventFilter(this);
    } else if (tag == QLatin1String("addVideoZiCiOne")) {
        showChosenAudio(strFilePath, strFileName, kAudioSet);
    }
}

// "buchong" and "deleteJieShao" choose the two shared pictures; any other value, such as the empty
// string from pressed, means the picture of the current row.
void CShengZiCiYuOneDialog::deleteZiCiImageSlot(QString strType)
{
    if (strType == QLatin1String("buchong")) {
        m_supplement.removePicture(kSupplementEmpty);
    } else if (strType == QLatin1String("deleteJieShao")) {
        m_intro.remove(kIntroRemoved);
    } else if (m_pictureLabel) {
        qDebug() << "strCurrentImage:" << WordMedia::pathOf(m_pictureLabel);
        // On false the method stops, so the delete label stays visible and the deletion can be
        // tried again.
        if (!WordMedia::deleteShown(m_pictureLabel, WordLooks::smallUploadImage()))
            return;
        if (m_pictureDeleteLabel) {
            m_pictureDeleteLabel->hide();
            m_pictureDeleteLabel->removeEventFilter(this);
        }
    }
}

void CShengZiCiYuOneDialog::deleteYinPinSlot()
{
    if (!m_audioLabel)
        return;
    // The delete label is hidden only after the deletion has succeeded, as with pictures.
    if (!WordMedia::deleteShown(m_audioLabel, kAudioDeleted))
        return;
    if (m_audioDeleteLabel)
        m_audioDeleteLabel->hide();
}

void CShengZiCiYuOneDialog::deleteCiZuWidget()
{
    if (!m_currentRow)
        return;
    removeItem(m_currentRow);
    // Comes after removeItem, which needs the row; it also clears the label pointers, so a later
    // upload or delete finds no target.
    setCurrentCiZuWidget(nullptr);
}

// Fills a page that has been reset: the words are converted first, then the shared parts are
// shown, then the rows are queued in file order.
void CShengZiCiYuOneDialog::importShengZiCiYuOneValue(QString strJsonDir)
{
    const CiYuOnePageData data = CiYuOnePageData::read(readPageData(strJsonDir));
    m_ziCiList.clear();
    for (const struZiCiInfo &word : data.words) {
        struZiCiInfo info;
        info.font = PageTextConverter::ciYuOneHtmlToText(word.font);
        info.img = word.img;
        info.vol = word.vol;
        m_ziCiList << info;
    }
    showIntroPage(data.txt, data.modalImg, data.bg, strJsonDir);
    m_staged.begin(m_rowArea, StagedItems::kFirstScreen);
    // The lambda holds its own copy of info, so a step that runs later does not depend on the loop
    // variable or on m_ziCiList.
    for (const struZiCiInfo &info : qAsConst(m_ziCiList))
        m_staged.add([this, info] { addCiZuWidget(info); });
    m_staged.end();
}

// Collects the page from the widgets and not from m_ziCiList, which holds the words as loaded and
// knows nothing of later edits.
void CShengZiCiYuOneDialog::setShengZiCiYuOneValue(QString strJsonDir)
{
    qDebug() << "strJsonDir:" << strJsonDir;
    CiYuOnePageData data;
    data.bg = m_intro.name();
    for (QWidget *row : rows()) {
        struZiCiInfo word;
        // The casts below rely on addCiZuWidget giving the roles "picture" and "audio" to labels
        // only and "word" to a text edit only.
        for (QObject *child : row->findChildren<QObject *>()) {
            if (ControlRole::is(child, "picture"))
                word.img = WordMedia::nameOf(static_cast<QLabel *>(child));
            else if (ControlRole::is(child, "audio"))
                word.vol = WordMedia::nameOf(static_cast<QLabel *>(child));
            else if (ControlRole::is(child, "word")) {
                // An empty edit exports a paragraph holding only "<br />": no word.
                auto *edit = static_cast<QTextEdit *>(child);
                word.font = edit->toPlainText().isEmpty() ? QString() : PageTextConverter::ciYuOneTextToHtml(edit->toHtml());
            }
        }
        // Added without a test, so a row with no text, picture or audio still takes its place in
        // the list.
        data.words << word;
    }
    data.txt = m_supplement.lines();
    data.modalImg = m_supplement.pictureName();
    writePageData(strJsonDir, data.write());
}
