#pragma once

#include "subpagestripeditor.h"

#include <QPoint>
#include <QSet>
#include <QString>

class CDianZiShuMainDialog;
class QLabel;
class SubPageStripEditor;

// The character strip of the editor window (frame_shengzi): one small label per sub-page of
// the open new-character card page (one card per character) or pinyin words page (one page
// per word), the add button and the delete menu. The sub-pages themselves live in the page
// editor, which the strip reaches through SubPageStripEditor; the strip tells it which
// sub-page is being edited.
class CharacterStrip
{
public:
    // Role of the strip's labels; their row is the sub-page's id.
    static constexpr const char *kCharacterAction = SubPageStripEditor::kStripLabelAction;

    explicit CharacterStrip(CDianZiShuMainDialog *host);

    // The editor on screen when it has sub-pages (kind tells which kind); null otherwise.
    SubPageStripEditor *openEditor(int *kind = nullptr) const;
    // The window's editor of sub-pages of that kind (SubPageStripEditor::StripKind), on screen
    // or not; null when none was made.
    SubPageStripEditor *editorOf(int kind) const;

    // A new strip label; an empty text shows "生字", an empty id takes a new one that no label
    // of the strip and no record of the course carries.
    void addShengZiLabel(const QString &text, const QString &id);
    void setShengZiLabelStyle();
    // The "+" button: a new sub-page for the editor on screen.
    void addSubPage();
    void addShengZiPage();
    void addPinYinZiCiPage();
    // A press on a strip label: its sub-page becomes the one edited.
    void shengZiPressed(QLabel *label);
    void shengZiLabelRightClick(const QPoint &pos);
    void shanChuActionPressed();
    void deleteShengZi();
    // Rebuilds the strip from the editor's sub-pages after it read its page.
    void importShengZiInfoLayout(const QString &strDlgName);

    // Strip labels in strip order.
    QList<QLabel *> labels() const;

private:
    QString newLabelId() const;

    CDianZiShuMainDialog *m_host;
    // While a page's sub-pages are put into the strip: the course's ids and those its labels
    // took (so a new id walks neither the course nor the strip once per label); the restyling
    // is left to the end.
    bool m_filling = false;
    QSet<int> m_fillingIds;
};
