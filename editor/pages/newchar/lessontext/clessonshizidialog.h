#pragma once

#include "pagefileversions.h"
#include "typedbox.h"
#include "typedfields.h"

#include <QDialog>
#include <QString>

class QTextEdit;

namespace Ui {
class CLessonShiZiDialog;
}

// The lesson text with marked characters: title, subtitle, author and body, each a rich-text
// field. The teacher selects a character and presses "标注生字" (label_zici): the marker picture
// goes right after it; "拼音" (label_pinyin) adds the dictionary's readings to the selection, or
// takes bracketed readings out. Saving turns every marked character into an anchor numbered in
// document order. Opened from the new-character card with the page's lesson text file; what is
// typed in it when the program ends is saved as by its save button.
class CLessonShiZiDialog : public QDialog, public TypedBox
{
    Q_OBJECT
    Q_INTERFACES(TypedBox)

public:
    explicit CLessonShiZiDialog(QWidget *parent = nullptr);
    ~CLessonShiZiDialog() override;

    // Opens the file: a file that is not there yet gives empty fields.
    void openFile(const QString &strJsonDir);
    QString file() const { return m_file; }
    QString currentKind() const { return m_strKind; }
    QTextEdit *field(const QString &kind) const;
    bool toolsEnabled() const { return m_toolsEnabled; }
    // Where the marker goes: the end of the selection the tools act on.
    void setInsertPosition(int position) { m_iInsertPosition = position; }

    QString typedText() const override { return m_typed.typed(this); }
    void confirmTyped() override { saveAndClose(); }

signals:
    void mpShadeWindowShow();
    void ResetUI();
    // The teacher saved (the file's path).
    void keWenShiZiSaved(QString strJsonDir);

public slots:
    void editSelectionChanged();
    void editSelectionDaChanged();
    void editSelectionFuChanged();
    void editSelectionZuoChanged();
    void addShiZiShengZiSlot();
    void cursorZhengWenChangedSlot();
    void cursorDaChangedSlot();
    void cursorFuChangedSlot();
    void cursorZuoChangedSlot();
    void cursorPositionChangedSlot();
    // False when the file could not be written (the teacher is told; the old file stays).
    bool setKeWenShiZiValue(QString strJsonDir);
    void importKeWenShiZiValue(QString strJsonDir);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The save button: the file written, the box closes; it stays open where the write failed.
    void saveAndClose();
    void selectionIn(QTextEdit *edit, const QString &kind);
    void setToolsEnabled(bool enabled);
    void togglePinYin();
    void setFieldLayout(QTextEdit *edit);

    Ui::CLessonShiZiDialog *ui;
    QString m_file;
    QString m_strKind;
    QString m_strSelectText;
    int m_iInsertPosition = 0;
    int m_iStart = 0;
    int m_iEnd = 0;
    bool m_bIconInserted = false;
    int m_iAnchor = 0;
    bool m_toolsEnabled = false;
    TypedFields m_typed;
    PageFileVersions m_versions;   // the file as opened or saved here: saved only over that
};
