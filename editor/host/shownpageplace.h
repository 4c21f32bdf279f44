#pragma once

#include "pageplace.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QScrollBar>
#include <QStringList>

class CDianZiShuMainDialog;
class CPageEditorBase;

// Her place in the page on screen of the editor window, taken before the page is read again and
// given back after it: the sub-page shown, where the page has sub-pages (a character's card, a
// words page), and in it the field that has her keyboard with its cursor (PagePlace). A sub-page
// is found as PagePlace finds a row: by its key as the page's data knows it (the character, the
// words page's id) among the strip's, or in its place between those that did not change.
class ShownPagePlace
{
public:
    ShownPagePlace() = default;
    static ShownPagePlace of(CDianZiShuMainDialog *window, CPageEditorBase *editor);

    // Her keyboard was not in the page.
    bool isEmpty() const { return m_place.isEmpty(); }
    // Shows her sub-page again where it is in the page, then gives her field and cursor back;
    // false where her place is not in the page as it is now (fit: PagePlace::Fit). Where it is
    // not, her keyboard goes into no field of the page (never another row's).
    bool restore(CDianZiShuMainDialog *window, CPageEditorBase *editor,
                 PagePlace::Fit fit = PagePlace::Fit::Found) const;
    // The page shown again as she had it is scrolled as it was then (a reading in between made
    // it shorter for a moment).
    void scrollBack() const;

private:
    bool m_subPages = false;
    QList<QPair<QPointer<QScrollBar>, int>> m_scrolls;   // of the page and the areas it lies in
    QStringList m_keys;   // the strip's sub-pages, then
    int m_index = -1;     // hers among them
    PagePlace m_place;
};
