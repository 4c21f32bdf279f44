#include "shownpageplace.h"

#include "cdianzishumaindialog.h"
#include "characterstrip.h"
#include "cmethodjiexi.h"
#include "controlrole.h"
#include "cpageeditorbase.h"
#include "subpagestripeditor.h"

#include <QLabel>

namespace {

// The key of a strip label: a card's character, a words page's id.
QString keyOf(const SubPageStripEditor *subPages, const QLabel *label)
{
    return subPages->stripKind() == SubPageStripEditor::CharacterCards ? label->text() : ControlRole::row(label);
}

} // namespace

ShownPagePlace ShownPagePlace::of(CDianZiShuMainDialog *window, CPageEditorBase *editor)
{
    ShownPagePlace place;
    place.m_place = PagePlace::of(editor);
    const auto *subPages = dynamic_cast<const SubPageStripEditor *>(editor);
    const QLabel *current = subPages ? subPages->currentStripLabel() : nullptr;
    if (!current)
        return place;
    place.m_subPages = true;
    place.m_key = keyOf(subPages, current);
    for (const QLabel *label : window->characterStrip()->labels()) {
        if (label == current)
            break;
        if (keyOf(subPages, label) == place.m_key)
            ++place.m_occurrence;
    }
    return place;
}

bool ShownPagePlace::restore(CDianZiShuMainDialog *window, CPageEditorBase *editor) const
{
    bool found = true;
    if (m_subPages) {
        auto *subPages = dynamic_cast<SubPageStripEditor *>(editor);
        QLabel *hers = nullptr;
        int seen = 0;
        for (QLabel *label : subPages ? window->characterStrip()->labels() : QList<QLabel *>()) {
            if (keyOf(subPages, label) == m_key && seen++ == m_occurrence) {
                hers = label;
                break;
            }
        }
        if (hers && hers != subPages->currentStripLabel())
            window->characterStrip()->shengZiPressed(hers);
        found = hers != nullptr;
    }
    if (m_place.isEmpty())
        return true;
    if (found)
        return editor->restorePlace(m_place);
    // Her sub-page is gone: her keys go to no field of the page rather than into another one's.
    QWidget *focus = editor->window()->focusWidget();
    if (focus && editor->isAncestorOf(focus))
        focus->clearFocus();
    CMethodJieXi::writeSystemLog(QStringLiteral("her sub-page is not in the page read again: %1").arg(editor->loadedDataFile()));
    return false;
}
