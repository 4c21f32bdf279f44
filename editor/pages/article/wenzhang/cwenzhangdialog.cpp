/*
 * Edits an article page as rich text and turns it into the page's data file and back. Loading
 * reads the file into member records, converts their stored HTML to edit form and fills three
 * heading boxes and a body box; saving walks the boxes again, rebuilds the records and hands them
 * to WenZhangPageFile. The pop-ups live in a global list shared with the pop-up dialog, while the
 * text carries only numbered mark pictures. The current box comes from toolFocus(), and an
 * importing flag keeps cursor moves made by the program from opening pop-ups.
 */
#include "cwenzhangdialog.h"
#include "ui_cwenzhangdialog.h"

#include "articlefiles.h"
#include "articleresources.h"
#include "articletext.h"
#include "cmethodjiexi.h"
#include "cwenzhangtankuangdialog.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "mediafilecopy.h"
#include "mediatargettable.h"
#include "pagetextedit.h"
#include "pagetextconverter.h"
#include "popupmark.h"
#include "tankuangbook.h"
#include "tooltextfocus.h"
#include "wenzhangpagefile.h"
#include "picturelabel.h"

#include <QDebug>
#include <QEvent>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextFragment>
#include <QTextImageFormat>

namespace {

const QString kMarkPicture = QStringLiteral(":/mubanpic/resource/image/mubanpic/tankuang_n.png");
const QString kUploadLook = QStringLiteral("border-image: url(:/main/resource/image/main/upload_image.png);");
const QString kDeleteLook = QStringLiteral(
    "QLabel{image: url(:/main/resource/image/main/close image_n.png);}QLabel:hover{image: "
    "url(:/main/resource/image/main/close image_s.png);border-radius:0px;}");

const QString kLessonLeft = QStringLiteral("border-image: url(:/shengziciyu/resource/image/shengziciyu/zuoduiqi_hover.png);");
const QString kLessonCentre = QStringLiteral(
    "#label_juzhongduiqi{border-image: url(:/shengziciyu/resource/image/shengziciyu/juzhongduiqi_normal.png);}"
    "#label_juzhongduiqi:hover{border-image: url(:/shengziciyu/resource/image/shengziciyu/juzhongduiqi_hover.png);}");
const QString kPoemLeft = QStringLiteral(
    "#label_zuoduiqi{border-image: url(:/shengziciyu/resource/image/shengziciyu/zuoduiqi_normal.png);}"
    "#label_zuoduiqi:hover{border-image: url(:/shengziciyu/resource/image/shengziciyu/zuoduiqi_hover.png);}");
const QString kPoemCentre =
    QStringLiteral("#label_juzhongduiqi{border-image: url(:/shengziciyu/resource/image/shengziciyu/juzhongduiqi_hover.png);}");

// The selection HTML of a block's text (without its separator); "" for an empty block.
QString blockSelectionHtml(const QTextBlock &block)
{
    // A block's length counts its separator, so an empty block has length 1.
    if (block.length() <= 1)
        return QString();
    QTextCursor cursor(block);
    cursor.setPosition(block.position());
    // The - 1 leaves the separator out: "abc" at position 10 has length 4, and the selection runs
    // from 10 to 13.
    cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
    return cursor.selection().toHtml();
}

// The file a picture block shows: a picture of the box with a size (the window's picture tool
// and the loader give it 50 x 50); "" when the block has none.
QString sizedPicture(const QTextBlock &block)
{
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (!fragment.isValid() || !fragment.charFormat().isImageFormat())
            continue;
        const QTextImageFormat image = fragment.charFormat().toImageFormat();
        // Two signs tell a page picture from a pop-up mark: a mark is inserted without a width and
        // its name is a resource path starting with a colon. A picture inserted without a width
        // would be taken for text.
        if (image.width() > 0 && !image.name().startsWith(QLatin1Char(':')))
            return image.name();
    }
    return QString();
}

QString pageRoot()
{
    // Joins the open page's place to its folder, as in project/vemoyw/html/12/3/ followed by p1.
    // deleteBackImg() uses it as the border outside which no file is removed.
    const MediaTargetTable::Place place = MediaTargetTable::openPage();
    return place.project + QStringLiteral("/vemoyw/html/") + QString::number(place.keWenId) + QLatin1Char('/')
           + QString::number(place.lanMuId) + QLatin1Char('/') + place.p1;
}

} // namespace

// setupUi() has to run before anything touches the boxes and labels. The delete label gets no
// event filter here, because it reacts only while a background is shown. The pop-up dialog is
// created without a parent, so the destructor has to delete it.
CWenZhangDialog::CWenZhangDialog(QWidget *parent)
    : CPageEditorBase(parent)
    , ui(new Ui::CWenZhangDialog)
{
    initArticleResources();
    ui->setupUi(this);
    setObjectName(QStringLiteral("CWenZhangDialog"));
    ui->label_delete_upload->hide();
    ui->label_upload->installEventFilter(this);
    ui->label_zuoduiqi->installEventFilter(this);
    ui->label_juzhongduiqi->installEventFilter(this);
    m_iNeiRongMuBan = 1;
    for (QTextEdit *box : {ui->textEdit_dabiaoti, ui->textEdit_fubiaoti, ui->textEdit_zuozhe, ui->textEdit_zhengwen}) {
        toolFocus()->addBox(box);
        connect(box, &QTextEdit::selectionChanged, this, &CWenZhangDialog::editSelectionChanged);
        connect(box, &QTextEdit::cursorPositionChanged, this, &CWenZhangDialog::cursorPositonChangedZheng);
    }
    toolFocus()->watch(ui->lineEdit);
    m_tanKuangDialog = new CWenZhangTanKuangDialog();
    // The book gets the address of the global list, not a copy, so it works on the same list that
    // loading replaces and saving writes.
    m_popupBook = std::make_unique<TanKuangBook>(
        &g_wenZhangTanKuangList, QStringLiteral("wenzhangTanKuang"),
        QList<PageTextEdit *>{ui->textEdit_dabiaoti, ui->textEdit_fubiaoti, ui->textEdit_zuozhe, ui->textEdit_zhengwen});
}

CWenZhangDialog::~CWenZhangDialog()
{
    delete m_tanKuangDialog;
    delete ui;
}

CPageEditorBase::TextTools CWenZhangDialog::textTools() const
{
    TextTools tools = RedTools | UnderlineTool | PinYinTool | DotTool | PopUpTool | PictureBlockTool | ShapeMarkTool
                      | ImportTextTool | PlaceholderTool | ToneTool | PasteTool;
    // Blanks and check boxes are offered on pages of other kinds only; the answer therefore
    // depends on the page loaded at the time of the call.
    if (loadedPageKey() != QLatin1String("ydSpoken"))
        tools |= UnderlineBlankTool | CheckBoxTool;
    return tools;
}

QString CWenZhangDialog::textToolKey(TextTool tool) const
{
    switch (tool) {
    case ToneTool:
    case RedTools:
    case UnderlineTool:
    case PasteTool:
        return QStringLiteral("wenzhang");
    case DotTool:
        return QStringLiteral("yuanDianWenZhang");
    case PictureBlockTool:
        return QStringLiteral("blockTuPian");
    default:
        return QString();
    }
}

// Placeholder, blank and check box tools first take over the box and selection of this moment, and
// pasting takes the current box. The other tools work on the box of the last selection change,
// which can be null.
QTextEdit *CWenZhangDialog::toolTextEdit(TextTool tool)
{
    switch (tool) {
    case PlaceholderTool:
    case UnderlineBlankTool:
    case CheckBoxTool:
        editSelectionChanged();
        return m_selectTextEdit.data();
    case PasteTool:
        textEditFocusIn();
        return m_currentTextEdit.data();
    default:
        return m_selectTextEdit.data();
    }
}

// The box of the last selection comes first; the current box is only the fallback when no
// selection has been noted yet.
QTextEdit *CWenZhangDialog::currentTextEdit() const
{
    return m_selectTextEdit ? m_selectTextEdit.data() : m_currentTextEdit.data();
}

QString CWenZhangDialog::selectedText() const
{
    return m_strSelectedText;
}

void CWenZhangDialog::insertPopUpMark()
{
    addTanKuangWenZhang();
}

// Replaces the main heading and the body outright; the second heading and the author box keep what
// they hold. The lesson's name stands in when the text has no title.
void CWenZhangDialog::importText(const struKeWenZiLiao &text)
{
    ui->textEdit_dabiaoti->setPlainText(text.title.isEmpty() ? text.kw_name : text.title);
    ui->textEdit_zhengwen->setPlainText(ArticleText::importedText(text.Content));
}

QList<MediaTarget> CWenZhangDialog::mediaTargets() const
{
    // The method is const but a target takes a pointer that can be changed, hence the cast.
    return {{QStringLiteral("wenzhang"), const_cast<CWenZhangDialog *>(this)},
            {QStringLiteral("wenzhangTanKuang"), m_tanKuangDialog}};
}

QString CWenZhangDialog::pictureFolder()
{
    return ArticleFiles::mediaFolder(QStringLiteral("wenzhang"));
}

QString CWenZhangDialog::backgroundFolder()
{
    // The background lies in the course variant's picture folder, as the pop-ups' pictures do.
    return ArticleFiles::mediaFolder(QStringLiteral("wenzhangTanKuang"));
}

void CWenZhangDialog::resetPage()
{
    InitWenZhangDialog();
}

void CWenZhangDialog::InitWenZhangDialog()
{
    ui->widget_backImg->setVisible(iMuBanType == 1);
}

void CWenZhangDialog::loadPage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    importWenZhangValue(dataFile);
}

void CWenZhangDialog::savePage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    setWenZhangValue(dataFile);
}

void CWenZhangDialog::textEditFocusIn()
{
    m_currentTextEdit = toolFocus()->box();
}

// Keeps the selected text as plain text for selectedText(). With no box the text noted last stays
// as it is.
void CWenZhangDialog::editSelectionChanged()
{
    m_selectTextEdit = toolFocus()->box();
    if (m_selectTextEdit)
        m_strSelectedText = m_selectTextEdit->textCursor().selection().toPlainText();
}

// An empty name means no background and brings back the upload picture. Path and name are stored
// together, since deleting needs the path and saving writes the name. The filter on the delete
// label follows its visibility, so a click counts only while there is something to delete.
void CWenZhangDialog::showBackground(const QString &path, const QString &name)
{
    m_strBgPath = path;
    m_strBgImage = name;
    if (name.isEmpty()) {
        ui->label_upload->setStyleSheet(
            QStringLiteral("border-image: url(:/main/resource/image/main/upload_image.png);border-radius:0px;"));
        ui->label_delete_upload->removeEventFilter(this);
        ui->label_delete_upload->hide();
        return;
    }
    PictureLabel::setStyleSheet(ui->label_upload, QStringLiteral("border-image:url(%1);border-radius:0px;").arg(path));
    ui->label_delete_upload->setStyleSheet(kDeleteLook);
    ui->label_delete_upload->show();
    ui->label_delete_upload->installEventFilter(this);
}

void CWenZhangDialog::importFileSucceed(QString strFilePath)
{
    const QString name = QFileInfo(strFilePath).fileName();
    // Accepts a file only when the page's picture folder gives exactly this path for the file's
    // name. A file of the same name in another folder is refused, and the background shown before
    // stays.
    if (strFilePath.isEmpty() || ArticleFiles::pictureIn(pictureFolder(), name) != strFilePath) {
        qWarning() << "background outside the page's folder:" << strFilePath;
        return;
    }
    m_strBgPath = strFilePath;
    m_strBgImage = name;
    PictureLabel::setStyleSheet(ui->label_upload, QStringLiteral("border-image: url(%1)").arg(strFilePath));
    ui->label_upload->setText(QString());
    ui->label_delete_upload->setStyleSheet(kDeleteLook);
    ui->label_delete_upload->show();
    ui->label_delete_upload->installEventFilter(this);
}

void CWenZhangDialog::deleteBackImg()
{
    ui->label_upload->setStyleSheet(kUploadLook);
    // The file goes at once, but only from the page's own folders.
    if (!m_strBgPath.isEmpty())
        ArticleFiles::removeInside(pageRoot(), m_strBgPath);
    m_strBgPath.clear();
    m_strBgImage.clear();
    ui->label_delete_upload->hide();
    ui->label_delete_upload->removeEventFilter(this);
}

// Sets the variant number and the look of the two buttons, nothing on disk: 2 is the poem, any
// other value the lesson. Loading uses it directly; a user's choice goes through switchVariant().
void CWenZhangDialog::showVariant(int muBan)
{
    m_iNeiRongMuBan = muBan;
    ui->label_zuoduiqi->setStyleSheet(muBan == 2 ? kPoemLeft : kLessonLeft);
    ui->label_juzhongduiqi->setStyleSheet(muBan == 2 ? kPoemCentre : kLessonCentre);
}

void CWenZhangDialog::switchVariant(int muBan)
{
    // The variant shown is the page's: choosing it again moves nothing (a page kept in a
    // folder of another form stays where the course files have it).
    if (muBan == m_iNeiRongMuBan)
        return;
    // The form is the first folder level and the variant the second: iMuBanType 1 with muBan 2
    // gives /spoken/gushi/, another type with muBan 1 gives /ydSpoken/kewen/.
    const QString family = iMuBanType == 1 ? QStringLiteral("/spoken/") : QStringLiteral("/ydSpoken/");
    const QString folder = family + (muBan == 2 ? QStringLiteral("gushi/") : QStringLiteral("kewen/"));
    // The buttons change only after the move succeeded, so the variant shown and the page's folder
    // stay in step.
    if (movePageFolder(folder, muBan))
        showVariant(muBan);
}

void CWenZhangDialog::addTanKuangWenZhang()
{
    // -1 stands for a new pop-up, both for the dialog and in m_iCurTanKuangIndex, where it makes
    // wenZhangJieShiSlot() look up the number.
    m_tanKuangDialog->InitDialog(-1);
    m_iCurTanKuangIndex = -1;
    // Only a pop-up saved gets its mark, as it is saved: an ending saves the page from inside the
    // pop-up's loop.
    const QMetaObject::Connection marking =
        connect(m_tanKuangDialog, &QDialog::accepted, this, &CWenZhangDialog::wenZhangJieShiSlot);
    DialogRunner::exec(m_tanKuangDialog);
    // The same dialog also opens existing pop-ups from cursorPositonChangedZheng(). A connection
    // left behind would insert another mark when one of those is accepted, and two marks after the
    // next new pop-up.
    disconnect(marking);
}

void CWenZhangDialog::wenZhangJieShiSlot()
{
    // The pop-up editor has just given the new pop-up the greatest number.
    m_tanKuangList = g_wenZhangTanKuangList;
    // With pop-ups 1, 2 and 5 in the list the new one is 5. The count of entries would give 3,
    // which is wrong as soon as one has been deleted.
    int greatest = 0;
    for (const struTanKuangInfo &popup : m_tanKuangList)
        greatest = qMax(greatest, popup.dataIndex);
    const int number = m_iCurTanKuangIndex >= 0 ? m_iCurTanKuangIndex : greatest;
    const QString html = QStringLiteral("<img src = '%1' id=\"%2\"/>").arg(kMarkPicture).arg(number);
    textEditFocusIn();
    QTextEdit *box = m_currentTextEdit.data();
    if (!box)
        return;
    // Inserting the picture moves the cursor to just behind the new mark, which is where
    // cursorPositonChangedZheng() would open the pop-up. The flag has to stay set until the cursor
    // is back in the box.
    m_bImporting = true;
    m_textCursor = box->textCursor();
    m_textCursor.insertHtml(html);
    box->setTextCursor(m_textCursor);
    m_bImporting = false;
}

// Opens a pop-up when the cursor comes to stand behind its mark. The current box is noted even
// when the move is then ignored, so later insertions find it.
void CWenZhangDialog::cursorPositonChangedZheng()
{
    textEditFocusIn();
    QTextEdit *box = m_currentTextEdit.data();
    // A cursor the program moved (a load, a mark inserted, a paste going in) opens nothing.
    const auto *moved = qobject_cast<const PageTextEdit *>(sender());
    if (!box || m_bImporting || (moved && moved->isPasting()))
        return;
    m_textCursor = box->textCursor();
    int number = 0;
    if (!PopupMark::numberBefore(m_textCursor, &number))
        return;
    m_iCurTanKuangIndex = number;
    m_tanKuangDialog->InitDialog(number);
    DialogRunner::exec(m_tanKuangDialog);
}

// Takes only the first block of the box; a heading has one paragraph. The tag goes into the
// conversion, and double quotes become single ones, the quoting that the stored content uses.
// Icons and picture left from a loaded page are cleared, and the alignment is always center.
void CWenZhangDialog::headingValue(QTextEdit *box, const QString &tag, struWenZhangInfo &target)
{
    const QTextBlock first = box->document()->firstBlock();
    const QString html = blockSelectionHtml(first);
    CMethodJieXi::writeSystemLog(QStringLiteral("blockText:") + first.text() + QStringLiteral("\n--html:") + html);
    QString content = PageTextConverter::wenZhangTextToHtml(WenZhangPageFile::cleanedBlockHtml(html, false), tag);
    content.replace(QLatin1Char('"'), QLatin1Char('\''));
    target.align = QStringLiteral("center");
    target.content = content;
    target.iconTxt.clear();
    target.img.clear();
}

void CWenZhangDialog::getDaBiaoTiValue()
{
    headingValue(ui->textEdit_dabiaoti, QStringLiteral("h1"), m_h1Info);
}

void CWenZhangDialog::getFuBiaoTiValue()
{
    headingValue(ui->textEdit_fubiaoti, QStringLiteral("h2"), m_h2Info);
}

void CWenZhangDialog::getZuoZheValue()
{
    headingValue(ui->textEdit_zuozhe, QStringLiteral("h3"), m_h3Info);
}

void CWenZhangDialog::getZhengWenValue()
{
    // The list is built anew on each call, so it holds what the boxes show now and nothing from
    // the load or an earlier save.
    m_wenZhangInfoList.clear();
    getDaBiaoTiValue();
    getFuBiaoTiValue();
    getZuoZheValue();
    QTextDocument *document = ui->textEdit_zhengwen->document();
    for (int i = 0; i < document->blockCount(); ++i) {
        const QTextBlock block = document->findBlockByNumber(i);
        struWenZhangInfo info;
        // A block with a sized picture is stored as that picture alone. If the file name is not a
        // bare one, the whole block is left out.
        const QString picture = sizedPicture(block);
        if (!picture.isEmpty()) {
            // A picture block: its file name and the position the window's combo box shows.
            const QString name = QFileInfo(picture).fileName();
            CMethodJieXi::writeSystemLog(QStringLiteral("htmlImg--=:") + picture + name);
            if (!MediaFileCopy::isBareFileName(name))
                continue;
            info.content = name;
            const char *const positions[] = {"left", "center", "right"};
            // A filled align is what marks an entry as a picture when the page is loaded again;
            // text entries leave it empty. Index 0, 1 or 2 gives left, center or right. Any other
            // index gives no alignment, and the block is handled as text below.
            info.align = iWeiZhiIndex >= 0 && iWeiZhiIndex <= 2 ? QLatin1String(positions[iWeiZhiIndex]) : QString();
            if (!info.align.isEmpty()) {
                m_wenZhangInfoList << info;
                continue;
            }
        }
        const QString html = blockSelectionHtml(block);
        CMethodJieXi::writeSystemLog(QStringLiteral("blockText:") + block.text() + QStringLiteral("\n--html:") + html);
        QString content = PageTextConverter::wenZhangTextToHtml(WenZhangPageFile::cleanedBlockHtml(html, true),
                                                                QString::number(i));
        content.replace(QLatin1Char('"'), QLatin1Char('\''));
        // Starts over because a picture block without an alignment arrives here with its file name
        // already in content.
        info = struWenZhangInfo();
        if (content.startsWith(QLatin1String("<img"))) {
            // A text led by a shape.
            const int end = content.indexOf(QLatin1String("/>"));
            // Splits the leading picture from the text: what follows the last slash before "/>"
            // goes into img, and what follows "/>" stays as content. Without a closing "/>" the
            // content is kept whole and img stays empty. Loading puts the two together again
            // through shapePicture().
            if (end >= 0) {
                const QString tag = content.left(end);
                info.img = tag.mid(tag.lastIndexOf(QLatin1Char('/')) + 1);
                content = content.mid(end + 2);
            }
        }
        info.content = content;
        m_wenZhangInfoList << info;
    }
}

void CWenZhangDialog::setWenZhangValue(QString strJsonDir)
{
    // Has to come first: the headings and blocks copied below are filled only by this call.
    getZhengWenValue();
    WenZhangPageFile::Page page;
    page.h1 = m_h1Info;
    page.h2 = m_h2Info;
    page.h3 = m_h3Info;
    page.blocks = m_wenZhangInfoList;
    page.popups = g_wenZhangTanKuangList;
    // The upload button's own picture stands for "no background" and must not get into the file as
    // a picture name.
    page.bg = m_strBgImage.contains(QLatin1String("upload_image.png")) ? QString() : m_strBgImage;
    page.footer = ui->lineEdit->text();
    writePageData(strJsonDir, WenZhangPageFile::write(page));
}

void CWenZhangDialog::importWenZhangValue(QString strJsonDir)
{
    m_currentTextEdit = ui->textEdit_zhengwen;
    const QString pictures = pictureFolder();
    const WenZhangPageFile::Page page = WenZhangPageFile::read(readPageData(strJsonDir));
    if (page.refusedPictures > 0)
        CMethodJieXi::writeSystemLog(QStringLiteral("article pictures that are no file name left out: %1 (%2)")
                                         .arg(page.refusedPictures)
                                         .arg(strJsonDir));
    m_h1Info = page.h1;
    m_h2Info = page.h2;
    m_h3Info = page.h3;
    m_h1Info.content = WenZhangPageFile::contentToEdit(page.h1.content, QStringLiteral("h1"));
    m_h2Info.content = WenZhangPageFile::contentToEdit(page.h2.content, QStringLiteral("h2"));
    m_h3Info.content = WenZhangPageFile::contentToEdit(page.h3.content, QStringLiteral("h3"));
    m_tanKuangList = page.popups;
    m_wenZhangInfoList.clear();
    // Everything up to the end of the load changes text and moves cursors; without the flag a
    // loaded mark could open its pop-up in the middle of loading.
    m_bImporting = true;
    for (struWenZhangInfo block : page.blocks) {
        if (block.align.isEmpty()) {
            // An empty align means text, which is converted to edit form. A picture entry holds a
            // bare file name and must stay as it is to be found again.
            block.content = WenZhangPageFile::contentToEdit(block.content, QString());
        } else {
            // Turns the stored word into the combo box index: left is 0, right is 2, and any other
            // filled value counts as center, 1.
            iWeiZhiIndex = block.align == QLatin1String("left") ? 0 : block.align == QLatin1String("right") ? 2 : 1;
        }
        m_wenZhangInfoList << block;
    }
    if (page.bg.isEmpty())
        showBackground(QString(), QString());
    else
        showBackground(ArticleFiles::pictureIn(backgroundFolder(), page.bg), page.bg);
    ui->lineEdit->clear();
    if (!page.footer.isEmpty())
        ui->lineEdit->setText(page.footer);
    // Saving writes the global list, so it has to take over the loaded pop-ups; otherwise the next
    // save would store those of the page opened before.
    g_wenZhangTanKuangList = m_tanKuangList;

    for (QTextEdit *box : {ui->textEdit_dabiaoti, ui->textEdit_fubiaoti, ui->textEdit_zuozhe, ui->textEdit_zhengwen})
        box->setPlainText(QString());

    // The variant is the one the page's folder says; reading the page moves it nowhere.
    const bool poem = strJsonDir.contains(QLatin1String("/spoken/gushi/"))
                      || strJsonDir.contains(QLatin1String("/ydSpoken/gushi/"));
    showVariant(poem ? 2 : 1);

    ui->textEdit_dabiaoti->setHtml(m_h1Info.content);
    ui->textEdit_fubiaoti->setHtml(m_h2Info.content);
    ui->textEdit_zuozhe->setHtml(m_h3Info.content);

    QTextCursor cursor = ui->textEdit_zhengwen->textCursor();
    for (int i = 0; i < m_wenZhangInfoList.size(); ++i) {
        const struWenZhangInfo &block = m_wenZhangInfoList.at(i);
        bool inserted = false;
        if (!block.align.isEmpty()) {
            const QString path = ArticleFiles::pictureIn(pictures, block.content);
            // A picture that can't be found in the folder adds nothing to the body, not even a
            // paragraph.
            if (!path.isEmpty()) {
                QTextImageFormat image;
                image.setName(path);
                // The size is more than looks: sizedPicture() recognises page pictures by their
                // width when the page is saved.
                image.setWidth(50);
                image.setHeight(50);
                cursor.insertImage(image);
                inserted = true;
            }
        } else {
            QString text = block.content;
            // This has to come before the removal below, which looks for the pinyin tag with style
            // in place of class. A character in such a tag, followed by <i>zi</i> and the closing
            // tag, ends up as the character with (zi) behind it.
            text = ArticleText::replaceInTags(text, QStringLiteral("class"), QStringLiteral("style"));
            text = ArticleText::replaceInTags(text, QStringLiteral("text_line"), QStringLiteral("text-decoration: underline;"));
            text = ArticleText::replaceInTags(text, QStringLiteral("main-color"), QStringLiteral("color:#ff0000;"));
            text.remove(QStringLiteral("<a href='javascript:;' style='font_py'>"));
            text.remove(QStringLiteral("</a>"));
            text.replace(QStringLiteral("<i>"), QStringLiteral("("));
            text.replace(QStringLiteral("</i>"), QStringLiteral(")"));
            const QString html = WenZhangPageFile::shapePicture(block.img) + text;
            cursor.insertHtml(html);
            inserted = !html.isEmpty();
        }
        // A new paragraph starts only after an entry that put something in and only if another
        // follows. With a text, a missing picture and a text, the body gets two paragraphs,
        // without an empty one between them.
        if (i + 1 < m_wenZhangInfoList.size() && inserted)
            cursor.insertBlock();
    }
    m_bImporting = false;
}

bool CWenZhangDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Labels have no click signal, so presses are caught here and told apart by object name. The
    // event still goes on to the base class, whose answer decides whether it is consumed.
    if (event->type() == QEvent::MouseButtonPress) {
        const QString name = watched->objectName();
        if (name == QLatin1String("label_upload")) {
            requestMediaFile(name, QStringLiteral("wenzhang"), 1, 0);
        } else if (name == QLatin1String("label_delete_upload")) {
            deleteBackImg();
        } else if (name == QLatin1String("label_zuoduiqi")) {
            switchVariant(1);
        } else if (name == QLatin1String("label_juzhongduiqi")) {
            switchVariant(2);
        }
    }
    return CPageEditorBase::eventFilter(watched, event);
}
