/*
 * Edits a page made of rows (a character, guidance lines, a picture, an audio) plus one
 * introduction picture and audio. The widgets hold the state: loading turns page data into rows
 * through m_staged, and saving walks the rows again to read it back. Rows may still be waiting in
 * m_staged, so code that needs them all places them first. Presses arrive in eventFilter, which
 * remembers the target labels and asks for a file; importFileSucceed then picks the target by
 * g_currentUploadTag. The side of the introduction picture lives in three places that have to
 * agree: the page's folder, m_iTuPianIndex and the "selected" property of the side labels.
 */
#include "cshengzishuxiedialog.h"
#include "controlrole.h"
#include "ui_cshengzishuxiedialog.h"

#include "editorglobals.h"
#include "flowlayout.h"
#include "pagelayouttools.h"
#include "pagetemplates.h"
#include "pagetextedit.h"
#include "wordlooks.h"
#include "wordmedia.h"
#include "wordpagedata.h"

#include <QDebug>
#include <QFileInfo>

#include <algorithm>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextEdit>

namespace {

const QString kKey = QStringLiteral("shuxie");
const QString kRowPictureEmpty =
    QStringLiteral("image: url(:/shuxie/resource/image/shuxie/upload_image_sz_n.png);background-color:#ffffff;");
const QString kAudioFilled = QStringLiteral("background-color:#ffffff;");
const QString kFieldLook = QStringLiteral("border:1px solid #dcdcdc;background-color:#ffffff;");

// Passed by address to showPictureName for the row pictures and for the introduction picture
// alike, so a change here alters the look of both.
QString rowPictureLook(const QString &path)
{
    return WordLooks::pictureLoaded(path);
}

// The picture of a name from the page's file: its place in the page's picture folder.
QString pictureFolder()
{
    // The folder is derived from the path of a dummy file. Its name is the single letter "x", so
    // cutting one character at the end leaves the folder with its separator: ".../images/x"
    // becomes ".../images/". A longer dummy name would need a longer cut.
    const QString path = PageTemplates::getJsonImgPath(QStringLiteral("x"), QStringLiteral("img"), true,
                                                       QStringLiteral("images"));
    // Only a folder that is the page's own.
    return WordMedia::folder(kKey, 1).isEmpty() ? QString() : path.left(path.size() - 1);
}

} // namespace

// Sets up the empty page. The filter goes on the labels that can be pressed from the start; the
// delete mark of the introduction picture is left out, as it gets its filter only when a picture
// is shown.
CShengZiShuXieDialog::CShengZiShuXieDialog(QWidget *parent)
    : CPageEditorBase(parent)
    , ui(new Ui::CShengZiShuXieDialog)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("CShengZiShuXieDialog"));
    for (QWidget *w : {static_cast<QWidget *>(ui->label_add_shuxie), static_cast<QWidget *>(ui->label_upload_tupian),
                       static_cast<QWidget *>(ui->label_upload_voice), static_cast<QWidget *>(ui->label_left_tupian),
                       static_cast<QWidget *>(ui->label_right_tupian), static_cast<QWidget *>(ui->label_delete_voice)})
        w->installEventFilter(this);
    ui->label_delete_voice->hide();
    ui->label_delete_jieshao_tupian->hide();
    m_flowLayout = new FlowLayout(ui->widget, 0, 10, 10);
    m_font.setFamily(QStringLiteral("微软雅黑"));
    setSides(0);
    WordMedia::showEmpty(ui->label_upload_voice, WordLooks::uploadVoice());
}

CShengZiShuXieDialog::~CShengZiShuXieDialog()
{
    delete ui;
}

QList<MediaTarget> CShengZiShuXieDialog::mediaTargets() const
{
    // The method is const but the target takes a pointer through which the dialog is called back,
    // hence the cast.
    return {MediaTarget{kKey, const_cast<CShengZiShuXieDialog *>(this)}};
}

void CShengZiShuXieDialog::resetPage()
{
    clearShengZiShuXieLayout();
}

void CShengZiShuXieDialog::loadPage(const QString &, const QString &dataFile)
{
    importShengZiShuXieValue(dataFile);
}

void CShengZiShuXieDialog::savePage(const QString &, const QString &dataFile)
{
    setShengZiShuXieValue(dataFile);
}

// Brings the page back to its empty state: rows, introduction picture and audio, sides and index.
// The pending rows and the drag are dealt with before the layout is cleared, because both refer to
// rows of the page that is going away. The delete marks lose their filter together with their
// visibility, and importFileSucceed or the next load gives both back.
void CShengZiShuXieDialog::clearShengZiShuXieLayout()
{
    m_staged.drop();
    m_drag.clear();
    m_staged.clearLater(m_flowLayout);
    WordMedia::showEmpty(ui->label_upload_tupian, QStringLiteral("image: url(:/main/resource/image/main/upload_image.png);"));
    ui->label_delete_jieshao_tupian->hide();
    ui->label_delete_jieshao_tupian->removeEventFilter(this);
    WordMedia::showEmpty(ui->label_upload_voice, WordLooks::uploadVoice());
    ui->label_delete_voice->hide();
    ui->label_delete_voice->removeEventFilter(this);
    setSides(0);
    m_iTuPianIndex = 0;
}

// Marks one side, or neither for 0. Only the look and the "selected" property change here; the
// page's folder and m_iTuPianIndex are left to the caller, so a new call has to set them too. The
// property is read again when the introduction audio is deleted.
void CShengZiShuXieDialog::setSides(int selected)
{
    ui->label_left_tupian->setStyleSheet(selected == 2 ? WordLooks::sideSelected(QStringLiteral("label_left_tupian"))
                                                       : WordLooks::sideNeutral(QStringLiteral("label_left_tupian")));
    ui->label_right_tupian->setStyleSheet(selected == 1 ? WordLooks::sideSelected(QStringLiteral("label_right_tupian"))
                                                        : WordLooks::sideNeutral(QStringLiteral("label_right_tupian")));
    ui->label_left_tupian->setProperty("selected", selected == 2);
    ui->label_right_tupian->setProperty("selected", selected == 1);
}

// Builds one row and appends it to the layout. An empty info gives the blank row of the add
// button, a filled one a row of the loaded page. The labels and fields are direct children of the
// row and carry a role; rowChild, eventFilter and getShengZiShuXieInfo find them that way, not by
// position.
void CShengZiShuXieDialog::addShengZiShuXieWidget(const struZiCiInfo &info)
{
    // One suffix goes into the object names and roles of the whole row and so ties its parts
    // together.
    const QString suffix = m_rowNames.next(m_flowLayout->count());
    auto *row = new QWidget(ui->widget);
    row->setObjectName(QStringLiteral("widget_shuxie_") + suffix);
    // The row is at least 780 wide because its children sit at fixed places: the delete label ends
    // at 690 + 84 = 774. In a widget 640 wide the row is still 780, in one 1000 wide it is 1000.
    // The fields end at 4 + 61 = 65, inside the height of 67.
    row->setFixedSize(std::max(ui->widget->width(), 780), 67);

    auto make = [row, &suffix](const char *prefix, const char *action, int x, int y, int w, int h) {
        auto *label = new QLabel(row);
        label->setObjectName(QLatin1String(prefix) + suffix);
        ControlRole::set(label, QLatin1String(action), suffix);
        label->setGeometry(x, y, w, h);
        label->setCursor(Qt::PointingHandCursor);
        return label;
    };
    QLabel *handle = make("label_shuxie_yidong_", "move", 10, 30, 22, 22);
    handle->setToolTip(tr("长按拖动"));
    handle->setStyleSheet(WordLooks::dragHandle());

    auto *character = PageLayoutTools::wholeText(new QLineEdit(row));
    character->setObjectName(QStringLiteral("lineEdit_shuxie_") + suffix);
    ControlRole::set(character, QStringLiteral("character"), suffix);
    character->setGeometry(50, 4, 70, 61);
    // The same m_font serves both fields. A widget keeps its own copy of the font, so the change
    // to 12 points further down does not reach this field, but the size has to be set before each
    // setFont.
    m_font.setPointSize(14);
    character->setFont(m_font);
    character->setAlignment(Qt::AlignCenter);
    character->setContextMenuPolicy(Qt::NoContextMenu);
    character->setStyleSheet(kFieldLook);
    if (!info.font.isEmpty())
        character->setText(info.font);
    // Connected after the text is set, so filling a row from the page does not count as an edit.
    connect(character, &QLineEdit::textChanged, this, &CShengZiShuXieDialog::textEditedSlot);
    connect(character, &QLineEdit::editingFinished, this, &CShengZiShuXieDialog::editFinishedSlot);

    auto *guidance = new PageTextEdit(row);
    guidance->setObjectName(QStringLiteral("textEdit_shuxie_") + suffix);
    ControlRole::set(guidance, QStringLiteral("guidance"), suffix);
    guidance->setGeometry(140, 4, 340, 61);
    m_font.setPointSize(12);
    guidance->setFont(m_font);
    guidance->setAcceptRichText(false);
    guidance->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    guidance->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    guidance->setContextMenuPolicy(Qt::NoContextMenu);
    guidance->setStyleSheet(kFieldLook);
    guidance->setPlaceholderText(tr("请输入书写指导内容"));
    // Each guidance line becomes a text block of its own: "a" and "b" are joined to "a\nb" and
    // come back as two lines when getShengZiShuXieInfo goes through the blocks.
    if (!info.txt.isEmpty())
        guidance->setPlainText(info.txt.join(QLatin1Char('\n')));

    QLabel *picture = make("label_tupian_shuxie_", "picture", 483, 4, 69, 61);
    QLabel *audio = make("label_yinpin_shuxie_", "audio", 553, 4, 79, 61);
    audio->setAlignment(Qt::AlignCenter);
    audio->setWordWrap(true);
    QLabel *pictureDelete = make("label_delete_tupian_shuxie_", "deletePicture", 545, 0, 11, 11);
    QLabel *audioDelete = make("label_delete_yinpin_shuxie_", "deleteAudio", 610, 0, 11, 11);
    pictureDelete->setStyleSheet(WordLooks::closeSmall());
    audioDelete->setStyleSheet(WordLooks::closeSmall());
    QLabel *remove = make("label_delete_shuxie_", "delete", 690, 1, 84, 57);
    remove->setStyleSheet(QStringLiteral("QLabel{image: url(:/main/resource/image/main/delete_n.png);}"
                                         "QLabel:hover{image: url(:/main/resource/image/main/delete_s.png);}"));

    // The result says whether a picture is really shown, and the delete mark follows it, so a name
    // without a shown picture offers nothing to delete.
    const bool hasPicture = WordMedia::showPictureName(picture, pictureFolder(), info.img, &rowPictureLook, kRowPictureEmpty);
    pictureDelete->setVisible(hasPicture);
    const bool hasAudio =
        WordMedia::showAudioName(audio, WordMedia::folder(kKey, 3), info.vol, QString(), WordLooks::uploadVoice());
    audioDelete->setVisible(hasAudio);
    // All six labels get the filter, then a delete mark with nothing to delete loses it again.
    // importFileSucceed installs it once a file has been placed.
    for (QLabel *label : {handle, picture, audio, pictureDelete, audioDelete, remove})
        label->installEventFilter(this);
    if (!hasPicture)
        pictureDelete->removeEventFilter(this);
    if (!hasAudio)
        audioDelete->removeEventFilter(this);
    m_flowLayout->addWidget(row);
    row->show();
}

// Finds a row's label by its role, looking at direct children only. A null row or a role that is
// not there gives null, which the delete methods and importFileSucceed check for.
QLabel *CShengZiShuXieDialog::rowChild(QWidget *row, const QString &action) const
{
    if (!row)
        return nullptr;
    for (QLabel *label : row->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (ControlRole::is(label, action))
            return label;
    }
    return nullptr;
}

// Not const, since placing the pending rows changes the layout. A save through
// getShengZiShuXieInfo relies on this: without it, rows not yet built would be missing from the
// written page.
QList<QWidget *> CShengZiShuXieDialog::rows()
{
    // Whoever asks for the rows gets every row in place.
    m_staged.placeAll();
    return PageLayoutTools::widgets(m_flowLayout);
}

bool CShengZiShuXieDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Only presses, and the moves and releases of a drag, are acted on: the many other events
    // of the watched labels (a page shows hundreds) pass without a look at names and roles.
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    // Labels that exist once on the page are told apart by object name, labels of a row by role,
    // since their names end in a changing suffix.
    const QString name = watched->objectName();
    const QString action = ControlRole::action(watched);
    auto *label = qobject_cast<QLabel *>(watched);
    // Dragging comes first because it alone needs moves and releases; the actions below react to a
    // press only.
    if (action == QLatin1String("move") && label) {
        // The cast holds because the check at the top lets only mouse events through.
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (event->type() == QEvent::MouseButtonPress) {
            m_staged.placeAll(false);   // a drag among every row
            m_drag.press(m_flowLayout, label, mouse->pos(), mouse->button() == Qt::LeftButton);
        }
        else if (event->type() == QEvent::MouseMove)
            m_drag.move();
        else if (event->type() == QEvent::MouseButtonRelease)
            m_drag.release(mouse->pos(), 1, 97, 1);
        return false;
    }
    if (event->type() != QEvent::MouseButtonPress || !label)
        return false;
    // A new row goes after every row of the page.
    m_staged.placeAll(false);
    // For a label of a row the parent is the row widget itself. For the fixed labels it is some
    // other container, so only the role branches use it.
    QWidget *row = label->parentWidget();
    if (name == QLatin1String("label_add_shuxie")) {
        addShengZiShuXieWidget(struZiCiInfo());
    } else if (action == QLatin1String("delete")) {
        // The pressed row alone goes; its files stay.
        for (QPointer<QLabel> *remembered : {&m_audioLabel, &m_audioDeleteLabel, &m_pictureLabel, &m_pictureDeleteLabel}) {
            // The row is destroyed later, not now, so a QPointer into it would stay set for a
            // while. Clearing it here keeps a file that arrives in between from being shown in a
            // removed row.
            if (*remembered && row->isAncestorOf(*remembered))
                *remembered = nullptr;
        }
        // Leaving the layout takes the row out of rows(), and so out of a save, at once. The
        // deletion itself is deferred because the pressed label is a child of the row and its
        // event is still being delivered.
        m_flowLayout->removeWidget(row);
        row->hide();
        row->deleteLater();
    } else if (action == QLatin1String("audio")) {
        // Both labels are remembered before the request, since importFileSucceed can run while the
        // request is still open.
        m_audioLabel = label;
        m_audioDeleteLabel = rowChild(row, QStringLiteral("deleteAudio"));
        requestMediaFile(QStringLiteral("addYinPinShuXie"), kKey, 3, 0);
    } else if (action == QLatin1String("picture")) {
        m_pictureLabel = label;
        m_pictureDeleteLabel = rowChild(row, QStringLiteral("deletePicture"));
        requestMediaFile(QStringLiteral("addTuPianShuXie"), kKey, 1, 0);
    } else if (action == QLatin1String("deleteAudio")) {
        deleteShuXieYinPin(rowChild(row, QStringLiteral("audio")), label);
    } else if (action == QLatin1String("deletePicture")) {
        deleteShuXieTuPian(rowChild(row, QStringLiteral("picture")), label);
    } else if (name == QLatin1String("label_upload_tupian")) {
        // Reset before the request so that the flag tells about this request alone. If no picture
        // arrives, it stays false and folder, sides and index remain as they were.
        m_picturePlaced = false;
        requestMediaFile(QStringLiteral("addPicRenWu"), kKey, 1, 0);
        // The window placed the picture before the request returned: it shows on the left.
        if (m_picturePlaced) {
            movePageFolder(QStringLiteral("/write/bihua2/"), 2);
            setSides(2);
            m_iTuPianIndex = 2;
        }
    } else if (name == QLatin1String("label_delete_jieshao_tupian")) {
        deleteShuXieTuPian(ui->label_upload_tupian, ui->label_delete_jieshao_tupian);
        movePageFolder(QStringLiteral("/write/bihua/"), 1);
        setSides(0);
        m_iTuPianIndex = 0;
    } else if (name == QLatin1String("label_upload_voice")) {
        // The introduction audio uses the same pair of pointers as the row audios, which lets
        // importFileSucceed treat both in one branch.
        m_audioLabel = ui->label_upload_voice;
        m_audioDeleteLabel = ui->label_delete_voice;
        requestMediaFile(QStringLiteral("addVideoShuXie"), kKey, 3, 0);
        // State 3 records the request, not its outcome. The sides keep their marking, from which
        // the state is worked out again when the audio is deleted.
        m_iTuPianIndex = 3;
    } else if (name == QLatin1String("label_delete_voice")) {
        deleteShuXieYinPin(ui->label_upload_voice, ui->label_delete_voice);
        // The introduction stays as the side of its picture shows it.
        m_iTuPianIndex = ui->label_left_tupian->property("selected").toBool()    ? 2
                         : ui->label_right_tupian->property("selected").toBool() ? 1
                                                                                 : 0;
    } else if (name == QLatin1String("label_left_tupian")) {
        setSides(2);
        movePageFolder(QStringLiteral("/write/bihua2/"), 2);
        m_iTuPianIndex = 2;
    } else if (name == QLatin1String("label_right_tupian")) {
        setSides(1);
        movePageFolder(QStringLiteral("/write/bihua1/"), 1);
        m_iTuPianIndex = 1;
    }
    return false;
}

// Shows the placed file on the label that asked for it. The introduction picture has a fixed
// label; the row pictures and all audios go to the remembered ones. A tag not listed here changes
// nothing but the stored path and name.
void CShengZiShuXieDialog::importFileSucceed(QString strFilePath, QString strFileName)
{
    m_strFilePath = strFilePath;
    m_strFileName = strFileName;
    const QString tag = g_currentUploadTag;
    if (tag == QLatin1String("addPicRenWu")) {
        WordMedia::showPicture(ui->label_upload_tupian, strFilePath, strFileName, WordLooks::pictureUploaded(strFilePath));
        ui->label_delete_jieshao_tupian->show();
        // The filter may already be there when a picture is replaced. Qt then moves it instead of
        // adding a second one, so a press is still handled once.
        ui->label_delete_jieshao_tupian->installEventFilter(this);
        // Read by the press handler of label_upload_tupian as soon as its request returns.
        m_picturePlaced = true;
    } else if (tag == QLatin1String("addTuPianShuXie")) {
        if (!m_pictureLabel || !m_pictureDeleteLabel)
            return;   // the row went meanwhile
        WordMedia::showPicture(m_pictureLabel, strFilePath, strFileName, WordLooks::pictureUploaded(strFilePath));
        m_pictureDeleteLabel->show();
        m_pictureDeleteLabel->installEventFilter(this);
    } else if (tag == QLatin1String("addVideoShuXie") || tag == QLatin1String("addYinPinShuXie")) {
        if (!m_audioLabel || !m_audioDeleteLabel)
            return;
        WordMedia::showAudio(m_audioLabel, strFilePath, strFileName, kAudioFilled);
        m_audioDeleteLabel->show();
        m_audioDeleteLabel->installEventFilter(this);
    }
}

void CShengZiShuXieDialog::importFileFailed(QString reason)
{
    qDebug() << "media not placed:" << reason;
}

// Serves the row pictures and the introduction picture. If deleteShown returns false, the delete
// mark stays visible and can be pressed again; the mark is hidden only after a deletion.
void CShengZiShuXieDialog::deleteShuXieTuPian(QLabel *picture, QLabel *deleteLabel)
{
    if (!picture)
        return;
    qDebug() << "strCurrentImage:" << WordMedia::pathOf(picture);
    if (!WordMedia::deleteShown(picture, kRowPictureEmpty))
        return;
    if (deleteLabel) {
        deleteLabel->hide();
        deleteLabel->removeEventFilter(this);
    }
}

// Same rule as for pictures: the mark goes only when the audio did. Both labels may be null, as
// they can come from rowChild.
void CShengZiShuXieDialog::deleteShuXieYinPin(QLabel *audio, QLabel *deleteLabel)
{
    if (!audio)
        return;
    if (!WordMedia::deleteShown(audio, WordLooks::uploadVoice()))
        return;
    if (deleteLabel) {
        deleteLabel->hide();
        deleteLabel->removeEventFilter(this);
    }
}

// Reads the rows back from their widgets in layout order. Blank rows are kept as empty entries, so
// the list has one entry per row.
QList<struZiCiInfo> CShengZiShuXieDialog::getShengZiShuXieInfo()
{
    m_shuXieInfoList.clear();
    for (QWidget *row : rows()) {
        struZiCiInfo info;
        for (QObject *child : row->children()) {
            const QString action = ControlRole::action(child);
            if (action == QLatin1String("character")) {
                const QString text = static_cast<QLineEdit *>(child)->text();
                // Text in the form "好(hǎo)" is split at the bracket: p is 1, font becomes "好" and
                // py "hǎo" with the brackets removed. Text without a bracket, such as "好的", gives
                // only its first character, "好", and no py.
                const int p = text.indexOf(QLatin1Char('('));
                if (p >= 1) {
                    info.font = text.left(p);
                    info.py = text.mid(p).remove(QLatin1Char('(')).remove(QLatin1Char(')'));
                } else if (!text.isEmpty()) {
                    // The first character, a pair of surrogates counting as one.
                    info.font = text.left(text.at(0).isHighSurrogate() && text.size() > 1 ? 2 : 1);
                }
            } else if (action == QLatin1String("guidance")) {
                auto *edit = static_cast<QTextEdit *>(child);
                // Even an empty document has one block, so without this check a row without
                // guidance would be saved with one empty line. Empty lines between others are
                // kept: "a\n\nb" gives three entries.
                if (!edit->toPlainText().isEmpty()) {
                    for (QTextBlock b = edit->document()->begin(); b.isValid(); b = b.next())
                        info.txt << b.text();
                }
            } else if (action == QLatin1String("picture")) {
                info.img = WordMedia::nameOf(static_cast<QLabel *>(child));
            } else if (action == QLatin1String("audio")) {
                info.vol = WordMedia::nameOf(static_cast<QLabel *>(child));
            }
        }
        m_shuXieInfoList << info;
    }
    return m_shuXieInfoList;
}

// Collects the page from the widgets and writes it. The media names come from the labels, so what
// is shown is what gets saved.
void CShengZiShuXieDialog::setShengZiShuXieValue(QString strJsonDir)
{
    qDebug() << "strJsonDir:" << strJsonDir << "m_iTuPianIndex:" << m_iTuPianIndex;
    ShuXiePageData data;
    // States 1, 2 and 3 all count as an introduction; only 0 writes a page without one.
    data.introduction = m_iTuPianIndex != 0;
    data.img = WordMedia::nameOf(ui->label_upload_tupian);
    data.vol = WordMedia::nameOf(ui->label_upload_voice);
    data.rows = getShengZiShuXieInfo();
    writePageData(strJsonDir, data.write());
}

// Fills the page from its file. Rows are appended to what the layout holds, as nothing is cleared
// here; that is the work of resetPage. The introduction is filled only for the two folder variants
// that have a picture side.
void CShengZiShuXieDialog::importShengZiShuXieValue(QString strJsonDir)
{
    const ShuXiePageData data = ShuXiePageData::read(readPageData(strJsonDir));
    m_shuXieInfoList = data.rows;
    m_staged.begin(ui->widget, StagedItems::kFirstScreen);
    // The closure holds a copy of the row. A row built after this method has returned could not
    // use data, which is local.
    for (const struZiCiInfo &row : data.rows)
        m_staged.add([this, row] { addShengZiShuXieWidget(row); });
    m_staged.end();
    // The slash after the variant name is found only because the file lies one folder deeper:
    // ".../write/bihua1/js" contains "/bihua1/". For any other folder the method ends early, and
    // the introduction keeps its cleared look and state 0.
    const QString folder = QFileInfo(strJsonDir).absolutePath();   // <page folder>/js
    const bool right = folder.contains(QLatin1String("/bihua1/"));
    const bool left = folder.contains(QLatin1String("/bihua2/"));
    if (!right && !left)
        return;
    const bool hasPicture = WordMedia::showPictureName(ui->label_upload_tupian, pictureFolder(), data.img, &rowPictureLook,
                                                       QStringLiteral("border-image:url(:/main/resource/image/main/upload_image.png);"));
    ui->label_delete_jieshao_tupian->setVisible(hasPicture);
    if (hasPicture)
        ui->label_delete_jieshao_tupian->installEventFilter(this);
    else
        ui->label_delete_jieshao_tupian->removeEventFilter(this);
    const bool hasAudio = WordMedia::showAudioName(ui->label_upload_voice, WordMedia::folder(kKey, 3), data.vol,
                                                   kAudioFilled, WordLooks::uploadVoice());
    ui->label_delete_voice->setVisible(hasAudio);
    if (hasAudio)
        ui->label_delete_voice->installEventFilter(this);
    else
        ui->label_delete_voice->removeEventFilter(this);
    // The side is the one the page's folder says; reading the page switches no folder.
    if (right) {
        setSides(1);
        m_iTuPianIndex = 1;
    } else {
        setSides(2);
        m_iTuPianIndex = 2;
    }
}

// Only logs. The text needs no storing, because getShengZiShuXieInfo reads it from the field.
void CShengZiShuXieDialog::textEditedSlot(QString strText)
{
    qDebug() << "strText:" << strText;
}

void CShengZiShuXieDialog::editFinishedSlot()
{
}
