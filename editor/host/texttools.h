#pragma once

#include <QString>

#include <functional>

class CDianZiShuMainDialog;
class CPageEditorBase;
class QDialog;
class QTextEdit;

// The text tools of the editor window's tool bar that work on the rich-text field of the page
// editor on screen: tone marks, pinyin, dots, red marking and its removal, underline, pop-up
// marks, the picture block and paste without format. Each tool acts only on the editor
// classes it is made for (recognised by the class name the editor carries) and only when that
// editor reports a current text field (CPageEditorBase::currentTextEdit); otherwise it does
// nothing and tells nothing.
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

    // The tool key the red, red-removal, underline and dot tools acted for last.
    QString toolMuBan() const { return m_strToolMuBan; }

    // The tone key for an editor class ("zici1" ... "ydSpokenTwo"); "" for other classes.
    static QString toneKeyForEditor(const QString &editorClass);

private:
    QString shownEditorClass() const;
    CPageEditorBase *shownEditor() const;
    // The window's editor for a page key, when it is the real class (not a placeholder).
    CPageEditorBase *editorFor(const QString &pageKey, const QString &editorClass) const;
    // Replaces the field's selection by what convert makes of its plain text and HTML export.
    static void replaceSelection(QTextEdit *edit, const std::function<QString(const QString &, const QString &)> &convert);

    CDianZiShuMainDialog *m_host;
    QString m_strToolMuBan;
    QDialog *m_toneChooser = nullptr;
    QDialog *m_clearFormatDialog = nullptr;
};
