#pragma once

#include "cpageeditorbase.h"

#include <QString>

#include <functional>

class CDianZiShuMainDialog;
class QDialog;
class QTextEdit;

// The text tools of the editor window's tool bar that work on the rich-text field of the page
// editor on screen: tone marks, pinyin, dots, red marking and its removal, underline, pop-up
// marks, the picture block, paste without format and the import of a lesson text. A tool acts
// on an editor only when the editor names it (CPageEditorBase::textTools) and gives it a text
// box (CPageEditorBase::toolTextEdit); otherwise it does nothing and tells nothing. The window
// knows no editor class: what a tool needs of an editor is the editor's answer.
class TextTools
{
public:
    explicit TextTools(CDianZiShuMainDialog *host);
    ~TextTools();

    void addShengDiaoToEdit(const QString &strType);
    void insertShengDiaoText(const QString &toolKey);
    void addPinYinToEdit();
    void addYuanDianToEdit();
    void addRedToEdit();
    void deleteRedToEdit();
    void toggleXiaHuaXianToEdit();
    void addTanChuangToEdit();
    void addBlockTuPianToEdit(const QString &targetKey);
    // Paste without format: runs the dialog, then clearFormatTextEdit.
    void pasteWithoutFormat();
    void clearFormatTextEdit();
    void resetFormatTextEditValue(const QString &strMuBanName);
    // "label_import_data": runs the lesson text import dialog and hands a confirmed, non-empty
    // text to the editor on screen.
    void importData();

    // The tool key the red, red-removal, underline and dot tools acted for last.
    QString toolMuBan() const { return m_strToolMuBan; }

    // The editor on screen when it names the tool; null otherwise.
    CPageEditorBase *shownEditorWith(CPageEditorBase::TextTool tool) const;
    // Its text box for the tool; null when it names no such tool or has no box.
    QTextEdit *shownBox(CPageEditorBase::TextTool tool) const;
    // A made editor (on screen or not) that names the tool with the key; null when none.
    CPageEditorBase *editorWithKey(CPageEditorBase::TextTool tool, const QString &key) const;

private:
    // The dialog of a class made once from the page table's dialog rows and prepared for a
    // run; null when its family is not built.
    QDialog *toolDialog(QDialog *&kept, const QString &dialogClass);
    // Replaces the field's selection by what convert makes of its plain text and HTML export.
    static void replaceSelection(QTextEdit *edit, const std::function<QString(const QString &, const QString &)> &convert);

    CDianZiShuMainDialog *m_host;
    QString m_strToolMuBan;
    QDialog *m_toneChooser = nullptr;
    QDialog *m_clearFormatDialog = nullptr;
    QDialog *m_importDataDialog = nullptr;
};
