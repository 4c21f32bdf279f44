/*
 * Edits a fill-in text in which an answer is blue text followed by a picture, and a pop-up is a
 * picture whose id is its number. The document holds just those numbers; the pop-up contents are
 * in g_tanKuangInfoList, which a load replaces with the page's own list. Loading converts each
 * stored block and inserts it into the text box, and saving exports each paragraph as HTML, cleans
 * and converts it, and attaches the pop-ups it mentions. bInserting is set around insertions made
 * by the program, so that the cursor slot does not take them for a click on a mark.
 */
#include "ctiankongtwodialog.h"
#include "ui_ctiankongtwodialog.h"

#include "cmethodjiexi.h"
#include "ctiankongtwotankuangdialog.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "exerciseresources.h"
#include "fillinpagefile.h"
#include "pagetextconverter.h"
#include "popupmark.h"
#include "tankuangbook.h"
#include "tankuanglist.h"
#include "picturelabel.h"
#include "tooltextfocus.h"

#include <QDebug>
#include <QEvent>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace {

const QString kPopupPicture = QStringLiteral(":/mubanpic/resource/image/mubanpic/tankuang_n.png");
const QString kAnswerPicture = QStringLiteral(":/mubanpic/resource/image/mubanpic/tkDaAn.png");

// The block's exported HTML, cleaned into the form the converters take.
QString cleanedBlockHtml(QString html)
{
    html.remove(QStringLiteral("font-size:12pt;"));
    // Each pass cuts one declaration from its name through its semicolon, which is why the length
    // is end - at + 1. The loop ends when no further one is found.
    for (;;) {
        const int at = html.indexOf(QStringLiteral("font-family:"));
        if (at <= 0)
            break;
        const int end = html.indexOf(QLatin1Char(';'), at);
        if (end < 0)
            break;   // an unended declaration ends the clean-up rather than the loop
        html.remove(at, end - at + 1);
    }
    // Qt encloses the exported selection in these two markers. The opening one is 20 characters
    // long, so the cut starts right behind it; if the markers are absent or out of order the whole
    // text is kept.
    const int start = html.indexOf(QStringLiteral("<!--StartFragment-->"));
    const int stop = html.indexOf(QStringLiteral("<!--EndFragment-->"));
    if (start >= 0 && stop > start)
        html = html.mid(start + 20, stop - start - 20);
    // Renaming the attribute turns the declarations that follow into class names: style="
    // text-decoration: underline;" ends up as class=' underline'.
    html.replace(QStringLiteral("style"), QStringLiteral("class"));
    html.replace(QStringLiteral("text-decoration: underline;"), QStringLiteral("underline"));
    html.replace(QStringLiteral("color: #ff0000;"), QStringLiteral("main-color"));
    html.replace(QLatin1Char('"'), QLatin1Char('\''));
    return html;
}

} // namespace

CTianKongTwoDialog::CTianKongTwoDialog(QWidget *parent)
    : CPageEditorBase(parent)
    , ui(new Ui::CTianKongTwoDialog)
    , textFont(QStringLiteral("微软雅黑"), 14)
{
    initExerciseResources();
    ui->setupUi(this);
    connect(ui->textEdit_zhengwen, &QTextEdit::selectionChanged, this, &CTianKongTwoDialog::editSelectionChanged);
    connect(ui->textEdit_zhengwen, &QTextEdit::cursorPositionChanged, this,
            &CTianKongTwoDialog::cursorPositonChangedZheng);
    ui->label_clear_geshi->installEventFilter(this);
    ui->label_upload->installEventFilter(this);
    ui->label_daan->installEventFilter(this);
    ui->textEdit_zhengwen->installEventFilter(this);
    // Registers the box with the tool focus, whose box() later names the text box the tools work
    // on.
    toolFocus()->addBox(ui->textEdit_zhengwen);
    ui->label_delete_upload->hide();
    // Created without a parent, so the destructor has to delete it.
    m_tanKuangDialog = new CTianKongTwoTanKuangDialog();
    // The book gets the address of the global list, not a copy, so it works on the same pop-ups as
    // the slots below.
    m_popupBook = std::make_unique<TanKuangBook>(&g_tanKuangInfoList, QStringLiteral("wNull1"),
                                                 QList<PageTextEdit *>{ui->textEdit_zhengwen});
    // The background strip and the form's own clear-format label are switched off.
    ui->label_error->hide();
    ui->widget_3->hide();
    ui->label_clear_geshi->hide();
}

CTianKongTwoDialog::~CTianKongTwoDialog()
{
    delete m_tanKuangDialog;
    delete ui;
}

CPageEditorBase::TextTools CTianKongTwoDialog::textTools() const
{
    return PinYinTool | DotTool | ToneTool | PlaceholderTool | PasteTool | PopUpTool;
}

QString CTianKongTwoDialog::textToolKey(TextTool tool) const
{
    switch (tool) {
    case ToneTool: return QStringLiteral("wNull1");
    case DotTool: return QStringLiteral("yuanDianTianKongTwo");
    case PasteTool: return QStringLiteral("tiankongtwo");
    default: return QString();
    }
}

QTextEdit *CTianKongTwoDialog::toolTextEdit(TextTool tool)
{
    // The space placeholder and paste run the focus routine first.
    if (tool == PlaceholderTool || tool == PasteTool)
        textEditFocusIn();
    // For the other tools this is the box remembered last, which is null until a selection, a
    // cursor move or an insertion has set it.
    return currentTextEdit();
}

QList<MediaTarget> CTianKongTwoDialog::mediaTargets() const
{
    return {{QStringLiteral("wNull1"), const_cast<CTianKongTwoDialog *>(this)}};
}

void CTianKongTwoDialog::insertPopUpMark()
{
    tianKongJieShiSlot();
}

QTextEdit *CTianKongTwoDialog::currentTextEdit() const
{
    return m_currentTextEdit.data();
}

QString CTianKongTwoDialog::selectedText() const
{
    return strSelectedText;
}

QTextEdit *CTianKongTwoDialog::textEdit() const
{
    return ui->textEdit_zhengwen;
}

void CTianKongTwoDialog::loadPage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    importTianKongTwoValue(dataFile);
}

void CTianKongTwoDialog::savePage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    setTianKongTwoValue(dataFile);
}

void CTianKongTwoDialog::textEditFocusIn()
{
    m_currentTextEdit = toolFocus()->box();
}

// Keeps the selection as plain text for insertDaAnMark and selectedText(). When a selection is
// dropped the signal comes again and the stored text becomes empty.
void CTianKongTwoDialog::editSelectionChanged()
{
    m_currentTextEdit = toolFocus()->box();
    if (m_currentTextEdit)
        strSelectedText = m_currentTextEdit->textCursor().selection().toPlainText();
}

// Turns the selected words into an answer: selecting "cat" leaves a blue "cat" followed by the
// answer picture. With nothing selected, the picture alone appears.
void CTianKongTwoDialog::insertDaAnMark()
{
    tianKongJieShiList = g_tanKuangInfoList;
    m_currentTextEdit = ui->textEdit_zhengwen;
    // The selection is text: its "<" and "&" stay characters.
    const QString picture = QStringLiteral("<img src = '%1' />").arg(kAnswerPicture);
    const QString html = QStringLiteral("<span style='color:#0000ff;'>%1</span>").arg(strSelectedText.toHtmlEscaped())
                         + picture;
    qDebug() << "strImageStyle:" << picture;
    bInserting = true;
    // A copy of the box's cursor still carries its selection, and insertHtml replaces that
    // selection, so the words are not doubled.
    workCursor = ui->textEdit_zhengwen->textCursor();
    workCursor.insertHtml(html);
    workCursor.removeSelectedText();
    bInserting = false;
}

// Inserts a pop-up mark under a new number and then opens the dialog for that number. The number
// in the picture's id is the only link between the text and the pop-up's entry in the list.
void CTianKongTwoDialog::tianKongJieShiSlot()
{
    m_currentTextEdit = ui->textEdit_zhengwen;
    tianKongJieShiList = g_tanKuangInfoList;
    const int number = TanKuangList::nextMarkNumber(tianKongJieShiList);
    qDebug() << "wenZhangJieShiSlot:" << tianKongJieShiList.size();
    const QString html = QStringLiteral("<img src = '%1' id=\"%2\"/>").arg(kPopupPicture).arg(number);
    textEditFocusIn();
    if (QTextEdit *edit = m_currentTextEdit.data()) {
        // The insertion leaves the cursor directly behind the new mark, where
        // cursorPositonChangedZheng would find it and open the dialog a first time before the call
        // below does.
        bInserting = true;
        workCursor = edit->textCursor();
        qDebug() << "iDuanLuo:dddd" << workCursor.blockNumber();
        workCursor.insertHtml(html);
    }
    bInserting = false;
    m_tanKuangDialog->showTanKuangInfo(number);
    DialogRunner::exec(m_tanKuangDialog);
}

// Opens a pop-up when the cursor comes to stand directly behind its mark, whether by mouse or by
// keyboard.
void CTianKongTwoDialog::cursorPositonChangedZheng()
{
    ui->label_error->hide();
    m_currentTextEdit = ui->textEdit_zhengwen;
    // A cursor the program moved (a mark inserted, a paste going in) opens nothing.
    if (bInserting || ui->textEdit_zhengwen->isPasting())
        return;
    workCursor = ui->textEdit_zhengwen->textCursor();
    int number = 0;
    // number means something only if this returns true; otherwise the cursor is behind ordinary
    // text and nothing opens.
    if (!PopupMark::numberBefore(workCursor, &number))
        return;
    m_tanKuangDialog->showTanKuangInfo(number);
    DialogRunner::exec(m_tanKuangDialog);
}

// Appends one entry per paragraph, empty ones included, to wenZhangInfoList. It does not clear the
// list, so the caller must.
void CTianKongTwoDialog::collectWenZhangInfo()
{
    QTextDocument *document = ui->textEdit_zhengwen->document();
    // One copy for the whole run, so each paragraph is resolved against the same list.
    const QList<struTanKuangInfo> popups = g_tanKuangInfoList;
    for (int n = 0; n < document->blockCount(); ++n) {
        const QTextBlock block = document->findBlockByNumber(n);
        if (!block.isValid() || block.position() < 0)
            break;
        QTextCursor cursor(document);
        cursor.setPosition(block.position());
        // A block's length counts its paragraph separator, which must stay out of the selection:
        // "abc" at position 10 has length 4, so the selection runs from 10 to 13.
        cursor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        const QString html = cursor.selection().toHtml();
        CMethodJieXi::writeSystemLog(QStringLiteral("blockText:") + block.text() + QStringLiteral("\n--html:") + html);
        QString page = cleanedBlockHtml(html);
        qDebug() << "replaceHtml:" << page;
        page = PageTextConverter::zhanWeiFuToHtml(page);
        // The first part of the result holds the marks found in this paragraph, the second its
        // converted text. The paragraph number goes in as text.
        const QPair<QStringList, QString> converted =
            PageTextConverter::tianKongTwoTextToHtml(page, QString::number(n), popups);
        struWenZhangInfo info;
        info.content = converted.second;
        // Repeated after the conversion, because the converter's result may contain double quotes
        // again.
        info.content.replace(QLatin1Char('"'), QLatin1Char('\''));
        for (const QString &mark : converted.first) {
            // A mark with no entry in the list adds nothing here, though its converted text stays
            // in content.
            const int at = TanKuangList::firstIndexOf(popups, mark);
            if (at >= 0)
                info.iconTxt << popups.at(at);
        }
        wenZhangInfoList << info;
        qDebug() << "blockText:" << page;
    }
}

void CTianKongTwoDialog::setTianKongTwoValue(QString strJsonDir)
{
    // The list still holds the blocks of the load or of the last save; without clearing, they
    // would be written once more in front of the current text.
    wenZhangInfoList.clear();
    collectWenZhangInfo();
    writePageData(strJsonDir, FillInPageFile::write(wenZhangInfoList));
}

void CTianKongTwoDialog::importTianKongTwoValue(QString strJsonDir)
{
    ui->label_error->hide();
    const FillInPageFile::Loaded loaded = FillInPageFile::read(readPageData(strJsonDir));
    if (loaded.refusedPictures > 0)
        CMethodJieXi::writeSystemLog(QStringLiteral("pop-up pictures that are no file name of the page left out: %1 (%2)")
                                         .arg(loaded.refusedPictures)
                                         .arg(strJsonDir));
    tianKongJieShiList.clear();
    wenZhangInfoList.clear();
    // Taken by value because the content is changed before the block is stored.
    for (struWenZhangInfo block : loaded.blocks) {
        block.content = PageTextConverter::htmlToZhanWeiFu(block.content);
        wenZhangInfoList << block;
    }
    tianKongJieShiList = loaded.popups;
    qDebug() << "dddddm_tianKongJieShiList:" << tianKongJieShiList.size();
    // The pop-ups are this page's: another page's never carry over.
    g_tanKuangInfoList = tianKongJieShiList;

    // Stays set through the whole filling, since each insertion moves the cursor and may leave it
    // directly behind a mark.
    bInserting = true;
    ui->textEdit_zhengwen->setPlainText(QString());
    QTextCursor cursor = ui->textEdit_zhengwen->textCursor();
    for (int i = 0; i < wenZhangInfoList.size(); ++i) {
        qDebug() << "wenZhangInfo:" << wenZhangInfoList.at(i).content;
        const QString text = PageTextConverter::tianKongTwoHtmlToText(wenZhangInfoList.at(i).content);
        cursor.insertHtml(text);
        // A new paragraph starts only between blocks, so the text gains no empty one at its end. A
        // block that converts to nothing starts none either: "A", "", "B" become the two
        // paragraphs "A" and "B".
        if (i + 1 < wenZhangInfoList.size() && !text.isEmpty())
            cursor.insertBlock();
    }
    // Done before bInserting is cleared: if the page ends in a pop-up mark, putting the cursor at
    // the end would otherwise open its dialog on loading.
    ui->textEdit_zhengwen->setTextCursor(cursor);
    bInserting = false;
}

void CTianKongTwoDialog::importFileSucceed(QString filePath, QString fileName)
{
    Q_UNUSED(fileName);
    strBgImage = filePath;
    PictureLabel::setStyleSheet(ui->label_upload, QStringLiteral("border-image: url(%1);border-radius:0px;").arg(filePath));
    ui->label_delete_upload->setStyleSheet(QStringLiteral(
        "QLabel{image: url(:/main/resource/image/main/close image_n.png);}QLabel:hover{image: "
        "url(:/main/resource/image/main/close image_s.png);border-radius:0px;}"));
    ui->label_delete_upload->show();
    // The delete label is watched only while a picture is shown; deleteBackgroundImage takes the
    // filter off again.
    ui->label_delete_upload->installEventFilter(this);
}

void CTianKongTwoDialog::deleteBackgroundImage()
{
    // The background is never stored (the strip is switched off): nothing is removed from disk.
    qDebug() << "strImageStyle:" << ui->label_upload->styleSheet();
    ui->label_upload->setStyleSheet(
        QStringLiteral("border-image: url(:/main/resource/image/main/upload_image.png);border-radius:0px;"));
    ui->label_delete_upload->hide();
    ui->label_delete_upload->removeEventFilter(this);
}

void CTianKongTwoDialog::clearTextFormat()
{
    // In percentage spacing 100 is the normal distance, so 120 adds a fifth of a character's width
    // behind each character.
    textFont.setLetterSpacing(QFont::PercentageSpacing, 120);
    QTextEdit *edit = ui->textEdit_zhengwen;
    // The text is rebuilt from plain text below, which would lose the answer and pop-up pictures.
    // A text with any picture is therefore left unchanged and the error label is shown until the
    // cursor next moves or a page is loaded.
    if (edit->toHtml().contains(QStringLiteral("<img"))) {
        ui->label_error->show();
        return;
    }
    // Read before clear() empties the box; this copy is what is put back at the end.
    const QString text = edit->toPlainText();
    edit->clear();
    edit->setFocus();
    edit->setFont(textFont);
    edit->selectAll();
    edit->setStyleSheet(QStringLiteral("color: rgb(130, 130, 130);"));
    QTextBlockFormat format;
    format.setLineHeight(35, QTextBlockFormat::FixedHeight);
    QTextCursor cursor = edit->textCursor();
    cursor.setBlockFormat(format);
    edit->setTextCursor(cursor);
    edit->setPlainText(text);
}

// Reacts to presses on the labels and passes each event on to the base class, including those of
// the text box, which has no branch here.
bool CTianKongTwoDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == ui->label_daan)
            insertDaAnMark();
        else if (watched == ui->label_upload)
            emit uploadResourceFileSignal(QStringLiteral("wNull1"), 1, 0);
        else if (watched == ui->label_delete_upload)
            deleteBackgroundImage();
        else if (watched == ui->label_clear_geshi)
            clearTextFormat();
    }
    return CPageEditorBase::eventFilter(watched, event);
}
