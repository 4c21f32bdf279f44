#include "texttools.h"

#include "cdianzishumaindialog.h"

#include "cpageeditorbase.h"
#include "dialogrunner.h"
#include "editorglobals.h"
#include "pageeditortable.h"
#include "pagekeytable.h"
#include "pagetextconverter.h"
#include "subpagestripeditor.h"

#include <QDebug>
#include <QDialog>
#include <QHash>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextEdit>

Q_LOGGING_CATEGORY(lcTextTools, "vemo.editor.texttools", QtInfoMsg)

namespace {

const QString kWenZhang = QStringLiteral("CWenZhangDialog");
const QString kTianKongTwo = QStringLiteral("CTianKongTwoDialog");

// The tone tool's key per editor class; each key is also a page key of that class.
const QHash<QString, QString> &toneKeys()
{
    static const QHash<QString, QString> keys = {
        {"CShengZiCiYuOneDialog", "zici1"},   {"CShengZiCiYuTwoDialog", "zici2"},
        {"CShengZiCiYuThreeDialog", "zici3"}, {"CShengZiCiYuFourDialog", "zici4"},
        {"CShengZiShiZiBiaoDialog", "shizibiao"}, {"CTianYiTianDialog", "tianyitian"},
        {"CTianKongTwoDialog", "wNull1"},     {"CTuPianDialog", "tupian1"},
        {"CWenZhangDialog", "wenzhang"},      {"CHaoCiDialog", "nice"},
        {"CLessonPinXiDialog", "pinxi"},      {"CZhiShiJiLeiDialog", "ydSpokenTwo"},
    };
    return keys;
}

// Paste without format: the name the window gives each editor, and a page key of its class.
struct PasteTarget
{
    const char *editorClass;
    const char *name;
    const char *pageKey;
};
const PasteTarget kPasteTargets[] = {
    {"CWenZhangDialog", "wenzhang", "wenzhang"},      {"CLessonPinXiDialog", "pinxi", "pinxi"},
    {"CTianKongTwoDialog", "tiankongtwo", "wNull1"},  {"CTeachTargetDialog", "target", "mubiao"},
    {"CLianBiDialog", "lianbi", "lianbi"},            {"CYdTeachTargetDialog", "ydTarget", "ydMubiao"},
};

void callRoutine(QObject *editor, const char *routine)
{
    if (editor && editor->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(
                      (QByteArray(routine) + "()").constData())) >= 0)
        QMetaObject::invokeMethod(editor, routine);
}

} // namespace

TextTools::TextTools(CDianZiShuMainDialog *host)
    : m_host(host)
{
}

TextTools::~TextTools()
{
    delete m_toneChooser;
    delete m_clearFormatDialog;
}

QString TextTools::toneKeyForEditor(const QString &editorClass)
{
    return toneKeys().value(editorClass);
}

QString TextTools::shownEditorClass() const
{
    QWidget *page = m_host->currentPage();
    return page ? page->objectName() : QString();
}

CPageEditorBase *TextTools::shownEditor() const
{
    return qobject_cast<CPageEditorBase *>(m_host->currentPage());
}

CPageEditorBase *TextTools::editorFor(const QString &pageKey, const QString &editorClass) const
{
    CPageEditorBase *editor = m_host->editorForKey(pageKey);
    return editor && editor->objectName() == editorClass ? editor : nullptr;
}

void TextTools::replaceSelection(QTextEdit *edit,
                                 const std::function<QString(const QString &, const QString &)> &convert)
{
    QTextCursor cursor = edit->textCursor();
    const QString html = cursor.selection().toHtml(QByteArray());
    qCDebug(lcTextTools) << "html:" << html;
    const QString result = convert(cursor.selectedText(), html);
    qCDebug(lcTextTools) << "html:" << result;
    cursor.insertHtml(result);
}

void TextTools::addShengDiaoToEdit(const QString &strType)
{
    g_dialogConfirmed = false;
    if (!m_toneChooser) {
        m_toneChooser = PageEditorTable::createDialog(QStringLiteral("CShengDiaoChooseDialog"));
        if (!m_toneChooser) {
            qCDebug(lcTextTools) << "tone chooser not available";
            return;
        }
    }
    callRoutine(m_toneChooser, "setShengDiaoLayout");
    const int result = DialogRunner::exec(m_toneChooser);
    if (result != 0 || !g_dialogConfirmed || !m_host->currentPage())
        return;

    QString key;
    if (strType == QLatin1String("shengzi") || strType == QLatin1String("ydShengzi"))
        key = QStringLiteral("shengzi");
    else
        key = toneKeyForEditor(shownEditorClass());
    if (key.isEmpty())
        return;
    insertShengDiaoText(key);
}

void TextTools::insertShengDiaoText(const QString &toolKey)
{
    const QString text = g_shengDiaoText;
    if (toolKey == QLatin1String("shengzi")) {
        auto *card = dynamic_cast<SubPageStripEditor *>(
            editorFor(QStringLiteral("shengzi"), QStringLiteral("CShengZiRenShiDialog")));
        if (QLineEdit *reading = card ? card->readingLineEdit() : nullptr)
            reading->insert(text);
        return;
    }
    CPageEditorBase *editor = editorFor(toolKey, PageKeyTable::editorClass(toolKey));
    if (!editor)
        return;
    if (toolKey == QLatin1String("pinxi"))
        callRoutine(editor, "textEditFocusIn");
    else if (toolKey == QLatin1String("ydSpokenTwo"))
        callRoutine(editor, "editSelectionChanged");
    QTextEdit *edit = editor->currentTextEdit();
    if (edit && !text.isEmpty())
        edit->textCursor().insertText(text);
}

void TextTools::addPinYinToEdit()
{
    static const QStringList editors = {"CShengZiCiYuOneDialog", "CShengZiCiYuTwoDialog", "CShengZiCiYuThreeDialog",
                                        "CShengZiCiYuFourDialog", "CShengZiShiZiBiaoDialog", "CTianYiTianDialog",
                                        "CTuPianDialog", "CWenZhangDialog", "CHaoCiDialog", "CTianKongTwoDialog",
                                        "CLessonPinXiDialog", "CZhiShiJiLeiDialog"};
    CPageEditorBase *editor = shownEditor();
    if (!editor || !editors.contains(editor->objectName()))
        return;
    if (QTextEdit *edit = editor->currentTextEdit()) {
        replaceSelection(edit, [](const QString &text, const QString &html) {
            return PageTextConverter::addPinYinToFragment(text, html);
        });
    }
}

void TextTools::addYuanDianToEdit()
{
    static const QHash<QString, QString> keys = {{"CShengZiCiYuThreeDialog", "yuanDianThree"},
                                                 {"CWenZhangDialog", "yuanDianWenZhang"},
                                                 {"CTianKongTwoDialog", "yuanDianTianKongTwo"}};
    CPageEditorBase *editor = shownEditor();
    if (!editor || !keys.contains(editor->objectName()))
        return;
    m_strToolMuBan = keys.value(editor->objectName());
    QTextEdit *edit = editor->currentTextEdit();
    if (!edit || edit->textCursor().isNull())
        return;
    replaceSelection(edit, [](const QString &text, const QString &html) {
        return PageTextConverter::addYuanDianToFragment(text, html);
    });
}

void TextTools::addRedToEdit()
{
    CPageEditorBase *editor = shownEditor();
    const QString shown = editor ? editor->objectName() : QString();
    if (shown != kWenZhang && shown != kTianKongTwo)
        return;
    m_strToolMuBan = shown == kWenZhang ? QStringLiteral("wenzhang") : QStringLiteral("tiankongtwo");
    if (QTextEdit *edit = editor->currentTextEdit()) {
        // The remembered selection is text: its "<" and "&" stay characters.
        edit->textCursor().insertHtml(QStringLiteral("<font color=\"red\">") + editor->selectedText().toHtmlEscaped()
                                      + QStringLiteral("</font>"));
    }
}

void TextTools::deleteRedToEdit()
{
    CPageEditorBase *editor = shownEditor();
    const QString shown = editor ? editor->objectName() : QString();
    if (shown != kWenZhang && shown != kTianKongTwo)
        return;
    m_strToolMuBan = shown == kWenZhang ? QStringLiteral("wenzhang") : QStringLiteral("tiankongtwo");
    if (QTextEdit *edit = editor->currentTextEdit()) {
        replaceSelection(edit, [](const QString &, const QString &html) {
            return PageTextConverter::replaceFragmentColor(html, QStringLiteral("#ff0000"));
        });
    }
}

void TextTools::toggleXiaHuaXianToEdit()
{
    CPageEditorBase *editor = shownEditor();
    const QString shown = editor ? editor->objectName() : QString();
    if (shown != kWenZhang && shown != kTianKongTwo)
        return;
    m_strToolMuBan = shown == kWenZhang ? QStringLiteral("wenzhang") : QStringLiteral("tiankongtwo");
    QTextEdit *edit = editor->currentTextEdit();
    if (!edit)
        return;
    QTextCursor cursor = edit->textCursor();
    // Only the underline changes: the selection keeps its other formats, and typing goes on
    // in the new underline.
    QTextCharFormat underline;
    underline.setFontUnderline(!cursor.charFormat().fontUnderline());
    cursor.mergeCharFormat(underline);
    qCDebug(lcTextTools) << "fontUnderline:" << underline.fontUnderline();
    edit->mergeCurrentCharFormat(underline);
}

void TextTools::addTanChuangToEdit()
{
    const QString shown = shownEditorClass();
    if (shown == kWenZhang)
        callRoutine(m_host->currentPage(), "addTanKuangWenZhang");
    else if (shown == kTianKongTwo)
        callRoutine(m_host->currentPage(), "tianKongJieShiSlot");
}

void TextTools::addBlockTuPianToEdit(const QString &targetKey)
{
    QTextEdit *edit = nullptr;
    if (targetKey == QLatin1String("blockTuPian")) {
        if (CPageEditorBase *article = editorFor(QStringLiteral("wenzhang"), kWenZhang))
            edit = article->currentTextEdit();
    } else if (targetKey == QLatin1String("ydMuBiao")) {
        CPageEditorBase *goals = editorFor(QStringLiteral("ydMubiao"), QStringLiteral("CYdTeachTargetDialog"));
        if (goals && goals->currentTextEdit()) {
            callRoutine(goals, "textEditFocusIn");
            edit = goals->currentTextEdit();
        }
    }
    if (!edit)
        return;
    // The picture stands in a paragraph of its own, between two new empty ones. It goes in as
    // an image of 50 x 50 named by its path (what <img height='50' width='50' src='...' />
    // gives), so a quote in the path cannot end the name.
    QTextCursor cursor = edit->textCursor();
    cursor.insertBlock();
    QTextImageFormat image;
    image.setName(m_host->m_strImportFilePath);
    image.setWidth(50);
    image.setHeight(50);
    cursor.insertImage(image);
    cursor.insertBlock();
    edit->setTextCursor(cursor);
}

void TextTools::pasteWithoutFormat()
{
    if (!m_clearFormatDialog) {
        m_clearFormatDialog = PageEditorTable::createDialog(QStringLiteral("CClearformatDialog"));
        if (!m_clearFormatDialog) {
            qCDebug(lcTextTools) << "paste without format not available";
            return;
        }
    }
    callRoutine(m_clearFormatDialog, "InitDialog");
    const int result = DialogRunner::exec(m_clearFormatDialog);
    if (result == 0 && g_dialogConfirmed)
        clearFormatTextEdit();
}

void TextTools::clearFormatTextEdit()
{
    const QString shown = shownEditorClass();
    for (const PasteTarget &target : kPasteTargets) {
        if (shown == QLatin1String(target.editorClass)) {
            callRoutine(m_host->currentPage(), "textEditFocusIn");
            resetFormatTextEditValue(QLatin1String(target.name));
            return;
        }
    }
}

void TextTools::resetFormatTextEditValue(const QString &strMuBanName)
{
    QTextEdit *edit = nullptr;
    for (const PasteTarget &target : kPasteTargets) {
        if (strMuBanName == QLatin1String(target.name)) {
            if (CPageEditorBase *editor = editorFor(QLatin1String(target.pageKey), QLatin1String(target.editorClass)))
                edit = editor->currentTextEdit();
            break;
        }
    }
    if (!edit || !m_clearFormatDialog)
        return;
    // The dialog's paste box: its one plain-text edit.
    auto *pasteBox = m_clearFormatDialog->findChild<QPlainTextEdit *>();
    if (pasteBox)
        edit->textCursor().insertText(pasteBox->toPlainText());
}
