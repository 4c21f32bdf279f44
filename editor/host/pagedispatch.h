#pragma once

#include "courserecords.h"

#include <QHash>
#include <QString>

class CDianZiShuMainDialog;
class CPageEditorBase;
class ShownPagePlace;
class SubPageStripEditor;

// Opens a page of the selected column in its editor: saves the page being left, finds the
// editor of the page key in the page editor table (made once, stacked in the page area and
// wired to the window), loads the page's data file and switches the text tools. Load and save
// of a page go by the same page key. Pages with sub-pages also fill the character strip; the
// reading plan and reading record pages show a notice instead of an editor.
class PageDispatch
{
public:
    explicit PageDispatch(CDianZiShuMainDialog *host);

    // False when the page being left could not be written: it stays on screen. The page on
    // screen shown again keeps her place in it where it is still there (ShownPagePlace).
    bool showPageEditor(const QString &strObjName);

    // The page on screen read again from its files, someone else having saved them (she has no
    // edit on it): her sub-page, field and cursor given back in it. Where her place is not in
    // the page as saved now, the page is shown again as she had it, read from what the editor
    // read it from before: her keys are an edit of hers and her save asks (Kept).
    enum class ReadAgain { NotRead, Read, Kept };
    ReadAgain readShownPageAgain();

    // The teacher moved the page editor holds to the template folder part 2 subDir: the
    // window's entry of that page, the course records and the editor's data file follow, and
    // the folder is made from its template when the editor did not make it. Only that page
    // moves, whichever page was shown before it.
    void pageMoved(CPageEditorBase *editor, const QString &subDir);

    // The sub-page on screen goes back into its editor's records (an editor of sub-pages keeps
    // the one shown in its form): what the page's save and its comparisons take.
    static void storeShownSubPage(CPageEditorBase *editor);

    // The editor the window made for a page key's class; null when none was made yet.
    CPageEditorBase *editorForKey(const QString &pageKey) const;
    // Every editor the window made, in no particular order.
    QList<CPageEditorBase *> madeEditors() const { return m_editors.values(); }

private:
    // showPageEditor; where place is given, the page is the one on screen and she is put back
    // there (*placed tells whether she was).
    bool show(const QString &strObjName, const ShownPagePlace *place, bool *placed);
    CPageEditorBase *obtainEditor(const QString &editorClass);
    void wire(CPageEditorBase *editor);
    void showSubPages(CPageEditorBase *editor, SubPageStripEditor *subPages, const QString &pageKey,
                      const QString &strObjName, const QString &dataFile);
    void showNoBianJi(const QString &pageKey, const QString &strObjName);

    CDianZiShuMainDialog *m_host;
    QHash<QString, CPageEditorBase *> m_editors;   // by editor class name
};
