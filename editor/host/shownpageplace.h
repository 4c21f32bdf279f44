#pragma once

#include "pageplace.h"

#include <QString>

class CDianZiShuMainDialog;
class CPageEditorBase;

// Her place in the page on screen of the editor window, taken before the page is read again and
// given back after it: the sub-page shown, where the page has sub-pages (a character's card, a
// words page, known by its key as the page's data knows it), and in it the field that has her
// keyboard with its cursor (PagePlace).
class ShownPagePlace
{
public:
    ShownPagePlace() = default;
    static ShownPagePlace of(CDianZiShuMainDialog *window, CPageEditorBase *editor);

    // Her keyboard was not in the page.
    bool isEmpty() const { return m_place.isEmpty(); }
    // Shows her sub-page again where it is still in the page, then gives her field and cursor
    // back; false where her place is not in the page as it is now (her keyboard is then nowhere
    // in the page: never in another row).
    bool restore(CDianZiShuMainDialog *window, CPageEditorBase *editor) const;

private:
    bool m_subPages = false;
    QString m_key;          // the sub-page shown
    int m_occurrence = 0;   // among the strip's sub-pages of that key (a character held twice)
    PagePlace m_place;
};
