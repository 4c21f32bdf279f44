#pragma once

#include <QStringList>

class CPageEditorBase;

// What an editor forgot of the contract the editor window relies on, for the editor's own
// test: const QStringList p = PageEditorContract::problems(&editor); QVERIFY2(p.isEmpty(), ...).
// Call it once on an editor that has loaded a page of its key (the tools it names act on that
// page, so the check changes the page: it inserts a pop-up mark, imports a text).
//
// It checks that the object name is the class name, that every single-line field holds a
// text of any length the page data holds (PageLayoutTools::wholeText), that every text tool the editor names
// has its key where the window records one, that a text box of the editor which takes the
// focus (or whose selection changes) is the box the tools get, and it runs the routines the
// named tools call (pop-up mark, text import): a routine the editor left to the base's
// default is a problem. Of the media keys it checks that each has its row in the media target
// table and that the object answering it is a MediaAnswer of the class the row names (the
// editor, or its pop-up for the pop-up rows).
class PageEditorContract
{
public:
    PageEditorContract() = delete;

    static QStringList problems(CPageEditorBase *editor);
    // What a visit changes: the editor's page is read again as the window does, from a copy of
    // its course folder (the page's folder below a course of that one page and a neighbour,
    // with records made afresh and no template type recorded) and left unchanged; the load,
    // the page built after it and the save of leaving it must leave the folder tree (the data
    // file byte for byte, whatever it holds: "lx_Data = {}" too), the course records
    // (keWenNeiRongList, curNeiRongList, curKeWenNeiRongInfo) and the template types as they
    // were, and ask the window to move no page. The page is then read again from its own file, so call it right
    // after loading, before any change the test makes. Nothing for an editor holding no page.
    static QStringList visitChanges(CPageEditorBase *editor);
};
