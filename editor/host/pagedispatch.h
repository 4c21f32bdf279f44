#pragma once

#include "courserecords.h"

#include <QHash>
#include <QPointer>
#include <QString>

#include <memory>

class CDianZiShuMainDialog;
class CPageEditorBase;
class ShownPagePlace;
class SubPageStripEditor;
class QWidget;

// Opens a page of the selected column in its editor: saves the page being left, finds the
// editor of the page key in the page editor table (made once, stacked in the page area and
// wired to the window), loads the page's data file and switches the text tools. Load and save
// of a page go by the same page key. Pages with sub-pages also fill the character strip; the
// reading plan and reading record pages show a notice instead of an editor.
class PageDispatch
{
public:
    explicit PageDispatch(CDianZiShuMainDialog *host);
    ~PageDispatch();

    // False when the page being left could not be written: it stays on screen. The page on
    // screen shown again keeps her place in it where it is still there (ShownPagePlace).
    bool showPageEditor(const QString &strObjName);

    // The page on screen read again from its files under her: her sub-page, field and cursor
    // given back in it (ShownPagePlace). Someone else saved them (Colleague; she has no edit on
    // it): where her place is not in the page as saved now, the page shows again as she had it,
    // read from what the editor read or wrote last, with the versions it held: nothing on her
    // screen changes, her keys are an edit of hers and her save asks (Kept). She chose what they
    // hold (Hers: her save kept a colleague's version on the page, a download of hers was named
    // in it): the page shows them, her keyboard as near her place as they allow.
    enum class Reading { Colleague, Hers };
    enum class ReadAgain { NotRead, Read, Kept };
    ReadAgain readShownPageAgain(Reading reading = Reading::Colleague);
    // The page on screen as it was before the last reading of a colleague's save showed it anew
    // (Read), her place in it as it was then: what she aimed at before it was read acts on that.
    // False, and nothing changed, where another page or reading came since.
    bool showAsBeforeReading();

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
    // Shows the page strObjName of the page strip, the page on screen left already: its editor
    // reads it, the tools and strips follow. opened: a page opened (not read again), it counts
    // among the pages opened; told: a version someone else saved since is told quietly.
    bool present(const QString &strObjName, bool opened, bool told);
    // The editor of a page of the page strip (made on its first page); null for pages without one.
    CPageEditorBase *editorOfPage(const QString &strObjName);
    CPageEditorBase *obtainEditor(const QString &editorClass);
    void wire(CPageEditorBase *editor);
    void showSubPages(CPageEditorBase *editor, SubPageStripEditor *subPages, const QString &pageKey,
                      const QString &strObjName, const QString &dataFile, bool told);
    void showNoBianJi(const QString &pageKey, const QString &strObjName);
    // Her place was not given back: the keyboard the reading moved on from her field goes nowhere.
    void keysNowhereElse(const QPointer<QWidget> &hadKeys);

    struct BeforeReading;
    CDianZiShuMainDialog *m_host;
    QHash<QString, CPageEditorBase *> m_editors;   // by editor class name
    std::unique_ptr<BeforeReading> m_beforeReading;   // the page as she had it before the last reading
};
