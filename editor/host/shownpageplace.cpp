/*
 * Records where the teacher is in a page editor and brings her back there after the page is read
 * again. of() takes the focus place, the scroll values and, if the editor has a current strip
 * label, the keys of the strip and that label's index. restore() works in the same order as the
 * page is built: first the strip label, then the field inside it. scrollBack() is a separate step
 * that needs nothing but the saved scroll bars.
 */
#include "shownpageplace.h"

#include "cdianzishumaindialog.h"
#include "characterstrip.h"
#include "cmethodjiexi.h"
#include "controlrole.h"
#include "cpageeditorbase.h"
#include "subpagestripeditor.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QLabel>

namespace {

// The key of a strip label: a card's character, a words page's id.
QString keyOf(const SubPageStripEditor *subPages, const QLabel *label)
{
    return subPages->stripKind() == SubPageStripEditor::CharacterCards ? label->text() : ControlRole::row(label);
}

QStringList keysOf(const SubPageStripEditor *subPages, const QList<QLabel *> &labels)
{
    QStringList keys;
    for (const QLabel *label : labels)
        keys << keyOf(subPages, label);
    return keys;
}

} // namespace

ShownPagePlace ShownPagePlace::of(CDianZiShuMainDialog *window, CPageEditorBase *editor)
{
    ShownPagePlace place;
    place.m_place = PagePlace::of(editor);
    QList<QAbstractScrollArea *> areas = editor->findChildren<QAbstractScrollArea *>();
    // The editor may itself lie in a scroll area, so the parents' areas are saved as well as those
    // inside it.
    for (QWidget *up = editor->parentWidget(); up; up = up->parentWidget()) {
        if (auto *area = qobject_cast<QAbstractScrollArea *>(up))
            areas << area;
    }
    for (QAbstractScrollArea *area : qAsConst(areas)) {
        // Bars are held by QPointer: one destroyed before scrollBack() reads as null there and is
        // passed over.
        for (QScrollBar *bar : {area->verticalScrollBar(), area->horizontalScrollBar()})
            place.m_scrolls << qMakePair(QPointer<QScrollBar>(bar), bar->value());
    }
    const auto *subPages = dynamic_cast<const SubPageStripEditor *>(editor);
    QLabel *current = subPages ? subPages->currentStripLabel() : nullptr;
    if (!current)
        return place;
    const QList<QLabel *> labels = window->characterStrip()->labels();
    place.m_subPages = true;
    place.m_keys = keysOf(subPages, labels);
    place.m_index = labels.indexOf(current);
    return place;
}

void ShownPagePlace::scrollBack() const
{
    // Laid out first: the ranges are the page's again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // setValue() cuts a value to the bar's range: a saved 800 against a range still ending at 300
    // would stop at 300.
    for (const auto &scroll : m_scrolls) {
        if (scroll.first)
            scroll.first->setValue(scroll.second);
    }
}

bool ShownPagePlace::restore(CDianZiShuMainDialog *window, CPageEditorBase *editor, PagePlace::Fit fit) const
{
    bool found = true;
    if (m_subPages) {
        auto *subPages = dynamic_cast<SubPageStripEditor *>(editor);
        const QList<QLabel *> labels = subPages ? window->characterStrip()->labels() : QList<QLabel *>();
        // No match gives -1, for which labels.value() returns a null label instead of failing.
        const int index = subPages ? PagePlace::siblingIn(m_keys, m_index, keysOf(subPages, labels), fit) : -1;
        QLabel *hers = labels.value(index);
        if (hers && hers != subPages->currentStripLabel())
            window->characterStrip()->shengZiPressed(hers);
        found = hers != nullptr;
    }
    // With no field to give back the answer is true, even if the sub-page was not found.
    if (m_place.isEmpty())
        return true;
    if (found)
        return editor->restorePlace(m_place, fit);
    // Her keys go to no field of the page rather than into another sub-page's.
    QWidget *focus = editor->window()->focusWidget();
    if (focus && editor->isAncestorOf(focus))
        focus->clearFocus();
    CMethodJieXi::writeSystemLog(QStringLiteral("her sub-page is not in the page read again: %1").arg(editor->loadedDataFile()));
    return false;
}
