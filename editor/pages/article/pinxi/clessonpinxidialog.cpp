/*
 * Edits an annotated text in four boxes and moves it between them and the page's data. Loading
 * fills the boxes and the icon, underline and red-word records, kept both in members and in global
 * lists. A tool puts a numbered picture into the text, adds a record with that number to the
 * global list and opens the annotation pop-up, which looks the record up there. Setting the cursor
 * just behind such a picture opens the pop-up again. Saving combines the boxes' HTML with the
 * global lists, so a record must be in the global list before the pop-up opens or the page is
 * saved.
 */
#include "clessonpinxidialog.h"
#include "ui_clessonpinxidialog.h"

#include "articleresources.h"
#include "articletext.h"
#include "cmethodjiexi.h"
#include "cpinxijiexiinfodialog.h"
#include "dialogrunner.h"
#include "pagetextconverter.h"
#include "pagetextedit.h"
#include "pinxibook.h"
#include "pinxiconversion.h"
#include "pinxipagefile.h"
#include "tooltextfocus.h"

#include <QDebug>
#include <QEvent>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace {

// The eighteen icon kinds, by their tool labels' names.
const char *const kIconKinds[] = {"pinduan", "sikao", "jiaoliu", "tuozhan", "shiyi", "pinshi",
                                  "fandu", "ganzhi", "beisong", "lianxi", "shuoyishuo", "zuozhejianjie",
                                  "wenzhangticai", "xiezuobeijing", "zongjieguina", "siweidaotu", "tishi",
                                  "yuce"};

// Only the part after "label_" is looked up: label_sikao gives sikao, which is in the table, while
// label_gengduo gives gengduo, which is not, and so goes on to its own branch in eventFilter.
bool isIconLabel(const QString &name)
{
    if (!name.startsWith(QLatin1String("label_")))
        return false;
    const QString key = name.mid(6);
    for (const char *kind : kIconKinds) {
        if (key == QLatin1String(kind))
            return true;
    }
    return false;
}

// The "on" looks have a second picture for hovering, the "off" looks have one picture only;
// editSelectionChanged switches between them as a selection comes and goes.
const QString kZiciOn = QStringLiteral(
    "#label_zici{border-image: url(:/pinxi/resource/image/pinxi/zici_n.png);}#label_zici:hover{border-image: "
    "url(:/pinxi/resource/image/pinxi/zici_s.png);}");
const QString kPinjuOn = QStringLiteral(
    "#pushButton_pinju{border-image: url(:/pinxi/resource/image/pinxi/pinju_n.png);}#pushButton_pinju:hover{"
    "border-image: url(:/pinxi/resource/image/pinxi/pinju_s.png);}");
const QString kZiciOff = QStringLiteral("#label_zici{border-image: url(:/pinxi/resource/image/pinxi/zici_d.png);}");
const QString kPinjuOff = QStringLiteral("border-image: url(:/pinxi/resource/image/pinxi/pinju_d.png);");

// The number of the anchor in a selection's HTML ("<a name=" up to "></a>"); false without one.
bool anchorNumber(const QString &html, int *number)
{
    const int a = html.indexOf(QLatin1String("<a name="));
    const int e = a < 0 ? -1 : html.indexOf(QLatin1String("></a>"), a);
    if (a < 0 || e < 0)
        return false;
    // The 8 skipped characters are the searched opening text itself, so an anchor named 12 yields
    // its digits still in quotation marks. These are taken out because toInt fails on them; a name
    // that is no number gives false and the caller opens nothing.
    QString value = html.mid(a + 8, e - a - 8);
    value.remove(QLatin1Char('"'));
    value.remove(QLatin1Char('\''));
    bool ok = false;
    *number = value.toInt(&ok);
    return ok;
}

// From the last "style=" through the last double quotation mark, the one style given.
QString restyled(const QString &fragment, const QString &style)
{
    const int s = fragment.lastIndexOf(QLatin1String("style="));
    const int q = fragment.lastIndexOf(QLatin1Char('"'));
    // The empty result tells the caller that there is no style to replace; it then wraps the
    // escaped selected text in a span of its own.
    if (s <= 0 || q < s)
        return QString();
    QString out = fragment;
    // The closing quotation mark is part of the replaced range, hence the + 1: with "style=" at 6
    // and the last mark at 28, 23 characters go.
    out.replace(s, q - s + 1, QStringLiteral("style=\"") + style + QStringLiteral("\""));
    return out;
}

// A new mark's record, numbered after the page's others: into the page's list (global) and the
// editor's working copy of it. Returns its number.
int addMarkRecord(QList<struPinXiMarkTxt> &work, QList<struPinXiMarkTxt> &global, const QString &text)
{
    // The global list is copied first because the pop-up saves into it alone: adding to the old
    // working copy and writing that back would lose what was typed in the pop-up since.
    work = global;
    struPinXiMarkTxt mark;
    mark.index = PinXiPageFile::nextMarkIndex(work);
    mark.markText = text;
    work << mark;
    global = work;
    return mark.index;
}

} // namespace

CLessonPinXiDialog::CLessonPinXiDialog(QWidget *parent)
    : CPageEditorBase(parent)
    , ui(new Ui::CLessonPinXiDialog)
{
    initArticleResources();
    ui->setupUi(this);
    setObjectName(QStringLiteral("CLessonPinXiDialog"));
    ui->frame_gengduo->hide();
    ui->label_error->hide();
    ui->label_clear_geshi->hide();
    ui->label_gengduo->installEventFilter(this);
    ui->label_shouqi->installEventFilter(this);
    // label_zici is not watched from the start: editSelectionChanged installs its filter while
    // text is selected and takes it off again, so a press on it without a selection does nothing.
    for (const char *kind : kIconKinds) {
        if (auto *label = findChild<QLabel *>(QStringLiteral("label_") + QLatin1String(kind)))
            label->installEventFilter(this);
    }
    // The filter reports a box gaining focus, selectionChanged keeps the selected text and the two
    // marking tools up to date, and cursorPositionChanged reopens the pop-up of a picture the
    // cursor comes to stand behind.
    for (QTextEdit *box : boxes()) {
        box->installEventFilter(this);
        toolFocus()->addBox(box);
        connect(box, &QTextEdit::selectionChanged, this, &CLessonPinXiDialog::editSelectionChanged);
        connect(box, &QTextEdit::cursorPositionChanged, this, &CLessonPinXiDialog::cursorPositonChangedZheng);
    }
    toolFocus()->watch(ui->lineEdit_footer);
    m_pinXiJieXiDialog = new CPinXiJieXiInfoDialog();
    m_popupBook = std::make_unique<PinXiBook>(
        QList<PageTextEdit *>{ui->textEdit_dabiaoti, ui->textEdit_fubiaoti, ui->textEdit_zuozhe, ui->textEdit_zhengwen});
    connect(ui->pushButton_pinju, &QPushButton::clicked, this, &CLessonPinXiDialog::addUnderLine);
}

CLessonPinXiDialog::~CLessonPinXiDialog()
{
    // The pop-up was made without a parent, so nothing else deletes it.
    delete m_pinXiJieXiDialog;
    delete ui;
}

// The order is a rule: saving gives the tags h1, h2 and h3 to the first three boxes by position,
// and loading puts the first three paragraphs back into the same boxes. The body must stay last.
QList<QTextEdit *> CLessonPinXiDialog::boxes() const
{
    return {ui->textEdit_dabiaoti, ui->textEdit_fubiaoti, ui->textEdit_zuozhe, ui->textEdit_zhengwen};
}

// Each pair of page keys lacks one tool: the two "yd" pages have no check boxes, the other two no
// placeholders. A key that is none of the four would get both.
CPageEditorBase::TextTools CLessonPinXiDialog::textTools() const
{
    const QString key = loadedPageKey();
    TextTools tools = PinYinTool | ToneTool | PasteTool | ImportTextTool;
    if (key != QLatin1String("ydPinxi") && key != QLatin1String("ydShigepinxi"))
        tools |= CheckBoxTool;
    if (key != QLatin1String("pinxi") && key != QLatin1String("pinxi2"))
        tools |= PlaceholderTool;
    return tools;
}

QString CLessonPinXiDialog::textToolKey(TextTool tool) const
{
    return tool == ToneTool || tool == PasteTool ? QStringLiteral("pinxi") : QString();
}

// The tone tool works on the selection, so the cursor and selected text are refreshed along with
// the box; the other tools need only the box. Without a focused box the tone path keeps the
// earlier box, while the other path takes over whatever toolFocus() returns.
QTextEdit *CLessonPinXiDialog::toolTextEdit(TextTool tool)
{
    if (tool == ToneTool)
        editSelectionChanged();
    else
        textEditFocusIn();
    return currentTextEdit();
}

QTextEdit *CLessonPinXiDialog::currentTextEdit() const
{
    return m_currentTextEdit.data();
}

QString CLessonPinXiDialog::selectedText() const
{
    return m_strSelectedText;
}

void CLessonPinXiDialog::importText(const struKeWenZiLiao &text)
{
    ui->textEdit_dabiaoti->setPlainText(text.kw_name.isEmpty() ? text.title : text.kw_name);
    ui->textEdit_zhengwen->setPlainText(ArticleText::importedText(text.Content));
}

// The target's name is the one the pop-up sends with its upload signal, so the two strings must
// stay the same.
QList<MediaTarget> CLessonPinXiDialog::mediaTargets() const
{
    return {{QStringLiteral("pinxiJiexi"), m_pinXiJieXiDialog}};
}

void CLessonPinXiDialog::loadPage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    importKeWenPinXiValue(dataFile);
}

void CLessonPinXiDialog::savePage(const QString &pageKey, const QString &dataFile)
{
    Q_UNUSED(pageKey);
    setKeWenPinXiValue(dataFile);
}

void CLessonPinXiDialog::textEditFocusIn()
{
    m_currentTextEdit = toolFocus()->box();
}

// Remembers box, cursor and text of the selection for the marking tools. m_textCursor matters
// later too: insertMarked and markInPlace fall back on it when the box's own cursor no longer has
// a selection.
void CLessonPinXiDialog::editSelectionChanged()
{
    QTextEdit *box = toolFocus()->box();
    if (!box)
        return;
    m_currentTextEdit = box;
    m_textCursor = box->textCursor();
    m_strSelectedText = m_textCursor.selection().toPlainText();
    if (!m_strSelectedText.isEmpty()) {
        // Qt keeps one entry per filter object, so installing it anew at each change of the
        // selection does not make a press count twice.
        ui->label_zici->installEventFilter(this);
        ui->pushButton_pinju->setEnabled(true);
        ui->label_zici->setStyleSheet(kZiciOn);
        ui->pushButton_pinju->setStyleSheet(kPinjuOn);
    } else {
        ui->label_zici->removeEventFilter(this);
        ui->pushButton_pinju->setEnabled(false);
        ui->label_zici->setStyleSheet(kZiciOff);
        ui->pushButton_pinju->setStyleSheet(kPinjuOff);
    }
}

void CLessonPinXiDialog::showPopUp(const QString &kind, int number, int duanLuo)
{
    m_pinXiJieXiDialog->InitDialog(kind, number, duanLuo);
    DialogRunner::exec(m_pinXiJieXiDialog);
}

// Puts an icon at the cursor and opens its pop-up. The number is taken from the global list, which
// holds the icons of the loaded page as well as those added since, and goes into both the picture
// and the record, tying the two together.
void CLessonPinXiDialog::addPinXiIcon(const QString &labelName)
{
    const QString key = labelName.mid(6);
    m_struPinXiIconTxtList = g_pinXiIconTxtList;
    const int number = PinXiPageFile::nextIconId(m_struPinXiIconTxtList);
    const QString html = PinXiConversion::imageHtml(PinXiConversion::iconPicture(key), number);
    QTextEdit *box = m_currentTextEdit.data();
    if (!box)
        return;
    // Inserting the picture moves the cursor right behind it, which cursorPositonChangedZheng
    // would take as a request for the pop-up; the flag holds it back until showPopUp has returned.
    m_bImporting = true;
    m_textCursor = box->textCursor();
    // Read before the insertion and counted from 0, so an icon set in the third paragraph of the
    // box gets 2.
    const int duanLuo = m_textCursor.blockNumber();
    m_textCursor.insertHtml(html);
    box->setTextCursor(m_textCursor);
    struPinXiIconTxt icon;
    icon.id = number;
    icon.duanLuo = duanLuo;
    icon.title = PageTextConverter::getPinXiTitle(key);
    icon.key = key;
    m_struPinXiIconTxtList << icon;
    // This must come before showPopUp: the pop-up copies the global list and looks for the id
    // there, and without a match it would start from a blank record with neither title nor key.
    g_pinXiIconTxtList = m_struPinXiIconTxtList;
    showPopUp(QStringLiteral("other"), number, duanLuo);
    m_bImporting = false;
}

QString CLessonPinXiDialog::selectedFragment() const
{
    return PageTextConverter::fragmentOf(m_textCursor.selection().toHtml());
}

// Inserting over a cursor with a selection replaces the selected text, so html must hold the whole
// selection in its new form and not just the addition.
void CLessonPinXiDialog::insertMarked(const QString &html)
{
    QTextEdit *box = m_currentTextEdit.data();
    QTextCursor cursor = box->textCursor().hasSelection() ? box->textCursor() : m_textCursor;
    cursor.insertHtml(html);
    box->setTextCursor(cursor);
}

// Used when the selection already holds marks of the other kind: the format is merged run by run,
// so the colour or underline already there stays, where replacing the selection with one restyled
// fragment could overwrite it.
void CLessonPinXiDialog::markInPlace(const QTextCharFormat &format, const QString &html)
{
    QTextEdit *box = m_currentTextEdit.data();
    const QTextCursor selection = box->textCursor().hasSelection() ? box->textCursor() : m_textCursor;
    const int from = selection.selectionStart();
    const int to = selection.selectionEnd();
    QTextDocument *document = box->document();
    // Pictures keep their own format: a styled picture would part a marker from its anchor.
    QList<QPair<int, int>> runs;
    // The runs are gathered first and formatted afterwards, since merging a format can split the
    // fragments being walked. Each run is clipped to the selection: for 10 to 20 with a picture at
    // 14 and plain text around it, the runs are 10 to 14 and 15 to 20.
    for (QTextBlock block = document->findBlock(from); block.isValid() && block.position() < to; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = qMax(from, fragment.position());
            const int end = qMin(to, fragment.position() + fragment.length());
            if (start < end && !fragment.charFormat().isImageFormat())
                runs << qMakePair(start, end);
        }
    }
    for (const auto &run : qAsConst(runs)) {
        QTextCursor cursor(document);
        cursor.setPosition(run.first);
        cursor.setPosition(run.second, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
    QTextCursor end(document);
    // Merging formats changes no text length, so the end position taken at the start still holds,
    // and the marker lands right behind the last selected character.
    end.setPosition(to);
    end.insertHtml(html);
    box->setTextCursor(end);
}

// Works as a switch: a selection with an underline in it loses the underline, any other gets a new
// record, the underline and a marker picture, and then the pop-up. The pop-up's paragraph number
// is 0 because it is used for icons only.
void CLessonPinXiDialog::addUnderLine()
{
    if (m_strSelectedText.isEmpty() || !m_currentTextEdit)
        return;
    const QString fragment = selectedFragment();
    m_bImporting = true;
    if (fragment.contains(QLatin1String("underline"))) {
        // Underlined already: the underline goes; the marker and its record stay.
        QString plain = fragment;
        // The removed text has to be spelled as the document's HTML export writes it, including
        // the space after the colon.
        plain.remove(QStringLiteral("text-decoration: underline;"));
        insertMarked(plain);
        m_bImporting = false;
        return;
    }
    const int number = addMarkRecord(m_lineWorkList, g_pinXiLineList, m_strSelectedText);
    const QString marker = PinXiConversion::imageHtml(PinXiConversion::lineMarker(), number);
    // restyled would put the underline in place of the style that holds the red colour, hence the
    // separate way for a selection with red in it.
    if (fragment.contains(QLatin1String("#ff0000"))) {
        // Red words within keep their marks, and every word of the selection is underlined.
        QTextCharFormat underline;
        underline.setFontUnderline(true);
        markInPlace(underline, marker);
    } else {
        QString html = restyled(fragment, QStringLiteral("text-decoration: underline;"));
        if (html.isEmpty())
            html = QStringLiteral("<span style=\"text-decoration: underline;\">")
                   + ArticleText::escapeText(m_strSelectedText) + QStringLiteral("</span>");
        insertMarked(html + marker);
    }
    showPopUp(QStringLiteral("pinju"), number, 0);
    m_bImporting = false;
}

// The counterpart of addUnderLine for red words, with the roles of colour and underline exchanged
// and the red-word lists in place of the underline lists.
void CLessonPinXiDialog::addRedWord()
{
    if (m_strSelectedText.isEmpty() || !m_currentTextEdit)
        return;
    const QString fragment = selectedFragment();
    m_bImporting = true;
    // The check reads the colour as the document exports it, with the closing semicolon, even
    // though the style set below has none: the export writes its own.
    if (fragment.contains(QLatin1String("color:#ff0000;"))) {
        // Red already: it turns grey, which the next save stores without colour.
        QString grey = fragment;
        grey.replace(QStringLiteral("color:#ff0000;"), QStringLiteral("color:#828282"));
        insertMarked(grey);
        m_bImporting = false;
        return;
    }
    const int number = addMarkRecord(m_redWorkList, g_pinXiRedList, m_strSelectedText);
    const QString marker = PinXiConversion::imageHtml(PinXiConversion::redMarker(), number);
    if (fragment.contains(QLatin1String("underline"))) {
        // Underlines within keep their marks, and every word of the selection turns red.
        QTextCharFormat red;
        red.setForeground(QColor(0xff, 0, 0));
        markInPlace(red, marker);
    } else {
        QString html = restyled(fragment, QStringLiteral("color:#ff0000"));
        if (html.isEmpty())
            html = QStringLiteral("<span style=\"color:#ff0000;\">") + ArticleText::escapeText(m_strSelectedText)
                   + QStringLiteral("</span>");
        insertMarked(html + marker);
    }
    showPopUp(QStringLiteral("zici"), number, 0);
    m_bImporting = false;
}

// Opens the pop-up of the picture just before the cursor. It keeps still while text is selected,
// so that dragging a selection across a picture opens nothing, and while the editor itself is
// inserting or loading.
void CLessonPinXiDialog::cursorPositonChangedZheng()
{
    if (!m_currentTextEdit || !m_strSelectedText.isEmpty() || m_bImporting)
        return;
    QTextEdit *box = toolFocus()->box();
    m_currentTextEdit = box;
    // A cursor a paste moved opens nothing.
    const auto *moved = qobject_cast<const PageTextEdit *>(sender());
    if (!box || (moved && moved->isPasting()))
        return;
    m_textCursor = box->textCursor();
    const int position = m_textCursor.position();
    if (position == 0)
        return;
    // Selects the one character before the cursor, for example 7 to 8 with the cursor at 8; a
    // picture counts as one character. textCursor() returned a copy, so the selection shown in the
    // box does not change.
    m_textCursor.setPosition(position - 1);
    m_textCursor.setPosition(position, QTextCursor::KeepAnchor);
    const int block = m_textCursor.blockNumber();
    const QString html = m_textCursor.selection().toHtml();
    int number = 0;
    // The picture's file name tells the kind and the anchor exported with it gives the record's
    // number. Only the icon kind needs the block, and the pop-up uses it only if no record has
    // that number.
    if (html.contains(QLatin1String("zici_n.png"))) {
        if (anchorNumber(html, &number))
            showPopUp(QStringLiteral("zici"), number, 0);
    } else if (html.contains(QLatin1String("pinju_n.png"))) {
        if (anchorNumber(html, &number))
            showPopUp(QStringLiteral("pinju"), number, 0);
    } else if (html.contains(QLatin1String("icon.png"))) {
        if (anchorNumber(html, &number))
            showPopUp(QStringLiteral("other"), number, block);
    }
}

// The result goes into the three member lists, and the returned list is always empty. It appends,
// so a caller that starts a new page has to clear those lists first, as setKeWenPinXiValue does.
QStringList CLessonPinXiDialog::getTextEditValue(QString strHtmlText, QString strDuanLuo)
{
    const PinXiConversion::Collected collected = PinXiConversion::paragraphsOf(
        strHtmlText, strDuanLuo, m_iDuanLuo, g_pinXiIconTxtList, g_pinXiLineList, g_pinXiRedList);
    m_pinXiTxtList << collected.paragraphs;
    m_redArrList << collected.reds;
    m_underLineArrList << collected.lines;
    return QStringList();
}

void CLessonPinXiDialog::setKeWenPinXiValue(QString strJsonDir)
{
    m_redArrList.clear();
    m_underLineArrList.clear();
    m_pinXiTxtList.clear();
    const QString tags[] = {QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("h3"), QString()};
    const QList<QTextEdit *> list = boxes();
    for (int i = 0; i < 4; ++i) {
        const QString html = list.at(i)->toHtml();
        // The three heading boxes are paragraphs 0, 1 and 2; the body sets no number of its own
        // here.
        if (i < 3)
            m_iDuanLuo = i;
        CMethodJieXi::writeSystemLog(QStringLiteral("h%1:%2").arg(i + 1).arg(html));
        getTextEditValue(PageTextConverter::fuXuanKuangToHtml(html), tags[i]);
    }
    PinXiPageFile::Page page;
    page.paragraphs = m_pinXiTxtList;
    page.lines = m_underLineArrList;
    page.reds = m_redArrList;
    page.footer = ui->lineEdit_footer->text();
    writePageData(strJsonDir, PinXiPageFile::write(page), QStringLiteral(";"));
}

void CLessonPinXiDialog::importKeWenPinXiValue(QString strJsonDir)
{
    const DataValue value = readPageData(strJsonDir);
    // Filling the boxes moves their cursors, and with annotation pictures in the text that would
    // open pop-ups during the load.
    m_bImporting = true;
    const PinXiPageFile::Page page = PinXiPageFile::read(value);
    if (page.refusedPictures > 0)
        CMethodJieXi::writeSystemLog(QStringLiteral("annotation pictures that are no file name left out: %1 (%2)")
                                         .arg(page.refusedPictures)
                                         .arg(strJsonDir));
    // The global lists are replaced together with the members: the pop-up and the next save read
    // the global ones and would otherwise go on with the records of the page before.
    m_pinXiTxtList = page.paragraphs;
    m_underLineArrList = page.lines;
    m_lineWorkList = page.lines;
    g_pinXiLineList = page.lines;
    m_redArrList = page.reds;
    m_redWorkList = page.reds;
    g_pinXiRedList = page.reds;
    m_strFooter = page.footer;
    ui->lineEdit_footer->setText(m_strFooter);
    setTextEditValue();
    // Selected text left from the page before would let the marking tools act on it and would keep
    // cursorPositonChangedZheng from opening anything.
    m_strSelectedText.clear();
    m_bImporting = false;
}

// Rebuilds the boxes from m_pinXiTxtList, which must be set before. The icon records are collected
// from the paragraphs on the way and replace the global icon list at the end.
void CLessonPinXiDialog::setTextEditValue()
{
    for (QTextEdit *box : boxes())
        box->setPlainText(QString());
    m_struPinXiIconTxtList.clear();
    QTextBlockFormat indent;
    indent.setTextIndent(45);
    QTextCursor body = ui->textEdit_zhengwen->textCursor();
    QTextEdit *headings[] = {ui->textEdit_dabiaoti, ui->textEdit_fubiaoti, ui->textEdit_zuozhe};
    for (int i = 0; i < m_pinXiTxtList.size(); ++i) {
        const struPinXiTxt &paragraph = m_pinXiTxtList.at(i);
        const QString text = PinXiConversion::pinXiHtmlToText(PinXiConversion::pageToEdit(paragraph.content));
        // The first three paragraphs belong to the headings by position, so an empty one keeps its
        // place in the list and simply leaves its box empty.
        if (i < 3) {
            if (!paragraph.content.isEmpty()) {
                m_struPinXiIconTxtList << paragraph.iconTxt;
                headings[i]->setHtml(text);
            }
            continue;
        }
        m_struPinXiIconTxtList << paragraph.iconTxt;
        body.insertHtml(text);
        // A new block is opened only between paragraphs. With five in all, 3 and 4 are the body:
        // one block is added after 3 and none after 4, so no blank line trails the text. An empty
        // paragraph opens no block either.
        if (i + 1 < m_pinXiTxtList.size() && !text.isEmpty()) {
            body.movePosition(QTextCursor::End);
            body.insertBlock(indent);
        }
    }
    m_textCursor = body;
    g_pinXiIconTxtList = m_struPinXiIconTxtList;
}

bool CLessonPinXiDialog::eventFilter(QObject *watched, QEvent *event)
{
    // A box the teacher clicks or tabs into is the box being edited (its presses go to its
    // viewport, which the dialog does not watch).
    if (event->type() == QEvent::FocusIn && ToolTextFocus::isToolBox(watched))
        m_currentTextEdit = qobject_cast<QTextEdit *>(watched);
    if (event->type() == QEvent::MouseButtonPress) {
        // The box is settled before the tool runs, because the icon and red-word tools insert into
        // m_currentTextEdit.
        if (QTextEdit *box = toolFocus()->box())
            m_currentTextEdit = box;
        const QString name = watched->objectName();
        if (name == QLatin1String("label_zici")) {
            addRedWord();
        } else if (isIconLabel(name)) {
            addPinXiIcon(name);
        } else if (name == QLatin1String("label_gengduo")) {
            ui->frame_gengduo->show();
            ui->label_gengduo->hide();
        } else if (name == QLatin1String("label_shouqi")) {
            ui->frame_gengduo->hide();
            ui->label_gengduo->show();
        }
    }
    // The press is passed on to the base class and not swallowed here, even after a tool has acted
    // on it.
    return CPageEditorBase::eventFilter(watched, event);
}
