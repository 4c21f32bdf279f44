/*
 * Edits a lesson's title, caption, author and body in four rich text fields, and loads and saves
 * them as one data file. Selecting text records the field and the end of the selection and
 * switches on two tools: one inserts a marker picture, the other adds or removes bracketed
 * readings. When the caret comes to stand right behind a marker that follows a Chinese character,
 * the character's range is stored and a signal goes out. openFile has to run before a save,
 * because it sets the path and notes the state of the file that the save relies on.
 */
#include "clessonshizidialog.h"
#include "ui_clessonshizidialog.h"

#include "cmethodjiexi.h"
#include "damagedpage.h"
#include "dialogrunner.h"
#include "filework.h"
#include "lessontextfile.h"
#include "newchardictionary.h"
#include "newchartext.h"
#include "pageconflict.h"
#include "pagedatafile.h"
#include "pagetemplates.h"
#include "pagetextedit.h"
#include "popuplook.h"

#include <QDebug>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>

namespace {

const QString kPinYinOn = QStringLiteral("#label_pinyin{border-image: url(:/pinxi/resource/image/pinxi/pinyin_n.png);}"
                                         "#label_pinyin:hover{border-image: url(:/pinxi/resource/image/pinxi/pinyin_s.png);}");
const QString kZiCiOn = QStringLiteral("#label_zici{border-image: url(:/pinxi/resource/image/pinxi/zici_n.png);}"
                                       "#label_zici:hover{border-image: url(:/pinxi/resource/image/pinxi/zici_s.png);}");
// The disabled looks have no hover rule, so the labels do not react to the pointer while the tools
// are off.
const QString kPinYinOff = QStringLiteral("#label_pinyin{border-image: url(:/pinxi/resource/image/pinxi/pinyin_d.png);}");
const QString kZiCiOff = QStringLiteral("#label_zici{border-image: url(:/pinxi/resource/image/pinxi/zici_d.png);}");

bool isHanZi(const QString &c)
{
    return NewCharText::isHanZi(c);
}

} // namespace

CLessonShiZiDialog::CLessonShiZiDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::CLessonShiZiDialog)
{
    ui->setupUi(this);
    PopupLook::apply(this, ui->widget_bg);
    ui->label_popup_close->installEventFilter(this);
    connect(ui->textEdit_zhengwen, &QTextEdit::selectionChanged, this, &CLessonShiZiDialog::editSelectionChanged);
    connect(ui->textEdit_dabiaoti, &QTextEdit::selectionChanged, this, &CLessonShiZiDialog::editSelectionDaChanged);
    connect(ui->textEdit_fubiaoti, &QTextEdit::selectionChanged, this, &CLessonShiZiDialog::editSelectionFuChanged);
    connect(ui->textEdit_zuozhe, &QTextEdit::selectionChanged, this, &CLessonShiZiDialog::editSelectionZuoChanged);
    connect(ui->textEdit_zhengwen, &QTextEdit::cursorPositionChanged, this, &CLessonShiZiDialog::cursorZhengWenChangedSlot);
    connect(ui->textEdit_dabiaoti, &QTextEdit::cursorPositionChanged, this, &CLessonShiZiDialog::cursorDaChangedSlot);
    connect(ui->textEdit_fubiaoti, &QTextEdit::cursorPositionChanged, this, &CLessonShiZiDialog::cursorFuChangedSlot);
    connect(ui->textEdit_zuozhe, &QTextEdit::cursorPositionChanged, this, &CLessonShiZiDialog::cursorZuoChangedSlot);
    connect(ui->pushButton_save, &QPushButton::clicked, this, &CLessonShiZiDialog::saveAndClose);
    // No text is selected yet, so the tools start switched off. The call also gives both labels
    // their first picture.
    setToolsEnabled(false);
}

CLessonShiZiDialog::~CLessonShiZiDialog()
{
    delete ui;
}

// The dialog closes through reject() even after a successful save, so the signal, not the result
// code, tells a caller that the file was saved. After a failed save the dialog stays open with the
// text still in its fields.
void CLessonShiZiDialog::saveAndClose()
{
    if (setKeWenShiZiValue(m_file)) {
        emit keWenShiZiSaved(m_file);
        reject();
    }
}

// An unknown kind gives nullptr, which callers have to test before they use the field.
QTextEdit *CLessonShiZiDialog::field(const QString &kind) const
{
    if (kind == QLatin1String("dabiaoti"))
        return ui->textEdit_dabiaoti;
    if (kind == QLatin1String("fubiaoti"))
        return ui->textEdit_fubiaoti;
    if (kind == QLatin1String("zuozhe"))
        return ui->textEdit_zuozhe;
    if (kind == QLatin1String("zhengwen"))
        return ui->textEdit_zhengwen;
    return nullptr;
}

void CLessonShiZiDialog::openFile(const QString &strJsonDir)
{
    m_file = strJsonDir;
    if (QFileInfo::exists(strJsonDir)) {
        importKeWenShiZiValue(strJsonDir);
    } else {
        // A lesson text not written yet (nor by anyone else when it is saved).
        m_versions.noteOnDisk(strJsonDir);
        for (QTextEdit *edit : {ui->textEdit_dabiaoti, ui->textEdit_fubiaoti, ui->textEdit_zuozhe, ui->textEdit_zhengwen}) {
            // The dialog may still show the text of a file opened earlier, which must not end up
            // in the new one.
            edit->clear();
            setFieldLayout(edit);
        }
    }
    m_typed.open(this);
}

// ---- tools

void CLessonShiZiDialog::setToolsEnabled(bool enabled)
{
    m_toolsEnabled = enabled;
    // Repeated calls do not stack: Qt moves a filter that is already installed instead of adding
    // it twice, so one press runs a tool once.
    if (enabled) {
        ui->label_pinyin->installEventFilter(this);
        ui->label_zici->installEventFilter(this);
    } else {
        ui->label_pinyin->removeEventFilter(this);
        ui->label_zici->removeEventFilter(this);
    }
    ui->label_pinyin->setStyleSheet(enabled ? kPinYinOn : kPinYinOff);
    ui->label_zici->setStyleSheet(enabled ? kZiCiOn : kZiCiOff);
}

void CLessonShiZiDialog::selectionIn(QTextEdit *edit, const QString &kind)
{
    m_strSelectText = edit->textCursor().selectedText();
    if (!m_strSelectText.isEmpty()) {
        m_strKind = kind;
        // selectionEnd() is the higher position whichever way the user dragged, so a marker lands
        // behind the selected text. Selecting from 5 back to 3 stores 5. An empty selection leaves
        // the stored kind and position as they were.
        m_iInsertPosition = edit->textCursor().selectionEnd();
        setToolsEnabled(true);
    } else {
        setToolsEnabled(false);
    }
}

void CLessonShiZiDialog::editSelectionChanged()
{
    selectionIn(ui->textEdit_zhengwen, QStringLiteral("zhengwen"));
}

void CLessonShiZiDialog::editSelectionDaChanged()
{
    selectionIn(ui->textEdit_dabiaoti, QStringLiteral("dabiaoti"));
}

void CLessonShiZiDialog::editSelectionFuChanged()
{
    selectionIn(ui->textEdit_fubiaoti, QStringLiteral("fubiaoti"));
}

void CLessonShiZiDialog::editSelectionZuoChanged()
{
    selectionIn(ui->textEdit_zuozhe, QStringLiteral("zuozhe"));
}

// The watched labels are told apart by object name. The press still goes on to the base class
// after the action, so it is not swallowed here.
bool CLessonShiZiDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const QString name = watched->objectName();
        if (name == QLatin1String("label_popup_close"))
            reject();
        else if (name == QLatin1String("label_zici"))
            addShiZiShengZiSlot();
        else if (name == QLatin1String("label_pinyin"))
            togglePinYin();
    }
    return QDialog::eventFilter(watched, event);
}

void CLessonShiZiDialog::addShiZiShengZiSlot()
{
    const QString image = QStringLiteral("<img src = \"%1\"/>").arg(LessonTextFile::markerPath());
    qDebug() << "strImageStyle:" << image;
    QTextEdit *edit = field(m_strKind);
    if (!edit)
        return;
    // The cursor moves of the insertion itself mark nothing.
    m_bIconInserted = true;
    QTextCursor cursor = edit->textCursor();
    // The text may have become shorter since the position was stored. characterCount() includes
    // the final paragraph separator, so a field with 4 characters reports 5 and the highest valid
    // position is 4.
    cursor.setPosition(qBound(0, m_iInsertPosition, edit->document()->characterCount() - 1));
    edit->setTextCursor(cursor);
    cursor.insertHtml(image);
    edit->setTextCursor(cursor);
    // Cleared only after the last cursor move. Any earlier, the caret standing behind the new
    // marker would count as the user going there and send the signal.
    m_bIconInserted = false;
}

void CLessonShiZiDialog::togglePinYin()
{
    QTextEdit *edit = field(m_strKind);
    if (!edit)
        return;
    QTextCursor cursor = edit->textCursor();
    const QString selected = cursor.selectedText();
    if (selected.isEmpty())
        return;
    // One opening bracket anywhere decides for the whole selection: 山(shān)水 loses its reading and
    // gains none for 水, while 山水 gets readings from the dictionary entries of its characters.
    const QString result = selected.contains(QLatin1Char('('))
                               ? NewCharText::removeBracketedPinYin(selected)
                               : NewCharText::addReadings(selected, NewCharDictionary::characters(NewCharText::charactersKey(selected)));
    // The cursor still holds the selection, so inserting replaces it, and nothing is selected
    // afterwards.
    cursor.insertText(result);
    edit->setTextCursor(cursor);
}

// ---- marked characters under the cursor

void CLessonShiZiDialog::cursorZhengWenChangedSlot()
{
    // Set before the shared check, which finds its field through the kind. The other three slots
    // do the same.
    m_strKind = QStringLiteral("zhengwen");
    cursorPositionChangedSlot();
}

void CLessonShiZiDialog::cursorDaChangedSlot()
{
    m_strKind = QStringLiteral("dabiaoti");
    cursorPositionChangedSlot();
}

void CLessonShiZiDialog::cursorFuChangedSlot()
{
    m_strKind = QStringLiteral("fubiaoti");
    cursorPositionChangedSlot();
}

void CLessonShiZiDialog::cursorZuoChangedSlot()
{
    m_strKind = QStringLiteral("zuozhe");
    cursorPositionChangedSlot();
}

// Looks for a marker right before the caret, then for the character it belongs to, which stands
// either directly before the marker or before a bracketed reading. m_iStart and m_iEnd are set
// before the signal is sent, so a directly connected slot already finds the new range.
void CLessonShiZiDialog::cursorPositionChangedSlot()
{
    if (m_bIconInserted)
        return;
    QTextEdit *edit = field(m_strKind);
    // A cursor a paste moved tells nothing.
    const auto *page = qobject_cast<const PageTextEdit *>(edit);
    if (!edit || (page && page->isPasting()))
        return;
    const int p = edit->textCursor().position();
    if (p <= 0)
        return;
    // A cursor of its own on the same document, so the selections made below do not move the
    // visible caret or set off these slots again.
    QTextCursor probe(edit->document());
    // A picture takes up one position in the document, so selecting the single position before the
    // caret is enough to find the marker's path in the HTML.
    probe.setPosition(p - 1);
    probe.setPosition(p, QTextCursor::KeepAnchor);
    if (!probe.selection().toHtml().contains(LessonTextFile::markerPath()))
        return;
    // With the caret at 5 the marker covers 4 to 5, so the character before it covers 3 to 4. A
    // marker at the very start of the field has none, and start becomes negative.
    int end = p - 1;
    int start = p - 2;
    if (start < 0)
        return;
    auto characterAt = [&probe](int from, int to) {
        probe.setPosition(from);
        probe.setPosition(to, QTextCursor::KeepAnchor);
        return probe.selectedText();
    };
    const QString c = characterAt(start, end);
    if (isHanZi(c)) {
        qDebug() << "-=-=-=tan1" << c;
        m_iStart = start;
        m_iEnd = end;
        emit mpShadeWindowShow();
        return;
    }
    if (c != QLatin1String(")"))
        return;
    // Back over the bracketed reading to its "("; the walk ends at the field's start.
    while (start > 0) {
        --start;
        --end;
        if (characterAt(start, end) == QLatin1String("("))
            break;
    }
    // At 0 either no opening bracket was found or nothing stands before it, and start - 1 would be
    // negative.
    if (start <= 0 || characterAt(start, end) != QLatin1String("("))
        return;
    const QString character = characterAt(start - 1, start);
    if (isHanZi(character)) {
        qDebug() << "-=-=-=tan2" << character;
        m_iStart = start - 1;
        m_iEnd = start;
        emit mpShadeWindowShow();
    }
}

// ---- load and save

void CLessonShiZiDialog::setFieldLayout(QTextEdit *edit)
{
    QFont font = edit->font();
    font.setLetterSpacing(QFont::PercentageSpacing, 120);
    edit->setFont(font);
    QTextCursor cursor = edit->textCursor();
    QTextBlockFormat format = cursor.blockFormat();
    // Line height belongs to the text block, so it reaches only the blocks the cursor covers,
    // while the font above applies to the field as a whole.
    format.setLineHeight(35, QTextBlockFormat::FixedHeight);
    cursor.setBlockFormat(format);
}

bool CLessonShiZiDialog::setKeWenShiZiValue(QString strJsonDir)
{
    qDebug() << "zhengwen html:" << ui->textEdit_zhengwen->toHtml().left(200);
    // Restarted for each save and handed by pointer through the four conversions in turn. Whatever
    // count one field leaves is where the next one begins, so the order of the calls matters.
    m_iAnchor = 0;
    LessonTextFile::Content content;
    // The conversion gives a list of paragraphs. The three heading fields keep only the first one,
    // or an empty text when there is none, while the body keeps them all.
    content.title = LessonTextFile::editToPage(ui->textEdit_dabiaoti->toHtml(), &m_iAnchor).value(0);
    content.caption = LessonTextFile::editToPage(ui->textEdit_fubiaoti->toHtml(), &m_iAnchor).value(0);
    content.author = LessonTextFile::editToPage(ui->textEdit_zuozhe->toHtml(), &m_iAnchor).value(0);
    content.paragraphs = LessonTextFile::editToPage(ui->textEdit_zhengwen->toHtml(), &m_iAnchor);
    const PageLiteralWriter writer = LessonTextFile::writer(content, PageTemplates::getMuBanType(QStringLiteral("kewenshizi")));
    // Tested before anything is written, so content the writer rejects leaves the file as it was.
    if (!writer.ok()) {
        CMethodJieXi::writeSystemLog(QStringLiteral("lesson text not written: %1 %2").arg(strJsonDir, writer.error()));
        DialogRunner::showNotice(tr("%1没有保存成功，原来的内容保留不变：程序没能把这一页的内容写成文件。请把当天的日志发给技术支持。")
                                     .arg(PageDataFile::nameInCourse(strJsonDir)));
        return false;
    }
    QString error;
    PageDataFile::Failure failure = PageDataFile::Failure::None;
    int cause = 0;
    // Built once, so that settling a conflict works with the same bytes as the first attempt.
    const QByteArray bytes = writer.text().toUtf8();
    // The file work off the GUI thread, the window answering; its tidying after the dialog goes on.
    if (FileWork::runThenTidy([&] { return m_versions.write(strJsonDir, bytes, &error, &failure, &cause); }))
        return true;
    // Saved by someone else since it was opened here: she is asked, and both are kept.
    if (failure == PageDataFile::Failure::Changed) {
        // A kept outcome counts as saved even when the other version stays on the page; the fields
        // are then loaded again so that they match the file. Otherwise the error and cause found
        // here replace those of the first attempt in the log and the notice.
        const PageConflict::Outcome outcome = FileWork::run([&] { return PageConflict::resolve(strJsonDir, bytes, m_versions); });
        if (outcome.kept) {
            // The box shows what the file holds now.
            if (!outcome.mineOnPage)
                openFile(strJsonDir);
            return true;
        }
        error = outcome.error;
        cause = outcome.cause;
    }
    CMethodJieXi::writeSystemLog(QStringLiteral("lesson text not written: %1 %2").arg(strJsonDir, error));
    DialogRunner::showNotice(PageDataFile::notSavedText(strJsonDir, failure, cause));
    return false;
}

void CLessonShiZiDialog::importKeWenShiZiValue(QString strJsonDir)
{
    for (QTextEdit *edit : {ui->textEdit_dabiaoti, ui->textEdit_fubiaoti, ui->textEdit_zuozhe, ui->textEdit_zhengwen})
        setFieldLayout(edit);
    DamagedPage::check(strJsonDir);
    const PageDataFile::Content file = PageDataFile::read(strJsonDir);
    // Noted straight after the read and even when opening failed, so a later save is measured
    // against what this dialog last saw.
    m_versions.noteRead(strJsonDir, file);
    if (!file.opened) {
        qWarning() << strJsonDir << "failed to open file to import founds, function return.";
        DialogRunner::showNotice(PageDataFile::notOpenedText(strJsonDir, file));
        CMethodJieXi::writeSystemLog(QStringLiteral("文件无法打开%1 %2").arg(strJsonDir, file.error));
    }
    bool known = false;
    // A file that did not parse goes in as an empty value, so the known flag alone decides below
    // whether the fields are filled.
    const LessonTextFile::Content content = LessonTextFile::read(file.parsed ? file.value : DataValue(),
                                                                 PageTemplates::getMuBanType(QStringLiteral("kewenshizi")),
                                                                 &known);
    // Content that is not recognised ends the load before any text is set.
    if (!known)
        return;
    const QString title = LessonTextFile::pageToEdit(content.title);
    qDebug() << "strTitleHtml:" << title;
    ui->textEdit_dabiaoti->setHtml(title);
    ui->textEdit_fubiaoti->setHtml(LessonTextFile::pageToEdit(content.caption));
    ui->textEdit_zuozhe->setHtml(LessonTextFile::pageToEdit(content.author));
    // Paragraphs one to a line; no line break after the last, which would become a blank at
    // its end (and one more with each save).
    QStringList paragraphs;
    for (const QString &paragraph : content.paragraphs)
        paragraphs << QStringLiteral("<p>") + LessonTextFile::pageToEdit(paragraph) + QStringLiteral("</p>");
    const QString body = paragraphs.join(QLatin1Char('\n'));
    qDebug() << "strZhengHtml:" << body.left(200);
    ui->textEdit_zhengwen->setHtml(body);
}
