/*
 * Applies the editor window's text tools to the page on screen: tones, pinyin, dots, red,
 * underline, pop-up marks, pictures, plain paste and imported text. Each tool asks the editor
 * whether it supports the tool and which text box it works on, then changes that box through a
 * text cursor. Tools that name their target by key go through editorWithKey(), which can also
 * reach an editor that is not on screen. Three tools use dialogs that are made on first use, kept
 * for later runs and deleted with this object.
 */
#include "texttools.h"

#include "cdianzishumaindialog.h"

#include "cpageeditorbase.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "pageeditortable.h"
#include "pagetextconverter.h"
#include "subpagestripeditor.h"

#include <QDebug>
#include <QDialog>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>

Q_LOGGING_CATEGORY(lcTextTools, "vemo.editor.texttools", QtInfoMsg)

TextTools::TextTools(CDianZiShuMainDialog *host)
    : m_host(host)
{
}

TextTools::~TextTools()
{
    // A dialog that was never made is still null, and deleting null does nothing.
    delete m_toneChooser;
    delete m_clearFormatDialog;
    delete m_importDataDialog;
}

// Null when there is no current page, when it is not a page editor, or when its editor does not
// offer the tool, so callers need this one test.
CPageEditorBase *TextTools::shownEditorWith(CPageEditorBase::TextTool tool) const
{
    auto *editor = qobject_cast<CPageEditorBase *>(m_host->currentPage());
    return editor && editor->textTools().testFlag(tool) ? editor : nullptr;
}

QTextEdit *TextTools::shownBox(CPageEditorBase::TextTool tool) const
{
    CPageEditorBase *editor = shownEditorWith(tool);
    return editor ? editor->toolTextEdit(tool) : nullptr;
}

CPageEditorBase *TextTools::editorWithKey(CPageEditorBase::TextTool tool, const QString &key) const
{
    if (key.isEmpty())
        return nullptr;
    // The editor on screen first: two editors may answer the same key.
    if (CPageEditorBase *shown = shownEditorWith(tool)) {
        if (shown->textToolKey(tool) == key)
            return shown;
    }
    // Next come all editors made so far, and the first with the tool and the key is taken.
    for (CPageEditorBase *editor : m_host->madeEditors()) {
        if (editor->textTools().testFlag(tool) && editor->textToolKey(tool) == key)
            return editor;
    }
    return nullptr;
}

// The pointer comes by reference, so a new dialog is stored in the caller's member. A failed
// creation leaves it null and the next call tries again. prepareDialog() runs on every call, for a
// kept dialog too.
QDialog *TextTools::toolDialog(QDialog *&kept, const QString &dialogClass)
{
    if (!kept) {
        kept = PageEditorTable::createDialog(dialogClass);
        if (!kept) {
            qCDebug(lcTextTools) << dialogClass << "not available";
            return nullptr;
        }
    }
    PageEditorTable::prepareDialog(dialogClass, kept);
    return kept;
}

// Replaces the selection with what convert makes of it. convert gets the selection twice, as text
// and as HTML; in the text Qt marks paragraph ends with U+2029 instead of a newline.
void TextTools::replaceSelection(QTextEdit *edit,
                                 const std::function<QString(const QString &, const QString &)> &convert)
{
    QTextCursor cursor = edit->textCursor();
    const QString html = cursor.selection().toHtml(QByteArray());
    qCDebug(lcTextTools) << "html:" << html;
    const QString result = convert(cursor.selectedText(), html);
    qCDebug(lcTextTools) << "html:" << result;
    // The cursor is a copy, but it edits the same document, and insertHtml() removes the selection
    // before it inserts.
    cursor.insertHtml(result);
}

// Runs the tone chooser, then inserts the chosen tone. Both card types lead to the key "shengzi";
// for other pages the key comes from the editor on screen.
void TextTools::addShengDiaoToEdit(const QString &strType)
{
    const bool card = strType == QLatin1String("shengzi") || strType == QLatin1String("ydShengzi");
    // A page whose editor takes no tone (the tool is on for its kind all the same) asks for none.
    if (!card && !shownEditorWith(CPageEditorBase::ToneTool))
        return;
    QDialog *chooser = toolDialog(m_toneChooser, QStringLiteral("CShengDiaoChooseDialog"));
    if (!chooser)
        return;
    // The page is tested again because the chooser runs an event loop, in which the current page
    // may go away.
    if (DialogRunner::exec(chooser) != QDialog::Accepted || !m_host->currentPage())
        return;

    QString key;
    if (card) {
        // The key is worked out after the chooser has closed, so it belongs to the editor shown at
        // that moment.
        key = QStringLiteral("shengzi");
    } else if (CPageEditorBase *shown = shownEditorWith(CPageEditorBase::ToneTool)) {
        key = shown->textToolKey(CPageEditorBase::ToneTool);
    }
    if (key.isEmpty())
        return;
    insertShengDiaoText(key);
}

// Puts g_shengDiaoText at the cursor of the target. The card takes it in a line edit, which is why
// it has its own branch; other pages take it in the text box of the tone tool.
void TextTools::insertShengDiaoText(const QString &toolKey)
{
    const QString text = g_shengDiaoText;
    if (toolKey == QLatin1String("shengzi")) {
        // The card's reading line edit.
        auto *card = dynamic_cast<SubPageStripEditor *>(m_host->editorForKey(QStringLiteral("shengzi")));
        if (QLineEdit *reading = card ? card->readingLineEdit() : nullptr)
            reading->insert(text);
        return;
    }
    CPageEditorBase *editor = editorWithKey(CPageEditorBase::ToneTool, toolKey);
    QTextEdit *edit = editor ? editor->toolTextEdit(CPageEditorBase::ToneTool) : nullptr;
    if (edit && !text.isEmpty())
        edit->textCursor().insertText(text);
}

void TextTools::addPinYinToEdit()
{
    if (QTextEdit *edit = shownBox(CPageEditorBase::PinYinTool)) {
        replaceSelection(edit, [](const QString &text, const QString &html) {
            return PageTextConverter::addPinYinToFragment(text, html);
        });
    }
}

void TextTools::addYuanDianToEdit()
{
    CPageEditorBase *editor = shownEditorWith(CPageEditorBase::DotTool);
    if (!editor)
        return;
    // The key is remembered before the text box is looked at, so it changes even if there is
    // nothing to convert.
    m_strToolMuBan = editor->textToolKey(CPageEditorBase::DotTool);
    QTextEdit *edit = editor->toolTextEdit(CPageEditorBase::DotTool);
    if (!edit || edit->textCursor().isNull())
        return;
    replaceSelection(edit, [](const QString &text, const QString &html) {
        return PageTextConverter::addYuanDianToFragment(text, html);
    });
}

// Inserts the editor's remembered selection again as red text, taken from selectedText() and not
// from the cursor.
void TextTools::addRedToEdit()
{
    CPageEditorBase *editor = shownEditorWith(CPageEditorBase::RedTools);
    if (!editor)
        return;
    m_strToolMuBan = editor->textToolKey(CPageEditorBase::RedTools);
    if (QTextEdit *edit = editor->toolTextEdit(CPageEditorBase::RedTools)) {
        // The remembered selection is text: its "<" and "&" stay characters.
        edit->textCursor().insertHtml(QStringLiteral("<font color=\"red\">") + editor->selectedText().toHtmlEscaped()
                                      + QStringLiteral("</font>"));
    }
}

void TextTools::deleteRedToEdit()
{
    CPageEditorBase *editor = shownEditorWith(CPageEditorBase::RedTools);
    if (!editor)
        return;
    m_strToolMuBan = editor->textToolKey(CPageEditorBase::RedTools);
    if (QTextEdit *edit = editor->toolTextEdit(CPageEditorBase::RedTools)) {
        replaceSelection(edit, [](const QString &, const QString &html) {
            // addRedToEdit() inserts the colour by the name "red", which Qt writes as #ff0000 in
            // its HTML, so that is the value to look for.
            return PageTextConverter::replaceFragmentColor(html, QStringLiteral("#ff0000"));
        });
    }
}

void TextTools::toggleXiaHuaXianToEdit()
{
    CPageEditorBase *editor = shownEditorWith(CPageEditorBase::UnderlineTool);
    if (!editor)
        return;
    m_strToolMuBan = editor->textToolKey(CPageEditorBase::UnderlineTool);
    QTextEdit *edit = editor->toolTextEdit(CPageEditorBase::UnderlineTool);
    if (!edit)
        return;
    QTextCursor cursor = edit->textCursor();
    // Only the underline changes: the selection keeps its other formats, and typing goes on
    // in the new underline.
    QTextCharFormat underline;
    // The format at the cursor decides for the whole selection: if it is underlined, a mixed
    // selection loses its underline everywhere, otherwise all of it gets one.
    underline.setFontUnderline(!cursor.charFormat().fontUnderline());
    cursor.mergeCharFormat(underline);
    qCDebug(lcTextTools) << "fontUnderline:" << underline.fontUnderline();
    edit->mergeCurrentCharFormat(underline);
}

void TextTools::addTanChuangToEdit()
{
    if (CPageEditorBase *editor = shownEditorWith(CPageEditorBase::PopUpTool))
        editor->insertPopUpMark();
}

void TextTools::addBlockTuPianToEdit(const QString &targetKey)
{
    CPageEditorBase *editor = editorWithKey(CPageEditorBase::PictureBlockTool, targetKey);
    QTextEdit *edit = editor ? editor->toolTextEdit(CPageEditorBase::PictureBlockTool) : nullptr;
    if (!edit)
        return;
    // The picture stands in a paragraph of its own, between two new empty ones. It goes in as
    // an image of 50 x 50 named by its path (what <img height='50' width='50' src='...' />
    // gives), so a quote in the path cannot end the name.
    QTextCursor cursor = edit->textCursor();
    // With the cursor between "ab" and "cd", the result is three paragraphs: "ab", the picture,
    // "cd".
    cursor.insertBlock();
    QTextImageFormat image;
    image.setName(m_host->m_strImportFilePath);
    image.setWidth(50);
    image.setHeight(50);
    cursor.insertImage(image);
    cursor.insertBlock();
    // The edits were made with a copy of the cursor; setting it back puts the caret behind the
    // picture.
    edit->setTextCursor(cursor);
}

void TextTools::pasteWithoutFormat()
{
    // Read before toolDialog() can make the dialog. The dialog is kept, so connecting again on
    // each run would paste the text several times.
    const bool madeBefore = m_clearFormatDialog;
    QDialog *dialog = toolDialog(m_clearFormatDialog, QStringLiteral("CClearformatDialog"));
    if (!dialog)
        return;
    // The paste goes in as the box is accepted, before its loop returns: an ending saves the
    // page from inside that loop.
    if (!madeBefore)
        QObject::connect(dialog, &QDialog::accepted, dialog, [this] { clearFormatTextEdit(); });
    DialogRunner::exec(dialog);
}

void TextTools::clearFormatTextEdit()
{
    if (CPageEditorBase *editor = shownEditorWith(CPageEditorBase::PasteTool))
        resetFormatTextEditValue(editor->textToolKey(CPageEditorBase::PasteTool));
}

// Inserts the paste box's content as plain text, which takes on the format at the cursor. It does
// nothing until pasteWithoutFormat() has made the dialog.
void TextTools::resetFormatTextEditValue(const QString &strMuBanName)
{
    CPageEditorBase *editor = editorWithKey(CPageEditorBase::PasteTool, strMuBanName);
    QTextEdit *edit = editor ? editor->toolTextEdit(CPageEditorBase::PasteTool) : nullptr;
    if (!edit || !m_clearFormatDialog)
        return;
    // The dialog's paste box: its one plain-text edit.
    if (auto *pasteBox = m_clearFormatDialog->findChild<QPlainTextEdit *>())
        edit->textCursor().insertText(pasteBox->toPlainText());
}

void TextTools::importData()
{
    // A text of an earlier run must not fill the page when this one is cancelled.
    g_importDataInfo = struKeWenZiLiao();
    QDialog *dialog = toolDialog(m_importDataDialog, QStringLiteral("CImportDataDialog"));
    if (!dialog)
        return;
    // The text comes back through the global g_importDataInfo, so an accepted dialog with empty
    // content is treated like a cancelled one.
    if (DialogRunner::exec(dialog) != QDialog::Accepted || g_importDataInfo.Content.isEmpty())
        return;
    // The editor is looked up after the dialog has closed; if the page then on screen lacks the
    // import tool, the text goes nowhere.
    if (CPageEditorBase *editor = shownEditorWith(CPageEditorBase::ImportTextTool))
        editor->importText(g_importDataInfo);
}
